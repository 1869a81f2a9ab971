// Skeletal atlases end to end: atlas files made by the respack converter, in a package or
// on disk, loaded by the factory, their images through the installed texture cache.
#include <gtest/gtest.h>

#include "HookFixture.h"
#include "ResTestSupport.h"
#include "atlasxml.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "dragonbones/Cocos2dxTextureAtlas.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using cocos2d::CCTexture2D;
using cocos2d::CCTextureCache;
using dragonBones::Cocos2dxTextureAtlas;
using restest::Where;

namespace {

// The image path is a bare file name. The tests expect it to be looked up beside the atlas file,
// so "fire_texture.png" named by an atlas in effects/ ends up in the cache as
// "effects/fire_texture.png".
std::string atlasXml(const std::string& name, const std::string& imagePath) {
    return "<TextureAtlas name=\"" + name + "\" imagePath=\"" + imagePath +
           "\"><SubTexture name=\"arm\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
}

// A failed conversion is recorded as a test failure but does not stop the test, which carries on
// with whatever bytes were produced.
std::string atlasXbin(const std::string& name, const std::string& imagePath) {
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(respack::convertAtlasXml(atlasXml(name, imagePath), bytes, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

class AtlasHooksTest : public restest::HookFixture {
protected:
    // Asking for the texture is what brings the image in. Null means either that no atlas has this
    // name or that its image could not be had, so a test expecting null relies on the atlas having
    // loaded.
    CCTexture2D* textureOf(const std::string& atlasName) {
        auto* atlas = static_cast<Cocos2dxTextureAtlas*>(factory.getTextureAtlas(atlasName));
        return atlas ? dynamic_cast<CCTexture2D*>(atlas->getTexture()) : nullptr;
    }

    dragonBones::Cocos2dxFactory factory;
};

}  // namespace

TEST_F(AtlasHooksTest, PackedBinaryAtlasGetsItsWebpTexture) {
    put(Where::kPackage, "qianggou/qianggou_texture.xbin", atlasXbin("qianggou", "qianggou_texture.png"));
    put(Where::kPackage, "qianggou/qianggou_texture.webp", restest::webpBytes(6, 3));
    // The loose XML describes the same atlas under another name. Finding "qianggou" below, with a
    // count of one, shows that the packed binary form was read in its place.
    put(Where::kLoose, "qianggou/qianggou_texture.xml", atlasXml("from_xml", "qianggou_texture.png"));
    start();
    factory.loadTextureAtlasFile("qianggou/qianggou_texture.xml", "");
    ASSERT_EQ(1u, factory.getTextureAtlasCount());
    CCTexture2D* texture = textureOf("qianggou");
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(6u, texture->getPixelsWide());
    // The cache key carries the extension of the file really read, not the ".png" written in the
    // atlas.
    EXPECT_EQ(texture, CCTextureCache::sharedTextureCache()->textureForKey("qianggou/qianggou_texture.webp"));
}

TEST_F(AtlasHooksTest, XmlAtlasOnDiskGetsItsPngTexture) {
    put(Where::kLoose, "effects/fire_texture.xml", atlasXml("fire", "fire_texture.png"));
    // The atlas lies in the resource folder and its image in the writable one, so the two have to
    // be resolved separately.
    put(Where::kWritable, "effects/fire_texture.png", restest::pngBytes(4, 2));
    start();
    factory.loadTextureAtlasFile("effects/fire_texture.xml", "fire");
    CCTexture2D* texture = textureOf("fire");
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(4u, texture->getPixelsWide());
    EXPECT_EQ(texture, CCTextureCache::sharedTextureCache()->textureForKey("effects/fire_texture.png"));
}

// Atlases naming one image share its texture; an atlas whose image is missing has none,
// logged once each time it is asked for.
TEST_F(AtlasHooksTest, SharedAndMissingImages) {
    put(Where::kPackage, "skill/a_texture.xbin", atlasXbin("a", "shared.png"));
    put(Where::kPackage, "skill/b_texture.xbin", atlasXbin("b", "shared.png"));
    put(Where::kPackage, "skill/shared.png", restest::pngBytes(4, 2));
    put(Where::kPackage, "skill/c_texture.xbin", atlasXbin("c", "missing.png"));
    start();
    for (const char* file : {"skill/a_texture.xml", "skill/b_texture.xml", "skill/c_texture.xml"}) {
        factory.loadTextureAtlasFile(file, "");
    }
    ASSERT_NE(nullptr, textureOf("a"));
    EXPECT_EQ(textureOf("a"), textureOf("b"));
    EXPECT_EQ(1u, CCTextureCache::sharedTextureCache()->count());
    // Capture starts after the three atlases are loaded, so the single line can only come from
    // asking for the missing texture.
    restest::LogCapture log;
    EXPECT_EQ(nullptr, textureOf("c"));
    EXPECT_EQ(1u, log.lines().size());
}
