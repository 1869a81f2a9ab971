#pragma once
// The power of a prop as plain arithmetic: the tutorial's fixed 8000, else the team's fight
// power times the prop's factor over 30000 per hero of the fight (the dead ones included).
class PropRules {
public:
    static constexpr int kTutorialPower = 8000;

    // 0 without fight power or without heroes.
    static int power(int battleType, int fightPower, int factor, int heroCount);
    // The sheep's sleep: ms / 1000 + 0.45 s.
    static float sheepSleepSeconds(int ms);
};
