/*
 * Turns touches into clicks on a cell. ccTouchBegan claims a touch by the hit test in
 * isEventInSprite, and ccTouchEnded goes through OnceClick to the bound delegate. Selection is a
 * stored flag here, and a selected cell loses its highlight when the touch moves.
 */
#include "GridScrollViewItem.h"

#include "touch_dispatcher/CCTouch.h"

using namespace cocos2d;

GridScrollViewItem::GridScrollViewItem() = default;

GridScrollViewItem::GridScrollViewItem(CCNode*) {}

GridScrollViewItem::~GridScrollViewItem() = default;

GridScrollViewItem* GridScrollViewItem::create() {
    GridScrollViewItem* item = new GridScrollViewItem();
    if (item->init()) {
        item->autorelease();
        return item;
    }
    // init failed before autorelease, so the cell is still owned here and is deleted directly.
    delete item;
    return nullptr;
}

bool GridScrollViewItem::init() {
    if (!CCControl::init()) return false;
    m_bIsSelected = false;
    return true;
}

bool GridScrollViewItem::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    return pTouch && isEventInSprite(pTouch->getLocation());
}

void GridScrollViewItem::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    if (isEnabled() && !isSelected()) {
        if (pTouch) isEventInSprite(pTouch->getLocation());
    } else {
        setHighlighted(false);
    }
}

void GridScrollViewItem::ccTouchEnded(CCTouch*, CCEvent*) {
    OnceClick();
}

void GridScrollViewItem::OnceClick() {
    // The handler may reload the grid, which lets go of this cell.
    retain();
    m_clickDelegate(this);
    release();
}

void GridScrollViewItem::setIsSelected(bool selected) {
    m_bIsSelected = selected;
}

bool GridScrollViewItem::getIsSelectedAble() {
    return true;
}

bool GridScrollViewItem::isEventInSprite(CCPoint worldPoint) {
    CCPoint local = convertToNodeSpace(worldPoint);
    const CCSize& size = getContentSize();
    bool onContent = local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
    // The bounding box includes the cell's scale while `local` does not, so the smaller rectangle
    // decides: a cell 100 wide accepts x up to 50 at scale 0.5, and up to 100 at scale 2.
    CCRect box = boundingBox();
    CCRect atOrigin(0, 0, box.size.width, box.size.height);
    return onContent && atOrigin.containsPoint(local);
}
