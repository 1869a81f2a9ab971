/*
 * Checks the sizes, line origins and dump text of CCLabelTTF and the cell-based sizes of
 * CCLabelAtlas. Expected numbers are worked out by hand, from the font size for text labels and
 * from the cell size for atlas labels, so a change to either rule breaks several tables at once.
 * The atlas tests register a picture through assets before they create a label from it, and the
 * dump test runs a scene through driver and searches the printed node tree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct LabelTest : ::testing::Test, visualtest::VisualTest {};

// Sizes from the text metric: narrow characters advance half the font size, wide ones the
// whole size, and a line is 1.25 font sizes high.
TEST_F(LabelTest, TTFSizeComesFromTheTextMetric) {
    // In "ab\ncdef" at size 10 the longer line sets the width, 4 × 5 = 20, and two lines of 12.5
    // make 25. In "aaaa bbbb cccc" one word is 20 wide but two with their space are 45, over the
    // limit of 30, so three lines come out. Five wide characters in a width of 25 split two, two
    // and one.
    struct Case {
        const char* text;
        float fontSize;
        CCSize dimensions;
        CCSize expected;
        size_t lines;
    } cases[] = {
        {"abc", 20, CCSizeZero, CCSize(30, 25), 1},
        {"你好", 24, CCSizeZero, CCSize(48, 30), 1},
        {"ab\ncdef", 10, CCSizeZero, CCSize(20, 25), 2},
        {"", 30, CCSizeZero, CCSize(0, 0), 0},
        // A width limit breaks lines; height 0 takes the lines' height.
        {"aaaa bbbb cccc", 10, CCSize(30, 0), CCSize(30, 37.5f), 3},
        // Both dimensions given: the box is the label.
        {"x", 10, CCSize(100, 40), CCSize(100, 40), 1},
        {"一二三四五", 10, CCSize(25, 0), CCSize(25, 37.5f), 3},
    };
    for (const Case& c : cases) {
        CCLabelTTF* label =
            CCLabelTTF::create(c.text, "Arial", c.fontSize, c.dimensions, kCCTextAlignmentLeft);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->getContentSize().equals(c.expected))
            << c.text << ": " << label->getContentSize().width << "x" << label->getContentSize().height;
        EXPECT_EQ(label->getTextLayout().lines.size(), c.lines) << c.text;
    }
}

TEST_F(LabelTest, ChangesReMeasure) {
    CCLabelTTF* label = CCLabelTTF::create("12", "FZLTHJW--GB1-0", 24);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(24, 30)));
    EXPECT_EQ(label->getHorizontalAlignment(), kCCTextAlignmentCenter);
    label->setString("1234");
    EXPECT_TRUE(label->getContentSize().equals(CCSize(48, 30)));
    EXPECT_STREQ(label->getString(), "1234");
    label->setFontSize(10);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(20, 12.5f)));
    // Four characters are 20 wide, so a limit of 10 gives two lines of 12.5.
    label->setDimensions(CCSize(10, 0));
    EXPECT_TRUE(label->getContentSize().equals(CCSize(10, 25)));
    // Null counts as the empty string: no lines are left, so the height drops to 0 while the width
    // stays at the limit of 10.
    label->setString(nullptr);
    EXPECT_STREQ(label->getString(), "");
    label->enableStroke(ccBLACK, 2);
    label->enableShadow(CCSize(1, -1), 0.5f, 1);
    EXPECT_TRUE(label->isStrokeEnabled());
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_TRUE(label->getContentSize().equals(CCSize(10, 0)));  // decorations do not resize
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheBox) {
    // Box 40 × 50; the text "ab" is 10 wide and one 12.5-high line at size 10.
    struct Case {
        CCTextAlignment h;
        CCVerticalTextAlignment v;
        // Lower-left corner of the line in the box, y upwards. The free width 40 − 10 = 30 gives x
        // = 0, 15 or 30, and the free height 50 − 12.5 = 37.5 gives y = 37.5, 18.75 or 0.
        CCPoint origin;
    } cases[] = {
        {kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, CCPoint(0, 37.5f)},
        {kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCPoint(15, 18.75f)},
        {kCCTextAlignmentRight, kCCVerticalTextAlignmentBottom, CCPoint(30, 0)},
    };
    for (const Case& c : cases) {
        CCLabelTTF* label = CCLabelTTF::create("ab", "Arial", 10, CCSize(40, 50), c.h, c.v);
        CCPoint o = label->lineOrigin(0);
        EXPECT_TRUE(o.equals(c.origin)) << c.h << "/" << c.v << ": " << o.x << "," << o.y;
    }
}

TEST_F(LabelTest, DumpShowsTheText) {
    CCScene* scene = CCScene::create();
    CCLabelTTF* label = CCLabelTTF::create("EXP:\"3\"/10", "Arial-BoldMT", 20);
    label->setTag(7);
    label->setColor(ccc3(79, 35, 0));
    scene->addChild(label);
    scene->addChild(CCLabelTTF::create("两行\n文字", "FZLTHJW--GB1-0", 24));
    driver.runScene(scene);
    std::string dump = driver.dumpScene();
    // Quotes and line breaks are escaped, which keeps a label's text on one line of the dump. Ten
    // characters of 10 make the width of 100.
    EXPECT_NE(dump.find("CCLabelTTF tag=7 z=0 visible=1 pos=(0,0) size=(100,25) color=(79,35,0) opacity=255 "
                        "text=\"EXP:\\\"3\\\"/10\" font=\"Arial-BoldMT\" size=20 "),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("text=\"两行\\n文字\""), std::string::npos) << dump;
}

TEST_F(LabelTest, AtlasSizeIsCharactersTimesCell) {
    assets.png("public/levelNumber.png", 190, 25);
    struct Case {
        const char* text;
        CCSize expected;
    } cases[] = {{"7", CCSize(19, 25)}, {"120", CCSize(57, 25)}, {"", CCSize(0, 25)}};
    // The picture holds 190 / 19 = 10 cells in a row. An empty atlas label still has the cell's
    // height, unlike an empty text label.
    for (const Case& c : cases) {
        CCLabelAtlas* label = CCLabelAtlas::create(c.text, "public/levelNumber.png", 19, 25, '0');
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->getContentSize().equals(c.expected)) << c.text;
        EXPECT_EQ(label->getItemsPerRow(), 10u);
        EXPECT_EQ(label->getMapStartChar(), static_cast<unsigned>('0'));
    }
    CCLabelAtlas* label = CCLabelAtlas::create("1", "public/levelNumber.png", 19, 25, '0');
    label->setString("12345");
    EXPECT_TRUE(label->getContentSize().equals(CCSize(95, 25)));
    EXPECT_STREQ(label->getString(), "12345");
    EXPECT_NE(label->describe().find("text=\"12345\" charMap=public/levelNumber.png"), std::string::npos);
}

TEST_F(LabelTest, AtlasFromAConfigurationList) {
    assets.png("fonts/digits.png", 100, 20);
    CCPlistValue config = CCPlistValue::dict();
    config.set("version", CCPlistValue::integer(1));
    // Named without its folder: the picture is found beside the plist, in fonts/.
    config.set("textureFilename", CCPlistValue::string("digits.png"));
    config.set("itemWidth", CCPlistValue::integer(10));
    config.set("itemHeight", CCPlistValue::integer(20));
    // 48 is the code of '0', the character of the first cell.
    config.set("firstChar", CCPlistValue::integer(48));
    assets.plist("fonts/digits.plist", config);
    CCLabelAtlas* label = CCLabelAtlas::create("42", "fonts/digits.plist");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(20, 20)));
}

TEST_F(LabelTest, AtlasWithoutItsMapFails) {
    assets.png("m.png", 10, 10);
    struct Case {
        const char* what;
        // Creation is wrapped in a function so that it runs inside the loop, once that case's
        // LogCapture is listening. Since m.png exists, the zero cell case can fail for its width
        // alone.
        std::function<CCLabelAtlas*()> make;
    } cases[] = {
        {"missing map", [] { return CCLabelAtlas::create("1", "missing.png", 10, 10, '0'); }},
        {"zero cell", [] { return CCLabelAtlas::create("1", "m.png", 0, 10, '0'); }},
        {"missing list", [] { return CCLabelAtlas::create("1", "missing.plist"); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        EXPECT_EQ(log.count(), 1u) << c.what;
    }
}

}  // namespace
