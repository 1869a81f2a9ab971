#pragma once
// The client's one random source: everything that varies draws from it (the battle's suns,
// waves, rolling tips and whistle, the hub's and the map's idle animations, the hero figures'
// idle moves, the microblog share's line). Tests install a fixed sequence, so a seeded run
// decides everything; the game runs on a generator seeded once at start, from the setting
// "debug.random_seed" when it is given (so a run can be replayed), else from the system's
// entropy. Main thread only.
#include <functional>

class GameRandom {
public:
    using Source = std::function<unsigned()>;
    static constexpr const char* kSeedSetting = "debug.random_seed";

    static unsigned next();
    // A value in [0, bound); 0 when bound is not positive (no division by zero).
    static int below(int bound);
    // An empty source puts the default generator back.
    static void install(Source source);
    // The source as a function object, for the data helpers that take one.
    static Source source();
    // The default generator starts again from `seed`: the same seed, the same draws.
    static void seed(unsigned seed);
    // Seeds the default generator from the seed setting, or from the system's entropy when it
    // is unset or not a number (with a log line); logs the seed used. Returns it.
    static unsigned seedFromSettings();
};
