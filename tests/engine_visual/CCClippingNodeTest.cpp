/*
 * Drives a clipping node and a draw node and checks the state they report rather than painted
 * pixels. Both clipping tests put a clip into a scene and start it with driver.runScene, because a
 * stencil runs only while its clip is on stage. The stencil reaches the clip through create or
 * setStencil, and from then on its running state and actions follow the clip. The draw node test
 * needs no scene: it records shapes and queries them directly.
 */
#include "misc_nodes/CCClippingNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VisualTestSupport.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCDrawNode.h"

using namespace cocos2d;

namespace {

struct ClippingNodeTest : ::testing::Test, visualtest::VisualTest {};

// The spotlight a guide overlay builds: an inverted clip of a dark layer, with a circle of
// radius 42 drawn as a 200-corner polygon as its stencil.
TEST_F(ClippingNodeTest, StencilRunsWithTheClipAndIsObservable) {
    CCDrawNode* stencil = CCDrawNode::create();
    std::vector<CCPoint> circle;
    for (int i = 0; i < 200; ++i) {
        // The step is 2 pi / 200, so corner 199 stops one step short of corner 0 and the polygon
        // closes without a repeated point.
        float a = i * 0.03141593f;
        circle.push_back(CCPoint(42 * std::cos(a), 42 * std::sin(a)));
    }
    stencil->drawPolygon(circle.data(), 200, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0));
    stencil->setPosition(CCPoint(480, 320));

    CCClippingNode* clip = CCClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(CCLayerColor::create(ccc4(0, 0, 0, 110)));
    CCScene* scene = CCScene::create();
    scene->addChild(clip);
    EXPECT_FALSE(stencil->isRunning());
    driver.runScene(scene);
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1);

    // The stencil's actions run while the clip is on stage.
    stencil->runAction(CCMoveTo::create(0.5f, CCPoint(100, 100)));
    // One second outlasts the half-second move, so the position compared next is the final one.
    driver.advanceSeconds(1);
    EXPECT_TRUE(stencil->getPosition().equals(CCPoint(100, 100)));

    ASSERT_EQ(stencil->getShapes().size(), 1u);
    EXPECT_EQ(stencil->getShapes()[0].points.size(), 200u);
    // Points are tested in the stencil's own space, around (0, 0), wherever the node has moved.
    // (41, 0) lies within radius 42, while (30, 30.5) is about 42.8 away.
    EXPECT_TRUE(stencil->containsPoint(CCPoint(41, 0)));
    EXPECT_TRUE(stencil->containsPoint(CCPoint(0, -30)));
    EXPECT_FALSE(stencil->containsPoint(CCPoint(30, 30.5f)));

    std::string dump = driver.dumpScene();
    EXPECT_NE(
        dump.find("CCClippingNode tag=-1 z=0 visible=1 pos=(0,0) size=(0,0) stencil=CCDrawNode inverted=1 "
                  "alphaThreshold=1 "),
        std::string::npos)
        << dump;

    // The extra reference keeps the stencil alive for the check that follows the clip's removal.
    stencil->retain();
    clip->removeFromParentAndCleanup(true);
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
}

TEST_F(ClippingNodeTest, ReplacingTheStencilMovesTheRunningState) {
    CCClippingNode* clip = CCClippingNode::create();
    CCScene* scene = CCScene::create();
    scene->addChild(clip);
    driver.runScene(scene);
    CCNode* first = CCNode::create();
    // The clip is already running, so no later scene start would wake this stencil; setStencil has
    // to do it.
    clip->setStencil(first);
    EXPECT_TRUE(first->isRunning());
    CCNode* second = CCNode::create();
    first->retain();
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    first->release();
    clip->setAlphaThreshold(0.05f);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
}

TEST_F(ClippingNodeTest, DrawNodeRecordsShapesInOrder) {
    CCDrawNode* node = CCDrawNode::create();
    node->drawDot(CCPoint(1, 2), 3, ccc4f(1, 1, 1, 1));
    node->drawSegment(CCPoint(0, 0), CCPoint(10, 0), 2, ccc4f(0, 1, 0, 1));
    CCPoint tri[3] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(0, 10)};
    node->drawPolygon(tri, 3, ccc4f(0, 0, 1, 0.5f), 1, ccc4f(1, 0, 0, 1));
    node->drawPolygon(tri, 2, ccc4f(0, 0, 1, 0.5f), 1, ccc4f(1, 0, 0, 1));  // too few corners
    node->drawPolygon(nullptr, 3, ccc4f(0, 0, 1, 0.5f), 1, ccc4f(1, 0, 0, 1));
    // Five draw calls leave three records: the two-corner polygon and the null corner list add
    // nothing.
    const std::vector<CCDrawShape>& shapes = node->getShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, CCDrawShape::Dot);
    EXPECT_FLOAT_EQ(shapes[0].radius, 3);
    EXPECT_EQ(shapes[1].kind, CCDrawShape::Segment);
    EXPECT_EQ(shapes[2].kind, CCDrawShape::Polygon);
    EXPECT_FLOAT_EQ(shapes[2].borderWidth, 1);
    EXPECT_FLOAT_EQ(shapes[2].fill.a, 0.5f);
    EXPECT_TRUE(node->containsPoint(CCPoint(2, 4)));  // inside the dot
    EXPECT_TRUE(node->containsPoint(CCPoint(2, 2)));  // inside the triangle
    // 8 + 8 exceeds 10, so the point is beyond the triangle's slanted side, and it is far from the
    // dot and the segment.
    EXPECT_FALSE(node->containsPoint(CCPoint(8, 8)));
    EXPECT_NE(node->describe().find(" shapes=3"), std::string::npos);
    node->clear();
    EXPECT_TRUE(node->getShapes().empty());
}

}  // namespace
