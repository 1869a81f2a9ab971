#include "HubScreens.h"

#include "ActivityLayer.h"
#include "CheckLayer.h"
#include "CollectionLayer.h"
#include "FrendLayer.h"
#include "LeaderLayer.h"
#include "NewFounctionLayer.h"
#include "NewbieguideLayer.h"
#include "PersonDetailLayer.h"
#include "PersonLayer.h"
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

void openHeroRoster() {
    if (PersonLayer* roster = PersonLayer::create())
        RootLayer::getInstance()->addDialog(roster, true, true, 2, true);
}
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
    GetRankingResp copy = reply;
    if (FrendLayer* screen = FrendLayer::create(&copy)) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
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
void openLeader() {
    if (LeaderLayer* screen = LeaderLayer::create())
        RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}
void openSignIn(const GetSignStatusResp& reply) {
    if (!CheckLayer::show(reply)) CCLog("hub: the sign-in calendar cannot be made");
}
void openNewFunction(int type) {
    CCLog("hub: new function %d", type);
    if (NewFounctionLayer* popup = NewFounctionLayer::create(type))
        RootLayer::getInstance()->addDialog(popup, false, false, 0, true);
}
void openHeroCard(const heros_heros& row, RobotF* hero) {
    CCLog("hub: hero card of hero %d", row._id);
    // The card reads the row during its making only; it puts itself in the tip container.
    heros_heros copy = row;
    if (!PersonDetailLayer::create(&copy, hero, true))
        CCLog("hub: the hero card of hero %d cannot be made", row._id);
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
