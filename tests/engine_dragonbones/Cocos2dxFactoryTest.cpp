/*
 * Checks how the factory turns an atlas file name into a registered texture atlas, and how an
 * atlas gets its image. The fixture points the shared settings at a temporary folder, start()
 * packs the given assets and brings up the resource manager, and the tests then ask for .xml names
 * and look at what was registered. A packed .xbin twin is preferred to the .xml, which is read
 * from disk. The last test needs no files: it drives one atlas through a fake image loader and
 * follows the texture's reference count.
 */
#include "dragonbones/Cocos2dxFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RpResourceManager.h"
#include "ResTestSupport.h"
#include "Settings.h"
#include "TempDir.h"
#include "cocoa/CCObject.h"
#include "dragonbones/Cocos2dxTextureAtlas.h"
#include "dragonbones/TextureAtlasData.h"
#include "dragonbones/XBinDataParser.h"

using dragonBones::Cocos2dxFactory;
using dragonBones::Cocos2dxTextureAtlas;
using dragonBones::Rectangle;
using dragonBones::TextureAtlasData;
namespace fs = std::filesystem;

namespace {

// The result goes straight into the map given to start() as file content. The encoding is checked
// with EXPECT_TRUE because an ASSERT returns without a value and cannot be used in a function that
// returns a string.
std::string xbin(const std::string& name, const std::string& imagePath,
                 const std::map<std::string, Rectangle>& rects) {
    TextureAtlasData data;
    data.name = name;
    data.imagePath = imagePath;
    for (const auto& r : rects) data.addRect(r.first, r.second);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(dragonBones::XBinDataParser::encode(data, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Gives null for a name that is not registered. The data stays with its atlas, so callers must not
// delete it.
const TextureAtlasData* atlasData(Cocos2dxFactory& factory, const std::string& name) {
    auto* atlas = static_cast<Cocos2dxTextureAtlas*>(factory.getTextureAtlas(name));
    return atlas ? atlas->getTextureAtlasData() : nullptr;
}

// Packed assets and loose files in a bundle folder, served through the resource manager
// installed as the engine's file source.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings object is shared by the whole process, so both paths are set before start()
        // initializes the manager and cleared in TearDown before the next test.
        wz::Settings::instance().set("paths.resources", (root.path() / "bundle").string());
        wz::Settings::instance().set("paths.writable", (root.path() / "data").string());
    }
    void TearDown() override {
        manager.reset();
        wz::Settings::instance().set("paths.resources", "");
        wz::Settings::instance().set("paths.writable", "");
    }
    void start(const std::map<std::string, std::string>& packed) {
        if (!packed.empty()) {
            ASSERT_TRUE(restest::packAssets(packed, (root.path() / "staging").string(),
                                            (root.path() / "bundle").string()));
        }
        // With an empty map nothing has been packed, so the folder may not exist yet; an existing
        // one is left as it is.
        fs::create_directories(root.path() / "bundle");
        manager = std::make_unique<cocos2d::RpResourceManager>();
        manager->initialize();
    }

    wztest::TempDir root;
    std::unique_ptr<cocos2d::RpResourceManager> manager;
    Cocos2dxFactory factory;
};

// The stored name and the rectangle differ from those of the binary twin, "qianggou" with (5, 6,
// 7, 8), so the registered result tells which of the two files was read.
const char kXml[] =
    "<TextureAtlas name=\"qianggou_xml\" imagePath=\"qianggou_texture.png\">"
    "<SubTexture name=\"part\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></TextureAtlas>";

}  // namespace

TEST_F(FactoryTest, BinaryTwinInAPackageWinsOverTheXml) {
    root.write("bundle/qianggou/qianggou_texture.xml", kXml);
    start({{"qianggou/qianggou_texture.xbin",
            xbin("qianggou", "qianggou_texture.png", {{"part", Rectangle(5, 6, 7, 8)}})}});
    factory.loadTextureAtlasFile("qianggou/qianggou_texture.xml", "ignored");
    // A count of one shows that the XML was not loaded beside its twin; it would have added
    // "qianggou_xml".
    EXPECT_EQ(1u, factory.getTextureAtlasCount());
    const TextureAtlasData* data = atlasData(factory, "qianggou");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("qianggou/qianggou_texture.png", data->imagePath);
    EXPECT_EQ(Rectangle(5, 6, 7, 8), *data->getRect("part"));
}

TEST_F(FactoryTest, XmlAloneIsReadFromDiskWithItsFolderPrefixed) {
    root.write("bundle/qianggou/qianggou_texture.xml", kXml);
    start({});
    factory.loadTextureAtlasFile("qianggou/qianggou_texture.xml", "");
    const TextureAtlasData* data = atlasData(factory, "qianggou_xml");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("qianggou/qianggou_texture.png", data->imagePath);
    EXPECT_EQ(Rectangle(1, 2, 3, 4), *data->getRect("part"));
}

TEST_F(FactoryTest, AnAtlasNameAlreadyHeldIsNotLoadedAgain) {
    root.write("bundle/fx/a_texture.xml", kXml);
    // The b file stores the same atlas name as the XML but a different region, so a replacement or
    // a merge would show up as "other".
    start({{"fx/b_texture.xbin", xbin("qianggou_xml", "b.png", {{"other", Rectangle(1, 1, 1, 1)}})},
           {"fx/c_texture.xbin", xbin("shared", "c.png", {})}});
    factory.loadTextureAtlasFile("fx/a_texture.xml", "");
    dragonBones::ITextureAtlas* first = factory.getTextureAtlas("qianggou_xml");
    ASSERT_NE(nullptr, first);
    // In the first pass a and b are turned down because "qianggou_xml" is held, and c is added as
    // "shared". The later passes find both names taken, so the count stays at two.
    for (int i = 0; i < 3; ++i) {
        factory.loadTextureAtlasFile("fx/a_texture.xml", "");
        factory.loadTextureAtlasFile("fx/b_texture.xml", "");  // same stored name, binary route
        factory.loadTextureAtlasFile("fx/c_texture.xml", "");
    }
    EXPECT_EQ(2u, factory.getTextureAtlasCount());
    // The same pointer means that the first atlas was kept, not rebuilt with equal content.
    EXPECT_EQ(first, factory.getTextureAtlas("qianggou_xml"));
    EXPECT_EQ(nullptr, atlasData(factory, "qianggou_xml")->getRect("other"));
}

TEST_F(FactoryTest, StoredNameAndPathRulesOfTheBinaryRoute) {
    // The name stored in the file decides the registration, not the second argument of the load
    // call. The image path gets the folder of the atlas file: "s.png" becomes "skill/s.png", while
    // "img/top.png" stays as it is because top_texture.xbin has no folder.
    start({{"top_texture.xbin", xbin("stored_name", "img/top.png", {})},
           {"skill/s_texture.xbin", xbin("skill_s", "s.png", {})}});
    factory.loadTextureAtlasFile("top_texture.xml", "top");
    factory.loadTextureAtlasFile("skill/s_texture.xml", "skill_other");
    ASSERT_NE(nullptr, atlasData(factory, "stored_name"));
    EXPECT_EQ("img/top.png", atlasData(factory, "stored_name")->imagePath);
    EXPECT_EQ(nullptr, factory.getTextureAtlas("top"));
    ASSERT_NE(nullptr, atlasData(factory, "skill_s"));
    EXPECT_EQ("skill/s.png", atlasData(factory, "skill_s")->imagePath);
}

TEST_F(FactoryTest, BrokenOrMissingAtlasesRegisterNothing) {
    root.write("bundle/bad/noname_texture.xml", "<TextureAtlas imagePath=\"a.png\"/>");
    root.write("bundle/bad/nopath_texture.xml", "<TextureAtlas name=\"nopath\"/>");
    root.write("bundle/bad/empty_texture.xml", "");
    root.write("bundle/bad/rootless_texture.xml", "<!-- nothing -->");
    root.write("bundle/bad/garbage_texture.xml", "\x01\x02not xml <<<");
    // "xbn" is shorter than the four-byte header. The cut file keeps 8 bytes, which are the
    // header, one length byte and the three letters of "cut", so it ends before the image path.
    start({{"bad/short_texture.xbin", "xbn"},
           {"bad/cut_texture.xbin", xbin("cut", "cut.png", {}).substr(0, 8)},
           {"packed_only/p_texture.xml", kXml}});
    restest::LogCapture log;
    for (const char* name : {"bad/noname_texture.xml", "bad/nopath_texture.xml", "bad/empty_texture.xml",
                             "bad/rootless_texture.xml", "bad/garbage_texture.xml", "bad/short_texture.xml",
                             "bad/cut_texture.xml", "bad/missing_texture.xml", "bad/no_extension",
                             // The XML route reads loose files only.
                             "packed_only/p_texture.xml"}) {
        factory.loadTextureAtlasFile(name, "");
        EXPECT_EQ(0u, factory.getTextureAtlasCount()) << name;
    }
    EXPECT_TRUE(log.contains("no name or image path"));
}

TEST_F(FactoryTest, CutBinaryAtlasKeepsTheWholeRegions) {
    // The record of "b" is written last and takes 10 bytes: a length byte, one letter and 8 bytes
    // of rectangle. Without the final 3 it is incomplete and dropped, while "a" stays whole.
    std::string bytes = xbin("cut", "cut.png", {{"a", Rectangle(1, 2, 3, 4)}, {"b", Rectangle(5, 6, 7, 8)}});
    start({{"fx/cut_texture.xbin", bytes.substr(0, bytes.size() - 3)}});
    factory.loadTextureAtlasFile("fx/cut_texture.xml", "");
    const TextureAtlasData* data = atlasData(factory, "cut");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(1u, data->getRects().size());
    EXPECT_NE(nullptr, data->getRect("a"));
}

namespace {
cocos2d::CCObject* g_texture = nullptr;
std::string g_requested;
// A plain function cannot capture anything, so the test passes the texture in and reads the
// requested path back through the two globals.
cocos2d::CCObject* fakeLoader(const char* path) {
    g_requested = path;
    return g_texture;
}
}  // namespace

TEST(Cocos2dxTextureAtlasTest, LoadsItsImageOnceThroughTheInstalledLoader) {
    auto* data = new TextureAtlasData();
    data->name = "n";
    data->imagePath = "fx/n.png";
    Cocos2dxTextureAtlas atlas(data);
    EXPECT_EQ("n", atlas.getName());
    // The loader is shared by all atlases, so the earlier one is kept here and put back at the
    // end.
    Cocos2dxTextureAtlas::TextureLoader previous = Cocos2dxTextureAtlas::getTextureLoader();
    Cocos2dxTextureAtlas::setTextureLoader(&fakeLoader);
    EXPECT_EQ(nullptr, atlas.getTexture());  // the loader found nothing: tried again later

    cocos2d::CCObject texture;
    g_texture = &texture;
    EXPECT_EQ(&texture, atlas.getTexture());
    EXPECT_EQ("fx/n.png", g_requested);
    // One reference comes from creating the texture and one from the atlas that now holds it.
    EXPECT_EQ(2u, texture.retainCount());
    // The loader would now return null, so getting the texture again proves that the atlas kept it
    // and did not ask a second time.
    g_texture = nullptr;
    EXPECT_EQ(&texture, atlas.getTexture());
    atlas.dispose();
    // Disposing gives back the atlas's reference. The test's own must remain, because the texture
    // lives on the stack and must not be deleted by a release.
    EXPECT_EQ(1u, texture.retainCount());
    EXPECT_EQ(nullptr, atlas.getTextureAtlasData());
    Cocos2dxTextureAtlas::setTextureLoader(previous);
}
