/*
 * Draws random numbers from an installed source or, when that is empty, from a Mersenne Twister.
 * Bounded draws and the function object from source() go through next(), so an installed source
 * governs them too. Seeding touches only the built-in generator and leaves an installed source in
 * place.
 */
#include "GameRandom.h"

#include "Settings.h"
#include "platform/CCCommon.h"

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>

namespace {

GameRandom::Source& installed() {
    static GameRandom::Source source;
    return source;
}

std::mt19937& generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

unsigned fromDefault() {
    // Keeps the low 31 bits, so a default draw also fits a non-negative int.
    return static_cast<unsigned>(generator()() & 0x7fffffffu);
}

// A whole number from 0 to 2^32 - 1, nothing else.
bool parseSeed(const std::string& text, unsigned& seed) {
    // Checked before strtoull, which would otherwise accept leading spaces and a sign, as in "-1".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull reports overflow through errno but never clears it, so an older ERANGE would reject
    // a good seed.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > 0xffffffffull) return false;
    seed = static_cast<unsigned>(value);
    return true;
}

}  // namespace

unsigned GameRandom::next() {
    const Source& source = installed();
    return source ? source() : fromDefault();
}

int GameRandom::below(int bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(next() % static_cast<unsigned>(bound));
}

void GameRandom::install(Source source) {
    installed() = std::move(source);
}

GameRandom::Source GameRandom::source() {
    // Looks the source up on every call, so a later install() also reaches function objects handed
    // out earlier.
    return [] { return next(); };
}

void GameRandom::seed(unsigned seed) {
    generator().seed(seed);
}

unsigned GameRandom::seedFromSettings() {
    const std::string text = wz::Settings::instance().get(kSeedSetting);
    unsigned value = 0;
    if (parseSeed(text, value)) {
        cocos2d::CCLog("random source: seed %u from %s", value, kSeedSetting);
    } else {
        if (!text.empty())
            cocos2d::CCLog(
                "random source: %s \"%s\" is not a whole number from 0 to 4294967295; a random seed instead",
                kSeedSetting, text.c_str());
        value = std::random_device{}();
        cocos2d::CCLog("random source: seed %u (set %s to replay this run)", value, kSeedSetting);
    }
    seed(value);
    return value;
}
