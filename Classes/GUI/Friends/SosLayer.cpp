/*
 * Runs the daily challenge screen, where the player picks one of three kinds, then one of four
 * difficulties, and from there starts a fight or buys a reset. A status reply enters through
 * httpSosInfo, which fills the per-slot tables and redraws; the button handlers read those tables,
 * send a request and leave the changing of counters to its reply. Arrays are indexed by slot 0 to
 * 2, while m_iSelectType and the n parameters hold slot + 1. Requests in flight are remembered in
 * m_iFightSosId and m_sentResetType, so a reply about another record can be turned away. Both
 * panels must exist before httpSosInfo runs, since the drawing code uses them unchecked.
 */
#include "SosLayer.h"

#include "AnalyticsReporter.h"
#include "CCDirector.h"
#include "FriendFight.h"
#include "GuideIds.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "friendui.h"
#include "missingart.h"
#include "soss_soss.h"
#include "vips_vips.h"
#include "actions/CCActionInterval.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The kind each slot shows, whatever a status lists.
const int kSlotTypes[3] = {2, 1, 3};

// Indexed by slot, so the order must follow kSlotTypes and not the sosType: sosType 1 sits in slot
// 1 and takes the second title.
const char* const kTitles[3] = {"夺回宝藏", "升级魔药", "变身高富帅"};
const char* const kDescriptions[3] = {"金矿藏在很隐蔽的地方，有几个渣渣在看守着~", "疯狂升级的必备材料！",
                                      "一夜变身高富帅从此脱离屌丝称号！"};

// Null until there is login data; callers test for it before use.
LoginResp* loginInfo() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// The cast gives null for a missing node and for one without colour support, so callers can pass
// the result of getChildByTag directly.
void colour(CCNode* node, const ccColor3B& c) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(c);
}

void tipOn(CCNode* parent, CCObject* sender, const char* text) {
    friendui::tipAt(parent, dynamic_cast<CCNode*>(sender), text);
}

}  // namespace

// The notification centre does not retain its observers, so these registrations must be undone in
// the destructor or a later post would reach a freed screen.
SosLayer::SosLayer() {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(SosLayer::updateSosData), "EnterSos", nullptr);
    center->addObserver(this, callfuncO_selector(SosLayer::OnSynchroTime), "synchroTime", nullptr);
}

// Also gives back the reference held on an open reset dialog, which would otherwise outlive the
// screen.
SosLayer::~SosLayer() {
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    closeResetDialog();
}

// Returns null for a null reply or a failed init. The layer is deleted directly there because it
// has not been autoreleased yet; on success the caller must add it to a parent before the pool
// drains.
SosLayer* SosLayer::create(GetSosStatusResp* reply) {
    auto* layer = new SosLayer();
    if (!reply || !layer->initInfo(*reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SosLayer* SosLayer::show(const GetSosStatusResp& reply) {
    // create takes a non-const pointer, hence the copy. It may live on the stack because initInfo
    // reads the reply only during the call.
    GetSosStatusResp copy = reply;
    SosLayer* screen = create(&copy);
    if (screen) RootLayer::getInstance()->addDialog(screen, true, true, kDialogTag, true);
    return screen;
}

// The inverse of kSlotTypes: sosType 2 goes to slot 0, 1 to slot 1 and 3 to slot 2. An unknown
// type also lands in slot 0, so the result is a valid index whatever the server sends.
int SosLayer::slotOf(int sosType) {
    switch (sosType) {
        case 1:
            return 1;
        case 3:
            return 2;
        default:
            return 0;
    }
}

// 125 gives "02:05" and 3599 gives "59:59"; 3600 would need an hours field and gives an empty
// string.
std::string SosLayer::secondToTime(int seconds) {
    if (seconds >= 3600) return "";
    return StringUtil::Format("%02d:%02d", seconds / 60, seconds % 60);
}

int SosLayer::resetVipLevel() {
    const std::vector<vips_vips> rows = vips_vips::queryTableByCondition("max_reset_sos!=0");
    if (rows.empty()) {
        CCLog("SosLayer: no VIP level allows challenge resets in the game data; naming VIP %d",
              kFallbackResetVip);
        return kFallbackResetVip;
    }
    // Takes the first row the query yields, so the answer depends on the table's row order.
    return rows.front().vip_lv;
}

// d counts from 0 while the table's difficult_lv counts from 1, hence the d + 1 below. Callers
// read a result of 0 as "not open" and show kNotOpenTip in place of a level.
int SosLayer::unlockLevel(int slot, int d) const {
    if (m_iSosIds[slot][d] != 0) return soss_soss::findDataById(m_iSosIds[slot][d]).need_user_lv;
    const int type = kSlotTypes[slot];
    const std::vector<soss_soss> rows = soss_soss::queryTableByCondition(
        StringUtil::Format("type=%d and difficult_lv=%d", type, d + 1).c_str());
    if (rows.empty()) {
        CCLog("SosLayer: no soss_soss row for challenge kind %d, difficulty %d; it is not open", type, d + 1);
        return 0;
    }
    return rows.front().need_user_lv;
}

int SosLayer::resetPrice(int slot) const {
    // A charge of 0 counts as not known, so the price then comes from the game data.
    if (m_iCharged[slot] > 0) return m_iCharged[slot];
    return soss_soss::findDataById(m_iSosIds[slot][0]).reset_need_lan;
}

bool SosLayer::initInfo(const GetSosStatusResp& reply) {
    if (!WzLayer::init()) return false;
    // registerWithTouchDispatcher reads touchPriority, so it is set before touches are enabled.
    touchPriority = kTouchPriority;
    setTouchEnabled(true);
    for (const char* cloud : {"map/map_cloud_bg1.png", "map/map_cloud_bg2.png"}) {
        if (missingart::known(cloud)) continue;
        CCSprite* sprite = CCSprite::create(cloud);
        if (!sprite) {
            missingart::note(cloud, "SosLayer", "the challenge stands without its clouds");
            continue;
        }
        // Character 16 of "map/map_cloud_bg1.png" is the digit before the extension: picture 1 is
        // anchored to the bottom right corner, picture 2 to the bottom left. Changing the path's
        // length breaks this test.
        const bool right = cloud[16] == '1';
        sprite->setAnchorPoint(CCPoint(right ? 1 : 0, 0));
        sprite->setPosition(CCPoint(right ? winSize.width : 0, 0));
        addChild(sprite);
    }
    sceneRoot = friendui::readScene(kSceneFile, this, "SosLayer");
    sceneRoot->setPosition(designOffset);
    addChild(sceneRoot);
    m_pHardPanel = sceneRoot->getChildByTag(kHardPanel);
    m_pKindPanel = sceneRoot->getChildByTag(kKindPanel);
    // An empty node stands in for a panel the scene file lacks. The later code calls the panels
    // without null checks and copes with missing children instead.
    if (!m_pHardPanel) sceneRoot->addChild(m_pHardPanel = CCNode::create(), 0, kHardPanel);
    if (!m_pKindPanel) sceneRoot->addChild(m_pKindPanel = CCNode::create(), 0, kKindPanel);
    httpSosInfo(reply);
    return true;
}

// Rebuilds the tables from a status list laid out in groups of four, one group per kind and one
// entry per difficulty: entry 6 is group 1, difficulty index 2. A short last group is read as far
// as it goes. Used for the first fill and for later refreshes, so it must stay repeatable.
void SosLayer::httpSosInfo(const GetSosStatusResp& reply) {
    CCLog("pSosResphttpInfo%d", reply.status_size());
    // Without login data the level is 0, so no difficulty with a level requirement above 0 opens.
    const int level = loginInfo() ? loginInfo()->characters().level() : 0;
    // Each kind takes the fields its entries carry; what an entry leaves out stays as it was.
    for (int g = 0; g < 4 && 4 * g < reply.status_size(); ++g) {
        const StageStatus& first = reply.status(4 * g);
        if (!first.has_sostype()) {
            CCLog("SosLayer: status group %d names no kind; left as it was", g + 1);
            continue;
        }
        // The group's position in the reply does not matter; its first entry's kind decides the
        // slot.
        const int slot = slotOf(first.sostype());
        sBtnTypeInfo& kind = m_sBtnTypeInfo[slot];
        kind.iSosType = first.sostype();
        if (first.has_fightedtimes()) kind.iFightedTimes = first.fightedtimes();
        if (first.has_cd()) kind.iColdTime = first.cd();
        for (int d = 0; d < 4 && 4 * g + d < reply.status_size(); ++d) {
            const StageStatus& entry = reply.status(4 * g + d);
            if (entry.has_sosid()) m_iSosIds[slot][d] = entry.sosid();
            const soss_soss row = soss_soss::findDataById(m_iSosIds[slot][d]);
            // Keeps the highest difficulty reached, not a count of matches. At level 20, with
            // needs of 10, 15, 25 and 40, it ends at 2, which opens d = 0 and d = 1. A refresh
            // cannot lower it.
            if (level >= row.need_user_lv && kind.iunLockid < d + 1) {
                kind.iunLockid = d + 1;
                CCLog("m_sBtnTypeInfo[iBtnIndex].iunLockid%d", kind.iunLockid);
            }
            // The limit is kept once per kind, so the last entry read decides it.
            kind.iMaxTimes = row.times_max;
            m_iEnergyCost[slot][d] = row.need_energy;
        }
    }
    // The labels that setInfo writes to are made by initTextInfo, so that call has to come first.
    initBtnInfo();
    initTextInfo();
    setInfo(m_iSelectType);
    SetButtonStatus(m_iSelectType);
    // Stops the running tick before deciding afresh from the new counts whether one is needed.
    unschedule(schedule_selector(SosLayer::timeup));
    for (const sBtnTypeInfo& k : m_sBtnTypeInfo) {
        const int left = k.iMaxTimes - k.iFightedTimes;
        // The countdown matters only between two fights: some fights must be left and at least one
        // used. With a limit of 3, one fight done and 300 seconds of cool-down, left is 2 and the
        // tick starts; with 3 done, left is 0 and this kind does not start it.
        if (k.iColdTime > 0 && left > 0 && left < k.iMaxTimes) {
            schedule(schedule_selector(SosLayer::timeup), 1.0f);
            break;
        }
    }
    // Ends on the choice of kinds. onHttpRequestSos relies on this order and switches to the
    // difficulties afterwards.
    m_pKindPanel->setVisible(true);
    m_pHardPanel->setVisible(false);
}

void SosLayer::initBtnInfo() {
    // Lower numbers are served first. At -10 the buttons get a touch before this layer, which
    // swallows what reaches it at -9.
    const int p = kTouchPriority - 1;
    friendui::wire(sceneRoot->getChildByTag(kCloseButton), this,
                   cccontrol_selector(SosLayer::cancelButtonCallBack), p);
    const SEL_CCControlHandler kinds[3] = {cccontrol_selector(SosLayer::GoldBoxButtonCallBack),
                                           cccontrol_selector(SosLayer::FlyPigButtonCallBack),
                                           cccontrol_selector(SosLayer::LanbiBoxButtonCallBack)};
    for (int s = 0; s < 3; ++s) {
        // In the scene file the kind buttons have tags 1 to 3 and their pictures 11 to 13, both in
        // slot order.
        CCNode* button = m_pKindPanel->getChildByTag(s + 1);
        CCNode* picture = m_pKindPanel->getChildByTag(s + 11);
        friendui::wire(button, this, kinds[s], p);
        const bool open = m_sBtnTypeInfo[s].iunLockid > 0;
        colour(button, open ? ccc3(255, 255, 255) : ccGRAY);
        colour(picture, open ? ccc3(255, 255, 255) : ccGRAY);
        // This method runs again on a refresh; the flag keeps a second endless move from being
        // started on the same button. A kind that opens later still gets its movement then. The
        // two moves cancel out, 20 up and 20 down, so the button does not drift.
        if (open && button && !m_bBobbing[s]) {
            m_bBobbing[s] = true;
            button->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
                CCMoveBy::create(0.7f, CCPoint(0, 20)), CCMoveBy::create(0.8f, CCPoint(0, -20)), nullptr))));
        }
    }
    const SEL_CCControlHandler hards[4] = {cccontrol_selector(SosLayer::HardOneButtonCallBack),
                                           cccontrol_selector(SosLayer::HardTwoButtonCallBack),
                                           cccontrol_selector(SosLayer::HardThreeButtonCallBack),
                                           cccontrol_selector(SosLayer::HardFourButtonCallBack)};
    for (int d = 0; d < 4; ++d)
        friendui::wire(m_pHardPanel->getChildByTag(kHardButtons[d]), this, hards[d], p);
    friendui::wire(m_pHardPanel->getChildByTag(kResetButton), this, cccontrol_selector(SosLayer::BuyBtnCall),
                   p);
    friendui::wire(m_pHardPanel->getChildByTag(kBackButton), this, cccontrol_selector(SosLayer::CallBtnCall),
                   p);
}

void SosLayer::initTextInfo() {
    for (int tag : {kTitle, kDescription, kCaption})
        friendui::setFont(m_pHardPanel->getChildByTag(tag), "FZLTHJW--GB1-0");
    for (int tag : {kFightsLeft, kCountdown})
        friendui::setFont(m_pHardPanel->getChildByTag(tag), "Arial-BoldMT");
    // The labels and icons are added once. A second set under the same tags would stay on the
    // button, while getChildByTag found just one of them.
    if (m_bTextsMade) return;
    m_bTextsMade = true;
    for (int tag : kHardButtons) {
        CCNode* button = m_pHardPanel->getChildByTag(tag);
        if (!button) continue;
        CCLabelTTF* caption = CCLabelTTF::create("消耗:", "FZLTHJW--GB1-0", 24);
        caption->setColor(ccc3(0, 0, 0));
        caption->setAnchorPoint(CCPoint(0, 0.5f));
        caption->setPosition(CCPoint(35, 75));
        button->addChild(caption, 1, kCostCaptionTag);
        CCSprite* icon = CCSprite::create("main/strength_icon.png");
        // An empty sprite replaces missing art, so the calls below have an object and the tag
        // exists for setInfo.
        if (!icon) icon = CCSprite::create();
        icon->setPosition(CCPoint(120, 75));
        button->addChild(icon, 1, kEnergyIconTag);
        // The text is a placeholder; setInfo writes the real cost.
        CCLabelTTF* cost = CCLabelTTF::create("x1", "Arial-BoldMT", 24);
        cost->setColor(ccc3(0, 0, 0));
        cost->setAnchorPoint(CCPoint(0, 0.5f));
        cost->setPosition(CCPoint(150, 75));
        button->addChild(cost, 1, kCostTag);
        CCSprite* lock = CCSprite::createWithSpriteFrameName("lock_big.png");
        if (!lock) lock = CCSprite::create();
        lock->setColor(ccGRAY);
        // Shares its place with the energy icon: setInfo shows one or the other, depending on
        // whether the difficulty is open.
        lock->setPosition(CCPoint(120, 75));
        lock->setVisible(false);
        button->addChild(lock, 1, kLockTag);
    }
}

// Records the choice that chooseHard, the reset flow and the tick read later, then sets the texts.
// n is slot + 1.
void SosLayer::SetButtonStatus(int n) {
    m_iSelectType = n;
    if (n < 1 || n > 3) return;
    friendui::setText(m_pHardPanel->getChildByTag(kTitle), kTitles[n - 1]);
    friendui::setText(m_pHardPanel->getChildByTag(kDescription), kDescriptions[n - 1]);
}

// Redraws the difficulty panel for slot n - 1 from the tables and changes none of them, so it can
// be called after each change. It does not move m_iSelectType; SetButtonStatus does that.
void SosLayer::setInfo(int n) {
    if (n < 1 || n > 3) return;
    const int s = n - 1;
    setColdTimeShow(n);
    const sBtnTypeInfo& k = m_sBtnTypeInfo[s];
    for (int d = 0; d < 4; ++d) {
        CCNode* button = m_pHardPanel->getChildByTag(kHardButtons[d]);
        if (!button) continue;
        const bool open = d < k.iunLockid;
        friendui::setText(button->getChildByTag(kCostTag), StringUtil::Format("x%d", m_iEnergyCost[s][d]));
        for (int tag : {kCostCaptionTag, kEnergyIconTag, kCostTag})
            friendui::show(button->getChildByTag(tag), open);
        friendui::show(button->getChildByTag(kLockTag), !open);
        colour(button, open ? ccc3(255, 255, 255) : ccGRAY);
        // Both scales are absolute and the last is 1.0, so repeated redraws do not let the button
        // grow.
        button->runAction(
            CCSequence::create(CCScaleTo::create(0.1f, 1.1f), CCScaleTo::create(0.1f, 1.0f), nullptr));
    }
    // Shows fights left over the limit: a limit of 5 with 2 fought reads "3/5".
    friendui::setText(m_pHardPanel->getChildByTag(kFightsLeft),
                      StringUtil::Format("%d/%d", k.iMaxTimes - k.iFightedTimes, k.iMaxTimes));
}

// Chooses between three states: nothing left shows the reset button alone, a running cool-down
// shows the countdown with its caption, and otherwise all three are hidden. A kind not yet fought
// today shows no countdown even if the server sent one.
void SosLayer::setColdTimeShow(int n) {
    if (n < 1 || n > 3) return;
    const sBtnTypeInfo& k = m_sBtnTypeInfo[n - 1];
    const int left = k.iMaxTimes - k.iFightedTimes;
    CCNode* countdown = m_pHardPanel->getChildByTag(kCountdown);
    CCNode* caption = m_pHardPanel->getChildByTag(kCountdownCaption);
    if (left <= 0) {
        friendui::show(m_pHardPanel->getChildByTag(kResetButton), true);
        friendui::show(countdown, false);
        friendui::show(caption, false);
        return;
    }
    friendui::show(m_pHardPanel->getChildByTag(kResetButton), false);
    const bool running = k.iColdTime >= 1 && left < k.iMaxTimes;
    friendui::show(countdown, running);
    friendui::show(caption, running);
    if (running) friendui::setText(countdown, secondToTime(k.iColdTime));
}

// Claims every touch. Together with the swallow flag given at registration, this keeps touches
// from handlers of later priority behind the screen.
bool SosLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void SosLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void SosLayer::GoldBoxButtonCallBack(CCObject* sender, unsigned int) {
    chooseKind(0, sender);
}
void SosLayer::FlyPigButtonCallBack(CCObject* sender, unsigned int) {
    chooseKind(1, sender);
}
void SosLayer::LanbiBoxButtonCallBack(CCObject* sender, unsigned int) {
    chooseKind(2, sender);
}

// A locked kind gives a tip and leaves the panels as they are; an open one becomes the selection
// and swaps the panels.
void SosLayer::chooseKind(int s, CCObject* sender) {
    if (m_sBtnTypeInfo[s].iunLockid < 1) {
        playTipSound();
        const int need = unlockLevel(s, 0);
        const std::string tip = need > 0 ? StringUtil::Format(kLockFormat, need) : std::string(kNotOpenTip);
        tipOn(m_pKindPanel, sender, tip.c_str());
        // The challenge guide points at the first kind: locked, it ends the guide.
        if (s == 0) NewbieguideLayer::endForRefusal(guideid::kSos, "the first challenge kind", tip.c_str());
        return;
    }
    // Posted only for the first kind while a guide is active, as that is the button the guide
    // points at.
    if (s == 0 && WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack");
    m_pKindPanel->setVisible(false);
    m_pHardPanel->setVisible(true);
    playButtonSound();
    SetButtonStatus(s + 1);
    setInfo(s + 1);
}

void SosLayer::HardOneButtonCallBack(CCObject* sender, unsigned int) {
    chooseHard(0, sender);
}
void SosLayer::HardTwoButtonCallBack(CCObject* sender, unsigned int) {
    chooseHard(1, sender);
}
void SosLayer::HardThreeButtonCallBack(CCObject* sender, unsigned int) {
    chooseHard(2, sender);
}
void SosLayer::HardFourButtonCallBack(CCObject* sender, unsigned int) {
    chooseHard(3, sender);
}

// Checks run in a fixed order: unlocked, energy and cool-down, a hero in the line-up, fights left.
// The first failure shows its tip and ends the call, so the request goes out only when all of them
// pass. With no fights left, the reset flow opens instead.
void SosLayer::chooseHard(int d, CCObject* sender) {
    playButtonSound();
    LoginResp* login = loginInfo();
    const int s = m_iSelectType - 1;
    if (!login || s < 0 || s > 2) return;
    const sBtnTypeInfo& k = m_sBtnTypeInfo[s];
    CCNode* button = dynamic_cast<CCNode*>(sender);
    // The challenge guide's last point is the first difficulty: a refusal there ends it.
    auto refused = [d](const char* why) {
        if (d == 0) NewbieguideLayer::endForRefusal(guideid::kSos, "the first difficulty", why);
    };
    if (k.iunLockid < d + 1) {
        playSound("ui/lock.mp3", false);
        const int need = unlockLevel(s, d);
        // The tip is placed relative to the button that was pressed; a sender that is no node
        // falls back to a fixed point.
        const CCPoint at = button ? button->getPosition() + CCPoint(-126, 105) : CCPoint(480, 320);
        const std::string tip = need > 0 ? StringUtil::Format(kLockFormat, need) : std::string(kNotOpenTip);
        RootLayer::getInstance()->BounchTip(m_pHardPanel, tip.c_str(), at.x, at.y, false);
        refused(tip.c_str());
        return;
    }
    const bool noEnergy = login->characters().energy() < m_iEnergyCost[s][d];
    const bool cooling = k.iColdTime >= 1;
    // Difficulties 1 and 3 check the energy first, 2 and 4 the cool-down first.
    const bool energyFirst = d % 2 == 0;
    if (energyFirst ? noEnergy : cooling) {
        tipOn(m_pHardPanel, sender, energyFirst ? kNoEnergyTip : kCooldownTip);
        refused(energyFirst ? kNoEnergyTip : kCooldownTip);
        return;
    }
    // Tests whichever condition the first check left out. With no energy and a running cool-down,
    // d = 0 reports the energy and d = 1 the cool-down.
    if (energyFirst ? cooling : noEnergy) {
        tipOn(m_pHardPanel, sender, energyFirst ? kCooldownTip : kNoEnergyTip);
        refused(energyFirst ? kCooldownTip : kNoEnergyTip);
        return;
    }
    if (login->fightqarr_size() == 0) {
        tipOn(m_pHardPanel, sender, kNoHeroTip);
        refused(kNoHeroTip);
        return;
    }
    // Kept for the reply: onHttpRequestSosBattle compares the challenge it names with this one.
    m_iFightSosId = m_iSosIds[s][d];
    if (k.iFightedTimes < k.iMaxTimes) {
        if (d == 0 && WzModelCenter::getSingleton()->guideEnabled) {
            // The challenge guide ends here, as a guide's last step does.
            RootLayer::getInstance()->removeGuide();
            login->mutable_characters()->set_guidestatus(0);
            WzModelCenter::getSingleton()->guideEnabled = false;
        }
        RequestCenter::getSingleton()->sendSosBuyOrBattleInfo(
            this, httpresponse_selector(SosLayer::onHttpRequestSosBattle), "sos", "getNpc", m_iFightSosId);
        return;
    }
    resetFlow();
    refused("today's fights are done");
}

void SosLayer::BuyBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    resetFlow();
}

// Without a counter, or with a daily maximum of 0, the VIP dialog opens and no reset is offered.
// If the maximum is at least 1 the reset dialog opens even when none remain today;
// oKButtonCallBack makes that check.
void SosLayer::resetFlow() {
    CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(kCounterResetSos);
    const int value = counter ? counter->value() : 0;
    const int maxValue = counter ? counter->maxvalue() : 0;
    if (maxValue < 1) {
        WzConfirmDialog::createVipDialog(this, resetVipLevel(), nullptr, nullptr);
        return;
    }
    // Must precede the assignment below, which would otherwise overwrite the pointer and lose the
    // reference it holds.
    closeResetDialog();
    const int s = std::max(0, std::min(2, m_iSelectType - 1));
    // The price shown is the one the server charges for this kind.
    m_pResetDialog = WzConfirmDialog::createMainUIDialog(
        kMainUITwoTexts, true, this, nullptr, nullptr, std::to_string(resetPrice(s)).c_str(),
        StringUtil::Format(kResetLineFormat, value, maxValue).c_str(),
        cccontrol_selector(SosLayer::oKButtonCallBack), nullptr, nullptr);
    // The extra reference keeps the pointer valid even if the dialog has left its parent by the
    // time closeResetDialog looks at it.
    if (m_pResetDialog) m_pResetDialog->retain();
}

// Balances the retain in resetFlow. The dialog may already have been taken off its parent, so
// removal is conditional but the release is not. Clearing the pointer makes a second call do
// nothing, which the destructor relies on.
void SosLayer::closeResetDialog() {
    if (!m_pResetDialog) return;
    if (m_pResetDialog->getParent()) m_pResetDialog->removeDialog();
    m_pResetDialog->release();
    m_pResetDialog = nullptr;
}

// Reads the counter again at confirmation. It only sends the request; coins, counter and fights
// change in onHttpRequestSosBuy once the server has agreed.
void SosLayer::oKButtonCallBack(CCObject*, unsigned int) {
    playSurebuy();
    CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(kCounterResetSos);
    const int value = counter ? counter->value() : 0;
    const int maxValue = counter ? counter->maxvalue() : 0;
    LoginResp* login = loginInfo();
    if (value < 1) {
        // Names the level that would help. If the VIP level grants no resets, that is the game
        // data's level; if today's are used up, it is the next one, so a VIP 3 player with 0 of 2
        // left is told 4.
        const int vip = maxValue < 1 ? resetVipLevel() : (login ? login->characters().viplevel() + 1 : 1);
        WzConfirmDialog::createVipDialog(this, vip, nullptr, nullptr);
    } else {
        const int s = std::max(0, std::min(2, m_iSelectType - 1));
        // Remembered so the reply can be matched with the kind that was asked for.
        m_sentResetType = m_sBtnTypeInfo[s].iSosType;
        RequestCenter::getSingleton()->sendSosBuyOrBattleInfo(
            this, httpresponse_selector(SosLayer::onHttpRequestSosBuy), "sos", "reset",
            m_sBtnTypeInfo[s].iSosType);
    }
    closeResetDialog();
}

void SosLayer::CallBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    m_pHardPanel->setVisible(false);
    m_pKindPanel->setVisible(true);
}

void SosLayer::cancelButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // Holds the screen until the pool drains, so it survives this handler even if dismissing drops
    // the last other reference.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Answers "EnterSos" by asking for the status anew; the redraw happens in onHttpRequestSos.
void SosLayer::updateSosData(CCObject*) {
    RequestCenter::getSingleton()->sendSosInfo(this, httpresponse_selector(SosLayer::onHttpRequestSos), "sos",
                                               "status");
}

// The pointer itself carries a number of seconds and no object lies behind it, so it must never be
// dereferenced. A result below 0 is harmless, because the cool-down tests ask for more than 0 or
// at least 1. The text is not redrawn here; a running tick does that.
void SosLayer::OnSynchroTime(CCObject* object) {
    const int seconds = static_cast<int>(reinterpret_cast<intptr_t>(object));
    for (sBtnTypeInfo& k : m_sBtnTypeInfo)
        if (k.iColdTime > 0) k.iColdTime -= seconds;
}

// Counts down every kind, not just the selected one, so switching kinds shows the right time. From
// 2 the ticks give 1, then 0, which hides the countdown; the third tick finds nothing left to
// lower and stops the timer.
void SosLayer::timeup(float) {
    bool any = false;
    for (sBtnTypeInfo& k : m_sBtnTypeInfo) {
        if (k.iColdTime > 0) {
            --k.iColdTime;
            any = true;
        }
    }
    if (!any) unschedule(schedule_selector(SosLayer::timeup));
    setColdTimeShow(m_iSelectType);
}

void SosLayer::onHttpRequestSos(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetSosStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        httpSosInfo(reply);
        // httpSosInfo has just shown the kinds, so this puts the difficulties of the selected kind
        // back in front.
        m_pKindPanel->setVisible(false);
        m_pHardPanel->setVisible(true);
        // A reply without a result is not treated as a refusal, and the screen stays open.
        setInfo(m_iSelectType);
    } else if (reply.has_result()) {
        // Refused in the message (its tip is up): the screen closes.
        retain();
        autorelease();
        RootLayer::getInstance()->dismissDialog(this, true);
    }
    WzLoading::stopLoading();
}

void SosLayer::onHttpRequestSosBattle(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetNpcResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // A reply that names no challenge is accepted; one that names a different challenge is
    // reported and starts no fight.
    if (ok && reply.has_sosid() && reply.sosid() != m_iFightSosId) {
        WzModel::otherRecordReply("sos/getNpc", "challenge", m_iFightSosId, reply.sosid(), nullptr, 480, 320);
        ok = false;
    }
    // A reply that arrives when the screen is no longer on stage starts no fight.
    if (ok && isRunning()) FriendFight::startSos(m_iFightSosId, reply);
    WzLoading::stopLoading();
}

// The reply is checked in full before anything changes: accepted, a kind named, the kind that was
// asked for, and a cost named. Past that point the fights, counter and coins change together.
void SosLayer::onHttpRequestSosBuy(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SosResetCounterResp reply;
    LoginResp* login = loginInfo();
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login;
    if (ok && !reply.has_sostype()) {
        // Which kind was reset is unknown: no counter is lowered, nothing charged.
        WzModel::incompleteReply("sos/reset", "sosType", nullptr, 480, 320);
        ok = false;
    } else if (ok && reply.sostype() != m_sentResetType) {
        WzModel::otherRecordReply("sos/reset", "sosType", m_sentResetType, reply.sostype(), nullptr, 480,
                                  320);
        ok = false;
    } else if (ok && !reply.has_costlan()) {
        // A reset whose charge is not named is no reset: nothing lowered, nothing charged.
        WzModel::incompleteReply("sos/reset", "costLan", nullptr, 480, 320);
        ok = false;
    }
    if (ok) {
        for (int s = 0; s < 3; ++s) {
            // Matched by the sosType the status gave, not by position.
            if (m_sBtnTypeInfo[s].iSosType != reply.sostype()) continue;
            m_sBtnTypeInfo[s].iColdTime = 0;
            m_sBtnTypeInfo[s].iFightedTimes = 0;
            // resetPrice offers this amount the next time.
            m_iCharged[s] = reply.costlan();
        }
        // Kind and slot differ: sosType 1 is slot 1, so n is 2.
        if (reply.sostype() >= 1 && reply.sostype() <= 3) setInfo(slotOf(reply.sostype()) + 1);
        if (CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(kCounterResetSos))
            counter->set_value(counter->value() - 1);
        Characters* c = login->mutable_characters();
        // Reported before the coins are lowered, so the balance passed is the one before the
        // charge: with 500 coins and a cost of 50 it passes 500, and the next step leaves 450.
        wzplatform::AnalyticsReporter::shared().currencySpent("SOS购买", reply.costlan(), c->lancoin(),
                                                              "兰钻");
        c->set_lancoin(c->lancoin() - reply.costlan());
        UserInfoParam* param = UserInfoParam::create();
        param->lancoinChanged = true;
        // Posted last, so observers that read the coins find the lowered balance.
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
    }
    WzLoading::stopLoading();
}
