#include "CarouselSnap.h"

#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "CCDirector.h"
#include "CCScheduler.h"

using namespace cocos2d;

namespace {

// The scroll view's glide after a fling is its own timer; its selector is named through a
// subclass, where it is reachable.
struct GlidePeek : extension::CCScrollView {
    static SEL_SCHEDULE glide() { return schedule_selector(GlidePeek::deaccelerateScrolling); }
};

}  // namespace

int CarouselSnap::cellUnderCentre(float containerX, float windowWidth) {
    const int b = static_cast<int>(-containerX) + static_cast<int>(windowWidth / 2);
    return b / static_cast<int>(kCellWidth);
}

float CarouselSnap::snapOffset(int cell, float windowWidth) {
    return -cell * kCellWidth + windowWidth / 2 - kCellWidth / 2;
}

float CarouselSnap::centreCellAt(float cellX, float windowWidth) {
    return (windowWidth - kCellWidth) / 2 - cellX;
}

bool CarouselSnap::isCentred(float x, float windowWidth) {
    return x >= windowWidth / 2 - 160 && x <= windowWidth / 2 - 70;
}

bool CarouselSnap::leftCentre(float x, float windowWidth) {
    return x <= windowWidth / 2 - kCellWidth || x >= windowWidth / 2;
}

int CarouselSnap::endCells(float windowWidth) {
    return static_cast<int>(windowWidth / 460);
}

void CarouselSnap::dropLightsOffCentre(extension::CCTableView* table, int lightTag, float windowWidth) {
    CCNode* container = table ? table->getContainer() : nullptr;
    if (!container || container->getChildrenCount() == 0) return;
    for (CCObject* child : container->getChildren()->data()) {
        auto* cell = static_cast<CCNode*>(child);
        if (leftCentre(cell->getPositionX() + container->getPositionX(), windowWidth) &&
            cell->getChildByTag(lightTag)) {
            cell->setScale(1);
            cell->removeChildByTag(lightTag, true);
        }
    }
}

void CarouselSnap::snapToCentre(extension::CCTableView* table, const Timing& timing, float windowWidth) {
    const int n = cellUnderCentre(table->getContainer()->getPositionX(), windowWidth);
    table->getContainer()->stopAllActions();
    table->setContentOffsetInDuration(CCPoint(snapOffset(n, windowWidth), 0), timing.move);
}

bool CarouselSnap::isMoving(extension::CCTableView* table) {
    if (!table) return false;
    if (table->isDragging()) return true;
    if (table->getContainer() && table->getContainer()->numberOfRunningActions() > 0) return true;
    return CCDirector::sharedDirector()->getScheduler()->isScheduled(GlidePeek::glide(), table);
}
