/*
 * Works widgets the way a user would. Each action first checks that the widget is in the running
 * scene, then finds a world point on it and sends touches through the TestDriver; only typed text
 * goes straight to the widget. For taps and drags, true means that the input was sent, not that
 * the widget reacted to it.
 */
#include "testing/WidgetDriver.h"

#include "base_nodes/CCNode.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace headless {

namespace {

bool isOnStage(CCNode* node, const char* what) {
    if (!node) {
        CCLog("WidgetDriver: no %s", what);
        return false;
    }
    if (!node->isRunning()) {
        CCLog("WidgetDriver: the %s is not in the running scene", what);
        return false;
    }
    return true;
}

}  // namespace

CCPoint worldCentreOf(CCNode* node) {
    if (!node) return CCPointZero;
    const CCSize& size = node->getContentSize();
    // The middle is taken in the node's own space and then converted, so the scale, rotation and
    // position of the node and its parents are all counted. A 100 by 40 node starts from (50,20).
    return node->convertToWorldSpace(CCPoint(size.width * 0.5f, size.height * 0.5f));
}

bool tapControl(TestDriver& driver, extension::CCControl* control) {
    if (!isOnStage(control, "control")) return false;
    driver.tap(worldCentreOf(control));
    return true;
}

bool dragScrollView(TestDriver& driver, extension::CCScrollView* view, const CCPoint& delta, int steps) {
    if (!isOnStage(view, "scroll view")) return false;
    CCRect rect = view->getViewRect();
    CCPoint from(rect.getMidX(), rect.getMidY());
    // Starts in the middle of the view and may end outside it. The driver runs one frame per step,
    // so the scene's time moves on during the call.
    driver.drag(from, from + delta, steps);
    return true;
}

bool tapTableCell(TestDriver& driver, extension::CCTableView* table, unsigned int idx) {
    if (!isOnStage(table, "table view")) return false;
    // Null for a row that has no cell at present, so a distant row must be scrolled into view
    // first.
    extension::CCTableViewCell* cell = table->cellAtIndex(idx);
    if (!cell) {
        CCLog("WidgetDriver: the table shows no cell for index %u", idx);
        return false;
    }
    // Cells often have no content size of their own; the data source knows their size.
    CCSize size = cell->getContentSize();
    if (table->getDataSource()) size = table->getDataSource()->tableCellSizeForIndex(table, idx);
    // The cell's position is taken as its lower-left corner in the container: (10,80) with size
    // 200 by 40 gives (110,100). Converting through the container brings in the current scroll
    // offset.
    CCPoint centre = cell->getPosition() + CCPoint(size.width * 0.5f, size.height * 0.5f);
    driver.tap(table->getContainer()->convertToWorldSpace(centre));
    return true;
}

bool typeText(TestDriver& driver, extension::CCEditBox* box, const std::string& text, bool pressReturn) {
    if (!isOnStage(box, "edit box")) return false;
    if (!box->isEditing()) {
        tapControl(driver, box);
        // Checked again because the tap may have been taken by another control or refused by the
        // box.
        if (!box->isEditing()) {
            CCLog("WidgetDriver: tapping the edit box did not open its keyboard");
            return false;
        }
    }
    // Characters go in one at a time, as from a keyboard, so the box handles each as a separate
    // insertion.
    for (const std::string& character : extension::CCEditBox::characters(text)) box->insertText(character);
    if (pressReturn) box->pressReturn();
    return true;
}

}  // namespace headless
}  // namespace cocos2d
