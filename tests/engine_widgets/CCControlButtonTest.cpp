/*
 * Checks the button control through its public interface: its size, its look per state, its
 * reaction to touches, and how it copes with null pictures and labels. Most tests put a button on
 * a Stage, change its state or send touches through the stage's driver, and read the result from
 * the button's children and from a HandlerScreen that records the events it hears. Backgrounds are
 * told apart by the debug names given to their sprite frames. Several tests run a table of cases,
 * with SCOPED_TRACE naming the failing one.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "testing/WidgetDriver.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::HandlerScreen;
using widgettest::Stage;

namespace {

// A frame of a blank texture, named for the dumps.
CCSpriteFrame* blankFrame(const char* name, float w = 60, float h = 30) {
    // The texture starts with the reference from new and is handed to the pool before the frame is
    // made, so the caller has nothing to release. Null pixel data is enough, since the tests look
    // at names and sizes, not at the picture.
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned int>(w),
                          static_cast<unsigned int>(h), CCSizeMake(w, h));
    texture->autorelease();
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRectMake(0, 0, w, h));
    frame->setDebugName(name);
    return frame;
}

// Expected sizes are measured from a label with the same text and font, so the tests don't depend
// on the metrics of a particular font.
CCSize labelSize(const char* text, float fontSize) {
    return CCLabelTTF::create(text, "Arial", fontSize)->getContentSize();
}

// Gives an empty string when there is no background or it has no frame. Returning std::string
// makes EXPECT_EQ compare the characters rather than two pointers.
std::string backgroundName(CCControlButton* button) {
    CCScale9Sprite* sprite = button->getBackgroundSprite();
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getDebugName() : "";
}

// Without a preferred size the box is the title plus a margin on both sides. With one, each zero
// side takes the title's own length without margins, so (0, 40) gives title.width x 40, while zero
// on both sides brings the margins back.
TEST(CCControlButtonTest, TheBackgroundFollowsTheTitleOrThePreferredSize) {
    const CCSize title = labelSize("OK", 20);
    // An empty measurement would leave the expected boxes with margins alone, and nothing would
    // show that the size follows the title.
    ASSERT_GT(title.width, 0);
    struct Case {
        const char* name;
        CCSize preferred;
        bool setPreferred;
        CCSize content;
    } cases[] = {
        {"title plus margins", CCSizeZero, false,
         CCSizeMake(title.width + 2 * kCCControlButtonMarginLR, title.height + 2 * kCCControlButtonMarginTB)},
        {"preferred size", CCSizeMake(148, 75), true, CCSizeMake(148, 75)},
        {"a zero side takes the title's", CCSizeMake(0, 40), true, CCSizeMake(title.width, 40)},
        {"a zero preferred size follows the title again", CCSizeZero, true,
         CCSizeMake(title.width + 2 * kCCControlButtonMarginLR, title.height + 2 * kCCControlButtonMarginTB)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCControlButton* button = stage.add(CCControlButton::create("OK", "Arial", 20));
        if (c.setPreferred) {
            // A different size goes in first, so the second call has to replace a value already in
            // force. This matters most for the zero size, which must undo it.
            button->setPreferredSize(CCSizeMake(200, 200));
            button->setPreferredSize(c.preferred);
        }
        EXPECT_TRUE(button->getContentSize().equals(c.content))
            << button->getContentSize().width << "x" << button->getContentSize().height;
        EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(c.content));
        // Title and background are both centred in the box: for 148 x 75 the middle is (74, 37.5).
        CCPoint middle(c.content.width / 2, c.content.height / 2);
        EXPECT_TRUE(button->getTitleLabel()->getPosition().equals(middle));
        EXPECT_TRUE(button->getBackgroundSprite()->getPosition().equals(middle));
        EXPECT_TRUE(button->getAnchorPoint().equals(ccp(0.5f, 0.5f)));
        EXPECT_STREQ("OK", dynamic_cast<CCLabelTTF*>(button->getTitleLabel())->getString());
    }
}

TEST(CCControlButtonTest, EachStateShowsItsOwnLookOrTheNormalOne) {
    Stage stage;
    CCControlButton* button =
        stage.add(CCControlButton::create(CCScale9Sprite::createWithSpriteFrame(blankFrame("n"))));
    button->setPreferredSize(CCSizeMake(148, 75));
    button->setBackgroundSpriteFrameForState(blankFrame("h"), CCControlStateHighlighted);
    button->setBackgroundSpriteFrameForState(blankFrame("d"), CCControlStateDisabled);
    // Titles and colours are given for normal and disabled only, which leaves the highlighted
    // state to borrow the normal ones.
    button->setTitleForState(CCString::create("tab"), CCControlStateNormal);
    button->setTitleForState(CCString::create("current"), CCControlStateDisabled);
    button->setTitleColorForState(ccc3(125, 65, 1), CCControlStateNormal);
    button->setTitleColorForState(ccWHITE, CCControlStateDisabled);

    // The steps run in order on one button, so each also checks that nothing of the previous look
    // is left behind.
    struct Step {
        const char* name;
        bool enabled;
        bool highlighted;
        CCControlState state;
        const char* background;
        const char* title;
        ccColor3B colour;
    } steps[] = {
        {"normal", true, false, CCControlStateNormal, "n", "tab", ccc3(125, 65, 1)},
        {"highlighted falls back to the normal title", true, true, CCControlStateHighlighted, "h", "tab",
         ccc3(125, 65, 1)},
        {"disabled", false, false, CCControlStateDisabled, "d", "current", ccWHITE},
        {"enabled again", true, false, CCControlStateNormal, "n", "tab", ccc3(125, 65, 1)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        button->setEnabled(s.enabled);
        if (s.highlighted) button->setHighlighted(true);
        EXPECT_EQ(s.state, button->getState());
        EXPECT_EQ(s.background, backgroundName(button));
        EXPECT_STREQ(s.title, button->getCurrentTitle()->getCString());
        CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabel());
        ASSERT_NE(nullptr, label);
        EXPECT_STREQ(s.title, label->getString());
        EXPECT_TRUE(ccc3BEqual(s.colour, label->getColor()));
        // Only the current background is visible, at the preferred size.
        int visible = 0;
        // Several backgrounds can be children at once, one per state, so the loop counts the
        // visible ones instead of trusting getBackgroundSprite alone.
        for (CCObject* o : button->getChildren()->data()) {
            CCScale9Sprite* sprite = dynamic_cast<CCScale9Sprite*>(o);
            if (sprite && sprite->isVisible()) ++visible;
        }
        EXPECT_EQ(1, visible);
        EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(CCSizeMake(148, 75)));
        // Clears the highlight so that the next step starts from its own enabled flag only.
        if (s.highlighted) button->setHighlighted(false);
    }
    // Replacing a state's background drops the old one.
    unsigned int children = button->getChildrenCount();
    button->setBackgroundSpriteFrameForState(blankFrame("h2"), CCControlStateHighlighted);
    // An unchanged count means one sprite left as the new one came in; a leftover would raise it
    // by one.
    EXPECT_EQ(children, button->getChildrenCount());
    EXPECT_EQ("h2", std::string(button->getBackgroundSpriteForState(CCControlStateHighlighted)
                                    ->getSpriteFrame()
                                    ->getDebugName()));
    // No background was set for the selected state, so the getter answers with the normal one.
    EXPECT_EQ(
        "n",
        std::string(
            button->getBackgroundSpriteForState(CCControlStateSelected)->getSpriteFrame()->getDebugName()));
}

TEST(CCControlButtonTest, APressHighlightsAndZoomsAndALiftInsideFires) {
    struct Case {
        const char* name;
        bool zoom;
        bool enabled;
        float pressedScale;
        bool fires;
    } cases[] = {
        {"zooming", true, true, kCCControlButtonZoomScale, true},
        {"without zoom", false, true, 1.0f, true},
        {"disabled", true, false, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        CCControlButton* button =
            stage.add(CCControlButton::create(CCScale9Sprite::createWithSpriteFrame(blankFrame("n"))));
        button->setPreferredSize(CCSizeMake(100, 50));
        // The anchor is the middle, so the 100 x 50 box covers x 150 to 250 and y 175 to 225. The
        // touch at (160, 180) is inside but well off the centre.
        button->setPosition(ccp(200, 200));  // its middle
        button->setZoomOnTouchDown(c.zoom);
        button->setEnabled(c.enabled);
        HandlerScreen screen;
        button->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onValue),
                                                    CCControlEventTouchUpInside);
        stage.driver().touchDown(ccp(160, 180));
        // Pushed and highlighted are read before any frame runs: they change with the touch
        // itself, while the scale is read only after frames have passed.
        EXPECT_EQ(c.fires, button->isPushed());
        EXPECT_EQ(c.fires, button->isHighlighted());
        // The zoom needs frames to reach its end value, and so does the way back after the lift.
        stage.driver().advanceFrames(2);
        EXPECT_FLOAT_EQ(c.pressedScale, button->getScale());
        stage.driver().touchUp(ccp(160, 180));
        EXPECT_FALSE(button->isPushed());
        stage.driver().advanceFrames(2);
        EXPECT_FLOAT_EQ(1.0f, button->getScale());
        // A disabled button ignores the press, so the lift that follows has nothing to fire.
        EXPECT_EQ(c.fires ? 1u : 0u, screen.heard.size());
    }
}

TEST(CCControlButtonTest, ColourAndOpacityReachEveryBackground) {
    CCControlButton* button = CCControlButton::create(CCScale9Sprite::createWithSpriteFrame(blankFrame("n")));
    // The second background is in place before colour and opacity are set, so both setters must
    // reach a sprite that is not the one shown.
    button->setBackgroundSpriteFrameForState(blankFrame("d"), CCControlStateDisabled);
    button->setColor(ccc3(10, 20, 30));
    button->setOpacity(99);
    for (CCControlState state : {CCControlStateNormal, CCControlStateDisabled}) {
        CCScale9Sprite* sprite = button->getBackgroundSpriteForState(state);
        EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), sprite->getColor()));
        EXPECT_EQ(99, sprite->getOpacity());
    }
}

TEST(CCControlButtonTest, MissingPicturesAndLabelsGiveLogLinesAndAWorkingButton) {
    enginetest::LogCapture log;
    Stage stage;
    // The cast selects the create overload that takes a background sprite.
    CCControlButton* button = stage.add(CCControlButton::create(static_cast<CCScale9Sprite*>(nullptr)));
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(log.contains("no background sprite"));
    CCControlButton* labelled = CCControlButton::create(nullptr, CCScale9Sprite::create());
    ASSERT_NE(nullptr, labelled);
    EXPECT_TRUE(log.contains("no title label"));

    button->setBackgroundSpriteFrameForState(blankFrame("n"), CCControlStateNormal);
    // The null frame comes after a real one for the same state, so the name check below shows that
    // the refused call left "n" in place.
    button->setBackgroundSpriteFrameForState(nullptr, CCControlStateNormal);
    button->setBackgroundSpriteForState(nullptr, CCControlStateHighlighted);
    button->setTitleLabelForState(nullptr, CCControlStateNormal);
    EXPECT_EQ("n", backgroundName(button));
    EXPECT_TRUE(log.contains("no sprite frame"));

    // Gives the button a known box to tap, to show that it still works after all the refused
    // calls.
    button->setPreferredSize(CCSizeMake(80, 40));
    button->setPosition(ccp(300, 300));
    HandlerScreen screen;
    button->addTargetWithActionForControlEvents(&screen, cccontrol_selector(HandlerScreen::onPointer),
                                                CCControlEventTouchUpInside);
    ASSERT_TRUE(headless::tapControl(stage.driver(), button));
    EXPECT_EQ(1u, screen.heard.size());
}

TEST(CCControlButtonTest, TitleFontsPerState) {
    CCControlButton* button = CCControlButton::create("Go", "Arial", 20);
    button->setTitleTTFForState("FZLTHJW--GB1-0", CCControlStateNormal);
    EXPECT_STREQ("FZLTHJW--GB1-0", button->getTitleTTFForState(CCControlStateNormal));
    // Both setters act on the title label of the normal state; the size is also seen through the
    // highlighted state, which has no label of its own.
    button->setTitleTTFSizeForState(30, CCControlStateNormal);
    EXPECT_FLOAT_EQ(30, button->getTitleTTFSizeForState(CCControlStateNormal));
    EXPECT_FLOAT_EQ(30, button->getTitleTTFSizeForState(CCControlStateHighlighted));  // falls back
    // The new label took the old one's place and shows the state's title.
    EXPECT_STREQ("Go", dynamic_cast<CCLabelTTF*>(button->getTitleLabel())->getString());
    // Changing the font must swap the label, not add another on top, so exactly one may remain
    // among the children.
    int labels = 0;
    for (CCObject* o : button->getChildren()->data()) labels += dynamic_cast<CCLabelTTF*>(o) ? 1 : 0;
    EXPECT_EQ(1, labels);
}

}  // namespace
