#pragma once
// The one layer of the battle scene, under which every fight runs: a campaign stage
// (battle type 1), a daily challenge (2), a raid (3) and the local tutorial fight (4). It
// shows the formation screen, swaps it for the battle layer and the in-battle bar on the
// start reply, runs the talks, the pause dialog and the tutorial's guide steps, sends the
// one end or withdraw request of the fight and shows the results screen.
//
// A process-wide singleton created with a new scene (sharedBattleScene), destroyed when
// the scene is popped. It owns a copy of the stage row and of the hired friend; its child
// screens are held by the node tree and only pointed at here. Main thread only.
#include "BattleSceneDelegate.h"
#include "WzLayer.h"
#include "mesk.pb.h"
#include "scenes_scenes.h"

#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class CCScene;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class BattleFightPort;
class BattleFinish;
class BattleGuideLayer;
class BattleMapLayer;
class BattlePauseLayer;
class BattleSkillLayer;
class FormationLayer;
class WzLoading;

class BattleSceneLayer : public WzLayer, public BattleSceneDelegate {
public:
    static constexpr int kTouchPriority = -9;
    // Battle types.
    static constexpr int kCampaign = 1;
    static constexpr int kChallenge = 2;
    static constexpr int kRaid = 3;
    static constexpr int kTutorial = 4;
    // Z-orders of the children.
    static constexpr int kMapZ = 0;
    static constexpr int kFormationZ = 0;
    static constexpr int kFightZ = 5;
    static constexpr int kBarZ = 10;
    static constexpr int kPauseZ = 20;
    static constexpr int kResultsZ = 20;
    static constexpr int kTalkZ = 25;
    static constexpr int kLoadingZ = 100;
    static constexpr int kTutorialMapId = 10109;
    static constexpr float kLoadingLinger = 0.1f;
    static constexpr const char* kMapMusic = "bg/map_fight.mp3";
    static constexpr const char* kCreateRole = "CreateRole";
    static constexpr const char* kRefreshStandHero = "RefreshStandHero";
    static constexpr const char* kWithdrawReason = "战斗退出";
    static constexpr const char* kNoEnemyTip = "敌方阵容异常，已退出战斗";
    // Guide steps' fixed points, before the visible-centre offset.
    static constexpr float kKillTouchX = 535.0f;
    static constexpr float kGuideY = 51.8f;

    // The layer, created (constructed, init, autoreleased) on first use.
    static BattleSceneLayer* sharedBattleLayer();
    // The layer when one exists, without creating it.
    static BattleSceneLayer* existing();
    // A new scene; the layer is created into it only when none exists yet.
    static cocos2d::CCScene* sharedBattleScene();
    ~BattleSceneLayer() override;
    bool init() override;

    // Entry operations: prepare a fight; nothing is sent. The hired friend is copied.
    void initWithScenes(scenes_scenes& scene, RobotF* hired);
    // The currency (Currency) the hired friend's fee is paid in, which the start reply must
    // then carry the balance of; 0 when none is known.
    void setHireCurrency(int currency) { hireCurrency = currency; }
    int getHireCurrency() const { return hireCurrency; }
    void initPVPWithScens(int mapId, StartRobResp* rob);
    void initSosWithScens(int sosId, GetNpcResp* npcs);
    void startGuideBattle();

    // The start reply, from the formation screen.
    void startBattle(StartFightResp* reply, RobotF* hired);
    void startBattleSOS(StartFightResp* reply, GetNpcResp* npcs);
    void startBattlePVP(StartFightResp* reply, StartRobResp* rob);

    // The scene's own loading overlay (it swallows every touch while up).
    void addLoading();
    void loadingFinish() override;
    void removeLoading(float unused);
    void removeLoadingOther();

    // Talks: one talk layer at a time.
    void addBattleBeforeSay(scenes_scenes& scene);
    void removeBattleBeforeSay();
    void addBossSay(scenes_scenes& scene) override;
    void removeBossSay();
    void addBattleAfterSay(scenes_scenes& scene) override;
    void removeBattleAfterSay();

    // Pause. Quit withdraws the fight, unless the engine has decided it: then quit reports
    // the decision, or does nothing when it has gone out already.
    void pauseBattle();
    void goOnBattle();
    void cancelGame();

    // The end of the fight. Whichever of the engine's end, the bar's time-out and the
    // player's withdraw comes first sends the fight's one request; later ones are ignored.
    void sendBattleEnd(int result) override;
    // A fight without enemies: withdrawn with the server, left with a tip, nothing reported.
    void noEnemySide() override;
    // A start reply the fight cannot run on (no round length): the fight the server opened
    // (`fightId` of the reply; the stage, challenge or raided friend as `id` of the battle
    // type) is withdrawn at once and left with `tip`, from the formation screen.
    void withdrawUnstarted(int type, int id, const StartFightResp& reply, const char* tip);
    void onHttpRequestEndBattle(cocos2d::extension::CCHttpClient* client,
                                cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestCancelBattle(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);
    bool isFightClosed() const { return fightClosed; }

    // Guide steps of the tutorial and the first campaign fights.
    void addStartGuideBattle() override;
    void addStartGuideBattle(float unused);
    void addGuideLayer(int step, float x, float y) override;
    void removeGuideLayer() override;
    void removeGuideLayer(cocos2d::CCObject* unused);
    void guideNormalBattleSunEnd(cocos2d::CCObject* guide);
    void guideKillTouch(cocos2d::CCObject* guide);
    void guideTouchSun(cocos2d::CCObject* guide);
    void guideEnd(cocos2d::CCObject* guide);
    // The end of the tutorial's first guide step: the battle layer's scripted first round.
    void guideStartFirstRound(cocos2d::CCObject* guide);

    // The bar's phases, forwarded from the engine.
    void startFistScence() override;
    void endFistScence() override;
    void startSecondScence() override;
    void battleEnd() override;
    void guideSecondScence() override;
    void guideResume() override;
    void pauseHud() override;
    void resumeHud() override;

    // Removes the map, formation, battle layer, bar and results screen (and a running
    // guide); the pause dialog, the loading overlay and a talk stay.
    void clearBattleScene();

    BattleSkillLayer* getSkillLayer() const { return skillLayer; }
    BattleFightPort* getHeroLayer() const { return heroLayer; }
    scenes_scenes& getSceneRecord() { return sceneRecord; }
    int getSceneId() const { return sceneId; }
    int getBattleType() const { return battleType; }
    std::int64_t getFightId() const { return fightId; }
    RobotF* getHiredFriend() const { return hiredFriend.get(); }
    FormationLayer* getFormationLayer() const { return formationLayer; }
    BattleMapLayer* getMapLayer() const { return mapLayer; }
    BattleFinish* getFinishLayer() const { return finishLayer; }
    BattlePauseLayer* getPauseLayer() const { return pauseLayer; }
    WzLoading* getLoading() const { return loading; }
    BattleGuideLayer* getTalkLayer() const { return talkLayer; }
    cocos2d::CCNode* getGuideLayer() const { return guideLayer; }

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    BattleSceneLayer();
    void addMap(int mapId);
    void addFight(int type, StartFightResp* reply, GetNpcResp* npcs, StartRobResp* rob, int z);
    void addBar(StartFightResp* reply, int fightIdForBar, int type, int robSceneId, int z);
    // The talk layer goes; the fight goes on by the talk's kind.
    void removeTalk();
    // Pausing and resuming the fight under a guide step.
    void pauseFight();
    void resumeFight();
    // The fighters of a props lesson wait for its first sun (the fight's guide pause, without
    // the bar, whose suns fall meanwhile); the lesson's sun steps let them go.
    void holdForLesson();
    // What still runs below `node` after the pause (a dying fighter's bar and fade, figures,
    // effects, projectiles) is held as well, and only that is let go again.
    void holdRunning(cocos2d::CCNode* node);
    void releaseHeld();
    void showGuide(int guide, int subStep, int z, int tag, bool usePoint, float x, float y,
                   void (BattleSceneLayer::*onEnd)(cocos2d::CCObject*));
    void leaveScene();
    // The fight's withdraw request; false when the fight's one request has gone already.
    bool sendWithdraw();
    // Whether the withdraw reply decodes, is accepted and is about this fight and player.
    bool acceptWithdrawal(WithdrawFightResp& reply, const std::vector<char>* body) const;
    // What a withdraw reply carries, into the stored login.
    void keepWithdrawal(const WithdrawFightResp& reply);

    scenes_scenes sceneRecord;
    std::unique_ptr<RobotF> hiredFriend;  // the scene's own copy
    int hireCurrency = 0;
    int battleType = 0;
    int sceneId = 0;
    int challengeId = 0;  // the challenge asked for (type 2)
    std::int64_t fightId = 0;
    bool fightClosed = false;
    // The engine has decided the fight. Only a won stage's after-talk holds the end request
    // back (winAwaitsTalk); every other decision sends it at once.
    bool decided = false;
    bool winAwaitsTalk = false;
    std::string leaveTip;  // shown once the scene is left
    // Children, owned by the node tree.
    FormationLayer* formationLayer = nullptr;
    BattleMapLayer* mapLayer = nullptr;
    BattleFightPort* heroLayer = nullptr;
    BattleSkillLayer* skillLayer = nullptr;
    BattleFinish* finishLayer = nullptr;
    BattlePauseLayer* pauseLayer = nullptr;
    WzLoading* loading = nullptr;
    BattleGuideLayer* talkLayer = nullptr;
    cocos2d::CCNode* guideLayer = nullptr;
    // Nodes the guide pause holds beyond the battle layer's own pause (retained), with what
    // of each it paused: its timers, its actions.
    struct GuideHeldNode {
        cocos2d::CCNode* node;
        bool timers;
        bool actions;
    };
    std::vector<GuideHeldNode> guideHeldNodes;
    bool lessonHeld = false;  // holdForLesson's pause is on, no sun step has taken it over yet
};
