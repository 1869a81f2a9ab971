/*
 * Checks the reader that turns ccbi bytes into a document tree, using real fixture files and
 * streams written by hand. The fixture tests compare tree shapes, chosen values, timelines and
 * sub-files, then cut or alter the same bytes to see that a refusal gives no document and exactly
 * one log line. They are skipped when the fixture directory is absent. The hand-made streams come
 * from an output stream filled in the order the reader consumes it, or from the document writer,
 * and reach limits such as nesting depth and total text.
 */
#include "extensions/CCBReader/CCBDocumentReader.h"

#include "LogCapture.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "extensions/CCBReader/CCBOutputStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace cocos2d::extension;
using visualtest::LogCapture;

namespace {

// WZ_SHARED_DIR has to be a string defined by the build.
const std::filesystem::path kFixtures = std::filesystem::path(WZ_SHARED_DIR) / "fixtures" / "ccbi";

std::vector<unsigned char> readFixture(const std::string& name) {
    // Binary mode keeps every byte as stored; a file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream in(kFixtures / name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
// function it would leave only the helper and the test would run on.
#define SKIP_WITHOUT_FIXTURES() \
    if (!std::filesystem::is_directory(kFixtures)) GTEST_SKIP() << "no fixtures at " << kFixtures

// The node itself counts, so a leaf gives 1 and a root with two leaves gives 3.
size_t countNodes(const CCBNodeInfo& n) {
    size_t total = 1;
    for (const CCBNodeInfo& c : n.children) total += countNodes(c);
    return total;
}

// A node's own properties come before those of its children, and the expected lists rely on that
// order. std::get throws if a property of either type holds something other than a string.
void collectTexts(const CCBNodeInfo& n, std::vector<std::string>& out) {
    for (const CCBProperty& p : n.properties) {
        if (p.type == CCBPropType::Text || p.type == CCBPropType::String)
            out.push_back(std::get<std::string>(p.value));
    }
    for (const CCBNodeInfo& c : n.children) collectTexts(c, out);
}

// Follows child indexes down from the root: an empty path is the root itself, and {1, 0} is the
// first child of the root's second child. An index outside the children gives null, so a wrong
// path fails an assertion and does not read out of bounds.
const CCBNodeInfo* at(const CCBNodeInfo& root, const std::vector<int>& path) {
    const CCBNodeInfo* n = &root;
    for (int i : path) {
        if (i < 0 || static_cast<size_t>(i) >= n->children.size()) return nullptr;
        n = &n->children[static_cast<size_t>(i)];
    }
    return n;
}

// Every file named in kProbes must be listed here, because the probe test looks its documents up
// in a map filled from this list.
const char* const kFixtureNames[] = {
    "TestAnimationsSub.ccbi",       "TestButtons.ccbi", "TestHeader.ccbi", "TestLabels.ccbi",
    "TestScrollViewsContentA.ccbi", "TestSprites.ccbi",
};

// What one fixture should look like once parsed. The node count includes the root, and a node that
// refers to another ccb file counts as one, since these parses are given no loader.
struct FixtureShape {
    const char* file;
    const char* rootClass;
    size_t nodes;
    std::vector<std::string> texts;  // every text and string property, depth first
};

const FixtureShape kShapes[] = {
    {"TestAnimationsSub.ccbi", "CCLayer", 2, {}},
    {"TestButtons.ccbi",
     "CCLayer",
     8,
     {"CCControlButton", "No event received yet", "Custom TTF",
      "Center aligned: Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor "
      "incididunt ut "
      "labore et dolore magna aliqua."}},
    {"TestHeader.ccbi", "CCLayer", 5, {"Title will be replaced in code"}},
    {"TestLabels.ccbi",
     "CCLayer",
     8,
     {"Bitmap font",
      "Left aligned: Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor "
      "incididunt ut "
      "labore et dolore magna aliqua.",
      "Center aligned: Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor "
      "incididunt ut "
      "labore et dolore magna aliqua.",
      "Right aligned: Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor "
      "incididunt ut "
      "labore et dolore magna aliqua.",
      "Custom TTF"}},
    {"TestScrollViewsContentA.ccbi", "CCNode", 2, {}},
    {"TestSprites.ccbi",
     "CCLayer",
     17,
     {"Opacity, color & blend mode", "CCScale9Sprite", "Sprite sheet & transformation"}},
};

TEST(CCBDocumentReaderTest, RealFilesParseToTheirLastByte) {
    SKIP_WITHOUT_FIXTURES();
    for (const FixtureShape& shape : kShapes) {
        SCOPED_TRACE(shape.file);
        std::vector<unsigned char> bytes = readFixture(shape.file);
        ASSERT_FALSE(bytes.empty());
        // Created after the file is read and once per fixture, so the count covers this parse
        // alone.
        LogCapture log;
        size_t consumed = 0;
        auto doc = CCBDocumentReader::parse(bytes.data(), bytes.size(), shape.file, &consumed);
        ASSERT_TRUE(doc);
        EXPECT_EQ(0u, log.count());
        // Equality shows that the tree accounts for the whole file, with no tail left unread.
        EXPECT_EQ(bytes.size(), consumed);
        EXPECT_EQ(shape.rootClass, doc->root.className);
        EXPECT_EQ(shape.nodes, countNodes(doc->root));
        std::vector<std::string> texts;
        collectTexts(doc->root, texts);
        EXPECT_EQ(shape.texts, texts);
        EXPECT_TRUE(doc->jsControlled);
        // An assertion that ends the test, unlike the EXPECT lines: a fixture without any timeline
        // stops the loop here.
        ASSERT_FALSE(doc->sequences.empty());
        EXPECT_EQ(0, doc->autoPlaySequenceId);
    }
}

// One property of one node and the value it must hold. The path leads to the node, and the class
// name confirms that the right node was reached.
struct Probe {
    const char* file;
    std::vector<int> path;  // child indexes from the root
    const char* className;
    const char* property;
    CCBValue expected;
};

// Each expected value must have the exact type the reader stores, because variants of different
// alternatives are never equal. That is why opacity is cast to unsigned char: a plain 100 would be
// an int and fail against the same number. For the same reason names are wrapped in std::string
// and insetLeft is written 0.0f.
const Probe kProbes[] = {
    {"TestAnimationsSub.ccbi", {0}, "CCSprite", "displayFrame", CCBSpriteFrameRef{"", "ccb/burst.png"}},
    {"TestAnimationsSub.ccbi",
     {0},
     "CCSprite",
     "scale",
     CCBScale{2.5f, 2.5f, CCBScaleType::MultiplyResolution}},
    {"TestAnimationsSub.ccbi", {0}, "CCSprite", "opacity", static_cast<unsigned char>(100)},
    {"TestAnimationsSub.ccbi", {0}, "CCSprite", "blendFunc", CCBBlendFunc{770, 771}},
    {"TestButtons.ccbi", {}, "CCLayer", "contentSize", CCBSize{100, 100, CCBSizeType::Percent}},
    {"TestButtons.ccbi", {1}, "CCNode", "position", CCBPosition{50, 25, CCBPositionType::Percent}},
    {"TestButtons.ccbi",
     {1, 0},
     "CCControlButton",
     "ccControl",
     CCBBlock{"onCCControlButtonClicked", CCBTargetType::DocumentRoot, 511}},
    {"TestButtons.ccbi", {1, 0}, "CCControlButton", "preferedSize", CCBSize{200, 48, CCBSizeType::Absolute}},
    {"TestButtons.ccbi",
     {1, 0},
     "CCControlButton",
     "titleTTFSize|1",
     CCBFloatScale{12, CCBScaleType::Absolute}},
    {"TestButtons.ccbi",
     {1, 0},
     "CCControlButton",
     "backgroundSpriteFrame|2",
     CCBSpriteFrameRef{"", "ccb/btn-test-1.png"}},
    {"TestButtons.ccbi",
     {1, 1},
     "CCLabelBMFont",
     "position",
     CCBPosition{0, -50, CCBPositionType::RelativeBottomLeft}},
    {"TestButtons.ccbi", {2}, "CCBFile", "ccbFile", std::string("ccb/ccb/TestHeader.ccb")},
    {"TestButtons.ccbi", {2}, "CCBFile", "position", CCBPosition{1, -2, CCBPositionType::RelativeTopLeft}},
    {"TestButtons.ccbi", {0}, "CCLayerGradient", "vector", CCBPoint{0, -1}},
    {"TestHeader.ccbi", {}, "CCLayer", "contentSize", CCBSize{100, 40, CCBSizeType::HorizontalPercent}},
    {"TestHeader.ccbi", {}, "CCLayer", "touchEnabled", true},
    {"TestHeader.ccbi", {0}, "CCLayerColor", "color", CCBColor3{0, 0, 0}},
    {"TestHeader.ccbi", {0}, "CCLayerColor", "opacity", static_cast<unsigned char>(127)},
    {"TestHeader.ccbi", {0, 0}, "CCLabelTTF", "fontSize", CCBFloatScale{24, CCBScaleType::Absolute}},
    {"TestHeader.ccbi", {0, 0}, "CCLabelTTF", "horizontalAlignment", 2},
    {"TestHeader.ccbi", {0, 0}, "CCLabelTTF", "fontName", std::string("MarkerFelt-Wide")},
    {"TestHeader.ccbi",
     {0, 1},
     "CCMenu",
     "position",
     CCBPosition{30, 19, CCBPositionType::RelativeBottomLeft}},
    {"TestHeader.ccbi",
     {0, 1, 0},
     "CCMenuItemImage",
     "block",
     CCBBlock{"onBackClicked", CCBTargetType::DocumentRoot, 0}},
    {"TestHeader.ccbi",
     {0, 1, 0},
     "CCMenuItemImage",
     "normalSpriteFrame",
     CCBSpriteFrameRef{"", "ccb/btn-back-0.png"}},
    {"TestLabels.ccbi", {1}, "CCLabelBMFont", "fntFile", std::string("ccb/markerfelt24shadow.fnt")},
    {"TestLabels.ccbi", {2}, "CCLabelTTF", "dimensions", CCBSize{80, 15, CCBSizeType::Percent}},
    {"TestScrollViewsContentA.ccbi", {}, "CCNode", "contentSize", CCBSize{1024, 1024, CCBSizeType::Absolute}},
    {"TestScrollViewsContentA.ccbi",
     {0},
     "CCSprite",
     "displayFrame",
     CCBSpriteFrameRef{"", "ccb/flower.jpg"}},
    {"TestSprites.ccbi", {2}, "CCNode", "rotation", -12.0f},
    {"TestSprites.ccbi", {2}, "CCNode", "scale", CCBScale{0.76f, 0.76f, CCBScaleType::MultiplyResolution}},
    {"TestSprites.ccbi",
     {2, 0},
     "CCSprite",
     "displayFrame",
     CCBSpriteFrameRef{"ccb/grossini-generic.plist", "grossini_dance_generic_05.png"}},
    {"TestSprites.ccbi",
     {1, 0},
     "CCSprite",
     "position",
     CCBPosition{-60, 10, CCBPositionType::RelativeBottomLeft}},
    {"TestSprites.ccbi", {1, 0}, "CCSprite", "color", CCBColor3{90, 90, 90}},
    {"TestSprites.ccbi", {3}, "CCScale9Sprite", "preferedSize", CCBSize{150, 120, CCBSizeType::Absolute}},
    {"TestSprites.ccbi", {3}, "CCScale9Sprite", "color", CCBColor3{255, 158, 47}},
    {"TestSprites.ccbi", {3}, "CCScale9Sprite", "insetLeft", 0.0f},
};

TEST(CCBDocumentReaderTest, RealFilesHoldTheDesignedValues) {
    SKIP_WITHOUT_FIXTURES();
    // All documents are parsed first and kept in the map, so the probes can refer to the files in
    // any order without parsing one again.
    std::map<std::string, std::unique_ptr<CCBDocument>> docs;
    for (const char* name : kFixtureNames) {
        std::vector<unsigned char> bytes = readFixture(name);
        docs[name] = CCBDocumentReader::parse(bytes.data(), bytes.size(), name);
        ASSERT_TRUE(docs[name]) << name;
    }
    for (const Probe& probe : kProbes) {
        SCOPED_TRACE(std::string(probe.file) + " " + probe.property);
        // A file name missing from the map would insert a null document here and then dereference
        // it.
        const CCBNodeInfo* n = at(docs[probe.file]->root, probe.path);
        ASSERT_TRUE(n);
        EXPECT_EQ(probe.className, n->className);
        const CCBProperty* p = n->find(probe.property);
        ASSERT_TRUE(p);
        // Compares the stored alternative as well as its contents; the next check then ties that
        // alternative to the property's declared type.
        EXPECT_TRUE(p->value == probe.expected);
        EXPECT_TRUE(ccbValueFitsType(p->value, p->type));
    }
}

TEST(CCBDocumentReaderTest, RealFilesKeepMembersControllersPlatformsAndTimelines) {
    SKIP_WITHOUT_FIXTURES();
    std::vector<unsigned char> buttons = readFixture("TestButtons.ccbi");
    auto doc = CCBDocumentReader::parse(buttons.data(), buttons.size());
    ASSERT_TRUE(doc);
    EXPECT_EQ("TestButtonsLayer", doc->root.controllerName);
    // The same node as path {1, 1} in kProbes, the CCLabelBMFont.
    const CCBNodeInfo& label = doc->root.children[1].children[1];
    EXPECT_EQ(CCBTargetType::DocumentRoot, label.memberTarget);
    EXPECT_EQ("mCCControlEventLabel", label.memberName);
    // Layers carry touchEnabled for iOS and mouseEnabled for Mac; find() takes the iOS one.
    const CCBProperty* mouse = nullptr;
    // The list is searched by hand because find() does not return the Mac property, as the null
    // check below confirms.
    for (const CCBProperty& p : doc->root.properties) {
        if (p.name == "mouseEnabled") mouse = &p;
    }
    ASSERT_TRUE(mouse);
    EXPECT_EQ(CCBPlatform::Mac, mouse->platform);
    EXPECT_EQ(nullptr, doc->root.find("mouseEnabled"));
    EXPECT_EQ(CCBPlatform::IOS, doc->root.find("touchEnabled")->platform);
    // No node of these files sets a tag: the engine's "no tag".
    EXPECT_EQ(kCCBNoTag, doc->root.tag());

    std::vector<unsigned char> anim = readFixture("TestAnimationsSub.ccbi");
    // Assigning the new document destroys the first one, so label and mouse must not be used from
    // here on.
    doc = CCBDocumentReader::parse(anim.data(), anim.size());
    ASSERT_TRUE(doc);
    ASSERT_EQ(2u, doc->sequences.size());
    EXPECT_EQ("Intro", doc->sequences[0].name);
    EXPECT_EQ(10.0f, doc->sequences[0].duration);
    // Intro chains to id 1, which is the id of Loop checked below, so the two timelines link up.
    EXPECT_EQ(1, doc->sequences[0].chainedId);
    EXPECT_EQ("Loop", doc->sequences[1].name);
    EXPECT_EQ(1, doc->sequences[1].id);
    const CCBNodeInfo& sprite = doc->root.children[0];
    // The sprite has two sets of animated properties: the first is checked for color, the second
    // for rotation.
    ASSERT_EQ(2u, sprite.animations.size());
    ASSERT_EQ(2u, sprite.animations[0].properties.size());
    const CCBAnimatedProperty& color = sprite.animations[0].properties[0];
    EXPECT_EQ("color", color.name);
    ASSERT_EQ(2u, color.keyframes.size());
    // The keyframe time is a stored float with no short decimal form, so it is compared within a
    // thousandth.
    EXPECT_NEAR(4.8333f, color.keyframes[1].time, 1e-3);
    EXPECT_EQ(CCBEasing::Linear, color.keyframes[1].easing);
    // Wrapping the color in CCBValue( ) also shields the commas in the braces from the macro.
    EXPECT_TRUE(color.keyframes[1].value == CCBValue(CCBColor3{255, 254, 255}));
    const CCBAnimatedProperty& rotation = sprite.animations[1].properties[0];
    EXPECT_EQ("rotation", rotation.name);
    EXPECT_TRUE(rotation.keyframes[1].value == CCBValue(360.0f));
}

TEST(CCBDocumentReaderTest, SubFilesAreReadOnceThroughTheLoader) {
    SKIP_WITHOUT_FIXTURES();
    std::vector<unsigned char> sprites = readFixture("TestSprites.ccbi");
    std::vector<std::string> asked;
    // Records each request before answering it, so a second request for the same file or one for
    // an unexpected name would show up in asked. Returning false tells the reader that the file
    // could not be loaded.
    auto loader = [&](const std::string& name, std::vector<unsigned char>& out) {
        asked.push_back(name);
        if (name != "ccb/ccb/TestHeader.ccbi") return false;
        out = readFixture("TestHeader.ccbi");
        return true;
    };
    LogCapture log;
    auto doc =
        CCBDocumentReader::parseWithSubFiles(sprites.data(), sprites.size(), "TestSprites.ccbi", loader);
    ASSERT_TRUE(doc);
    EXPECT_EQ(0u, log.count());
    EXPECT_EQ(std::vector<std::string>{"ccb/ccb/TestHeader.ccbi"}, asked);
    // The loader is asked for the .ccbi resource, but the parsed sub-file is looked up under the
    // .ccb name, the form in which the probes show a CCBFile node storing it.
    const CCBDocument* header = doc->subFile("ccb/ccb/TestHeader.ccb");
    ASSERT_TRUE(header);
    EXPECT_EQ("TestHeaderLayer", header->root.controllerName);
    const CCBNodeInfo& item = header->root.children[0].children[1].children[0];
    EXPECT_EQ("CCMenuItemImage", item.className);
}

TEST(CCBDocumentReaderTest, SubFileResourceNames) {
    // The root is put in front as it is, so "res/" has to bring its own slash. A final .ccb
    // becomes .ccbi, an existing .ccbi stays, and a name without an extension gains one. The dot
    // in "ccb.v2/item" belongs to a directory and must not be taken for an extension.
    struct Case {
        const char* root;
        const char* name;
        const char* expected;
    } cases[] = {
        {"", "ccb/ccb/TestHeader.ccb", "ccb/ccb/TestHeader.ccbi"},
        {"", "ccb/item.ccbi", "ccb/item.ccbi"},
        {"", "ccb/item", "ccb/item.ccbi"},
        {"res/", "item.ccb", "res/item.ccbi"},
        {"", "ccb.v2/item", "ccb.v2/item.ccbi"},
        {"", "a.b.ccb", "a.b.ccbi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CCBDocumentReader::subFileResourceName(c.root, c.name)) << c.name;
    }
}

// Every prefix of a real file, in a buffer of exactly that size (so a read past it is caught
// by the address sanitizer), is refused with one log line.
TEST(CCBDocumentReaderTest, EveryTruncationIsRefusedWithOneLogLine) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* name : kFixtureNames) {
        std::vector<unsigned char> bytes = readFixture(name);
        // The loop stops one byte short of the full size, because the complete file is valid and
        // would be accepted.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // For n = 0 one byte is still allocated, while the reader is told that the length is
            // 0.
            std::unique_ptr<unsigned char[]> prefix(new unsigned char[n ? n : 1]);
            std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), prefix.get());
            LogCapture log;
            EXPECT_FALSE(CCBDocumentReader::parse(prefix.get(), n, name)) << name << " cut at " << n;
            EXPECT_EQ(1u, log.count()) << name << " cut at " << n;
        }
    }
}

// Flipping any one byte either still reads (some bytes are free values) or is refused with one
// log line; never a crash or an over-read.
TEST(CCBDocumentReaderTest, DamagedBytesNeverCrash) {
    SKIP_WITHOUT_FIXTURES();
    for (const char* name : kFixtureNames) {
        std::vector<unsigned char> bytes = readFixture(name);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // The masks flip all bits, the lowest bit or the highest bit. The letter i, 0x69,
            // becomes 0x96, 0x68 or 0xE9.
            for (unsigned char mask : {0xFF, 0x01, 0x80}) {
                std::vector<unsigned char> damaged = bytes;
                damaged[i] ^= mask;
                LogCapture log;
                auto doc = CCBDocumentReader::parse(damaged.data(), damaged.size(), name);
                // A document that was accepted must come with a silent log, and a refusal with
                // exactly one line.
                EXPECT_EQ(doc ? 0u : 1u, log.count()) << name << " byte " << i;
            }
        }
    }
}

// Hand-made streams for the checks no real file shows.
std::vector<unsigned char> header(CCBOutputStream& out, int version,
                                  const std::vector<std::string>& strings) {
    // The order is fixed: magic, version, a flag, the string count and strings, the timeline count
    // and the auto-play id. A caller then writes the root node to the same stream. The auto-play
    // id is written with true as its first argument because it can be negative, unlike the counts.
    out.writeRaw("ibcc", 4);
    out.writeInt(false, version);
    out.writeBool(false);
    out.writeInt(false, static_cast<int>(strings.size()));
    for (const std::string& s : strings) out.writeUTF8(s);
    out.writeInt(false, 0);  // no timelines
    out.writeInt(true, -1);  // no auto-play
    return out.bytes();
}

// A node of class string 0 with no member, animation or property and the given children count.
void plainNode(CCBOutputStream& out, int children) {
    // The values are positional, and the children count comes last. The children must follow
    // directly in the stream, so a call with 1 needs another node after it, which becomes its
    // child.
    out.writeInt(false, 0);
    out.writeInt(false, 0);
    out.writeInt(false, 0);
    out.writeInt(false, 0);
    out.writeInt(false, 0);
    out.writeInt(false, children);
}

TEST(CCBDocumentReaderTest, CorruptStreamsAreRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void(CCBOutputStream&)> build;
        const char* logged;
    };
    // Each stream is sound up to the point under test, so the expected message can only come from
    // that check. The older-version stream, for instance, is complete apart from its version
    // number.
    const Case cases[] = {
        {"bad magic", [](CCBOutputStream& o) { o.writeRaw("ccbi", 4); }, "bad magic"},
        {"older version",
         [](CCBOutputStream& o) {
             header(o, 4, {"CCNode"});
             plainNode(o, 0);
         },
         "version 4"},
        {"string index outside the cache",
         [](CCBOutputStream& o) {
             header(o, 5, {"CCNode"});
             // Only index 0 exists in a cache of one string, so 3 is out of range for the class
             // name.
             o.writeInt(false, 3);
         },
         "outside the cache"},
        {"unknown property type",
         [](CCBOutputStream& o) {
             header(o, 5, {"CCNode", "x"});
             o.writeInt(false, 0);
             o.writeInt(false, 0);
             o.writeInt(false, 0);
             // This 1 announces a property where plainNode writes 0.
             o.writeInt(false, 1);
             o.writeInt(false, 0);
             // The stream ends after the type, so the reader has to refuse the type before it
             // reads on; otherwise the message would be about running past the end.
             o.writeInt(false, 40);  // type
         },
         "unknown property type 40"},
        {"unknown position type",
         [](CCBOutputStream& o) {
             header(o, 5, {"CCNode", "position"});
             o.writeInt(false, 0);
             o.writeInt(false, 0);
             o.writeInt(false, 0);
             o.writeInt(false, 1);
             o.writeInt(false, 0);
             o.writeInt(false, static_cast<int>(CCBPropType::Position));
             o.writeInt(false, 1);
             o.writeByte(0);
             o.writeFloat(1);
             o.writeFloat(2);
             // Written after both coordinates, so the property has to be read this far before the
             // position type is refused.
             o.writeInt(false, 9);
         },
         "unknown position type 9"},
        {"huge child count",
         [](CCBOutputStream& o) {
             header(o, 5, {"CCNode"});
             // Promises 2^30 children with no bytes behind them.
             plainNode(o, 1 << 30);
         },
         "past the end"},
        {"integer of too many bits", [](CCBOutputStream& o) { o.writeRaw("ibcc\0\0\0\0\0\0", 10); },
         "too long"},
        {"nesting deeper than the limit",
         [](CCBOutputStream& o) {
             header(o, 5, {"CCNode"});
             // The loop writes kMaxDepth + 2 nested nodes and the leaf follows, which puts the
             // leaf at depth kMaxDepth + 2 when the root is at 0.
             for (int i = 0; i <= CCBDocumentReader::kMaxDepth + 1; ++i) plainNode(o, 1);
             plainNode(o, 0);
         },
         "nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCBOutputStream out;
        // Builds inside the loop with a fresh stream, so no bytes carry over from one case to the
        // next.
        c.build(out);
        std::vector<unsigned char> bytes = out.take();
        LogCapture log;
        EXPECT_FALSE(CCBDocumentReader::parse(bytes.data(), bytes.size(), "made.ccbi"));
        ASSERT_EQ(1u, log.count());
        // The single line must give the reason, and the check below wants the file name in it too.
        EXPECT_NE(std::string::npos, log.last().find(c.logged)) << log.last();
        EXPECT_NE(std::string::npos, log.last().find("made.ccbi")) << log.last();
    }
}

// A long cached string named many times: refused before the copies eat the memory.
TEST(CCBDocumentReaderTest, TextBeyondTheBudgetIsRefused) {
    CCBDocument doc;
    doc.root.className = "CCNode";
    CCBProperty text;
    text.name = "string";
    text.type = CCBPropType::Text;
    text.value = std::string(60000, 'x');
    // 600 properties of 60000 characters make 36,000,000 characters once each has its own copy.
    doc.root.properties.assign(600, text);
    std::vector<unsigned char> bytes = CCBDocumentWriter::write(doc);
    ASSERT_FALSE(bytes.empty());
    // The writer stores the long string once, so less than 10000 bytes are left for the 600
    // properties that refer to it. A check on file size alone would not notice the text they
    // expand to.
    EXPECT_LT(bytes.size(), 70000u);
    LogCapture log;
    EXPECT_FALSE(CCBDocumentReader::parse(bytes.data(), bytes.size(), "wordy.ccbi"));
    ASSERT_EQ(1u, log.count());
    EXPECT_NE(std::string::npos, log.last().find("more text")) << log.last();

    // 100 copies come to 6,000,000 characters and must still be accepted, so the budget lies
    // between the two totals.
    doc.root.properties.resize(100);
    bytes = CCBDocumentWriter::write(doc);
    EXPECT_TRUE(CCBDocumentReader::parse(bytes.data(), bytes.size()));
}

TEST(CCBDocumentReaderTest, NestingUpToTheLimitIsRead) {
    CCBOutputStream out;
    header(out, 5, {"CCNode"});
    // kMaxDepth nodes with one child each and then a leaf put the leaf exactly at the limit.
    for (int i = 0; i < CCBDocumentReader::kMaxDepth; ++i) plainNode(out, 1);
    plainNode(out, 0);
    std::vector<unsigned char> bytes = out.take();
    auto doc = CCBDocumentReader::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(doc);
    const CCBNodeInfo* n = &doc->root;
    int depth = 0;
    // Counts the steps down to the leaf, with the root at 0, to show that no level was dropped.
    while (!n->children.empty()) {
        n = &n->children[0];
        ++depth;
    }
    EXPECT_EQ(CCBDocumentReader::kMaxDepth, depth);
}

TEST(CCBDocumentReaderTest, EmptyOrNullDataIsRefused) {
    LogCapture log;
    // A null pointer is refused even with a length of 10, and a valid pointer is refused with a
    // length of 0. Each refusal logs one line, which makes the two counted at the end.
    EXPECT_FALSE(CCBDocumentReader::parse(nullptr, 10, "none"));
    const unsigned char one = 'i';
    EXPECT_FALSE(CCBDocumentReader::parse(&one, 0, "none"));
    EXPECT_EQ(2u, log.count());
}

}  // namespace
