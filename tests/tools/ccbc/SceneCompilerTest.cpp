/*
 * Checks the compiler that turns scene XML into a CCBDocument, the node tree that the CCB writer
 * and reader work on. The scene in kWindow serves two tests: one compares its nodes and properties
 * with a table, the other sends the compiled document through the writer and back. The remaining
 * tests compile the example from the source tree and feed in small faulty scenes, which have to be
 * refused with a message that says where and what. Compilers are created per test, and per case
 * for the faulty scenes, so an error text cannot carry over.
 */
#include "SceneCompiler.h"

#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "sceneDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace cocos2d::extension;
using ccbc::SceneCompiler;

namespace {

// One scene with many kinds of element. The tags are the keys by which the tests find a node, so
// they have to stay unique, and a changed value here needs the same change in the table of
// expectations. The &#10; in the label is an XML character reference, which is why the expected
// text has a line break there. The raw string ends at the first closing parenthesis followed by a
// quote, so that pair must not appear inside the scene.
const char kWindow[] = R"(<scene>
  <layer tag="1" size="100,100" sizeType="percent" anchor="0,0" touch="true">
    <layercolor tag="2" color="0,0,0" opacity="127" size="960,640"/>
    <node tag="3" position="50,50" positionType="percent" visible="false" member="mPanel">
      <sprite tag="4" frame="window_bg.png" sheet="public/public.plist" scale="0.5" rotation="-12" flip="xy"/>
      <label tag="5" text="第一行&#10;second" font="FZLTHJW--GB1-0" fontSize="24" dimensions="300,80"
             hAlign="left" vAlign="center" color="35,31,32" anchor="0,0.5"/>
      <button tag="20" title="确定" font="Arial-BoldMT" fontSize="26" titleColor="255,255,0"
              background="btn_normal.png" highlighted="btn_press.png" disabled="btn_gray.png" sheet="public/public.plist"
              preferredSize="160,60" selector="onOk" enabled="true" zoom="true" labelAnchor="0.5,0.5"/>
      <scale9 tag="6" frame="frame.png" preferredSize="400,300" insets="10,10,10,10" opacity="200"/>
    </node>
    <scrollview tag="10" container="ccb/list_item.ccb" direction="vertical" clips="true" bounces="false" size="800,400"/>
    <menu tag="11" position="30,19">
      <menuitem tag="12" normal="close.png" selected="close_press.png" selector="onClose"/>
    </menu>
    <particles tag="13" texture="fire.png" duration="-1" totalParticles="50" emissionRate="10" emitterMode="gravity">
      <prop name="gravity" type="point" value="0,-100"/>
      <prop name="startColor" type="color4FVar" value="1,0.5,0,1,0,0,0,0"/>
    </particles>
    <file tag="14" src="ccb/item.ccb" position="0,0" positionType="topLeft"/>
    <node class="WzHeroSprite" tag="15" scale="2,3" scaleType="multiplyResolution">
      <prop name="heroId" type="integer" value="-7" extra="true"/>
      <prop name="mouseEnabled" type="check" value="true" platform="mac"/>
    </node>
  </layer>
</scene>
)";

// Finds a node by its tag. The root is compared separately because the search looks at children.
// An unknown tag records a failure and gives an empty node, so the caller can go on without a null
// check; the empty node is static because a reference to it is returned.
const CCBNodeInfo& byTag(const CCBDocument& doc, int tag) {
    const CCBNodeInfo* n = doc.root.tag() == tag ? &doc.root : doc.root.findChildByTag(tag);
    EXPECT_TRUE(n) << "tag " << tag;
    static const CCBNodeInfo none;
    return n ? *n : none;
}

TEST(SceneCompilerTest, ElementsBecomeTheClassesAndPropertiesTheToolWrites) {
    SceneCompiler compiler;
    auto doc = compiler.compile(kWindow, "window.xml");
    ASSERT_TRUE(doc) << compiler.error();
    // The scene names no sequence, so this single one, with id 0 and played automatically, is
    // supplied by the compiler.
    ASSERT_EQ(1u, doc->sequences.size());
    EXPECT_EQ(0, doc->autoPlaySequenceId);

    // One row per property: the node's tag and class, then the name, type and value the property
    // must have. Defaults show where the scene is silent: the menu at 30,19 has no position type
    // and gets RelativeBottomLeft, the button has no events and gets 32, and a frame without a
    // sheet gets an empty sheet name. One number for scale fills both axes, so 0.5 becomes 0.5 and
    // 0.5. The button's three pictures become one property name with the endings |1, |2 and |3.
    // The spelling preferedSize belongs to the format and differs from the XML attribute
    // preferredSize.
    struct Expect {
        int tag;
        const char* className;
        const char* property;
        CCBPropType type;
        CCBValue value;
    } expects[] = {
        {1, "CCLayer", "contentSize", CCBPropType::Size, CCBSize{100, 100, CCBSizeType::Percent}},
        {1, "CCLayer", "anchorPoint", CCBPropType::Point, CCBPoint{0, 0}},
        {1, "CCLayer", "touchEnabled", CCBPropType::Check, true},
        {2, "CCLayerColor", "color", CCBPropType::Color3, CCBColor3{0, 0, 0}},
        {2, "CCLayerColor", "opacity", CCBPropType::Byte, static_cast<unsigned char>(127)},
        {3, "CCNode", "position", CCBPropType::Position, CCBPosition{50, 50, CCBPositionType::Percent}},
        {3, "CCNode", "visible", CCBPropType::Check, false},
        {4, "CCSprite", "displayFrame", CCBPropType::SpriteFrame,
         CCBSpriteFrameRef{"public/public.plist", "window_bg.png"}},
        {4, "CCSprite", "scale", CCBPropType::ScaleLock, CCBScale{0.5f, 0.5f, CCBScaleType::Absolute}},
        {4, "CCSprite", "rotation", CCBPropType::Degrees, -12.0f},
        {4, "CCSprite", "flip", CCBPropType::Flip, CCBFlip{true, true}},
        {5, "CCLabelTTF", "string", CCBPropType::Text, std::string("第一行\nsecond")},
        {5, "CCLabelTTF", "fontName", CCBPropType::FontTTF, std::string("FZLTHJW--GB1-0")},
        {5, "CCLabelTTF", "fontSize", CCBPropType::FloatScale, CCBFloatScale{24, CCBScaleType::Absolute}},
        {5, "CCLabelTTF", "dimensions", CCBPropType::Size, CCBSize{300, 80, CCBSizeType::Absolute}},
        {5, "CCLabelTTF", "horizontalAlignment", CCBPropType::IntegerLabeled, 0},
        {5, "CCLabelTTF", "verticalAlignment", CCBPropType::IntegerLabeled, 1},
        {5, "CCLabelTTF", "color", CCBPropType::Color3, CCBColor3{35, 31, 32}},
        {20, "CCControlButton", "title|1", CCBPropType::String, std::string("确定")},
        {20, "CCControlButton", "titleTTF|1", CCBPropType::FontTTF, std::string("Arial-BoldMT")},
        {20, "CCControlButton", "titleTTFSize|1", CCBPropType::FloatScale,
         CCBFloatScale{26, CCBScaleType::Absolute}},
        {20, "CCControlButton", "titleColor|1", CCBPropType::Color3, CCBColor3{255, 255, 0}},
        {20, "CCControlButton", "backgroundSpriteFrame|1", CCBPropType::SpriteFrame,
         CCBSpriteFrameRef{"public/public.plist", "btn_normal.png"}},
        {20, "CCControlButton", "backgroundSpriteFrame|2", CCBPropType::SpriteFrame,
         CCBSpriteFrameRef{"public/public.plist", "btn_press.png"}},
        {20, "CCControlButton", "backgroundSpriteFrame|3", CCBPropType::SpriteFrame,
         CCBSpriteFrameRef{"public/public.plist", "btn_gray.png"}},
        {20, "CCControlButton", "preferedSize", CCBPropType::Size, CCBSize{160, 60, CCBSizeType::Absolute}},
        {20, "CCControlButton", "ccControl", CCBPropType::BlockControl,
         CCBBlock{"onOk", CCBTargetType::Owner, 32}},
        {20, "CCControlButton", "zoomOnTouchDown", CCBPropType::Check, true},
        {6, "CCScale9Sprite", "spriteFrame", CCBPropType::SpriteFrame, CCBSpriteFrameRef{"", "frame.png"}},
        {6, "CCScale9Sprite", "insetBottom", CCBPropType::Float, 10.0f},
        {6, "CCScale9Sprite", "preferedSize", CCBPropType::Size, CCBSize{400, 300, CCBSizeType::Absolute}},
        {10, "CCScrollView", "container", CCBPropType::CCBFile, std::string("ccb/list_item.ccb")},
        {10, "CCScrollView", "direction", CCBPropType::IntegerLabeled, 1},
        {10, "CCScrollView", "bounces", CCBPropType::Check, false},
        {11, "CCMenu", "position", CCBPropType::Position,
         CCBPosition{30, 19, CCBPositionType::RelativeBottomLeft}},
        {12, "CCMenuItemImage", "normalSpriteFrame", CCBPropType::SpriteFrame,
         CCBSpriteFrameRef{"", "close.png"}},
        {12, "CCMenuItemImage", "block", CCBPropType::Block, CCBBlock{"onClose", CCBTargetType::Owner, 0}},
        {13, "CCParticleSystemQuad", "texture", CCBPropType::Texture, std::string("fire.png")},
        {13, "CCParticleSystemQuad", "duration", CCBPropType::Float, -1.0f},
        {13, "CCParticleSystemQuad", "totalParticles", CCBPropType::Integer, 50},
        {13, "CCParticleSystemQuad", "gravity", CCBPropType::Point, CCBPoint{0, -100}},
        {13, "CCParticleSystemQuad", "startColor", CCBPropType::Color4FVar,
         CCBColor4FVar{1, 0.5f, 0, 1, 0, 0, 0, 0}},
        {14, "CCBFile", "ccbFile", CCBPropType::CCBFile, std::string("ccb/item.ccb")},
        {14, "CCBFile", "position", CCBPropType::Position,
         CCBPosition{0, 0, CCBPositionType::RelativeTopLeft}},
        {15, "WzHeroSprite", "scale", CCBPropType::ScaleLock,
         CCBScale{2, 3, CCBScaleType::MultiplyResolution}},
        {15, "WzHeroSprite", "heroId", CCBPropType::Integer, -7},
    };
    // The value's C++ type counts in the comparison as well as its content, hence the cast of
    // opacity 127 to unsigned char, where a bare 127 would be an int like the integer properties.
    // A missing property ends the whole test, since p could not be read after it.
    for (const Expect& e : expects) {
        SCOPED_TRACE(std::to_string(e.tag) + " " + e.property);
        const CCBNodeInfo& n = byTag(*doc, e.tag);
        EXPECT_EQ(e.className, n.className);
        const CCBProperty* p = n.find(e.property);
        ASSERT_TRUE(p);
        EXPECT_EQ(e.type, p->type);
        // The message prints the value that was found; the expected one is in the row named by the
        // trace, such as "4 scale".
        EXPECT_TRUE(p->value == e.value) << ccbc::dumpValue(p->value);
    }
    // The scene gives only member="mPanel" and no target, so Owner is the default here too.
    EXPECT_EQ(CCBTargetType::Owner, byTag(*doc, 3).memberTarget);
    EXPECT_EQ("mPanel", byTag(*doc, 3).memberName);
    EXPECT_TRUE(byTag(*doc, 15).find("heroId")->extra);
    EXPECT_EQ(nullptr, byTag(*doc, 15).find("mouseEnabled"));  // Mac only
    // Children keep document order.
    ASSERT_EQ(4u, byTag(*doc, 3).children.size());
    // The children are sprite 4, label 5, button 20 and scale9 6, so index 2 has to be the button
    // even though its tag is the highest.
    EXPECT_EQ(20, byTag(*doc, 3).children[2].tag());
}

// What the compiler builds must be something the binary format can hold: anything the writer drops
// or the reader changes makes the two documents differ.
TEST(SceneCompilerTest, CompiledScenesSurviveTheWriterAndReader) {
    SceneCompiler compiler;
    auto doc = compiler.compile(kWindow);
    ASSERT_TRUE(doc);
    std::vector<unsigned char> bytes = CCBDocumentWriter::write(*doc);
    ASSERT_FALSE(bytes.empty());
    auto back = CCBDocumentReader::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->sameContent(*doc));
    // Compares the same documents as text, so that a failure shows which part differs and not just
    // that something does.
    EXPECT_EQ(ccbc::dumpDocument(*doc), ccbc::dumpDocument(*back));
}

TEST(SceneCompilerTest, TheExampleCompiles) {
    std::ifstream in(std::string(WZ_SOURCE_DIR) + "/tools/ccbc/example.xml");
    // The extra parentheses around the first iterator are needed, as without them the line would
    // declare a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty text, so a wrong path stops here instead of
    // looking like a fault in the XML.
    ASSERT_FALSE(text.empty());
    SceneCompiler compiler;
    EXPECT_TRUE(compiler.compile(text, "example.xml")) << compiler.error();
}

// Each row holds one mistake and a fragment of the message it must cause, so the wording around
// the fragment is free to change. Several rows sit just past a limit: a colour part of 256 and an
// opacity of -1 fall outside 0 to 255, and position="1" has one number where two are needed.
TEST(SceneCompilerTest, MistakesAreReportedWithWhereAndWhat) {
    struct Case {
        const char* xml;
        const char* says;
    } cases[] = {
        {"<scene><layer>", "not XML"},
        {"<ccb><node/></ccb>", "<scene>"},
        {"<scene/>", "no root node"},
        {"<scene><node/><node/></scene>", "exactly one root"},
        {"<scene version=\"2\"><node/></scene>", "unknown attribute version"},
        {"<scene><window/></scene>", "unknown node type"},
        {"<scene><sprite text=\"x\"/></scene>", "unknown attribute text"},
        {"<scene><node tag=\"seven\"/></scene>", "not an integer"},
        {"<scene><node position=\"1\"/></scene>", "needs 2 numbers"},
        {"<scene><node position=\"1,x\"/></scene>", "not a number"},
        {"<scene><node position=\"1,2\" positionType=\"middle\"/></scene>", "unknown position type"},
        {"<scene><node size=\"1,2\" sizeType=\"9\"/></scene>", "unknown size type"},
        {"<scene><sprite color=\"255,0\"/></scene>", "r,g,b"},
        {"<scene><sprite color=\"256,0,0\"/></scene>", "0 to 255"},
        {"<scene><sprite opacity=\"-1\"/></scene>", "0 to 255"},
        {"<scene><sprite flip=\"z\"/></scene>", "flip"},
        {"<scene><node visible=\"yes\"/></scene>", "not true or false"},
        {"<scene><label hAlign=\"middle\"/></scene>", "horizontal alignment"},
        {"<scene><button events=\"1\"/></scene>", "events without a selector"},
        {"<scene><node><prop type=\"float\" value=\"1\"/></node></scene>", "needs a name"},
        {"<scene><node><prop name=\"a\" type=\"double\" value=\"1\"/></node></scene>",
         "unknown property type"},
        {"<scene><node><prop name=\"a\" type=\"blendMode\" value=\"1\"/></node></scene>", "src,dst"},
        {"<scene><node><prop name=\"a\" type=\"float\" value=\"1\" colour=\"red\"/></node></scene>",
         "unknown attribute colour"},
        {"<scene><node><prop name=\"a\" type=\"check\" value=\"1\" platform=\"android\"/></node></scene>",
         "platform"},
        {"<scene><node class=\"\"/></scene>", "empty class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new compiler for each row, so that the message of an earlier row cannot satisfy the
        // checks of this one.
        SceneCompiler compiler;
        EXPECT_FALSE(compiler.compile(c.xml, "bad.xml"));
        EXPECT_NE(std::string::npos, compiler.error().find(c.says)) << compiler.error();
        // The name passed to compile has to come back in the message, so that the user can tell
        // which scene is at fault.
        EXPECT_NE(std::string::npos, compiler.error().find("bad.xml")) << compiler.error();
    }
}

}  // namespace
