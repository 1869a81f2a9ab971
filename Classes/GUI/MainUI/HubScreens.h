#pragma once
// Where the hub and the mail screens hand over to screens and widgets built elsewhere in the
// client (the hero screens open through PersonScreens.h), one small function per target, so each hand-over
// changes in one place when its screen arrives. Replies are read during the call only, as the screens'
// create() functions do. Main thread only.
#include "mesk.pb.h"

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"

class heros_heros;
class items_items;
class equips_equips;

namespace cocos2d {
class CCNode;
class CCSprite;
}  // namespace cocos2d

namespace HubScreens {

// Framed in the top bar with the given tag (RootLayer::addDialog(screen, true, true, tag, true)).
void openSkills();                                    // WzSkillLayer, tag 0
void openSummon(const PreviousRefreshResp& reply);    // SummonLayer, tag 2
void openBag();                                       // WzBagLayer, tag 0
void openMissions();                                  // WzMissionLayer, tag 0
void openFriends(const GetRankingResp& reply);        // FrendLayer, tag 2
void openCollection(const GetCollectionResp& reply);  // CollectionLayer, tag 2
void openSettings();                                  // SettingLayer (built), tag 2
void openShop(const GoodsShopResp& reply, int tab);   // ShoppingLayer, tag 12, no bars
void openActivities();                                // ActivityLayer, tag 2
// Unframed dialogs and the tip container.
void openSignIn(const GetSignStatusResp& reply);  // CheckLayer
void openNewFunction(int type);                   // NewFounctionLayer (built)
// The campaign map, in the root layer's map place.
void openCampaignMap();  // WzCampaignMapLayer

// The newbie guide overlay for guide `guide` (extra: the hero of guide 13, else 0).
void startGuide(int guide, int extra);

// The main-UI exchange dialogs: 0 premium coin for gold, 1 energy, 2 rob energy.
void openExchangeDialog(int type);
// The modal reward dialog in the tip container: icon (gold when null), text and count; OK
// calls `ok` on `target`, which closes it with RootLayer::removeTip().
void openRewardDialog(cocos2d::CCObject* target, cocos2d::CCNode* icon, const char* text, int count,
                      cocos2d::extension::SEL_CCControlHandler ok);

// Icons, autoreleased, or null when the art is missing.
cocos2d::CCNode* materialIcon(const items_items& row, bool grey);
cocos2d::CCNode* weaponIcon(const equips_equips& row, bool grey);
// A standing hero figure playing "stand" in a loop, from "effects/<name>_skeleton.xml" and
// "effects/<name>_texture.xml"; null (noted once) when it cannot be built.
cocos2d::CCNode* standingFigure(const std::string& name);

}  // namespace HubScreens
