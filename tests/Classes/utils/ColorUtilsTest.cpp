/*
 * Tests the grey shader program that ColorUtils puts on sprites: its place among the cached
 * programs and its sources, then that greying a sprite and undoing it restores both its program
 * and the scene dump. Each test makes its own headless driver before it touches the shader cache
 * or a scene.
 */
#include "ColorUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccShaders.h"
#include "testing/TestDriver.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

// The texture gets a size but no pixels. The sprite retains it, so release() drops only the
// reference that new gave; the sprite itself is autoreleased.
CCSprite* makeSprite() {
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

TEST(ColorUtilsTest, GreyProgramIsADefaultAfterTheAlphaTestProgram) {
    headless::TestDriver driver;
    std::vector<std::string> keys = CCShaderCache::sharedShaderCache()->programKeys();
    // A missing key gives keys.size() instead of an index, so the ASSERT_LT has to come before the
    // comparisons of neighbours.
    auto at = [&](const char* key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    ASSERT_LT(at(kShaderPositionTextureGray), static_cast<long>(keys.size()));
    EXPECT_EQ(at(kShaderPositionTextureGray), at(kCCShader_PositionTextureColorAlphaTest) + 1);
    EXPECT_EQ(at(kCCShader_PositionColor), at(kShaderPositionTextureGray) + 1);

    CCGLProgram* grey = CCShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureGray);
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(grey->isLinked());
    EXPECT_EQ(grey->getVertexShaderSource(), ccPositionTextureColor_vert);
    EXPECT_NE(grey->getFragmentShaderSource().find("vec3(0.299, 0.587, 0.114)"), std::string::npos);
    EXPECT_EQ(grey->getAttributes().size(), 3u);
    ColorUtils::registerGrayProgram();  // again: nothing changes
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kShaderPositionTextureGray), grey);
}

TEST(ColorUtilsTest, GreyAndBackLeavesTheSpriteAsItWas) {
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();
    CCSprite* sprite = makeSprite();
    sprite->setColor(ccc3(10, 20, 30));
    scene->addChild(sprite);
    driver.runScene(scene);
    CCGLProgram* before = sprite->getShaderProgram();
    // The dump is compared as a whole at the end, so a leftover in anything it prints fails the
    // test, not only a wrong program.
    std::string dumpBefore = driver.dumpScene();

    ColorUtils::AddColorGray(sprite);
    EXPECT_EQ(sprite->getShaderProgram()->getDebugName(), kShaderPositionTextureGray);
    EXPECT_NE(driver.dumpScene().find("shader=ShaderPositionTextureGray"), std::string::npos);
    EXPECT_TRUE(ccc3BEqual(sprite->getColor(), ccc3(10, 20, 30)));  // kept, only not applied

    ColorUtils::RemoveColorGray(sprite);
    EXPECT_EQ(sprite->getShaderProgram(), before);
    EXPECT_EQ(driver.dumpScene(), dumpBefore);

    // Null has to be accepted by both calls; returning without a crash is the whole check.
    ColorUtils::AddColorGray(nullptr);
    ColorUtils::RemoveColorGray(nullptr);
}

}  // namespace
