/*
 * Supplies wall-clock time from the system or from a pinned value shared by the whole process, and
 * measures the gap between two readings.
 */
#include "platform/CCTime.h"

#include <sys/time.h>

#include <atomic>
#include <cmath>

namespace cocos2d {

namespace {
std::atomic<bool> s_pinned{false};
std::atomic<double> s_pinnedSeconds{0};
}  // namespace

int CCTime::gettimeofdayCocos2d(cc_timeval* tp, void*) {
    if (!tp) return -1;
    if (s_pinned.load()) {
        double seconds = s_pinnedSeconds.load();
        // Flooring keeps the microseconds non-negative: 12.5 gives 12 and 500000, and -0.25 gives
        // -1 and 750000.
        double whole = std::floor(seconds);
        tp->tv_sec = static_cast<long>(whole);
        tp->tv_usec = static_cast<long>((seconds - whole) * 1e6);
        return 0;
    }
    timeval now;
    gettimeofday(&now, nullptr);
    tp->tv_sec = now.tv_sec;
    tp->tv_usec = now.tv_usec;
    return 0;
}

double CCTime::timersubCocos2d(cc_timeval* start, cc_timeval* end) {
    if (!start || !end) return 0;
    return (end->tv_sec * 1000.0 + end->tv_usec / 1000.0) -
           (start->tv_sec * 1000.0 + start->tv_usec / 1000.0);
}

void CCTime::pinWallClock(double secondsSinceEpoch) {
    // The value is stored before the flag, so a reader that sees the flag set also sees this
    // value.
    s_pinnedSeconds.store(secondsSinceEpoch);
    s_pinned.store(true);
}

void CCTime::unpinWallClock() {
    s_pinned.store(false);
}

}  // namespace cocos2d
