#pragma once
// A cell of a grid scroll view (DCGridScrollView). The owner's subclass draws the content
// and shows the selection mark (setIsSelected). The cell takes no touches of its own: the
// grid hands it the touches that begin on it and binds m_clickDelegate, which a tap (the end
// of a touch the cell accepted) calls with the cell. Main thread only.
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "support/CDelegate.h"

class GridScrollViewItem : public cocos2d::extension::CCControl {
public:
    GridScrollViewItem();
    // The node is ignored (the owner's scene code passes one).
    explicit GridScrollViewItem(cocos2d::CCNode* ignored);
    ~GridScrollViewItem() override;

    // A plain cell, initialised and autoreleased (the grid fills it through its callback).
    static GridScrollViewItem* create();
    bool init() override;

    // Accepts a touch whose location hits the cell; the end taps it (OnceClick) without a
    // further test; a move only repeats the hit test (or clears the highlight of a disabled
    // or selected control).
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;

    // Calls m_clickDelegate with the cell.
    virtual void OnceClick();
    // Stores the selection mark; subclasses show it.
    virtual void setIsSelected(bool selected);
    // Always true.
    virtual bool getIsSelectedAble();
    bool getIsSelected() const { return m_bIsSelected; }

    void setDoubleClickAble(bool able) { m_bDoubleClickAble = able; }
    bool isDoubleClickAble() const { return m_bDoubleClickAble; }

    // Whether a world point lies on the cell's content (and in its bounding box moved to the
    // origin).
    bool isEventInSprite(cocos2d::CCPoint worldPoint);

    // Bound by the grid to its click.
    cocos2d::CDelegate1<cocos2d::CCNode*> m_clickDelegate;
    // The cell's index in the grid, set by the grid.
    int m_index = 0;

protected:
    bool m_bIsSelected = false;
    bool m_bDoubleClickAble = false;
};
