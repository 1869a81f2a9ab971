/*
 * Checks the edit box: typing, the length limit, what its labels show, when its keyboard opens and
 * how a session ends. The typeText helper taps the box to open the keyboard and enters the text
 * one character at a time, while other tests call openKeyboard and insertText themselves. A
 * Journal set as delegate writes each callback into one list, so the tests can compare both the
 * content and the order of what was reported. Text is UTF-8, and lengths and deletions go by whole
 * characters, not bytes.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "testing/WidgetDriver.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Stage;

namespace {

// The change line uses the text passed in, while end and return read the box at the moment of the
// call, so the journal also shows whether the box was up to date by then.
class Journal : public CCEditBoxDelegate {
public:
    void editBoxEditingDidBegin(CCEditBox*) override { lines.push_back("begin"); }
    void editBoxEditingDidEnd(CCEditBox* box) override {
        lines.push_back(std::string("end:") + box->getText());
    }
    void editBoxTextChanged(CCEditBox*, const std::string& text) override {
        lines.push_back("change:" + text);
    }
    void editBoxReturn(CCEditBox* box) override { lines.push_back(std::string("return:") + box->getText()); }
    std::vector<std::string> lines;
};

// A 300 x 60 box centred at (400, 300).
CCEditBox* makeBox(Journal* journal) {
    // The box is autoreleased and has to be added to a stage to live on. It covers x 250 to 550
    // and y 270 to 330.
    CCEditBox* box = CCEditBox::create(CCSizeMake(300, 60), CCScale9Sprite::create());
    box->setPosition(ccp(400, 300));
    box->setDelegate(journal);
    return box;
}

typedef std::vector<std::string> Lines;

TEST(CCEditBoxTest, TypingTellsTheDelegateBeginChangesEndAndReturn) {
    Stage stage;
    Journal journal;
    CCEditBox* box = stage.add(makeBox(&journal));
    ASSERT_TRUE(headless::typeText(stage.driver(), box, "ab名"));
    // The extra parentheses are needed because the macro would otherwise split the braced list at
    // its commas. One change is reported per character, and the end of editing comes before the
    // return.
    EXPECT_EQ((Lines{"begin", "change:a", "change:ab", "change:ab名", "end:ab名", "return:ab名"}),
              journal.lines);
    EXPECT_STREQ("ab名", box->getText());
    EXPECT_FALSE(box->isEditing());

    // Without the return key the session stays open for more typing.
    journal.lines.clear();
    ASSERT_TRUE(headless::typeText(stage.driver(), box, "c", false));
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(box->deleteBackward());
    EXPECT_TRUE(box->deleteBackward());  // a whole character of three bytes
    // Closing the keyboard reports the end but no return, which only the return key sends.
    box->closeKeyboard();
    EXPECT_EQ((Lines{"begin", "change:ab名c", "change:ab名", "change:ab", "end:ab"}), journal.lines);
}

// With a limit of 4, "名字ab12" gets in as 名, 字, a and b, and then 1 and 2 are refused, which makes
// four changes. After "xyz" only one more character fits. Zero and negative limits switch the
// check off.
TEST(CCEditBoxTest, TheMaximumLengthCountsUtf8Characters) {
    struct Case {
        const char* name;
        int maxLength;
        const char* before;
        const char* typed;
        const char* after;
        size_t changes;
    } cases[] = {
        {"wide characters count one each", 4, "", "名字ab12", "名字ab", 4},
        {"no limit", 0, "", "名字ab12", "名字ab12", 6},
        {"negative means no limit", -1, "", "abc", "abc", 3},
        {"text set before counts", 4, "xyz", "名字", "xyz名", 1},
        {"already full", 2, "abc", "d", "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Journal journal;
        CCEditBox* box = stage.add(makeBox(&journal));
        box->setMaxLength(c.maxLength);
        // Text set from code may exceed the limit, as "abc" does with a limit of 2; after that
        // nothing more can be typed.
        box->setText(c.before);  // not limited, not reported
        EXPECT_TRUE(journal.lines.empty());
        ASSERT_TRUE(headless::typeText(stage.driver(), box, c.typed));
        EXPECT_STREQ(c.after, box->getText());
        size_t changes = 0;
        // Seven is the length of the prefix "change:", so begin, end and return lines are not
        // counted.
        for (const std::string& line : journal.lines) changes += line.compare(0, 7, "change:") == 0 ? 1 : 0;
        EXPECT_EQ(c.changes, changes);
    }
    // An insertion that would pass the limit is refused whole.
    Stage stage;
    Journal journal;
    CCEditBox* box = stage.add(makeBox(&journal));
    box->setMaxLength(3);
    box->openKeyboard();
    // "abcd" is not cut to "abc"; the refusal leaves the box empty, so the next call still has
    // room for three characters.
    EXPECT_FALSE(box->insertText("abcd"));
    EXPECT_TRUE(box->insertText("abc"));
    EXPECT_STREQ("abc", box->getText());
}

TEST(CCEditBoxTest, TheLabelsShowTheTextMaskedForPasswordsOrThePlaceholder) {
    struct Case {
        const char* name;
        const char* text;
        bool password;
        const char* shown;  // what the visible label says
        bool placeholder;
    } cases[] = {
        {"empty shows the placeholder", "", false, "昵称", true},
        {"text", "abc", false, "abc", false},
        {"password", "名a1", true, "***", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Journal journal;
        CCEditBox* box = stage.add(makeBox(&journal));
        box->setPlaceHolder("昵称");
        if (c.password) box->setInputFlag(kEditBoxInputFlagPassword);
        box->setText(c.text);
        std::vector<std::string> visible;
        for (CCObject* o : box->getChildren()->data()) {
            CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(o);
            // Empty labels are passed over even when visible, so the list holds what a player can
            // read, and exactly one entry is expected.
            if (label && label->isVisible() && *label->getString()) visible.push_back(label->getString());
        }
        EXPECT_EQ((Lines{c.shown}), visible);
        EXPECT_STREQ(c.text, box->getText());
        // The masked form has one star per character: "名a1" is five bytes but gives three stars.
        // The placeholder is not part of the displayed text, which stays empty for an empty box.
        EXPECT_EQ(c.password ? std::string("***") : std::string(c.text), box->getDisplayedText());
        EXPECT_NE(std::string::npos,
                  stage.driver().dumpScene().find(std::string("text=\"") + box->getDisplayedText()));
    }
}

TEST(CCEditBoxTest, TheKeyboardOpensOnlyForATapThatReachesTheBox) {
    struct Wall : CCLayer {
        bool ccTouchBegan(CCTouch*, CCEvent*) override { return true; }
    };
    struct Case {
        const char* name;
        bool covered;
        bool enabled;
        bool visible;
        bool opens;
    } cases[] = {
        {"free", false, true, true, true},
        {"covered by a modal layer", true, true, true, false},
        {"disabled", false, false, true, false},
        {"hidden", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::LogCapture log;
        Stage stage;
        Journal journal;
        CCEditBox* box = stage.add(makeBox(&journal));
        box->setEnabled(c.enabled);
        box->setVisible(c.visible);
        if (c.covered) {
            Wall* wall = new Wall();
            wall->init();
            wall->autorelease();
            wall->setTouchMode(kCCTouchesOneByOne);
            // Puts the wall ahead of the box, so it claims the tap that would have opened the
            // keyboard.
            wall->setTouchPriority(-100);
            wall->setTouchEnabled(true);
            stage.add(wall);
        }
        EXPECT_EQ(c.opens, headless::typeText(stage.driver(), box, "x"));
        EXPECT_EQ(c.opens ? "x" : "", std::string(box->getText()));
        // When the keyboard stays shut the delegate must hear nothing at all, not even a begin.
        EXPECT_EQ(c.opens, !journal.lines.empty());
        if (!c.opens) {
            EXPECT_TRUE(log.contains("did not open its keyboard"));
        }
    }
}

TEST(CCEditBoxTest, KeysWithoutAKeyboardAndBadTextDoNothing) {
    enginetest::LogCapture log;
    Stage stage;
    Journal journal;
    CCEditBox* box = stage.add(makeBox(&journal));
    // No session is open yet, so each of these keys must leave both the text and the journal as
    // they were.
    EXPECT_FALSE(box->insertText("a"));
    EXPECT_FALSE(box->deleteBackward());
    box->pressReturn();
    box->closeKeyboard();
    EXPECT_TRUE(journal.lines.empty());
    box->openKeyboard();
    // The second call finds the session already open and must not report another begin; the single
    // line checked below shows it.
    box->openKeyboard();
    EXPECT_FALSE(box->insertText("\xff\xfe"));
    EXPECT_FALSE(box->insertText(""));
    EXPECT_TRUE(log.contains("not UTF-8"));
    // There is nothing to delete in an empty box, so the call fails and reports no change.
    EXPECT_FALSE(box->deleteBackward());
    EXPECT_EQ((Lines{"begin"}), journal.lines);
    // Null counts as empty text.
    box->setText(nullptr);
    box->setPlaceHolder(nullptr);
    EXPECT_STREQ("", box->getText());
    // A byte that is not valid UTF-8 becomes an element of its own, and the split goes on after
    // it. The literal is written in two parts because "\xffb" would be read as one longer hex
    // escape.
    EXPECT_EQ((std::vector<std::string>{"a", "\xe5\x90\x8d", "\xff", "b"}), CCEditBox::characters("a名\xff"
                                                                                                  "b"));
}

TEST(CCEditBoxTest, ABoxLeavingTheSceneEndsItsSessionQuietly) {
    Stage stage;
    Journal journal;
    CCEditBox* box = stage.add(makeBox(&journal));
    // Keeps the box alive after its parent lets go of it, so its state can still be read.
    box->retain();
    ASSERT_TRUE(headless::typeText(stage.driver(), box, "ab", false));
    box->removeFromParentAndCleanup(true);
    EXPECT_FALSE(box->isEditing());
    // Leaving the scene closes the session without an end line, unlike closeKeyboard.
    EXPECT_EQ((Lines{"begin", "change:a", "change:ab"}), journal.lines);
    box->release();
}

TEST(CCEditBoxTest, ABoxIsAFixedSizeButtonThatDoesNotZoomAndKeepsItsSettings) {
    Stage stage;
    Journal journal;
    CCEditBox* box = stage.add(makeBox(&journal));
    EXPECT_TRUE(box->getContentSize().equals(CCSizeMake(300, 60)));
    EXPECT_FALSE(box->getZoomOnTouchDown());
    EXPECT_EQ(kEditBoxInputModeSingleLine, box->getInputMode());
    EXPECT_EQ(kEditBoxInputFlagInitialCapsAllCharacters, box->getInputFlag());
    EXPECT_EQ(kKeyboardReturnTypeDefault, box->getReturnType());
    // The values set here differ from the defaults read above, so a setter without effect would
    // show.
    box->setInputMode(kEditBoxInputModeNumeric);
    box->setReturnType(kKeyboardReturnTypeDone);
    box->setFontColor(ccBLACK);
    box->setPlaceholderFontColor(ccRED);
    box->setFont("Arial", 24);
    EXPECT_EQ(kEditBoxInputModeNumeric, box->getInputMode());
    EXPECT_EQ(kKeyboardReturnTypeDone, box->getReturnType());
    EXPECT_TRUE(ccc3BEqual(ccBLACK, box->getFontColor()));
    EXPECT_TRUE(ccc3BEqual(ccRED, box->getPlaceholderFontColor()));
    // The text starts at the inset, halfway up.
    box->setText("abc");
    int found = 0;
    for (CCObject* o : box->getChildren()->data()) {
        CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(o);
        // The box may hold other labels, such as the one for the placeholder, so the text label is
        // found by what it says.
        if (label && label->isVisible() && std::string(label->getString()) == "abc") {
            ++found;
            // The height 30 is half of the box's 60.
            EXPECT_TRUE(label->getPosition().equals(ccp(kCCEditBoxTextInset, 30)));
            EXPECT_FLOAT_EQ(24, label->getFontSize());
            EXPECT_TRUE(ccc3BEqual(ccBLACK, label->getColor()));
        }
    }
    EXPECT_EQ(1, found);
    // A tap in the middle of the box opens the keyboard, and the scale must stay at 1.
    stage.driver().tap(ccp(400, 300));
    EXPECT_TRUE(box->isEditing());
    EXPECT_FLOAT_EQ(1.0f, box->getScale());
}

}  // namespace
