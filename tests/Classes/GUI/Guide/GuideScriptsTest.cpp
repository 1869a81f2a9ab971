// The scripted guides: the chain from guide to guide and the progress value it writes, the
// ends, guide 13's material jumps, guide 11's delayed talk and its sign-in request, and the
// points' contract with the screens on a wider window.
#include "CheckLayer.h"
#include "GuideScripts.h"

#include "GuideTestSupport.h"
#include "NewbieguideLayer.h"
#include "SimpleAudioEngine.h"
#include "WzLoading.h"
#include "misc_nodes/CCDrawNode.h"

#include <gtest/gtest.h>

namespace {

using namespace cocos2d;
using wz::gameserver::Reply;

class GuideScriptsTest : public guidetest::GuideTest {
protected:
    // Where guide 3 stands at its start, whichever way it came.
    void expectGuide3Start(NewbieguideLayer* layer) {
        // Guide 3 starts at step 1 without a talk, pointing at a share of the window: 0.793 * 960
        // is about 761 and 0.089 * 640 about 57. Both ways in, from the hub and from guide 2, must
        // give the same state.
        EXPECT_EQ(layer->getGuideId(), 3);
        EXPECT_EQ(layer->getStep(), 1);
        EXPECT_FALSE(layer->isConversationMode());
        EXPECT_TRUE(hand(layer).equals(CCPoint(0.793f * 960, 0.089f * 640)));
        settlePolls();
        EXPECT_TRUE(ringShown(layer)) << "the start lets the ring show at once";
    }
    // A guide 11 walked to its last click, with the sign-in reply set to `reply`.
    NewbieguideLayer* guide11AtItsEnd(const Reply& reply) {
        // The reply has to be in place before the end, since the last click sends the request.
        // Step 9 is the last step, so one more use of the control by the caller ends the guide.
        server.on("user", "signStatus", reply);
        NewbieguideLayer* layer = start(11);
        clickTo(layer, 9);
        return layer;
    }
};

TEST_F(GuideScriptsTest, SummonHandsOverToTheLineUpWhichHandsOverToTheFirstFightWhichEndsAt14) {
    NewbieguideLayer* fromHub = start(3);
    expectGuide3Start(fromHub);
    // Clears the guide opened directly, so that the second arrival at guide 3 can only come from
    // guide 2.
    RootLayer::getInstance()->removeGuide();

    NewbieguideLayer* layer = start(2);
    clickTo(layer, 12);
    EXPECT_TRUE(hand(layer).equals(CCPoint(960 - 55, 55)));
    useControl();
    // Guide 2 never closes the overlay: the same layer changes to guide 3 and stores the new
    // number, which is why the layer pointer stays in use below.
    EXPECT_EQ(progress(), 3) << "the switch writes the progress value";
    expectGuide3Start(layer);

    clickTo(layer, 7);
    EXPECT_TRUE(hand(layer).equals(CCPoint(960 - 55, 50)));
    useControl();  // step 8: on to guide 4, talking
    EXPECT_EQ(layer->getGuideId(), 4);
    EXPECT_EQ(progress(), 4);
    // Guide 4 also starts at step 1, but talking, unlike guide 3. The first line is awaited
    // through the polls before its text is read.
    EXPECT_EQ(layer->getStep(), 1);
    EXPECT_TRUE(layer->isConversationMode());
    settlePolls();
    EXPECT_EQ(shownText(layer), "g4l0");

    clickTo(layer, 6);
    EXPECT_TRUE(hand(layer).equals(CCPoint(389, 280)));
    useControl();
    EXPECT_EQ(slot(), nullptr) << "the end takes the overlay out of the guide slot";
    EXPECT_EQ(progress(), 14) << "guide 14 follows on the next formation screen";
    EXPECT_FALSE(active());
    // Three guides have run and changed the progress value without a single message to the server.
    EXPECT_EQ(server.requestCount(), 0u) << "the progress lives in the stored login reply only";
}

TEST_F(GuideScriptsTest, AStepThatPointsAtAShownControlShowsTheRingItselfAndOtherStepsWaitForTheScreen) {
    NewbieguideLayer* layer = start(3);
    clickTo(layer, 3);  // after step 2's talk: the line-up slot on the formation screen on display
    EXPECT_TRUE(ringShown(layer)) << "shown by itself";
    // The slot lies 235 right of and 160 below the window's centre, which is (715, 160) on 960 x
    // 640.
    EXPECT_TRUE(hand(layer).equals(CCPoint(480 + 235, 320 - 160)));
    clickTo(layer, 4);
    // Right after the click the ring is still hidden; it appears only once the polls have run.
    // Step 3 needed no such wait.
    EXPECT_FALSE(ringShown(layer));
    settlePolls();
    EXPECT_TRUE(ringShown(layer)) << "step 4 shows by itself";
    post(NewbieguideLayer::kClickGuideBack);  // step 5: the same slot, on a screen about to open
    // The polls run before the check, so a hidden ring means the step is really waiting for the
    // screen and is not merely late.
    settlePolls();
    EXPECT_EQ(layer->getStep(), 5);
    EXPECT_FALSE(ringShown(layer));
    // The opening screen gives this signal when it is ready. Without it the ring would stay
    // hidden.
    WzModelCenter::getSingleton()->SetGuideShow();  // that screen's init
    settlePolls();
    EXPECT_TRUE(ringShown(layer));
}

TEST_F(GuideScriptsTest, EquipmentAttributesHandOverToWearingAndTheOtherGuidesEndAtZero) {
    NewbieguideLayer* layer = start(6);
    clickTo(layer, 6);
    EXPECT_TRUE(hand(layer).equals(CCPoint(0.94f * 960, 0.078f * 640)));
    useControl();
    EXPECT_EQ(layer->getGuideId(), 7);
    EXPECT_EQ(progress(), 7);
    // Guide 7 begins at step 0 with a talk, so each guide decides its own starting step and mode;
    // the switch does not fix them.
    EXPECT_EQ(layer->getStep(), 0);
    EXPECT_TRUE(layer->isConversationMode());
    clickTo(layer, 9);
    useControl();
    EXPECT_EQ(slot(), nullptr);
    EXPECT_EQ(progress(), 0);
    EXPECT_FALSE(active());

    struct Case {
        int guide, lastStep;
    };
    for (const Case& c : {Case{8, 6}, Case{9, 5}, Case{10, 5}, Case{12, 5}}) {
        SCOPED_TRACE(c.guide);
        // The progress value is set to the guide's own number first, because the guide before left
        // it at 0 and the final check would pass without anything being written.
        WzModelCenter::getSingleton()->getLoginInfo()->mutable_characters()->set_guidestatus(c.guide);
        layer = start(c.guide);
        // Stopping one step short shows that the overlay is still there, so it is the last click
        // that ends the guide and not an earlier one.
        clickTo(layer, c.lastStep - 1);
        EXPECT_NE(slot(), nullptr);
        useControl();
        EXPECT_EQ(slot(), nullptr);
        EXPECT_EQ(progress(), 0);
        EXPECT_FALSE(active());
        driver.advanceFrames(1);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// Each material takes two clicks, so material n is done at step 2n + 1, and the click after the
// last one jumps to 14. With one material that is 3 to 14, with five 11 to 14. With six it is 13
// to 14, where the jump is the same as going on.
TEST_F(GuideScriptsTest, EvolutionJumpsToTheLastConfirmationAfterTheRecipesLastMaterial) {
    struct Case {
        int recipe;
        int materials;           // as the guide counts them
        std::vector<int> steps;  // the steps after each click
    };
    const Case cases[] = {
        {101, 1, {2, 3, 14, 15}},
        {105, 5, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15}},
        {106, 6, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {100, 1, {2, 3, 14, 15}},                                    // none: at least one
        {109, 6, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},  // nine: six slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        NewbieguideLayer* layer = start(13, c.recipe);
        EXPECT_EQ(layer->getMaterialCount(), c.materials);
        // The opening talk is step 0; the clicks on controls are counted from step 1 on.
        finishTalk(layer);
        ASSERT_EQ(layer->getStep(), 1);
        std::vector<int> steps;
        float rightmost = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            useControl();
            steps.push_back(layer->getStep());
            // The largest x over all steps is kept, because a count above six would send the hand
            // to a slot beyond the design area.
            rightmost = std::max(rightmost, hand(layer).x);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(hand(layer).equals(CCPoint(720, 50))) << "step 15";
        EXPECT_LE(rightmost, 885) << "slot 6 is the last place on the design area";
        RootLayer::getInstance()->removeGuide();
        driver.advanceFrames(1);
    }
    // A count outside 1 to 6 is pulled to the nearer end, 0 to 1 and 9 to 6, and the log names
    // both numbers.
    EXPECT_TRUE(logged("recipe 100 names 0 materials; the guide counts 1"));
    EXPECT_TRUE(logged("recipe 109 names 9 materials; the guide counts 6"));
}

TEST_F(GuideScriptsTest, EvolutionLetsEveryTouchThroughAtStep16AndEndsAfterItsTalk) {
    NewbieguideLayer* layer = start(13, 101);
    // With one material the walk passes 14 and 15 directly after 3, so step 16 is reached without
    // the steps from 4 to 13.
    clickTo(layer, 16);
    EXPECT_FALSE(ringShown(layer));
    post(NewbieguideLayer::kClickGuideBack);  // counted with the ring hidden
    EXPECT_EQ(layer->getStep(), 17);
    EXPECT_TRUE(layer->isConversationMode());
    finishTalk(layer);
    // The step still counts up to 18 as the guide ends; there is nothing to click at 18, and the
    // slot is already empty.
    EXPECT_EQ(layer->getStep(), 18);
    EXPECT_EQ(slot(), nullptr);
    EXPECT_EQ(progress(), 0);
}

TEST_F(GuideScriptsTest, AHeroAtLevelFiveGoesFromTheFirstUpgradeClickToTheDelayedTalk) {
    NewbieguideLayer* layer = start(11);
    clickTo(layer, 3);
    WzModelCenter::getSingleton()->SetGuideShow();  // the upgrade screen
    settlePolls();
    ASSERT_TRUE(ringShown(layer));
    EXPECT_TRUE(hand(layer).equals(CCPoint(855, 310)));
    // The upgrade reply with the hero at level 5.
    post(NewbieguideLayer::kUpdateClickGuide);
    // The order matters: the level 5 notice comes first, and the click after it then skips from
    // step 3 to step 8, past the further upgrade clicks.
    post(NewbieguideLayer::kClickGuideBack);
    EXPECT_EQ(layer->getStep(), 8);
    EXPECT_FALSE(ringShown(layer));
    EXPECT_FALSE(layer->isConversationMode());
    // The two waits bracket the delay: nothing at 0.9 s, the talk at 1.2 s. Until then the step is
    // already 8, with neither ring nor text.
    driver.advanceSeconds(0.9);
    EXPECT_EQ(shownText(layer), "<hidden>");
    driver.advanceSeconds(0.3);
    EXPECT_TRUE(layer->isConversationMode());
    EXPECT_EQ(shownText(layer), "g11l1") << "the second talk, shown without a new screen";
    finishTalk(layer);
    EXPECT_EQ(layer->getStep(), 9);
    EXPECT_TRUE(hand(layer).equals(CCPoint(960 - 55, 50)));
}

TEST_F(GuideScriptsTest, TheEndOfTheUpgradeGuideAsksForTheSignInStatusAndItsReplyOpensTheCalendar) {
    // Sound effects must be on, or the opening sound would not reach the player's history and the
    // first case would fail.
    CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
    GetSignStatusResp signs;
    signs.set_result(0);
    signs.add_status()->set_day(1);
    GetSignStatusResp refused;
    refused.set_result(3);
    struct Case {
        const char* name;
        Reply reply;
        bool opens;
        bool failureDialog;
        bool refusedInMessage;  // told to the player like a refused header
    };
    // The four cases separate where a failure lies: in the message, in the header, or in a body
    // that is not there. Only the accepted status opens the calendar, and only the empty body
    // leaves a dialog in the tip container.
    const Case cases[] = {{"status", Reply::ok(signs), true, false, false},
                          {"result not 0", Reply::ok(refused), false, false, true},
                          {"refused header", Reply::failure(500, "busy"), false, false, false},
                          {"empty body", Reply::emptyBody(), false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logs, requests and sounds are cleared for each case, since the checks below count
        // requests from zero and would also find the traces of an earlier case.
        logs.clear();
        server.clearRequests();
        CocosDenshion::SimpleAudioEngine::sharedEngine()->clearHistory();
        guide11AtItsEnd(c.reply);
        useControl();
        // The guide is over before the reply is delivered, so its end does not depend on how the
        // request turns out.
        EXPECT_EQ(slot(), nullptr);
        EXPECT_EQ(progress(), 0);
        EXPECT_FALSE(active());
        deliver();
        ASSERT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.requests()[0].module, "user");
        EXPECT_EQ(server.requests()[0].action, "signStatus");
        EXPECT_EQ(server.requests()[0].params, std::vector<std::string>{std::to_string(kCharId)});
        bool calendar = false;
        for (CCNode* screen : RootLayer::getInstance()->getDialogStack())
            calendar = calendar || dynamic_cast<CheckLayer*>(screen) != nullptr;
        EXPECT_EQ(calendar, c.opens);
        bool opened = false;
        for (const auto& e : CocosDenshion::SimpleAudioEngine::sharedEngine()->history())
            opened |= e.path == "music/ui/open.mp3";
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount() > 0, c.failureDialog);
        EXPECT_EQ(WzLoading::getCount(), 0);
        EXPECT_EQ(logged("GetSignStatusResp refused with result 3"), c.refusedInMessage);
        // Tips and dialogs are taken down so that the calendar of the first case is not found in
        // the stack by the next.
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
    }
}

TEST(GuidePointTest, APointWithXKeepsItsDesignPlaceWhileAShareFollowsTheWindow) {
    using namespace guidepoint;
    // A frame holds the window's size and the offset of the 960 x 640 design area within it. For a
    // width of 1136 the offset is (1136 - 960) / 2 = 88.
    const GuideFrame narrow{960, 640, 0, 0};
    const GuideFrame wide{1136, 640, 88, 0};
    // A design coordinate gains the offset: 636 + 88 = 724 on the wide window. The fixed y of 280
    // does not move.
    const GuidePoint designed{design(636), fixed(280)};
    EXPECT_TRUE(designed.at(narrow).equals(CCPoint(636, 280)));
    EXPECT_TRUE(designed.at(wide).equals(CCPoint(724, 280))) << "the control moved with the design area";
    EXPECT_NEAR(guidescript::kHubCampaign.at(narrow).x, 892.8f, 1e-3);
    // This x is a share of the window width: 0.93 * 960 = 892.8 and 0.93 * 1136 = 1056.48.
    EXPECT_NEAR(guidescript::kHubCampaign.at(wide).x, 1056.48f, 1e-3) << "follows the window's edge";
    // The second argument is the part of the offset that is added: 320 + 0.5 * 88 = 364. Left out,
    // the whole offset counts, so y is 380 + 64 = 444.
    const GuidePoint half{design(320, 0.5f), design(380)};
    EXPECT_TRUE(half.at(GuideFrame{1136, 768, 88, 64}).equals(CCPoint(364, 444)));
}

TEST(GuidePointTest, TheOverlayAimsAtTheSameDesignControlOnAWiderWindow) {
    headless::TestDriver::Options options;
    options.frameSize = CCSize(1136, 640);
    // With the height fixed at 640 the scale stays 1 and the extra width shows up as 176 more
    // units, 88 on each side.
    options.policy = kResolutionFixedHeight;
    headless::TestDriver driver(options);
    CCScene* scene = CCScene::create();
    driver.runScene(scene);
    struct Case {
        int guide, subStep;
        CCPoint at;
    };
    // One case of each sort: guide 1 aims at a design place that moves by the offset, guide 3 at a
    // share of the width, 0.793 * 1136 or about 901.
    const Case cases[] = {{1, 3, CCPoint(88 + 636, 280)}, {3, 0, CCPoint(0.793f * 1136, 0.089f * 640)}};
    for (const Case& c : cases) {
        NewbieguideLayer* layer = NewbieguideLayer::create(c.guide, false, c.subStep);
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        EXPECT_TRUE(layer->getRing()->getPosition().equals(c.at)) << c.guide;
        // The stencil must share the ring's x, or the opening in the overlay and the ring would
        // lie apart.
        EXPECT_EQ(layer->getStencil()->getPosition().x, c.at.x);
        layer->removeFromParent();
    }
    // These flags live in a singleton that outlasts the test, and a plain TEST has no fixture to
    // clear them, so they are put back by hand.
    WzModelCenter::getSingleton()->guideEnabled = false;
    WzModelCenter::getSingleton()->guideShow = false;
}

}  // namespace
