/*
 * Turns a sweep reply into a result panel and credits it to the cached login data, both within
 * init. The scene is read and its buttons, numbers and slots are filled from mReply; then updateUI
 * runs applyReply, logs the new totals and posts the notification. Gold and awards are added
 * rather than set, so this pass must run once per reply. From there the buttons take over: onGoOn
 * either removes the tip or swaps the result for the level-up panel, whose button ends in
 * upgradeGoOnButtonCallBack. These handlers still read mReply.
 */
#include "WzSweepLayer.h"

#include "AnalyticsReporter.h"
#include "CampaignScreens.h"
#include "LevelUpPanel.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "Utils.h"
#include "WzHeroSprite.h"
#include "WzMaterialScaleSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "items_items.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// A null parent gives null, so lookups on a panel that did not load fall through without a check
// at each call.
CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// The cast yields null for a missing node or one that is no label, and the text is then dropped.
void setText(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

}  // namespace

WzSweepLayer* WzSweepLayer::createWith(const EndFightResp& reply) {
    WzSweepLayer* layer = new WzSweepLayer();
    if (!layer->init(&reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WzSweepLayer::WzSweepLayer() = default;

WzSweepLayer::~WzSweepLayer() {
    // Both caches are global and keep no count per layer. Sprites already built hold their own
    // texture reference, but a later lookup by frame name needs the sheet loaded again, as init
    // does.
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kGlowTexture);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

bool WzSweepLayer::init(const EndFightResp* reply) {
    if (!WzLayer::init()) return false;
    // Slots and button handlers read the copy after the caller's reply may be gone. With null,
    // mReply stays empty: zero gold and no awards.
    if (reply) mReply = *reply;
    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, 150));
    dim->setContentSize(winSize);
    addChild(dim, kDimZ);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);

    // With no scene the root stays null and init still succeeds: the reply is credited all the
    // same, just without a panel.
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        mResultRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!mResultRoot) missingart::note(kSceneFile, "WzSweepLayer", "the result shows no panel");
    }
    // These counters are overwritten with the reply's totals, unlike gold, which applyReply adds.
    if (LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo()) {
        // Counters the reply leaves out keep counting from what the client has.
        if (mReply.has_robenergycounter()) info->set_robenergycounter(mReply.robenergycounter());
        if (mReply.has_energycounter()) info->set_energycounter(mReply.energycounter());
    }
    CCNode* panel = nullptr;
    if (mResultRoot) {
        mResultRoot->setPosition(designOffset);
        addChild(mResultRoot);
        panel = mResultRoot->getChildByTag(kPanelTag);
    }
    const std::pair<int, SEL_CCControlHandler> buttons[] = {
        {kShareTag, cccontrol_selector(WzSweepLayer::onShareFriend)},
        {kGoOnTag, cccontrol_selector(WzSweepLayer::onGoOn)}};
    for (const auto& b : buttons) {
        if (auto* button = dynamic_cast<CCControlButton*>(child(panel, b.first))) {
            // Lower values are asked first. At -20 the buttons get a touch before the layer, which
            // would otherwise swallow it at -19.
            button->setTouchPriority(touchPriority - 1);
            button->addTargetWithActionForControlEvents(this, b.second, CCControlEventTouchUpInside);
        }
    }
    // Display only: applyReply has no step that adds exp(), as it does for gold().
    setText(child(panel, kExpTag), StringUtil::Format("%d", mReply.exp()));
    setText(child(panel, kGoldTag), StringUtil::Format("%d", mReply.gold()));
    fillSlots(panel);
    updateUI();
    return true;
}

// Swaps each placeholder node for an award icon at the same position. With three awards, tags 21
// to 23 are replaced and 24 to 28 just removed. Awards past the eighth are not drawn, yet
// applyReply still credits them.
void WzSweepLayer::fillSlots(CCNode* panel) {
    if (!panel) return;
    for (int i = 0; i < kSlots; ++i) {
        CCNode* slot = panel->getChildByTag(kFirstSlotTag + i);
        if (i >= mReply.bagitemawards_size()) {
            if (slot) slot->removeFromParentAndCleanup(true);
            continue;
        }
        if (!slot) continue;
        const Award& award = mReply.bagitemawards(i);
        CCNode* icon = nullptr;
        if (award.awardtype() == AWARD_ROBOT_FRAGMENT) {
            items_items item = items_items::findDataById(award.itemaward().itemid());
            icon = WzHeroSprite::createFragmentHeroIcon(&item, award.awardnum(), false);
        } else if (award.awardtype() == AWARD_ENHANCE_MATERIAL) {
            items_items item = items_items::findDataById(award.itemaward().itemid());
            icon = WzMaterialScaleSrpite::createMaterialIcon(&item, award.awardnum(), false);
        } else if (award.awardtype() == AWARD_EQUIP) {
            equips_equips equip = equips_equips::findDataById(award.equipaward().equipid());
            icon = WzWeaponSrpite::createWeaponIcon(&equip, false);
        }
        if (icon) {
            // The position has to be taken before the slot is removed below, which may free it.
            icon->setPosition(slot->getPosition());
            icon->setScale(kDropScale);
            // Hidden until its turn; otherwise waiting icons would sit over the panel at four
            // times their size.
            icon->setVisible(false);
            panel->addChild(icon);
            CCArray* steps = CCArray::create();
            // Starts are staggered: the first icon falls at once, the fourth (i = 3) waits 0.6 s
            // and lands at 1.0 s, and the eighth lands at 1.8 s.
            if (i > 0) steps->addObject(CCDelayTime::create(kSlotDelay * i));
            steps->addObject(CCShow::create());
            steps->addObject(
                CCSpawn::create(CCScaleTo::create(kDropTime, 1.0f), CCFadeIn::create(kDropTime), nullptr));
            steps->addObject(CCCallFuncN::create(this, callfuncN_selector(WzSweepLayer::equipDownSound)));
            icon->runAction(CCSequence::create(steps));
        }
        slot->removeFromParentAndCleanup(true);
    }
}

// Runs as each icon lands, whatever its award type.
void WzSweepLayer::equipDownSound(CCNode*) {
    playSound("ui/star.mp3", false);
}

// Additions come first and the character record last, so a balance it carries wins instead of
// being counted twice: 100 cached plus 50 won gives 150, and a carried 150 leaves it there. In the
// other order it would end at 200. The flags reflect only the reply's own gold and premium coin
// fields, not changes made by the character record.
std::pair<bool, bool> WzSweepLayer::applyReply(LoginResp& login, const EndFightResp& reply) {
    std::pair<bool, bool> changed{false, false};
    Characters* c = login.mutable_characters();
    if (reply.gold() >= 1) {
        changed.first = true;
        c->set_gold(c->gold() + reply.gold());
    }
    if (reply.lancoin() >= 1) {
        changed.second = true;
        c->set_lancoin(c->lancoin() + reply.lancoin());
    }
    for (const Award& award : reply.bagitemawards()) {
        // An award without its record adds no empty entry.
        if (award.awardtype() == AWARD_EQUIP) {
            RewardMerge::addEquip(login, award);
        } else if ((award.awardtype() == AWARD_ROBOT_FRAGMENT ||
                    award.awardtype() == AWARD_ENHANCE_MATERIAL) &&
                   RewardMerge::addToBag(login, award)) {
            if (award.awardtype() == AWARD_ROBOT_FRAGMENT)
                wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", 1, "扫荡掉落");
        }
    }
    // The reply's character decides each value it carries; one it leaves out keeps the player's.
    if (reply.has_character()) WzModel::storeCarried(reply.character(), c);
    // The separate energy field is a fallback. Without a character record, character() is an empty
    // default, so the field is used then too.
    if (reply.has_energy() && !reply.character().has_energy()) c->set_energy(reply.energy());
    return changed;
}

void WzSweepLayer::updateUI() {
    UserInfoParam* param = UserInfoParam::create();
    if (LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo()) {
        // Must precede logApplied, which reads the totals after the merge. Without login data
        // nothing is credited, but the notification still goes out.
        auto changed = applyReply(*info, mReply);
        param->goldChanged = changed.first;
        param->lancoinChanged = changed.second;
        logApplied(*info);
    }
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
}

// What the cached state holds once the reply is in: the player's balances and each award's
// bag entry.
void WzSweepLayer::logApplied(const LoginResp& login) const {
    for (const Award& award : mReply.bagitemawards()) {
        if (award.awardtype() == AWARD_EQUIP) {
            CCLog("sweep result: equipment %d added", award.equipaward().equipid());
        } else if (award.awardtype() == AWARD_ROBOT_FRAGMENT || award.awardtype() == AWARD_ENHANCE_MATERIAL) {
            const int itemId = award.itemaward().itemid();
            for (const CharBag& item : login.bagitems()) {
                // Only the first entry with the id is logged; an item absent from the bag logs
                // nothing.
                if (item.itemid() != itemId) continue;
                CCLog("sweep result: %d of item %d, %d in the bag", award.awardnum(), itemId, item.count());
                break;
            }
        }
    }
    const Characters& c = login.characters();
    CCLog("sweep result: gold %d, premium coin %d, energy %d, %d bag entries", c.gold(), c.lancoin(),
          c.energy(), login.bagitems_size());
}

void WzSweepLayer::onShareFriend(CCObject*, unsigned int) {
    // Runs before the share popup is opened over the result.
    Utils::ScreenShoot();
    playButtonSound();
    CampaignScreens::openShare(this);
}

void WzSweepLayer::onGoOn(CCObject*, unsigned int) {
    playButtonSound();
    // Listeners run inside postNotification and removeTip drops the container's reference, so the
    // layer holds itself until the last line that uses it.
    retain();
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kRefreshAfterSweep);
    if (mResultRoot) {
        // Cleanup also stops icons still falling, so no landing sound follows. The dim layer is a
        // child of this layer, not of the root, and stays behind the level-up panel.
        mResultRoot->removeFromParentAndCleanup(true);
        mResultRoot = nullptr;
    }
    if (mReply.isupgrade())
        initUpgradeCCBI();
    else
        RootLayer::getInstance()->removeTip();
    release();
}

void WzSweepLayer::initUpgradeCCBI() {
    const LevelUpPanel::Built built = LevelUpPanel::build(
        this, mReply.upgradeinfo(), cccontrol_selector(WzSweepLayer::upgradeGoOnButtonCallBack));
    mUpgradePanel = built.panel;
    mUpgradeGoOn = built.continueButton;
}

void WzSweepLayer::upgradeGoOnButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // mReply is still read after removeTip, so this reference must last to the end.
    retain();
    if (mReply.fighttype() == FIGHT_SCENE) {
        LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo();
        int guide = info ? info->characters().guidestatus() : 0;
        // Passes for 2, 3, 4 and anything from 6 up. Missing login data counts as 0 and posts
        // nothing.
        if (guide > 0 && guide != 1 && guide != 5)
            CCNotificationCenter::sharedNotificationCenter()->postNotification(kNewGuide);
    }
    RootLayer::getInstance()->removeTip();
    int level = mReply.upgradeinfo().upgradedlv();
    // Posted after the tip is removed, and only when the level reached is exactly 7, 14 or 24.
    if (level == 7 || level == 14 || level == 24)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kNewFunction);
    release();
}

void WzSweepLayer::registerWithTouchDispatcher() {
    // The final true makes the layer swallow what ccTouchBegan claims, which is every touch that
    // reaches it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

bool WzSweepLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void WzSweepLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void WzSweepLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void WzSweepLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}
