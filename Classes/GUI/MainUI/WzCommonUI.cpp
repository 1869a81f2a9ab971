/*
 * Builds the top bar around a framed screen and redraws it from the stored login reply, fetched
 * again for each refresh. "UPDATE_UIINFO", entering the scene and an expired countdown lead to
 * updateUIInfo, which writes the four numbers and starts or stops both recovery countdowns; update
 * then ticks them once a second. A countdown's value lives both in its StaminaCountdown and in the
 * login reply's counter, and updateUIInfo restarts from the latter. init must run before
 * addSubChild, because it makes the scene root that addSubChild attaches to.
 */
#include "WzCommonUI.h"

#include "RootLayer.h"
#include "SoundUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "actions/CCActionEase.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "actions/CCActionInterval.h"
#include "include/CCProtocols.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "CCDirector.h"

#include <cstdint>
#include <string>

using namespace cocos2d;

namespace {

// A pulse takes two steps of 0.3 s. The rate is the exponent CCEaseIn puts on the step's time, and
// below 1 it makes the start fast: at a quarter of the first step 0.25^0.5 = 0.5, so the label has
// already grown half way, to 1.25.
constexpr float kPulseScale = 1.5f;
constexpr float kPulseStep = 0.3f;
constexpr float kPulseRate = 0.5f;
// Where a "full" tip stands from the energy group's position.
constexpr float kFullTipDx = 175;
constexpr float kFullTipDy = 10;

LoginResp* loginReply() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Without a login reply this yields protobuf's shared default message, so callers need no null
// check. Both branches are lvalues, so the reference is bound without a copy.
const Characters& character() {
    LoginResp* login = loginReply();
    return login ? login->characters() : Characters::default_instance();
}

// CCLabelProtocol is not a CCNode, so the label has to be reached by a dynamic cast across the
// class tree. A null node or one that is no label is skipped, which lets the frame run without its
// scene file.
void setLabel(CCNode* node, const std::string& text) {
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

void pulse(CCNode* label) {
    if (!label) return;
    // A pulse still running would fight the new one over the scale. Both steps scale to absolute
    // values, so a pulse cut short still ends at 1.0.
    label->stopAllActions();
    label->runAction(
        CCSequence::create(CCEaseIn::create(CCScaleTo::create(kPulseStep, kPulseScale), kPulseRate),
                           CCEaseIn::create(CCScaleTo::create(kPulseStep, 1.0f), kPulseRate), nullptr));
}

}  // namespace

WzCommonUI::WzCommonUI() {
    // Observing starts before init has built the scene. A notice that early finds null labels,
    // which setLabel and pulse skip, and a null sceneRoot, which countdownNode checks for.
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(WzCommonUI::updateUIInfo), "UPDATE_UIINFO", nullptr);
    center->addObserver(this, callfuncO_selector(WzCommonUI::OnSynchroTime), "synchroTime", nullptr);
    if (LoginResp* login = loginReply()) {
        energy.setSeconds(static_cast<float>(login->energycounter()));
        robEnergy.setSeconds(static_cast<float>(login->robenergycounter()));
    }
}

WzCommonUI::~WzCommonUI() {
    // The notification center does not retain its observers, so without this a later notice would
    // call into a deleted frame.
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->removeObserver(this, "UPDATE_UIINFO");
    center->removeObserver(this, "synchroTime");
}

bool WzCommonUI::init(bool showBackdrop, int, bool showBars) {
    if (!WzLayer::init()) return false;
    // Comes first because wireButtons and the lookups below use sceneRoot without a null check.
    readScene(showBackdrop, showBars);
    wireButtons();

    CCNode* group1 = sceneRoot->getChildByTag(kCurrencyGroupTag);
    CCNode* group2 = sceneRoot->getChildByTag(kEnergyGroupTag);
    goldLabel = group1 ? group1->getChildByTag(kGoldLabelTag) : nullptr;
    lancoinLabel = group1 ? group1->getChildByTag(kLancoinLabelTag) : nullptr;
    energyLabel = group2 ? group2->getChildByTag(kEnergyLabelTag) : nullptr;
    robEnergyLabel = group2 ? group2->getChildByTag(kRobEnergyLabelTag) : nullptr;

    LoginResp* login = loginReply();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        CCNode* node = countdownNode(pool);
        if (node) node->setZOrder(kBarZ);
        CCNode* label = node ? node->getChildByTag(kCountdownLabelTag) : nullptr;
        (pool == StaminaCountdown::kEnergy ? energyCountdownLabel : robEnergyCountdownLabel) = label;
        const int stored = StaminaCountdown::storedCounter(login, pool);
        // Writes the remaining time at once; updateUIInfo does not touch the countdown labels, so
        // otherwise the scene file's text would stand until the first tick. The updateUIInfo call
        // below has the last word: it stops and hides the countdown again when the value is
        // already full.
        if (stored > 0) {
            setLabel(label, StaminaCountdown::minutesAndSeconds(stored));
            countdown(pool).start(static_cast<float>(stored));
            if (node) node->setVisible(true);
        }
    }

    updateUIInfo(nullptr);
    scheduleUpdate();
    return true;
}

void WzCommonUI::readScene(bool showBackdrop, bool showBars) {
    if (!missingart::known(kSceneFile)) {
        extension::CCBReader* reader =
            new extension::CCBReader(extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, "WzCommonUI", "the frame stands without its bars");
    }
    // Without the scene an empty root still nests and closes the wrapped screen.
    if (!sceneRoot) sceneRoot = CCNode::create();
    // The root and the energy group both carry tag 2. They do not clash, since getChildByTag
    // searches direct children only.
    sceneRoot->setTag(kRootTag);
    addChild(sceneRoot);

    if (CCNode* backdrop = sceneRoot->getChildByTag(kBackdropTag)) {
        backdrop->setZOrder(kBackdropZ);
        backdrop->setVisible(showBackdrop);
    }
    CCNode* group1 = sceneRoot->getChildByTag(kCurrencyGroupTag);
    CCNode* group2 = sceneRoot->getChildByTag(kEnergyGroupTag);
    for (CCNode* group : {group1, group2}) {
        if (!group) continue;
        group->setZOrder(kBarZ);
        if (!showBars) group->setVisible(false);
    }
    if (group2) {
        float y = group1 ? group1->getPositionY() : group2->getPositionY();
        // Puts the energy group at the right edge, level with the currency group: on a screen 960
        // wide, a group 400 wide gets x = 560.
        group2->setPosition(CCPoint(winSize.width - group2->getContentSize().width, y));
    }
}

void WzCommonUI::wireButtons() {
    struct Wiring {
        int group;  // 0: the scene root itself
        int tag;
        extension::SEL_CCControlHandler handler;
    };
    // Tags are unique only within their group: 13 is a gold button in the currency group and a rob
    // energy button in the energy group. Each row therefore names its group as well.
    const Wiring wiring[] = {
        {0, kPlainButtonTag, cccontrol_selector(WzCommonUI::onAddG)},
        {kCurrencyGroupTag, kGoldAddTagA, cccontrol_selector(WzCommonUI::onAddLanGlod)},
        {kCurrencyGroupTag, kGoldAddTagB, cccontrol_selector(WzCommonUI::onAddLanGlod)},
        {kEnergyGroupTag, kRobEnergyAddTagA, cccontrol_selector(WzCommonUI::onAddSugar)},
        {kEnergyGroupTag, kRobEnergyAddTagB, cccontrol_selector(WzCommonUI::onAddSugar)},
        {kEnergyGroupTag, kEnergyAddTagA, cccontrol_selector(WzCommonUI::onAddPower)},
        {kEnergyGroupTag, kEnergyAddTagB, cccontrol_selector(WzCommonUI::onAddPower)},
    };
    for (const Wiring& w : wiring) {
        CCNode* parent = w.group == 0 ? sceneRoot : sceneRoot->getChildByTag(w.group);
        CCNode* node = parent ? parent->getChildByTag(w.tag) : nullptr;
        if (!node) continue;
        extension::CCControl* button = dynamic_cast<extension::CCControl*>(node);
        if (!button) {
            CCLog("WzCommonUI: node %d of %s is not a button; left unwired", w.tag, kSceneFile);
            continue;
        }
        // Lower numbers are served first, so the buttons get a touch before the frame's own
        // delegate swallows it.
        button->setTouchPriority(kButtonTouchPriority);
        button->addTargetWithActionForControlEvents(this, w.handler, extension::CCControlEventTouchUpInside);
    }
}

void WzCommonUI::addSubChild(CCNode* node, int z) {
    if (!node) return;
    // The z also becomes a tag among the scene's own children 1, 2, 9 and 12. It has to differ
    // from those, as countdownNode still looks up the energy group by tag 2 after init.
    node->setTag(z);
    sceneRoot->addChild(node, z);
}

CCNode* WzCommonUI::countdownNode(Pool pool) {
    CCNode* group = sceneRoot ? sceneRoot->getChildByTag(kEnergyGroupTag) : nullptr;
    return group ? group->getChildByTag(pool == StaminaCountdown::kEnergy ? kEnergyCountdownTag
                                                                          : kRobEnergyCountdownTag)
                 : nullptr;
}

void WzCommonUI::stopCountdown(Pool pool) {
    countdown(pool).stop(loginReply());
    if (CCNode* node = countdownNode(pool)) node->setVisible(false);
}

void WzCommonUI::startCountdown(Pool pool, float value) {
    countdown(pool).start(value);
    if (CCNode* node = countdownNode(pool)) node->setVisible(true);
}

void WzCommonUI::updateUIInfo(CCObject* param) {
    const Characters& c = character();
    setLabel(goldLabel, std::to_string(c.gold()));
    setLabel(lancoinLabel, std::to_string(c.lancoin()));
    setLabel(energyLabel, std::to_string(c.energy()) + "/" + std::to_string(c.maxenergy()));
    setLabel(robEnergyLabel, std::to_string(c.robenergy()) + "/" + std::to_string(c.maxrobenergy()));

    // A null param or an object of another type just redraws, without a pulse.
    if (UserInfoParam* changed = dynamic_cast<UserInfoParam*>(param)) {
        if (changed->goldChanged) pulse(goldLabel);
        if (changed->lancoinChanged) pulse(lancoinLabel);
        if (changed->energyChanged) pulse(energyLabel);
        if (changed->robEnergyChanged) pulse(robEnergyLabel);
    }

    LoginResp* login = loginReply();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        // Restarting on each refresh does not lengthen the wait, because the ticks write the
        // remaining seconds back to the stored counter read here.
        if (StaminaCountdown::belowMaximum(c, pool))
            startCountdown(pool, static_cast<float>(StaminaCountdown::storedCounter(login, pool)));
        else
            stopCountdown(pool);
    }
}

void WzCommonUI::OnSynchroTime(CCObject* object) {
    // The pointer is a number, not an object, and must not be dereferenced or cast to a class.
    const int away = static_cast<int>(reinterpret_cast<std::intptr_t>(object));
    const Characters& c = character();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        // Counts on from the running value, not the stored counter: 300 s left and 120 s away
        // restart at 180. A longer absence passes zero or a negative value to start.
        if (StaminaCountdown::belowMaximum(c, pool))
            startCountdown(pool, countdown(pool).seconds() - static_cast<float>(away));
        else
            stopCountdown(pool);
    }
}

void WzCommonUI::update(float dt) {
    // Runs on every frame, ahead of the early return, so that the ticker sees all the elapsed
    // time.
    const bool second = ticker.frame(dt);
    const Characters& c = character();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        // Checked each frame, so a value filled up elsewhere loses its countdown without waiting
        // for the next second.
        if (countdown(pool).running() && !StaminaCountdown::belowMaximum(c, pool)) stopCountdown(pool);
    }
    if (!second) return;
    tick(StaminaCountdown::kEnergy);
    tick(StaminaCountdown::kRobEnergy);
}

void WzCommonUI::tick(Pool pool) {
    switch (countdown(pool).tick(loginReply())) {
        case StaminaCountdown::Tick::Idle:
            return;
        case StaminaCountdown::Tick::Counted:
            setLabel(countdownLabel(pool),
                     StaminaCountdown::minutesAndSeconds(countdown(pool).wholeSeconds()));
            return;
        case StaminaCountdown::Tick::Expired: {
            // The hub grants the point and restarts the counter; re-read it from there.
            UserInfoParam* changed = UserInfoParam::create();
            (pool == StaminaCountdown::kEnergy ? changed->energyChanged : changed->robEnergyChanged) = true;
            // Pulses the pool's number, then counts on from the stored counter if the value is
            // still below its maximum, or hides the countdown if not.
            updateUIInfo(changed);
            return;
        }
    }
}

void WzCommonUI::onEnter() {
    WzLayer::onEnter();
    // The scheduler pauses while the frame is off the stage, so the numbers and countdowns are
    // taken from the login reply again on return.
    updateUIInfo(nullptr);
}

bool WzCommonUI::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void WzCommonUI::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzCommonUI::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzCommonUI::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzCommonUI::registerWithTouchDispatcher() {
    // Swallowing needs both the true passed here and the true returned by ccTouchBegan; with
    // either one false, touches would pass on to the screens beneath.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void WzCommonUI::onAddLanGlod(CCObject*, unsigned int) {
    playButtonSound();
    openExchange(kMainUILanToGold);
}

void WzCommonUI::onAddPower(CCObject* sender, unsigned int) {
    const Characters& c = character();
    // A value above its maximum, such as 125 of 120, counts as full too. That path plays the tip
    // sound from fullTip instead of the button sound.
    if (c.energy() < c.maxenergy()) {
        playButtonSound();
        openExchange(kMainUILanToEnergy);
    } else {
        fullTip(sender, kEnergyFullTip);
    }
}

void WzCommonUI::onAddSugar(CCObject* sender, unsigned int) {
    const Characters& c = character();
    if (c.robenergy() < c.maxrobenergy()) {
        playButtonSound();
        openExchange(kMainUILanToRobEnergy);
    } else {
        fullTip(sender, kRobEnergyFullTip);
    }
}

void WzCommonUI::onAddG(CCObject*, unsigned int) {
    playButtonSound();
}

void WzCommonUI::openExchange(int type) {
    // The dialog puts itself in the tip container, above this frame; a missing panel is
    // logged there and nothing opens.
    WzConfirmDialog::createMainUIDialog(static_cast<_MainUIDialogType>(type), false, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void WzCommonUI::fullTip(CCObject* sender, const char* text) {
    playTipSound();
    CCNode* button = dynamic_cast<CCNode*>(sender);
    CCNode* group = button ? button->getParent() : nullptr;
    CCPoint at = group ? group->getPosition() : CCPointZero;
    float h = group ? group->getContentSize().height : 0;
    // The tip is placed from the button's group, not the button: a group at (560, 600) with height
    // 60 gives (735, 530). Without a group the position falls back to (175, -10).
    RootLayer::getInstance()->BounchTip(this, text, at.x + kFullTipDx, at.y - h - kFullTipDy, false);
}
