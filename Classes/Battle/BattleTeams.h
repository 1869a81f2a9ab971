#pragma once
// Both sides of a fight as data, before any fighter exists: who stands in which hole with which
// numbers, by battle type (1 campaign with its hired friend and boss, 2 challenge, 3 rob, 4 the
// local tutorial). Data from the server and the tables is bounded here: a hole outside 1 to 9,
// a hole already taken, a hole without a standing point, a formation longer than nine slots and
// a hero id without a heros_heros row are each left out with a log line. The battle layer owns
// the result for the fight's length (the heroes' models live in it).
#include "HeroModel.h"
#include "heros_heros.h"
#include "mesk.pb.h"
#include "scenes_scenes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

struct TeamMember {
    heros_heros hero;                  // NPCs: their own row copy; heroes: a copy of the model's row
    std::shared_ptr<HeroModel> model;  // heroes only
    int level = 0;
    int hitPoints = 0;
    int attack = 0;
    int speed = 0;
    RobotF* robot = nullptr;  // rob NPCs: borrowed from the layer's copy of the rob reply
    int hole = 0;
    int pointIndex = 0;  // entry of the side's point list
    int zOrder = 0;
    int guideOrder = 0;  // tutorial NPCs
};

class BattleTeams {
public:
    static constexpr int kCampaign = 1;
    static constexpr int kChallenge = 2;
    static constexpr int kRob = 3;
    static constexpr int kTutorial = 4;
    static constexpr int kBossHole = 7;
    static constexpr int kBossZOrder = 10;
    static constexpr int kSlots = 9;

    // Where the fight's data comes from; pointers are borrowed for the call (the rob reply's
    // robots are kept by pointer, so it must outlive the teams).
    struct Sources {
        int battleType = kCampaign;
        LoginResp* login = nullptr;     // the stored login reply
        RobotF* hiredFriend = nullptr;  // the layer's copy
        scenes_scenes scene;
        const GetNpcResp* challenge = nullptr;
        StartRobResp* rob = nullptr;
        size_t leftPoints = 9;
        size_t rightPoints = 9;
    };

    static BattleTeams build(const Sources& sources);

    std::vector<TeamMember> heroes;
    std::vector<TeamMember> npcs;
    std::optional<TeamMember> boss;
    int fightPower = 0;
    int roundCount = 1;

private:
    void addPlayerSide(const Sources& sources);
    void addTutorialSide(int army, bool heroSide, size_t points);
    // Appends when the hole is free and has a point; false (logged) otherwise.
    bool place(std::vector<TeamMember>& side, TeamMember member, size_t points, const char* origin);
};
