#pragma once
// The recovery countdowns of energy and rob energy, shared by the hub and the top bar so the
// two always show and store the same numbers: one countdown per pool (running or stopped,
// seconds left), the once-a-second ticker that lets at most one second pass per frame however
// long the frame was, the countdown texts, and where each pool's counter lives in the login
// reply. Granting the regained point is the caller's business (the hub's). Plain state; no
// nodes. Main thread only.
#include "mesk.pb.h"

#include <string>

class StaminaCountdown {
public:
    enum Pool { kEnergy, kRobEnergy };
    // Seconds until the next point, when a countdown restarts after granting one.
    static constexpr int kRecoverySeconds = 300;

    // What one tick did.
    enum class Tick {
        Idle,     // the countdown is stopped
        Counted,  // one second went; wholeSeconds() is the new value
        Expired,  // it went below 0: a point is due
    };

    explicit StaminaCountdown(Pool pool) : pool(pool) {}

    bool running() const { return isRunning; }
    float seconds() const { return left; }
    int wholeSeconds() const { return static_cast<int>(left); }
    void start(float value) {
        isRunning = true;
        left = value;
    }
    // Stopped: value 0 and the login reply's counter 0.
    void stop(LoginResp* login);
    // The value alone; a stopped countdown stays stopped.
    void setSeconds(float value) { left = value; }
    // Background seconds: subtracted from a running countdown; an expiry is left to the next tick.
    void subtract(float value) { left -= value; }
    // One second less; Counted writes the whole part back to the login reply.
    Tick tick(LoginResp* login);

    // The pool's values in the login reply.
    static bool belowMaximum(const Characters& c, Pool pool);
    static int storedCounter(const LoginResp* login, Pool pool);
    static void storeCounter(LoginResp* login, Pool pool, int value);

    // "%02d:%02d" of whole minutes and the remaining seconds; negative values show 00:00.
    static std::string minutesAndSeconds(int total);
    // "%02d:%02d:%02d" of hours, minutes and seconds.
    static std::string hoursMinutesAndSeconds(int total);

    const Pool pool;

private:
    bool isRunning = false;
    float left = 0;
};

// Lets one second pass per frame at most: a long frame keeps the rest for the next frames.
class SecondTicker {
public:
    // Adds dt; true (and one second taken off) when a whole second has gathered.
    bool frame(float dt);
    float gathered() const { return accumulator; }

private:
    float accumulator = 0;
};
