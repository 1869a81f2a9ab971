/*
 * Hands out random numbers from an installed source, or from a seeded default generator while none
 * is installed.
 */
#include "BattleRandom.h"

#include <random>

namespace {

BattleRandom::Source& installed() {
    static BattleRandom::Source source;
    return source;
}

unsigned fromDefault() {
    static std::mt19937 generator{std::random_device{}()};
    // The mask clears the top bit, so values run from 0 to 2147483647.
    return static_cast<unsigned>(generator() & 0x7fffffffu);
}

}  // namespace

unsigned BattleRandom::next() {
    const Source& source = installed();
    return source ? source() : fromDefault();
}

int BattleRandom::below(int bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(next() % static_cast<unsigned>(bound));
}

void BattleRandom::install(Source source) {
    installed() = std::move(source);
}

BattleRandom::Source BattleRandom::source() {
    // Calls next() at each draw, so a source installed later is used too.
    return [] { return next(); };
}
