// A dialog or screen takes every touch inside it, whatever lies beneath: on a window 960 and 1136
// wide, each dialog or screen that can stand above a top bar, the campaign map's frame, another
// screen or the loading overlay's charge is opened as the player opens it. Then at the centre of
// every control beneath it that it covers a touch begins, the one that takes it is read from the
// touch dispatcher, and the touch is cancelled; the clock runs on after each. Every "+" of a top
// bar beneath is then tapped as the player taps it: none opens an exchange or shows a "full" tip.
#include "DemoScreens.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using namespace demoscreens;

bool under(CCNode* node, CCNode* ancestor) {
    for (CCNode* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

std::string pathOf(CCNode* node) {
    std::string path;
    for (CCNode* n = node; n; n = n->getParent())
        path = std::string("/") + n->typeName() + "#" + std::to_string(n->getTag()) + path;
    return path;
}

// A control as the dispatcher meets it: the control, or the menu of a menu item.
struct Control {
    CCNode* node;
    CCTouchDelegate* handler;
};

// Every shown, enabled and registered control below `node`.
void collect(CCNode* node, std::vector<Control>& out) {
    if (!node || !node->isVisible()) return;
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    if (auto* control = dynamic_cast<CCControl*>(node)) {
        if (touches->isRegistered(control) && control->isEnabled()) out.push_back({node, control});
    } else if (auto* item = dynamic_cast<CCMenuItem*>(node)) {
        auto* menu = dynamic_cast<CCMenu*>(node->getParent());
        if (menu && touches->isRegistered(menu) && menu->isTouchEnabled() && item->isEnabled())
            out.push_back({node, menu});
    }
    if (node->getChildrenCount() == 0) return;
    for (CCObject* c : node->getChildren()->data()) collect(static_cast<CCNode*>(c), out);
}

bool showsText(CCNode* node, const char* text) {
    if (!node || !node->isVisible()) return false;
    if (auto* label = dynamic_cast<CCLabelTTF*>(node))
        if (std::string(label->getString()) == text) return true;
    if (node->getChildrenCount() == 0) return false;
    for (CCObject* c : node->getChildren()->data())
        if (showsText(static_cast<CCNode*>(c), text)) return true;
    return false;
}

int confirmDialogs() {
    int n = 0;
    CCNode* tips = RootLayer::getInstance()->getTipContainer();
    if (tips->getChildrenCount() == 0) return 0;
    for (CCObject* c : tips->getChildren()->data())
        if (dynamic_cast<WzConfirmDialog*>(c)) ++n;
    return n;
}

// The screen opens once a run (the demo's summon gives one new hero): what closes it ends the
// run.
bool opensOnce(const std::string& screen) {
    return screen == "reveal";
}

class LayeredTouchTest : public DemoScreensTest, public ::testing::WithParamInterface<ScreenAt> {
protected:
    LayeredTouchTest() : DemoScreensTest(GetParam().width) {}

    void TearDown() override {
        server.releaseReplies();
        repliesHeld = false;
        ASSERT_NO_FATAL_FAILURE(settle());
        DemoScreensTest::TearDown();
    }

    // The screen the player sees on top: the loading overlay, else the newest shown tip
    // dialog, else the front dialog, else the map, else the newest screen.
    static CCNode* lastShown(CCNode* container) {
        if (!container || container->getChildrenCount() == 0) return nullptr;
        container->sortAllChildren();
        CCNode* last = nullptr;
        for (CCObject* c : container->getChildren()->data())
            if (static_cast<CCNode*>(c)->isVisible()) last = static_cast<CCNode*>(c);
        return last;
    }
    CCNode* topScreen() {
        RootLayer* root = RootLayer::getInstance();
        for (CCNode* container : {root->getLoadingContainer(), root->getTipContainer()})
            if (CCNode* top = lastShown(container)) return top;
        if (CCNode* dialog = frontDialog()) return dialog;
        if (CCNode* map = root->getChildByTag(RootLayer::kCampainMapTag)) return map;
        return lastShown(root->getLayerContainer());
    }
    // The part of the window the top screen covers.
    static CCRect area(CCNode* top) {
        CCRect box = worldBox(top);
        if (box.size.width > 0 && box.size.height > 0) return box;
        if (top->getChildrenCount() == 0) return box;
        for (CCObject* c : top->getChildren()->data()) {
            CCNode* child = static_cast<CCNode*>(c);
            if (!child->isVisible()) continue;
            const CCRect b = worldBox(child);
            if (box.size.width <= 0) {
                box = b;
                continue;
            }
            const float x0 = std::min(box.getMinX(), b.getMinX()), y0 = std::min(box.getMinY(), b.getMinY());
            const float x1 = std::max(box.getMaxX(), b.getMaxX()), y1 = std::max(box.getMaxY(), b.getMaxY());
            box = CCRect(x0, y0, x1 - x0, y1 - y0);
        }
        return box;
    }
    // The controls beneath the top screen, inside what it covers.
    std::vector<Control> beneath(CCNode* top) {
        std::vector<Control> all, out;
        collect(CCDirector::sharedDirector()->getRunningScene(), all);
        const CCRect covered = area(top);
        for (const Control& c : all)
            if (!under(c.node, top) && covered.containsPoint(headless::worldCentreOf(c.node)))
                out.push_back(c);
        return out;
    }
    // The "+" of the top bars beneath (frames and the hub's own), inside what the top covers and
    // on none of its controls.
    std::vector<CCNode*> plusesBeneath(CCNode* top) {
        std::vector<Control> mine;
        collect(top, mine);
        std::vector<CCNode*> out;
        for (const Control& c : beneath(top)) {
            CCNode* group = c.node->getParent();
            const bool framePlus =
                group &&
                dynamic_cast<WzCommonUI*>(group->getParent() ? group->getParent()->getParent() : nullptr) &&
                (group->getTag() == WzCommonUI::kCurrencyGroupTag ||
                 group->getTag() == WzCommonUI::kEnergyGroupTag);
            const bool hubPlus =
                main && c.node->getParent() == main->getHub()->getSceneRoot() &&
                (c.node->getTag() == MainUILayer::kGoldAddA || c.node->getTag() == MainUILayer::kGoldAddB);
            if (!framePlus && !hubPlus) continue;
            const CCPoint centre = headless::worldCentreOf(c.node);
            bool onTop = false;
            for (const Control& m : mine) onTop = onTop || worldBox(m.node).containsPoint(centre);
            if (!onTop) out.push_back(c.node);
        }
        return out;
    }
    void reopen() {
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeCampainMapLayer();
        driver.advanceFrames(2);
        ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
    }
};

TEST_P(LayeredTouchTest, NothingBeneathTakesATouchInsideTheScreenAbove) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
    CCNode* top = topScreen();
    ASSERT_NE(top, nullptr);
    std::vector<Control> lower = beneath(top);
    EXPECT_FALSE(lower.empty()) << "something stands beneath " << GetParam().screen;
    // Those served first first: what would take a touch before the screen above.
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    auto byPriority = [touches](const Control& a, const Control& b) {
        return touches->priorityOf(a.handler) < touches->priorityOf(b.handler);
    };
    std::stable_sort(lower.begin(), lower.end(), byPriority);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const Control& c = lower[i];
        // Every handler beneath, by its address: a claimant may be gone after the touch (a
        // popup that closes on it), so claimants are only compared.
        std::map<CCTouchDelegate*, std::string> beneathTop;
        for (CCTouchDelegate* handler : touches->targetedDelegatesInOrder()) {
            CCNode* node = dynamic_cast<CCNode*>(handler);
            if (node && !under(node, top)) beneathTop[handler] = pathOf(node);
        }
        const std::string where = pathOf(c.node);
        const CCPoint at = headless::worldCentreOf(c.node);
        driver.touchDown(at);
        for (CCTouchDelegate* taker : touches->lastClaimants())
            EXPECT_EQ(beneathTop.count(taker), 0u)
                << where << " at (" << at.x << "," << at.y << "): the touch went to " << beneathTop[taker]
                << ", beneath " << pathOf(top);
        driver.touchCancel(at);
        driver.advanceSeconds(0.5);
        if (topScreen() == top) continue;
        if (opensOnce(GetParam().screen)) return;
        // The touch closed the screen above: open it again for the rest.
        ASSERT_NO_FATAL_FAILURE(reopen());
        top = topScreen();
        lower = beneath(top);
        std::stable_sort(lower.begin(), lower.end(), byPriority);
    }

    for (std::size_t i = 0;; ++i) {
        top = topScreen();
        const std::vector<CCNode*> pluses = plusesBeneath(top);
        if (i >= pluses.size()) break;
        const int dialogs = confirmDialogs();
        const CCPoint at = headless::worldCentreOf(pluses[i]);
        driver.tap(at);
        ASSERT_NO_FATAL_FAILURE(letRun());
        SCOPED_TRACE(pathOf(pluses[i]));
        EXPECT_LE(confirmDialogs(), dialogs) << "a \"+\" beneath opened an exchange";
        EXPECT_FALSE(showsText(CCDirector::sharedDirector()->getRunningScene(), WzCommonUI::kEnergyFullTip));
        EXPECT_FALSE(
            showsText(CCDirector::sharedDirector()->getRunningScene(), WzCommonUI::kRobEnergyFullTip));
        if (topScreen() == top) continue;
        if (opensOnce(GetParam().screen)) return;
        ASSERT_NO_FATAL_FAILURE(reopen());
    }
}

std::vector<ScreenAt> params() {
    return atBothWidths({// Over the campaign map's frame.
                         "stages", "stage", "picker", "sweep", "mapchallenge", "maprob", "maprobshop",
                         "mapexchange",
                         // Over a top bar or the hub.
                         "mailbox", "mail", "exchange", "heroes", "rostercard", "hubcard", "upgrade",
                         "evolution", "equipment", "skills", "itempopup", "summon", "reveal", "bag",
                         "missions", "album", "settings", "signin", "activities", "reward", "friends",
                         "gifts", "visitors", "home", "robpanel", "challenge", "rob", "robshop",
                         // A confirm dialog under the loading overlay.
                         "exchangeinflight"});
}

INSTANTIATE_TEST_SUITE_P(Screens, LayeredTouchTest, ::testing::ValuesIn(params()), nameOf);

}  // namespace
