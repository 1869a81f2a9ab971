/*
 * Checks the shared shader cache's default programs, their order, and how a program registered
 * from outside joins them. Registration is static and takes a factory function, so it outlives the
 * cache object: purging the cache and asking for it again builds the defaults anew with the extra
 * in its place. A reload replaces the program objects but keeps keys and order. The last test
 * works on a bare program, which must refuse missing sources and then fail to link.
 */
#include "shaders/CCShaderCache.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "shaders/CCGLProgram.h"
#include "shaders/ccShaders.h"

using namespace cocos2d;
using visualtest::LogCapture;

namespace {

struct ShaderCacheTest : ::testing::Test, visualtest::VisualTest {};

// The factory the cache calls to build the extra program. It returns an object made with new, and
// it must set the sources before linking, since linking without them fails. The stock vertex
// source lets the test recognise the result later.
CCGLProgram* makeExtra() {
    CCGLProgram* p = new CCGLProgram();
    p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, "void main() {}");
    p->link();
    return p;
}

TEST_F(ShaderCacheTest, StandardProgramsInTheirOrder) {
    std::vector<std::string> expected = {
        kCCShader_PositionTextureColor,   kCCShader_PositionTextureColorAlphaTest,
        kCCShader_PositionColor,          kCCShader_PositionTexture,
        kCCShader_PositionTexture_uColor, kCCShader_PositionTextureA8Color,
        kCCShader_Position_uColor,        kCCShader_PositionLengthTexureColor};
    // Comparing whole vectors checks the order as well as the set of keys, so adding or moving a
    // default program means updating this list.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programKeys(), expected);
    CCGLProgram* p = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isLinked());
    EXPECT_EQ(p->getDebugName(), kCCShader_PositionTextureColor);
    // The attribute's location has to equal the engine's fixed index, because vertex data is bound
    // by that index and not by looking up the name.
    EXPECT_EQ(p->getAttributes().at(kCCAttributeNameTexCoord),
              static_cast<GLuint>(kCCVertexAttrib_TexCoords));
    LogCapture log;
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey("NoSuchProgram"), nullptr);
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(ShaderCacheTest, RegisteredExtraTakesItsPlaceInTheDefaults) {
    // The second argument names the program that the extra must follow; the key checks after the
    // purge rely on it.
    CCShaderCache::registerDefaultProgram("ExtraAfterAlphaTest", kCCShader_PositionTextureColorAlphaTest,
                                          &makeExtra);
    EXPECT_TRUE(CCShaderCache::isDefaultProgramRegistered("ExtraAfterAlphaTest"));
    // A cache built before the registration would not hold the extra, so it is dropped and the
    // next access builds a new one.
    CCShaderCache::purgeSharedShaderCache();
    std::vector<std::string> keys = CCShaderCache::sharedShaderCache()->programKeys();
    // Stops the test here if the list is too short, since the lines below index up to keys[3].
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[1], kCCShader_PositionTextureColorAlphaTest);
    EXPECT_EQ(keys[2], "ExtraAfterAlphaTest");
    EXPECT_EQ(keys[3], kCCShader_PositionColor);
    CCGLProgram* extra = CCShaderCache::sharedShaderCache()->programForKey("ExtraAfterAlphaTest");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getVertexShaderSource(), ccPositionTextureColor_vert);

    // Reloading rebuilds it under the same key, in the same place.
    CCShaderCache::sharedShaderCache()->reloadDefaultShaders();
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programKeys(), keys);
    EXPECT_NE(CCShaderCache::sharedShaderCache()->programForKey("ExtraAfterAlphaTest"), extra);
}

TEST_F(ShaderCacheTest, ProgramsNeedBothSources) {
    CCGLProgram p;
    LogCapture log;
    EXPECT_FALSE(p.initWithVertexShaderByteArray(nullptr, "x"));
    EXPECT_FALSE(p.initWithVertexShaderByteArray("x", ""));
    EXPECT_FALSE(p.initWithVertexShaderFilename("none.vsh", "none.fsh"));
    // Counted before link is called, so the total covers just the three refused initialisations: a
    // null source, an empty source, and files that do not exist.
    EXPECT_EQ(log.count(), 3u);
    EXPECT_FALSE(p.link());
}

}  // namespace
