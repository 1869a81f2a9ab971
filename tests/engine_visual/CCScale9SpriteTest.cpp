/*
 * Checks how a nine-slice sprite tracks its sizes and insets when it is made, stretched and given
 * a new frame. The fixture writes a plain picture and a sheet with two frames, then loads the
 * sheet so that frame names resolve in the tests. Three sizes are told apart throughout: the
 * original size follows the picture, the content size is what is drawn, and the preferred size is
 * what was last asked for. Creation failures must give null and a single log line.
 */
#include "sprite_nodes/CCScale9Sprite.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using cocos2d::extension::CCScale9Sprite;
using visualtest::LogCapture;

namespace {

struct Scale9SpriteTest : ::testing::Test, visualtest::VisualTest {
    void SetUp() override {
        assets.png("frame.png", 60, 30);
        assets.png("sheet.png", 128, 128);
        // The second frame starts at y 70, below the first one's 65 rows, so the two do not
        // overlap. The pictures are written first because loading the sheet also needs sheet.png.
        assets.sheet("sheet.plist", {{"tab.png", CCRect(0, 0, 146, 65), CCPoint(), CCSize(146, 65)},
                                     {"shut_btn.png", CCRect(0, 70, 50, 50), CCPoint(), CCSize(50, 50)}});
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    }
};

TEST_F(Scale9SpriteTest, StartsAtThePictureSizeAndStretches) {
    // The sprites are built while the array is initialised, so all three exist before the first
    // check. In the second case the original size is the 40 by 20 rect and not the 60 by 30 file.
    struct Case {
        const char* what;
        CCScale9Sprite* sprite;
        CCSize original;
    } cases[] = {
        {"file", CCScale9Sprite::create("frame.png"), CCSize(60, 30)},
        {"file rect insets", CCScale9Sprite::create("frame.png", CCRect(0, 0, 40, 20), CCRect(5, 5, 30, 10)),
         CCSize(40, 20)},
        {"frame name", CCScale9Sprite::createWithSpriteFrameName("shut_btn.png"), CCSize(50, 50)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.what;
        EXPECT_TRUE(c.sprite->getContentSize().equals(c.original)) << c.what;
        EXPECT_TRUE(c.sprite->getPreferredSize().equals(c.original)) << c.what;
        EXPECT_TRUE(c.sprite->getOriginalSize().equals(c.original)) << c.what;
        EXPECT_TRUE(c.sprite->getAnchorPoint().equals(CCPoint(0.5f, 0.5f))) << c.what;
        // Stretching moves the content and preferred sizes together and leaves the original size
        // alone.
        c.sprite->setPreferredSize(CCSize(70, 70));
        EXPECT_TRUE(c.sprite->getContentSize().equals(CCSize(70, 70))) << c.what;
        EXPECT_TRUE(c.sprite->getPreferredSize().equals(CCSize(70, 70))) << c.what;
        EXPECT_TRUE(c.sprite->getOriginalSize().equals(c.original)) << c.what;
    }
}

TEST_F(Scale9SpriteTest, InsetsAndCapInsetsAgree) {
    // A zero rect stands for the whole 60 by 30 picture. The cap rect then leaves 60 - 10 - 40 =
    // 10 on the right and 30 - 5 - 20 = 5 at the bottom.
    CCScale9Sprite* sprite = CCScale9Sprite::create("frame.png", CCRectZero, CCRect(10, 5, 40, 20));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(sprite->getInsetTop(), 5);
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 10);
    EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 5);
    // Changing one inset recomputes the cap rect while the others hold: the width becomes 60 - 10
    // - 20 = 30.
    sprite->setInsetRight(20);
    EXPECT_TRUE(sprite->getCapInsets().equals(CCRect(10, 5, 30, 20)));
    // No insets: the middle third.
    CCScale9Sprite* plain = CCScale9Sprite::create("frame.png");
    // The cap insets keep reading as zero when none were given; the default of 60 / 3 by 30 / 3
    // shows only in the slice rect.
    EXPECT_TRUE(plain->getCapInsets().equals(CCRectZero));
    EXPECT_TRUE(plain->getCenterSliceRect().equals(CCRect(20, 10, 20, 10)));
}

TEST_F(Scale9SpriteTest, NewFrameKeepsTheSize) {
    CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrameName("tab.png");
    sprite->setPreferredSize(CCSize(146, 65));
    // Setting the content size directly does not touch the preferred size, which is why the
    // description below still reports (146,65) after the size became 100 by 40.
    sprite->setContentSize(CCSize(100, 40));
    sprite->setSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("shut_btn.png"));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(100, 40)));
    EXPECT_TRUE(sprite->getOriginalSize().equals(CCSize(50, 50)));
    sprite->setColor(ccc3(125, 65, 1));
    sprite->setOpacity(128);
    // Searching for a fragment leaves the rest of the description free to change, but the order
    // and spacing of these fields are fixed by it.
    EXPECT_NE(sprite->describe().find("color=(125,65,1) opacity=128 frame=shut_btn.png preferred=(146,65)"),
              std::string::npos)
        << sprite->describe();
}

TEST_F(Scale9SpriteTest, MissingPictureGivesNullWithOneLogLine) {
    // The index picks the way of creation: by file, by frame name, or from a null frame. A fresh
    // capture each round keeps the counts apart.
    for (int i = 0; i < 3; ++i) {
        LogCapture log;
        CCScale9Sprite* s = i == 0   ? CCScale9Sprite::create("none.png")
                            : i == 1 ? CCScale9Sprite::createWithSpriteFrameName("none.png")
                                     : CCScale9Sprite::createWithSpriteFrame(nullptr);
        EXPECT_EQ(s, nullptr) << i;
        EXPECT_EQ(log.count(), 1u) << i;
    }
    // Creation with no arguments is not a failure: it gives a sprite without a picture.
    EXPECT_NE(CCScale9Sprite::create(), nullptr);
}

}  // namespace
