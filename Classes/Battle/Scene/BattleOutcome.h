#pragma once
// The arithmetic of a fight's end: the battle time reported to the server, the stars it
// earns and the brace text of the end and withdraw requests. Plain functions of the bar's
// round times; the battle scene calls them when it sends the one end or withdraw request.
#include <string>

class BattleOutcome {
public:
    static constexpr int kWon = 1;
    static constexpr int kLost = 0;
    // Battle times up to these seconds earn 3 and 2 stars; longer wins 1.
    static constexpr int kThreeStarSeconds = 50;
    static constexpr int kTwoStarSeconds = 100;
    static constexpr const char* kBodyFormat = "{hiredFriendCharId:0,battleTime:%d,star:%d,result:%d,gold:0}";

    // T from the first round's time F and the clock C: 0 when C is 0, C when F is 0, else
    // the larger of the two (a two-round fight reports its longer round, not the sum).
    static int battleTime(int firstRound, int clock);
    // 3, 2 or 1 stars for a win (result 1) by T; 0 for anything else.
    static int stars(int result, int battleTime);
    static std::string body(int battleTime, int stars, int result);
};
