// The screen base layer: its cached geometry and its touch registration.
#include "WzLayer.h"

#include "ClientTestSupport.h"
#include "RootLayer.h"
#include "WzModelCenter.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cocos2d;

TEST(WzLayerGeometry, InitCachesTheVisibleAreaAndItsOffsetFromTheDesignCentre) {
    // The offset is the visible centre less the design centre of (480, 320). In the wide row the
    // height fits exactly and the width shows 1136 units, so the centre is 568 and the offset 568
    // - 480 = 88.
    struct Case {
        CCSize frame;
        ResolutionPolicy policy;
        CCSize visible;
        CCPoint center, offset;
    } cases[] = {
        {{960, 640}, kResolutionShowAll, {960, 640}, {480, 320}, {0, 0}},
        {{1136, 640}, kResolutionFixedHeight, {1136, 640}, {568, 320}, {88, 0}},
    };
    for (const Case& c : cases) {
        cocos2d::headless::TestDriver::Options options;
        options.frameSize = c.frame;
        options.policy = c.policy;
        // Each row needs its own driver, made before the layer, since init reads the window as it
        // stands then. The layer is released inside the loop, before this driver goes out of
        // scope.
        cocos2d::headless::TestDriver driver(options);
        WzLayer* layer = new WzLayer();
        EXPECT_EQ(layer->visibleSize.width, 0) << "zero until init";
        ASSERT_TRUE(layer->init());
        EXPECT_EQ(layer->visibleSize.width, c.visible.width);
        EXPECT_EQ(layer->visibleSize.height, c.visible.height);
        EXPECT_EQ(layer->getContentSize().width, c.visible.width);
        EXPECT_TRUE(layer->visibleCenter.equals(c.center)) << layer->visibleCenter.x;
        EXPECT_TRUE(layer->designOffset.equals(c.offset)) << layer->designOffset.x;
        EXPECT_EQ(layer->touchPriority, 1);
        EXPECT_TRUE(layer->isTouchEnabled());
        layer->release();
    }
}

// A screen that claims touches and notes who saw them.
class Claiming : public WzLayer {
public:
    Claiming(std::vector<std::string>* journal, std::string name) : journal(journal), name(std::move(name)) {}
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        // The name is noted before the answer is given, so a layer that declines a touch still
        // shows up in the journal.
        journal->push_back(name);
        return claims;
    }
    std::vector<std::string>* journal;
    std::string name;
    bool claims = true;
};

class WzLayerTest : public clienttest::ClientTest {};

TEST_F(WzLayerTest, APriorityChosenBeforeEnteringIsServedFirstAndAPlainLayerClaimsNothing) {
    std::vector<std::string> journal;
    Claiming* ordinary = new Claiming(&journal, "ordinary");
    ordinary->init();
    ordinary->claims = false;
    Claiming* modal = new Claiming(&journal, "modal");
    modal->init();
    // The priority has to be set before pushLayer, because entering the scene registers the layer
    // with the value it holds at that moment. With -19 it comes ahead of the layers left at 1.
    modal->touchPriority = -19;
    WzLayer* plain = new WzLayer();
    plain->init();
    RootLayer* root = RootLayer::getInstance();
    root->pushLayer(ordinary, 0);
    root->pushLayer(plain, 0);
    root->pushLayer(modal, 0);

    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_EQ(touches->priorityOf(modal), -19);
    driver.tap(CCPoint(100, 100));
    // The modal layer claims the touch, yet the ordinary one sees it afterwards: claiming alone
    // does not stop a touch unless the registration also swallows.
    EXPECT_EQ(journal, (std::vector<std::string>{"modal", "ordinary"})) << "not swallowed: it went on";

    root->removeLayChild();
    EXPECT_FALSE(touches->isRegistered(modal)) << "leaving the scene unregisters";
    EXPECT_FALSE(touches->isRegistered(plain));
    // The test still holds the references from new, which kept the layers alive for the checks
    // after removal. They are given up only here.
    for (WzLayer* l : {static_cast<WzLayer*>(ordinary), static_cast<WzLayer*>(modal), plain}) l->release();
}

TEST_F(WzLayerTest, InitMarksTheGuideShownOnlyWhileAGuideRuns) {
    WzModelCenter* state = WzModelCenter::getSingleton();
    WzLayer* layer = new WzLayer();
    // The guide is off at this point, so init leaves the mark alone. The second init on the same
    // layer, with the guide on, sets it, which shows the flag is read on each call.
    layer->init();
    EXPECT_FALSE(state->guideShow);
    state->guideEnabled = true;
    layer->init();
    EXPECT_TRUE(state->guideShow);
    layer->release();
}

}  // namespace
