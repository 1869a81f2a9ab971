/*
 * Checks that scene documents written to bytes read back with the same content. The tests build a
 * CCBDocument by hand with prop() and node(), or parse a real fixture, then pass it through
 * CCBDocumentWriter and hand the bytes to CCBDocumentReader. roundTrip() holds the
 * write-then-parse path that two of the tests share, while the sub-file tests serve written bytes
 * from an in-memory map through a loader callback. Content is compared with sameContent(), and
 * LogCapture counts log lines to tell a quiet success from a reported refusal. The last test works
 * below documents, on the integer and float codes of the streams.
 */
#include "extensions/CCBReader/CCBDocumentWriter.h"

#include "LogCapture.h"
#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/CCBReader/CCBInputStream.h"
#include "extensions/CCBReader/CCBOutputStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace cocos2d::extension;
using visualtest::LogCapture;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(WZ_SHARED_DIR) / "fixtures" / "ccbi";

// The type tag and the kind of value held are set independently, and nothing here checks that they
// agree; the refusal test uses this to build mismatches. The C++ type of the argument picks what
// CCBValue holds, so callers spell out std::string and unsigned char instead of passing bare
// literals.
CCBProperty prop(const std::string& name, CCBPropType type, CCBValue value,
                 CCBPlatform platform = CCBPlatform::All, bool extra = false) {
    CCBProperty p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    p.platform = platform;
    p.extra = extra;
    return p;
}

// The tag is stored as an ordinary Integer property, which is what tag() and findChildByTag() are
// later expected to find.
CCBNodeInfo node(const std::string& cls, int tag) {
    CCBNodeInfo n;
    n.className = cls;
    n.properties.push_back(prop("tag", CCBPropType::Integer, tag));
    return n;
}

// A document with every property type, every keyframe kind, callbacks, sounds and custom
// properties, so that a round trip exercises the whole format.
CCBDocument everything(bool js) {
    // The js flag changes only jsControlled and the controller names, so both variants cover the
    // same properties and animations.
    CCBDocument doc;
    doc.jsControlled = js;
    CCBSequence intro;
    intro.id = 0;
    intro.name = "Intro";
    intro.duration = 2.25f;
    // Points at the id of the Loop sequence below, so the link between two timelines has to
    // survive as well as the timelines themselves.
    intro.chainedId = 1;
    intro.callbacks = {{0.5f, "onHalf", CCBTargetType::Owner}, {1.0f, "onOne", CCBTargetType::DocumentRoot}};
    intro.sounds = {{0.25f, "sfx/hit.mp3", 1.5f, -0.5f, 0.75f}};
    CCBSequence loop;
    loop.id = 1;
    loop.name = "Loop";
    loop.duration = 10;
    doc.sequences = {intro, loop};
    // Picks the second sequence, so that a reader which simply fell back to the first one would be
    // noticed.
    doc.autoPlaySequenceId = 1;

    // A reference into doc, so the edits below change the document that is returned and need no
    // copy back.
    CCBNodeInfo& root = doc.root;
    root.className = "CCLayer";
    // Controller names stay empty in the plain variant and are filled only when the document is
    // script-controlled; the nodes further down follow the same rule.
    root.controllerName = js ? "MainController" : "";
    // Ordinary values are mixed with edges: negative zero, INT_MIN and INT_MAX, a float as large
    // as 1e9, the byte 255, an empty string, and text with a line break and characters outside
    // ASCII. The last four entries differ in platform or in the extra flag, so those two fields
    // must be carried along with the value.
    root.properties = {
        prop("position", CCBPropType::Position, CCBPosition{12.5f, -3, CCBPositionType::RelativeTopRight}),
        prop("contentSize", CCBPropType::Size, CCBSize{960, 640, CCBSizeType::RelativeContainer}),
        prop("anchorPoint", CCBPropType::Point, CCBPoint{0.5f, 0}),
        prop("lock", CCBPropType::PointLock, CCBPoint{-1, 1}),
        prop("scale", CCBPropType::ScaleLock, CCBScale{0.333f, 2, CCBScaleType::MultiplyResolution}),
        prop("rotation", CCBPropType::Degrees, -0.0f),
        prop("tag", CCBPropType::Integer, INT_MIN),
        prop("big", CCBPropType::Integer, INT_MAX),
        prop("opacityF", CCBPropType::Float, 1e9f),
        prop("life", CCBPropType::FloatVar, CCBFloatVar{3.5f, 0.1f}),
        prop("visible", CCBPropType::Check, false),
        prop("displayFrame", CCBPropType::SpriteFrame, CCBSpriteFrameRef{"main/main.plist", "gold.png"}),
        prop("texture", CCBPropType::Texture, std::string("fire.png")),
        prop("opacity", CCBPropType::Byte, static_cast<unsigned char>(255)),
        prop("color", CCBPropType::Color3, CCBColor3{35, 31, 32}),
        prop("startColor", CCBPropType::Color4FVar, CCBColor4FVar{1, 0.5f, 0.25f, 1, 0, 0.1f, 0.2f, 0.3f}),
        prop("flip", CCBPropType::Flip, CCBFlip{true, false}),
        prop("blendFunc", CCBPropType::BlendMode, CCBBlendFunc{1, 771}),
        prop("fntFile", CCBPropType::FntFile, std::string("fonts/num.fnt")),
        prop("string", CCBPropType::Text, std::string("金币 ×10\nline two")),
        prop("fontName", CCBPropType::FontTTF, std::string("FZLTHJW--GB1-0")),
        prop("horizontalAlignment", CCBPropType::IntegerLabeled, 2),
        prop("block", CCBPropType::Block, CCBBlock{"onBack", CCBTargetType::Owner, 0}),
        prop("animation", CCBPropType::Animation, CCBAnimationRef{"anim.plist", "walk"}),
        prop("ccbFile", CCBPropType::CCBFile, std::string("ccb/sub.ccb")),
        prop("title|1", CCBPropType::String, std::string("")),
        prop("ccControl", CCBPropType::BlockControl, CCBBlock{"onTap", CCBTargetType::DocumentRoot, 32}),
        prop("fontSize", CCBPropType::FloatScale, CCBFloatScale{24, CCBScaleType::MultiplyResolution}),
        prop("gravity", CCBPropType::FloatXY, CCBPoint{0, -9.75f}),
        prop("touchEnabled", CCBPropType::Check, true, CCBPlatform::IOS),
        prop("mouseEnabled", CCBPropType::Check, true, CCBPlatform::Mac),
        prop("customSpeed", CCBPropType::Float, 0.5f, CCBPlatform::All, true),
        prop("customName", CCBPropType::String, std::string("boss"), CCBPlatform::All, true),
    };

    CCBNodeInfo sprite = node("WzHeroSprite", 7);
    sprite.controllerName = js ? "HeroController" : "";
    sprite.memberTarget = CCBTargetType::Owner;
    sprite.memberName = "mHero";
    CCBNodeAnimation a0;
    a0.sequenceId = 0;
    auto kf = [](float t, CCBEasing e, float opt, CCBValue v) {
        return CCBKeyframe{t, e, opt, std::move(v)};
    };
    // Most tracks use a different easing. The cubic and elastic ones carry a non-zero option, such
    // as 2.0 for CubicIn, and the rest pass 0. Position and scale keyframes hold a bare CCBPoint,
    // unlike the static properties of the same types, which also carry a unit. The speed track
    // holds std::monostate, a keyframe with no value at all.
    a0.properties = {
        {"visible",
         CCBPropType::Check,
         {kf(0, CCBEasing::Instant, 0, true), kf(1, CCBEasing::Instant, 0, false)}},
        {"opacity", CCBPropType::Byte, {kf(0, CCBEasing::Linear, 0, static_cast<unsigned char>(0))}},
        {"color", CCBPropType::Color3, {kf(0.5f, CCBEasing::CubicIn, 2.0f, CCBColor3{1, 2, 3})}},
        {"rotation", CCBPropType::Degrees, {kf(0.75f, CCBEasing::ElasticInOut, 0.3f, 90.0f)}},
        {"position", CCBPropType::Position, {kf(1, CCBEasing::BackOut, 0, CCBPoint{10, 20})}},
        {"scale", CCBPropType::ScaleLock, {kf(1, CCBEasing::BounceIn, 0, CCBPoint{2, 2})}},
        {"skew", CCBPropType::FloatXY, {kf(1, CCBEasing::CubicOut, 1.5f, CCBPoint{0.1f, 0.2f})}},
        {"displayFrame",
         CCBPropType::SpriteFrame,
         {kf(2, CCBEasing::Instant, 0, CCBSpriteFrameRef{"s.plist", "f2.png"})}},
        {"speed", CCBPropType::Float, {kf(2, CCBEasing::Linear, 0, std::monostate())}},
    };
    // A second timeline on the same node, matched by sequenceId to Loop. Its last keyframe at 10
    // falls on that sequence's duration.
    CCBNodeAnimation a1;
    a1.sequenceId = 1;
    a1.properties = {{"rotation",
                      CCBPropType::Degrees,
                      {kf(0, CCBEasing::Linear, 0, 0.0f), kf(10, CCBEasing::Linear, 0, 360.0f)}}};
    sprite.animations = {a0, a1};
    CCBNodeInfo leaf = node("CCNode", 70);
    leaf.controllerName = sprite.controllerName;
    // The leaf has to be attached before sprite is pushed into root, because push_back copies the
    // node with the children it has at that moment.
    sprite.children.push_back(leaf);
    root.children.push_back(sprite);
    CCBNodeInfo second = node("CCLabelTTF", 8);
    second.controllerName = sprite.controllerName;
    root.children.push_back(second);
    return doc;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can't be used in a function that
// returns a value; callers therefore check the result for null themselves. Requiring consumed to
// equal the size catches a writer that leaves stray bytes at the end, which a plain parse could
// accept. The byte vector dies on return, so the document handed back must not point into it.
std::unique_ptr<CCBDocument> roundTrip(const CCBDocument& doc) {
    std::vector<unsigned char> bytes = CCBDocumentWriter::write(doc);
    EXPECT_FALSE(bytes.empty());
    size_t consumed = 0;
    auto back = CCBDocumentReader::parse(bytes.data(), bytes.size(), "written", &consumed);
    EXPECT_EQ(bytes.size(), consumed);
    return back;
}

TEST(CCBDocumentWriterTest, EveryValueKindReadsBackUnchanged) {
    for (bool js : {false, true}) {
        SCOPED_TRACE(js ? "script-controlled" : "plain");
        CCBDocument doc = everything(js);
        LogCapture log;
        auto back = roundTrip(doc);
        ASSERT_TRUE(back);
        // A clean round trip must also be silent: a value that was dropped or replaced with a
        // warning would show up here.
        EXPECT_EQ(0u, log.count());
        EXPECT_TRUE(back->sameContent(doc));
        // -0.0 keeps its sign through the full-float encoding.
        const float* rotation = back->root.get<float>("rotation");
        ASSERT_TRUE(rotation);
        // The sign bit is tested separately because -0.0f == 0.0f is true, so an ordinary
        // comparison can't see a lost sign.
        EXPECT_TRUE(std::signbit(*rotation));
        EXPECT_EQ(7, back->root.children[0].tag());
        // Tag 70 belongs to the leaf under the sprite, so this lookup has to go deeper than the
        // root's direct children.
        EXPECT_EQ(70, back->root.findChildByTag(70)->tag());
    }
}

// Compares content with content, not bytes with bytes: the parsed fixture is written again and the
// second parse must match the first. Another byte layout that means the same would pass.
TEST(CCBDocumentWriterTest, RealFilesSurviveARoundTrip) {
    if (!std::filesystem::is_directory(kFixtures)) GTEST_SKIP() << "no fixtures";
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".ccbi") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto doc = CCBDocumentReader::parse(bytes.data(), bytes.size());
        ASSERT_TRUE(doc);
        auto back = roundTrip(*doc);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->sameContent(*doc));
    }
}

// The loader must be asked for names the reader has derived: "ccb/panel.ccb" gets the "res/"
// prefix and the ".ccbi" extension, giving "res/ccb/panel.ccbi". The parsed sub-files, however,
// are looked up by the name written in the property.
TEST(CCBDocumentWriterTest, NestedSubFilesReadBackThroughTheLoader) {
    // screen.ccbi holds panel.ccb twice and row.ccb; panel.ccbi holds row.ccb again.
    CCBDocument row;
    row.root = node("CCSprite", 3);
    CCBDocument panel;
    panel.root = node("CCNode", 2);
    CCBNodeInfo rowRef = node("CCBFile", 21);
    rowRef.properties.push_back(prop("ccbFile", CCBPropType::CCBFile, std::string("ccb/row.ccb")));
    panel.root.children.push_back(rowRef);
    CCBDocument screen;
    screen.root = node("CCLayer", 1);
    CCBNodeInfo panelRef = node("CCBFile", 11);
    panelRef.properties.push_back(prop("ccbFile", CCBPropType::CCBFile, std::string("ccb/panel.ccb")));
    screen.root.children = {panelRef, panelRef, rowRef};

    std::map<std::string, std::vector<unsigned char>> files = {
        {"res/ccb/row.ccbi", CCBDocumentWriter::write(row)},
        {"res/ccb/panel.ccbi", CCBDocumentWriter::write(panel)},
    };
    std::vector<std::string> asked;
    // Returning false tells the reader that the file does not exist; out is filled only on
    // success. Each request is recorded first, so failed ones would be seen too.
    auto loader = [&](const std::string& name, std::vector<unsigned char>& out) {
        asked.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    };
    std::vector<unsigned char> bytes = CCBDocumentWriter::write(screen);
    auto doc = CCBDocumentReader::parseWithSubFiles(bytes.data(), bytes.size(), "res/ccb/screen.ccbi", loader,
                                                    "res/");
    ASSERT_TRUE(doc);
    // doc holds two sub-files and screen holds none, so this match requires sameContent() to leave
    // the loaded sub-files out of the comparison.
    EXPECT_TRUE(doc->sameContent(screen));
    ASSERT_EQ(2u, doc->subFiles.size());
    ASSERT_TRUE(doc->subFile("ccb/panel.ccb"));
    ASSERT_TRUE(doc->subFile("ccb/row.ccb"));
    EXPECT_TRUE(doc->subFile("ccb/panel.ccb")->sameContent(panel));
    EXPECT_TRUE(doc->subFile("ccb/row.ccb")->sameContent(row));
    // Panel is referenced twice and row from two different files, yet each is requested once. A
    // reader that loaded a file again for every reference would lengthen this list.
    EXPECT_EQ((std::vector<std::string>{"res/ccb/panel.ccbi", "res/ccb/row.ccbi"}), asked);
}

// Bad references must not fail the parse of the outer document; each one costs a log line and its
// entry in subFiles. No prefix is passed here, so the loader sees bare names such as "b.ccbi".
TEST(CCBDocumentWriterTest, MissingCorruptAndSelfIncludingSubFilesAreLeftOut) {
    CCBDocument a;
    a.root = node("CCLayer", 1);
    for (const char* name : {"a.ccb", "b.ccb", "missing.ccb", "broken.ccb"}) {
        CCBNodeInfo ref = node("CCBFile", 2);
        ref.properties.push_back(prop("ccbFile", CCBPropType::CCBFile, std::string(name)));
        a.root.children.push_back(ref);
    }
    CCBDocument b;
    b.root = node("CCNode", 3);
    CCBNodeInfo backRef = node("CCBFile", 4);
    backRef.properties.push_back(prop("ccbFile", CCBPropType::CCBFile, std::string("a.ccb")));
    b.root.children.push_back(backRef);
    // The map contains a.ccbi itself, so a self-reference is turned down for being a cycle and not
    // because the file can't be found. The broken entry ends after five bytes.
    std::map<std::string, std::vector<unsigned char>> files = {
        {"a.ccbi", CCBDocumentWriter::write(a)},
        {"b.ccbi", CCBDocumentWriter::write(b)},
        {"broken.ccbi", {'i', 'b', 'c', 'c', 0x0c}},
    };
    auto loader = [&](const std::string& name, std::vector<unsigned char>& out) {
        auto it = files.find(name);
        if (it == files.end()) return false;
        out = it->second;
        return true;
    };
    LogCapture log;
    auto doc = CCBDocumentReader::parseWithSubFiles(files["a.ccbi"].data(), files["a.ccbi"].size(), "a.ccbi",
                                                    loader);
    ASSERT_TRUE(doc);
    EXPECT_EQ(1u, doc->subFiles.size());
    EXPECT_TRUE(doc->subFile("b.ccb"));
    // a includes itself (directly and through b), missing is missing, broken is corrupt.
    EXPECT_EQ(4u, log.count());
}

// Each case starts from a one-node document that can be written and spoils a single thing, so the
// refusal can only come from that change. A refusal means an empty byte vector and exactly one log
// line, never partial output.
TEST(CCBDocumentWriterTest, UnencodableTreesAreRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void(CCBDocument&)> spoil;
    };
    const Case cases[] = {
        {"value of another type",
         [](CCBDocument& d) { d.root.properties.push_back(prop("x", CCBPropType::Position, 3)); }},
        {"unknown type",
         [](CCBDocument& d) { d.root.properties.push_back(prop("x", static_cast<CCBPropType>(99), 3)); }},
        {"keyframe of another type",
         [](CCBDocument& d) {
             // The track is declared as Degrees, but its keyframe holds a bool; everything() gives
             // such a track floats.
             d.root.animations.push_back(
                 {0, {{"rotation", CCBPropType::Degrees, {CCBKeyframe{0, CCBEasing::Linear, 0, true}}}}});
         }},
        {"negative timeline id",
         [](CCBDocument& d) {
             d.sequences.push_back({-1, "x", 1, -1, {}, {}});
         }},
        {"negative blend factor",
         [](CCBDocument& d) {
             d.root.properties.push_back(prop("b", CCBPropType::BlendMode, CCBBlendFunc{-1, 2}));
         }},
        {"string longer than the format holds",
         [](CCBDocument& d) {
             // 70000 characters is beyond 65535, the largest count that fits in 16 bits.
             d.root.properties.push_back(prop("s", CCBPropType::Text, std::string(70000, 'x')));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCBDocument doc;
        doc.root = node("CCNode", 1);
        c.spoil(doc);
        LogCapture log;
        EXPECT_TRUE(CCBDocumentWriter::write(doc).empty());
        EXPECT_EQ(1u, log.count());
    }
}

// The integer and float codes against the bytes CocosBuilder wrote in the real files, and
// back through the reader for the edges.
TEST(CCBDocumentWriterTest, PrimitiveCodesMatchTheToolsBytes) {
    struct IntCase {
        bool isSigned;
        int value;
        std::vector<unsigned char> bytes;
    } ints[] = {
        {false, 0, {0x01}}, {false, 5, {0x0c}}, {false, 11, {0x18}},      {false, 16, {0x10, 0x01}},
        {true, 0, {0x01}},  {true, -1, {0x02}}, {true, 10, {0x50, 0x01}}, {true, 360, {0x00, 0x5a, 0x04}},
    };
    // A new stream for every value makes each code start on a fresh byte. The signed flag is part
    // of the expectation: signed 10 needs two bytes, while unsigned 11 fits in one.
    for (const IntCase& c : ints) {
        CCBOutputStream out;
        out.writeInt(c.isSigned, c.value);
        EXPECT_EQ(c.bytes, out.bytes()) << c.value;
    }
    struct FloatCase {
        float value;
        std::vector<unsigned char> bytes;
    } floats[] = {
        {0, {0x00}},
        {1, {0x01}},
        {-1, {0x02}},
        {0.5f, {0x03}},
        {10, {0x04, 0x50, 0x01}},
        {4.8333335f, {0x05, 0xab, 0xaa, 0x9a, 0x40}},
    };
    // Common values take a single byte. 10 has a lead byte followed by the same two bytes as
    // signed integer 10 above, and 4.8333335 has a lead byte followed by its four IEEE bytes,
    // lowest first.
    for (const FloatCase& c : floats) {
        CCBOutputStream out;
        out.writeFloat(c.value);
        EXPECT_EQ(c.bytes, out.bytes()) << c.value;
    }
    // INT_MIN is the hardest edge, because its negation does not fit in an int. Negative values
    // are tried only with the signed code.
    for (int v : {INT_MIN, INT_MIN + 1, -65536, -2, 2, 65535, INT_MAX - 1, INT_MAX}) {
        for (bool isSigned : {true, false}) {
            if (!isSigned && v < 0) continue;
            CCBOutputStream out;
            // The value is written twice so that the second code starts wherever the first one
            // left the stream; reading both back and finding nothing left over shows that writer
            // and reader agree on where a code ends.
            out.writeInt(isSigned, v);
            out.writeInt(isSigned, v);
            CCBInputStream in(out.bytes().data(), out.bytes().size());
            int a = 0, b = 0;
            ASSERT_TRUE(in.readInt(isSigned, a) && in.readInt(isSigned, b)) << v;
            EXPECT_EQ(v, a);
            EXPECT_EQ(v, b);
            EXPECT_EQ(0u, in.remaining());
        }
    }
}

}  // namespace
