/*
 * Builds the screens, dialogs and icons that the hub asks for and hands them to the root layer, or
 * lets them place themselves. Nothing is kept between calls. Openers that go through addDialog()
 * do so only when create() gave a screen, and those whose screen places itself log a line when it
 * cannot be made. standingFigure() also records a skeleton that failed to load, so that later
 * calls return null without trying it again.
 */
#include "HubScreens.h"

#include "ActivityLayer.h"
#include "CheckLayer.h"
#include "CollectionLayer.h"
#include "FrendLayer.h"
#include "NewFounctionLayer.h"
#include "NewbieguideLayer.h"
#include "RootLayer.h"
#include "SettingLayer.h"
#include "ShoppingLayer.h"
#include "SoundUtil.h"
#include "SummonLayer.h"
#include "WzBagLayer.h"
#include "WzCampaignMapLayer.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzMaterialSrpite.h"
#include "WzMissionLayer.h"
#include "WzSkillLayer.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "heros_heros.h"
#include "items_items.h"
#include "missingart.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <string>

using namespace cocos2d;

namespace HubScreens {

void openSkills() {
    if (WzSkillLayer* screen = WzSkillLayer::create())
        RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}
void openSummon(const PreviousRefreshResp& reply) {
    if (SummonLayer* screen = SummonLayer::create(reply))
        RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
}
void openBag() {
    if (!WzBagLayer::openFromHub()) CCLog("hub: the bag cannot be made");
}
void openMissions() {
    if (!WzMissionLayer::open()) CCLog("hub: the missions screen cannot be made");
}
void openFriends(const GetRankingResp& reply) {
    // The screen gets the address of a local copy, so the caller's reply cannot be changed through
    // it. The copy ends with this function, so the pointer must not be kept.
    GetRankingResp copy = reply;
    if (FrendLayer* screen = FrendLayer::create(&copy))
        RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
}
void openCollection(const GetCollectionResp& reply) {
    if (CollectionLayer* album = CollectionLayer::create(reply))
        RootLayer::getInstance()->addDialog(album, true, true, 2, true);
}
void openSettings() {
    // Tag 2 is how a finished microblog authorisation finds the dialog (RootLayer::TipCallBack).
    if (SettingLayer* settings = SettingLayer::create())
        RootLayer::getInstance()->addDialog(settings, true, true, RootLayer::kSettingDialogTag, true);
}
void openShop(const GoodsShopResp& reply, int tab) {
    if (!ShoppingLayer::open(&reply, tab)) CCLog("hub: the goods shop cannot be made");
}
void openActivities() {
    if (!ActivityLayer::open()) CCLog("hub: the activities page cannot be made");
}
void openSignIn(const GetSignStatusResp& reply) {
    if (!CheckLayer::show(reply)) CCLog("hub: the sign-in calendar cannot be made");
}
void openNewFunction(int type) {
    CCLog("hub: new function %d", type);
    if (NewFounctionLayer* popup = NewFounctionLayer::create(type))
        RootLayer::getInstance()->addDialog(popup, false, false, 0, true);
}

void openCampaignMap() {
    RootLayer::getInstance()->addCampainMapLayer(WzCampaignMapLayer::createpassmap(false));
}

void startGuide(int guide, int extra) {
    // The overlay puts itself in the root layer's guide place.
    if (!NewbieguideLayer::create(guide, true, extra)) CCLog("hub: guide %d did not start", guide);
}

void openExchangeDialog(int type) {
    // The dialog puts itself in the tip container; a missing panel is logged there.
    WzConfirmDialog::createMainUIDialog(static_cast<_MainUIDialogType>(type), false, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void openRewardDialog(CCObject* target, CCNode* icon, const char* text, int count,
                      extension::SEL_CCControlHandler ok) {
    // A node that is no CCSprite becomes null in the cast and so counts as no icon.
    WzConfirmDialog::createCheckRewardDialog(target, dynamic_cast<CCSprite*>(icon), text, count, ok);
}

CCNode* materialIcon(const items_items& row, bool grey) {
    // The row is lent by address for the length of the call; the caller still owns it.
    return WzMaterialSrpite::createMaterialIcon(&row, grey);
}

CCNode* weaponIcon(const equips_equips& row, bool grey) {
    return WzWeaponSrpite::createWeaponIcon(&row, grey);
}

CCNode* standingFigure(const std::string& name) {
    // The skeleton file name is also the key under which missing art is recorded, so the test, the
    // load and the note below must all use the same string.
    const std::string skeleton = WzHeroSprite::skeletonFile(name);
    const std::string atlas = WzHeroSprite::atlasFile(name);
    if (!missingart::known(skeleton)) {
        if (dragonBones::CCDragonBones* figure =
                dragonBones::CCDragonBones::create(skeleton, atlas, name, name, "")) {
            figure->stopAllActions();
            // The two -1 values leave the fade-in and the duration to the animation data; a play
            // count of 0 repeats without end.
            figure->gotoAndPlay("stand", -1, -1, 0);
            return figure;
        }
        // Reached only when the load failed. The caller gets null and chooses the substitute
        // itself, as MainUILayer::initHero() does with the default figure.
        missingart::note(skeleton, "hub standing heroes", "the hero stands with another figure");
    }
    return nullptr;
}

}  // namespace HubScreens
