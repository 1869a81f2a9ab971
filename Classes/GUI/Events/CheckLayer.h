#pragma once
// The sign-in calendar: a modal dialog listing the days of the sign-in cycle, six to a row,
// each with its reward. Signed days carry a tick; the one day that can be signed now
// ("today") is in full colour, the others grey. A tap on today's day sends "user"/"sign";
// a successful reply adds the reward to the stored login, closes the calendar and shows the
// reward dialog, whose OK tells the hub and the top bar about a currency change.
//
// Opened unframed in the dialog list by the hub, the activities page and the newbie guide,
// each from a "user"/"signStatus" reply through openWithStatus. Main thread only.
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <array>

namespace cocos2d {
class CCSprite;
class CCLabelTTF;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class CheckLayer : public WzLayer,
                   public cocos2d::extension::CCTableViewDataSource,
                   public cocos2d::extension::CCTableViewDelegate {
public:
    // The most days a cycle holds; a status reply with more keeps the first ones.
    static constexpr int kMaxDays = 31;
    static constexpr int kDaysPerRow = 6;
    static constexpr int kTouchPriority = -9;
    static constexpr int kTableTag = 1;
    static constexpr float kRowWidth = 760;
    static constexpr float kRowHeight = 160;
    static constexpr float kListHeight = 493;
    static constexpr float kDayWidth = 114;
    // The list inside the background, and the background's shift right of the window's middle.
    static constexpr float kListX = 40;
    static constexpr float kListY = 30;
    static constexpr float kBackgroundShift = 21;
    static constexpr float kBackgroundDropY = 613;
    // Day status: today, the one day that can be signed; 0 is the only unsigned status.
    static constexpr int kStatusToday = 2;
    static constexpr int kNoToday = -1;
    static constexpr const char* kCheckSheet = "check/check.plist";
    static constexpr const char* kFinallySheet = "fight/finally.plist";
    static constexpr const char* kRewardText = "今日签到获得奖励";
    static constexpr const char* kRewardTakenTip = "奖励已领取";
    static constexpr const char* kSignReason = "签到获得";
    static constexpr const char* kLanReason = "签到奖励";

    // Null only when the base layer fails; otherwise autoreleased. The reply is read during
    // the call only.
    static CheckLayer* create(GetSignStatusResp* reply);
    // What every opener does with a "user"/"signStatus" reply that decoded: with result 0 it
    // plays the panel-open sound and shows the calendar; otherwise it opens nothing. Returns
    // the calendar, or null.
    static CheckLayer* openWithStatus(const GetSignStatusResp& reply);
    // For openers that have checked the result and played the sound themselves (the hub, the
    // newbie guide): a new calendar, unframed in the dialog list. Returns it, or null.
    static CheckLayer* show(const GetSignStatusResp& reply);

    CheckLayer();
    ~CheckLayer() override;
    bool initInfo(GetSignStatusResp* reply);

    void onHttpRequestCheckSure(cocos2d::extension::CCHttpClient* client,
                                cocos2d::extension::CCHttpResponse* response);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void CloseBtn(cocos2d::CCObject* sender, unsigned int event);

    // The calendar claims every touch; a touch that ends on today's day signs.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    // Greys day index u (from 0) and ticks it when signed.
    void HadCheckShow(int u);
    // Whether a touch ending at this window point lies on today's day in its row as the
    // list shows it now.
    bool touchesToday(const cocos2d::CCPoint& world) const;

    // What the calendar holds (tests).
    int getDayCount() const { return dayCount; }
    int getToday() const { return today; }
    int getTouchedRow() const { return touchedRow; }
    int getClaimedKind() const { return claimedKind; }
    bool isSigned(int u) const { return u >= 0 && u < dayCount && signedDay[u]; }
    cocos2d::CCSprite* getBackground() const { return background; }
    cocos2d::extension::CCTableView* getTableView() const { return tableView; }
    cocos2d::CCSprite* getDayFrame(int u) const { return inRange(u) ? dayFrames[u] : nullptr; }
    cocos2d::CCNode* getRewardIcon(int u) const { return inRange(u) ? rewardIcons[u] : nullptr; }
    cocos2d::CCSprite* getTick(int u) const { return inRange(u) ? ticks[u] : nullptr; }
    cocos2d::CCLabelTTF* getCountLabel(int u) const { return inRange(u) ? countLabels[u] : nullptr; }

private:
    bool inRange(int u) const { return u >= 0 && u < kMaxDays; }
    int rowCount() const { return (dayCount + kDaysPerRow - 1) / kDaysPerRow; }
    void initBG();
    void initCheckList();
    cocos2d::CCNode* dayIcon(int kind, int id, bool grey) const;
    void forgetDayNodes(int row);

    int dayCount = 0;
    int today = kNoToday;
    std::array<int, kMaxDays> kinds{};
    std::array<int, kMaxDays> ids{};
    std::array<int, kMaxDays> counts{};
    std::array<bool, kMaxDays> signedDay{};
    // Nodes of the days whose rows are built; owned by their cells.
    std::array<cocos2d::CCSprite*, kMaxDays> dayFrames{};
    std::array<cocos2d::CCLabelTTF*, kMaxDays> dayLabels{};
    std::array<cocos2d::CCLabelTTF*, kMaxDays> countLabels{};
    std::array<cocos2d::CCNode*, kMaxDays> rewardIcons{};
    std::array<cocos2d::CCSprite*, kMaxDays> ticks{};
    int touchedRow = -1;
    int claimedKind = 0;
    cocos2d::CCNode* mask = nullptr;
    cocos2d::CCSprite* background = nullptr;
    cocos2d::extension::CCTableView* tableView = nullptr;
};
