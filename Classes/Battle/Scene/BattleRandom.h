#pragma once
// The one random source of the battle scene: sun positions, wave sizes and the rolling tips
// all draw from it. Tests install a fixed sequence; the game runs on a generator seeded
// once from the system's entropy. Main thread only.
#include <functional>

class BattleRandom {
public:
    using Source = std::function<unsigned()>;

    static unsigned next();
    // A value in [0, bound); 0 when bound is not positive (no division by zero).
    static int below(int bound);
    // An empty source puts the default generator back.
    static void install(Source source);
    // The source as a function object, for the data helpers that take one.
    static Source source();
};
