#pragma once
// Wall-clock time in the engine's spelling. Tests may pin the clock to a chosen value, so
// that code measuring real time (time spent in the background) runs deterministically.
namespace cocos2d {

struct cc_timeval {
    long tv_sec;   // seconds
    long tv_usec;  // microseconds
};

class CCTime {
public:
    // The current time (or the pinned one); 0 on success, -1 for a null argument.
    static int gettimeofdayCocos2d(cc_timeval* tp, void* tzp);
    // end - start in milliseconds; 0 when either is null.
    static double timersubCocos2d(cc_timeval* start, cc_timeval* end);

    // Pins the wall clock at the given seconds since the epoch; unpinWallClock restores
    // the system clock.
    static void pinWallClock(double secondsSinceEpoch);
    static void unpinWallClock();
};

}  // namespace cocos2d
