// Deaths on the bar's clock and the four props as the HUD fires them into a fight, without art.
#include "FightFixture.h"

#include "BattleFightPort.h"
#include "GameRandom.h"
#include "HeroBattleSprite.h"
#include "NpcBattleSprite.h"
#include "props_props.h"

#include <gtest/gtest.h>

namespace {

using battletest::FightFixture;
using namespace cocos2d;

class BattlePropsTest : public FightFixture {
protected:
    void challenge() {
        GetNpcResp reply;
        reply.set_sosid(7);
        enter(BattleHeroLayer::createSOS(nullptr, &reply, makeMap(), &scene));
    }
    BattleFighter* hero(int hole) { return layer->heroHoleMap.at(hole); }
    BattleFighter* npc(int hole) { return layer->npcHoleMap.at(hole); }
};

// A hit empties the hit points at once, but death waits for the bar run: 0.2 s for an NPC, 1.0 s
// for a hero. The fighter then fades for about a second before it is hidden. Code that asks who is
// still standing must therefore not go by hit points alone.
TEST_F(BattlePropsTest, ALethalHitKillsWhenItsBarRunEndsWithoutBarArt) {
    struct Case {
        bool heroSide;
        double dies;
    } cases[] = {{false, 0.2}, {true, 1.0}};
    logIn(2, 503, 100, 500);
    challenge();
    for (const Case& c : cases) {
        BattleFighter* f = c.heroSide ? hero(1) : npc(2);
        f->attacked(10000, nullptr);
        // A second hit on a fighter already at 0 must neither push the hit points below 0 nor lead
        // to a second death.
        f->attacked(10000, nullptr);
        EXPECT_FLOAT_EQ(0, f->life.hp);
        EXPECT_FALSE(f->isDie()) << "alive until the bar run ends";
        // Looks 0.1 s before the expected death and again 0.05 s after it: at 0.1 and 0.25 s for
        // the NPC, 0.9 and 1.05 s for the hero.
        driver->advanceSeconds(c.dies - 0.1);
        EXPECT_FALSE(f->isDie());
        driver->advanceSeconds(0.15);
        EXPECT_TRUE(f->isDie());
        EXPECT_TRUE(f->isVisible()) << "fading";
        driver->advanceSeconds(1.05);
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_TRUE(scene.named("sendBattleEnd").empty()) << "both sides still stand";
    // Each side's last fighter: one end, once.
    npc(6)->attacked(10000, nullptr);
    // NPC 2 fell in the loop, so this death empties the side; the doubled hit would show up as a
    // second sendBattleEnd.
    npc(6)->attacked(10000, nullptr);
    driver->advanceSeconds(2);
    EXPECT_EQ(std::vector<std::string>{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));
}

TEST_F(BattlePropsTest, PropPowersAndWhoTheyReach) {
    // Three heroes of fight power 1000: factor 3000 gives 3000 × 3000 / (30000 × 3) = 100.
    logIn(3, 503, 100, 5000, 1000);
    challenge();
    EXPECT_EQ(100, layer->getFightPropsAtkByAtkFactor(3000));
    hero(1)->life.hp = 1000;
    hero(2)->life.hp = 2000;
    // The heal reaches each hero's current hit points with the full power of 100, unlike the paw
    // below, whose damage is already in place when the call returns.
    layer->propTreat(3000);
    driver->advanceSeconds(1.5);
    EXPECT_FLOAT_EQ(1100, hero(1)->life.hp);
    EXPECT_FLOAT_EQ(2100, hero(2)->life.hp);
    EXPECT_FALSE(hero(1)->isPropPause);

    layer->propCatAttack(3000);
    EXPECT_FLOAT_EQ(700 - 100, npc(2)->life.hp) << "the paw strikes at once";
    // The paw holds the heroes as well as the NPCs it strikes, so its end has to free both sides.
    EXPECT_TRUE(hero(1)->isPropPause);
    driver->advanceSeconds(1);
    EXPECT_FALSE(hero(1)->isPropPause) << "the paw's stand-in ends the prop";
    EXPECT_FALSE(npc(2)->isPropPause);

    props_props whistle = props_props::findDataById(4210);
    layer->random = [] { return 1u; };  // the second id, 504
    layer->propWhistleSkill(whistle);
    driver->advanceSeconds(5);
    // The NPC goes from 700 to 600 by the paw and to 500 by the whistle, so over these five
    // seconds it is struck just once more.
    EXPECT_FLOAT_EQ(600 - 100, npc(2)->life.hp) << "the whistle's power, not the hero's attack";
    EXPECT_FALSE(npc(2)->isPropPause);
}

TEST_F(BattlePropsTest, TheBattleScenesLayerDrawsTheWhistlesPickFromTheScenesRandomSource) {
    logIn(2, 503, 100, 5000);
    int draws = 0;
    // The lambda holds a reference to the local counter, so the source has to be uninstalled
    // before this test returns.
    GameRandom::install([&draws] {
        ++draws;
        return 0u;
    });
    GetNpcResp reply;
    reply.set_sosid(7);
    BattleFightPort::Request request;
    request.battleType = 2;
    request.npcs = &reply;
    request.map = makeMap();
    request.delegate = &scene;
    BattleFightPort* fight = BattleFightPort::create(request);
    ASSERT_NE(nullptr, fight);
    layer = static_cast<BattleHeroLayer*>(fight->fightNode());
    // The fight is built through the port instead of enter(), so the test takes its own reference
    // and puts the layer on the running scene itself.
    layer->retain();
    running->addChild(layer, 5);
    props_props whistle = props_props::findDataById(4210);
    fight->propWhistleSkill(whistle);
    // No frame has run since the whistle, so the one counted draw was made inside the call.
    GameRandom::install(nullptr);
    EXPECT_EQ(1, draws) << "a seeded scene decides the whistle's hero too";
}

// The argument is a time in milliseconds here, not a power factor. The flag rises with the call
// and falls at 3.45 s, the 3 s asked for plus 0.45 s; the checks at 3.4 and 3.5 s enclose that
// moment. The NPC's own pause is looked at only at 4.3 s, so it need not end together with the
// flag.
TEST_F(BattlePropsTest, TheSheepSleepsTheEnemiesForItsTimeAndNeverTheBoss) {
    logIn(2, 503, 100, 5000);
    challenge();
    layer->propSheepSkill(3000);
    EXPECT_TRUE(layer->sheepSleeping);
    driver->advanceSeconds(0.7);
    EXPECT_TRUE(npc(2)->isPropPause) << "asleep after the puff";
    EXPECT_FALSE(hero(1)->isPropPause);
    EXPECT_EQ(nullptr, layer->getChildByTag(BattleHeroLayer::kOverlayTag));
    // A normal hit still hurts a sleeper.
    npc(2)->attacked(50, nullptr);
    EXPECT_FLOAT_EQ(650, npc(2)->life.hp);
    driver->advanceSeconds(2.7);
    EXPECT_TRUE(layer->sheepSleeping);
    driver->advanceSeconds(0.1);
    EXPECT_FALSE(layer->sheepSleeping) << "3.45 s";
    driver->advanceSeconds(0.8);
    EXPECT_FALSE(npc(2)->isPropPause);

    // Moving the round by hand is enough to have the sheep refused; no boss is needed for it.
    layer->referee.currentRound = 2;
    layer->propSheepSkill(3000);
    EXPECT_FALSE(layer->sheepSleeping) << "no sheep in the boss round";
    layer->propSheepSkill(0);
    layer->propTreat(0);
    layer->propCatAttack(0);
    EXPECT_EQ(nullptr, layer->getChildByTag(BattleHeroLayer::kOverlayTag)) << "refused props do nothing";
}

TEST_F(BattlePropsTest, InTheBossRoundThePawStrikesTheBossOnly) {
    logIn(2, 503, 100, 5000, 10000);
    scenes_scenes row = scenes_scenes::findDataById(101);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    layer->referee.currentRound = 2;
    // The boss stays hidden until its drop, so the test shows it by hand instead of playing round
    // 1 to its end.
    layer->bossSprite->setVisible(true);
    int power = layer->getFightPropsAtkByAtkFactor(3000);
    // Two heroes of fight power 10000: 20000 × 3000 / (30000 × 2) = 1000, which takes the boss
    // from 2500 to 1500.
    EXPECT_EQ(1000, power);
    layer->propCatAttack(3000);
    EXPECT_FLOAT_EQ(2500 - power, layer->bossSprite->life.hp);
    EXPECT_FLOAT_EQ(600, npc(1)->life.hp);
}

}  // namespace
