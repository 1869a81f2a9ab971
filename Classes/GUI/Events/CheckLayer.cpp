/*
 * Builds a scrolling calendar of daily rewards from a status reply, sends the sign request when
 * today's day is tapped, and books the reward that comes back. initInfo copies the reply into
 * arrays indexed from 0, and the table builds rows from them on demand, so the node arrays can
 * hold null for a day whose row is not built. A tap reaches the table first, which records the
 * row, and then the layer, which checks the exact spot and sends. The reply handler updates the
 * stored login, then swaps the calendar for a reward dialog whose OK button calls back into this
 * object.
 */
#include "CheckLayer.h"

#include "AnalyticsReporter.h"
#include "CustomTableViewCell.h"
#include "EventsCommon.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr float kTipX = 480;
constexpr float kTipY = 320;
const CCSize kBackgroundSize(848, 583);
const CCSize kDayFrameSize(108, 150);
const CCSize kCloseSize(70, 70);
const CCPoint kClosePosition(768, 70);
const ccColor3B kGrey = {166, 166, 166};
const ccColor3B kDayColour = {79, 41, 14};
const ccColor3B kCountColour = {255, 255, 0};
constexpr const char* kNumberFont = "Arial-BoldMT";
constexpr float kNumberSize = 20;

// The cast yields null both for a null node and for one without a colour, so callers may pass a
// missing reward icon. setColor replaces the old colour: a count label loses its yellow.
void tint(CCNode* node) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(kGrey);
}

}  // namespace

// The new object starts with one reference. On success it goes to the autorelease pool, so the
// calendar must gain a parent or a retain before the frame ends; on failure release destroys it at
// once.
CheckLayer* CheckLayer::create(GetSignStatusResp* reply) {
    CheckLayer* layer = new CheckLayer();
    if (layer->initInfo(reply)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

CheckLayer* CheckLayer::openWithStatus(const GetSignStatusResp& reply) {
    if (reply.result() != 0) {
        CCLog("sign-in status: result %d; no calendar", reply.result());
        return nullptr;
    }
    playOpenSurface();
    return show(reply);
}

// create takes a non-const pointer, hence the copy. The copy can be a local because initInfo moves
// the values it needs into the arrays before returning.
CheckLayer* CheckLayer::show(const GetSignStatusResp& reply) {
    GetSignStatusResp copy(reply);
    CheckLayer* calendar = create(&copy);
    if (calendar) RootLayer::getInstance()->addDialog(calendar, false, false, 0, true);
    return calendar;
}

CheckLayer::CheckLayer() = default;

// Both sheets leave the shared cache here, so a later lookup of their frames by name finds nothing
// until some screen adds the sheet again. Sprites already built keep their textures.
CheckLayer::~CheckLayer() {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->removeSpriteFramesFromFile(kCheckSheet);
    frames->removeSpriteFramesFromFile(kFinallySheet);
}

bool CheckLayer::initInfo(GetSignStatusResp* reply) {
    if (!WzLayer::init()) return false;
    mask = WzMaskLayer::create();
    mask->setPosition(CCPointZero);
    addChild(mask);
    // Set before any child is built: the list and the close button take touchPriority - 1, here
    // -10. cocos2d-x serves lower numbers first, so they see a touch before the layer does.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Loaded ahead of initBG and initCheckList, which create sprites by frame name.
    frames->addSpriteFramesWithFile(kCheckSheet);
    frames->addSpriteFramesWithFile(kFinallySheet);

    const int entries = reply ? reply->status_size() : 0;
    if (entries > kMaxDays)
        CCLog("sign-in calendar: %d days in the reply; the first %d are shown", entries, kMaxDays);
    // The per-day arrays have kMaxDays slots, so this clamp keeps the loop below inside them: 35
    // entries give a dayCount of 31.
    dayCount = std::min(entries, kMaxDays);
    // Position p in the reply is shown as day p + 1, while today comes from the entry's own day
    // number; the two agree when the reply lists the days in order from 1. If several entries have
    // the today status, the last one wins.
    for (int p = 0; p < dayCount; ++p) {
        const SignStatus& s = reply->status(p);
        if (s.status() == kStatusToday) today = s.day();
        kinds[p] = s.category();
        ids[p] = s.itemid();
        counts[p] = s.count();
        // Today's status is also nonzero, so its flag is already true here. What keeps it without
        // a tick is that tableCellAtIndex does not call HadCheckShow for today.
        signedDay[p] = s.status() != 0;
    }
    // Today must name a day the calendar shows; anything else leaves nothing to sign.
    if (today != kNoToday && (today < 1 || today > dayCount)) {
        CCLog("sign-in calendar: today's day %d is not one of the %d days; nothing can be signed", today,
              dayCount);
        today = kNoToday;
    }

    // The background comes first because the list and the close button are added to it as children
    // and slide in with it.
    initBG();
    initCheckList();
    CCControlButton* close = EventsCommon::button("shut_btn.png", kCloseSize, touchPriority - 1, this,
                                                  cccontrol_selector(CheckLayer::CloseBtn));
    close->setPosition(kClosePosition);
    close->setEnabled(true);
    background->addChild(close);

    // After 0.1 s the background drops 613 in 0.6 s from its place above the window. At a height
    // of 583 its top edge then rests 30 below the window's top. The closing nullptr ends the
    // variable argument list.
    background->runAction(CCSequence::create(
        CCDelayTime::create(0.1f),
        CCEaseExponentialIn::create(CCMoveTo::create(
            0.6f, CCPoint(winSize.width / 2 + kBackgroundShift, winSize.height - kBackgroundDropY))),
        nullptr));
    return true;
}

void CheckLayer::initBG() {
    background = EventsCommon::imageOrBlank("check/check_bg.png", kBackgroundSize, "CheckLayer");
    // With the anchor on the bottom edge and y at the window's height, the panel starts just out
    // of sight; initInfo later runs the action that brings it down.
    background->setAnchorPoint(CCPoint(0.5f, 0));
    background->setPosition(CCPoint(winSize.width / 2 + kBackgroundShift, winSize.height));
    addChild(background);
    const CCSize b = background->getContentSize();
    CCSprite* title = EventsCommon::frameOrBlank("finally_win_title.png", CCSize(400, 80), "CheckLayer");
    title->setAnchorPoint(CCPoint(0.5f, 1));
    title->setPosition(CCPoint(b.width / 2, b.height));
    background->addChild(title, 2);
    CCSprite* text = EventsCommon::frameOrBlank("check_text.png", CCSize(200, 40), "CheckLayer");
    const CCSize t = title->getContentSize();
    text->setPosition(CCPoint(t.width / 2, t.height / 2 - 10));
    title->addChild(text, 3);
}

void CheckLayer::initCheckList() {
    tableView = CCTableView::create(this, CCSize(kRowWidth, kListHeight));
    tableView->setDelegate(this);
    tableView->setDirection(kCCScrollViewDirectionVertical);
    tableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    tableView->setTag(kTableTag);
    tableView->setTouchPriority(touchPriority - 1);
    tableView->setAnchorPoint(CCPoint(0, 0));
    tableView->setPosition(CCPoint(kListX, kListY));
    background->addChild(tableView);

    // Integer division toward zero, as the rows are counted.
    const int todayRow = (today - 1) / kDaysPerRow;
    const int lastRow = rowCount() - 1;
    // With 31 days lastRow is 5; if today is 14, todayRow is 2 and the offset is 160 * (2 - 5 + 2)
    // = -160. Row 2 then spans 320 to 480 in the 493-high window, near its top. With no today, (-1
    // - 1) / 6 is 0, so the list aims at the first row.
    tableView->setContentOffsetInDuration(CCPoint(0, kRowHeight * (todayRow - lastRow + 2)), 0.15f);
    CCLog("iDevNum%d", today);
    tableView->reloadData();
}

// rowCount rounds up: 31 days give (31 + 5) / 6 = 6 rows, 30 days give 5, and an empty calendar
// gives none.
unsigned int CheckLayer::numberOfCellsInTableView(CCTableView*) {
    return static_cast<unsigned int>(rowCount());
}

CCSize CheckLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

// Drops the pointers to a row's nodes without touching the nodes, which their cell owns. A cell
// with the default tag -1 gives u = -6, which is out of range, so the loop stops at once. The last
// row stops early too, since 31 slots do not fill six columns.
void CheckLayer::forgetDayNodes(int row) {
    for (int c = 0; c < kDaysPerRow; ++c) {
        const int u = kDaysPerRow * row + c;
        if (!inRange(u)) break;
        dayFrames[u] = nullptr;
        dayLabels[u] = nullptr;
        countLabels[u] = nullptr;
        rewardIcons[u] = nullptr;
        ticks[u] = nullptr;
    }
}

CCTableViewCell* CheckLayer::tableCellAtIndex(CCTableView* table, unsigned int index) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    // A reused cell keeps the tag of the row it showed: that row's nodes went with its children.
    forgetDayNodes(cell->getTag());
    // The index maps to days as 6 * row + column: row 2, column 1 is u = 13, shown as "14 Day".
    // The last row may be partly filled; with 31 days, row 5 holds just u = 30.
    const int r = static_cast<int>(index);
    if (table->getTag() == kTableTag) {
        for (int c = 0; c < kDaysPerRow; ++c) {
            const int u = kDaysPerRow * r + c;
            if (u >= dayCount) break;
            CCSprite* frame = EventsCommon::frameOrBlank("check_day_bg.png", kDayFrameSize, "CheckLayer");
            frame->setAnchorPoint(CCPoint(0, 0.5f));
            // Columns start 114 apart, the same left edges touchesToday tests, so a change to this
            // spacing must go through kDayWidth.
            frame->setPosition(CCPoint(kDayWidth * c, 50));
            cell->addChild(frame, 0, c);
            dayFrames[u] = frame;
            // The frame is new and has no tick yet. A pointer left from an earlier build would
            // make HadCheckShow skip adding one.
            ticks[u] = nullptr;

            CCLabelTTF* day =
                CCLabelTTF::create(StringUtil::Format("%d Day", u + 1).c_str(), kNumberFont, kNumberSize);
            day->setColor(kDayColour);
            day->setPosition(CCPoint(55, 125));
            frame->addChild(day);
            dayLabels[u] = day;

            CCLabelTTF* count =
                CCLabelTTF::create(StringUtil::Format("%d", counts[u]).c_str(), kNumberFont, kNumberSize);
            count->setColor(kCountColour);
            count->setPosition(CCPoint(55, 30));
            frame->addChild(count);
            countLabels[u] = count;

            // Today keeps its colours and gets no tick. Other days ask for a grey icon, then
            // HadCheckShow tints the frame and count and adds the tick if the day is signed.
            const bool isToday = u == today - 1;
            CCSprite* icon = EventsCommon::rewardIcon(kinds[u], ids[u], !isToday, true);
            rewardIcons[u] = icon;
            if (icon) {
                const CCSize f = frame->getContentSize();
                icon->setPosition(CCPoint(f.width / 2, f.height / 2));
                frame->addChild(icon);
            }
            if (!isToday) HadCheckShow(u);
        }
    }
    // Written after forgetDayNodes has read the old tag. tableCellTouched reads it as the row
    // number, and the next reuse of the cell reads it to know which pointers to drop.
    cell->setTag(r);
    return cell;
}

// Does nothing for a day whose row is not built; tableCellAtIndex applies the same look when it
// builds that row. Repeated calls are harmless because a tick is added only while none is
// recorded.
void CheckLayer::HadCheckShow(int u) {
    if (!inRange(u) || !dayFrames[u]) return;
    tint(countLabels[u]);
    tint(dayFrames[u]);
    tint(rewardIcons[u]);
    if (signedDay[u] && !ticks[u]) {
        CCSprite* tick = EventsCommon::frameOrBlank("check_yes_sign.png", CCSize(40, 40), "CheckLayer");
        tick->setAnchorPoint(CCPoint(1, 0));
        // Anchored at its own bottom right corner, the tick overhangs the frame by 10 to the right
        // and below.
        tick->setPosition(CCPoint(dayFrames[u]->getContentSize().width + 10, -10));
        dayFrames[u]->addChild(tick);
        ticks[u] = tick;
    }
}

// The table's priority is ahead of the layer's, so for the same tap this runs before ccTouchEnded,
// which compares the row stored here.
void CheckLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (cell) touchedRow = cell->getTag();
}

void CheckLayer::scrollViewDidScroll(CCScrollView*) {}

void CheckLayer::scrollViewDidZoom(CCScrollView*) {}

bool CheckLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void CheckLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void CheckLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CheckLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (today == kNoToday) return;
    // touchedRow keeps its value between touches and starts at -1, which matches no row. Since it
    // may be from an earlier tap, touchesToday still checks where this touch ended.
    if ((today - 1) / kDaysPerRow != touchedRow) return;
    if (!touchesToday(touch->getLocation())) return;
    RequestCenter::getSingleton()->sendCheckInfo(
        this, httpresponse_selector(CheckLayer::onHttpRequestCheckSure), "user", "sign");
}

// Tests the point twice, because a row can extend past the visible window of the list and its
// hidden part must not count. cellAtIndex gives null when today's row is not built, and then the
// touch does not count.
bool CheckLayer::touchesToday(const CCPoint& world) const {
    if (today == kNoToday || !tableView) return false;
    // Inside the list's window...
    const CCPoint inView = tableView->convertToNodeSpace(world);
    const CCSize view = tableView->getViewSize();
    if (inView.x < 0 || inView.y < 0 || inView.x > view.width || inView.y > view.height) return false;
    // ...and on today's column of today's row, where the row stands now (the background's
    // shift and the list's scrolling included).
    const int u = today - 1;
    CCTableViewCell* cell = tableView->cellAtIndex(static_cast<unsigned int>(u / kDaysPerRow));
    if (!cell) return false;
    const CCPoint inCell = cell->convertToNodeSpace(world);
    // For today = 9, u is 8: row 1, column 2, so x must lie strictly between 228 and 342.
    const float x0 = kDayWidth * static_cast<float>(u % kDaysPerRow);
    return inCell.x > x0 && inCell.x < x0 + kDayWidth && inCell.y >= 0 && inCell.y <= kRowHeight;
}

// Works in stages: check the reply, mark the day, store the reward, then show it. The early
// returns on a refused or incomplete reply come before the login is changed, so a failure leaves
// the balances and the calendar as they were.
void CheckLayer::onHttpRequestCheckSure(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    UserSignResp reply;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!WzModel::acceptReply(&reply, body, nullptr, kTipX, kTipY) || !login) {
        WzLoading::stopLoading();
        return;
    }
    if (!reply.has_award() || !RewardMerge::usable(*login, reply.award())) {
        // A sign without its reward, or with one that leaves out what it gives, has nothing to
        // grant: a failure, the calendar stays.
        WzModel::incompleteReply("user/sign", "award", nullptr, winSize.width / 2, winSize.height / 2);
        WzLoading::stopLoading();
        return;
    }
    // The server has signed the day: the reward is stored even when the calendar has
    // closed meanwhile; its days and the reward dialog are the calendar's own.
    const bool shown = EventsCommon::inDialogs(this);
    if (shown) {
        // The flag is set first because HadCheckShow ticks only days flagged as signed. Day 14 is
        // index 13.
        if (inRange(today - 1)) signedDay[today - 1] = true;
        HadCheckShow(today - 1);
    }
    const Award& award = reply.award();
    const int amount = award.awardnum();
    Characters* c = login->mutable_characters();
    // kind and id choose the picture in EventsCommon::rewardIcon. currency stays 0 for items and
    // equipment, and a nonzero value means a balance changed and listeners have to be told.
    int kind = 0;
    int id = 0;
    int currency = 0;
    switch (award.awardtype()) {
        case AWARD_ROBOT_FRAGMENT:
            RewardMerge::addToBag(*login, award);
            kind = 1;
            id = award.itemaward().itemid();
            wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", amount, kSignReason);
            break;
        case AWARD_ENHANCE_MATERIAL:
            RewardMerge::addToBag(*login, award);
            kind = 2;
            id = award.itemaward().itemid();
            break;
        case AWARD_EQUIP:
            RewardMerge::addEquip(*login, award);
            kind = 3;
            id = award.equipaward().equipid();
            break;
        case AWARD_GOLD:
            currency = kind = AWARD_GOLD;
            c->set_gold(c->gold() + amount);
            break;
        case AWARD_LAN:
            currency = kind = AWARD_LAN;
            // Reported before the balance is raised, so the call receives the amount held before
            // the reward.
            wzplatform::AnalyticsReporter::shared().currencyGained(kLanReason, amount, c->lancoin(), "兰钻");
            c->set_lancoin(c->lancoin() + amount);
            break;
        default:
            break;
    }
    if (!shown) {
        CCLog("sign-in: the reply came after the calendar closed; its reward is kept");
        if (currency != 0) {
            // No reward dialog to confirm: the bars learn of the new balance at once.
            UserInfoParam* param = UserInfoParam::create();
            param->goldChanged = currency == AWARD_GOLD;
            param->lancoinChanged = currency == AWARD_LAN;
            CCNotificationCenter::sharedNotificationCenter()->postNotification(WzConfirmDialog::kUpdateUiInfo,
                                                                               param);
        }
        WzLoading::stopLoading();
        return;
    }
    // Kept until OK is pressed, since the balance is already stored but the update notice waits
    // for oKButtonCallBack.
    claimedKind = currency;
    CCSprite* icon = EventsCommon::rewardIcon(kind, id, false, false);
    // The calendar leaves the list now; the reward dialog holds it until the dialog goes.
    retain();
    autorelease();
    WzConfirmDialog* dialog = WzConfirmDialog::createCheckRewardDialog(
        this, icon, kRewardText, amount, cccontrol_selector(CheckLayer::oKButtonCallBack));
    if (dialog) {
        // setUserObject retains its argument. The button's target is a bare pointer, so this
        // reference is what keeps the calendar alive for the callback once the dialog list lets it
        // go.
        dialog->setUserObject(this);
    } else {
        // Without its dialog the claim is confirmed at once, so the bars still learn of it.
        oKButtonCallBack(nullptr, 0);
    }
    const auto& dialogs = RootLayer::getInstance()->getDialogStack();
    // The dismiss call names no dialog, so the calendar first makes sure it is at the front of the
    // list.
    if (!dialogs.empty() && dialogs.front() == this) RootLayer::getInstance()->dismissDialog(nullptr, true);
    WzLoading::stopLoading();
}

// Runs from the dialog's button, or directly from the reply handler when no dialog could be made;
// both arguments go unused.
void CheckLayer::oKButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    if (claimedKind != 0) {
        UserInfoParam* param = UserInfoParam::create();
        param->goldChanged = claimedKind == AWARD_GOLD;
        param->lancoinChanged = claimedKind == AWARD_LAN;
        CCNotificationCenter::sharedNotificationCenter()->postNotification(WzConfirmDialog::kUpdateUiInfo,
                                                                           param);
        // Cleared so that a second call posts no second notice.
        claimedKind = 0;
    }
    RootLayer::getInstance()->BounchTip(nullptr, kRewardTakenTip, winSize.width / 2, winSize.height / 2,
                                        false);
    // Removing the dialog lets go of the calendar; it lasts to the end of this frame.
    retain();
    autorelease();
    RootLayer::getInstance()->removeTip();
}

void CheckLayer::CloseBtn(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

// The true argument swallows claimed touches. As ccTouchBegan claims each one, delegates with a
// higher priority number get none while the calendar is open.
void CheckLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
