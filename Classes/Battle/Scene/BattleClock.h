#pragma once
// The in-battle bar's round clock: whole seconds elapsed in the current round and the
// countdown shown from them. A server fight is lost on time exactly once, on the tick that
// uses the countdown up; the tutorial counts 180 s down to 00:01 and never times out.
#include <string>

class BattleClock {
public:
    static constexpr int kTutorialSeconds = 180;

    struct Tick {
        // Remaining time as "%02d:%02d", empty when nothing is to be shown.
        std::string label;
        // The one tick that ends a server fight on time.
        bool timedOut = false;
    };

    // A new round: the countdown of the start reply (or the tutorial's), elapsed 0.
    void reset(int countDown, bool tutorial);
    Tick tick();
    int elapsed() const { return elapsedSeconds; }
    void clearElapsed() { elapsedSeconds = 0; }
    bool hasTimedOut() const { return timedOut; }
    static std::string format(int seconds);

private:
    int countDown = 0;
    int elapsedSeconds = 0;
    bool tutorial = false;
    bool timedOut = false;
};
