/*
 * Shows one hero with an info panel, a figure, four item buttons and a gold line, and feeds the
 * hero one item per tap. A tap claims the pending slot, gathers the facts from the stored login
 * and the hero's record, runs the static checks, and either shows a tip or sends the request. The
 * reply handler first brings the stored login up to date and then, if the screen is still running,
 * rebuilds the nodes from it. The pending slot and the sent ids tie a tap to its reply, so each
 * path out of either method has to leave them consistent.
 */
#include "UpgradeLayer.h"

#include "GuideIds.h"
#include "HeroModel.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzHeroInfo.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialScaleSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "heroExps_heroExps.h"
#include "heros_heros.h"
#include "items_items.h"
#include "personui.h"
#include "CCDirector.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <climits>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
const char* const kWho = "UpgradeLayer";
const ccColor3B kShortColour = {156, 24, 30};
const ccColor3B kCostColour = {95, 49, 12};

// The upgrade goes without the waiting overlay.
void sendQuietly(UpgradeLayer* screen, int robotId, int itemId) {
    // The guard object lives to the end of the function, so it has to be created before the send
    // and stay in the same scope.
    RequestCenter* center = RequestCenter::getSingleton();
    RequestCenter::WithoutOverlay quiet(center);
    center->sendtwoIntLabelInfo(screen, httpresponse_selector(UpgradeLayer::onHttpUpgradeHeroCallBack),
                                "hero", "upgrade", robotId, itemId);
}

// Tells the newbie guide about progress, and does nothing while the guide is off. From level 5 up
// two notifications go out, "updateClickGuide" first; at level 4 just "ClickGuideBack" is posted.
void postGuide(int level) {
    if (!WzModelCenter::getSingleton()->guideEnabled) return;
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    if (level >= UpgradeLayer::kGuideLevel) centre->postNotification("updateClickGuide");
    centre->postNotification("ClickGuideBack");
}
}  // namespace

// Two-step creation: the screen joins the autorelease pool after init succeeds, so a failed init
// is deleted directly here. The caller gets null then, for instance for a null hero.
UpgradeLayer* UpgradeLayer::create(HeroModel* hero) {
    auto* screen = new UpgradeLayer(hero);
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

UpgradeLayer::UpgradeLayer(HeroModel* model) : hero(model) {}

// Drops the frames of the three sheets that init loads. This also runs when init fails early,
// before any sheet was added.
UpgradeLayer::~UpgradeLayer() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile("person/upgrade.plist");
    cache->removeSpriteFramesFromFile("person/weapon.plist");
    cache->removeSpriteFramesFromFile("person/person_grow.plist");
}

// Builds the screen once. A null hero is refused here, which is why the later methods use the
// model without testing it.
bool UpgradeLayer::init() {
    if (!PersonBase::init() || !hero) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("person/upgrade.plist");
    cache->addSpriteFramesWithFile("person/weapon.plist");
    // Has to come before the item buttons are made: they take their own priority from
    // getTouchPriority() minus one, which gives -20 against the layer's -19.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    initPersonBg();
    initBackExitBUtton();
    initUpTitleDes("upgrade");
    // The panel and the figure may each come back null; the screen then opens without that node,
    // and the reply handler tests the old node before copying its place.
    heroInfo = WzHeroInfo::createSmallInfo(hero, 0, 0, false);
    if (heroInfo) {
        heroInfo->setPosition(CCPoint(visibleCenter.x, visibleCenter.y - 52));
        addChild(heroInfo);
    }
    initDownButton();
    initUpgradeSwallowPart();
    heroFigure = WzHeroSprite::createHeroSprite(hero, false, false);
    if (heroFigure) {
        // Anchored at the top middle, so the position is the figure's upper edge. The reply
        // handler copies both values to the new figure and places the level-up animation relative
        // to them.
        heroFigure->setAnchorPoint(CCPoint(0.5f, 1));
        heroFigure->setPosition(CCPoint(winSize.width / 2 - 350, visibleOrigin.y + 433));
        addChild(heroFigure);
    }
    initCost();
    // These frames serve the level-up animation in the reply handler, so they have to be in the
    // cache before the first reply.
    cache->addSpriteFramesWithFile("person/person_grow.plist");
    return true;
}

void UpgradeLayer::initDownButton() {}

// Lays out the four item buttons. A button's tag is its slot plus one, and the tap and reply
// handlers find slot and button through that tag, so tags 1 to 4 must stay free of other children.
// Old buttons are removed first, which lets the method run again.
void UpgradeLayer::initUpgradeSwallowPart() {
    for (int tag = 1; tag <= kSlots; ++tag)
        if (CCNode* old = getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    for (int i = 0; i < kSlots; ++i) {
        items_items item = items_items::findDataById(kItemIds[i]);
        CCControlButton* button =
            CCControlButton::create(WzMaterialScaleSrpite::createMaterialIcon(&item, 0, false));
        button->setTag(i + 1);
        button->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // Two columns and two rows, 115 apart: slot 0 sits at x +260, y 310, slot 1 at +375, 310,
        // slot 2 at +260, 195 and slot 3 at +375, 195.
        button->setPosition(CCPoint(winSize.width / 2 + 260 + (i % 2) * 115, 310 - (i / 2) * 115));
        // A lower number is served earlier by the dispatcher. Without this step the layer, which
        // swallows touches, could take the tap before the button.
        button->setTouchPriority(getTouchPriority() - 1);
        button->setPreferredSize(CCSize(94, 98));
        button->addTargetWithActionForControlEvents(
            this, cccontrol_selector(UpgradeLayer::upgradeNeedHeroButtonCallBack),
            CCControlEventTouchUpInside);
        addChild(button, kButtonZ);
    }
}

// Draws the gold line and sets nextLevelGold, which the tap check later uses as the price of the
// current level. A hero without a stored record is priced as level 0.
void UpgradeLayer::initCost() {
    heros_heros& row = hero->getHeroRecord();
    const RobotF* robot = hero->getRobotNet();
    const int level = robot ? robot->robot().level() : 0;
    nextLevelGold = heroExps_heroExps::forLevel(row._exp_id, level)._need_gold;
    // x0 is the anchor of the whole line: the caption ends there, the coin is centred 5 to its
    // right and the number starts 40 to its right.
    const float x0 = winSize.width > 1000 ? 616 : 516;
    CCLabelTTF* caption = personui::label("升至下一级需花费：", personui::kFont, 24);
    caption->setAnchorPoint(CCPoint(1, 0.5f));
    caption->setPosition(CCPoint(x0, 45));
    caption->setColor(kCostColour);
    addChild(caption);
    CCLog("heroexps._need_gold%d", nextLevelGold);
    // Created empty: showNextGold finds the label by its tag and fills in text and colour, so the
    // label must be tagged and added before that call.
    CCLabelTTF* amount = personui::label("", personui::kNumberFont, 24);
    amount->setAnchorPoint(CCPoint(0, 0.5f));
    amount->setPosition(CCPoint(x0 + 40, 45));
    amount->setTag(kGoldLabelTag);
    addChild(amount);
    showNextGold();
    if (CCSprite* gold = personui::fileSprite("main/gold.png", kWho)) {
        gold->setPosition(CCPoint(x0 + 5, 45));
        addChild(gold);
    }
}

// Refreshes number and colour from nextLevelGold and the gold in the stored login, so it has to
// run after either changes. A price equal to the gold held keeps the normal colour, as 500 of 500
// is enough. Without a login the gold counts as 0.
void UpgradeLayer::showNextGold() {
    auto* amount = dynamic_cast<CCLabelTTF*>(getChildByTag(kGoldLabelTag));
    if (!amount) return;
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const int gold = login ? login->characters().gold() : 0;
    amount->setString(StringUtil::Format("%d", nextLevelGold).c_str());
    amount->setColor(nextLevelGold > gold ? kShortColour : kCostColour);
}

int UpgradeLayer::bagCount(int itemId) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    int count = 0;
    if (login)
        for (const CharBag& bag : login->bagitems())
            if (bag.itemid() == itemId) count = bag.count();
    return count;
}

int UpgradeLayer::continuousCost(int expId, int level, int levelCap, int surplus, int nextGold) {
    // Kept in 64 bits so that adding up many levels cannot overflow an int; the sum is clamped to
    // the int range on return.
    long long remaining = surplus;
    long long total = nextGold;
    // Example: level 3, surplus 250, nextGold 100, level 4 needs 100 experience and 120 gold,
    // level 5 needs 200 and 150. Level 4 leaves 150, so its gold is added and the total is 220.
    // Level 5 would leave -50, so the walk ends without its gold. A surplus of 0 or less returns
    // nextGold as it came.
    for (int next = level; remaining > 0;) {
        if (next >= levelCap || next == INT_MAX) break;  // no level beyond the cap to pay for
        heroExps_heroExps row = heroExps_heroExps::forLevel(expId, ++next);
        // A row with no experience would not reduce the remainder, so going on would add gold for
        // levels the surplus does not pay for.
        if (row._id == 0 || row._exp <= 0) {
            CCLog("%s: curve %d has no usable row for level %d; the walk stops there", kWho, expId, next);
            break;
        }
        remaining -= row._exp;
        // Tested before the gold is added: a surplus that exactly fills a level, leaving 0, does
        // not pay that level's gold.
        if (remaining <= 0) break;
        total += row._need_gold;
    }
    return static_cast<int>(total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : total);
}

const char* UpgradeLayer::checkUpgrade(const Facts& f) {
    // Experience beyond the current level's need: 80 held plus 50 from the item against 100 gives
    // 30. At 0 or below neither gold check applies, so an item that fits into the bar needs no
    // gold here.
    const int surplus = f.exp + f.itemExp - f.expMax;
    if (f.nextGold > f.gold && surplus > 0) return kGoldTip;
    // Both conditions are needed: a hero at the level cap may still be fed until its experience
    // bar is full.
    if (f.level >= f.levelCap && f.exp >= f.expMax) return kFullTip;
    if (f.count == 0) return kNoItemTip;
    // Runs last, as it walks the curve. With 200 gold and a price of 100 the first check passes,
    // yet a chain that costs 220 is refused here.
    if (surplus > 0 && continuousCost(f.expId, f.level, f.levelCap, surplus, f.nextGold) > f.gold)
        return kChainGoldTip;
    return nullptr;
}

// Ends a tap that was not sent: shows the tip at the button, enables the button again and frees
// the pending slot, so that the next tap is accepted.
void UpgradeLayer::refuse(CCNode* button, const char* tip) {
    playTipSound();
    const CCPoint at = button ? button->getPosition() : CCPointZero;
    RootLayer::getInstance()->BounchTip(this, tip, at.x, at.y, false);
    if (auto* b = dynamic_cast<CCControlButton*>(button)) b->setEnabled(true);
    pendingSlot = -1;
}

// Handles a tap on an item button: claims the slot, collects the facts, checks them and sends.
// While a slot is pending further taps return at once.
void UpgradeLayer::upgradeNeedHeroButtonCallBack(CCObject* sender, unsigned int*) {
    auto* button = dynamic_cast<CCControlButton*>(sender);
    if (pendingSlot != -1 || !button) return;
    const int slot = button->getTag() - 1;
    if (slot < 0 || slot >= kSlots) return;
    // Claimed before the checks, so each exit below has to release it: the branch without a record
    // does it itself, refuse does it for a tip, and a sent request leaves it to the reply handler.
    pendingSlot = slot;
    const RobotF* robot = hero->getRobotNet();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!robot || !login) {
        CCLog("%s: the hero has no record in the stored login; nothing to upgrade", kWho);
        pendingSlot = -1;
        return;
    }
    const Robot& r = robot->robot();
    const bool counted = WzModelCenter::getSingleton()->guideEnabled && r.level() >= kGuideLevel;
    // The guide moves on before the checks, so from level 5 a refused tap counts as well; that is
    // why the refusal below ends the guide just for taps that were not counted.
    if (counted) postGuide(r.level());
    items_items item = items_items::findDataById(kItemIds[slot]);
    Facts facts;
    facts.count = bagCount(item.id);
    // With none left the button stays enabled and changes its normal look. Otherwise the new icon
    // goes to the disabled state and the button is disabled until the tap is refused or answered.
    if (facts.count == 0) {
        button->setBackgroundSpriteForState(WzMaterialScaleSrpite::createMaterialIcon(&item, 0, true),
                                            CCControlStateNormal);
    } else {
        button->setBackgroundSpriteForState(WzMaterialScaleSrpite::createMaterialIcon(&item, 0, true),
                                            CCControlStateDisabled);
        button->setEnabled(false);
    }
    button->setPreferredSize(CCSize(94, 98));
    const heros_heros& row = hero->getHeroRecord();
    facts.level = r.level();
    facts.exp = r.exp();
    facts.expMax = r.expmax();
    facts.levelCap = row._level_limit;
    facts.expId = row._exp_id;
    facts.itemExp = item.provide_exp;
    facts.gold = login->characters().gold();
    facts.nextGold = nextLevelGold;
    if (const char* tip = checkUpgrade(facts)) {
        refuse(button, tip);
        // The upgrade guide points at this material until the hero has reached its level.
        if (!counted) NewbieguideLayer::endForRefusal(guideid::kHeroUpgrade, "the upgrade", tip);
        return;
    }
    playButtonSound();
    // Remembered for the reply: the item tells which bag entries to lower, and the hero id is
    // compared with the record that comes back.
    sentItemId = item.id;
    sentRobotId = r.id();
    sendQuietly(this, r.id(), item.id);
}

// Ends a request without success: button and slot are freed, while the stored login stays as it
// was.
void UpgradeLayer::settle() {
    if (auto* button = dynamic_cast<CCControlButton*>(getChildByTag(pendingSlot + 1)))
        button->setEnabled(true);
    pendingSlot = -1;
    sentItemId = 0;
}

// Handles the upgrade reply in three stages: decide whether it counts, write it to the stored
// login, then redraw. The order matters, since the redraw reads the hero and the gold again after
// the store.
void UpgradeLayer::onHttpUpgradeHeroCallBack(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!response) return;
    if (!body) {
        // After an empty body the network dialog may send the same request again: the tap
        // stays pending until that reply. A transport failure ends it.
        if (response->getResponseCode() == 0) settle();
        return;
    }
    UpgradeResp reply;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // Another hero than the one fed, one not stored, or another kind: nothing is known to have
    // been fed.
    const RobotF* fed = personui::storedHero(sentRobotId);
    if (ok && !personui::acceptHeroRecord("hero/upgrade", sentRobotId, reply.has_robotf(), reply.robotf(),
                                          fed ? fed->robot().robotid() : 0, false))
        ok = false;
    if (ok && !reply.has_cost()) {
        // A feed is paid for: without its cost the hero would level for free.
        WzModel::incompleteReply("hero/upgrade", "cost", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    if (!ok) NewbieguideLayer::endForRefusal(guideid::kHeroUpgrade, "the upgrade", "the server refused it");
    // A sentItemId of 0 means no feed is open, so a second reply to a feed already booked stops
    // here and takes neither gold nor item again.
    if (!ok || !login || sentItemId == 0) {
        settle();
        WzModel::releaseOverlay(response->getHttpRequest());
        return;
    }
    // The server has fed the item: the stored login takes it even when the screen has gone
    // meanwhile (its hero model may have gone with the roster); the nodes only while it is up.
    const int replyId = reply.robotf().robot().id();
    // Level and percentage are copied before the record is overwritten below; the new panel needs
    // them as its starting point. 30 of 120 experience gives 25, and an expmax of 0 gives 0
    // instead of a division by zero.
    const RobotF* before = personui::storedHero(replyId);
    const int oldLevel = before ? before->robot().level() : 0;
    const float oldPercent =
        before && before->robot().expmax() ? 100.0f * before->robot().exp() / before->robot().expmax() : 0;
    for (RobotF& entry : *login->mutable_robotfs())
        if (entry.robot().id() == replyId) personui::storeHeroRecord(&entry, reply.robotf());
    Characters* c = login->mutable_characters();
    // Takes the cost the server reports, not the nextLevelGold shown, as one feed may pass several
    // levels.
    c->set_gold(c->gold() - reply.cost());
    // Every bag entry of the item fed gives one piece (none falls below 0).
    for (CharBag& bag : *login->mutable_bagitems())
        if (bag.itemid() == sentItemId && bag.count() > 0) bag.set_count(bag.count() - 1);
    sentItemId = 0;
    UserInfoParam* param = UserInfoParam::create();
    param->goldChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
    // Past this point the hero model and the slot are used. A closed screen must not touch the
    // model, and a negative slot would index before the start of kItemIds.
    if (!isRunning() || pendingSlot < 0) {
        pendingSlot = -1;
        WzModel::releaseOverlay(response->getHttpRequest());
        return;
    }
    const RobotF* after = hero->getRobotNet();
    const int newLevel = after ? after->robot().level() : oldLevel;
    const bool levelledUp = oldLevel < newLevel;
    if (levelledUp)
        playSound("ui/get_material.mp3", false);
    else
        playButtonSound();
    // The new panel takes over place and anchor before the old one is removed. If none can be
    // made, the old panel stays.
    if (WzHeroInfo* panel = WzHeroInfo::createSmallInfo(hero, oldPercent, oldLevel, levelledUp)) {
        if (heroInfo) {
            panel->setPosition(heroInfo->getPosition());
            panel->setAnchorPoint(heroInfo->getAnchorPoint());
            heroInfo->removeFromParentAndCleanup(true);
        }
        heroInfo = panel;
        addChild(panel);
    }
    if (WzHeroSprite* figure = WzHeroSprite::createHeroSprite(hero, false, levelledUp)) {
        if (heroFigure) {
            figure->setPosition(heroFigure->getPosition());
            figure->setAnchorPoint(heroFigure->getAnchorPoint());
            heroFigure->removeFromParentAndCleanup(true);
        }
        heroFigure = figure;
        addChild(figure);
        if (levelledUp) {
            if (CCSprite* grow = personui::frameSprite("person_grow_1.png", kWho)) {
                grow->setPosition(CCPoint(figure->getPositionX(), figure->getPositionY() - 190));
                addChild(grow);
                // Twelve frames at 0.1 seconds each; RemoveNode is passed along to take the sprite
                // away.
                personui::playFrames(grow, "person_grow_%d.png", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                     0.1f, this, callfuncN_selector(UpgradeLayer::RemoveNode));
            }
        }
    }
    // Prices the new level, so that the next tap is checked against the right amount.
    nextLevelGold = heroExps_heroExps::forLevel(hero->getHeroRecord()._exp_id, newLevel)._need_gold;
    showNextGold();
    const int slot = pendingSlot;
    auto* button = dynamic_cast<CCControlButton*>(getChildByTag(slot + 1));
    if (button) {
        button->setEnabled(true);
        button->setColor(ccc3(255, 255, 255));
    }
    items_items item = items_items::findDataById(kItemIds[slot]);
    if (button) {
        button->setBackgroundSpriteForState(WzMaterialScaleSrpite::createMaterialIcon(&item, 0, false),
                                            CCControlStateNormal);
        button->setPreferredSize(CCSize(94, 98));
    }
    // Released after the slot has been used to find the button and its item.
    pendingSlot = -1;
    WzModelCenter::getSingleton()->SetGuideShow();
    // Here the guide hears of any level, unlike the tap, which reports from level 5.
    postGuide(newLevel);
    WzModelCenter::getSingleton()->SetGuideShow();
    WzModel::releaseOverlay(response->getHttpRequest());
}

void UpgradeLayer::RemoveNode(CCNode* node) {
    if (!node) return;
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
}

// Claims each touch that gets this far. Together with the swallowing registration this keeps
// touches from whatever lies below, so the other touch handlers can stay empty.
bool UpgradeLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void UpgradeLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void UpgradeLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void UpgradeLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void UpgradeLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void UpgradeLayer::scrollViewDidScroll(CCScrollView*) {}

void UpgradeLayer::scrollViewDidZoom(CCScrollView*) {}

void UpgradeLayer::tableCellTouched(CCTableView*, CCTableViewCell*) {}

CCSize UpgradeLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSizeZero;
}

CCTableViewCell* UpgradeLayer::tableCellAtIndex(CCTableView*, unsigned int) {
    return nullptr;
}

// Zero cells agrees with the null cell above: a table asking this source would have no index to
// request.
unsigned int UpgradeLayer::numberOfCellsInTableView(CCTableView*) {
    return 0;
}
