#include "HubScreens.h"

#include "LeaderLayer.h"
#include "PersonLayer.h"
#include "PlaceholderScreen.h"
#include "SummonLayer.h"
#include "WzSkillLayer.h"
#include "RootLayer.h"
#include "NewbieguideLayer.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzMaterialSrpite.h"
#include "WzWeaponSrpite.h"
#include "SoundUtil.h"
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

namespace {

void framed(const char* what, const char* screen, int tag, bool bars = true) {
    logPlaceholder(what, screen);
    RootLayer::getInstance()->addDialog(PlaceholderScreen::create(screen, PlaceholderScreen::kFramed), true,
                                        true, tag, bars);
}

void unframed(const char* what, const char* screen) {
    logPlaceholder(what, screen);
    RootLayer::getInstance()->addDialog(PlaceholderScreen::create(screen, PlaceholderScreen::kUnframed),
                                        false, false, 0, true);
}

void inTips(const char* what, const char* screen) {
    logPlaceholder(what, screen);
    RootLayer::getInstance()->addTipDialog(PlaceholderScreen::create(screen, PlaceholderScreen::kTip), false,
                                           0);
}

}  // namespace

void logPlaceholder(const char* what, const char* screen) {
    CCLog("hub: %s (%s) is not part of the game yet; a stand-in opens", what, screen);
}

void openHeroRoster() {
    if (PersonLayer* roster = PersonLayer::create()) RootLayer::getInstance()->addDialog(roster, true, true, 2, true);
}
void openSkills() {
    if (WzSkillLayer* screen = WzSkillLayer::create()) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}
void openSummon(const PreviousRefreshResp& reply) {
    if (SummonLayer* screen = SummonLayer::create(reply)) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
}
void openBag() {
    framed("the bag", "WzBagLayer", 0);
}
void openMissions() {
    framed("the missions screen", "WzMissionLayer", 0);
}
void openFriends(const GetRankingResp&) {
    framed("the friend list", "FrendLayer", 2);
}
void openCollection(const GetCollectionResp&) {
    framed("the collection album", "CollectionLayer", 2);
}
void openSettings() {
    framed("the settings screen", "SettingLayer", 2);
}
void openShop(const GoodsShopResp&, int) {
    framed("the goods shop", "ShoppingLayer", 12, false);
}
void openActivities() {
    framed("the activities page", "ActivityLayer", 2);
}
void openLeader() {
    if (LeaderLayer* screen = LeaderLayer::create()) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}
void openSignIn(const GetSignStatusResp&) {
    unframed("the sign-in calendar", "CheckLayer");
}
void openNewFunction(int type) {
    CCLog("hub: new function %d", type);
    unframed("the new-function popup", "NewFounctionLayer");
}
void openHeroCard(const heros_heros& row, RobotF*) {
    CCLog("hub: hero card of hero %d", row._id);
    inTips("the hero card", "PersonDetailLayer");
}

void openCampaignMap() {
    logPlaceholder("the campaign map", "WzCampaignMapLayer");
    RootLayer::getInstance()->addCampainMapLayer(
        PlaceholderScreen::create("WzCampaignMapLayer", PlaceholderScreen::kCampaignMap));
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
    WzConfirmDialog::createCheckRewardDialog(target, dynamic_cast<CCSprite*>(icon), text, count, ok);
}

CCNode* heroIcon(const heros_heros& row, bool grey, int level, bool leader) {
    heros_heros hero = row;
    return WzHeroSprite::createHeroIcon(&hero, grey, level, leader);
}

CCNode* fragmentIcon(const items_items& row, int count, bool grey) {
    items_items item = row;
    return WzHeroSprite::createFragmentHeroIcon(&item, count, grey);
}

CCNode* materialIcon(const items_items& row, bool grey) {
    return WzMaterialSrpite::createMaterialIcon(&row, grey);
}

CCNode* weaponIcon(const equips_equips& row, bool grey) {
    return WzWeaponSrpite::createWeaponIcon(&row, grey);
}

CCNode* standingFigure(const std::string& name) {
    const std::string skeleton = WzHeroSprite::skeletonFile(name);
    const std::string atlas = WzHeroSprite::atlasFile(name);
    if (!missingart::known(skeleton)) {
        if (dragonBones::CCDragonBones* figure =
                dragonBones::CCDragonBones::create(skeleton, atlas, name, name, "")) {
            figure->stopAllActions();
            figure->gotoAndPlay("stand", -1, -1, 0);
            return figure;
        }
        missingart::note(skeleton, "hub standing heroes", "the hero stands with another figure");
    }
    return nullptr;
}

}  // namespace HubScreens
