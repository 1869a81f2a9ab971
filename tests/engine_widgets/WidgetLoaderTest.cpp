#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCControlExtension/CCControlButtonLoader.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCScrollViewLoader.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check for emptiness
// before parsing.
std::vector<unsigned char> readFixture(const std::string& name) {
    std::ifstream in(std::string(WZ_SHARED_DIR) + "/fixtures/ccbi/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Depth first, the node itself before its children, so the first match in file order wins. The
// pointer leads into the tree that was passed in and is valid only as long as the document that
// owns it.
const CCBNodeInfo* findClass(const CCBNodeInfo& node, const std::string& className) {
    if (node.className == className) return &node;
    for (const CCBNodeInfo& child : node.children) {
        if (const CCBNodeInfo* found = findClass(child, className)) return found;
    }
    return nullptr;
}

// Resolves every named frame to a blank picture of that name.
CCBLoaderContext blankFrames(std::vector<std::string>* asked) {
    CCBLoaderContext context;
    // The lambda keeps the bare pointer to the list, so the list has to outlive the context and
    // every copy of it.
    context.spriteFrame = [asked](const CCBSpriteFrameRef& ref) -> CCSpriteFrame* {
        asked->push_back(ref.file);
        // The reference from new is handed to the autorelease pool, which leaves the frame made
        // below as the texture's lasting owner.
        CCTexture2D* texture = new CCTexture2D();
        texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSizeMake(8, 8));
        texture->autorelease();
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRectMake(0, 0, 8, 8));
        // The blank pictures all look alike; this name is the one thing by which frameName can
        // later tell which picture a state received.
        frame->setDebugName(ref.file);
        return frame;
    };
    return context;
}

// Gives an empty string when the state has no sprite or the sprite has no frame, so a missing
// background shows up as a failed comparison and not as a crash.
std::string frameName(CCControlButton* button, CCControlState state) {
    CCScale9Sprite* sprite = button->getBackgroundSpriteForState(state);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getDebugName() : "";
}

TEST(WidgetLoaderTest, AButtonOfARealSceneFileGetsItsTitleFontSizeAndBackgrounds) {
    headless::TestDriver driver;
    std::vector<unsigned char> bytes = readFixture("TestButtons.ccbi");
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CCBDocument> document =
        CCBDocumentReader::parse(bytes.data(), bytes.size(), "TestButtons.ccbi");
    ASSERT_NE(nullptr, document);
    const CCBNodeInfo* info = findClass(document->root, CCControlButtonLoader::className());
    ASSERT_NE(nullptr, info);

    // Filled by the frame callback in call order, which makes the comparison below check the order
    // and number of requests as well as the names.
    std::vector<std::string> asked;
    CCControlButton* button = CCControlButtonLoader::createNode();
    CCControlButtonLoader::applyProperties(button, *info, blankFrames(&asked));
    // Common node properties are the builder's.
    EXPECT_FALSE(
        CCControlButtonLoader::applyProperty(button, *info->find("anchorPoint"), CCBLoaderContext()));

    EXPECT_STREQ("CCControlButton", button->getTitleForState(CCControlStateNormal)->getCString());
    EXPECT_STREQ("Helvetica-Bold", button->getTitleTTFForState(CCControlStateNormal));
    EXPECT_FLOAT_EQ(12, button->getTitleTTFSizeForState(CCControlStateNormal));
    EXPECT_TRUE(button->getPreferredSize().equals(CCSizeMake(200, 48)));
    EXPECT_TRUE(button->getContentSize().equals(CCSizeMake(200, 48)));
    EXPECT_TRUE(button->getZoomOnTouchDown());
    EXPECT_TRUE(button->isEnabled());
    // The empty frame of the disabled state asks for nothing and falls back to normal.
    EXPECT_EQ((std::vector<std::string>{"ccb/btn-test-0.png", "ccb/btn-test-1.png"}), asked);
    EXPECT_EQ("ccb/btn-test-0.png", frameName(button, CCControlStateNormal));
    EXPECT_EQ("ccb/btn-test-1.png", frameName(button, CCControlStateHighlighted));
    EXPECT_EQ("ccb/btn-test-0.png", frameName(button, CCControlStateDisabled));
    EXPECT_TRUE(ccc3BEqual(ccWHITE, button->getTitleColorForState(CCControlStateDisabled)));
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(button->getTitleLabel());
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("CCControlButton", label->getString());
}

// The value converts to CCBValue from whatever kind the caller writes, independently of the type
// argument. That lets a test pair a property name with a value of the wrong kind.
CCBProperty property(const char* name, CCBPropType type, CCBValue value) {
    CCBProperty p;
    p.name = name;
    p.type = type;
    p.value = std::move(value);
    return p;
}

TEST(WidgetLoaderTest, AScrollViewTakesItsViewSizeDirectionSwitchesAndContainer) {
    headless::TestDriver driver;
    CCBNodeInfo info;
    info.className = CCScrollViewLoader::className();
    // Covers properties of the scroll view itself, a plain node property (scale) and, last, one
    // that its loader leaves alone (tag). The assertion after loading relies on tag staying at the
    // back of the list.
    info.properties = {
        property("contentSize", CCBPropType::Size, CCBSize{30, 20, CCBSizeType::Percent}),
        property("container", CCBPropType::CCBFile, std::string("ccb/list.ccb")),
        property("direction", CCBPropType::IntegerLabeled, 1),
        property("clipsToBounds", CCBPropType::Check, false),
        property("bounces", CCBPropType::Check, false),
        property("scale", CCBPropType::FloatScale, CCBFloatScale{2, CCBScaleType::Absolute}),
        property("tag", CCBPropType::Integer, 10),
    };
    CCBLoaderContext context;
    // Ignores the size type and multiplies by ten, so 30 x 20 becomes 300 x 200. A loader that
    // took the raw numbers without asking the context would give a view of 30 x 20.
    context.size = [](const CCBSize& s) { return CCSizeMake(s.width * 10, s.height * 10); };
    std::vector<std::string> subFiles;
    context.subFile = [&subFiles](const std::string& name) -> CCNode* {
        subFiles.push_back(name);
        CCNode* root = CCNode::create();
        root->setContentSize(CCSizeMake(300, 900));
        return root;
    };
    CCScrollView* view = CCScrollViewLoader::createNode();
    CCScrollViewLoader::applyProperties(view, info, context);
    EXPECT_FALSE(
        CCScrollViewLoader::applyProperty(view, info.properties.back(), context));  // tag: the builder's

    // The contentSize property sets the visible window, while getContentSize reports the size of
    // the container, here the 300 x 900 root from the sub-file.
    EXPECT_TRUE(view->getViewSize().equals(CCSizeMake(300, 200)));
    EXPECT_EQ((std::vector<std::string>{"ccb/list.ccb"}), subFiles);
    EXPECT_TRUE(view->getContentSize().equals(CCSizeMake(300, 900)));
    // View size minus container size: 300 - 300 = 0 across and 200 - 900 = -700 down. The view's
    // own scale of 2 does not enter into it.
    EXPECT_TRUE(view->minContainerOffset().equals(ccp(0, -700)));
    EXPECT_EQ(kCCScrollViewDirectionVertical, view->getDirection());
    EXPECT_FALSE(view->isClippingToBounds());
    EXPECT_FALSE(view->isBounceable());
    EXPECT_FLOAT_EQ(2, view->getScale());
}

TEST(WidgetLoaderTest, BadValuesAreLoggedAndLeaveTheDefaults) {
    enginetest::LogCapture log;
    headless::TestDriver driver;
    CCScrollView* view = CCScrollViewLoader::createNode();
    // Remembered so that a failed replacement can be shown to leave the very same container in
    // place.
    CCNode* container = view->getContainer();
    // No callback is set, so neither a sub-file nor a frame can be resolved through this context.
    CCBLoaderContext none;
    // True means that the loader recognises the property, even if it then rejects the value. False
    // is kept for names it does not handle, such as title|9 below.
    EXPECT_TRUE(
        CCScrollViewLoader::applyProperty(view, property("direction", CCBPropType::IntegerLabeled, 7), none));
    EXPECT_EQ(kCCScrollViewDirectionBoth, view->getDirection());
    EXPECT_TRUE(log.contains("unknown direction 7"));
    EXPECT_TRUE(CCScrollViewLoader::applyProperty(
        view, property("container", CCBPropType::CCBFile, std::string("ccb/missing.ccb")), none));
    EXPECT_EQ(container, view->getContainer());
    EXPECT_TRUE(log.contains("could not be built"));
    // The right name with an integer in place of a check value: the property is claimed, but the
    // default of bouncing stays on.
    EXPECT_TRUE(CCScrollViewLoader::applyProperty(view, property("bounces", CCBPropType::Integer, 1), none));
    EXPECT_TRUE(view->isBounceable());
    EXPECT_TRUE(log.contains("wrong kind"));

    CCControlButton* button = CCControlButtonLoader::createNode();
    EXPECT_TRUE(
        CCControlButtonLoader::applyProperty(button, property("title|1", CCBPropType::Integer, 3), none));
    EXPECT_FALSE(CCControlButtonLoader::applyProperty(
        button, property("title|9", CCBPropType::String, std::string("x")), none));
    // A frame that cannot be found leaves the state's look as it was.
    EXPECT_TRUE(CCControlButtonLoader::applyProperty(
        button,
        property("backgroundSpriteFrame|2", CCBPropType::SpriteFrame, CCBSpriteFrameRef{"", "nowhere.png"}),
        none));
    // Both lookups return the same pointer, which shows that no separate highlighted background
    // was stored.
    EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal),
              button->getBackgroundSpriteForState(CCControlStateHighlighted));
    EXPECT_TRUE(log.contains("nowhere.png"));
}

}  // namespace
