#pragma once
// The campaign map: a landscape 2280 points wide that scrolls sideways under the top bar, with
// the ten chapter markers and their star badges, a bouncing arrow over the newest chapter,
// ambient animations, the entries to the daily challenge and to raids, a running figure that
// drops gold, and a bottom bar of four buttons. The hub creates it with createpassmap and
// hands it to RootLayer::addCampainMapLayer (tag 101); back removes it again. A tap on an
// unlocked chapter opens its stage list (WzPassLayer) 0.6 s later; after a fight "enterpass"
// reopens a stage list and "CampainMapLayer" refreshes the stars and may play the building
// animation of a newly opened chapter.
//
// Chapter statuses and stars come from the cached login reply when the map is built and at
// those two notifications; the map never asks the server for them. Scroll rules live in
// MapScroll, the gold in GoldCollector; the random figure choice comes from `random`.
// Main thread only.
#include "GoldCollector.h"
#include "MapScroll.h"
#include "WzLayer.h"
#include "WzTouchSprite.h"

#include <functional>
#include <list>
#include <string>

namespace cocos2d {
class CCArray;
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzCampaignMapLayer : public WzLayer {
public:
    static constexpr int kChapters = 10;
    static constexpr float kMapWidth = 2280;
    static constexpr float kMapHeight = 260;
    static constexpr int kMapNodeZ = 10;
    static constexpr int kCloudZ = 9;
    static constexpr int kEntryZ = 7;
    static constexpr int kRunnerZ = 100;
    static constexpr int kBuildZ = 12;
    static constexpr int kArrowZ = 2;
    static constexpr int kArrowTag = 322;
    static constexpr int kSosTag = 10001;
    static constexpr int kXingZhanTag = 10002;
    static constexpr int kRunnerTag = 10003;
    static constexpr float kPressedScale = 1.05f;
    static constexpr float kOpenDelay = 0.6f;
    static constexpr float kRunnerInterval = 10;
    static constexpr float kRunnerTime = 10;
    static constexpr int kGuideNoDrag = 4;
    static constexpr int kSosLevel = 10;
    static constexpr int kRobLevel = 12;
    // The scene file of the bottom bar and its tags: the contract with "ccb/map_ui.ccbi".
    static constexpr const char* kSceneFile = "ccb/map_ui.ccbi";
    enum SceneTag {
        kBackTag = 1,
        kHeroesTag = 2,
        kSkillsTag = 4,
        kRobTag = 8,
        kEvolveBadge = 1997,
        kRobBadge = 1999
    };
    // Texts and notifications.
    static constexpr const char* kLockedTip = "关卡未开启";
    static constexpr const char* kComingTip = "敬请期待！";
    static constexpr const char* kSosLevelTip = "10级开启";
    static constexpr const char* kRobLevelTip = "12级开启";
    static constexpr const char* kMaxStars = "60";
    static constexpr const char* kEnterPass = "enterpass";
    static constexpr const char* kCampainMapLayer = "CampainMapLayer";
    static constexpr const char* kUpdateWarn = "UPDATE_WARN";
    static constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
    static constexpr const char* kClickGuideBack = "ClickGuideBack";
    // The four running figures: sheet and frame prefix.
    struct Runner {
        const char* sheet;
        const char* prefix;
    };
    static const Runner kRunners[4];

    // The map, autoreleased; hideNewestChapter leaves the newest chapter and its stages out
    // of the markers. Null when init fails.
    static WzCampaignMapLayer* createpassmap(bool hideNewestChapter);
    explicit WzCampaignMapLayer(bool hideNewestChapter);
    ~WzCampaignMapLayer() override;
    bool init() override;
    void update(float dt) override;
    // Taken off a running root layer, however that comes (its back button, a fight's end, a
    // guide), the map reports the coins the player collected, those still flying included;
    // a report still out sends the rest when it is answered.
    void cleanup() override;

    // Touch routing: the special sprites first, then the markers, then the drag and fling.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void start() { mFlinging = true; }
    void end() { mFlinging = false; }
    cocos2d::CCPoint getBoundPositionFromPosition(const cocos2d::CCPoint& p);
    cocos2d::CCPoint getCloudBoundPositionFromPosition(const cocos2d::CCPoint& shift);
    bool isAllowMove(const cocos2d::CCPoint& p);
    cocos2d::CCNode* inTouchSprite(cocos2d::CCNode* unused, const cocos2d::CCPoint& p);

    // Notifications.
    void EnterPassCall(cocos2d::CCObject* payload);
    void newChapterAni(cocos2d::CCObject* flag);
    void updateMessageWarn(cocos2d::CCObject* param);

    // Bottom buttons.
    void callBack(cocos2d::CCObject* sender, unsigned int event);
    void personButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void propButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void daJie(cocos2d::CCObject* sender, unsigned int event);

    // The stars of one chapter: 3, 2, 1 for STAR_3, STAR_2, STAR_1 over both stage lists.
    static int getStarTotal(_pass status, const StagesOfChapterStatus& stages);

    // Opening a chapter.
    void EnterPass(float dt);
    void onTouchSpriteHanderEvent();
    void onAlertTips(const cocos2d::CCPoint& at);

    // Entries and the running figure.
    void onHandleEvent(cocos2d::CCNode* sprite);
    void runningRole(float dt);
    void GoldFlyEffect();
    void RemoveNodeRun(cocos2d::CCNode* coin);
    void onHttpRequestSos(cocos2d::extension::CCHttpClient* client,
                          cocos2d::extension::CCHttpResponse* response);
    void onHttpReuqestDajie(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestRunning(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);

    // The end of a new chapter's building animation.
    void RemoveNode(cocos2d::CCNode* node);

    // The source of the figure choice (a number taken modulo 4).
    std::function<unsigned()> random;

    // State, for tests and diagnostics.
    cocos2d::CCSprite* getMapNode() const { return mMapNode; }
    cocos2d::CCSprite* getCloudNode() const { return mCloudBg; }
    cocos2d::CCNode* getUiNode() const { return mUiNode; }
    WzTouchSprite* getMarker(int chapter) const;
    WzTouchSprite* getSelectedMarker() const { return mSelectedMarker; }
    float getFlingSpeed() const { return mFlingSpeed.x; }
    bool isFlinging() const { return mFlinging; }
    bool isMoved() const { return mMoved; }
    const GoldCollector& gold() const { return mGold; }
    bool closesAfterCollect() const { return mCloseAfterCollect; }
    cocos2d::CCSprite* getRunner() const { return mRunner; }

private:
    void initPass();
    void initNewPass();
    void initMenu();
    void initEntries();
    void addActionInMap();
    void birdAni();
    void shuiguaiAni();
    void refreshStars(bool logZero);
    void openChapter(WzTouchSprite* marker);
    void sendGoldReport(int amount);
    void applyBadges(const RespHead& head, bool hideFirst);

    bool mHideNewestChapter = false;
    cocos2d::CCSprite* mMapNode = nullptr;  // nodes are owned by the tree
    cocos2d::CCSprite* mGrassBg1 = nullptr;
    cocos2d::CCSprite* mGrassBg2 = nullptr;
    cocos2d::CCSprite* mStairBg = nullptr;
    cocos2d::CCSprite* mCloudBg = nullptr;
    cocos2d::CCNode* mUiNode = nullptr;
    WzTouchSprite* mSelectedMarker = nullptr;
    cocos2d::CCArray* mMarkers = nullptr;  // retained
    bool mMoved = false;
    bool mFlinging = false;
    cocos2d::CCPoint mFlingSpeed;
    cocos2d::CCPoint mFlingDecel;
    std::list<Point_Name> mTouchSamples;
    MapScroll mScroll;
    double mClock = 0;  // seconds of frames since the map was built: the samples' clock
    cocos2d::CCSprite* mSosNode = nullptr;
    cocos2d::CCSprite* mXingZhanNode = nullptr;
    cocos2d::CCSprite* mRunner = nullptr;
    std::string mRunnerName;
    GoldCollector mGold;
    int mCoinsFlying = 0;  // tapped, not yet landed
    bool mCloseAfterCollect = false;
    // The hub's music has been started by a back press: a later press does not restart it.
    bool mHubMusicStarted = false;
    cocos2d::CCSprite* mBuildAni = nullptr;
    int mBuildChapter = 0;
};
