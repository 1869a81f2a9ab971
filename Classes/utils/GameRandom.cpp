#include "GameRandom.h"

#include <random>

namespace {

GameRandom::Source& installed() {
    static GameRandom::Source source;
    return source;
}

unsigned fromDefault() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<unsigned>(generator() & 0x7fffffffu);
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
    return [] { return next(); };
}
