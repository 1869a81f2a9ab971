#pragma once
// The outcome of a fight once the server has answered the end request: the win screen
// (campaign and raid), the daily-challenge win screen or the lose screen, and from a win
// the level-up panel. Before it shows anything it brings the cached player state up to date
// from the reply; its exits end the battle scene and route the player back by notification.
//
// Created by the battle scene over the fight (z 20), once per fight, with its own copy of
// the reply. A reply that did not decode (failed header, empty or truncated message), or that
// the battle scene refused (about another fight or player, a win without what it gave:
// FightReplyCheck), changes no cached state: it shows the lose screen only so the player can
// leave. Swallows every touch at -19, its buttons -20. Main thread only.
#include "ResultRouting.h"
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>
#include <memory>

namespace cocos2d {
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class BattleFinish : public WzLayer {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr const char* kWinScene = "ccb/battlefinal_win.ccbi";
    static constexpr const char* kSosWinScene = "ccb/sos_win.ccbi";
    static constexpr const char* kLoseScene = "ccb/battlefinal_lose.ccbi";
    static constexpr const char* kBattleData = "BattleData";
    static constexpr const char* kLostReason = "战斗结束";
    static constexpr int kPanelTag = 1;
    static constexpr int kShareZ = 12;

    // Null when reply is null or init fails. decoded: the reply came with a successful header.
    static BattleFinish* create(EndFightResp* reply, bool decoded);
    ~BattleFinish() override;
    bool init() override;

    void goOnButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void shareWeiboButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void loseGoOnButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void loseTryButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void upgradeGoOnButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void starDownSound(cocos2d::CCNode* star);
    void equipDownSound(cocos2d::CCNode* icon);
    void initUpgradeCCBI();

    const EndFightResp& getResult() const { return *result; }
    bool isDecoded() const { return decoded; }
    bool hasNewChapter() const { return newChapter; }
    cocos2d::CCNode* getPanel() const { return panel; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    // The fight as the routing sees it, read from the reply and the battle scene.
    ResultRouting::Fight routingFight() const;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    BattleFinish(const EndFightResp& reply, bool decoded);
    int fightType() const;
    void initWinCCBI();
    void initSosWinCCBI();
    void initLoseCCBI();
    bool readScene(const char* file);
    void flyStars(int firstTag);
    void fillRewards();
    void updateData();
    void updateLoseData();
    // Leaves the battle scene, then posts the route computed before.
    void leave(const ResultRouting::Route& route, bool mapMusicFirst, bool enterPerson);

    std::unique_ptr<EndFightResp> result;
    bool decoded = false;
    bool newChapter = false;
    bool left = false;
    int starsLanded = 0;
    int rewardFirstTag = 0;
    int rewardSlots = 0;
    // The battle scene's values, read at creation (the scene outlives this layer).
    int battleType = 0;
    int sceneId = 0;
    int stageId = 0, stageType = 1, chapter = 0, stage = 0;
    bool raidReply = false;
    int raidFriend = 0;
    // Children, owned by the node tree.
    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::CCNode* panel = nullptr;
};
