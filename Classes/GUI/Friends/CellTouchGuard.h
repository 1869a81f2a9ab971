#pragma once
// A handler served just before a screen's table rows that claims (and drops) every touch
// landing outside the visible table's view, so a row scrolled out of sight, or the part of
// it under the screen's other art, takes no touch. The screen adds it as a child and tells it
// which table is shown; the tables are borrowed from the screen. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {
namespace extension {
class CCScrollView;
}
}  // namespace cocos2d

class CellTouchGuard : public cocos2d::CCLayer {
public:
    // Registers at `priority` (lower than the rows' buttons, higher than the screen's other
    // buttons).
    static CellTouchGuard* create(int priority);
    void setTable(cocos2d::extension::CCScrollView* table) { shown = table; }
    // Whether a touch at this world point may reach the shown table's rows.
    bool reachesRows(const cocos2d::CCPoint& world) const;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    int priority = 0;
    cocos2d::extension::CCScrollView* shown = nullptr;  // borrowed from the screen
};
