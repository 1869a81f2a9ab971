/*
 * Runs a modal confirmation from opening to the server's answer. The factory attaches the layer to
 * the root's tip container, loads the scene and picks the child whose tag equals the mode, so mode
 * values double as panel tags. OK checks local limits, then sends the request or, when the
 * matching energy is full, swaps in a second question. Reply handlers close the layer before they
 * report or start the fight, which works because closing defers destruction. A once-a-second
 * countdown shares m_cooldown with the OK check.
 */
#include "FriendHomeTipsLayer.h"

#include "CCDirector.h"
#include "FriendFight.h"
#include "FriendRecords.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "friendui.h"
#include "label_nodes/CCLabelTTF.h"
#include "mesk.pb.h"
#include "network/CCHttpResponse.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

// Initialisation may already have put the layer under a parent, so a failure detaches it before
// the delete. On success the reference from new goes to the autorelease pool.
FriendHomeTipsLayer* FriendHomeTipsLayer::create(int mode, int count, int total, int extraRobCost, int charId,
                                                 int cooldown) {
    auto* layer = new FriendHomeTipsLayer();
    if (!layer->initInfo(mode, count, total, extraRobCost, charId, cooldown)) {
        if (layer->getParent()) layer->removeFromParentAndCleanup(true);
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FriendHomeTipsLayer::~FriendHomeTipsLayer() = default;

// Splits seconds by division and remainder: 3725 gives 1 hour with 125 left over, hence 2 minutes
// and 5 seconds, shown as 01:02:05. Two digits are a minimum width, so 360000 prints as 100:00:00.
std::string FriendHomeTipsLayer::clockText(int s) {
    return StringUtil::Format("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, (s % 3600) % 60);
}

bool FriendHomeTipsLayer::initInfo(int mode, int count, int total, int extraRobCost, int charId,
                                   int cooldown) {
    if (!WzLayer::init()) return false;
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    m_cooldown = cooldown;
    if (m_cooldown > 0) schedule(schedule_selector(FriendHomeTipsLayer::updateCdTime), 1.0f);
    // Set before touch is enabled, because a layer that is already running registers with the
    // dispatcher at once and registration reads this value.
    touchPriority = kTouchPriority;
    setTouchEnabled(true);
    if (CCNode* mask = WzMaskLayer::create()) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    sceneRoot = friendui::readScene(kSceneFile, this, "FriendHomeTipsLayer");
    sceneRoot->setPosition(designOffset);
    addChild(sceneRoot);
    m_mode = mode;
    m_count = count;
    m_total = total;
    m_extraRobCost = extraRobCost;
    m_charId = charId;
    initCommon();
    CCNode* cost = panel->getChildByTag(kCost);
    switch (mode) {
        case kHeart:
        case kShit:
        case kBuyRob:
            friendui::setFont(cost, "Arial-BoldMT");
            friendui::setText(cost, StringUtil::Format("x%d", m_extraRobCost));
            if (again && mode != kBuyRob)
                friendui::setText(again->getChildByTag(kAgainText),
                                  mode == kHeart ? "当前体力已满，不能领取体力是否继续？"
                                                 : "当前气力已满，不能领取体力是否继续？");
            break;
        case kRob: {
            friendui::show(panel->getChildByTag(kRobHidden), false);
            CCNode* clock = panel->getChildByTag(kCooldown);
            if (m_cooldown > 0) {
                friendui::setText(clock, clockText(m_cooldown));
            } else {
                friendui::show(clock, false);
                m_cooldown = 0;
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void FriendHomeTipsLayer::initCommon() {
    // The fallback panel carries the same tag but has no children, so the tag lookups below return
    // null instead of going through a null panel.
    panel = sceneRoot->getChildByTag(m_mode);
    if (!panel) {
        panel = CCNode::create();
        sceneRoot->addChild(panel, 0, m_mode);
    }
    CCNode* count = panel->getChildByTag(kCount);
    friendui::setFont(count, "Arial-BoldMT");
    if (m_count < 1) {
        if (auto* label = dynamic_cast<CCLabelTTF*>(count)) label->setColor(ccc3(255, 255, 255));
    }
    friendui::setText(count, StringUtil::Format("%d/%d", m_count, m_total));
    // cocos2d offers touches to lower priorities first: the buttons at -140 come before the layer
    // at -139, which claims and swallows whatever they leave. The second question's buttons use
    // -160, ahead of both.
    friendui::wire(panel->getChildByTag(kCancel), this,
                   cccontrol_selector(FriendHomeTipsLayer::CancleBtnCall), kTouchPriority - 1);
    friendui::wire(panel->getChildByTag(kOk), this, cccontrol_selector(FriendHomeTipsLayer::SureBtnCall),
                   kTouchPriority - 1);
    panel->setVisible(true);
    again = sceneRoot->getChildByTag(kAgainPanel);
    if (again) {
        friendui::setFont(again->getChildByTag(kAgainText), "FZLTHJW--GB1-0");
        friendui::wire(again->getChildByTag(kCancel), this,
                       cccontrol_selector(FriendHomeTipsLayer::CancleBtnCall), kTouchPriority - 21);
        friendui::wire(again->getChildByTag(kOk), this,
                       cccontrol_selector(FriendHomeTipsLayer::AgainSureBtnCall), kTouchPriority - 21);
        again->setVisible(false);
    }
}

bool FriendHomeTipsLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void FriendHomeTipsLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// Counts down one second per call. With 2 left, the first call shows 00:00:01 and returns; the
// next shows 00:00:00, then falls through, stops the timer and hides the clock. From then on the
// OK button no longer refuses a rob for waiting.
void FriendHomeTipsLayer::updateCdTime(float) {
    CCNode* clock = panel ? panel->getChildByTag(kCooldown) : nullptr;
    if (m_cooldown >= 1) {
        --m_cooldown;
        friendui::setText(clock, clockText(m_cooldown));
        if (m_cooldown > 0) return;
    }
    m_cooldown = 0;
    unschedule(schedule_selector(FriendHomeTipsLayer::updateCdTime));
    friendui::show(clock, false);
}

void FriendHomeTipsLayer::sendHeart() {
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FriendHomeTipsLayer::onHttpRequestPresent), "social", "heart", m_charId);
}

void FriendHomeTipsLayer::sendShit() {
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FriendHomeTipsLayer::onHttpRequestPresent), "social", "shit", m_charId);
}

void FriendHomeTipsLayer::showeneryTip() {
    friendui::show(panel, false);
    friendui::show(again, true);
}

// For a rob the spent count is tested before the cool-down, so with both in force the player sees
// the no-robs tip. These refusals return before the click sound and before any request. Without
// login data nothing is sent either.
void FriendHomeTipsLayer::SureBtnCall(CCObject* sender, unsigned int) {
    CCNode* ok = dynamic_cast<CCNode*>(sender);
    if (m_mode == kRob && m_count == 0) {
        friendui::tipAt(panel, ok, kNoRobsTip);
        return;
    }
    if (m_mode == kRob && m_cooldown > 0) {
        friendui::tipAt(panel, ok, kCooldownTip);
        return;
    }
    playButtonSound();
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    const Characters& c = login->characters();
    switch (m_mode) {
        // With energy at 49 of 50 the heart goes out at once; at 50 of 50 the second question
        // appears, and AgainSureBtnCall sends it if the player agrees.
        case kHeart:
            if (c.energy() < c.maxenergy())
                sendHeart();
            else
                showeneryTip();
            break;
        case kShit:
            if (c.robenergy() < c.maxrobenergy())
                sendShit();
            else
                showeneryTip();
            break;
        case kBuyRob:
            RequestCenter::getSingleton()->sendtwoIntLabelInfo(
                this, httpresponse_selector(FriendHomeTipsLayer::onHttpRequestRob), "social", "startRob",
                m_charId, 1);
            break;
        case kRob:
            RequestCenter::getSingleton()->sendoneIntLabelInfo(
                this, httpresponse_selector(FriendHomeTipsLayer::onHttpRequestRob), "social", "startRob",
                m_charId);
            break;
        default:
            break;
    }
}

void FriendHomeTipsLayer::AgainSureBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    if (m_mode == kShit)
        sendShit();
    else if (m_mode == kHeart)
        sendHeart();
}

// Serves both panels, so cancelling the second question closes the whole layer rather than going
// back to the first.
void FriendHomeTipsLayer::CancleBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    close();
}

void FriendHomeTipsLayer::close() {
    unschedule(schedule_selector(FriendHomeTipsLayer::updateCdTime));
    // Removal can drop the last reference while a method of this object is still running. The
    // retain and autorelease pair postpones destruction until the pool drains, so the reply
    // handlers can go on reading m_mode. A second call finds no parent and removes nothing.
    retain();
    autorelease();
    if (getParent()) removeFromParentAndCleanup(true);
}

void FriendHomeTipsLayer::onHttpRequestPresent(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SendGiftResp reply;
    // The already-sent code is passed as acceptable beside success. A refused reply still closes
    // the panel but posts nothing.
    const bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320, {kResultAlreadySent});
    close();
    // The server sent it: the home hears of it even when the panel went meanwhile.
    if (ok)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kBtnType,
                                                                           sBtnType::create(m_mode));
    WzLoading::stopLoading();
}

void FriendHomeTipsLayer::onHttpRequestRob(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    StartRobResp reply;
    const bool ok =
        WzModel::acceptReply(&reply, body, nullptr, 480, 320) && FriendFight::robFits(reply, m_charId);
    // A panel gone meanwhile starts no fight over whatever stands now.
    const bool open = getParent() != nullptr;
    // Has to follow the getParent test above, since closing clears the parent and would make an
    // open panel look gone.
    close();
    if (ok && open) {
        if (m_mode == kRob)
            CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kBtnType,
                                                                               sBtnType::create(kRob));
        FriendFight::startRob(reply);
    }
    WzLoading::stopLoading();
}
