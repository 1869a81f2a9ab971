// Every screen the demo reaches, on a window 960 and 1136 wide: the client's resource manager on
// the demo's packed resources and game data, the demo player's stored login, the local game
// server answering from the demo scenario. Each screen is opened as the player opens it (taps on
// the hub and on the screens, or the screen's own hand-over with the server's reply), the clock
// runs on, and then every shown control is read from the screen: its world box lies inside the
// window, and no control or table row that the touch dispatcher serves before it (windows drawn
// above and raised ones first, then by priority; or by the same handler) covers its centre. A screen with an
// exit is then closed by a tap on the exit's centre, and the tap does nothing else. The top bar's "+" is
// tapped while the loading overlay is up.
#include "DemoScreens.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using namespace demoscreens;

// A control as the player meets it: where it is and when the dispatcher serves it.
struct Control {
    std::string name;  // its path of tags, for the messages
    CCRect box;
    int priority = 0;
    size_t served = 0;          // its handler's place in the dispatcher's serving order; last when none
    bool takesTouches = false;  // registered, enabled and shown
    CCNode* node = nullptr;     // borrowed from the running scene
    // A scrolling list: it takes the touches on its view (its cells' among them) without
    // swallowing them, so a control it is served before still gets the touch, and the list
    // acts on it too.
    bool list = false;
};

template <typename T>
bool ancestor(CCNode* node) {
    for (CCNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (dynamic_cast<T*>(n)) return true;
    return false;
}

bool below(CCNode* node, CCNode* ancestor) {
    for (CCNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

std::string describe(const Control& c) {
    std::ostringstream s;
    s << c.name << " (" << c.box.getMinX() << "," << c.box.getMinY() << " to " << c.box.getMaxX() << ","
      << c.box.getMaxY() << ", priority " << c.priority << ", served " << c.served << ")";
    return s.str();
}

// Where the dispatcher serves `handler` now; after every handler when it is not registered.
size_t servedAt(CCTouchDelegate* handler) {
    const std::vector<CCTouchDelegate*> order =
        CCDirector::sharedDirector()->getTouchDispatcher()->targetedDelegatesInOrder();
    return static_cast<size_t>(std::find(order.begin(), order.end(), handler) - order.begin());
}

// Every shown control and menu item below `root`.
void collect(CCNode* node, const std::string& path, std::vector<Control>& out) {
    if (!node || !node->isVisible()) return;
    const std::string name = path + "/" + node->typeName() + "#" + std::to_string(node->getTag());
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    if (auto* control = dynamic_cast<CCControl*>(node)) {
        const bool registered = touches->isRegistered(control);
        out.push_back({name, worldBox(node), registered ? touches->priorityOf(control) : 0, servedAt(control),
                       registered && control->isEnabled(), node});
    } else if (auto* item = dynamic_cast<CCMenuItem*>(node)) {
        auto* menu = dynamic_cast<CCMenu*>(node->getParent());
        const bool registered = menu && touches->isRegistered(menu) && menu->isTouchEnabled();
        out.push_back({name, worldBox(node), registered ? touches->priorityOf(menu) : 0, servedAt(menu),
                       registered && item->isEnabled(), node});
    } else if (auto* table = dynamic_cast<CCTableView*>(node)) {
        // A table acts on the cell under a touch: each shown cell, cut to the view. The sign-in
        // calendar's list only notes the touched row (the calendar's own handler, which the
        // close button is served before, signs in), so it takes nothing from the close.
        const bool registered = touches->isRegistered(table) && !ancestor<CheckLayer>(table);
        const CCRect view = table->getViewRect();
        CCNode* container = table->getContainer();
        if (container && container->getChildrenCount() > 0 && table->getDataSource()) {
            for (CCObject* c : container->getChildren()->data()) {
                auto* cell = dynamic_cast<CCTableViewCell*>(c);
                if (!cell || !cell->isVisible()) continue;
                const CCSize size = table->getDataSource()->tableCellSizeForIndex(table, cell->getIdx());
                const CCPoint a = container->convertToWorldSpace(cell->getPosition());
                const CCPoint b =
                    container->convertToWorldSpace(cell->getPosition() + CCPoint(size.width, size.height));
                const float x0 = std::max(std::min(a.x, b.x), view.getMinX());
                const float y0 = std::max(std::min(a.y, b.y), view.getMinY());
                const float x1 = std::min(std::max(a.x, b.x), view.getMaxX());
                const float y1 = std::min(std::max(a.y, b.y), view.getMaxY());
                if (x1 <= x0 || y1 <= y0) continue;
                out.push_back({name + "/cell " + std::to_string(cell->getIdx()),
                               CCRect(x0, y0, x1 - x0, y1 - y0), registered ? touches->priorityOf(table) : 0,
                               servedAt(table), registered, node, true});
            }
        }
    }
    if (node->getChildrenCount() == 0) return;
    for (CCObject* c : node->getChildren()->data()) collect(static_cast<CCNode*>(c), name, out);
}

class ScreenLayoutTest : public DemoScreensTest, public ::testing::WithParamInterface<ScreenAt> {
protected:
    ScreenLayoutTest() : DemoScreensTest(GetParam().width) {}

    // What the player can touch now: the tips, the front dialog (with its top bar), or else
    // the campaign map and the hub; a pushed battle scene as a whole.
    std::vector<Control> controls() {
        std::vector<Control> all;
        RootLayer* root = RootLayer::getInstance();
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        if (!root->getParent() || root->getParent() != scene) {
            collect(scene, "", all);
            return all;
        }
        collect(root->getTipContainer(), "tips", all);
        if (CCNode* dialog = frontDialog()) {
            collect(dialog, "dialog", all);
        } else if (CCNode* map = root->getChildByTag(RootLayer::kCampainMapTag)) {
            collect(map, "map", all);
        } else {
            collect(root->getLayerContainer(), "screens", all);
        }
        return all;
    }
    // Every control inside the window, and none whose centre another control takes first.
    void checkLayout(size_t atLeast) {
        const std::vector<Control> all = controls();
        EXPECT_GE(all.size(), atLeast) << "the screen's controls";
        const CCRect window(-0.5f, -0.5f, width() + 1, 641);
        for (const Control& c : all) {
            if (c.list) continue;  // a list may run past the window; its controls may not
            EXPECT_TRUE(window.containsPoint(c.box.origin) &&
                        window.containsPoint(CCPoint(c.box.getMaxX(), c.box.getMaxY())))
                << describe(c) << " lies outside the window";
            const CCPoint centre(c.box.getMidX(), c.box.getMidY());
            for (const Control& other : all) {
                if (&other == &c || !other.takesTouches || other.served > c.served) continue;
                if (other.list && below(c.node, other.node)) continue;  // a control in a list's own cell
                EXPECT_FALSE(other.box.containsPoint(centre))
                    << describe(c) << " lies under " << describe(other);
            }
        }
    }
};

TEST_P(ScreenLayoutTest, EveryControlLiesInsideTheWindowOverNoOtherAndTheExitCloses) {
    const std::string& screen = GetParam().screen;
    ASSERT_NO_FATAL_FAILURE(open(screen));
    EXPECT_EQ(WzLoading::getCount(), 0);
    ASSERT_NO_FATAL_FAILURE(checkLayout(1));
    CCNode* exit = exitOf(screen);
    if (!exit) return;
    CCNode* before = frontDialog();
    ASSERT_NO_FATAL_FAILURE(tapOn(exit, screen + "'s exit"));
    const auto& stack = RootLayer::getInstance()->getDialogStack();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), before), stack.end()) << "the exit closes " << screen;
    EXPECT_EQ(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr)
        << "the exit's tap opened a dialog";
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the exit's tap started a fight";
    EXPECT_FALSE(logged("battle hand-over")) << "the exit's tap handed a fight over";
}

// While a request is out the loading overlay takes every touch, the top bar's "+" included.
class TopBarUnderLoadingTest : public ScreenLayoutTest {};

TEST_P(TopBarUnderLoadingTest, ThePlusTakesNoTouchWhileTheLoadingOverlayIsUp) {
    server.holdReplies();
    CCNode* mail = child(main->getHub()->getSceneRoot(), MainUILayer::kMailButton);
    ASSERT_NE(mail, nullptr);
    driver.tap(headless::worldCentreOf(mail));
    driver.advanceFrames(1);
    auto* bar = dynamic_cast<WzCommonUI*>(frontDialog());
    ASSERT_NE(bar, nullptr) << "the mailbox stands framed while its list is out";
    ASSERT_GT(WzLoading::getCount(), 0);
    CCNode* gold = child(child(bar->getSceneRoot(), WzCommonUI::kCurrencyGroupTag), WzCommonUI::kGoldAddTagA);
    ASSERT_NE(gold, nullptr);
    driver.tap(headless::worldCentreOf(gold));
    driver.advanceFrames(1);
    EXPECT_EQ(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr)
        << "the exchange opened under the loading overlay";
    server.releaseReplies();
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(WzLoading::getCount(), 0);
    driver.tap(headless::worldCentreOf(gold));
    driver.advanceFrames(1);
    EXPECT_NE(find<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()), nullptr)
        << "once the reply is in, the \"+\" opens the exchange";
}

// The demo's road (the mailbox, the campaign to a fight and a sweep), the hub's other screens,
// and the friends' and challenges' screens.
std::vector<ScreenAt> params() {
    return atBothWidths({"login",     "mailbox",   "mail",       "map",      "stages",  "stage",    "sweep",
                         "picker",    "formation", "fight",      "pause",    "results", "heroes",   "upgrade",
                         "evolution", "equipment", "skills",     "summon",   "bag",     "missions", "album",
                         "settings",  "signin",    "activities", "exchange", "reward",  "friends",  "gifts",
                         "visitors",  "home",      "challenge",  "rob",      "robshop"});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(params()), nameOf);
INSTANTIATE_TEST_SUITE_P(Mailbox, TopBarUnderLoadingTest,
                         ::testing::Values(ScreenAt{960, "mailbox"}, ScreenAt{1136, "mailbox"}), nameOf);

}  // namespace
