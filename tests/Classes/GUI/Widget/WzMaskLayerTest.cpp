// The mask: a full-window colour layer that, as made, takes no touches; switched on by a
// caller it claims the touches inside it at -228.
#include "WzMaskLayer.h"

#include "WidgetTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCScale9Sprite.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

class Pressed : public CCObject {
public:
    // The control passes the sender and the event, and neither matters here, so one target can
    // serve any button and a test reads the count alone.
    void onPress(CCObject*, unsigned int) { ++count; }
    int count = 0;
};

class WzMaskLayerTest : public widgettest::WidgetTest {
protected:
    // A button at the window centre with the given priority, in a popup in the tip container.
    CCControlButton* popupButton(CCNode* popup, int priority, Pressed* target) {
        // The sprite has no art, so the size comes from the preferred size: 100 by 60 about (480,
        // 320) covers x 430 to 530 and y 290 to 350. A tap at the button's position therefore
        // lands on it.
        CCControlButton* button = CCControlButton::create(CCScale9Sprite::create());
        button->setPreferredSize(CCSize(100, 60));
        button->setPosition(CCPoint(480, 320));
        // Each test calls this before its layer joins the scene, so the priority is already in
        // place when the button enters and starts taking touches.
        button->setTouchPriority(priority);
        button->addTargetWithActionForControlEvents(target, cccontrol_selector(Pressed::onPress),
                                                    CCControlEventTouchUpInside);
        popup->addChild(button);
        return button;
    }
};

TEST_F(WzMaskLayerTest, BothFactoriesGiveAFullWindowLayerWithTouchesOff) {
    // The two rows differ in alpha as well as colour: the plain factory gives 150, while the
    // coloured one takes its opacity from the colour's fourth value, so 0 there must stay 0.
    struct Case {
        WzMaskLayer* mask;
        ccColor3B colour;
        int opacity;
    } cases[] = {{WzMaskLayer::create(), ccc3(0, 0, 0), 150},
                 {WzMaskLayer::createMaskWithColor(ccc4(20, 40, 60, 0)), ccc3(20, 40, 60), 0}};
    for (const Case& c : cases) {
        ASSERT_NE(c.mask, nullptr);
        EXPECT_EQ(c.mask->getContentSize().width, 960);
        EXPECT_EQ(c.mask->getContentSize().height, 640);
        EXPECT_EQ(c.mask->getColor().r, c.colour.r);
        EXPECT_EQ(c.mask->getColor().b, c.colour.b);
        EXPECT_EQ(c.mask->getOpacity(), c.opacity);
        EXPECT_FALSE(c.mask->isTouchEnabled()) << "as made, a mask takes no touches";
        EXPECT_EQ(c.mask->getTouchPriority(), WzMaskLayer::kTouchPriority);
    }
}

TEST_F(WzMaskLayerTest, APopupOverAMaskGetsItsTouchesAndSoDoesTheScreenBelow) {
    Pressed popupTarget, screenTarget;
    CCLayer* popup = CCLayer::create();
    popup->addChild(WzMaskLayer::create());
    popupButton(popup, -20, &popupTarget);
    RootLayer::getInstance()->addTipDialog(popup, false, 0);
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(popupTarget.count, 1) << "a control at -20 above the mask works";

    // Nothing of the mask's own: a touch beside the popup's button goes on down.
    CCLayer* screen = CCLayer::create();
    CCControlButton* below = popupButton(screen, 1, &screenTarget);
    // Moved away from the centre, clear of the popup's button, so this tap can reach it only by
    // passing the mask that covers the whole window.
    below->setPosition(CCPoint(100, 100));
    RootLayer::getInstance()->pushLayer(screen, 0);
    driver.tap(CCPoint(100, 100));
    EXPECT_EQ(screenTarget.count, 1);
    // The mask logs each touch it is offered, so the missing line shows its handler was not asked
    // at all, rather than asked and declining.
    EXPECT_FALSE(logged("WzMaskLayer ccTouchBegan"));
}

TEST_F(WzMaskLayerTest, SwitchedOnItClaimsTouchesInsideItAtItsPriority) {
    Pressed ahead, behind;
    CCLayer* popup = CCLayer::create();
    WzMaskLayer* mask = WzMaskLayer::create();
    // Switched on while still outside the scene, so the handler registers when the popup enters,
    // at the priority the mask holds then.
    mask->setTouchEnabled(true);
    popup->addChild(mask);
    // Lower numbers are served first, which makes the order -300, the mask's -228, then -100.
    popupButton(popup, -100, &behind);
    CCControlButton* first = popupButton(popup, -300, &ahead);
    first->setPosition(CCPoint(800, 500));
    RootLayer::getInstance()->addTipDialog(popup, false, 0);

    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(behind.count, 0) << "-100 comes after the mask's -228";
    EXPECT_TRUE(logged("WzMaskLayer ccTouchBegan"));
    driver.tap(CCPoint(800, 500));
    EXPECT_EQ(ahead.count, 1) << "-300 is served before the mask";

    // The field alone changes: the registered handler keeps -228 until it registers again.
    mask->setTouchPriority(-50);
    EXPECT_EQ(mask->getTouchPriority(), -50);
    // Were -50 in force, the button at -100 would now come first and count this tap. The count
    // staying at 0 shows the old registration still decides.
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(behind.count, 0);
}

TEST_F(WzMaskLayerTest, ItsHandlerGoesWithIt) {
    CCLayer* popup = CCLayer::create();
    WzMaskLayer* mask = WzMaskLayer::create();
    mask->setTouchEnabled(true);
    popup->addChild(mask);
    RootLayer::getInstance()->addTipDialog(popup, false, 0);
    RootLayer::getInstance()->removeTip();
    Pressed target;
    CCLayer* screen = CCLayer::create();
    // This button sits at priority 1 under the area the mask covered. A handler left behind at
    // -228 would take the tap first and the count would stay 0.
    popupButton(screen, 1, &target);
    RootLayer::getInstance()->pushLayer(screen, 0);
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(target.count, 1);
}

}  // namespace
