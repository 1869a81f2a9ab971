/*
 * Entry points that open the hero screens or build hero and fragment icons, so a caller needs
 * neither the screen classes nor RootLayer. The roster and leader screens are created here and
 * then handed to RootLayer as dialogs.
 */
#include "PersonScreens.h"

#include "LeaderLayer.h"
#include "PersonDetailLayer.h"
#include "PersonLayer.h"
#include "RootLayer.h"
#include "WzHeroSprite.h"
#include "heros_heros.h"
#include "items_items.h"
#include "platform/CCCommon.h"

using namespace cocos2d;

namespace PersonScreens {

// The tag goes to addDialog, not to the roster; a failed create opens nothing.
void openHeroRoster(int tag) {
    if (PersonLayer* roster = PersonLayer::create())
        RootLayer::getInstance()->addDialog(roster, true, true, tag, true);
}

void openLeader() {
    if (LeaderLayer* screen = LeaderLayer::create())
        RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
}

void openHeroCard(const heros_heros& row, RobotF* hero, bool growth) {
    CCLog("hub: hero card of hero %d", row._id);
    // The card reads the row during its making only; it puts itself in the tip container.
    heros_heros copy = row;
    // The result is only tested for null, since no addDialog is needed here.
    if (!PersonDetailLayer::create(&copy, hero, growth))
        CCLog("hub: the hero card of hero %d cannot be made", row._id);
}

// The icon is built from a local copy that dies on return, so it must not keep the row pointer.
CCNode* heroIcon(const heros_heros& row, bool grey, int level, bool leader) {
    heros_heros hero = row;
    return WzHeroSprite::createHeroIcon(&hero, grey, level, leader);
}

CCNode* fragmentIcon(const items_items& row, int count, bool grey) {
    items_items item = row;
    return WzHeroSprite::createFragmentHeroIcon(&item, count, grey);
}

}  // namespace PersonScreens
