// The respack executable end to end: pack a folder, list it, read assets back with cat,
// and convert sheets and atlases.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "RpResourceManager.h"
#include "RpResourcePackageLoader.h"
#include "RpTpbSheet.h"
#include "ResTestSupport.h"
#include "TempDir.h"
#include "atlasxml.h"
#include "dragonbones/TextureAtlasData.h"
#include "dragonbones/XBinDataParser.h"
#include "packer.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool and returns its standard output; `status` gets the exit status.
std::string run(const std::string& arguments, int& status) {
    // The shell drops the error output, so the result holds standard output alone and messages
    // cannot mix with asset bytes.
    std::string command = std::string(RESPACK_BINARY) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        status = -1;
        return out;
    }
    // Appending by count keeps zero bytes, which cat has to hand through for binary assets.
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    // pclose() gives a wait status, not the plain exit code. Zero means a clean exit; other values
    // are good for no more than a comparison with zero.
    status = ::pclose(pipe);
    return out;
}

// Lets the shell take the path as one word, spaces included, as long as it holds no single quote
// itself.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

TEST(RespackToolTest, PackListAndCatGiveTheAssetsBackByteExact) {
    wztest::TempDir dir;
    // The four differ on purpose: random bytes that do not shrink, a repetitive file that does, a
    // file at the top level, and one nested two folders deep.
    const std::map<std::string, std::string> assets = {
        {"main/gold.png", restest::randomBytes(5000, 1)},
        {"ccb/shop.ccbi", restest::compressibleBytes(8000, 2)},
        {"top.txt", "short"},
        {"deep/er/x.bin", restest::randomBytes(10, 3)},
    };
    for (const auto& a : assets) dir.write("assets/" + a.first, a.second);
    // Index and package files lying in the source folder must not be packed as assets. The entry
    // count of four below proves that both were passed over.
    dir.write("assets/res.idx", "not an asset");
    dir.write("assets/old.pak", "not an asset");

    int status = 0;
    run("pack --version 12 --scale 0.5 --by-folder --package base " + quoted(dir.path() / "assets") + " " +
            quoted(dir.path() / "out"),
        status);
    ASSERT_EQ(0, status);

    cocos2d::RpResourcePackageLoader loader((dir.path() / "out" / "res.idx").string().c_str());
    EXPECT_EQ(12u, loader.getVersion());
    EXPECT_FLOAT_EQ(0.5f, loader.getResourceScale());
    std::set<std::string> packages(loader.getPackageNames().begin(), loader.getPackageNames().end());
    // With --by-folder the first folder names the package, so deep/er/x.bin goes to deep.pak.
    // top.txt has no folder and falls to base.pak, the name given by --package.
    EXPECT_EQ((std::set<std::string>{"base.pak", "ccb.pak", "deep.pak", "main.pak"}), packages);
    EXPECT_EQ(assets.size(), loader.getEntryCount());
    // The entries must stand in the loader's own order, so fcmp1 is asked about each neighbouring
    // pair.
    for (size_t i = 1; i < loader.getEntryCount(); ++i) {
        EXPECT_TRUE(cocos2d::RpResourcePackageLoader::fcmp1(loader.getEntry(i - 1), loader.getEntry(i)));
    }

    std::string listing = run("list " + quoted(dir.path() / "out" / "res.idx"), status);
    ASSERT_EQ(0, status);
    std::istringstream lines(listing);
    std::string header;
    // The summary line is taken off first; the loop then reads rows of six fields until the output
    // ends.
    std::getline(lines, header);
    EXPECT_EQ("version 12 scale 0.5 packages 4 entries 4", header);
    int compressed = 0, rows = 0;
    std::string key, package;
    unsigned offset, stored, flag, raw;
    while (lines >> key >> package >> offset >> stored >> flag >> raw) {
        ++rows;
        // Rows carry a key of fixed length in place of the path: top.txt has 7 characters, its key
        // 32.
        EXPECT_EQ(32u, key.size());
        compressed += flag;
        // Compressed only where it saved space.
        if (flag) {
            EXPECT_LT(stored, raw);
        } else {
            EXPECT_EQ(stored, raw);
        }
    }
    EXPECT_EQ(4, rows);
    EXPECT_EQ(1, compressed);  // only the repetitive scene file shrinks

    for (const auto& a : assets) {
        // cat is given the output folder and the asset's path, and has to find the right package
        // and undo any compression by itself.
        EXPECT_EQ(a.second, run("cat " + quoted(dir.path() / "out") + " " + a.first, status)) << a.first;
        EXPECT_EQ(0, status);
    }
    // A missing asset and an unknown command must both show in the exit status, as scripts have
    // nothing else to go by here.
    run("cat " + quoted(dir.path() / "out") + " nowhere.png", status);
    EXPECT_NE(0, status);
    run("bogus", status);
    EXPECT_NE(0, status);
}

// Converts one file of each kind with the tool, then loads the results with the readers from
// cocos2d and dragonBones, so writer and reader are checked against each other.
TEST(RespackToolTest, ConvertsSheetsAndAtlases) {
    wztest::TempDir dir;
    dir.write("bag.plist",
              "<plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>"
              "<key>offset</key><string>{0,-1}</string><key>rotated</key><false/>"
              "<key>sourceSize</key><string>{5,6}</string></dict></dict>"
              "<key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>bag.png</string></dict></dict></plist>");
    dir.write("fx.xml",
              "<TextureAtlas name=\"fx\" imagePath=\"fx.png\">"
              "<SubTexture name=\"s\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></TextureAtlas>");
    // An atlas with no name, image or sub-textures has to be refused.
    dir.write("bad.xml", "<TextureAtlas/>");
    int status = 0;
    run("tpb " + quoted(dir.path() / "bag.plist") + " " + quoted(dir.path() / "bag.tpb"), status);
    ASSERT_EQ(0, status);
    run("xbin " + quoted(dir.path() / "fx.xml") + " " + quoted(dir.path() / "fx.xbin"), status);
    ASSERT_EQ(0, status);
    run("xbin " + quoted(dir.path() / "bad.xml") + " " + quoted(dir.path() / "bad.xbin"), status);
    EXPECT_NE(0, status);

    std::string tpb = wztest::readFile(dir.path() / "bag.tpb");
    cocos2d::RpTpbSheet sheet;
    ASSERT_TRUE(
        sheet.initWithData(reinterpret_cast<const unsigned char*>(tpb.data()), tpb.size(), "bag.tpb"));
    EXPECT_EQ("bag.png", sheet.getTextureName());
    ASSERT_EQ(1u, sheet.getFrames().size());
    // A negative offset has to survive the binary form with its sign.
    EXPECT_EQ(-1, sheet.getFrames()[0].offsetY);
    EXPECT_EQ(6, sheet.getFrames()[0].sourceHeight);

    std::string bytes = wztest::readFile(dir.path() / "fx.xbin");
    // The parser returns a raw pointer that the caller owns. The last argument is the path the
    // data is said to come from: its folder is put before the stored image name, so fx.png becomes
    // effects/fx.png.
    std::unique_ptr<dragonBones::TextureAtlasData> data(dragonBones::XBinDataParser::parseTextureAtlasData(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), "effects/fx.xbin"));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("fx", data->name);
    EXPECT_EQ("effects/fx.png", data->imagePath);
    EXPECT_EQ(dragonBones::Rectangle(1, 2, 3, 4), *data->getRect("s"));
}
