/*
 * Checks how a CCNode behaves within a tree: child order, refusal of bad children, transforms,
 * life on and off the stage, user objects and colour cascade. The tests build small trees and
 * compare the outcome with values worked out by hand. Where entering, actions or timers matter, a
 * scene must first be run through the fixture's driver, which then steps the frames. JournalNode
 * records the order of the callbacks, and LogCapture collects the messages that refused calls
 * leave behind.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "cocos2d.h"

using namespace cocos2d;
using enginetest::JournalNode;
using enginetest::LogCapture;

namespace {

// GoogleTest constructs a new fixture for every test, so each one gets its own driver.
class CCNodeTest : public ::testing::Test {
protected:
    headless::TestDriver driver;

    // Reads the tags in the order the array holds them at this moment and asks for no sort, so a
    // test can compare the order before and after a visit.
    std::vector<int> childTags(CCNode* parent) {
        std::vector<int> tags;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(parent->getChildren(), o) tags.push_back(static_cast<CCNode*>(o)->getTag());
        return tags;
    }
};

TEST_F(CCNodeTest, ChildrenSortByZThenArrivalAtVisit) {
    CCNode* parent = CCNode::create();
    // The index doubles as the tag. By z the groups are -1: {3}, 0: {1, 4} and 1: {0, 2}, and
    // within a group the earlier arrival stays first, which gives 3, 1, 4, 0, 2.
    int zs[] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) parent->addChild(CCNode::create(), zs[i], i);
    // Insertion order until the next visit.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), childTags(parent));
    parent->visit();
    EXPECT_EQ((std::vector<int>{3, 1, 4, 0, 2}), childTags(parent));
    // A reorder counts as a new arrival: it goes behind the others of its z.
    parent->reorderChild(parent->getChildByTag(1), 0);
    // Tag 0 joins tag 3 at z -1 as the later arrival, so it stands second. Tag 1 already had z 0,
    // yet its reorder above moved it behind tag 4.
    parent->getChildByTag(0)->setZOrder(-1);
    // Sorts directly, without the visit that did it the first time.
    parent->sortAllChildren();
    EXPECT_EQ((std::vector<int>{3, 0, 4, 1, 2}), childTags(parent));
    EXPECT_EQ(-1, parent->getChildByTag(0)->getZOrder());
}

TEST_F(CCNodeTest, AddChildRefusesBadChildrenAndKeepsTagsAndZ) {
    LogCapture log;
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* child = CCNode::create();
    // Tag and z are set before the child has a parent; the one-argument addChild must leave both
    // as they are.
    child->setTag(7);
    child->setZOrder(3);
    a->addChild(child);
    EXPECT_EQ(7, a->getChildByTag(7)->getTag());
    EXPECT_EQ(3, child->getZOrder());
    // Three refusals in a row: a child that still belongs to another node, a null child, and a
    // node added to itself. None may change the tree, so b stays empty and the child keeps a as
    // its parent.
    b->addChild(child);
    b->addChild(nullptr);
    a->addChild(a);
    EXPECT_EQ(0u, b->getChildrenCount());
    EXPECT_EQ(a, child->getParent());
    EXPECT_TRUE(log.contains("already has a parent"));
    a->removeChildByTag(99);
    EXPECT_TRUE(log.contains("child not found"));
    // A node without children still returns an array, so callers can loop over it without a null
    // check.
    EXPECT_NE(nullptr, CCNode::create()->getChildren());
    EXPECT_EQ(0u, CCNode::create()->getChildrenCount());
}

TEST_F(CCNodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    // All cases use a 40 x 20 node at (100, 50). With a centred anchor and scale (2, 0.5) the box
    // is 80 x 10, so its corner is (100 - 40, 50 - 5) = (60, 45). A quarter turn swaps the sides
    // to 20 x 40, with the corner at (100 - 10, 50 - 20) = (90, 30). When the anchor is ignored
    // for positioning, the unscaled node has its lower left corner at the position itself.
    struct Case {
        CCPoint anchor;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        CCRect box;
    } cases[] = {
        {ccp(0, 0), 1, 1, 0, false, CCRectMake(100, 50, 40, 20)},
        {ccp(0.5f, 0.5f), 1, 1, 0, false, CCRectMake(80, 40, 40, 20)},
        {ccp(0.5f, 0.5f), 2, 0.5f, 0, false, CCRectMake(60, 45, 80, 10)},
        {ccp(0.5f, 0.5f), -1, 1, 0, false, CCRectMake(80, 40, 40, 20)},  // mirrored in place
        {ccp(0, 0), -1, 1, 0, false, CCRectMake(60, 50, 40, 20)},        // mirrored to the left
        {ccp(0.5f, 0.5f), 1, 1, 90, false, CCRectMake(90, 30, 20, 40)},
        {ccp(0.5f, 0.5f), 1, 1, 0, true, CCRectMake(100, 50, 40, 20)},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSizeMake(40, 20));
        node->setPosition(ccp(100, 50));
        node->setAnchorPoint(c.anchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        CCRect box = node->boundingBox();
        // The rotation and x scale are printed on failure to tell which row of the table broke.
        EXPECT_NEAR(c.box.origin.x, box.origin.x, 1e-3) << c.rotation << " " << c.scaleX;
        EXPECT_NEAR(c.box.origin.y, box.origin.y, 1e-3);
        EXPECT_NEAR(c.box.size.width, box.size.width, 1e-3);
        EXPECT_NEAR(c.box.size.height, box.size.height, 1e-3);
    }
}

TEST_F(CCNodeTest, SpaceConversionsThroughNestedTransforms) {
    CCNode* outer = CCNode::create();
    outer->setPosition(ccp(100, 100));
    outer->setScale(2);
    CCNode* inner = CCNode::create();
    inner->setContentSize(CCSizeMake(10, 10));
    inner->setAnchorPoint(ccp(0.5f, 0.5f));
    inner->setPosition(ccp(20, 0));
    inner->setRotation(90);  // clockwise
    outer->addChild(inner);
    // Inner's local (10, 5) is its anchor point: outer (20, 0), world (140, 100).
    EXPECT_TRUE(inner->convertToWorldSpace(ccp(5, 5)).fuzzyEquals(ccp(140, 100), 1e-4f));
    // The AR variants measure from the anchor point, so zero stands for the same spot as (5, 5),
    // the middle of the 10 x 10 node. The outer scale then gives x = 100 + 2 * 20 = 140.
    EXPECT_TRUE(inner->convertToWorldSpaceAR(CCPointZero).fuzzyEquals(ccp(140, 100), 1e-4f));
    // One unit along inner's x points down the screen after a clockwise quarter turn.
    EXPECT_TRUE(inner->convertToWorldSpace(ccp(6, 5)).fuzzyEquals(ccp(140, 98), 1e-4f));
    // The inverse of the line above: the outer scale of 2 turned one local unit into two world
    // units, and here they become one again.
    EXPECT_TRUE(inner->convertToNodeSpace(ccp(140, 98)).fuzzyEquals(ccp(6, 5), 1e-4f));
    EXPECT_TRUE(inner->convertToNodeSpaceAR(ccp(140, 100)).fuzzyEquals(CCPointZero, 1e-4f));
    // A node collapsed to zero scale hit-tests nothing.
    CCNode* collapsed = CCNode::create();
    collapsed->setContentSize(CCSizeMake(100, 100));
    // Zero scale flattens the node, so its transform has no inverse. The converted point must
    // still fall outside the node's own rectangle.
    collapsed->setScaleY(0);
    CCPoint local = collapsed->convertToNodeSpace(ccp(10, 10));
    EXPECT_FALSE(CCRectMake(0, 0, 100, 100).containsPoint(local));
}

TEST_F(CCNodeTest, EnterAndExitWalkTheTreeAndRemovalCleansUp) {
    std::vector<std::string> journal;
    CCScene* scene = CCScene::create();
    JournalNode* a = JournalNode::create(&journal, "a");
    JournalNode* b = JournalNode::create(&journal, "b");
    // Nothing is on stage yet, so linking the nodes makes no journal entry; both enter later,
    // parent first, when the scene runs.
    a->addChild(b);
    scene->addChild(a);
    driver.runScene(scene);
    EXPECT_EQ((std::vector<std::string>{"a.enter", "b.enter"}), journal);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    journal.clear();
    JournalNode* late = JournalNode::create(&journal, "late");
    a->addChild(late);  // a running parent makes the child enter at once
    EXPECT_EQ((std::vector<std::string>{"late.enter"}), journal);

    journal.clear();
    a->runAction(CCMoveBy::create(1, ccp(10, 0)));
    b->schedule(schedule_selector(JournalNode::tick), 0.1f);
    // Removal drops the parent's reference. This one keeps a, and through it b and late, alive for
    // the checks that follow.
    a->retain();
    a->removeFromParent();
    // The whole subtree exits before the first cleanup begins, and both walks go from parent to
    // child in order of arrival.
    EXPECT_EQ(
        (std::vector<std::string>{"a.exit", "b.exit", "late.exit", "a.cleanup", "b.cleanup", "late.cleanup"}),
        journal);
    // Cleanup ended the running move, and it reached down to the timer of b as well.
    EXPECT_EQ(0u, a->numberOfRunningActions());
    EXPECT_FALSE(b->isScheduled(schedule_selector(JournalNode::tick)));
    EXPECT_EQ(nullptr, a->getParent());
    a->release();
}

TEST_F(CCNodeTest, RemovalWithoutCleanupKeepsActionsPausedUntilReadded) {
    CCScene* scene = CCScene::create();
    CCNode* node = CCNode::create();
    scene->addChild(node);
    driver.runScene(scene);
    node->runAction(CCMoveBy::create(1, ccp(100, 0)));
    // The first tick starts the action's clock without moving the node. The two frames after it
    // add 0.05 s each, a tenth of the 100 points.
    driver.advanceFrames(1);  // first tick
    driver.advanceFrames(2);
    EXPECT_NEAR(10, node->getPositionX(), 1e-3);
    // Without this the node could be destroyed on leaving the scene, before it is added again.
    node->retain();
    // Passing false skips the cleanup: the action stays attached but stands still while the node
    // is off stage.
    node->removeFromParentAndCleanup(false);
    driver.advanceFrames(5);
    EXPECT_NEAR(10, node->getPositionX(), 1e-3);
    EXPECT_EQ(1u, node->numberOfRunningActions());
    scene->addChild(node);
    node->release();
    // The action goes on from where it stopped, with no second starting tick, so two frames add
    // another 10 points.
    driver.advanceFrames(2);
    EXPECT_NEAR(20, node->getPositionX(), 1e-3);
}

TEST_F(CCNodeTest, UserObjectIsRetainedAndCentringHelpers) {
    bool gone = false;
    enginetest::Probe* probe = new enginetest::Probe(&gone);
    CCNode* node = CCNode::create();
    node->setUserObject(probe);
    // Gives up the creator's reference, leaving the node as the sole owner until the slot is set
    // to null.
    probe->release();
    EXPECT_FALSE(gone);
    node->setUserObject(nullptr);
    EXPECT_TRUE(gone);

    node->setCenter(ccp(100, 100), CCSizeMake(40, 20));
    // Half the given size is taken off the centre: 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_TRUE(node->getPosition().equals(ccp(80, 90)));
    CCNode* parent = CCNode::create();
    parent->setContentSize(CCSizeMake(200, 100));
    node->setContentSize(CCSizeMake(50, 30));
    parent->addChild(node);
    node->centerInParent();
    // Half of the space left over on each axis: (200 - 50) / 2 = 75 and (100 - 30) / 2 = 35.
    EXPECT_TRUE(node->getPosition().equals(ccp(75, 35)));
}

TEST_F(CCNodeTest, ColourCascadesOnlyWhenSwitchedOn) {
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    parent->addChild(child);
    parent->setOpacity(128);
    // Cascading is off at first, so the parent's 128 does not reach the child.
    EXPECT_EQ(255, child->getDisplayedOpacity());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(ccc3(255, 0, 128));
    // The child's own opacity is left alone; what cascades is the displayed value, 255 * 128 / 255
    // = 128. Colour works the same way per channel.
    EXPECT_EQ(255, child->getOpacity());
    EXPECT_EQ(128, child->getDisplayedOpacity());
    EXPECT_EQ(0, child->getDisplayedColor().g);
    EXPECT_EQ(128, child->getDisplayedColor().b);
}

}  // namespace
