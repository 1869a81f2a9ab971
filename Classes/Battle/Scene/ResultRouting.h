#pragma once
// Where the player goes after a fight: the notifications that the results screen, the
// withdraw reply and the formation screen's back reply post to reopen the screen the fight
// came from. Routes are computed from plain values first and posted afterwards, so a
// screen can compute its route before the battle scene it reads from is cleared.
#include <string>
#include <vector>

class ResultRouting {
public:
    static constexpr const char* kEnterPass = "enterpass";
    static constexpr const char* kCampainMap = "CampainMapLayer";
    static constexpr const char* kEnterSos = "EnterSos";
    static constexpr const char* kEnterFriendHome = "EnterFriendHome";
    static constexpr const char* kEnterPerson = "EnterPerson";
    static constexpr const char* kNewFunction = "newFunction";
    static constexpr const char* kNewGuide = "NewGuide";
    static constexpr int kLastStage = 10;

    // One notification to post: an sEnterPass for "enterpass", else a pointer value (0 or 1).
    struct Post {
        std::string name;
        int kind = 0;
        int chapter = 0;
        int stage = 0;
        int pointerValue = 0;
        bool operator==(const Post& other) const {
            return name == other.name && kind == other.kind && chapter == other.chapter &&
                   stage == other.stage && pointerValue == other.pointerValue;
        }
    };
    using Route = std::vector<Post>;

    // What the route of a fight depends on.
    struct Fight {
        int fightType = 0;  // 1 campaign, 2 daily challenge, 3 raid, 4 tutorial
        int guideStatus = 0;
        int stageType = 1;  // 1 normal, 2 elite
        int chapter = 0;
        int stage = 0;
        bool newChapter = false;
        bool raidReply = false;  // the battle layer still has the raid's reply
        int upgradedLevel = 0;
    };

    // A won fight's continue (no level-up): campaign only under guide status 0, 1 or 5, to
    // the next stage's list, or the map after stage 10; raid to the friend's home; challenge
    // back to its screen.
    static Route win(const Fight& fight);
    // A lost fight: the campaign to the lost stage's list whatever the guide; otherwise as won.
    static Route lose(const Fight& fight);
    // The level-up panel's continue: "newFunction" at levels 7, 14 and 24, else the win route.
    static Route levelUp(const Fight& fight);
    // The withdraw reply and the formation's back reply: the stage's own list, the
    // challenge's screen, the friend's home (no object); the tutorial goes nowhere.
    static Route withdraw(const Fight& fight);
    // The results screen's destruction posts "NewGuide" under guide status 2 to 4 and above 5.
    static bool postsNewGuide(int guideStatus) { return guideStatus >= 2 && guideStatus != 5; }

    static int passKind(int stageType);
    // Posts each entry in order; an sEnterPass is created autoreleased.
    static void post(const Route& route);
};
