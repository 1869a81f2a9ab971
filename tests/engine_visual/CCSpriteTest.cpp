/*
 * Checks what a sprite takes from its picture or frame and what it reports back: size, trim
 * offset, frame name, dump text and held references. The fixture writes one plain picture and a
 * sheet with a trimmed and an untrimmed frame, and loads the sheet so that sprites can be made by
 * frame name. Content size follows the untrimmed original, while the offset position says where
 * the trimmed part sits inside it. Changing the frame, the flips or the texture rect has to update
 * these values on a living sprite. Creation failures give null and one log line, but a sprite
 * without a picture is valid.
 */
#include "sprite_nodes/CCSprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct SpriteTest : ::testing::Test, visualtest::VisualTest {
    void SetUp() override {
        assets.png("hero.png", 40, 30);
        assets.png("sheet.png", 64, 64);
        // "trim.png" is a 20×10 picture trimmed out of a 30×20 original, shifted right by 2.
        assets.sheet("sheet.plist", {{"trim.png", CCRect(4, 8, 20, 10), CCPoint(2, 0), CCSize(30, 20)},
                                     {"full.png", CCRect(0, 32, 16, 16), CCPoint(), CCSize(16, 16)}});
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    }
};

TEST_F(SpriteTest, SizeAndOffsetFollowTheFrame) {
    CCSprite* whole = CCSprite::create("hero.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->getContentSize().equals(CCSize(40, 30)));
    EXPECT_TRUE(whole->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(whole->getTextureRect().equals(CCRect(0, 0, 40, 30)));

    // With a rect the content size comes from the rect, not from the 40 by 30 file.
    CCSprite* part = CCSprite::create("hero.png", CCRect(5, 5, 10, 12));
    EXPECT_TRUE(part->getContentSize().equals(CCSize(10, 12)));

    struct Case {
        bool flipX, flipY;
        CCPoint offset;
    } cases[] = {
        // (30 - 20) / 2 + 2 = 7 across, (20 - 10) / 2 = 5 up; a flip mirrors the trim offset.
        {false, false, CCPoint(7, 5)},
        {true, false, CCPoint(3, 5)},
        {false, true, CCPoint(7, 5)},
    };
    for (const Case& c : cases) {
        CCSprite* trimmed = CCSprite::createWithSpriteFrameName("trim.png");
        ASSERT_NE(trimmed, nullptr);
        // The flips are set after creation, so the setters must bring the offset up to date.
        // Flipped across, it is (30 - 20) / 2 - 2 = 3. The trim has no vertical shift, so flipping
        // up and down leaves 5.
        trimmed->setFlipX(c.flipX);
        trimmed->setFlipY(c.flipY);
        EXPECT_TRUE(trimmed->getContentSize().equals(CCSize(30, 20)));
        EXPECT_TRUE(trimmed->getOffsetPosition().equals(c.offset))
            << c.flipX << c.flipY << " " << trimmed->getOffsetPosition().x;
        EXPECT_EQ(trimmed->getDisplayFrameName(), "trim.png");
    }
}

TEST_F(SpriteTest, DisplayFrameSwitchesAndIsRecognised) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("full.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("full.png")));
    // Both frames lie on the same texture, so telling them apart has to rest on more than the
    // texture.
    EXPECT_FALSE(sprite->isFrameDisplayed(frames->spriteFrameByName("trim.png")));

    sprite->setDisplayFrame(frames->spriteFrameByName("trim.png"));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("trim.png")));
    EXPECT_TRUE(sprite->getContentSize().equals(CCSize(30, 20)));

    // The returned frame describes the sprite's present state. Its offset is the trim shift (2,0)
    // from the sheet, not the computed offset position (7,5), so it can be given to another sprite
    // unchanged.
    CCSpriteFrame* shown = sprite->displayFrame();
    EXPECT_TRUE(shown->getRect().equals(CCRect(4, 8, 20, 10)));
    EXPECT_TRUE(shown->getOffset().equals(CCPoint(2, 0)));
    EXPECT_TRUE(shown->getOriginalSize().equals(CCSize(30, 20)));
    EXPECT_EQ(shown->getTexture(), sprite->getTexture());

    // A plain texture rect is no longer a named frame.
    sprite->setTextureRect(CCRect(0, 0, 2, 2));
    EXPECT_EQ(sprite->getDisplayFrameName(), "");
    EXPECT_FALSE(sprite->isFrameDisplayed(frames->spriteFrameByName("trim.png")));
}

TEST_F(SpriteTest, MissingPicturesGiveNullWithOneLogLine) {
    // Creation is wrapped in functions so that it runs inside the loop, after the capture exists.
    // Sprites built directly in the array would log before anything was counting.
    struct Case {
        const char* what;
        std::function<CCSprite*()> make;
    } cases[] = {
        {"file", [] { return CCSprite::create("nope.png"); }},
        {"file rect", [] { return CCSprite::create("nope.png", CCRect(0, 0, 1, 1)); }},
        {"frame name", [] { return CCSprite::createWithSpriteFrameName("nope.png"); }},
        {"null frame", [] { return CCSprite::createWithSpriteFrame(nullptr); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        EXPECT_EQ(log.count(), 1u) << c.what;
    }
    // An empty sprite is a valid node.
    CCSprite* empty = CCSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_TRUE(empty->getContentSize().equals(CCSizeZero));
}

// Three sprites cover the forms a dump entry can take: a named frame, a plain texture, and no
// picture at all.
TEST_F(SpriteTest, DumpShowsFrameFlipsColourAndShader) {
    CCScene* scene = CCScene::create();
    CCSprite* framed = CCSprite::createWithSpriteFrameName("full.png");
    framed->setTag(3);
    framed->setFlipX(true);
    framed->setColor(ccc3(1, 2, 3));
    framed->setOpacity(100);
    scene->addChild(framed);
    CCSprite* textured = CCSprite::create("hero.png");
    // A program other than the usual one is set so that the entry has a shader name to show.
    textured->setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    scene->addChild(textured);
    scene->addChild(CCSprite::create());
    // The dump takes no scene argument, so the scene has to be running before it is asked for.
    driver.runScene(scene);
    std::string dump = driver.dumpScene();
    // The text is matched as one run, so the order and spacing of the fields matter. The size is
    // that of the frame, 16 by 16, and the flip follows the frame name.
    EXPECT_NE(dump.find("CCSprite tag=3 z=0 visible=1 pos=(0,0) size=(16,16) color=(1,2,3) opacity=100 "
                        "frame=full.png flipX "),
              std::string::npos)
        << dump;
    EXPECT_NE(
        dump.find(
            "size=(40,30) color=(255,255,255) opacity=255 texture=hero.png shader=ShaderPositionColor "),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find(" empty "), std::string::npos) << dump;
}

TEST_F(SpriteTest, HoldsItsTextureAndProgram) {
    CCSprite* sprite = CCSprite::create("hero.png");
    CCTexture2D* texture = sprite->getTexture();
    // Keeps the sprite alive across the pool drain, which would otherwise free it along with its
    // hold on the texture. The release at the end balances it.
    sprite->retain();
    driver.advanceFrames(1);  // drains the pool
    // Takes away the texture cache's reference, so whatever count is left belongs to the sprite.
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    EXPECT_EQ(texture->retainCount(), 1u);  // the sprite's
    EXPECT_EQ(sprite->getShaderProgram(),
              CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    sprite->release();
}

}  // namespace
