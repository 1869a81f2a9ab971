// The root layer: its containers, the dialog stack, floating tips, background time and the
// share action.
#include "RootLayer.h"

#include "CCNetDialogLayer.h"
#include "ClientTestSupport.h"
#include "WzCommonUI.h"
#include "WzLoading.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCTime.h"
#include "sprite_nodes/CCSprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using clienttest::ClientTest;
using wz::gameserver::Reply;

::testing::AssertionResult at(const CCPoint& actual, const CCPoint& expected) {
    // Written as an assertion helper so that a failed check prints both points; a bare equals()
    // would report only true or false.
    if (actual.equals(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of ("
                                         << expected.x << ", " << expected.y << ")";
}

// The helpers work on the shared RootLayer instance. Tests look at its public containers, stack
// and child nodes, and move time forward only through driver, so an action runs only when a test
// advances frames or seconds.
class RootLayerTest : public ClientTest {
protected:
    RootLayer* root() { return RootLayer::getInstance(); }
    // CCNode::create() returns an autoreleased node. A test must give it a parent or retain it
    // before advancing a frame, or the pointer may dangle.
    CCNode* node(int tag = 0) {
        CCNode* n = CCNode::create();
        n->setTag(tag);
        return n;
    }
    // Children of a node above every container: the tips.
    std::vector<CCNode*> tipsOn(CCNode* parent) {
        std::vector<CCNode*> tips;
        CCArray* children = parent->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
            // Tips are told apart from the containers, guide and other children by z-order alone.
            // Tips sharing that z-order stay in the order they were added, so back() on the result
            // is the newest one.
            if (child->getZOrder() == RootLayer::kTipZ) tips.push_back(child);
        }
        return tips;
    }
    // Finds the text by type instead of by index. CCLabelTTF is itself a CCSprite, so the cast has
    // to name the label class to pass over the plain sprite pieces. Returns null when no label is
    // found.
    static CCLabelTTF* labelOf(CCNode* tip) {
        CCArray* children = tip->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* label = dynamic_cast<CCLabelTTF*>(static_cast<CCNode*>(children->objectAtIndex(i))))
                return label;
        return nullptr;
    }
};

// The z-orders fix what covers what: full screens at 1 lie under dialogs at 3, tip dialogs at 8
// cover both, and the loading overlay at 10 covers all three.
TEST_F(RootLayerTest, FourContainersStackedByZOrder) {
    struct Case {
        CCNode* container;
        int z;
    } cases[] = {{root()->getLayerContainer(), 1},
                 {root()->getTopContainer(), 3},
                 {root()->getTipContainer(), 8},
                 {root()->getLoadingContainer(), 10}};
    for (const Case& c : cases) {
        ASSERT_NE(c.container, nullptr);
        EXPECT_EQ(c.container->getParent(), root());
        EXPECT_EQ(c.container->getZOrder(), c.z);
    }
    EXPECT_EQ(root()->GetChooseRole(), 0);
    EXPECT_EQ(root()->GetNetTipPosX(), 0);
    EXPECT_EQ(root()->GetNetTipPosY(), 0);
    // Zero doubles as "no stamp held", the state synchroTime() returns to after it has used a
    // stamp.
    EXPECT_EQ(root()->getPressHomeTime(), 0);
}

TEST_F(RootLayerTest, FullScreensGuideAndCampaignMap) {
    CCLayer* screen = CCLayer::create();
    root()->pushLayer(screen, 7);
    // A null layer is ignored, so three pushes leave two children. The layer pushed with tag 0
    // still counts.
    root()->pushLayer(nullptr, 3);
    root()->pushLayer(CCLayer::create(), 0);
    EXPECT_EQ(screen->getTag(), 7);
    EXPECT_EQ(root()->getLayerContainerCount(), 2);
    // One call empties the whole container, not just the last layer pushed.
    root()->removeLayChild();
    EXPECT_EQ(root()->getLayerContainerCount(), 0);

    CCNode* guide = node();
    // The extra reference keeps the guide alive after it is replaced, so its cleared parent can
    // still be read below.
    guide->retain();
    root()->addGuide(guide);
    EXPECT_EQ(root()->getChildByTag(RootLayer::kGuideTag)->getZOrder(), RootLayer::kGuideZ);
    // Adding the node already in the slot has to be recognised by identity. Treating it as a
    // replacement would log and take out the guide being shown.
    root()->addGuide(guide);
    EXPECT_FALSE(logged("replaces")) << "the same guide again changes nothing";
    CCNode* next = node();
    root()->addGuide(next);
    EXPECT_EQ(guide->getParent(), nullptr) << "one guide in the slot: the older goes";
    guide->release();
    EXPECT_EQ(root()->getChildByTag(RootLayer::kGuideTag), next);
    EXPECT_TRUE(logged("root layer: a new guide replaces the one still in the guide slot"));
    root()->removeGuide();
    EXPECT_EQ(root()->getChildByTag(RootLayer::kGuideTag), nullptr);

    CCNode* map = node();
    root()->addCampainMapLayer(map);
    CCNode* frame = root()->getChildByTag(RootLayer::kCampainMapTag);
    ASSERT_NE(dynamic_cast<WzCommonUI*>(frame), nullptr);
    EXPECT_EQ(frame->getZOrder(), RootLayer::kCampainMapZ);
    // The map hangs two levels below its frame, with a content node between them. The slot's tag
    // and z-order belong to the frame, which is why the map's own tag stays 0.
    EXPECT_EQ(map->getParent()->getParent(), frame);
    EXPECT_EQ(map->getTag(), 0);
    root()->removeCampainMapLayer();
    EXPECT_EQ(root()->getChildByTag(RootLayer::kCampainMapTag), nullptr);
}

// The second argument of addDialog() asks for a frame, and the fourth becomes the tag of both node
// and frame. The stack holds frames, not the nodes passed in, and keeps the newest at the front.
TEST_F(RootLayerTest, FramedDialogsStackAndCloseThroughTheirNodeAnywhereInTheStack) {
    CCNode* a = node();
    CCNode* b = node();
    CCNode* c = node();
    root()->addDialog(a, true, true, 1, true);
    root()->addDialog(b, true, false, 2, true);
    root()->addDialog(c, true, true, 3, false);
    // Frames are captured while the nodes are still attached, since the way up through getParent()
    // is lost once a dialog is dismissed.
    CCNode* frameA = a->getParent()->getParent();
    CCNode* frameC = c->getParent()->getParent();
    EXPECT_EQ(root()->getTopContainer()->getChildrenCount(), 3u);
    EXPECT_EQ(b->getTag(), 2);
    EXPECT_EQ(b->getParent()->getParent()->getTag(), 2);
    EXPECT_FALSE(frameA->isVisible());
    EXPECT_FALSE(b->getParent()->getParent()->isVisible());
    EXPECT_TRUE(frameC->isVisible());

    // B is in the middle of C, B, A. Taking it out must leave C showing and A hidden, because A is
    // still covered by C.
    root()->dismissDialog(b, false);
    EXPECT_EQ(root()->getDialogStack(), (std::list<CCNode*>{frameC, frameA}));
    EXPECT_TRUE(frameC->isVisible());
    EXPECT_FALSE(frameA->isVisible());
    EXPECT_EQ(root()->getTopContainer()->getChildrenCount(), 2u);

    // A null node means the top dialog. C goes and A, now at the front, becomes visible again.
    root()->dismissDialog(nullptr, false);
    EXPECT_TRUE(frameA->isVisible());
    root()->dismissDialog(a, false);
    EXPECT_TRUE(root()->getDialogStack().empty());
    EXPECT_EQ(root()->getTopContainer()->getChildrenCount(), 0u);
    root()->dismissDialog(nullptr, false);  // empty stack: nothing
    EXPECT_TRUE(root()->getDialogStack().empty());
}

TEST_F(RootLayerTest, UnframedDialogsCloseByPoppingTheTop) {
    CCNode* framedNode = node();
    root()->addDialog(framedNode, true, true, 2, true);
    CCNode* plain = node(44);
    // Without a frame the node goes straight into the top container, and the fourth argument, 5
    // here, is used as its z-order and not as its tag.
    root()->addDialog(plain, false, true, 5, true);
    EXPECT_EQ(plain->getParent(), root()->getTopContainer());
    EXPECT_EQ(plain->getZOrder(), 5);
    EXPECT_EQ(plain->getTag(), 44) << "an unframed dialog keeps its tag";

    // Through its node it matches nothing while other dialogs are open: it stays.
    root()->dismissDialog(plain, false);
    EXPECT_EQ(plain->getParent(), root()->getTopContainer());
    EXPECT_TRUE(plain->isVisible());

    // Popping the top does not depend on finding a frame, so this closes the plain dialog and
    // uncovers the framed one beneath.
    root()->dismissDialog(nullptr, false);
    EXPECT_EQ(root()->getDialogStack().size(), 1u);
    EXPECT_TRUE(framedNode->getParent()->getParent()->isVisible());

    // The last one, unframed, through its node: removed since the stack ends up empty.
    root()->dismissAllDialog();
    CCNode* lone = node();
    root()->addDialog(lone, false, false, 0, false);
    // Retained so that the node outlives its removal and its parent can be checked afterwards.
    lone->retain();
    root()->dismissDialog(nullptr, false);
    EXPECT_EQ(lone->getParent(), nullptr);
    lone->release();
}

TEST_F(RootLayerTest, TheStackForgetsADialogThatLeftItsContainerAnotherWay) {
    CCNode* a = node();
    CCNode* b = node();
    root()->addDialog(a, true, true, 1, true);
    root()->addDialog(b, true, true, 2, true);
    // A screen removes its own frame instead of asking the root layer.
    b->getParent()->getParent()->removeFromParentAndCleanup(true);
    driver.advanceFrames(1);  // the frame's other references are gone by now

    // The stale entry must not use up the request: this single call ends with B's entry dropped, A
    // closed and the stack empty.
    root()->dismissDialog(nullptr, false);  // closes A, not the vanished B
    EXPECT_TRUE(root()->getDialogStack().empty());
    EXPECT_EQ(root()->getTopContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("forgotten"));
}

TEST_F(RootLayerTest, DismissAllEmptiesStackAndContainer) {
    root()->addDialog(node(), true, true, 1, true);
    // One framed and one unframed dialog, so that clearing is checked for both ways of being
    // attached to the container.
    root()->addDialog(node(), false, true, 1, true);
    root()->dismissAllDialog();
    EXPECT_TRUE(root()->getDialogStack().empty());
    EXPECT_EQ(root()->getTopContainer()->getChildrenCount(), 0u);
    // A null node is refused outright and leaves no entry behind for a later dismissal to trip
    // over.
    root()->addDialog(nullptr, true, true, 1, true);
    EXPECT_TRUE(root()->getDialogStack().empty());
}

TEST_F(RootLayerTest, TipDialogsAndTheOverlayContainers) {
    CCNode* panel = node();
    // The third argument is the tag by which the panel can be found in the tip container.
    root()->addTipDialog(panel, false, 20);
    root()->addTipDialog(nullptr, false, 3);
    EXPECT_EQ(root()->getTipContainer()->getChildByTag(20), panel);
    root()->removeTip();
    EXPECT_EQ(root()->getTipContainer()->getChildrenCount(), 0u);

    CCNode* first = node(1);
    CCNode* second = node(2);
    root()->addLoading(first);
    // The loading container holds one overlay at a time, so the second takes the place of the
    // first and does not stack on it.
    root()->addLoading(second);
    EXPECT_EQ(root()->getLoadingContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(root()->getLoadingContainer()->getChildByTag(2), second);
    root()->removeLoading();
    EXPECT_EQ(root()->getLoadingContainer()->getChildrenCount(), 0u);
}

struct TipCase {
    const char* text;
    // Expected width of the text in 24-point cells: its length in bytes divided by three, rounded
    // down. The 12-byte string gives 4, "hello" with 5 bytes gives 1, and the empty one gives 0.
    int n;
};

TEST_F(RootLayerTest, ATipIsCentredOnItsPointWithPiecesSizedByTheText) {
    png("friend/tips_left.png", 20, 40);
    png("friend/tips_mid.png", 9, 40);
    const TipCase cases[] = {{"", 0}, {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c", 4}, {"hello", 1}};
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.text);
        root()->BounchTip(nullptr, c.text, 480, 320, false);
        // No frame is advanced between cases, so earlier tips are still attached and the newest
        // has to be taken from the end.
        CCNode* left = tipsOn(root()).back();
        const float w = 20, cy = 20;
        // The left piece is the tip's root and is anchored at its left edge, so it starts half the
        // total width before the point. For n = 4 the width is 20 + 96 + 20 = 136, and the left
        // edge is 480 - 68 = 412.
        EXPECT_FLOAT_EQ(left->getPositionX(), 480 - (12 * c.n + w));
        EXPECT_FLOAT_EQ(left->getPositionY(), 320);
        EXPECT_TRUE(at(left->getAnchorPoint(), CCPoint(0, 0.5f)));
        EXPECT_FALSE(left->isVisible()) << "shown by its action";
        ASSERT_EQ(left->getChildrenCount(), 3u);
        // Relies on the order in which pieces are added: the middle first, then the right.
        CCNode* middle = static_cast<CCNode*>(left->getChildren()->objectAtIndex(0));
        CCNode* right = static_cast<CCNode*>(left->getChildren()->objectAtIndex(1));
        CCLabelTTF* label = labelOf(left);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(at(middle->getPosition(), CCPoint(w, cy)));
        // The 9-wide middle art is stretched to cover 24 * n: for n = 4 the scale is 96 / 9, about
        // 10.67. With empty text it shrinks to zero and the two ends meet.
        EXPECT_FLOAT_EQ(middle->getScaleX(), 24.0f * c.n / 9);
        // The right end is turned by 180 degrees about its centre, so its position is a centre
        // point. For n = 4 that is 96 + 30 = 126, covering 116 to 136, flush with the middle
        // piece.
        EXPECT_TRUE(at(right->getPosition(), CCPoint(24 * c.n + 1.5f * w, cy)));
        EXPECT_FLOAT_EQ(right->getRotation(), 180);
        EXPECT_TRUE(at(right->getAnchorPoint(), CCPoint(0.5f, 0.5f)));
        EXPECT_TRUE(at(label->getPosition(), CCPoint(12 * c.n + w, cy)));
        EXPECT_EQ(label->getString(), std::string(c.text));
        EXPECT_EQ(label->getZOrder(), RootLayer::kTipAddZ);
    }
}

TEST_F(RootLayerTest, ATipShowsWaitsFadesAndRemovesItself) {
    png("friend/tips_left.png", 20, 40);
    png("friend/tips_mid.png", 9, 40);
    root()->BounchTip(nullptr, "hi", 100, 100, false);
    // A new tip is hidden until its action runs, which takes one frame.
    driver.advanceFrames(1);
    ASSERT_EQ(tipsOn(root()).size(), 1u);
    CCNode* tip = tipsOn(root())[0];
    EXPECT_TRUE(tip->isVisible());
    EXPECT_GT(tip->getZOrder(), root()->getLoadingContainer()->getZOrder()) << "above the overlay too";
    driver.advanceSeconds(1.0);
    ASSERT_EQ(tipsOn(root()).size(), 1u);
    EXPECT_GT(tip->getPositionY(), 100) << "rising";
    // Together these steps bracket the tip's life: still present after about 1.0 second, gone by
    // about 1.6.
    driver.advanceSeconds(0.6);
    EXPECT_TRUE(tipsOn(root()).empty());
}

TEST_F(RootLayerTest, RemoveParentTakesTheTipsParentButNeverTheRootLayer) {
    CCNode* panel = node();
    panel->retain();
    root()->getLayerContainer()->addChild(panel);
    root()->BounchTip(panel, "a", 0, 0, true);
    root()->BounchTip(nullptr, "b", 0, 0, true);
    // Two seconds is longer than a tip lives, so both tips have removed themselves by the checks
    // below.
    driver.advanceSeconds(2);
    EXPECT_EQ(panel->getParent(), nullptr) << "the panel went with its tip";
    panel->release();
    EXPECT_NE(root()->getParent(), nullptr) << "a tip without a parent keeps the root layer";
    EXPECT_TRUE(tipsOn(root()).empty());

    // The last flag given decides for every tip that removes itself afterwards.
    CCNode* kept = node();
    root()->getLayerContainer()->addChild(kept);
    // The flag is shared by all tips rather than kept per tip. The true given here is overwritten
    // by the false on the next call before either tip ends, so the parent stays.
    root()->BounchTip(kept, "first", 0, 0, true);
    root()->BounchTip(nullptr, "second", 0, 0, false);
    driver.advanceSeconds(2);
    EXPECT_EQ(kept->getParent(), root()->getLayerContainer());
}

TEST_F(RootLayerTest, WhileAnotherSceneIsPushedTipsShowOnItWhereTheyWouldHaveShown) {
    png("friend/tips_left.png", 20, 40);
    png("friend/tips_mid.png", 9, 40);
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* home = director->getRunningScene();
    CCScene* battle = CCScene::create();
    director->pushScene(battle);
    // pushScene() only queues the scene; the director switches to it during the next frame.
    driver.advanceFrames(1);
    ASSERT_EQ(director->getRunningScene(), battle);
    CCNode* panel = node();
    panel->setPosition(CCPoint(100, 50));
    root()->getLayerContainer()->addChild(panel);
    CCNode* own = node();
    battle->addChild(own);

    root()->BounchTip(nullptr, "prompt", 480, 320, false);  // 6 bytes: n = 2
    // The panel is not in the running scene, so its local point is converted: (100, 50) + (10, 10)
    // = (110, 60). With n = 2 half the tip's width is 24 + 20 = 44, which puts its left edge at
    // 66.
    root()->BounchTip(panel, "panel's", 10, 10, true);      // 7 bytes: n = 2
    root()->BounchTip(own, "own", 0, 0, false);
    EXPECT_TRUE(tipsOn(root()).empty()) << "nothing waits unseen under the battle";
    EXPECT_TRUE(tipsOn(panel).empty());
    ASSERT_EQ(tipsOn(own).size(), 1u) << "a tip of the running scene stays where it was given";
    std::vector<CCNode*> shown = tipsOn(battle);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(labelOf(shown[0])->getString(), std::string("prompt"));
    EXPECT_TRUE(at(shown[0]->getPosition(), CCPoint(480 - 44, 320)));
    EXPECT_TRUE(at(shown[1]->getPosition(), CCPoint(110 - 44, 60))) << "the panel's point on screen";
    driver.advanceFrames(1);
    EXPECT_TRUE(shown[0]->isVisible()) << "shown at once";
    driver.advanceSeconds(1.6);
    EXPECT_TRUE(tipsOn(battle).empty()) << "and gone";
    EXPECT_EQ(panel->getParent(), root()->getLayerContainer()) << "the running scene's tip keeps the panel";

    // Given once the battle is popped, a tip waits on the root layer, which is shown next.
    director->popScene();
    // The battle is still the running scene here, since the pop takes effect in the next frame. A
    // tip put on the battle would vanish with it.
    root()->BounchTip(nullptr, "back", 480, 320, false);
    ASSERT_EQ(tipsOn(root()).size(), 1u);
    // The first frame swaps the scenes and resumes the root layer's actions; the second lets the
    // tip's action run and show it.
    driver.advanceFrames(2);
    EXPECT_EQ(director->getRunningScene(), home);
    EXPECT_TRUE(tipsOn(root())[0]->isVisible());
}

TEST_F(RootLayerTest, MissingTipArtIsLoggedOnceAndTheTextStillShowsAndGoes) {
    root()->BounchTip(nullptr, "no art", 480, 320, false);
    root()->BounchTip(nullptr, "again", 480, 320, false);
    // Two tips ask for the same two files, yet each missing file is logged just once.
    EXPECT_EQ(loggedCount("friend/tips_left.png is missing"), 1);
    EXPECT_EQ(loggedCount("friend/tips_mid.png is missing"), 1);
    std::vector<CCNode*> tips = tipsOn(root());
    ASSERT_EQ(tips.size(), 2u);
    ASSERT_NE(labelOf(tips[0]), nullptr);
    EXPECT_EQ(labelOf(tips[0])->getString(), std::string("no art"));
    driver.advanceSeconds(2);
    EXPECT_TRUE(tipsOn(root()).empty());
}

// Records "synchroTime" objects as integers.
class TimeObserver : public CCObject {
public:
    TimeObserver() {
        // The null sender filter accepts every posted object. That matters because the object
        // itself carries the number of seconds and differs from post to post.
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(TimeObserver::onTime), "synchroTime", nullptr);
    }
    // Unregistering here keeps the notification centre from calling into a destroyed observer.
    ~TimeObserver() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    void onTime(CCObject* seconds) {
        // The pointer's value is the number, not an address, so it must not be dereferenced or
        // retained. Zero seconds arrives as a null pointer.
        posted.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(seconds)));
    }
    std::vector<int> posted;
};

TEST_F(RootLayerTest, TheForegroundPostsTheSecondsSpentInTheBackground) {
    TimeObserver* observer = new TimeObserver();
    CCTime::pinWallClock(1000);
    root()->synchroTime();  // no stamp held
    root()->setPressHomeTime();
    EXPECT_EQ(root()->getPressHomeTime(), 1000);
    EXPECT_TRUE(logged("tv.tv_sev1000"));
    // Whole seconds are posted: 1075.9 against the stamp of 1000 gives 75, with the fraction
    // dropped.
    CCTime::pinWallClock(1075.9);
    root()->synchroTime();
    EXPECT_EQ(root()->getPressHomeTime(), 0);
    // The previous call cleared the stamp, so this one posts 0 instead of counting the same
    // absence twice.
    root()->synchroTime();
    EXPECT_EQ(observer->posted, (std::vector<int>{0, 75, 0}));
    EXPECT_TRUE(logged("synchroTime75"));
    // The clock is pinned through a static call, so it is released here and not left frozen for
    // whatever runs next.
    CCTime::unpinWallClock();
    observer->release();
}

TEST_F(RootLayerTest, SoundSwitchesAreStoredAndReadBack) {
    // The first argument is stored under "SoundBG" and the second under "SoundEffect".
    root()->setSoundStatus(true, false);
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG"));
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundEffect"));
    // Written straight to the store, behind the root layer's back. The getter must return the
    // stored value, not one remembered from setSoundStatus().
    CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
    EXPECT_TRUE(root()->getSoundEffect());
    EXPECT_TRUE(root()->getSoundBG());
    root()->setChooseRole(3);
    EXPECT_EQ(root()->GetChooseRole(), 3);
}

TEST_F(RootLayerTest, AShareIsReportedAndAFailedReportCanBeRetried) {
    logIn(1234);
    // The first request is answered with an empty body, which counts as a failure, and the second
    // with a head of 200, which counts as success.
    server.onSequence("user", "share", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    root()->sendShareFinish();
    EXPECT_EQ(WzLoading::getCount(), 1);
    deliver();
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].params, std::vector<std::string>{"1234"});
    // The failure puts a retry dialog in the tip container and takes the loading count back to 0,
    // so the overlay does not block the dialog.
    ASSERT_EQ(root()->getTipContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(WzLoading::getCount(), 0);

    auto* dialog = static_cast<CCNetDialogLayer*>(root()->getTipContainer()->getChildren()->objectAtIndex(0));
    // Calls the dialog's retry handler directly, in place of a tap on its button.
    dialog->AgainconnectionCall(nullptr, nullptr);
    deliver();
    EXPECT_EQ(server.requestCount(), 2u) << "the retry reached the server";
    // The retry sends the same body again, and once it succeeds both the dialog and the loading
    // count are cleared.
    EXPECT_EQ(server.requests()[1].body, server.requests()[0].body);
    EXPECT_EQ(root()->getTipContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
