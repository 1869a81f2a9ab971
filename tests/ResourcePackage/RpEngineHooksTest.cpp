#include "RpEngineHooks.h"

#include <gtest/gtest.h>

#include "HookFixture.h"
#include "ResTestSupport.h"
#include "RpSpriteFrameCache.h"
#include "RpTextureCache.h"
#include "platform/CCFileUtils.h"
#include "textures/CCImage.h"

using cocos2d::CCFileUtils;
using cocos2d::CCImage;
using cocos2d::CCSpriteFrameCache;
using cocos2d::CCTextureCache;
using cocos2d::RpSpriteFrameCache;
using cocos2d::RpTextureCache;
using restest::Where;

namespace {

class EngineHooksInstallTest : public restest::HookFixture {};

}  // namespace

// Resolution goes through the manager alone: the writable folder first, then the
// resource folder, else the name unchanged. Packed assets have no path.
TEST_F(EngineHooksInstallTest, FullPathForFilenameResolvesThroughTheManager) {
    put(Where::kPackage, "packed.png", "p");
    put(Where::kLoose, "both.png", "bundle");
    put(Where::kWritable, "both.png", "writable");
    put(Where::kLoose, "bundle.png", "bundle");
    start();
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    utils->addSearchPath((root.path() / "staging").string().c_str());  // the engine's own: not used
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"both.png", (root.path() / "data/both.png").string()},
        {"bundle.png", (root.path() / "bundle/bundle.png").string()},
        {"packed.png", "packed.png"},
        {"nowhere/none.png", "nowhere/none.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.path, utils->fullPathForFilename(c.name)) << c.name;
}

// Images are read through the manager, packages first; a missing one fails with one line.
TEST_F(EngineHooksInstallTest, ImagesReadPackagesFirst) {
    put(Where::kPackage, "main/gold.png", restest::pngBytes(4, 2));
    put(Where::kLoose, "main/gold.png", restest::pngBytes(8, 8));
    start();
    CCImage packed;
    ASSERT_TRUE(packed.initWithImageFile("main/gold.png", CCImage::kFmtPng));
    EXPECT_EQ(4, packed.getWidth());
    restest::LogCapture log;
    CCImage missing;
    EXPECT_FALSE(missing.initWithImageFile("main/none.png", CCImage::kFmtPng));
    EXPECT_EQ(1u, log.lines().size());
}

// initialize installs the hooks; a destroyed manager leaves them unbound, loading as the
// engine does (no ".webp" fallback, no packages); installing again binds fresh caches.
TEST_F(EngineHooksInstallTest, InstallAndUnbind) {
    put(Where::kPackage, "main/gold.webp", restest::webpBytes(6, 3));
    put(Where::kLoose, "loose/silver.webp", restest::webpBytes(6, 3));
    start();
    auto* textures = dynamic_cast<RpTextureCache*>(CCTextureCache::sharedTextureCache());
    auto* frames = dynamic_cast<RpSpriteFrameCache*>(CCSpriteFrameCache::sharedSpriteFrameCache());
    ASSERT_NE(nullptr, textures);
    ASSERT_NE(nullptr, frames);
    EXPECT_EQ(manager.get(), textures->getManager());
    EXPECT_EQ(manager.get(), frames->getManager());
    EXPECT_EQ(manager.get(), CCFileUtils::sharedFileUtils()->getFileSource());
    EXPECT_NE(nullptr, textures->addImage("main/gold.png"));

    manager.reset();
    EXPECT_EQ(textures, CCTextureCache::sharedTextureCache());
    EXPECT_EQ(nullptr, textures->getManager());
    EXPECT_EQ(nullptr, frames->getManager());
    EXPECT_EQ(nullptr, CCFileUtils::sharedFileUtils()->getFileSource());
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath((root.path() / "bundle").string());
    EXPECT_EQ(nullptr, textures->addImage("loose/silver.png"));
    EXPECT_NE(nullptr, textures->addImage("loose/silver.webp"));

    cocos2d::RpResourceManager other;
    cocos2d::RpEngineHooks::install(&other);
    auto* fresh = dynamic_cast<RpTextureCache*>(CCTextureCache::sharedTextureCache());
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(textures, fresh);
    EXPECT_EQ(&other, fresh->getManager());
    EXPECT_EQ(0u, fresh->count());
}
