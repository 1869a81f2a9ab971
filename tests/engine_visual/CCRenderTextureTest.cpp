/*
 * Drives a render texture through creation, begin, end and saving, then reads the result back as
 * an image to check it. One test saves canvases to disk and decodes the files, another looks at
 * raw pixel bytes before and after a clear, and the last feeds in sizes and names that must be
 * refused. Saved names are relative, so the tests put the writable folder in front of them to find
 * the files. Refusals are checked twice over, by the return value and by the number of captured
 * log lines.
 */
#include "misc_nodes/CCRenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCImage.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct RenderTextureTest : ::testing::Test, visualtest::VisualTest {
    std::string writable() { return CCFileUtils::sharedFileUtils()->getWritablePath(); }
};

TEST_F(RenderTextureTest, SavesAnImageOfItsSizeIntoTheWritableFolder) {
    struct Case {
        const char* name;
        tCCImageFormat format;
        int w, h;
    } cases[] = {{"share.png", kCCImageFormatPNG, 960, 640}, {"shot.jpg", kCCImageFormatJPEG, 31, 17}};
    for (const Case& c : cases) {
        // The 31 by 17 case is odd on both sides, so a canvas rounded up to 32 would be caught
        // when the file's size is compared below.
        CCRenderTexture* rt = CCRenderTexture::create(c.w, c.h, kCCTexture2DPixelFormat_RGBA8888);
        ASSERT_NE(rt, nullptr);
        rt->setPosition(CCPoint(c.w / 2.0f, c.h / 2.0f));
        // Drawing belongs between begin and end. isRendering is checked inside the pair, and the
        // save comes after end, once the canvas is complete.
        rt->begin();
        EXPECT_TRUE(rt->isRendering());
        rt->visit();
        rt->end();
        EXPECT_TRUE(rt->saveToFile(c.name, c.format)) << c.name;
        std::string path = writable() + c.name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        CCImage back;
        ASSERT_TRUE(back.initWithImageFile(
            path.c_str(), c.format == kCCImageFormatPNG ? CCImage::kFmtPng : CCImage::kFmtJpg));
        EXPECT_EQ(back.getWidth(), c.w);
        EXPECT_EQ(back.getHeight(), c.h);
    }
}

TEST_F(RenderTextureTest, HoldsItsClearColour) {
    CCRenderTexture* rt = CCRenderTexture::create(4, 2);
    // newCCImage hands over an image that the caller owns, which is why both images here are
    // released by hand.
    CCImage* blank = rt->newCCImage();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getData()[3], 0);  // transparent until cleared
    blank->release();
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();
    CCImage* red = rt->newCCImage();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getData()[0], 255);
    EXPECT_EQ(red->getData()[1], 0);
    EXPECT_EQ(red->getData()[3], 255);
    // With four bytes a pixel a 4 by 2 canvas holds 32 bytes, so this is index 28, the red byte of
    // the last pixel. It shows that the clear reached the far corner and not just the first pixel.
    EXPECT_EQ(red->getData()[red->getDataLen() - 4], 255);
    red->release();
    // The sprite shows the canvas, flipped as in the engine.
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
    EXPECT_FLOAT_EQ(rt->getSprite()->getScaleY(), -1);
    EXPECT_TRUE(rt->getSprite()->getContentSize().equals(CCSize(4, 2)));
    // The name's extension picks the format.
    EXPECT_TRUE(rt->saveToFile("by_name.jpg"));
    CCImage back;
    ASSERT_TRUE(back.initWithImageFile((writable() + "by_name.jpg").c_str(), CCImage::kFmtJpg));
}

TEST_F(RenderTextureTest, BadSizesAndNamesFailWithALogLine) {
    // Zero, negative and too large are the three ways a side can be refused. The capture is made
    // inside the loop, so its count starts at zero for each side.
    for (int side : {0, -3, 5000}) {
        LogCapture log;
        EXPECT_EQ(CCRenderTexture::create(side, 10), nullptr) << side;
        EXPECT_EQ(log.count(), 1u) << side;
    }
    CCRenderTexture* rt = CCRenderTexture::create(2, 2);
    // One capture spans the three failing saves, so a total of 3 stands for one line per call: an
    // empty name, a folder that does not exist, and a .bmp name passed with the PNG format.
    LogCapture log;
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_FALSE(rt->saveToFile("no/such/folder/x.png", kCCImageFormatPNG));
    EXPECT_FALSE(rt->saveToFile("x.bmp", kCCImageFormatPNG));
    EXPECT_EQ(log.count(), 3u);
}

}  // namespace
