// The faults the engine mends: skills that always harm, one delivery per cast, aim points on
// an axis, refused poison intervals, heals by full hit points, props that overlap or end early
// without leaving anyone paused, timers armed under a prop, and a boss round free of round 1's
// props.
#include "FightFixture.h"

#include "FighterBody.h"
#include "HeroBattleSprite.h"
#include "NpcBattleSprite.h"
#include "WzModelCenter.h"
#include "props_props.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using battletest::FightFixture;
using namespace cocos2d;

class BattleMendsTest : public FightFixture {
protected:
    void challenge(int mapId = 1) {
        GetNpcResp reply;
        reply.set_sosid(7);
        enter(BattleHeroLayer::createSOS(nullptr, &reply, makeMap(mapId), &scene));
    }
    BattleFighter* hero(int hole) { return layer->heroHoleMap.at(hole); }
    BattleFighter* npc(int hole) { return layer->npcHoleMap.at(hole); }
    // The skill projectile in flight on the layer, or null.
    CCNode* skillShot() {
        CCArray* children = layer->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            if (dynamic_cast<FighterBody*>(node) && node->getZOrder() == layer->effectZOrder) return node;
        }
        return nullptr;
    }
    // A fresh fight for the next case of a table.
    void leaveFight() {
        for (CCNode** node : {reinterpret_cast<CCNode**>(&layer), reinterpret_cast<CCNode**>(&map)})
            if (*node) {
                (*node)->removeFromParentAndCleanup(true);
                (*node)->release();
                *node = nullptr;
            }
        scene.calls.clear();
    }
    void fire(const std::string& prop) {
        if (prop == "paw") layer->propCatAttack(3000);
        if (prop == "blood") layer->propTreat(3000);
        if (prop == "sheep") layer->propSheepSkill(3000);
        if (prop == "whistle") {
            props_props whistle = props_props::findDataById(4210);
            layer->propWhistleSkill(whistle);
        }
    }
    // Timer expiries of the fighter over the next seconds.
    int expiriesWithin(BattleFighter* f, double seconds) {
        int expiries = 0;
        bool timing = f->rhythm.isTiming;
        for (double t = 0; t < seconds; t += 0.05) {
            driver->advanceFrames(1);
            if (timing && !f->rhythm.isTiming) ++expiries;
            timing = f->rhythm.isTiming;
        }
        return expiries;
    }
    bool anyonePaused() {
        for (CCArray* side : {layer->heroArray, layer->npcArray})
            for (unsigned i = 0; i < side->count(); ++i) {
                auto* f = static_cast<BattleFighter*>(side->objectAtIndex(i));
                if (f->isActive() && f->isPropPause) return true;
            }
        return false;
    }
};

TEST_F(BattleMendsTest, AHeroPoisonSkillHarmsByProjectileInEitherRound) {
    // Archers (skill 601: straight projectile, damage and poison, 150 % of 100) against the
    // challenge's NPCs of holes 2 (700) and 6 (500).
    logIn(1, 503, 100, 5000);
    challenge();
    BattleFighter* archer = hero(1);
    BattleFighter* target = npc(2);
    layer->fighterSkill(archer);
    ASSERT_NE(nullptr, skillShot());
    driver->advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(700 - 150, target->life.hp) << "the projectile's hit does damage";
    EXPECT_EQ(1, target->poisonings);
    driver->advanceSeconds(2.05);
    EXPECT_FLOAT_EQ(700 - 3 * 150, target->life.hp) << "and two poison ticks follow";
    EXPECT_EQ(0, target->poisonings);
}

TEST_F(BattleMendsTest, InTheBossRoundHeroProjectilesFlyToTheBossAndHarmIt) {
    logIn(1, 503, 100, 5000);
    scenes_scenes row = scenes_scenes::findDataById(101);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    NpcBattleSprite* boss = layer->bossSprite;
    ASSERT_NE(nullptr, boss);
    EXPECT_FALSE(boss->isVisible()) << "hidden until its drop";
    boss->attacked(100, nullptr);
    EXPECT_FLOAT_EQ(2500, boss->life.hp);
    // Round 2, the boss landed.
    layer->referee.currentRound = 2;
    boss->setVisible(true);
    layer->fighterSkill(hero(1));
    CCNode* shot = skillShot();
    ASSERT_NE(nullptr, shot);
    float startY = shot->getPositionY();
    CCPoint last = shot->getPosition();
    while ((shot = skillShot())) {
        last = shot->getPosition();
        driver->advanceFrames(1);
    }
    // Hole 7's point lies level with the archer; the boss stands on hole 8's point, lower.
    EXPECT_LT(last.y, startY - 80) << "flew towards the boss's own point";
    EXPECT_FLOAT_EQ(2500 - 150, boss->life.hp);
    EXPECT_EQ(1, boss->poisonings);
}

TEST_F(BattleMendsTest, AnImmediateSkillWithAnSLabelIsDeliveredOncePerCast) {
    // The grunt's sweep (delivery 1, row 1) on a figure whose skill movement carries "s".
    placeholderArmature("effects", "grunt");
    logIn(3, 503, 100, 5000);
    challenge();
    BattleFighter* grunt = npc(2);
    ASSERT_TRUE(grunt->getArmature()->hasArt());
    grunt->getArmature()->setVisible(true);
    grunt->skill();
    driver->advanceSeconds(1.0);
    for (int hole : {1, 2, 3}) {
        EXPECT_EQ(1, hero(hole)->rhythm.attackCount) << "hole " << hole;
        EXPECT_FLOAT_EQ(5000 - 40, hero(hole)->life.hp) << "hole " << hole;
    }
}

TEST_F(BattleMendsTest, ATargetOnAnAxisIsStillHitAndAStraightUpShotIsGuarded) {
    // Map 2: the NPC of hole 2 stands at x 0; the NPC of hole 6 straight below the archer.
    logIn(1, 503, 100, 5000);
    challenge(2);
    BattleFighter* archer = hero(1);
    EXPECT_FLOAT_EQ(0, npc(2)->getPositionX());
    layer->fighterRangedAttack(archer, 1);
    driver->advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(700 - 100, npc(2)->life.hp);
    npc(2)->setVisible(false);
    layer->fighterRangedAttack(archer, 1);
    CCNode* shot = static_cast<CCNode*>(layer->heroWeaponArray->lastObject());
    ASSERT_NE(nullptr, shot);
    EXPECT_FALSE(std::isnan(shot->getRotation()));
    driver->advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(500 - 100, npc(6)->life.hp);
}

TEST_F(BattleMendsTest, APoisonWithoutAPositiveIntervalIsRefused) {
    logIn(1, 503, 100, 5000);
    challenge();
    BattleFighter* target = npc(2);
    target->skilled("", "", "", 50, 3, 2000, 0, false);
    EXPECT_EQ(0, target->poisonings);
    driver->advanceSeconds(3);
    EXPECT_FLOAT_EQ(700 - 50, target->life.hp) << "the hit itself lands";
    EXPECT_TRUE(anyLogContains("poison interval 0 ms is not above 0"));
}

TEST_F(BattleMendsTest, ASingleHealGoesToTheLowestFullHitPoints) {
    logIn(3, 504, 100, 5000);
    challenge();
    // Hole 2 has the lowest full hit points, hole 3 has lost the most.
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    login->mutable_robotfs(1)->mutable_robot()->set_hp(3000);
    hero(2)->life = HitPoints(3000);
    hero(3)->life.hp = 100;
    hero(2)->life.hp = 2000;
    layer->fighterTreat(hero(1));  // the monk's mend: 50 % of 100
    driver->advanceSeconds(1.5);
    EXPECT_FLOAT_EQ(2050, hero(2)->life.hp);
    EXPECT_FLOAT_EQ(100, hero(3)->life.hp);
}

TEST_F(BattleMendsTest, OverlappingPropsLeaveNobodyPaused) {
    logIn(3, 503, 100, 5000);
    challenge();
    layer->propCatAttack(3000);
    layer->propTreat(3000);
    props_props whistle = props_props::findDataById(4210);
    layer->propWhistleSkill(whistle);
    EXPECT_TRUE(anyonePaused());
    driver->advanceSeconds(1.1);
    // The blood prop's overlay went first; the whistle's still holds its own.
    EXPECT_NE(nullptr, layer->getChildByTag(BattleHeroLayer::kOverlayTag));
    driver->advanceSeconds(5);
    EXPECT_FALSE(anyonePaused());
    EXPECT_EQ(nullptr, layer->getChildByTag(BattleHeroLayer::kOverlayTag));
    EXPECT_LT(npc(2)->life.hp, 700) << "the paw and the whistle struck";
}

TEST_F(BattleMendsTest, AWhistleCutShortByTheRoundsEndFreesItsWorkAndPausesNobody) {
    logIn(2, 503, 100, 5000);
    scenes_scenes row = scenes_scenes::findDataById(101);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    props_props whistle = props_props::findDataById(4210);
    layer->propWhistleSkill(whistle);
    driver->advanceSeconds(0.2);
    // Every NPC of round 1 falls at once: the round ends while the whistle's overlay is up. The
    // boss talk stays open, so nothing but the whistle could strike the boss.
    scene.answer = nullptr;
    for (unsigned i = 0; i < layer->npcArray->count(); ++i) {
        auto* f = static_cast<BattleFighter*>(layer->npcArray->objectAtIndex(i));
        f->isPropPause = false;
        f->damageHP(100000);
    }
    driver->advanceSeconds(1.5);
    ASSERT_EQ(2, layer->referee.currentRound);
    EXPECT_EQ(nullptr, layer->getChildByTag(BattleHeroLayer::kOverlayTag));
    EXPECT_FALSE(anyonePaused());
    float bossHp = layer->bossSprite->life.hp;
    driver->advanceSeconds(3);
    EXPECT_FLOAT_EQ(bossHp, layer->bossSprite->life.hp) << "the cut-short whistle strikes nobody";
}

TEST_F(BattleMendsTest, AFighterWhoseDashReturnsUnderAPropAttacksAgainAfterIt) {
    // A paw that lasts 1.5 s. A melee fighter's dash returns 1.05 s after its attack and arms
    // a timer of 0.1 s while the prop still holds it.
    dir.write(
        "bundle/props/maozhua_prop_skeleton.xml",
        "<dragonBones name=\"maozhua_prop\" frameRate=\"24\">\n<armature name=\"maozhua_prop\">"
        "<b name=\"paw\" parent=\"\"><d name=\"paw\"/></b></armature>\n<animation name=\"maozhua_prop\">"
        "<mov name=\"maozhua_prop\" dr=\"36\" to=\"0\" lp=\"0\"><f dr=\"36\"/></mov></animation>\n"
        "</dragonBones>\n");
    dir.write("bundle/props/maozhua_prop_texture.xml",
              "<TextureAtlas name=\"maozhua_prop\" imagePath=\"paw.png\"><SubTexture name=\"paw\" x=\"0\" "
              "y=\"0\" width=\"80\" height=\"80\"/></TextureAtlas>\n");
    struct Case {
        const char* prop;
        bool heroSide;
    } cases[] = {{"paw", true},    {"blood", true},    {"whistle", true}, {"paw", false},
                 {"blood", false}, {"whistle", false}, {"sheep", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + (c.heroSide ? " on a hero" : " on an NPC"));
        leaveFight();
        logIn(2, 504, 1, 50000);  // melee monks against the grunt (melee) of hole 2
        challenge();
        BattleFighter* f = c.heroSide ? hero(1) : npc(2);
        f->rhythm.firstDelayMs = 100;
        f->attack();
        driver->advanceSeconds(0.4);  // the strike is on the field
        fire(c.prop);
        driver->advanceSeconds(5);  // every prop has ended
        ASSERT_FALSE(f->isPropPause);
        EXPECT_GE(expiriesWithin(f, 5), 1) << "the fighter keeps its rhythm";
    }
    leaveFight();
}

TEST_F(BattleMendsTest, TheBossRoundStartsWithoutTheSheepOfRoundOne) {
    logIn(2, 503, 100, 50000, 10000);
    scenes_scenes row = scenes_scenes::findDataById(101);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    scene.answer = nullptr;  // the boss talk stays until the test closes it
    layer->propSheepSkill(20000);
    driver->advanceSeconds(1);
    for (unsigned i = 0; i < layer->npcArray->count(); ++i)
        static_cast<BattleFighter*>(layer->npcArray->objectAtIndex(i))->damageHP(100000);
    driver->advanceSeconds(1.5);
    ASSERT_EQ(2, layer->referee.currentRound);
    EXPECT_FALSE(layer->sheepSleeping) << "round 2 keeps no prop state of round 1";
    layer->startSecondBossSayFinish();
    driver->advanceSeconds(1);
    NpcBattleSprite* boss = layer->bossSprite;
    ASSERT_TRUE(boss->isActive());
    layer->propCatAttack(3000);
    EXPECT_TRUE(boss->isPropPause);
    driver->advanceSeconds(20);
    EXPECT_FALSE(boss->isPropPause) << "the paw's end frees the boss";
    EXPECT_FALSE(layer->sheepSleeping);
}

}  // namespace

namespace {

class FighterTimingTest : public FightFixture {};

TEST_F(FighterTimingTest, TheAttackTimerWaitsTheFirstShotTwiceThenThePeriod) {
    // The archer alone acts: first shot 1000 ms, period 1000 ms at speed 0, a skill every third
    // expiry; attack and skill keep their stand-in lengths (0.5 s and 0.75 s).
    logIn(1, 503, 1, 5000);
    GetNpcResp reply;
    reply.set_sosid(7);
    enter(BattleHeroLayer::createSOS(nullptr, &reply, makeMap(), &scene));
    BattleFighter* archer = layer->heroHoleMap.at(1);
    archer->startEnterScene();
    std::vector<double> expiries;
    bool timing = false;
    for (int frame = 0; frame < 160; ++frame) {
        driver->advanceFrames(1);
        if (timing && !archer->rhythm.isTiming) expiries.push_back(frame * 0.05);
        timing = archer->rhythm.isTiming;
    }
    // Shown at 0.4 s; expiries at 1.4 (attack), 2.9 (attack, first-shot delay again), 4.4
    // (skill), 6.15 (attack).
    std::vector<double> expected = {1.4, 2.9, 4.4, 6.15};
    ASSERT_GE(expiries.size(), expected.size());
    // Each step of the chain lands on a whole 50 ms frame, so later expiries drift by frames.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], expiries[i], 0.05 * (i + 2)) << "expiry " << i;
}

}  // namespace
