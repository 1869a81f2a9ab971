/*
 * Shows three robbery targets and turns presses on them into server requests. A targets reply is
 * copied into members by takeReply, and setAwardInfo draws the cards from those members, both on
 * opening and after a refresh. The cool-down member drives the clock, the choice between skip and
 * change buttons, and the refusals in rob; a one-second timer counts it down. Button handlers send
 * requests, and the matching onHttp handlers apply the answers. Nodes are found by tag, so the
 * scene must be read before labels, buttons or cards are touched.
 */
#include "CCRobLayer.h"

#include "AnalyticsReporter.h"
#include "CCDirector.h"
#include "FriendFight.h"
#include "FriendRecords.h"
#include "GuideIds.h"
#include "HubScreens.h"
#include "NewbieguideLayer.h"
#include "PersonScreens.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "equips_equips.h"
#include "friendui.h"
#include "heros_heros.h"
#include "items_items.h"
#include "missingart.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kInfoPanelFile = "friend/friend_tips_bg.png";
const int kCounterRobFriend = 11;

LoginResp* loginInfo() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Splits seconds into hours, minutes and seconds: 3725 gives 01:02:05. Hours are not wrapped into
// days, so 360000 gives 100:00:00.
std::string clock(int s) {
    return StringUtil::Format("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

// The move is relative, so a second call on the same node moves it again; each layout shift must
// run once per screen. A null node is ignored.
void shift(CCNode* node, float dx) {
    if (node) node->setPositionX(node->getPositionX() + dx);
}

// The type decides which table the id is looked up in. Type 4 and the default ignore the id, and
// any type outside 1 to 4 gets the blue.png icon.
CCNode* awardIcon(int type, int id) {
    switch (type) {
        case 1:
            return PersonScreens::fragmentIcon(items_items::findDataById(id), 0, false);
        case 2:
            return HubScreens::materialIcon(items_items::findDataById(id), false);
        case 3:
            return HubScreens::weaponIcon(equips_equips::findDataById(id), false);
        case 4:
            return CCSprite::createWithSpriteFrameName("gold.png");
        default:
            return CCSprite::createWithSpriteFrameName("blue.png");
    }
}

}  // namespace

// Registered here rather than in init, so the destructor's removal has a match even when init
// fails.
CCRobLayer::CCRobLayer() {
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CCRobLayer::upDateData), friendnote::kEnterFriendHome, nullptr);
}

CCRobLayer::~CCRobLayer() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, friendnote::kEnterFriendHome);
    if (m_loadedInfoSheet)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kInfoSheet);
    // Only the screen's own tips go; the container's others stay.
    for (CCNode* own : {static_cast<CCNode*>(m_pHeroInfoPanel), static_cast<CCNode*>(m_pSkipDialog)}) {
        // The screen holds its own reference to both nodes, so taking one from its parent cannot
        // free it before the release below.
        if (!own) continue;
        if (own->getParent()) own->removeFromParentAndCleanup(true);
        own->release();
    }
}

// The null test comes first because init takes a reference. A layer whose init fails was never
// autoreleased, so it is deleted directly, and its destructor drops the observer.
CCRobLayer* CCRobLayer::create(SocialFindRobTargetResp* reply) {
    auto* layer = new CCRobLayer();
    if (!reply || !layer->init(*reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// create takes a non-const pointer, so a local copy is passed; it only has to live until create
// returns.
CCRobLayer* CCRobLayer::show(const SocialFindRobTargetResp& reply) {
    SocialFindRobTargetResp copy = reply;
    CCRobLayer* screen = create(&copy);
    if (screen) RootLayer::getInstance()->addDialog(screen, true, true, kDialogTag, true);
    return screen;
}

// Looks at direct children of the scene root only. Nodes inside a card are reached through
// card(i), which lets card tags reuse the same numbers.
CCNode* CCRobLayer::node(int tag) const {
    return sceneRoot ? sceneRoot->getChildByTag(tag) : nullptr;
}

// The range test matters because the tags are neighbours: index -1 would give tag 18, the change
// button.
CCNode* CCRobLayer::card(int i) const {
    return i >= 0 && i < kTargets ? node(kCardBase + i) : nullptr;
}

// Counts up to the first zero id, so ids 5, 0, 7 count as one hero. The index is not checked here;
// callers pass 0 to 2.
int CCRobLayer::heroCount(int i) const {
    int n = 0;
    while (n < kHeroesPerTarget && m_targetHeroes[i][n].first != 0) ++n;
    return n;
}

// The order matters: the scene is read before anything looks up a tag, the reply is taken before
// labels and cards show its figures, and the cards are filled last.
bool CCRobLayer::init(const SocialFindRobTargetResp& reply) {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchEnabled(true);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Asked before loading, since afterwards the sheet would count as loaded in either case and
    // the destructor could not tell whose it is.
    m_loadedInfoSheet = !frames->isSheetLoaded(kInfoSheet);
    if (m_loadedInfoSheet) frames->addSpriteFramesWithFile(kInfoSheet);
    sceneRoot = friendui::readScene(kSceneFile, this, "CCRobLayer");
    sceneRoot->setPosition(CCPointZero);
    addChild(sceneRoot);
    takeReply(reply);
    initLabel();
    initBtn();
    initSpr();
    setAwardInfo(false);
    // The rob guide points next at the first target's rob button, which an empty card hides.
    const LoginResp* login = loginInfo();
    if (login && login->characters().guidestatus() == guideid::kRob && m_robTargets[0].iCharId == 0)
        NewbieguideLayer::endForMissingControl("rob button 1 (no target)");
    WzModelCenter::getSingleton()->SetGuideShow();
    // Started even with no cool-down: the first tick then finds zero and unschedules itself.
    schedule(schedule_selector(CCRobLayer::updateCdTime), 1.0f);
    return true;
}

// Changes data only. The caller must redraw with setAwardInfo afterwards. Targets past the third
// are ignored.
void CCRobLayer::takeReply(const SocialFindRobTargetResp& reply) {
    for (int i = 0; i < kTargets; ++i) {
        // A reply with fewer targets clears the cards it does not fill: no stale target.
        m_robTargets[i] = sPlayerInfo();
        m_targetHeroes[i].fill({0, 0});
        if (i >= reply.robtargets_size()) continue;
        const RobbedUser& user = reply.robtargets(i);
        sPlayerInfo& t = m_robTargets[i];
        t.iCharId = user.charid();
        t.iLevel = user.level();
        t.iLeaderXmlId = user.leaderxmlid();
        t.iFightPower = user.fightpower();
        t.iAwardType = static_cast<int>(user.awardtype());
        t.iAwardXmlId = user.awardxmlid();
        t.sNickName = user.nickname();
        // Bounded by both the reply and the array: an eighth hero is dropped, and unfilled places
        // keep the zero id at which heroCount stops.
        for (int k = 0; k < user.fightablerobots_size() && k < kHeroesPerTarget; ++k)
            m_targetHeroes[i][k] = {user.fightablerobots(k).robotxmlid(), user.fightablerobots(k).level()};
    }
    // The figures the reply leaves out keep what the screen had.
    if (reply.has_robcd()) m_iRobCD = reply.robcd();
    if (reply.has_roblefttimes()) m_iRobLeftTimes = reply.roblefttimes();
    if (reply.has_robtotaltimes()) m_iRobTotalTimes = reply.robtotaltimes();
    if (reply.has_resetneedlancoin()) m_iResetNeedLanCoin = reply.resetneedlancoin();
}

// Runs once per screen because of the relative shifts below. A later targets reply therefore sets
// the coin text itself instead of calling this again.
void CCRobLayer::initLabel() {
    // The top row and the bottom strip keep their places against the cards on a wider window.
    for (int tag : {kRobCoins, kFightPower, kRobs, kCooldownCaption, kCooldown, kSkipButton, kChangeButton})
        shift(node(tag), designOffset.x);
    LoginResp* login = loginInfo();
    // The player's power is the sum over heroes marked fightable; heroes with 300 and 200 marked
    // and one with 900 unmarked give 500. Without a login it shows 0.
    int power = 0;
    if (login) {
        friendui::setText(node(kRobCoins), std::to_string(login->characters().robcoin()));
        for (const RobotF& r : login->robotfs())
            if (r.robot().fightable() != 0) power += r.fightpower();
    }
    friendui::setText(node(kFightPower), std::to_string(power));
    showCooldown();
}

// Brings the cool-down row and the two buttons in line with m_iRobCD. Skip and change are never
// shown together: skip while time runs, change otherwise. Call it after any change that starts or
// ends the cool-down.
void CCRobLayer::showCooldown() {
    const bool running = m_iRobCD != 0;
    if (running) friendui::setText(node(kCooldown), clock(m_iRobCD));
    friendui::show(node(kCooldown), running);
    friendui::show(node(kCooldownCaption), running);
    friendui::setText(node(kRobs), StringUtil::Format("%d/%d", m_iRobLeftTimes, m_iRobTotalTimes));
    friendui::show(node(kSkipButton), running);
    friendui::show(node(kChangeButton), !running);
}

void CCRobLayer::initBtn() {
    // One below the layer's own priority, -10 against -9. Lower numbers get a touch first in
    // cocos2d, and the layer swallows what it receives, so at an equal or higher number the
    // buttons could lose their touches.
    const int p = kTouchPriority - 1;
    friendui::wire(node(kSkipButton), this, cccontrol_selector(CCRobLayer::onRightRepeatSetBtnCall), p);
    friendui::wire(node(kChangeButton), this, cccontrol_selector(CCRobLayer::onChangeBtnCall), p);
    if (CCControl* shop =
            friendui::wire(node(kShopButton), this, cccontrol_selector(CCRobLayer::onChangeaward), p))
        shop->setPosition(CCPoint(designOffset.x + 221, 501));
    friendui::wire(node(kCloseButton), this, cccontrol_selector(CCRobLayer::onCloseBtnCall), p);
    // A control handler is not told a card index, so each card has its own entry point that passes
    // its number to rob.
    const SEL_CCControlHandler robs[kTargets] = {cccontrol_selector(CCRobLayer::onRobBtnCall1),
                                                 cccontrol_selector(CCRobLayer::onRobBtnCall2),
                                                 cccontrol_selector(CCRobLayer::onRobBtnCall3)};
    for (int i = 0; i < kTargets; ++i)
        if (CCNode* c = card(i)) friendui::wire(c->getChildByTag(kCardRobButton), this, robs[i], p);
    showCooldown();
}

void CCRobLayer::initSpr() {
    CCNode* left = node(kStripLeft);
    CCNode* middle = node(kStripMiddle);
    CCNode* right = node(kStripRight);
    if (left && middle && right) {
        for (CCNode* n : {left, middle, right}) shift(n, designOffset.x);
        // Stretches the middle piece to span the distance between the two ends. With ends at 100
        // and 500 and a width of 40 the scale is 10. The test avoids dividing by a zero width.
        if (middle->getContentSize().width > 0)
            middle->setScaleX((right->getPositionX() - left->getPositionX()) /
                              middle->getContentSize().width);
    }
    // These are children of the scene root; 9 and 11 are not the card's rob button and level
    // label, which have the same numbers inside a card.
    for (int tag : {9, 7, 11}) shift(node(tag), designOffset.x);
    createInfoPanel();
}

// Builds the hidden frame that showHeroInfo fills on each press. An earlier panel is detached and
// released first, so a repeated call leaves neither a second panel nor a lost reference.
void CCRobLayer::createInfoPanel() {
    if (m_pHeroInfoPanel) {
        if (m_pHeroInfoPanel->getParent()) m_pHeroInfoPanel->removeFromParentAndCleanup(true);
        m_pHeroInfoPanel->release();
        m_pHeroInfoPanel = nullptr;
    }
    CCSprite* panel = nullptr;
    if (!missingart::known(kInfoPanelFile)) {
        panel = CCSprite::create(kInfoPanelFile);
        if (!panel)
            missingart::note(kInfoPanelFile, "CCRobLayer", "target information shows without its frame");
    }
    // A blank sprite stands in for the picture. It needs an explicit size because showHeroInfo
    // places the title from the panel's height: 220 puts it at 185.
    if (!panel) {
        panel = CCSprite::create();
        panel->setContentSize(CCSize(300, 220));
    }
    // Anchored at the middle of its lower edge, so the panel grows upward from y 375. The x of 0
    // is provisional: showHeroInfo sets it to the pressed card's.
    panel->setAnchorPoint(CCPoint(0.5f, 0));
    panel->setPosition(CCPoint(0, 375));
    panel->setVisible(false);
    // The tip container is shared, so the screen keeps its own reference; m_pHeroInfoPanel stays
    // valid even if the container lets the panel go.
    panel->retain();
    m_pHeroInfoPanel = panel;
    RootLayer::getInstance()->addTipDialog(panel, false, 0);
}

// Redraws every card from m_robTargets. Pass false only for the first drawing, which also moves
// the cards to their place on a wider window; later calls pass true and leave them there.
void CCRobLayer::setAwardInfo(bool refresh) {
    for (int i = 0; i < kTargets; ++i) {
        CCNode* c = card(i);
        const sPlayerInfo& t = m_robTargets[i];
        if (c) {
            friendui::setText(c->getChildByTag(kCardName), t.sNickName);
            // The level label is made anew on each call, so the previous one is removed by tag or
            // labels would pile up.
            if (CCNode* old = c->getChildByTag(kCardLevel)) old->removeFromParentAndCleanup(true);
            CCNode* level = friendui::levelLabel(t.iLevel);
            // The scene's placeholder only marks where the label goes, so it is hidden and its
            // position copied.
            if (CCNode* place = c->getChildByTag(kCardLevelPlace)) {
                place->setVisible(false);
                level->setPosition(place->getPosition());
            }
            level->setTag(kCardLevel);
            c->addChild(level);
            // An empty card has no player to rob.
            level->setVisible(t.iCharId != 0);
            friendui::show(c->getChildByTag(kCardRobButton), t.iCharId != 0);
        }
        {
            // The icon is the screen's own node, not the scene file's: an empty card has none.
            scenelookup::Quiet own;
            if (CCNode* old = sceneRoot->getChildByTag(kAwardBase + i)) old->removeFromParentAndCleanup(true);
        }
        if (t.iCharId != 0) {
            if (CCNode* icon = awardIcon(t.iAwardType, t.iAwardXmlId)) {
                // Computed from the index, not from the card: before the offset the icons stand at
                // x 232, 550 and 868.
                icon->setPosition(CCPoint(232 + 318 * i + designOffset.x, 320));
                sceneRoot->addChild(icon, 0, kAwardBase + i);
            }
        }
        // Must come before the figure is placed, because the figure takes its position from the
        // shifted card.
        if (!refresh) shift(c, designOffset.x);
        // Figures are children of the screen, not of the scene root, so they are looked up here.
        // They go in at order 1, above the scene at 0.
        if (CCNode* old = getChildByTag(kFigureBase + i)) old->removeFromParentAndCleanup(true);
        if (t.iCharId != 0 && c) {
            if (CCNode* figure = friendui::heroFigure(t.iLeaderXmlId)) {
                figure->setPosition(CCPoint(c->getPositionX() - 50, c->getPositionY() - 20));
                addChild(figure, 1, kFigureBase + i);
            }
        }
    }
    showCooldown();
}

// A card answers a hold only if its figure exists, which rules out empty cards. The touch is
// claimed even when it hits nothing, so that it goes no further.
bool CCRobLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    const CCPoint p = touch->getLocation();
    for (int i = 0; i < kTargets; ++i) {
        if (card(i) && getChildByTag(kFigureBase + i) && holdRect(i).containsPoint(p)) {
            showHeroInfo(i);
            break;
        }
    }
    return true;
}

// The area lies mostly left of the card's position, around the figure. For a card at (300, 200) it
// covers x 170 to 310 and y 180 to 305.
CCRect CCRobLayer::holdRect(int i) const {
    CCNode* c = card(i);
    return c ? CCRect(c->getPositionX() - 130, c->getPositionY() - 20, 140, 125) : CCRect();
}

// Sliding off the held target closes the panel, and sliding back does not reopen it; that takes a
// new press. If a refresh removed the figure during the hold, the panel waits for the touch to
// end.
void CCRobLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!m_pHeroInfoPanel || !m_pHeroInfoPanel->isVisible() || m_iShownCard < 0) return;
    if (!getChildByTag(kFigureBase + m_iShownCard)) return;
    if (!holdRect(m_iShownCard).containsPoint(touch->getLocation())) hideHeroInfo();
}

void CCRobLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    if (m_pHeroInfoPanel && m_pHeroInfoPanel->isVisible()) hideHeroInfo();
}

void CCRobLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void CCRobLayer::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow the touches it claims. As ccTouchBegan claims all
    // it is offered, layers with a later priority do not get them.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// The caller must have checked that card i exists, as it is dereferenced here. The contents are
// rebuilt on each press, so they follow the latest reply.
void CCRobLayer::showHeroInfo(int i) {
    if (!m_pHeroInfoPanel) return;
    m_pHeroInfoPanel->removeAllChildrenWithCleanup(true);
    m_pHeroInfoPanel->setPositionX(card(i)->getPositionX());
    m_pHeroInfoPanel->setVisible(true);
    m_iShownCard = i;
    const float height = m_pHeroInfoPanel->getContentSize().height;
    if (CCSprite* title = CCSprite::createWithSpriteFrameName("allbattle_text.png")) {
        title->setAnchorPoint(CCPoint(0, 0.5f));
        title->setPosition(CCPoint(30, height - 35));
        title->setScale(0.8f);
        m_pHeroInfoPanel->addChild(title);
    }
    CCLabelTTF* power =
        CCLabelTTF::create(std::to_string(m_robTargets[i].iFightPower).c_str(), "FZLTHJW--GB1-0", 24);
    power->setAnchorPoint(CCPoint(0, 0.5f));
    power->setPosition(CCPoint(160, 175));
    m_pHeroInfoPanel->addChild(power);
    for (int k = 0; k < heroCount(i); ++k) {
        CCNode* icon = friendui::heroIcon(m_targetHeroes[i][k].first, m_targetHeroes[i][k].second);
        // An empty node takes the place of a missing icon, so the lines below need no test and the
        // other icons keep their places.
        if (!icon) icon = CCNode::create();
        // Four icons to a row. The sixth, k = 5, lands in the second row at x 115, y 50.
        icon->setPosition(CCPoint(50 + 65 * (k % 4), 120 - 70 * (k / 4)));
        icon->setScale(0.7f);
        m_pHeroInfoPanel->addChild(icon);
    }
}

// Does not test the panel, so callers do. The index returns to -1, which ccTouchMoved reads as no
// card shown.
void CCRobLayer::hideHeroInfo() {
    m_pHeroInfoPanel->removeAllChildrenWithCleanup(true);
    m_pHeroInfoPanel->setVisible(false);
    m_iShownCard = -1;
}

void CCRobLayer::onRobBtnCall1(CCObject* sender, unsigned int) {
    rob(0, sender);
}
void CCRobLayer::onRobBtnCall2(CCObject* sender, unsigned int) {
    rob(1, sender);
}
void CCRobLayer::onRobBtnCall3(CCObject* sender, unsigned int) {
    rob(2, sender);
}

// Sends a rob only when every condition holds. The first failing one decides what the player sees,
// in the order target, robs left today, energy, cool-down. Nothing is deducted here.
void CCRobLayer::rob(int i, CCObject* sender) {
    playButtonSound();
    LoginResp* login = loginInfo();
    // The rob guide points at the first target's button: a refusal there ends it, so the
    // refusal's dialog or tip is not left under the guide's overlay.
    auto refused = [i](const char* why) {
        if (i == 0) NewbieguideLayer::endForRefusal(guideid::kRob, "rob button 1", why);
    };
    if (!login || m_robTargets[i].iCharId == 0) {
        refused("no target");
        return;
    }
    CCNode* at = dynamic_cast<CCNode*>(sender);
    CharDailyCounter* counter = WzModelCenter::getSingleton()->getDailyCounter(kCounterRobFriend);
    // A missing counter is treated like a used-up one, and only the reason passed to the guide
    // differs. The dialog is given the VIP level above the player's own.
    if (!counter || counter->value() < 1) {
        WzConfirmDialog::createVipDialog(this, login->characters().viplevel() + 1, nullptr, nullptr);
        refused(counter ? "no robs left today" : "no rob counter");
        return;
    }
    if (login->characters().robenergy() < kRobEnergyNeeded) {
        friendui::tipAt(card(i), at, kNoRobEnergyTip);
        refused(kNoRobEnergyTip);
        return;
    }
    if (m_iRobCD >= 1) {
        friendui::tipAt(card(i), at, kCooldownTip);
        refused(kCooldownTip);
        return;
    }
    // Reached only after all refusals, so the guide hears of the press just when a rob is really
    // sent, and only for the first card.
    if (i == 0) {
        CCLog("%d", m_robTargets[i].iCharId);
        if (WzModelCenter::getSingleton()->guideEnabled)
            CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack");
    }
    // Kept apart from the card, because a targets reply may replace m_robTargets before the answer
    // comes. onHttpRequestRob checks the answer against this id.
    m_iSentRobTarget = m_robTargets[i].iCharId;
    RequestCenter::getSingleton()->sendtwoIntLabelInfo(
        this, httpresponse_selector(CCRobLayer::onHttpRequestRob), "social", "startRob", m_iSentRobTarget, 1);
}

void CCRobLayer::onRightRepeatSetBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // Closing an earlier confirmation first keeps its retained pointer from being overwritten and
    // leaked.
    closeSkipDialog();
    // Remembered so that oKRightEnterBack can tell whether the price has moved while the dialog
    // was open.
    m_iSkipShownPrice = m_iResetNeedLanCoin;
    m_pSkipDialog = WzConfirmDialog::createMainUIDialog(
        kMainUIPictureAndTexts, true, this, nullptr, nullptr, std::to_string(m_iSkipShownPrice).c_str(),
        kSkipText, cccontrol_selector(CCRobLayer::oKRightEnterBack), nullptr, nullptr);
    if (m_pSkipDialog) m_pSkipDialog->retain();
}

void CCRobLayer::closeSkipDialog() {
    // Only the confirmation closes: the container's other tips, the target panel among them,
    // stay where they are.
    if (!m_pSkipDialog) return;
    // The screen's reference keeps the dialog alive through its own removal. Clearing the pointer
    // makes a second call do nothing.
    m_pSkipDialog->removeDialog();
    m_pSkipDialog->release();
    m_pSkipDialog = nullptr;
}

// Only sends the skip request; the coins are deducted in onHttpResetCD, once the server has named
// the charge.
void CCRobLayer::oKRightEnterBack(CCObject* sender, unsigned int) {
    LoginResp* login = loginInfo();
    if (!login) return;
    // What the confirmation showed is what it does: a cool-down that ran out under it, or a
    // price that changed, sends nothing.
    const char* changed = m_iRobCD < 1                               ? kCooldownOverTip
                          : m_iResetNeedLanCoin != m_iSkipShownPrice ? kPriceChangedTip
                                                                     : nullptr;
    if (changed) {
        CCLog("rob screen: the skip confirmed at %d with %d s left; nothing sent", m_iSkipShownPrice,
              m_iRobCD);
        closeSkipDialog();
        playTipSound();
        friendui::tipAt(this, nullptr, changed);
        return;
    }
    // Too few coins leaves the confirmation open with the tip over it: at a price of 20, a player
    // with 19 sees the tip and one with exactly 20 goes on.
    if (login->characters().lancoin() < m_iSkipShownPrice) {
        friendui::tipAt(m_pSkipDialog, dynamic_cast<CCNode*>(sender), kNoLanTip);
        playTipSound();
        return;
    }
    playButtonSound();
    closeSkipDialog();
    RequestCenter::getSingleton()->sendOnlyLabelInfo(this, httpresponse_selector(CCRobLayer::onHttpResetCD),
                                                     "social", "resetRobCD");
}

void CCRobLayer::onChangeBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    upDateData(nullptr);
}

// Serves both the change button and the notification of a finished rob fight. The argument is
// unused, so the button passes null.
void CCRobLayer::upDateData(CCObject*) {
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(CCRobLayer::onHttpReuqestDajie), "social", "robTargets");
}

void CCRobLayer::onChangeaward(CCObject*, unsigned int) {
    playButtonSound();
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(CCRobLayer::onHttpRequestShopping), "shop", "goodslist", 0);
}

void CCRobLayer::onCloseBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // Dismissing may drop the last outside reference while this handler is still running. The
    // retain and autorelease pair keeps the screen alive until the pool is next drained.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Shows zero for one tick before switching the buttons: at 1 the tick writes 00:00:00, and the
// next one stops the timer and brings the change button back. A value below zero is set to 0.
void CCRobLayer::updateCdTime(float) {
    if (m_iRobCD < 1) {
        m_iRobCD = 0;
        unschedule(schedule_selector(CCRobLayer::updateCdTime));
        showCooldown();
        return;
    }
    --m_iRobCD;
    friendui::setText(node(kCooldown), clock(m_iRobCD));
}

void CCRobLayer::onHttpRequestRob(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    StartRobResp reply;
    // The fight starts only if the reply is accepted, matches the target that was sent, and the
    // screen is still on stage; an answer arriving after it has left starts nothing.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
        FriendFight::robFits(reply, m_iSentRobTarget) && isRunning())
        FriendFight::startRob(reply);
    WzLoading::stopLoading();
}

void CCRobLayer::onHttpReuqestDajie(CCHttpClient*, CCHttpResponse* response) {
    // An empty body is a failure like any other reply's: the network-failure dialog.
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SocialFindRobTargetResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        // The members must be replaced before setAwardInfo, which draws from them.
        takeReply(reply);
        if (LoginResp* login = loginInfo())
            friendui::setText(node(kRobCoins), std::to_string(login->characters().robcoin()));
        setAwardInfo(true);
        // Stopped first and restarted only if time remains, so there is one timer with a full
        // second ahead of it. An earlier timer may already have unscheduled itself at zero.
        unschedule(schedule_selector(CCRobLayer::updateCdTime));
        if (m_iRobCD > 0) schedule(schedule_selector(CCRobLayer::updateCdTime), 1.0f);
    }
    WzLoading::stopLoading();
}

void CCRobLayer::onHttpResetCD(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SocialFindRobTargetResp reply;
    LoginResp* login = loginInfo();
    // The reply is checked before the login, so a refused one is still handled by acceptReply when
    // no login is stored.
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login;
    if (ok && !reply.has_resetneedlancoin()) {
        // A skip whose charge is not named is no skip: nothing charged, the cool-down runs on.
        WzModel::incompleteReply("social/resetRobCD", "resetNeedLanCoin", nullptr, 480, 320);
        ok = false;
    }
    if (ok) {
        // The server's figures where the reply carries them; the skip itself clears the cool-down.
        m_iRobCD = reply.has_robcd() ? reply.robcd() : 0;
        if (reply.has_roblefttimes()) m_iRobLeftTimes = reply.roblefttimes();
        if (reply.has_robtotaltimes()) m_iRobTotalTimes = reply.robtotaltimes();
        const int charged = reply.resetneedlancoin();
        Characters* c = login->mutable_characters();
        // Reported before the deduction, so the balance passed is the old one. With 100 coins and
        // a charge of 20 it gets 20 and 100, and then 80 is stored.
        wzplatform::AnalyticsReporter::shared().currencySpent("打劫重置cd", charged, c->lancoin(), "兰钻");
        c->set_lancoin(c->lancoin() - charged);
        // The amount just charged becomes the price of the next confirmation, until a targets
        // reply brings another.
        m_iResetNeedLanCoin = charged;
        showCooldown();
        // Without a cool-down in the reply the value is 0 and the timer stays off; if the server
        // still names one, counting starts again from it.
        unschedule(schedule_selector(CCRobLayer::updateCdTime));
        if (m_iRobCD > 0) schedule(schedule_selector(CCRobLayer::updateCdTime), 1.0f);
        UserInfoParam* param = UserInfoParam::create();
        // Marks the premium coin as the figure that changed for whoever observes the notification.
        param->lancoinChanged = true;
        CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kUpdateUiInfo, param);
    }
    WzLoading::stopLoading();
}

void CCRobLayer::onHttpRequestShopping(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GoodsShopResp reply;
    // The shop opens only while this screen is still on stage, so a late answer does not bring it
    // up over another screen.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && isRunning()) {
        playOpenSurface();
        HubScreens::openShop(reply, 3);
    }
    WzLoading::stopLoading();
}
