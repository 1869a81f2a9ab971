// Deaths under a prop's hold in the engine: the boss killed by a paw while it drops in, and
// enemies killed while a paw or a whistle holds them in their entrance or their sheep's
// puffs. A death is final whatever holds the fighter: the fight is decided and reported once.
#include "FightFixture.h"

#include "NpcBattleSprite.h"
#include "props_props.h"

#include <gtest/gtest.h>

namespace {

using battletest::FightFixture;

class BattleHoldsTest : public FightFixture {
protected:
    // The two-round gate with three archers of fight power 10000: a paw of factor 9000 hits
    // for 3000, more than the boss's 2500.
    void gate() {
        logIn(3, 503, 100, 50000, 10000);
        scenes_scenes row = scenes_scenes::findDataById(101);
        enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
        layer->startRoundBattle(0);
    }
    void fire(const std::string& prop) {
        if (prop == "paw") layer->propCatAttack(9000);
        if (prop == "sheep") layer->propSheepSkill(2500);
        if (prop == "whistle") {
            props_props whistle = props_props::findDataById(4210);
            whistle._effect_attack_factor = 9000;
            layer->propWhistleSkill(whistle);
        }
    }
};

TEST_F(BattleHoldsTest, ABossKilledByAPawInItsDropWinsTheFightOnce) {
    gate();
    driver->advanceSeconds(0.5);
    fire("paw");  // round 1's enemies fall; the boss talk closes at once and the boss drops
    NpcBattleSprite* boss = layer->bossSprite;
    for (int frame = 0; frame < 60 && !boss->isVisible(); ++frame) driver->advanceFrames(1);
    ASSERT_TRUE(boss->isVisible()) << "the boss drops in";
    ASSERT_EQ(2, layer->referee.currentRound);
    driver->advanceFrames(2);
    fire("paw");
    runToEnd(30);
    EXPECT_EQ(std::vector<std::string>{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));
    EXPECT_TRUE(boss->isDie());
    EXPECT_FALSE(boss->isVisible()) << "its fall has played";
    driver->advanceSeconds(10);
    EXPECT_EQ(1, reports());
    EXPECT_TRUE(scene.named("startSecondScence").empty()) << "no round starts after the decision";
}

TEST_F(BattleHoldsTest, EnemiesKilledWhileAPropHoldsThemFallAndEndTheRound) {
    struct Case {
        const char* first;   // fired 0.1 s into the entrance, or none
        const char* killer;  // fired `at` seconds after the start
        double at;
    } cases[] = {
        {"", "paw", 0.1},           // in the entrance
        {"sheep", "paw", 3.1},      // in the sheep's wake-up puff
        {"sheep", "paw", 0.3},      // in the sheep's falling-asleep puff
        {"sheep", "whistle", 3.1},  // the whistle's strike lands on the held enemies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.killer + " at " + std::to_string(c.at));
        gate();
        if (c.first[0]) {
            driver->advanceSeconds(0.1);
            fire(c.first);
        }
        driver->advanceSeconds(c.at - (c.first[0] ? 0.1 : 0));
        fire(c.killer);
        for (int frame = 0; frame < 200 && scene.named("addBossSay").empty(); ++frame)
            driver->advanceFrames(1);
        EXPECT_EQ(1u, scene.named("addBossSay").size()) << "round 1 ends";
        runToEnd(120);
        EXPECT_EQ(std::vector<std::string>{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));
        layer->removeFromParentAndCleanup(true);
        layer->release();
        layer = nullptr;
        map->removeFromParentAndCleanup(true);
        map->release();
        map = nullptr;
        scene.calls.clear();
    }
}

}  // namespace
