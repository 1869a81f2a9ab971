#pragma once
// Where the hero screens are opened from, one small function per target, for the screens of
// this folder and for the hub, the campaign and the others that open them. The hero screens
// need nothing of the hub to open each other. Main thread only.
#include "mesk.pb.h"

class heros_heros;
class items_items;

namespace cocos2d {
class CCNode;
}  // namespace cocos2d

namespace PersonScreens {

// Framed in the top bar with the given tag (RootLayer::addDialog(screen, true, true, tag, true)).
void openHeroRoster(int tag = 2);  // PersonLayer, tag 2 from the hub
void openLeader();                 // LeaderLayer, tag 0
// The hero card in the tip container (PersonDetailLayer); the row is read during the call.
// With `growth` the card carries the upgrade, evolution and equipment buttons (the hub's
// card); the roster and the leader choice open it without.
void openHeroCard(const heros_heros& row, RobotF* hero, bool growth);

// Icons of a hero and of a hero's fragment, autoreleased, or null when the art is missing.
cocos2d::CCNode* heroIcon(const heros_heros& row, bool grey, int level, bool leader);
cocos2d::CCNode* fragmentIcon(const items_items& row, int count, bool grey);

}  // namespace PersonScreens
