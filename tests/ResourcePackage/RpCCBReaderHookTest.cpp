/*
 * Scenes are built in memory, serialised, placed in a package or the writable folder, and read
 * back through a real CCBReader with the hook installed. The small builders at the top nest into a
 * node tree that becomes file bytes. Tests put their files in place, call start() to bring up the
 * manager and hooks, then read by name. Node tags survive the round trip and identify what came
 * back, while captured log lines show which names were asked for and how failures are reported.
 */
#include "RpCCBReaderHook.h"

#include <gtest/gtest.h>

#include "HookFixture.h"
#include "ResTestSupport.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

using cocos2d::CCNode;
using cocos2d::CCSize;
using cocos2d::CCSprite;
using cocos2d::extension::CCBDocument;
using cocos2d::extension::CCBNodeInfo;
using cocos2d::extension::CCBProperty;
using cocos2d::extension::CCBPropType;
using cocos2d::extension::CCBReader;
using cocos2d::extension::CCNodeLoaderLibrary;
using restest::Where;

namespace {

// The values are distinct so that a root or child found by tag cannot be mistaken for a node of
// another scene.
enum SceneTag { kShopRoot = 7, kShopSprite = 8, kShopPart = 9, kPartRoot = 10, kLooseRoot = 11 };

CCBProperty property(const std::string& name, CCBPropType type, cocos2d::extension::CCBValue value) {
    CCBProperty p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    return p;
}

// The tag is appended as an ordinary property after those given, so a node always carries one and
// can be found with getTag or getChildByTag once read.
CCBNodeInfo node(const std::string& className, int tag, std::vector<CCBProperty> properties = {},
                 std::vector<CCBNodeInfo> children = {}) {
    CCBNodeInfo n;
    n.className = className;
    n.properties = std::move(properties);
    n.properties.push_back(property("tag", CCBPropType::Integer, tag));
    n.children = std::move(children);
    return n;
}

std::string scene(const CCBNodeInfo& root) {
    CCBDocument document;
    document.root = root;
    std::vector<unsigned char> bytes = cocos2d::extension::CCBDocumentWriter::write(document);
    return std::string(bytes.begin(), bytes.end());
}

class SceneHookTest : public restest::HookFixture {
protected:
    // The reader is released before the base fixture takes down its own state.
    void TearDown() override {
        if (reader) reader->release();
        HookFixture::TearDown();
    }
    CCNode* read(const char* name) { return reader->readNodeGraphFromFile(name, nullptr, CCSize(960, 640)); }

    // One reader serves all the reads of a test, so a failed or repeated read must not spoil the
    // next one.
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
};

}  // namespace

// A packed scene with a packed sub-scene and a sprite whose frame comes from a packed ".tpb"
// sheet (named by its ".plist") over a texture that exists only as ".webp".
TEST_F(SceneHookTest, ScenesReadThroughThePackagesWithOrWithoutTheirExtension) {
    // The scene names the sheet by its ".plist", though only "bag/bag.tpb" is packed. The sprite
    // gets its frame only if the twin is tried.
    cocos2d::extension::CCBSpriteFrameRef frame{"bag/bag.plist", "a.png"};
    // The sub-scene is referred to as "ccb/part.ccb" while the packed file is "ccb/part.ccbi", so
    // the reader has to map one extension to the other.
    put(Where::kPackage, "ccb/shop.ccbi",
        scene(
            node("CCNode", kShopRoot, {},
                 {node("CCSprite", kShopSprite, {property("displayFrame", CCBPropType::SpriteFrame, frame)}),
                  node("CCBFile", kShopPart,
                       {property("ccbFile", CCBPropType::CCBFile, std::string("ccb/part.ccb"))})})));
    put(Where::kPackage, "ccb/part.ccbi", scene(node("CCNode", kPartRoot)));
    put(Where::kPackage, "bag/bag.tpb", restest::tpbSheet({{"a.png", 0, 0, 2, 2, 0, 0, false, 2, 2}}));
    // The width of 6 is checked on the sprite's texture below, which ties it to this image.
    put(Where::kPackage, "bag/bag.webp", restest::webpBytes(6, 3));
    put(Where::kPackage, "ccb/broken.ccbi", "ibcc not a scene");
    start();
    // This one is written after start(), so it is found only if loose files are looked up at the
    // time of the read.
    put(Where::kWritable, "ccb/loose.ccbi", scene(node("CCNode", kLooseRoot)));

    for (const char* name : {"ccb/shop", "ccb/shop.ccbi"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each spelling lets the whole log be compared: finding the ".tpb" and
        // ".webp" twins must add no lines of its own.
        restest::LogCapture log;
        CCNode* root = read(name);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(kShopRoot, root->getTag());
        auto* sprite = dynamic_cast<CCSprite*>(root->getChildByTag(kShopSprite));
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ("a.png", sprite->getDisplayFrameName());
        ASSERT_NE(nullptr, sprite->getTexture());
        EXPECT_EQ(6u, sprite->getTexture()->getPixelsWide());
        EXPECT_NE(nullptr, root->getChildByTag(kShopPart));
        // The names read, as asked for: the scene and its sub-scene.
        EXPECT_EQ((std::vector<std::string>{name, "ccb/part.ccbi"}), log.lines());
    }

    ASSERT_NE(nullptr, read("ccb/loose"));
    EXPECT_EQ(kLooseRoot, read("ccb/loose")->getTag());
    struct Bad {
        const char* name;
        const char* logged;
    };
    // The three failures are a file that does not exist, one that exists but cannot be parsed, and
    // an empty name. Each must give null and name its cause in at most two lines.
    for (const Bad& bad :
         {Bad{"ccb/none", "ccb/none.ccbi"}, Bad{"ccb/broken", "broken"}, Bad{"", "no scene"}}) {
        SCOPED_TRACE(bad.name);
        restest::LogCapture log;
        EXPECT_EQ(nullptr, read(bad.name));
        EXPECT_TRUE(log.contains(bad.logged));
        EXPECT_LE(log.lines().size(), 2u);
    }
    // A null name is refused with a null result, just as an empty one is.
    EXPECT_EQ(nullptr, reader->readNodeGraphFromFile(nullptr, nullptr, CCSize(960, 640)));
}

// Unbound, the hook hands over to the engine's own route.
TEST_F(SceneHookTest, UnboundHookUsesTheEngineRoute) {
    put(Where::kPackage, "ccb/shop.ccbi", scene(node("CCNode", kShopRoot)));
    start();
    EXPECT_EQ(manager.get(), cocos2d::RpCCBReaderHook::getManager());
    // Destroying the manager unbinds the hook. The scene exists only in a package, so the engine's
    // route cannot find it, and the log shows that this route adds ".ccbi" to the name too.
    manager.reset();
    EXPECT_EQ(nullptr, cocos2d::RpCCBReaderHook::getManager());
    restest::LogCapture log;
    EXPECT_EQ(nullptr, read("ccb/shop"));
    EXPECT_TRUE(log.contains("ccb/shop.ccbi"));
}

// A frame missing from a sheet loaded through its ".tpb" twin is reported by the name the
// scene gave; a sheet that failed to load has said so already.
TEST_F(SceneHookTest, AFrameMissingFromATwinSheetIsReportedOnce) {
    // The two sprites fail differently: the first names a sheet that loads but lacks the frame,
    // the second a sheet that does not exist.
    cocos2d::extension::CCBSpriteFrameRef missing{"bag/bag.plist", "missing.png"};
    cocos2d::extension::CCBSpriteFrameRef absentSheet{"none/none.plist", "a.png"};
    put(Where::kPackage, "ccb/shop.ccbi",
        scene(node(
            "CCNode", kShopRoot, {},
            {node("CCSprite", kShopSprite, {property("displayFrame", CCBPropType::SpriteFrame, missing)}),
             node("CCSprite", kShopPart,
                  {property("displayFrame", CCBPropType::SpriteFrame, absentSheet)})})));
    put(Where::kPackage, "bag/bag.tpb", restest::tpbSheet({{"a.png", 0, 0, 2, 2, 0, 0, false, 2, 2}}));
    put(Where::kPackage, "bag/bag.webp", restest::webpBytes(6, 3));
    start();
    restest::LogCapture log;
    // The scene still loads when neither sprite gets its frame; a missing picture does not fail
    // the read.
    ASSERT_NE(nullptr, read("ccb/shop"));
    EXPECT_TRUE(log.contains("no frame missing.png in bag/bag.plist"));
    EXPECT_FALSE(log.contains("no frame a.png")) << "the missing sheet was reported as such";
    EXPECT_TRUE(log.contains("none/none.plist"));
}
