/*
 * Does the arithmetic and table handling that bring a carousel to rest on one cell. Positions are
 * the container's x, which falls as the table scrolls towards later cells. cellUnderCentre turns
 * such an x into a cell and snapOffset turns a cell into the x that centres it; snapToCentre and
 * restsCentred combine the two.
 */
#include "CarouselSnap.h"

#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <algorithm>
#include <cmath>

using namespace cocos2d;

int CarouselSnap::cellUnderCentre(float containerX, float windowWidth) {
    // In a 960 window, x = -325 gives 325 + 480 = 805, and 805 / 230 is cell 3; snapOffset(3, 960)
    // leads back to -325. The result is not limited to existing cells.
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
    // An exactly centred cell has its left edge at 365 in a 960 window; 320 to 410 passes here.
    // leftCentre starts only at 250 and below or 480 and above, so a cell in between keeps its
    // light.
    return x >= windowWidth / 2 - 160 && x <= windowWidth / 2 - 70;
}

bool CarouselSnap::leftCentre(float x, float windowWidth) {
    return x <= windowWidth / 2 - kCellWidth || x >= windowWidth / 2;
}

int CarouselSnap::endCells(float windowWidth) {
    // A 960 window gives 2 empty cells, 460 units, enough for the 365 that centring the first hero
    // needs.
    return static_cast<int>(windowWidth / 460);
}

void CarouselSnap::dropLightsOffCentre(extension::CCTableView* table, int lightTag, float windowWidth) {
    CCNode* container = table ? table->getContainer() : nullptr;
    // Also returns before getChildren is used on a container without children.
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

void CarouselSnap::snapToCentre(extension::CCTableView* table, const Timing& timing, float windowWidth,
                                int first, int last) {
    const int n =
        std::max(first, std::min(last, cellUnderCentre(table->getContainer()->getPositionX(), windowWidth)));
    // A move still running would fight the new one over the container's position. The table must
    // not be null here.
    table->getContainer()->stopAllActions();
    table->setContentOffsetInDuration(CCPoint(snapOffset(n, windowWidth), 0), timing.move);
}

bool CarouselSnap::isMoving(extension::CCTableView* table) {
    if (!table) return false;
    if (heldOrGliding(table)) return true;
    // Any action on the container counts as a move, including the snap itself.
    return table->getContainer() && table->getContainer()->numberOfRunningActions() > 0;
}

bool CarouselSnap::heldOrGliding(extension::CCTableView* table) {
    return table && (table->isDragging() || table->isDecelerating());
}

bool CarouselSnap::restsCentred(extension::CCTableView* table, float windowWidth) {
    if (!table || !table->getContainer() || isMoving(table)) return false;
    const float x = table->getContainer()->getPositionX();
    // Half a unit of slack absorbs float rounding in the finished move.
    return std::fabs(x - snapOffset(cellUnderCentre(x, windowWidth), windowWidth)) < 0.5f;
}

CCNode* CarouselSnap::litCell(extension::CCTableView* table, int lightTag) {
    CCNode* container = table ? table->getContainer() : nullptr;
    if (!container || container->getChildrenCount() == 0) return nullptr;
    for (CCObject* child : container->getChildren()->data()) {
        auto* cell = static_cast<CCNode*>(child);
        if (cell->getChildByTag(lightTag)) return cell;
    }
    return nullptr;
}
