#pragma once
// The stage list of one chapter, normal or elite: a horizontal table with a cell per stage and
// a last cell for the chapter's full-star award, under a detail panel of the selected stage
// (picture, title, number, energy cost, drops, sweep controls and elite attempts). Opened
// framed in the top bar by the campaign map (chapter tap: tag 2; "enterpass": tag 0), by its
// own tabs, and by the screens that lead to where something drops. From here the player
// starts a stage (the hired-friend picker opens above the list), sweeps a three-star stage
// (the sweep result opens in the tip container) and buys elite attempts back.
//
// The list swallows every touch at -10; its buttons and table take -11. Replies act on the
// chapter, stage and mode the request was sent for, whatever is selected when they arrive.
// Main thread only.
#include "WzLayer.h"
#include "sEnterPass.h"
#include "scenes_scenes.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <string>
#include <utility>
#include <vector>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzConfirmDialog;

// The mode of the stage list initialised last; cells, the award and the stage start read it.
extern int g_passStatus;

// One cell of the stage table, built from the cell scene file of the mode.
class WzPassItemCell : public cocos2d::extension::CCTableViewCell {
public:
    static WzPassItemCell* create();
    void draw() override;
    void initCell(cocos2d::CCObject* owner);
    cocos2d::CCNode* mCellRoot = nullptr;  // child of the cell
    bool mIsSelected = false;
    bool mIsThreeStar = false;
    int mStageStatus = -1;  // a StageStatusType; -1: no status, cannot be selected
};

class WzPassLayer : public WzLayer,
                    public cocos2d::extension::CCTableViewDataSource,
                    public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr float kCellWidth = 181;
    static constexpr float kCellHeight = 311;
    static constexpr float kRaise = 28;
    static constexpr int kMaxSelectable = 10;
    // Scene files and their tags: the contract with the list and cell scenes.
    static constexpr const char* kNormalScene = "ccb/pass_normal.ccbi";
    static constexpr const char* kEliteScene = "ccb/pass_high.ccbi";
    static constexpr const char* kNormalCellScene = "ccb/pass_item.ccbi";
    static constexpr const char* kEliteCellScene = "ccb/pass_high_item.ccbi";
    static constexpr const char* kCheckSheet = "check/check.plist";
    enum ListTag {
        kNormalTabTag = 100,
        kEliteTabTag = 101,
        kTablePlaceholderTag = 50,
        kCloseTag = 999,
        kPanelTag = 10,
        // In the panel.
        kStageNumberTag = 1,
        kTitleTag = 2,
        kEnergyTag = 3,
        kDropHolderTag = 4,
        kAttemptsTag = 8,
        kAttemptsLabelTag = 23,
        kSweepTag = 21,
        kResetTag = 22,
        kSweepDecor1Tag = 5,
        kSweepDecor2Tag = 6,
        kSweepCountTag = 7,
        kSweepCount2Tag = 25,
    };
    enum CellTag {
        kCellPanelTag = 1,
        kAwardNameTag = 10,
        kPictureAnchorTag = 11,
        kCellTitleTag = 12,
        kStar1Tag = 13,
        kStar2Tag = 14,
        kStar3Tag = 15,
        kStartTag = 16,
        kClaimTag = 17,
        kAwardAnchorTag = 18,
        kArrowTag = 20,
    };
    // Texts and notifications.
    static constexpr const char* kEliteLockedTip = "普通关卡满3星开启";
    static constexpr const char* kAwardTitle = "满星奖励";
    static constexpr const char* kBossTitle = "BOSS";
    static constexpr const char* kAwardDialogText = "满星获得奖励";
    static constexpr const char* kRefreshAfterSweep = "RefreshAfterSweepView";
    static constexpr const char* kRemoveSelfPass = "RemoveSelfPass";
    static constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
    static constexpr const char* kClickGuideBack = "ClickGuideBack";
    // The reset confirmation's OK once what it showed has changed under it.
    static constexpr const char* kResetChangedTip = "重置信息已变化，请重新选择";

    // Constructed, initialised and autoreleased.
    static WzPassLayer* createWith(int chapter, int mode, int stage);
    WzPassLayer();
    ~WzPassLayer() override;
    // chapter 1 to 10; mode 1 or 2 normal, 3 elite; stage 1-based, -1 the newest, 0 stage 1.
    bool init(int chapter, int mode, int stage);
    void update(float dt) override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    // The row of a stage of this chapter and mode (0 reads as 1).
    scenes_scenes getScenesInfo(int stage) const;

    // Tabs and close.
    void onPassNomal(cocos2d::CCObject* sender, unsigned int event);
    void onPassDifficult(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);

    // Elite attempts.
    void getElitePassTimesInfo();
    void onHttpResponseEliteTimes(cocos2d::extension::CCHttpClient* client,
                                  cocos2d::extension::CCHttpResponse* response);
    void getElitePassTimeInfo(int index);

    // The full-star award.
    void onGetFullStarAward(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponseAllStarAward(cocos2d::extension::CCHttpClient* client,
                                    cocos2d::extension::CCHttpResponse* response);
    cocos2d::CCSprite* getFullStarAwardSprite();

    // Stage start, sweep and elite reset.
    void onStartEnterGame(cocos2d::CCObject* sender, unsigned int event);
    void onSweep(cocos2d::CCObject* sender, unsigned int event);
    void repeatCallBtn(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack1(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    void onHttpResponseResetTimes(cocos2d::extension::CCHttpClient* client,
                                  cocos2d::extension::CCHttpResponse* response);
    void updateSweepVisible(bool visible);
    void updateAfterSweepView(cocos2d::CCObject* unused);
    void RemoveSelfPass(cocos2d::CCObject* unused);

    // One drop icon in slot 1 to 4.
    void addWardShow(int type, int id, int slot);
    static void setSpriteOpacity(cocos2d::CCNode* sprite, float opacity);

    // State, for tests and diagnostics.
    int getChapter() const { return mChapterID; }
    int getMode() const { return mPassStatus; }
    int getSelectedIndex() const { return mSelectedIndex; }
    int getCellCount() const { return mCellCount; }
    const std::vector<std::pair<int, bool>>& getStageFlags() const { return mStageFlags; }
    cocos2d::CCNode* getRootNode() const { return mRootNode; }
    cocos2d::CCNode* getPanel() const;
    cocos2d::extension::CCTableView* getTableView() const { return mTableView; }
    cocos2d::extension::CCControlButton* getNormalTab() const { return mNormalTab; }
    cocos2d::extension::CCControlButton* getEliteTab() const { return mEliteTab; }
    WzConfirmDialog* getResetDialog() const { return mResetDialog; }

private:
    void initViewData();
    void updateView(const scenes_scenes& row);
    void showDrops(const scenes_scenes& row);
    void selectCell(WzPassItemCell* cell, bool select);
    void startArrow(WzPassItemCell* cell);
    void openResetDialog();
    void sendSweep(cocos2d::CCObject* sender);
    cocos2d::extension::CCControlButton* wireButton(cocos2d::CCNode* parent, int tag,
                                                    cocos2d::extension::SEL_CCControlHandler handler);
    bool elite() const { return mPassStatus == scenes_scenes::kEliteListMode; }

    cocos2d::CCNode* mRootNode = nullptr;  // child of the layer
    int mChapterID = 1;
    int mPassStatus = 1;
    cocos2d::extension::CCControlButton* mNormalTab = nullptr;
    cocos2d::extension::CCControlButton* mEliteTab = nullptr;
    cocos2d::extension::CCTableView* mTableView = nullptr;
    std::vector<std::pair<int, bool>> mStageFlags;  // (StageStatusType, selected)
    WzPassItemCell* mSelectedCell = nullptr;
    signed char mSelectedIndex = -1;
    std::string mAwardName;
    cocos2d::CCPoint mArrowRestPos{91.8f, 211.7f};
    int mCellCount = 0;
    scenes_scenes mSceneInfo;
    cocos2d::CCSprite* mAwardIcon = nullptr;
    cocos2d::extension::CCControlButton* mAwardButton = nullptr;
    cocos2d::CCObject* mSweepSender = nullptr;
    WzConfirmDialog* mResetDialog = nullptr;  // in the tip container, which owns it
    // What the reset confirmation stands for: its stage and the attempts it had left, its
    // price, the resets left and per day.
    struct ResetShown {
        int chapter = 0, stage = 0, attempts = 0, cost = 0, left = 0, perDay = 0;
        bool operator==(const ResetShown& o) const {
            return chapter == o.chapter && stage == o.stage && attempts == o.attempts && cost == o.cost &&
                   left == o.left && perDay == o.perDay;
        }
    };
    ResetShown resetNow() const;
    ResetShown mResetShown;
    // What the requests out were sent for.
    int mSweepChapter = 0, mSweepStage = 0, mSweepMode = 0;
    int mResetChapter = 0, mResetStage = 0, mResetCost = 0;
    int mAwardChapter = 0, mAwardMode = 0;
    int mTimesChapter = 0;
    // Lists alive: the "check/check.plist" frames stay while any list uses them.
    static int sListsAlive;
};
