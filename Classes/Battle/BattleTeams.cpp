/*
 * Builds both sides of a fight from server replies and table rows. build picks the source by
 * battle type, turns each record into a TeamMember and hands it to place, which alone appends to a
 * side and rejects what does not fit. The player's side is filled the same way for every type but
 * the tutorial, which has its own rows for both sides. The campaign boss is kept apart from the
 * NPC list, and the round count is settled only after it has been checked.
 */
#include "BattleTeams.h"

#include "DataBaseTable.h"
#include "battleLineup.h"
#include "platform/CCCommon.h"

namespace {

// The lookup marks a missing row by setting _id to kRecordNotFound, so the id that was asked for
// is passed separately to keep the log line useful.
bool rowFound(const heros_heros& row, int id, const char* origin) {
    if (row._id != kRecordNotFound) return true;
    cocos2d::CCLog("%s: hero %d has no heros_heros row; fighter left out", origin, id);
    return false;
}

// Returns a pointer into the login reply itself, not a copy, so it is valid only as long as that
// reply's list is left alone. Null when no robot has the id.
RobotF* robotById(LoginResp& login, int id) {
    for (RobotF& r : *login.mutable_robotfs())
        if (r.robot().id() == id) return &r;
    return nullptr;
}

// The position serves as both hole and draw order, while the standing point comes from its own
// column. model and robot stay null, since the numbers are held in the member itself.
TeamMember npcOf(const LineupFighter& f) {
    TeamMember m;
    m.hero = f.hero;
    m.level = f.level;
    m.hitPoints = f.hitPoints;
    m.attack = f.attack;
    m.speed = f.speed;
    m.hole = f.position;
    m.pointIndex = f.pointElement;
    m.zOrder = f.position;
    m.guideOrder = f.guideOrder;
    return m;
}

}  // namespace

BattleTeams BattleTeams::build(const Sources& s) {
    BattleTeams teams;
    if (s.battleType == kTutorial) {
        teams.addTutorialSide(2, true, s.leftPoints);
        teams.addTutorialSide(1, false, s.rightPoints);
        return teams;
    }
    teams.addPlayerSide(s);
    if (s.battleType == kCampaign) {
        teams.roundCount = s.scene.round_total;
        Lineup lineup = campaignLineup(s.scene);
        for (const LineupFighter& f : lineup.fighters)
            if (rowFound(f.hero, f.hero._id, "sceneNpcs_sceneNpcs"))
                teams.place(teams.npcs, npcOf(f), s.rightPoints, "sceneNpcs_sceneNpcs");
        if (teams.roundCount == 2) {
            // The boss does not pass through place, so its row and point are checked here. A
            // negative pointElement becomes a huge size_t in the cast and fails the comparison as
            // well.
            if (lineup.boss && lineup.boss->hero._id != kRecordNotFound &&
                static_cast<size_t>(lineup.boss->pointElement) < s.rightPoints) {
                TeamMember boss = npcOf(*lineup.boss);
                // Holes end at 9 and double as z-orders, so 10 draws the boss above the ordinary
                // fighters.
                boss.zOrder = kBossZOrder;
                teams.boss = boss;
            } else {
                // Without a boss the second round could never be won: the fight has one round.
                cocos2d::CCLog("scenes_scenes %d: no usable boss for round 2; the fight has one round",
                               s.scene.id);
                teams.roundCount = 1;
            }
        }
        // Runs after the boss check, which needs to see the table's 2. A table value of 0 or 3
        // ends up as 1 here.
        if (teams.roundCount != 1 && teams.roundCount != 2) {
            cocos2d::CCLog("scenes_scenes %d: %d rounds; fought as one", s.scene.id, teams.roundCount);
            teams.roundCount = 1;
        }
    } else if (s.battleType == kChallenge) {
        if (s.challenge)
            for (const LineupFighter& f : challengeLineup(s.challenge->sosid()).fighters)
                if (rowFound(f.hero, f.hero._id, "sosNpcs_sosNpcs"))
                    teams.place(teams.npcs, npcOf(f), s.rightPoints, "sosNpcs_sosNpcs");
    } else if (s.battleType == kRob && s.rob) {
        int slots = s.rob->formation_size();
        if (slots > kSlots) {
            cocos2d::CCLog("rob reply: %d formation slots; the first nine are used", slots);
            slots = kSlots;
        }
        for (int i = 0; i < slots; ++i) {
            int id = s.rob->formation(i);
            // An id of 0 marks an empty slot; it is skipped, but the index still advances, so
            // later fighters keep their holes.
            if (id == 0) continue;
            RobotF* found = nullptr;
            for (RobotF& r : *s.rob->mutable_robots())
                if (r.robot().id() == id) {
                    found = &r;
                    break;
                }
            if (!found) continue;
            const Robot& robot = found->robot();
            TeamMember m;
            // Two ids are in play: the formation names a robot by id(), while the hero row is
            // found by robotid().
            m.hero = heros_heros::findDataById(robot.robotid());
            if (!rowFound(m.hero, robot.robotid(), "rob reply")) continue;
            m.level = robot.level();
            m.hitPoints = robot.hp() + robot.hpbyequips();
            m.attack = robot.atk() + robot.atkbyequips();
            m.speed = robot.spd() + robot.spdbyequips();
            m.robot = found;
            // Slots count from 0 and holes from 1: slot 4 stands in hole 5 and uses point 4.
            m.hole = i + 1;
            m.pointIndex = i;
            m.zOrder = i + 1;
            teams.place(teams.npcs, m, s.rightPoints, "rob reply");
        }
    }
    return teams;
}

// Without a login reply or a formation the side stays empty, and the hired friend is not added
// either.
void BattleTeams::addPlayerSide(const Sources& s) {
    if (!s.login || s.login->formationarr_size() == 0) return;
    int slots = s.login->formationarr_size();
    if (slots > kSlots) {
        cocos2d::CCLog("login reply: %d formation slots; the first nine are used", slots);
        slots = kSlots;
    }
    // Shared by the formation and the hired friend. The member's own level and hit points stay 0,
    // because a hero's numbers are read through its model.
    auto addHero = [&](RobotF* r, int slot, const char* origin) {
        TeamMember m;
        heros_heros row = heros_heros::findDataById(r->robot().robotid());
        if (!rowFound(row, r->robot().robotid(), origin)) return;
        m.model = std::make_shared<HeroModel>(row, r);
        m.hero = row;
        m.hole = slot + 1;
        m.pointIndex = slot;
        m.zOrder = slot + 1;
        // Only a hero who really gets a place adds to fightPower, so one left out for a taken hole
        // or a missing point does not count.
        if (place(heroes, m, s.leftPoints, origin)) fightPower += r->fightpower();
    };
    for (int i = 0; i < slots; ++i) {
        int id = s.login->formationarr(i);
        if (id == 0) continue;
        if (RobotF* r = robotById(*s.login, id)) addHero(r, i, "formation");
    }
    if (s.hiredFriend) {
        // The friend's sex field is read as the slot, 0 to 8. The formation has been placed by
        // now, so a friend whose hole is taken is the one who stays out.
        int slot = s.hiredFriend->robot().sex();
        if (slot < 0 || slot >= kSlots)
            cocos2d::CCLog("hired friend: slot %d is not 0 to 8; the friend stays out", slot);
        else
            addHero(s.hiredFriend, slot, "hired friend");
    }
}

void BattleTeams::addTutorialSide(int army, bool heroSide, size_t points) {
    for (const LineupFighter& f : tutorialTeam(army)) {
        if (!rowFound(f.hero, f.hero._id, "guideFights_guideFights")) continue;
        TeamMember m = npcOf(f);
        if (heroSide) {
            // The model is built from the table's attack and hit points, as the tutorial has no
            // server record to give it.
            m.model = std::make_shared<HeroModel>(f.hero, f.attack, f.hitPoints, f.guideOrder);
            place(heroes, m, points, "guideFights_guideFights");
        } else {
            place(npcs, m, points, "guideFights_guideFights");
        }
    }
}

// The hole is checked for range, then for being free, then for a standing point, and the side is
// changed only after all three pass. Whoever comes first keeps a contested hole, so the order of
// the calls matters.
bool BattleTeams::place(std::vector<TeamMember>& side, TeamMember member, size_t points, const char* origin) {
    if (member.hole < 1 || member.hole > kSlots) {
        cocos2d::CCLog("%s: hole %d is not 1 to 9; fighter left out", origin, member.hole);
        return false;
    }
    for (const TeamMember& other : side)
        if (other.hole == member.hole) {
            cocos2d::CCLog("%s: hole %d is taken; the second fighter stays out", origin, member.hole);
            return false;
        }
    if (member.pointIndex < 0 || static_cast<size_t>(member.pointIndex) >= points) {
        cocos2d::CCLog("%s: the map has no point for hole %d; fighter left out", origin, member.hole);
        return false;
    }
    side.push_back(std::move(member));
    return true;
}
