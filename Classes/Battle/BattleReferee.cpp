/*
 * Turns the fall of a side into an outcome, and the outcome into calls on the scene. The side
 * queries are const, so a caller can ask first and act later; conclude then changes the state. Won
 * and Lost pass through dealWinLosing, which either reports at once or leaves the stored result
 * for startBattleAfterSay. The counter reports is shared by the ways a fight can end and keeps
 * report from sending twice.
 */
#include "BattleReferee.h"

#include "BattleSceneDelegate.h"
#include "platform/CCCommon.h"

namespace {

constexpr int kCampaign = 1;
constexpr int kTutorial = 4;
constexpr int kSceneWithoutTalks = 2;
constexpr int kTutorialEndStep = 8;

}  // namespace

BattleReferee::BattleReferee(int type, int rounds, BattleSceneDelegate* battleScene)
    : battleType(type), roundCount(rounds), scene(battleScene) {}

BattleReferee::Outcome BattleReferee::heroSideDown() const {
    if (battleType == kTutorial) return Outcome::TutorialEnd;
    if (isBattleOver) return Outcome::Ignored;
    return Outcome::Lost;
}

// With roundCount 2, a campaign's round 1 gives BossRound; once conclude has raised currentRound
// to 2, the same call gives Won. After the over flag is set, a late death can neither start a boss
// round nor win the fight.
BattleReferee::Outcome BattleReferee::npcSideDown() const {
    if (battleType == kTutorial) return Outcome::TutorialNpc;
    if (battleType == kCampaign && currentRound < roundCount)
        return isBattleOver ? Outcome::Ignored : Outcome::BossRound;
    if (battleType == kCampaign && currentRound > roundCount) return Outcome::Ignored;
    if (isBattleOver) return Outcome::Ignored;
    return Outcome::Won;
}

BattleReferee::Outcome BattleReferee::atStart(int heroCount, int npcCount) const {
    if (battleType == kTutorial) return Outcome::None;
    const bool bossToCome = battleType == kCampaign && currentRound < roundCount;
    if (npcCount == 0 && !bossToCome) return Outcome::NoEnemy;
    // Heroes are tested before NPCs: when both sides are empty and a boss is still to come, the
    // fight is lost instead of moving on to the boss round.
    if (heroCount == 0) return heroSideDown();
    if (npcCount == 0) return npcSideDown();
    return Outcome::None;
}

void BattleReferee::conclude(Outcome outcome) {
    switch (outcome) {
        case Outcome::TutorialEnd:
            if (scene) scene->addGuideLayer(kTutorialEndStep, 0, 0);
            break;
        case Outcome::BossRound:
            ++currentRound;
            if (scene) scene->endFistScence();
            if (currentRound == 2 && scene) scene->addBossSay(sceneRecord);
            break;
        case Outcome::Won:
        case Outcome::Lost:
            // The flag comes first so that nothing the report triggers can decide the fight again.
            isBattleOver = true;
            dealWinLosing(outcome == Outcome::Won ? 1 : 0);
            if (scene) scene->battleEnd();
            break;
        case Outcome::NoEnemy:
            // Decided without a result: nothing that comes later may report one.
            isBattleOver = true;
            ++reports;
            if (scene) scene->noEnemySide();
            break;
        case Outcome::None:
        case Outcome::Ignored:
        case Outcome::TutorialNpc:
            break;
    }
}

// The result is stored before the talk opens, because startBattleAfterSay sends it from
// battleResult. Only a won campaign fight with talk rows waits; a loss is reported at once.
void BattleReferee::dealWinLosing(int result) {
    if (result != kNoResult) battleResult = result;
    if (battleType == kCampaign && sceneRecord.type != kSceneWithoutTalks && result == 1 &&
        afterTalkRows > 0) {
        if (scene) scene->addBattleAfterSay(sceneRecord);
        return;
    }
    report(result);
}

void BattleReferee::startBattleAfterSay() {
    if (battleResult != kNoResult) report(battleResult);
}

bool BattleReferee::timeOut() {
    if (isBattleOver) return false;
    isBattleOver = true;
    // The HUD sends the loss right after; count it so that no later end reports again.
    ++reports;
    return true;
}

void BattleReferee::report(int result) {
    if (reports > 0) {
        cocos2d::CCLog("battle result %d already reported; not sent again", result);
        return;
    }
    ++reports;
    if (scene) scene->sendBattleEnd(result);
}
