// Whole fights of every battle type on the manual clock, from set-up to the one reported
// result, won and lost, and the ends that must not report twice.
#include "FightFixture.h"

#include "HeroBattleSprite.h"
#include "NpcBattleSprite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using battletest::FightFixture;
using Calls = std::vector<std::string>;

class BattleFightTest : public FightFixture {
protected:
    bool called(const std::string& call) const {
        return std::find(scene.calls.begin(), scene.calls.end(), call) != scene.calls.end();
    }
    void campaign(int attack, int hitPoints, const char* result, bool bossRound) {
        logIn(3, 503, attack, hitPoints);
        scenes_scenes row = scenes_scenes::findDataById(101);
        enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
        EXPECT_EQ(Calls{"loadingFinish"}, scene.calls);
        EXPECT_EQ(3u, layer->heroArray->count());
        EXPECT_EQ(3u, layer->npcArray->count());
        ASSERT_NE(nullptr, layer->bossSprite);
        EXPECT_EQ(2, layer->referee.roundCount);
        layer->startRoundBattle(0);
        runToEnd();
        EXPECT_EQ(1, reports());
        EXPECT_TRUE(called(result));
        EXPECT_EQ(bossRound, called("addBossSay"));
        EXPECT_EQ(bossRound, called("startSecondScence"));
        EXPECT_TRUE(called("battleEnd"));
        EXPECT_TRUE(layer->referee.isBattleOver);
        if (bossRound) {
            EXPECT_TRUE(layer->bossSprite->isDie());
        }
        settle();
    }
    void rescueOrRob(int type, int attack, int hitPoints, const char* result) {
        logIn(3, 503, attack, hitPoints);
        if (type == 2) {
            GetNpcResp challenge;
            challenge.set_sosid(7);
            enter(BattleHeroLayer::createSOS(nullptr, &challenge, makeMap(), &scene));
        } else {
            StartRobResp rob;
            for (int id : {0, 41, 0, 42}) rob.add_formation(id);
            for (int id : {41, 42}) {
                RobotF* r = rob.add_robots();
                r->mutable_robot()->set_id(id);
                r->mutable_robot()->set_robotid(id == 41 ? 501 : 504);
                r->mutable_robot()->set_atk(30);
                r->mutable_robot()->set_atkbyequips(10);
                r->mutable_robot()->set_hp(500);
                r->mutable_robot()->set_hpbyequips(100);
                r->mutable_robot()->set_level(5);
            }
            enter(BattleHeroLayer::createPVP(nullptr, &rob, makeMap(), &scene));
            ASSERT_NE(nullptr, layer->getPvpResp());
            EXPECT_EQ(600, static_cast<NpcBattleSprite*>(layer->npcArray->objectAtIndex(0))->getHp());
        }
        EXPECT_EQ(2u, layer->npcArray->count());
        layer->startRoundBattle(0);
        runToEnd();
        EXPECT_EQ(1, reports());
        EXPECT_TRUE(called(result));
        EXPECT_FALSE(called("addBossSay"));
        settle();
    }
    // Runs on after the end: nothing more may reach the scene.
    void settle() {
        size_t before = scene.calls.size();
        driver->advanceSeconds(30);
        EXPECT_EQ(before, scene.calls.size()) << scene.calls.back();
    }
};

TEST_F(BattleFightTest, CampaignWithBossRoundWon) {
    campaign(300, 4000, "sendBattleEnd 1", true);
}

TEST_F(BattleFightTest, CampaignLostInRoundOne) {
    campaign(1, 100, "sendBattleEnd 0", false);
}

TEST_F(BattleFightTest, CampaignWonAfterTheTalk) {
    logIn(2, 504, 300, 4000);
    scenes_scenes row = scenes_scenes::findDataById(102);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    layer->startRoundBattle(0);
    runToEnd();
    Calls ends = scene.named("addBattleAfterSay");
    EXPECT_EQ(1u, ends.size());
    EXPECT_EQ(Calls{"sendBattleEnd 1"}, scene.named("sendBattleEnd"));
    EXPECT_EQ(1, layer->referee.battleResult);
    settle();
}

TEST_F(BattleFightTest, RescueWon) {
    rescueOrRob(2, 300, 4000, "sendBattleEnd 1");
}

TEST_F(BattleFightTest, RescueLost) {
    rescueOrRob(2, 1, 100, "sendBattleEnd 0");
}

TEST_F(BattleFightTest, RobWon) {
    rescueOrRob(3, 300, 4000, "sendBattleEnd 1");
}

TEST_F(BattleFightTest, RobLost) {
    rescueOrRob(3, 1, 100, "sendBattleEnd 0");
}

TEST_F(BattleFightTest, TutorialRunsItsScriptToTheClosingGuideStep) {
    scene.answer = nullptr;
    enter(BattleHeroLayer::createStartGuide(makeMap(), &scene));
    scene.answer = [this](const std::string& call) {
        if (call == "addStartGuideBattle") layer->startFistRoundAttack(nullptr);
        if (call == "addGuideLayer 4") layer->startSecondRoundAttack(nullptr);
    };
    EXPECT_TRUE(scene.calls.empty()) << "the tutorial reports no loading";
    EXPECT_EQ(0, layer->fightPower);
    EXPECT_EQ(8000, layer->getFightPropsAtkByAtkFactor(1));
    // 0.2 s to the round, 1.0 s to the first guide step, then a volley tick every 0.5 s: steps 1
    // to 10 and the end action 5.5 s after the start.
    driver->advanceSeconds(1.25);
    ASSERT_TRUE(called("addStartGuideBattle"));
    ASSERT_FALSE(called("addGuideLayer 4"));
    driver->advanceSeconds(5.4);
    EXPECT_FALSE(called("addGuideLayer 4"));
    driver->advanceSeconds(0.2);
    EXPECT_TRUE(called("addGuideLayer 4"));
    EXPECT_TRUE(called("guideSecondScence"));
    driver->advanceSeconds(6);
    for (unsigned i = 0; i < layer->heroArray->count(); ++i)
        EXPECT_FALSE(static_cast<BattleFighter*>(layer->heroArray->objectAtIndex(i))->isDie());
    // The props guide: a sheep wakes 3.45 s later and starts the skill volley; at its end every
    // hero is killed and the last fade opens the closing step.
    layer->propSheepSkill(3000);
    EXPECT_TRUE(layer->guideSheepPending);
    runToEnd(30);
    EXPECT_TRUE(called("addGuideLayer 8"));
    EXPECT_EQ(0, reports());
    for (unsigned i = 0; i < layer->heroArray->count(); ++i) {
        auto* hero = static_cast<BattleFighter*>(layer->heroArray->objectAtIndex(i));
        EXPECT_TRUE(hero->isDie());
        // The scripted kill, or 0 when a hit landed during its 1.8 s bar run.
        EXPECT_LE(hero->life.hp, 0);
    }
    settle();
}

TEST_F(BattleFightTest, ATimeOutIsTheOnlyReport) {
    logIn(3, 503, 300, 4000);
    GetNpcResp challenge;
    challenge.set_sosid(7);
    enter(BattleHeroLayer::createSOS(nullptr, &challenge, makeMap(), &scene));
    layer->startRoundBattle(0);
    driver->advanceSeconds(2.5);
    // The HUD's clock runs out: the layer poses, the HUD reports the loss itself.
    layer->timeOutHeroDeal();
    scene.sendBattleEnd(0);
    EXPECT_TRUE(layer->referee.isBattleOver);
    // Projectiles and poison already under way still land; no second result follows.
    driver->advanceSeconds(60);
    EXPECT_EQ(Calls{"sendBattleEnd 0"}, scene.named("sendBattleEnd"));
}

TEST_F(BattleFightTest, AnEmptySideIsDecidedAtTheStart) {
    // No formation: lost at once, without the HUD's clock.
    scenes_scenes row = scenes_scenes::findDataById(101);
    enter(BattleHeroLayer::create(nullptr, row, nullptr, makeMap(), &scene));
    layer->startRoundBattle(0);
    EXPECT_EQ((Calls{"loadingFinish", "sendBattleEnd 0", "battleEnd"}), scene.calls);
    settle();
}

TEST_F(BattleFightTest, AFightWithoutAnEnemySideIsNotFoughtAndNeverWon) {
    logIn(2, 503, 300, 4000);
    enter(BattleHeroLayer::createPVP(nullptr, nullptr, makeMap(), &scene));
    layer->startRoundBattle(0);
    runToEnd(30);
    EXPECT_EQ(Calls{"noEnemySide"}, scene.named("noEnemySide"));
    EXPECT_TRUE(scene.named("sendBattleEnd").empty()) << "no win goes to the server";
    EXPECT_TRUE(scene.named("startFistScence").empty()) << "no round starts";
    EXPECT_TRUE(layer->referee.isBattleOver);
    layer->timeOutHeroDeal();
    EXPECT_TRUE(scene.named("sendBattleEnd").empty());
}

}  // namespace
