/*
 * Checks binary sheets first in memory, then through real files: frames are encoded and read back,
 * cut records dropped, texture paths derived, and a ".plist" name exchanged for its ".tpb" twin.
 * The parsing tests build their bytes with sheetBytes() and pass them to initWithData(). The last
 * test joins the steps in order: choose the sheet name, read that file, parse it, then ask for the
 * texture path using the chosen name, not the requested one.
 */
#include "RpTpbSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "ResTestSupport.h"
#include "Settings.h"
#include "TempDir.h"

using cocos2d::RpTpbFrame;
using cocos2d::RpTpbSheet;

namespace {

// Fixes y at the top of the unsigned 16-bit range and offsetY at the bottom of the signed one, so
// every round trip also covers those limits. Width, height and the source sizes all differ, which
// exposes swapped fields.
RpTpbFrame frame(const std::string& name, uint16_t x, int16_t offsetX, bool rotated) {
    RpTpbFrame f;
    f.name = name;
    f.x = x;
    f.y = 65535;
    f.width = 40;
    f.height = 30;
    f.offsetX = offsetX;
    f.offsetY = -32768;
    f.rotated = rotated;
    f.sourceWidth = 44;
    f.sourceHeight = 36;
    return f;
}

std::vector<unsigned char> sheetBytes(const std::string& texture, const std::vector<RpTpbFrame>& frames) {
    std::vector<unsigned char> bytes;
    // EXPECT is needed here because googletest's ASSERT macros return without a value and so work
    // only in void functions.
    EXPECT_TRUE(RpTpbSheet::encode(texture, frames, bytes));
    return bytes;
}

void expectSameFrame(const RpTpbFrame& a, const RpTpbFrame& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.offsetX, b.offsetX);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(a.rotated, b.rotated);
    EXPECT_EQ(a.sourceWidth, b.sourceWidth);
    EXPECT_EQ(a.sourceHeight, b.sourceHeight);
}

}  // namespace

TEST(RpTpbSheetTest, ReadsTheTextureNameAndEveryFrame) {
    // The names cover both ends of the length range: empty, and 255 characters, the most a
    // one-byte length can hold. The x and offsetX values include 0, 65535, a negative number and
    // 32767.
    const std::vector<RpTpbFrame> frames = {frame("icon_1.png", 0, -3, false), frame("", 9, 32767, true),
                                            frame(std::string(255, 'n'), 65535, 0, true)};
    const std::vector<unsigned char> bytes = sheetBytes("bag.png", frames);
    // Four header bytes, one length byte and the 7 letters of "bag.png", then 18 bytes per record
    // plus its name: 12 + 54 + 10 + 0 + 255 = 331.
    ASSERT_EQ(4u + 1 + 7 + 3 * 18 + 10 + 255, bytes.size());
    RpTpbSheet sheet;
    ASSERT_TRUE(sheet.initWithData(bytes.data(), bytes.size(), "bag/bag.tpb"));
    EXPECT_EQ("bag.png", sheet.getTextureName());
    ASSERT_EQ(frames.size(), sheet.getFrames().size());
    for (size_t i = 0; i < frames.size(); ++i) expectSameFrame(frames[i], sheet.getFrames()[i]);

    // The header bytes mean nothing to the reader.
    std::vector<unsigned char> otherHeader = bytes;
    otherHeader[0] = 0xEE;
    otherHeader[3] = 0x00;
    // The same object is filled a second time, so the count of 3 below also shows that a new parse
    // replaces the old frames; appending would give 6.
    ASSERT_TRUE(sheet.initWithData(otherHeader.data(), otherHeader.size(), "x.tpb"));
    EXPECT_EQ(3u, sheet.getFrames().size());
}

// Tries every possible length, from no bytes to the complete sheet. A cut inside a record drops
// that record but keeps the ones before it, and the parse still succeeds.
TEST(RpTpbSheetTest, CutDataKeepsTheWholeRecordsOnly) {
    const std::vector<RpTpbFrame> frames = {frame("a", 1, 1, false), frame("bb", 2, 2, true),
                                            frame("ccc", 3, 3, false)};
    const std::vector<unsigned char> bytes = sheetBytes("t.png", frames);
    // The texture name "t.png" ends at byte 10. Records take 18 bytes plus names of 1, 2 and 3
    // letters, so they end at 29, 49 and 70.
    const size_t headerEnd = 4 + 1 + 5;
    const size_t recordEnds[] = {headerEnd + 19, headerEnd + 19 + 20, headerEnd + 19 + 20 + 21};
    restest::LogCapture log;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        RpTpbSheet sheet;
        bool ok = sheet.initWithData(bytes.data(), cut, "cut.tpb");
        // Too short for the name length, or the texture name runs past the end: nothing.
        EXPECT_EQ(cut >= headerEnd, ok) << cut;
        size_t whole = 0;
        // Counts the records that fit completely: a cut at 48 gives 1, at 49 gives 2. From 10 to
        // 28 the sheet is valid but has no frames.
        for (size_t end : recordEnds) whole += cut >= end ? 1 : 0;
        EXPECT_EQ(ok ? whole : 0, sheet.getFrames().size()) << cut;
    }
    EXPECT_TRUE(log.contains("cut off"));
    RpTpbSheet sheet;
    // A null pointer is refused even when the size claims there is data.
    EXPECT_FALSE(sheet.initWithData(nullptr, 100, "null"));
}

// A stored name replaces everything after the last slash of the sheet name, so "a/b/c.tpb" with
// "x.webp" gives "a/b/x.webp". An empty one keeps the sheet's own name and changes the extension
// to ".png".
TEST(RpTpbSheetTest, TexturePathFollowsTheSheetFolder) {
    struct Case {
        const char* stored;
        const char* sheetName;
        const char* texture;
    };
    const Case cases[] = {
        {"", "bag/bag.tpb", "bag/bag.png"},
        {"bag_sheet.png", "bag/bag.tpb", "bag/bag_sheet.png"},
        {"x.webp", "a/b/c.tpb", "a/b/x.webp"},
        {"x.png", "c.tpb", "x.png"},
        {"", "top.tpb", "top.png"},
    };
    for (const Case& c : cases) {
        // No frames are needed for this; a sheet that ends after its texture name still parses.
        std::vector<unsigned char> bytes = sheetBytes(c.stored, {});
        RpTpbSheet sheet;
        ASSERT_TRUE(sheet.initWithData(bytes.data(), bytes.size(), c.sheetName));
        EXPECT_EQ(c.texture, sheet.texturePathFor(c.sheetName)) << c.sheetName << " " << c.stored;
    }
}

TEST(RpTpbSheetTest, SheetChoiceAndRoute) {
    // Twins exist for "ui.v2/main" and "BAG/BAG" as well, so those names stay unchanged because of
    // the extension rule and not for want of a file.
    const std::set<std::string> present = {"bag/bag.tpb", "ui.v2/main.tpb", "BAG/BAG.tpb", "top.tpb"};
    auto exists = [&](const std::string& name) { return present.count(name) != 0; };
    struct Case {
        const char* name;
        const char* chosen;
        RpTpbSheet::Route route;
    };
    const Case cases[] = {
        {"bag/bag.plist", "bag/bag.tpb", RpTpbSheet::kRouteTpb},
        {"top.plist", "top.tpb", RpTpbSheet::kRouteTpb},
        {"shop/shop.plist", "shop/shop.plist", RpTpbSheet::kRoutePlist},    // no twin
        {"ui.v2/main.plist", "ui.v2/main.plist", RpTpbSheet::kRoutePlist},  // "." in the folder part
        {"BAG/BAG.PLIST", "BAG/BAG.PLIST", RpTpbSheet::kRouteNone},         // upper-case extension
        {"bag/bag.Plist", "bag/bag.Plist", RpTpbSheet::kRouteNone},
        {"bag/bag.tpb", "bag/bag.tpb", RpTpbSheet::kRouteTpb},
        {"noextension", "noextension", RpTpbSheet::kRouteNone},
        {"bag/bag.png", "bag/bag.png", RpTpbSheet::kRouteNone},
    };
    for (const Case& c : cases) {
        std::string chosen = RpTpbSheet::chooseSheetName(c.name, exists);
        EXPECT_EQ(c.chosen, chosen) << c.name;
        // The route is taken from the chosen name: "bag/bag.plist" has already become
        // "bag/bag.tpb" here and so gets the binary route.
        EXPECT_EQ(c.route, RpTpbSheet::routeFor(chosen)) << c.name;
    }
}

TEST(RpTpbSheetTest, SheetsReadFromPackagesAndFromDisk) {
    wztest::TempDir root;
    std::vector<unsigned char> packed = sheetBytes("", {frame("p.png", 1, 0, false)});
    std::vector<unsigned char> loose =
        sheetBytes("l.png", {frame("l1.png", 2, 0, true), frame("l2.png", 3, 0, false)});
    ASSERT_TRUE(restest::packAssets({{"bag/bag.tpb", std::string(packed.begin(), packed.end())}},
                                    (root.path() / "staging").string(), (root.path() / "bundle").string()));
    // Written after packing and straight into the bundle folder, so this sheet is a loose file
    // beside the packaged one.
    root.write("bundle/shop/shop.tpb", std::string(loose.begin(), loose.end()));
    wz::Settings::instance().set("paths.resources", (root.path() / "bundle").string());
    wz::Settings::instance().set("paths.writable", (root.path() / "data").string());
    cocos2d::RpResourceManager manager;
    manager.initialize();
    // Settings are shared by the whole process, so the temporary paths are cleared for later
    // tests. The reads below still have to work, which means initialize() must have taken the
    // paths over already.
    wz::Settings::instance().set("paths.resources", "");
    wz::Settings::instance().set("paths.writable", "");

    auto exists = [&](const std::string& name) { return manager.fileExists(name.c_str()); };
    struct Case {
        const char* requested;
        const char* chosen;
        size_t frames;
        const char* texture;
    };
    // The two sheets differ in frame count and stored texture name, so a mix-up between the
    // packaged and the loose one would show.
    for (const Case& c : {Case{"bag/bag.plist", "bag/bag.tpb", 1, "bag/bag.png"},
                          Case{"shop/shop.plist", "shop/shop.tpb", 2, "shop/l.png"}}) {
        std::string chosen = RpTpbSheet::chooseSheetName(c.requested, exists);
        ASSERT_EQ(c.chosen, chosen);
        // The caller owns the returned data; the smart pointer frees it at the end of each pass,
        // after the sheet parsed from it is gone.
        std::unique_ptr<cocos2d::RpFileData> data(manager.getFileData(chosen.c_str()));
        ASSERT_NE(nullptr, data);
        RpTpbSheet sheet;
        ASSERT_TRUE(sheet.initWithData(data->getBytes(), data->getSize(), chosen));
        EXPECT_EQ(c.frames, sheet.getFrames().size()) << c.requested;
        EXPECT_EQ(c.texture, sheet.texturePathFor(chosen)) << c.requested;
    }
}
