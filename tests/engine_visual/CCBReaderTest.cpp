/*
 * Checks that encoded scene files turn into the right tree of live nodes. Most tests put files
 * into the test's assets, either copied fixtures or small trees built with node() and prop() and
 * passed through encode(), then call read() and inspect types, geometry and pictures by tag or
 * child index. LogCapture counts messages, since a missing picture, class or sub-file must leave a
 * usable graph and a log line. The resolution scale, the file hook and the lookup watcher are
 * shared static state, so the fixture and LookupWatch put them back after use.
 */
#include "extensions/CCBReader/CCBReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "LogCapture.h"
#include "VisualTestSupport.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "SceneCompiler.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "extensions/CCBReader/CCSpriteLoader.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using visualtest::LogCapture;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(WZ_SHARED_DIR) / "fixtures" / "ccbi";

// A file that can't be opened yields an empty string, because the stream iterators then meet the
// end at once. Binary mode keeps the bytes from being translated.
std::string fixtureBytes(const std::string& name) {
    std::ifstream in(kFixtures / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- Small builders of scene trees ----

CCBProperty prop(const std::string& name, CCBPropType type, CCBValue value) {
    CCBProperty p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    return p;
}

// Properties and children are taken by value and moved, which lets a test write a whole tree as
// one nested expression. No tag is added on its own; nodes that are to be looked up need tag() in
// their list.
CCBNodeInfo node(const std::string& cls, std::vector<CCBProperty> props = {},
                 std::vector<CCBNodeInfo> children = {}) {
    CCBNodeInfo n;
    n.className = cls;
    n.properties = std::move(props);
    n.children = std::move(children);
    return n;
}

CCBProperty tag(int t) {
    return prop("tag", CCBPropType::Integer, t);
}
// With the default type the coordinates are plain offsets from the container's lower-left corner;
// the other types are worked through in UnitRules.
CCBProperty position(float x, float y, CCBPositionType type = CCBPositionType::RelativeBottomLeft) {
    return prop("position", CCBPropType::Position, CCBPosition{x, y, type});
}
CCBProperty size(float w, float h, CCBSizeType type = CCBSizeType::Absolute) {
    return prop("contentSize", CCBPropType::Size, CCBSize{w, h, type});
}
// An empty sheet name makes file the path of a single image, while a sheet name makes it a frame
// inside that sheet. Both empty means that no picture is set.
CCBProperty frame(const std::string& name, const std::string& sheet, const std::string& file) {
    return prop(name, CCBPropType::SpriteFrame, CCBSpriteFrameRef{sheet, file});
}
// The name ends in .ccb, as scene files store it, although the asset beside it has to be saved as
// .ccbi.
CCBProperty subFile(const std::string& file) {
    return prop("ccbFile", CCBPropType::CCBFile, file);
}

// The result is a std::string because assets.text() takes one; building it from a range keeps zero
// bytes inside. A tree the writer refuses comes out empty, which would show only later, when the
// read gives null.
std::string encode(const CCBNodeInfo& root) {
    CCBDocument doc;
    doc.root = root;
    std::vector<unsigned char> bytes = CCBDocumentWriter::write(doc);
    return std::string(bytes.begin(), bytes.end());
}

struct CCBReaderTest : ::testing::Test, visualtest::VisualTest {
    CCBReader* reader = nullptr;

    void SetUp() override {
        // The scale is static and outlives a reader, so it is set to 1 both before and after a
        // test; a test that changes it to 0.5 must not affect the sizes in the next.
        CCBReader::setResolutionScale(1);
        // Every test gets a reader with a newly made loader library, so unregistering a class in
        // one test leaves it available in the others.
        reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    }
    void TearDown() override {
        reader->release();
        // The hook in TheFileHookServesEveryRead captures locals of its test by reference.
        // Clearing it here, where gtest arrives even after a failed ASSERT, keeps later reads from
        // calling into variables that are gone.
        CCBReader::setReadNodeGraphFromFileHook(nullptr);
        CCBReader::setResolutionScale(1);
    }

    void copyFixture(const std::string& name, const std::string& as) {
        if (!std::filesystem::is_directory(kFixtures)) GTEST_SKIP() << "no fixtures at " << kFixtures;
        // The target path is chosen by the test because a sub-file is found by the name stored in
        // its parent: the header used by TestButtons has to lie at ccb/ccb/TestHeader.ccbi.
        assets.text(as, fixtureBytes(name));
    }

    // The parent size is what the root's percentages and corner offsets are measured against, so
    // the 960 by 640 default shows up in many of the expected values.
    CCNode* read(const char* file, CCSize parent = CCSize(960, 640)) {
        return reader->readNodeGraphFromFile(file, nullptr, parent);
    }
};

// Gives null for a null parent, for an index past the end and for a child of another type, so one
// ASSERT_NE covers all three and calls can be nested. The count is checked before the array is
// touched.
template <typename T>
T* childAt(CCNode* parent, unsigned int index) {
    if (!parent || index >= parent->getChildrenCount()) return nullptr;
    return dynamic_cast<T*>(parent->getChildren()->objectAtIndex(index));
}

// The container is 200 by 100 and the scale 0.5. For the position 10,20, measuring from the top
// right gives 200-10=190 and 100-20=80, per cent gives 20 and 20, and multiplying by the
// resolution gives 5 and 10. For the size 50 by 40, RelativeContainer subtracts from the
// container, 150 by 60, while HorizontalPercent changes only the width, to 100.
TEST_F(CCBReaderTest, UnitRules) {
    CCSize c(200, 100);
    struct PosCase {
        CCBPositionType type;
        CCPoint expected;
    } positions[] = {
        {CCBPositionType::RelativeBottomLeft, CCPoint(10, 20)},
        {CCBPositionType::RelativeTopLeft, CCPoint(10, 80)},
        {CCBPositionType::RelativeTopRight, CCPoint(190, 80)},
        {CCBPositionType::RelativeBottomRight, CCPoint(190, 20)},
        {CCBPositionType::Percent, CCPoint(20, 20)},
        {CCBPositionType::MultiplyResolution, CCPoint(5, 10)},
    };
    for (const PosCase& p : positions) {
        CCPoint got = CCBReader::absolutePosition(CCBPosition{10, 20, p.type}, c, 0.5f);
        EXPECT_TRUE(got.equals(p.expected)) << static_cast<int>(p.type) << ": " << got.x << "," << got.y;
    }
    struct SizeCase {
        CCBSizeType type;
        CCSize expected;
    } sizes[] = {
        {CCBSizeType::Absolute, CCSize(50, 40)},           {CCBSizeType::Percent, CCSize(100, 40)},
        {CCBSizeType::RelativeContainer, CCSize(150, 60)}, {CCBSizeType::HorizontalPercent, CCSize(100, 40)},
        {CCBSizeType::VerticalPercent, CCSize(50, 40)},    {CCBSizeType::MultiplyResolution, CCSize(25, 20)},
    };
    for (const SizeCase& s : sizes) {
        CCSize got = CCBReader::absoluteSize(CCBSize{50, 40, s.type}, c, 0.5f);
        EXPECT_TRUE(got.equals(s.expected))
            << static_cast<int>(s.type) << ": " << got.width << "x" << got.height;
    }
}

// Follows one real file from the root down and asserts each level before using it, so a wrong type
// stops the test where it occurs and not at a null pointer further on.
TEST_F(CCBReaderTest, BuildsTheHeaderFixture) {
    copyFixture("TestHeader.ccbi", "ccb/TestHeader.ccbi");
    LogCapture log;
    CCNode* root = read("ccb/TestHeader");  // ".ccbi" is appended
    ASSERT_NE(root, nullptr);
    // Root: a layer 100 % of the parent's width and 40 high, anchored at its top-left.
    CCLayer* layer = dynamic_cast<CCLayer*>(root);
    ASSERT_NE(layer, nullptr);
    // The width comes from the default parent, 100 % of 960, while the height of 40 is stored in
    // the file.
    EXPECT_TRUE(layer->getContentSize().equals(CCSize(960, 40)));
    EXPECT_TRUE(layer->getAnchorPoint().equals(CCPoint(0, 1)));
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(layer->isTouchEnabled());

    CCLayerColor* colour = childAt<CCLayerColor>(root, 0);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->getContentSize().equals(CCSize(960, 40)));
    EXPECT_EQ(colour->getOpacity(), 127);
    EXPECT_TRUE(ccc3BEqual(colour->getColor(), ccc3(0, 0, 0)));

    CCLabelTTF* title = childAt<CCLabelTTF>(colour, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getString(), "Title will be replaced in code");
    EXPECT_STREQ(title->getFontName(), "MarkerFelt-Wide");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24);
    EXPECT_EQ(title->getHorizontalAlignment(), kCCTextAlignmentRight);
    EXPECT_TRUE(title->getPosition().equals(CCPoint(480, 23)));

    CCMenu* menu = childAt<CCMenu>(colour, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getPosition().equals(CCPoint(30, 19)));
    CCMenuItemImage* back = childAt<CCMenuItemImage>(menu, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getPosition().equals(CCPoint(-2, 0)));
    EXPECT_TRUE(back->isEnabled());
    // Its two pictures are not here: one line each, and the item exists without them.
    EXPECT_EQ(back->getNormalImage(), nullptr);
    EXPECT_EQ(log.count(), 2u);
}

TEST_F(CCBReaderTest, EveryFixtureBuildsAWholeGraph) {
    // A node count of 0 means that the exact number is not checked; such a file must only give
    // more than the root alone.
    struct Case {
        const char* file;
        const char* rootType;
        size_t nodes;
    } cases[] = {
        {"TestAnimationsSub.ccbi", "CCLayer", 2},
        {"TestButtons.ccbi", "CCLayer", 12},  // the header sub-file's five nodes included
        {"TestHeader.ccbi", "CCLayer", 5},
        {"TestLabels.ccbi", "CCLayer", 12},
        {"TestScrollViewsContentA.ccbi", "CCNode", 2},
        {"TestSprites.ccbi", "CCLayer", 0},
    };
    // All files are copied before any is read, because TestButtons pulls in TestHeader from the
    // same directory.
    for (const Case& c : cases) copyFixture(c.file, std::string("ccb/ccb/") + c.file);
    // Widget classes build as plain nodes here, whatever loaders are registered.
    reader->getNodeLoaderLibrary()->unregisterCCNodeLoader("CCControlButton");
    // A std::function is used because the lambda has to call itself by name. The count includes
    // the node passed in. Leaves are walked as well, so getChildren() must give an empty array for
    // them and not null.
    std::function<size_t(CCNode*)> count = [&](CCNode* n) {
        size_t total = 1;
        for (CCObject* o : n->getChildren()->data()) total += count(static_cast<CCNode*>(o));
        return total;
    };
    for (const Case& c : cases) {
        CCNode* root = read((std::string("ccb/ccb/") + c.file).c_str());
        ASSERT_NE(root, nullptr) << c.file;
        EXPECT_EQ(root->typeName(), c.rootType) << c.file;
        if (c.nodes) {
            EXPECT_EQ(count(root), c.nodes) << c.file;
        }
        EXPECT_GT(count(root), 1u) << c.file;
    }
}

TEST_F(CCBReaderTest, FixtureDetailsAndResolutionScale) {
    copyFixture("TestAnimationsSub.ccbi", "anim.ccbi");
    copyFixture("TestButtons.ccbi", "buttons.ccbi");
    copyFixture("TestHeader.ccbi", "ccb/ccb/TestHeader.ccbi");
    assets.png("ccb/burst.png", 20, 10);
    // Must come before read(), since the scale is applied while the nodes are being built.
    CCBReader::setResolutionScale(0.5f);
    CCSprite* burst = childAt<CCSprite>(read("anim.ccbi"), 0);
    ASSERT_NE(burst, nullptr);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 1.25f);  // 2.5 times the resolution scale
    EXPECT_EQ(burst->getOpacity(), 100);
    EXPECT_TRUE(ccc3BEqual(burst->getColor(), ccc3(255, 254, 255)));
    EXPECT_EQ(burst->getDisplayFrameName(), "ccb/burst.png");
    EXPECT_TRUE(burst->getContentSize().equals(CCSize(20, 10)));

    reader->getNodeLoaderLibrary()->unregisterCCNodeLoader("CCControlButton");
    // Starts after the first file has been read, so the count at the end covers only the buttons
    // file.
    LogCapture log;
    CCNode* buttons = read("buttons.ccbi", CCSize(400, 200));
    ASSERT_NE(buttons, nullptr);
    // The gradient is an opaque colour layer of its start colour, 100 % of the root.
    CCLayerColor* gradient = childAt<CCLayerColor>(buttons, 0);
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(ccc3BEqual(gradient->getColor(), ccc3(52, 84, 236)));
    EXPECT_EQ(gradient->getOpacity(), 255);
    EXPECT_TRUE(gradient->getContentSize().equals(CCSize(400, 200)));
    // The button without a loader: a plain node, with its place in the graph.
    CCNode* group = childAt<CCNode>(buttons, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->getPosition().equals(CCPoint(200, 50)));
    CCNode* button = childAt<CCNode>(group, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->typeName(), "CCNode");
    EXPECT_TRUE(button->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    // A bitmap-font label also comes out as a CCLabelTTF; the path of its .fnt file then stands in
    // the font name.
    CCLabelTTF* bitmapLabel = childAt<CCLabelTTF>(group, 1);
    ASSERT_NE(bitmapLabel, nullptr);
    EXPECT_STREQ(bitmapLabel->getString(), "No event received yet");
    EXPECT_STREQ(bitmapLabel->getFontName(), "ccb/markerfelt24shadow.fnt");
    // The sub-file's root takes the CCBFile node's place and position (top-left relative).
    CCLayer* header = childAt<CCLayer>(buttons, 2);
    ASSERT_NE(header, nullptr);
    // Measured from the top of a 200 high container: y is 200 minus the stored offset, so 202
    // corresponds to an offset of -2, slightly above the upper edge.
    EXPECT_TRUE(header->getPosition().equals(CCPoint(1, 202)));
    EXPECT_TRUE(header->getContentSize().equals(CCSize(400, 40)));
    CCLabelTTF* custom = childAt<CCLabelTTF>(buttons, 3);
    ASSERT_NE(custom, nullptr);
    EXPECT_FLOAT_EQ(custom->getFontSize(), 25);                    // 50 times the resolution scale
    EXPECT_TRUE(custom->getDimensions().equals(CCSize(160, 40)));  // per cent of the root
    EXPECT_EQ(custom->getVerticalAlignment(), kCCVerticalTextAlignmentCenter);
    // Logged: the unknown button, and the header's two missing pictures.
    EXPECT_EQ(log.count(), 3u);
    // Children are built in order, so the button in child 1 is reported before the pictures of the
    // header in child 2.
    EXPECT_NE(log.all()[0].find("CCControlButton"), std::string::npos);
}

// Three levels show who decides what. The CCBFile node supplies tag, position, visibility and
// scale, while the sub-file's root supplies the class, the content size and the picture. So the
// middle root, saved with tag 20, is found under 11, and the leaf, saved with 30, under 21.
TEST_F(CCBReaderTest, NestedSubFilesTakeTheirNodesPlace) {
    assets.text("ccb/leaf.ccbi",
                encode(node("CCSprite", {tag(30), frame("displayFrame", "", "leaf.png")}, {})));
    assets.text("ccb/middle.ccbi",
                encode(node("CCNode", {tag(20), size(50, 50, CCBSizeType::Percent)},
                            {node("CCBFile", {tag(21), position(5, 6), subFile("ccb/leaf.ccb")})})));
    assets.text("ccb/top.ccbi",
                encode(node("CCLayer", {tag(10), size(300, 200)},
                            {node("CCBFile", {tag(11), position(50, 50, CCBPositionType::Percent),
                                              prop("visible", CCBPropType::Check, false),
                                              prop("scale", CCBPropType::ScaleLock, CCBScale{2, 3}),
                                              subFile("ccb/middle.ccb")})})));
    assets.png("leaf.png", 8, 4);
    LogCapture log;
    CCNode* top = read("ccb/top.ccbi");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(log.count(), 0u) << log.last();
    CCNode* middle = top->getChildByTag(11);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->typeName(), "CCNode");
    // 50 % of the 300 by 200 top layer on each axis.
    EXPECT_TRUE(middle->getPosition().equals(CCPoint(150, 100)));
    EXPECT_FALSE(middle->isVisible());
    EXPECT_FLOAT_EQ(middle->getScaleY(), 3);
    // Its size is half of its container: the top layer.
    EXPECT_TRUE(middle->getContentSize().equals(CCSize(150, 100)));
    CCSprite* leaf = dynamic_cast<CCSprite*>(middle->getChildByTag(21));
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(leaf->getPosition().equals(CCPoint(5, 6)));
    EXPECT_EQ(leaf->getDisplayFrameName(), "leaf.png");
}

// Covers a file that includes itself, one that names a missing file and one that names a corrupt
// one. In each case the outer graph is still built and the reference remains as an empty CCBFile
// node with its own tag, so code that looks it up finds something.
TEST_F(CCBReaderTest, BadSubFilesLeaveAPlainNode) {
    assets.text("loop.ccbi", encode(node("CCNode", {}, {node("CCBFile", {tag(1), subFile("loop.ccb")})})));
    assets.text("gone.ccbi", encode(node("CCNode", {}, {node("CCBFile", {tag(2), subFile("nothing.ccb")})})));
    assets.text("bad.ccbi", encode(node("CCNode", {}, {node("CCBFile", {tag(3), subFile("corrupt.ccb")})})));
    assets.text("corrupt.ccbi", "ibcc garbage");
    struct Case {
        const char* file;
        int tag;
    } cases[] = {{"loop.ccbi", 1}, {"gone.ccbi", 2}, {"bad.ccbi", 3}};
    for (const Case& c : cases) {
        // Created inside the loop so that the count starts from zero for each file. One line for
        // loop.ccbi also shows that the cycle is cut at its first repetition and not after many
        // rounds.
        LogCapture log;
        CCNode* root = read(c.file);
        ASSERT_NE(root, nullptr) << c.file;
        CCNode* placeholder = root->getChildByTag(c.tag);
        ASSERT_NE(placeholder, nullptr) << c.file;
        EXPECT_EQ(placeholder->typeName(), "extension::CCBFile") << c.file;
        EXPECT_EQ(placeholder->getChildrenCount(), 0u);
        EXPECT_EQ(log.count(), 1u) << c.file << ": " << log.last();
    }
}

// A node whose picture can't be found must still exist, with exactly one message however it went
// missing. A frame with neither sheet nor file is not an error and logs nothing.
TEST_F(CCBReaderTest, MissingPicturesLeaveEmptyNodesWithOneLogLine) {
    assets.png("sheet.png", 32, 32);
    assets.sheet("sheet.plist", {{"there.png", CCRect(0, 0, 4, 4), CCPoint(), CCSize(4, 4)}});
    assets.png("nine.png", 30, 30);
    struct Case {
        const char* what;
        CCBNodeInfo info;
        size_t logs;
    } cases[] = {
        {"frame of a loaded sheet", node("CCSprite", {frame("displayFrame", "sheet.plist", "absent.png")}),
         1},
        {"missing sheet", node("CCSprite", {frame("displayFrame", "nosheet.plist", "x.png")}), 1},
        {"missing image", node("CCSprite", {frame("displayFrame", "", "noimage.png")}), 1},
        {"no picture set", node("CCSprite", {frame("displayFrame", "", "")}), 0},
        {"nine-slice",
         node("CCScale9Sprite", {frame("spriteFrame", "", "noimage.png"),
                                 prop("preferedSize", CCBPropType::Size, CCBSize{70, 70})}),
         1},
        {"frame found", node("CCSprite", {frame("displayFrame", "sheet.plist", "there.png")}), 0},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same asset, so the test depends on the reader fetching the
        // file again on each read instead of reusing an earlier result for that name.
        assets.text("one.ccbi", encode(c.info));
        LogCapture log;
        CCNode* n = read("one.ccbi");
        ASSERT_NE(n, nullptr) << c.what;
        EXPECT_EQ(log.count(), c.logs) << c.what << ": " << log.last();
    }
    assets.text("nine.ccbi",
                encode(node("CCScale9Sprite", {frame("spriteFrame", "", "nine.png"),
                                               prop("insetLeft", CCBPropType::Float, 10.0f),
                                               prop("preferedSize", CCBPropType::Size, CCBSize{70, 40})})));
    CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(read("nine.ccbi"));
    ASSERT_NE(nine, nullptr);
    // The original size is that of the 30 by 30 picture, and the preferred size is the one asked
    // for in the file. Setting one must not disturb the other.
    EXPECT_TRUE(nine->getOriginalSize().equals(CCSize(30, 30)));
    EXPECT_TRUE(nine->getPreferredSize().equals(CCSize(70, 40)));
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 10);
}

// Unlike a bad sub-file, a bad outer file has no graph to fall back on, so the result is null. An
// absent name, corrupt content, an empty name and null data each give one log line.
TEST_F(CCBReaderTest, MissingOrCorruptFilesGiveNull) {
    assets.text("corrupt.ccbi", "ibcc\x05");
    for (const char* file : {"absent", "corrupt.ccbi", ""}) {
        LogCapture log;
        EXPECT_EQ(read(file), nullptr) << file;
        EXPECT_EQ(log.count(), 1u) << file;
    }
    LogCapture log;
    EXPECT_EQ(reader->readNodeGraphFromData(nullptr, nullptr, CCSize(1, 1)), nullptr);
    EXPECT_EQ(log.count(), 1u);
}

// A loader for a game class, registered from outside the engine's default set.
class BadgeLoader : public CCSpriteLoader {
public:
    // Supplies the static loader() function whose address is registered in the test below.
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(BadgeLoader, loader)
    static int made;

protected:
    // Counts the call and leaves the creation to the sprite loader, so the badge is an ordinary
    // sprite that takes displayFrame like any other.
    CCNode* createCCNode(CCNode* p, CCBReader* r) override {
        ++made;
        return CCSpriteLoader::createCCNode(p, r);
    }
};
// Counts over the whole process and is not reset, so the expected value of 1 holds as long as a
// single WzBadge node is built.
int BadgeLoader::made = 0;

TEST_F(CCBReaderTest, RegisteredLoadersAndUnknownClasses) {
    CCNodeLoaderLibrary::addDefaultLoader("WzBadge", &BadgeLoader::loader);
    // The fixture's own reader got its library in SetUp, before WzBadge was registered. A reader
    // made now gets a default set that includes it.
    CCBReader* withBadge = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    assets.png("b.png", 6, 6);
    assets.text(
        "custom.ccbi",
        encode(node("CCNode", {},
                    {node("WzBadge", {tag(4), frame("displayFrame", "", "b.png")}),
                     node("WzUnknown", {tag(5), position(7, 8), size(9, 10)}, {node("CCNode", {tag(6)})})})));
    LogCapture log;
    CCNode* root = withBadge->readNodeGraphFromFile("custom.ccbi");
    // The reader is released before the graph is inspected: the nodes have to live on without the
    // reader that built them.
    withBadge->release();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(BadgeLoader::made, 1);
    CCSprite* badge = dynamic_cast<CCSprite*>(root->getChildByTag(4));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getDisplayFrameName(), "b.png");
    // A class without a loader becomes a plain CCNode that keeps its tag, position, size and
    // children, so everything beneath it can still be reached. The single log line names the
    // class.
    CCNode* unknown = root->getChildByTag(5);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->typeName(), "CCNode");
    EXPECT_TRUE(unknown->getPosition().equals(CCPoint(7, 8)));
    EXPECT_TRUE(unknown->getContentSize().equals(CCSize(9, 10)));
    EXPECT_NE(unknown->getChildByTag(6), nullptr);
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.last().find("WzUnknown"), std::string::npos);
}

TEST_F(CCBReaderTest, TheFileHookServesEveryRead) {
    assets.text("packed/inner.ccbi", encode(node("CCNode", {tag(2)})));
    assets.text("packed/outer.ccbi",
                encode(node("CCNode", {tag(1)}, {node("CCBFile", {tag(3), subFile("inner.ccb")})})));
    std::vector<std::string> asked;
    // With a hook set, the reader asks it for every file, nested ones included, so reading "outer"
    // enters this lambda a second time for "inner.ccbi". The owner and parent size are passed on
    // unchanged, which keeps sizes relative to the parent working in nested files.
    CCBReader::setReadNodeGraphFromFileHook(
        [&](CCBReader* r, const char* name, CCObject* owner, const CCSize& parentSize) -> CCNode* {
            asked.push_back(name);
            std::string file = std::string("packed/") + name;
            // The outer name arrives as the caller wrote it and the nested one already has its
            // extension, so it is added only when missing: "packed/outer" becomes
            // "packed/outer.ccbi", and "packed/inner.ccbi" is left alone.
            if (file.size() < 5 || file.compare(file.size() - 5, 5, ".ccbi") != 0) file += ".ccbi";
            std::string bytes = wztest::readFile(assets.dir.path() / file);
            CCData* data = CCData::create(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            return r->readNodeGraphFromData(data, owner, parentSize);
        });
    CCNode* root = read("outer");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"outer", "inner.ccbi"}));
    ASSERT_EQ(root->getChildrenCount(), 1u);
    // The CCBFile node's tag is the one that counts.
    EXPECT_EQ(childAt<CCNode>(root, 0)->getTag(), 3);
}

TEST_F(CCBReaderTest, ParticlesAndMenusFromAFile) {
    assets.png("fx/star.png", 4, 4);
    // Values with a variance are stored as pairs. FloatVar holds the value and then its variance,
    // so life is 2 with 0.5, and Color4FVar holds four colour components and then their four
    // variances, so the final 0.25 is the variance of alpha.
    CCBNodeInfo particles = node(
        "CCParticleSystemQuad",
        {tag(9), prop("emitterMode", CCBPropType::IntegerLabeled, 1),
         prop("posVar", CCBPropType::Point, CCBPoint{3, 4}), prop("emissionRate", CCBPropType::Float, 12.0f),
         prop("duration", CCBPropType::Float, -1.0f), prop("totalParticles", CCBPropType::Integer, 40),
         prop("life", CCBPropType::FloatVar, CCBFloatVar{2, 0.5f}),
         prop("texture", CCBPropType::Texture, std::string("fx/star.png")),
         prop("startColor", CCBPropType::Color4FVar, CCBColor4FVar{1, 0.5f, 0, 1, 0, 0, 0, 0.25f})});
    CCBNodeInfo menu = node("CCMenu", {tag(7), position(10, 20)},
                            {node("CCMenuItemImage", {tag(8), prop("isEnabled", CCBPropType::Check, false),
                                                      frame("normalSpriteFrame", "", "fx/star.png")})});
    assets.text("fx.ccbi", encode(node("CCLayer", {}, {particles, menu})));
    CCNode* root = read("fx.ccbi");
    ASSERT_NE(root, nullptr);
    CCParticleSystemQuad* system = dynamic_cast<CCParticleSystemQuad*>(root->getChildByTag(9));
    ASSERT_NE(system, nullptr);
    // The stored emitterMode of 1 selects the radius mode.
    EXPECT_EQ(system->getEmitterMode(), kCCParticleModeRadius);
    EXPECT_TRUE(system->getPosVar().equals(CCPoint(3, 4)));
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 12);
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColorVar().a, 0.25f);
    EXPECT_NE(system->getTexture(), nullptr);
    CCMenu* m = dynamic_cast<CCMenu*>(root->getChildByTag(7));
    ASSERT_NE(m, nullptr);
    CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(m->getChildByTag(8));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    // No size is stored for the item; it takes the 4 by 4 of its normal picture.
    EXPECT_TRUE(item->getContentSize().equals(CCSize(4, 4)));
    // The graph runs as a scene.
    CCScene* scene = CCScene::create();
    scene->addChild(root);
    driver.runScene(scene);
    EXPECT_NE(driver.dumpScene().find("CCMenuItemImage tag=8"), std::string::npos);
}

}  // namespace

namespace {

// Scene files as the tool compiles them from a description, with a sub-file.
TEST_F(CCBReaderTest, CompiledDescriptionsBuildTheirTags) {
    // Goes from description to compiler to writer to asset, the way a finished scene file is made.
    // ASSERT_NE leaves only this lambda, so after a failed compile no asset is saved and the
    // caller carries on. The output name serves both the compiler and the asset path.
    auto compile = [&](const std::string& xml, const std::string& out) {
        ccbc::SceneCompiler compiler;
        std::unique_ptr<CCBDocument> doc = compiler.compile(xml, out);
        ASSERT_NE(doc, nullptr) << compiler.error();
        std::vector<unsigned char> bytes = CCBDocumentWriter::write(*doc);
        assets.text(out, std::string(bytes.begin(), bytes.end()));
    };
    compile(
        R"(<scene><node size="40,40"><sprite tag="31" frame="corner.png" sheet="public/public.plist"/></node></scene>)",
        "ccb/panel_corner.ccbi");
    compile(R"(<scene>
      <layer size="100,100" sizeType="percent" anchor="0,0">
        <layercolor tag="9" color="0,0,0" opacity="150" size="960,640"/>
        <node tag="2" position="480,320" visible="false">
          <scale9 tag="1" frame="panel_bg.png" sheet="public/public.plist" preferredSize="520,340" insets="30,30,30,30"/>
          <label tag="4" text="Spend 10 coins?" font="FZLTHJW--GB1-0" fontSize="24" dimensions="440,120"
                 hAlign="center" vAlign="center" position="0,20" color="79,35,0"/>
          <file tag="30" src="ccb/panel_corner.ccb" position="5,6"/>
        </node>
      </layer></scene>)",
            "ccb/confirm.ccbi");
    // Both frames share one sheet: the panel takes x from 0 to 100, and the corner starts at 100
    // and is 20 wide.
    assets.png("public/public.png", 600, 400);
    assets.sheet("public/public.plist",
                 {{"panel_bg.png", CCRect(0, 0, 100, 100), CCPoint(), CCSize(100, 100)},
                  {"corner.png", CCRect(100, 0, 20, 20), CCPoint(), CCSize(20, 20)}});
    LogCapture log;
    // The parent is 1136 wide instead of 960, so the root proves that its 100 per cent follows the
    // parent and not the size its children were laid out for.
    CCNode* root = read("ccb/confirm", CCSize(1136, 640));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.count(), 0u) << log.last();
    EXPECT_TRUE(root->getContentSize().equals(CCSize(1136, 640)));
    CCNode* panel = root->getChildByTag(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    CCScale9Sprite* bg = dynamic_cast<CCScale9Sprite*>(panel->getChildByTag(1));
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->getPreferredSize().equals(CCSize(520, 340)));
    // The insets become the stretchable middle of the frame: starting at 30,30 in a 100 by 100
    // picture, 100-30-30 leaves 40 on each axis.
    EXPECT_TRUE(bg->getCapInsets().equals(CCRect(30, 30, 40, 40)));
    CCLabelTTF* message = dynamic_cast<CCLabelTTF*>(panel->getChildByTag(4));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->getContentSize().equals(CCSize(440, 120)));
    EXPECT_TRUE(ccc3BEqual(message->getColor(), ccc3(79, 35, 0)));
    // Tag 30 belongs to the file element and replaces the sub-file root's own, while the sprite
    // inside keeps its tag 31.
    CCNode* corner = panel->getChildByTag(30);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->getPosition().equals(CCPoint(5, 6)));
    CCSprite* cornerSprite = dynamic_cast<CCSprite*>(corner->getChildByTag(31));
    ASSERT_NE(cornerSprite, nullptr);
    EXPECT_EQ(cornerSprite->getDisplayFrameName(), "corner.png");
}

}  // namespace

namespace {

// Here the widget loaders stay registered, so the button that other tests see as a plain node must
// be a real CCControlButton with its title and preferred size.
TEST_F(CCBReaderTest, ControlButtonsAndScrollViewsThroughTheWidgetLoaders) {
    copyFixture("TestButtons.ccbi", "buttons.ccbi");
    copyFixture("TestHeader.ccbi", "ccb/ccb/TestHeader.ccbi");
    copyFixture("TestScrollViewsContentA.ccbi", "ccb/content.ccbi");
    assets.png("ccb/btn-test-0.png", 60, 30);
    assets.png("ccb/btn-test-1.png", 60, 30);
    LogCapture log;
    CCNode* root = read("buttons.ccbi", CCSize(400, 200));
    ASSERT_NE(root, nullptr);
    CCControlButton* button = childAt<CCControlButton>(childAt<CCNode>(root, 1), 0);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getTitleForState(CCControlStateNormal), nullptr);
    EXPECT_STREQ(button->getTitleForState(CCControlStateNormal)->getCString(), "CCControlButton");
    EXPECT_TRUE(button->getPreferredSize().equals(CCSize(200, 48)));
    EXPECT_TRUE(button->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    // The header's two pictures are still missing, so the log is not empty; only messages about a
    // class without a loader would be wrong.
    for (const std::string& line : log.all()) EXPECT_EQ(line.find("no loader"), std::string::npos) << line;

    // A scroll view names its content through a container property that holds a file, not through
    // a CCBFile child. Its own contentSize of 100 by 50 becomes the visible window, while the
    // container keeps the size from its file, 1024 by 1024.
    assets.text("scroll.ccbi",
                encode(node("CCLayer", {size(300, 200)},
                            {node("CCScrollView",
                                  {tag(12), position(10, 20), size(100, 50),
                                   prop("container", CCBPropType::CCBFile, std::string("ccb/content.ccb")),
                                   prop("direction", CCBPropType::IntegerLabeled, 1)})})));
    CCNode* scrollRoot = read("scroll.ccbi");
    ASSERT_NE(scrollRoot, nullptr);
    CCScrollView* view = dynamic_cast<CCScrollView*>(scrollRoot->getChildByTag(12));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->getPosition().equals(CCPoint(10, 20)));
    EXPECT_TRUE(view->getViewSize().equals(CCSize(100, 50)));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_TRUE(view->getContainer()->getContentSize().equals(CCSize(1024, 1024)));
    EXPECT_EQ(view->getDirection(), kCCScrollViewDirectionVertical);
}

}  // namespace

namespace {

// Installs a watcher for as long as the object lives. The callback captures this, so the object
// must stay where it was constructed, and the destructor removes the watcher before the list it
// writes to is gone.
struct LookupWatch {
    std::vector<scenelookup::Miss> misses;
    LookupWatch() {
        scenelookup::setWatcher([this](const scenelookup::Miss& m) { misses.push_back(m); });
    }
    ~LookupWatch() { scenelookup::setWatcher(nullptr); }
    // Empties the list, then lets report() pass the collected misses to the watcher, which fills
    // it again before the loop runs. Each line reads as the file, the parent's tag and the tag
    // sought, for example "ccb/panel.ccbi 7>19".
    std::vector<std::string> reported() {
        misses.clear();
        scenelookup::report();
        std::vector<std::string> lines;
        for (const auto& m : misses)
            lines.push_back(m.file + " " + std::to_string(m.parentTag) + ">" + std::to_string(m.tag));
        return lines;
    }
};

}  // namespace

// The file holds a chain of tags, 1 over 7 over 20, and the lookups fail at different levels. A
// miss is settled only when the report is made, which is why tag 99, sought first and added
// afterwards, does not appear.
TEST_F(CCBReaderTest, LookupsThatFindNoSceneNodeAreReportedOnceUnlessTheCodeAddsIt) {
    assets.text("ccb/panel.ccbi",
                encode(node("CCLayer", {tag(1)}, {node("CCNode", {tag(7)}, {node("CCNode", {tag(20)})})})));
    // Has to exist before the lookups, because misses are noted only while a watcher is set.
    LookupWatch watch;
    CCNode* root = read("ccb/panel.ccbi");
    ASSERT_NE(root, nullptr);
    CCNode* panel = root->getChildByTag(7);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getChildByTag(20), nullptr);

    EXPECT_EQ(panel->getChildByTag(19), nullptr);  // the file lacks it: reported once
    EXPECT_EQ(panel->getChildByTag(19), nullptr);
    EXPECT_EQ(panel->getChildByTag(20)->getChildByTag(5), nullptr);  // a leaf without children
    EXPECT_EQ(root->getChildByTag(99), nullptr);                     // looked for, then added
    root->addChild(CCNode::create(), 0, 99);
    root->removeChildByTag(97, true);  // taking away what is not there looks for nothing
    CCNode* own = CCNode::create();    // not from a file: never reported
    EXPECT_EQ(own->getChildByTag(3), nullptr);
    EXPECT_EQ(watch.reported(), (std::vector<std::string>{"ccb/panel.ccbi 7>19", "ccb/panel.ccbi 20>5"}));
    EXPECT_TRUE(watch.reported().empty()) << "a report forgets what it told";

    // A node that goes away still reports its misses; without a watcher nothing is noted.
    EXPECT_EQ(panel->getChildByTag(18), nullptr);
    // The panel leaves the tree after its failed lookup and before the report, so the miss must be
    // kept apart from the node's lifetime.
    root->removeChildByTag(7, true);
    EXPECT_EQ(watch.reported(), (std::vector<std::string>{"ccb/panel.ccbi 7>18"}));
    // Removed by hand ahead of the destructor, so that the next failed lookup runs with no watcher
    // in place; clearing it a second time at the end of the test does no harm.
    scenelookup::setWatcher(nullptr);
    EXPECT_EQ(root->getChildByTag(98), nullptr);
    EXPECT_FALSE(scenelookup::watching());
}
