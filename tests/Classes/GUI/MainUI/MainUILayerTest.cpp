// The main hub: start-up from its scene file, the buttons and the replies that open screens,
// the live state (countdowns, energy recovery, online reward), badges, standing heroes and
// padlocks, and the guide and new-function starts.
#include "HubTestSupport.h"

#include "BagTestSupport.h"
#include "GameServer.h"
#include "NewFounctionLayer.h"
#include "NewbieguideLayer.h"
#include "PersonDetailLayer.h"
#include "SettingLayer.h"
#include "WzCampaignMapLayer.h"
#include "WzCommonUI.h"
#include "WzConfirmDialog.h"
#include "WzModel.h"
#include "dragonbones/CCDragonBones.h"
#include "Reply.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testing/WidgetDriver.h"
#include "textures/CCTexture2D.h"
#include "support/CCNotificationCenter.h"

#include <algorithm>
#include <filesystem>
#include <cstdint>

namespace {

using namespace cocos2d;
using hubtest::HubTest;
using hubtest::text;
using wz::gameserver::Reply;

// The notices for elapsed time and for a new leader carry a plain number in the place of the
// object pointer. The result must never be dereferenced, retained or released; the receiver
// converts it back to a number. Going through intptr_t gives the number the width of a pointer
// before the cast.
CCObject* seconds(int n) {
    return reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(n));
}

// The helpers read the hub through the tags of its scene nodes, as its own code names them, so the
// tests check what is on the screen. The stored login is checked beside it where both have to
// agree.
class MainUILayerTest : public HubTest {
protected:
    CCNode* root(MainUILayer* hub) { return hub->getSceneRoot(); }
    CCNode* node(MainUILayer* hub, int tag) { return hub->getSceneRoot()->getChildByTag(tag); }
    // A missing group gives null instead of a crash, so a test can go on and fail on the value it
    // compares.
    CCNode* inGroup(MainUILayer* hub, int group, int tag) {
        CCNode* g = node(hub, group);
        return g ? g->getChildByTag(tag) : nullptr;
    }
    std::string energyText(MainUILayer* hub) {
        return text(inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyLabel));
    }
    // The countdown is a small node of its own whose text label is the child with tag 1.
    // Visibility belongs to the outer node, which is why energyCountdownShown asks that one and
    // not the label.
    std::string energyCountdownText(MainUILayer* hub) {
        CCNode* n = inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyCountdown);
        return text(n ? n->getChildByTag(1) : nullptr);
    }
    bool energyCountdownShown(MainUILayer* hub) {
        CCNode* n = inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyCountdown);
        return n && n->isVisible();
    }
    // The event is sent directly, with no touch and no look at whether the button is enabled.
    // Tests that depend on the enabled state or on what covers the button use the driver's taps
    // instead. The assertion ends only this helper, not the test that called it.
    void press(CCNode* button) {
        auto* control = dynamic_cast<extension::CCControl*>(button);
        ASSERT_NE(control, nullptr);
        control->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    }
};

// A plain observer of "ClickGuideBack".
class GuideBackCounter : public CCObject {
public:
    void seen(CCObject*) { ++count; }
    int count = 0;
};

TEST_F(MainUILayerTest, TheHubStandsFromItsSceneWithThePlayersPanelAndBars) {
    MainUILayer* hub = pushHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(text(inGroup(hub, MainUILayer::kCurrencyGroup, MainUILayer::kGoldLabel)), "1000");
    EXPECT_EQ(text(inGroup(hub, MainUILayer::kCurrencyGroup, MainUILayer::kLancoinLabel)), "50");
    // The standard player has 48 of 58 energy and a full 7 of 7 rob energy. That is why the energy
    // countdown runs from the start, at 120 seconds or 02:00, while tests on the other pool first
    // have to lower it.
    EXPECT_EQ(energyText(hub), "48/58");
    EXPECT_EQ(text(inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kRobEnergyLabel)), "7/7");
    EXPECT_EQ(text(node(hub, MainUILayer::kLevelLabel)), "5");
    EXPECT_EQ(text(node(hub, MainUILayer::kNicknameLabel)), "玩家");
    EXPECT_EQ(text(node(hub, MainUILayer::kExpLabel)), "EXP:350/700");
    ASSERT_NE(hub->getExpBar(), nullptr);
    // The standard player has 350 of the 700 points level 5 asks for, which is exactly half the
    // bar.
    EXPECT_FLOAT_EQ(hub->getExpBar()->getPercentage(), 50);
    EXPECT_NE(node(hub, MainUILayer::kLeaderHead), nullptr);
    EXPECT_NE(node(hub, MainUILayer::kMaleMark), nullptr);
    EXPECT_FALSE(node(hub, MainUILayer::kGenderMark)->isVisible());
    // The energy group moves to the right edge.
    CCNode* group = node(hub, MainUILayer::kEnergyGroup);
    // The group is placed by its left edge, so the window width less its own width makes its right
    // edge meet the window's.
    EXPECT_FLOAT_EQ(group->getPositionX(), hub->winSize.width - group->getContentSize().width);
    EXPECT_TRUE(energyCountdownShown(hub));
    EXPECT_EQ(energyCountdownText(hub), "02:00");
    // The account name is kept, never logged.
    EXPECT_TRUE(logged("hub: account name stored"));
    EXPECT_FALSE(logged("secret_account")) << allLogs();
    EXPECT_EQ(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag), nullptr) << "no guide is due";
}

TEST_F(MainUILayerTest, TheLeaderHeadOpensTheLeaderChoiceAndALeaderOfZeroShowsTheDefaultHead) {
    LoginResp reply = player();
    // Zero stands for no chosen leader. The head then comes from the default picture, and no star
    // frame is chosen, since there is no hero to take the stars from.
    reply.mutable_characters()->set_leaderxmlid(0);
    MainUILayer* hub = pushHub(reply);
    auto* head = dynamic_cast<CCSprite*>(node(hub, MainUILayer::kLeaderHead));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->getTexture(), nullptr);
    EXPECT_NE(head->getTexture()->getDebugName().find("rolesmall/leader.png"), std::string::npos)
        << head->getTexture()->getDebugName();
    auto* frame = dynamic_cast<CCSprite*>(node(hub, MainUILayer::kPortraitFrame));
    EXPECT_FALSE(frame->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("orangeStar_box.png")))
        << "the frame is left as it was";
    // A new leader (hero 3, four stars) replaces the head and the frame.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_HEADIMG", seconds(3));
    EXPECT_TRUE(dynamic_cast<CCSprite*>(node(hub, MainUILayer::kPortraitFrame))
                    ->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                        "purpleStar_box.png")));
    // A touch on the head opens the leader choice; the routing goes on (no hero stands there).
    driver.tap(root(hub)->convertToWorldSpace(node(hub, MainUILayer::kLeaderHead)->getPosition()));
    EXPECT_EQ(openedScreens(), std::vector<std::string>{"LeaderLayer"});
}

TEST_F(MainUILayerTest, WithoutItsSceneFileTheHubStillStandsAndCounts) {
    // The file has to go before the hub is built, since the hub loads its scene while it starts.
    std::filesystem::remove(dir.path() / "res/ccb/mainui.ccbi");
    MainUILayer* hub = pushHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getSceneRoot(), nullptr);
    EXPECT_TRUE(logged("ccb/mainui.ccbi is missing")) << allLogs();
    EXPECT_NE(hub->getFigure(0), nullptr) << "the heroes still stand";
    driver.advanceFrame(1.0f);
    EXPECT_EQ(login()->energycounter(), 119) << "and the countdowns still run";
    // Feature taps have no buttons to come from; a header finds no badges to show.
    UserInfoParam* param = UserInfoParam::create();
    HeadNum* entry = param->head.add_headnumlist();
    entry->set_type(SYSTEM_NOTICE_NUM);
    entry->set_num(1);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
}

// The bar divides the experience by the points the level's row asks for. At level 8 that number is
// 0 and level 9 has no row, so both are shown as a full bar with 0 behind the slash. Level 5 with
// no experience shows the ordinary path: 0 of 700 gives 0 percent.
TEST_F(MainUILayerTest, AnExperienceBarWithNoNextLevelIsFullInsteadOfDividingByZero) {
    struct Case {
        int level;
        int exp;
        float percent;
        const char* label;
    } cases[] = {
        {8, 40, 100, "EXP:40/0"},  // the last level: column 2 is 0
        {9, 40, 100, "EXP:40/0"},  // no row for the level
        {5, 0, 0, "EXP:0/700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LoginResp reply = player();
        reply.mutable_characters()->set_level(c.level);
        reply.mutable_characters()->set_exp(c.exp);
        MainUILayer* hub = pushHub(reply);
        EXPECT_FLOAT_EQ(hub->getExpBar()->getPercentage(), c.percent);
        EXPECT_EQ(text(node(hub, MainUILayer::kExpLabel)), c.label);
        RootLayer::getInstance()->clearLayerContainer();
    }
    // The arguments are the experience and the points needed. Zero or a negative need gives 100,
    // so the guard sits in the function itself and not only in the code that reads the row.
    EXPECT_FLOAT_EQ(MainUILayer::experiencePercent(1, 0), 100);
    EXPECT_FLOAT_EQ(MainUILayer::experiencePercent(1, -5), 100);
}

// One tick takes one second off the stored counter. When a tick finds the counter at 0 it grants a
// point and starts again from 300 seconds, or stops if the pool is now full. Each part of this
// test builds a new hub from a fresh login so that no remainder carries over.
TEST_F(MainUILayerTest, TheCountdownTable) {
    // Energy one below the maximum with 3 s left: three ticks to 00:00, the fourth grants it.
    LoginResp reply = player();
    // With 3 seconds left the ticks go 3, 2, 1, 0, and the label rests on 00:00 for one tick
    // before the point comes. The grant therefore needs four ticks, not three.
    reply.mutable_characters()->set_energy(57);
    reply.set_energycounter(3);
    MainUILayer* hub = pushHub(reply);
    for (int i = 0; i < 3; ++i) driver.advanceFrame(1.0f);
    EXPECT_EQ(energyCountdownText(hub), "00:00");
    EXPECT_EQ(login()->characters().energy(), 57);
    driver.advanceFrame(1.0f);
    EXPECT_EQ(login()->characters().energy(), 58);
    EXPECT_EQ(energyText(hub), "58/58");
    EXPECT_EQ(inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyLabel)->numberOfRunningActions(),
              1u)
        << "the energy label pulses";
    // The pool is full at 58 of 58, so the counter is stored as 0, the countdown stops and its
    // node is hidden. A stored 0 means something else below the maximum, as a later part of this
    // test shows.
    EXPECT_FALSE(energyCountdownShown(hub));
    EXPECT_EQ(login()->energycounter(), 0);
    EXPECT_FALSE(hub->getEnergyCountdown().running());
    RootLayer::getInstance()->clearLayerContainer();

    // A 2.5 s frame ticks once; the rest waits for the next frames.
    hub = pushHub();
    ASSERT_EQ(login()->energycounter(), 120);
    // A frame gives at most one tick and keeps the rest. After 2.5 seconds one tick leaves 1.5,
    // the next frame of length 0 ticks again and leaves 0.5, and the third has too little for a
    // tick: 120, 119, 118, 118.
    driver.advanceFrame(2.5f);
    EXPECT_EQ(login()->energycounter(), 119);
    driver.advanceFrame(0.0f);
    EXPECT_EQ(login()->energycounter(), 118);
    driver.advanceFrame(0.0f);
    EXPECT_EQ(login()->energycounter(), 118) << "0.5 s left over";
    RootLayer::getInstance()->clearLayerContainer();

    // A stored counter of 0 below the maximum: the next tick grants a point at once.
    reply = player();
    // The hub must not read a 0 as a stopped countdown while energy is missing. With 48 of 58 it
    // runs, and the first tick grants the point and sets 300.
    reply.set_energycounter(0);
    hub = pushHub(reply);
    EXPECT_TRUE(hub->getEnergyCountdown().running());
    driver.advanceFrame(1.0f);
    EXPECT_EQ(login()->characters().energy(), 49);
    EXPECT_EQ(login()->energycounter(), 300);
    RootLayer::getInstance()->clearLayerContainer();

    // 1000 s in the background with 100 s left: exactly one point, then 300 s again.
    reply = player();
    reply.set_energycounter(100);
    hub = pushHub(reply);
    // The time away only lowers the counter, and not below 0: 100 less 1000 leaves 0, and the
    // energy is still 48 right after the notice. The next tick grants the one point. The 900
    // seconds left over buy no further points.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("synchroTime", seconds(1000));
    EXPECT_EQ(login()->characters().energy(), 48);
    driver.advanceFrame(1.0f);
    EXPECT_EQ(login()->characters().energy(), 49);
    EXPECT_EQ(login()->energycounter(), 300);
    driver.advanceFrame(1.0f);
    EXPECT_EQ(login()->characters().energy(), 49);
    EXPECT_EQ(login()->energycounter(), 299);
}

TEST_F(MainUILayerTest, TheHubAndAnOpenTopBarShowTheSameCountdownAndOnlyTheHubGrants) {
    LoginResp reply = player();
    reply.set_energycounter(3);
    MainUILayer* hub = pushHub(reply);
    // An empty node is enough here, since the frame put around it brings the top bar that is
    // compared with the hub.
    RootLayer::getInstance()->addDialog(CCNode::create(), true, true, 0, true);
    auto* bar = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(bar, nullptr);
    CCNode* barLabel = bar->getSceneRoot()->getChildByTag(2)->getChildByTag(2000)->getChildByTag(1);
    CCNode* hubLabel =
        inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyCountdown)->getChildByTag(1);
    // From 3 seconds the six ticks leave 2, 1, 0, 300, 299 and 298. The tick with index 3 is the
    // grant: the numbers agree there as well, but the two texts are not compared until the tick
    // after it.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        driver.advanceFrame(1.0f);
        EXPECT_FLOAT_EQ(bar->getEnergyCountdown(), hub->getEnergyCountdown().seconds());
        if (i != 3) {
            EXPECT_EQ(text(barLabel), text(hubLabel));  // at the expiry the labels wait a tick
        }
    }
    // Both screens count down the same time, so a grant by each would give 50. The energy of 49
    // shows that the bar only follows.
    EXPECT_EQ(login()->characters().energy(), 49) << "one point, granted once, by the hub";
    EXPECT_EQ(login()->energycounter(), 298);
    EXPECT_EQ(text(hubLabel), "04:58");
}

// The point that fills the pool: the framed top bar shows it too, and its "+" then says full.
TEST_F(MainUILayerTest, ThePointThatFillsThePoolReachesAnOpenTopBar) {
    LoginResp reply = player();
    reply.mutable_characters()->set_energy(57);
    reply.set_energycounter(3);
    pushHub(reply);
    RootLayer::getInstance()->addDialog(CCNode::create(), true, true, 0, true);
    auto* bar = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(bar, nullptr);
    CCNode* group = bar->getSceneRoot()->getChildByTag(WzCommonUI::kEnergyGroupTag);
    ASSERT_NE(group, nullptr);
    CCNode* barEnergy = group->getChildByTag(WzCommonUI::kEnergyLabelTag);
    EXPECT_EQ(text(barEnergy), "57/58");
    // The point comes on the fourth tick, as in the countdown table. The two further ticks check
    // that the bar keeps the full value and its countdown stays hidden.
    for (int i = 0; i < 6; ++i) driver.advanceFrame(1.0f);
    ASSERT_EQ(login()->characters().energy(), 58);
    EXPECT_EQ(text(barEnergy), "58/58") << "the bar shows the stored energy";
    EXPECT_FALSE(group->getChildByTag(WzCommonUI::kEnergyCountdownTag)->isVisible());
}

TEST_F(MainUILayerTest, CountdownTexts) {
    EXPECT_EQ(StaminaCountdown::hoursMinutesAndSeconds(3661), "01:01:01");
    EXPECT_EQ(StaminaCountdown::minutesAndSeconds(61), "01:01");
    // A negative time is shown as zero and never as a negative number, so a countdown that has run
    // past its end still has a valid text.
    EXPECT_EQ(StaminaCountdown::minutesAndSeconds(-3), "00:00");
    LoginResp reply = player();
    // One second passes before the label is read, so 3662 becomes 3661, which is one hour, one
    // minute and one second.
    reply.set_onlinerewardcd(3662);
    MainUILayer* hub = pushHub(reply);
    driver.advanceFrame(1.0f);
    EXPECT_EQ(text(node(hub, MainUILayer::kOnlineRewardLabel)), "01:01:01");
}

TEST_F(MainUILayerTest, AnExchangeForRobEnergyLeavesTheEnergyCountdownRunning) {
    LoginResp reply = player();
    reply.mutable_characters()->set_robenergy(3);
    MainUILayer* hub = pushHub(reply);
    // After one tick the hub's countdown has its own value, which the notice below must leave
    // alone. Only the flag for rob energy is set, so the hub takes up the stored 250 seconds for
    // that pool and nothing for the other.
    driver.advanceFrame(1.0f);
    const float energyLeft = hub->getEnergyCountdown().seconds();
    login()->set_robenergycounter(250);
    UserInfoParam* changed = UserInfoParam::create();
    changed->robEnergyChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
    EXPECT_FLOAT_EQ(hub->getEnergyCountdown().seconds(), energyLeft);
    EXPECT_FLOAT_EQ(hub->getRobEnergyCountdown().seconds(), 250);
    EXPECT_TRUE(hub->getRobEnergyCountdown().running());
}

TEST_F(MainUILayerTest, ObserversOnlyReadTheParameterThePosterAutoreleased) {
    MainUILayer* hub = pushHub();
    // The framed dialog adds its top bar, so the notices are sent with more than the hub on the
    // screen.
    RootLayer::getInstance()->addDialog(CCNode::create(), true, true, 0, true);
    UserInfoParam* changed = UserInfoParam::create();
    changed->goldChanged = true;
    // The test's own reference keeps the parameter alive past the draining of the pool, so its
    // count can still be read. The count after the notice must equal the count before it: an
    // observer that released the parameter would free it too early for the poster.
    changed->retain();
    const unsigned before = changed->retainCount();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
    UserInfoParam* warn = UserInfoParam::create();
    warn->retain();
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", warn);
    EXPECT_EQ(changed->retainCount(), before);
    EXPECT_EQ(warn->retainCount(), before);
    driver.advanceFrames(2);  // the pool drains
    // Draining the pool gives back the reference from create, and the one left is the test's own.
    // A higher number would mean that an observer had kept one.
    EXPECT_EQ(changed->retainCount(), 1u);
    EXPECT_EQ(warn->retainCount(), 1u);
    changed->release();
    warn->release();
    (void)hub;
}

TEST_F(MainUILayerTest, TheShopOpensFromLevelSeven) {
    GoodsShopResp shop;
    shop.set_iscost(false);
    server.on("shop", "goodslist", Reply::ok(shop));
    // Both sides of the limit are tried: at level 6 the press is answered with a tip on the hub
    // and no request, at level 7 with the goods request and the shop.
    for (int level : {6, 7}) {
        SCOPED_TRACE(level);
        // The request list is emptied in each round, so that the first entry read below is the
        // shop's own.
        server.clearRequests();
        LoginResp reply = player();
        reply.mutable_characters()->set_level(level);
        MainUILayer* hub = pushHub(reply);
        press(node(hub, MainUILayer::kShopButton));
        settle();
        if (level == 6) {
            EXPECT_EQ(server.requestCount(), 0u);
            EXPECT_TRUE(tipShown(MainUILayer::kShopTip, hub));
            EXPECT_TRUE(openedScreens().empty());
        } else {
            ASSERT_EQ(requestsFor("shop", "goodslist"), 1u);
            EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"10001", "0"}));
            EXPECT_EQ(openedScreens(), std::vector<std::string>{"ShoppingLayer"});
        }
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceSeconds(2);
    }
}

TEST_F(MainUILayerTest, TheBagButtonOpensTheBagFramed) {
    MainUILayer* hub = pushHub();
    press(node(hub, 8));
    EXPECT_EQ(openedScreens(), std::vector<std::string>{"WzBagLayer"});
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    RootLayer::getInstance()->dismissAllDialog();
    // The closed dialog is given one frame to go before the screens are looked for again.
    driver.advanceFrames(1);
    EXPECT_TRUE(openedScreens().empty());
}

TEST_F(MainUILayerTest, TheMapButtonOpensTheCampaignMapInTheMapPlace) {
    MainUILayer* hub = pushHub();
    press(node(hub, 130));
    // The map has a place of its own on the root layer, found by its tag, and is not part of the
    // dialog stack. Closing all dialogs therefore does not close it, and it needs its own removal
    // call.
    CCNode* frame = RootLayer::getInstance()->getChildByTag(RootLayer::kCampainMapTag);
    ASSERT_NE(frame, nullptr);
    bool found = false;
    // The search does not depend on how deep the frame puts the map: nodes are taken from the back
    // of the list and their children added until one has the right type.
    std::vector<CCNode*> pending{frame};
    while (!pending.empty() && !found) {
        CCNode* n = pending.back();
        pending.pop_back();
        found = dynamic_cast<WzCampaignMapLayer*>(n) != nullptr;
        // A cocos2d node that never had a child can return null for its child array, so the count
        // is asked first.
        if (n->getChildrenCount() > 0)
            for (CCObject* c : n->getChildren()->data()) pending.push_back(static_cast<CCNode*>(c));
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    RootLayer::getInstance()->removeCampainMapLayer();
}

TEST_F(MainUILayerTest, TheMissionsAndActivitiesButtonsOpenTheirScreensFramed) {
    struct Case {
        int tag;
        const char* screen;
    } cases[] = {{16, "WzMissionLayer"}, {505, "ActivityLayer"}};
    // One hub serves both cases, so the second press also shows that the buttons still answer
    // after a dialog was opened and dismissed.
    MainUILayer* hub = pushHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        press(node(hub, c.tag));
        settle();
        EXPECT_EQ(openedScreens(), std::vector<std::string>{c.screen});
        EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceFrames(1);
        EXPECT_TRUE(openedScreens().empty());
    }
}

TEST_F(MainUILayerTest, TheSettingsButtonOpensTheSettingsDialogWhereAnAuthorisationFindsIt) {
    MainUILayer* hub = pushHub();
    press(node(hub, MainUILayer::kSettingsButton));
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    // The path is part of what is checked: the frame has tag 2 in the top container, its scene
    // root has tag 2, and the settings layer under that has tag 2 as well. Code that looks the
    // dialog up by this path breaks if one of the tags changes.
    CCNode* frame = RootLayer::getInstance()->getTopContainer()->getChildByTag(2);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().front(), frame);
    CCNode* sceneRoot = frame->getChildByTag(2);
    ASSERT_NE(sceneRoot, nullptr);
    // Counting instead of stopping at the first match also catches a second settings layer under
    // the same tag.
    int settings = 0;
    for (CCObject* child : sceneRoot->getChildren()->data())
        settings += dynamic_cast<SettingLayer*>(child) && static_cast<CCNode*>(child)->getTag() == 2 ? 1 : 0;
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(openedScreens().empty());
    EXPECT_NE(std::find(played().begin(), played().end(), "music/ui/open.mp3"), played().end());
}

TEST_F(MainUILayerTest, OnlyTheGuidedButtonsTellTheGuideTheyWereUsed) {
    // These four buttons ask the server before they open a screen. With good replies ready they
    // run their normal course, and a refusal cannot disturb the count.
    server.on("lab", "previousRefresh", Reply::ok(PreviousRefreshResp()));
    server.on("social", "friends", Reply::ok(GetRankingResp()));
    server.on("collection", "status", Reply::ok(GetCollectionResp()));
    server.on("user", "signStatus", Reply::ok(GetSignStatusResp()));
    // The counter is created with one reference, which the test releases at the end. It is taken
    // out of the notification centre before that, so the centre keeps no pointer to a freed
    // object.
    GuideBackCounter* counter = new GuideBackCounter();
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        counter, callfuncO_selector(GuideBackCounter::seen), "ClickGuideBack", nullptr);
    MainUILayer* hub = pushHub();
    // The guide is switched on only after the hub is up. The flag belongs to a shared object and
    // stays set for all the cases.
    WzModelCenter::getSingleton()->guideEnabled = true;
    struct Case {
        int tag;
        bool guided;
    } cases[] = {{1, true},   {2, true},   {4, true},    {8, true},    {130, true}, {16, false},
                 {32, false}, {64, false}, {128, false}, {500, false}, {33, false}, {505, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        counter->count = 0;
        press(node(hub, c.tag));
        // The count is read before settle, so the notice has to come from the press itself and not
        // from the reply that opens the screen. An unguided button must send none even though the
        // guide is on.
        EXPECT_EQ(counter->count, c.guided ? 1 : 0);
        settle();
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeCampainMapLayer();
        RootLayer::getInstance()->removeTip();
    }
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(counter);
    counter->release();
}

// Four buttons are tried with four outcomes each, sixteen hubs in all. A good reply with result 0
// opens the screen. A refusal, a result of 1 or an empty body opens nothing, and in every case the
// loading count has to return to 0.
TEST_F(MainUILayerTest, SummonFriendsCollectionAndSignInOpenOnlyOnAGoodReplyWithResultZero) {
    struct Case {
        const char* module;
        const char* action;
        int tag;
        const char* screen;
    } buttons[] = {{"lab", "previousRefresh", 4, "SummonLayer"},
                   {"social", "friends", 32, "FrendLayer"},
                   {"collection", "status", 64, "CollectionLayer"},
                   {"user", "signStatus", 33, "CheckLayer"}};
    enum Outcome { kGood, kRefused, kResultOne, kEmpty };
    for (const Case& b : buttons) {
        for (Outcome outcome : {kGood, kRefused, kResultOne, kEmpty}) {
            SCOPED_TRACE(std::string(b.screen) + " " + std::to_string(outcome));
            PreviousRefreshResp summon;
            GetRankingResp friends;
            GetCollectionResp collection;
            GetSignStatusResp sign;
            // The pointer starts at the summon reply, which serves the lab case, and the three
            // comparisons turn it to another message for the other modules.
            google::protobuf::Message* message = &summon;
            if (std::string(b.module) == "social") message = &friends;
            if (std::string(b.module) == "collection") message = &collection;
            if (std::string(b.module) == "user") message = &sign;
            if (outcome == kResultOne) {
                // The four replies are different types that share only the name of this field, so
                // it is set by name through reflection rather than with one branch for each type.
                const google::protobuf::FieldDescriptor* result =
                    message->GetDescriptor()->FindFieldByName("result");
                message->GetReflection()->SetInt32(message, result, 1);
            }
            if (outcome == kRefused)
                server.on(b.module, b.action, Reply::failure(500, "失败"));
            else if (outcome == kEmpty)
                server.on(b.module, b.action, Reply::emptyBody());
            else
                server.on(b.module, b.action, Reply::ok(*message));
            MainUILayer* hub = pushHub();
            press(node(hub, b.tag));
            settle();
            std::vector<std::string> opened = openedScreens();
            if (outcome == kGood)
                EXPECT_EQ(opened, std::vector<std::string>{b.screen});
            else
                EXPECT_TRUE(opened.empty()) << opened.front();
            EXPECT_EQ(WzLoading::getCount(), 0);
            RootLayer::getInstance()->dismissAllDialog();
            RootLayer::getInstance()->removeTip();
            RootLayer::getInstance()->clearLayerContainer();
            driver.advanceSeconds(2);
        }
    }
}

// Each header first hides the badges and then shows those it has a positive count for. The cases
// share one hub, so a badge left over from the case before makes the next one fail.
TEST_F(MainUILayerTest, TheHeaderToBadgeTable) {
    MainUILayer* hub = pushHub();
    struct Case {
        HeadType type;
        // The mail's badge 1990 is in the list of badges but belongs to no case here, so it must
        // stay hidden throughout.
        int badge;  // 0: none
    } cases[] = {{MISSION_AWARD_NUM, 1993},    {PROPS_UPGRADE_NUM, 1991},
                 {SOCIAL_NUM, 1994},           {LAB_NUM, 1992},
                 {COLLECTION_NUM, 1995},       {ROBOT_FRAGMENT_CAN_COMPOSE_NUM, 1996},
                 {ROBOT_CAN_EVOLVE_NUM, 1997}, {SIGN_STATUS, 1998},
                 {NEWBIE_GUIDE_STATUS, 0},     {ROB_CD_STATUS, 0}};
    const int badges[] = {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A count of 0 must leave the type's badge hidden, and the count of 2 that follows must
        // show it and no other.
        for (int num : {0, 2}) {
            UserInfoParam* param = UserInfoParam::create();
            HeadNum* entry = param->head.add_headnumlist();
            entry->set_type(c.type);
            entry->set_num(num);
            CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
            for (int badge : badges)
                EXPECT_EQ(node(hub, badge)->isVisible(), num > 0 && badge == c.badge)
                    << badge << " num " << num;
        }
    }

    // The mail count starts one flashing icon, however many headers report it, and hides 1990.
    for (int i = 0; i < 2; ++i) {
        UserInfoParam* param = UserInfoParam::create();
        HeadNum* entry = param->head.add_headnumlist();
        entry->set_type(SYSTEM_NOTICE_NUM);
        entry->set_num(3);
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
    }
    int flashes = 0;
    // Looking a node up by its tag returns only the first match, so the children are counted to
    // show that the second header added no second icon.
    for (CCObject* child : root(hub)->getChildren()->data())
        flashes += static_cast<CCNode*>(child)->getTag() == MainUILayer::kMailFlash ? 1 : 0;
    EXPECT_EQ(flashes, 1);

    // A count of 0 for the mail and 2 for social: the icon keeps flashing, 1994 shows.
    UserInfoParam* mixed = UserInfoParam::create();
    // The entry gets a type but no number, so its count is the default 0. That does not stop an
    // icon that is already flashing.
    mixed->head.add_headnumlist()->set_type(SYSTEM_NOTICE_NUM);
    HeadNum* social = mixed->head.add_headnumlist();
    social->set_type(SOCIAL_NUM);
    social->set_num(2);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", mixed);
    EXPECT_NE(node(hub, MainUILayer::kMailFlash), nullptr);
    EXPECT_TRUE(node(hub, 1994)->isVisible());

    // A badge to clear that is not the mail's hides every badge and leaves the header unread.
    UserInfoParam* clear = UserInfoParam::create();
    // With a badge to clear set, the header's own entries are not looked at: badge 1993 stays
    // hidden although the same parameter reports one mission award.
    clear->badgeTag = 1993;
    HeadNum* mission = clear->head.add_headnumlist();
    mission->set_type(MISSION_AWARD_NUM);
    mission->set_num(1);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", clear);
    for (int badge : badges) EXPECT_FALSE(node(hub, badge)->isVisible()) << badge;
    EXPECT_NE(node(hub, MainUILayer::kMailFlash), nullptr);
    // The mail's own badge to clear stops the icon.
    UserInfoParam* mail = UserInfoParam::create();
    mail->badgeTag = 1990;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", mail);
    EXPECT_EQ(node(hub, MainUILayer::kMailFlash), nullptr);
    // A null parameter does nothing.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", nullptr);
}

TEST_F(MainUILayerTest, TheStartUpAppliesTheStoredHeaderWithoutHidingFirst) {
    RespHead head;
    head.set_result(200);
    HeadNum* sign = head.add_headnumlist();
    sign->set_type(SIGN_STATUS);
    sign->set_num(1);
    // The header is handed in with the login, so the badge must be there as soon as the hub
    // stands, with no notice posted.
    MainUILayer* hub = pushHub(player(), &head);
    EXPECT_TRUE(node(hub, 1998)->isVisible());
    EXPECT_FALSE(node(hub, 1993)->isVisible());
}

TEST_F(MainUILayerTest, StandingHeroesTakeTheFirstSlotsInListOrderAndPadlocksTheClosedOnes) {
    MainUILayer* hub = pushHub();
    // Fightable heroes at positions 0, 4 and 9 of the list stand in slots 0, 1 and 2.
    EXPECT_EQ(hub->getSlotRobotId(0), 100);
    EXPECT_EQ(hub->getSlotRobotId(1), 104);
    EXPECT_EQ(hub->getSlotRobotId(2), 109);
    for (int slot = 0; slot < 8; ++slot) {
        // Slots 3 and 4 are open at level 5 but no hero is left for them, so they have neither a
        // figure nor a padlock. The padlocks carry the tags 200 to 207 by slot.
        EXPECT_EQ(hub->getFigure(slot) != nullptr, slot < 3) << slot;
        // Level 5 opens five slots: padlocks on 5, 6 and 7.
        EXPECT_EQ(hub->getChildByTag(200 + slot) != nullptr, slot >= 5) << slot;
    }
    const CCSize window = hub->winSize;
    EXPECT_EQ(hub->getFigure(1)->getPosition().x, MainUILayer::standPoint(1, window).x);
    // Slot 0 holds hero 1, drawn full size and facing left; slot 2 hero 2, at half size.
    EXPECT_FLOAT_EQ(hub->getFigure(0)->getScaleX(), -1);
    EXPECT_FLOAT_EQ(hub->getFigure(2)->getScaleX(), -0.5f);
    // At 960 x 640 the geometry of the layout.
    const CCSize design(960, 640);
    // The geometry functions are static and take the window size, so the layout can be checked at
    // a fixed size without a hub of that size.
    EXPECT_EQ(MainUILayer::standPoint(0, design).x, 234);
    EXPECT_EQ(MainUILayer::standPoint(5, design).x, 398);
    EXPECT_EQ(MainUILayer::standPoint(5, design).y, 169);
    EXPECT_EQ(MainUILayer::touchBox(6, design).origin.x, 500);
    EXPECT_EQ(MainUILayer::touchBox(6, design).origin.y, 140);
    EXPECT_EQ(MainUILayer::touchBox(6, design).size.height, 160);
}

TEST_F(MainUILayerTest, HeroesStandAsTheirFiguresOrTheDefaultOneWhenTheirsIsMissing) {
    // Figures made from the runtime's test skeleton under the names the rows give.
    const std::string fixtures = std::string(WZ_SOURCE_DIR) + "/tests/engine_dragonbones/fixtures/";
    for (const char* name : {"fig_1", "hero_default"}) {
        for (const char* part : {"skeleton", "texture"}) {
            std::string xml = wztest::readFile(fixtures + "knight_" + part + ".xml");
            // The name must be changed in each place it occurs, because the skeleton and the
            // texture are found by it. The search starts from the beginning each time and ends
            // because neither new name contains the old one, which is 6 characters long.
            for (size_t at; (at = xml.find("knight")) != std::string::npos;) xml.replace(at, 6, name);
            dir.write(std::string("res/effects/") + name + "_" + part + ".xml", xml);
        }
        png(std::string("effects/") + name + "_texture.png", 64, 64);
    }
    LoginResp reply = player();
    // The hero at position 2 comes between those at 0 and 4, so it takes slot 1 and moves the
    // others on by one. No figure files were written for it, so the default figure has to stand
    // there.
    reply.mutable_robotfs(2)->mutable_robot()->set_fightable(1);  // hero 3, whose figure is missing
    MainUILayer* hub = pushHub(reply);
    struct Case {
        int slot;
        const char* figure;
    } cases[] = {{0, "fig_1"}, {1, "hero_default"}, {2, "fig_1"}, {3, "hero_default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        auto* figure = dynamic_cast<dragonBones::CCDragonBones*>(hub->getFigure(c.slot));
        ASSERT_NE(figure, nullptr);
        EXPECT_NE(figure->describe().find(c.figure), std::string::npos) << figure->describe();
        ASSERT_NE(figure->getAnimation(), nullptr);
        // A figure that stands in for a missing one must play the standing animation as well and
        // not rest in its first pose.
        EXPECT_EQ(figure->getAnimation()->getMovementID(), "stand");
    }
    EXPECT_TRUE(logged("effects/fig_3_skeleton.xml"));
}

TEST_F(MainUILayerTest, AHalfSizeHeroIsScaledAndMoreThanEightFightableHeroesStandInEightSlots) {
    LoginResp reply = player();
    reply.mutable_characters()->set_level(8);
    // All ten heroes of the list are put in the lineup, two more than there are slots. The first
    // eight stand, and the entries 108 and 109 are only logged.
    for (RobotF& hero : *reply.mutable_robotfs()) hero.mutable_robot()->set_fightable(1);
    MainUILayer* hub = pushHub(reply);
    for (int slot = 0; slot < 8; ++slot) {
        ASSERT_NE(hub->getFigure(slot), nullptr) << slot;
        EXPECT_EQ(hub->getSlotRobotId(slot), 100 + slot);
        EXPECT_EQ(hub->getChildByTag(200 + slot), nullptr) << "level 8 opens all eight";
    }
    EXPECT_TRUE(logged("hub: hero 108 is in the lineup beyond the 8 standing places"));
    EXPECT_TRUE(logged("hub: hero 109 is in the lineup beyond the 8 standing places"));
    // Slot 1 holds hero 2, drawn at half size.
    EXPECT_FLOAT_EQ(hub->getFigure(1)->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(hub->getFigure(1)->getScaleY(), 0.5f);
}

TEST_F(MainUILayerTest, TouchingAHeroOpensItsCardInsideTheBoxOnlyAndAPadlockTellsItsLevel) {
    MainUILayer* hub = pushHub();
    const CCRect box = MainUILayer::touchBox(1, hub->winSize);
    // The left edge belongs to the rectangle itself, so the hub's own test has to be a strict one
    // for this tap to miss.
    driver.tap(CCPoint(box.getMinX(), box.getMidY()));  // the edge is outside
    EXPECT_TRUE(openedScreens().empty());
    driver.tap(CCPoint(box.getMidX(), box.getMidY()));
    bool cardOpened = false;
    // The card is put into the tip container and not onto the dialog stack, so it is looked for
    // among that container's children, which may be null while there are none.
    CCArray* tips = RootLayer::getInstance()->getTipContainer()->getChildren();
    for (unsigned int i = 0; tips && i < tips->count(); ++i)
        cardOpened = cardOpened || dynamic_cast<PersonDetailLayer*>(tips->objectAtIndex(i)) != nullptr;
    EXPECT_TRUE(cardOpened) << "the hero card is in the tip container";
    EXPECT_TRUE(logged("hub: hero card of hero 1"));
    // The card is taken away first, so that the next tap reaches the padlock below it.
    RootLayer::getInstance()->removeTip();

    // Slot 5 opens at level 7, the first level whose lineup has six places.
    CCNode* padlock = hub->getChildByTag(205);
    ASSERT_NE(padlock, nullptr);
    driver.tap(hub->convertToWorldSpace(padlock->getPosition()));
    EXPECT_TRUE(tipShown("等级7解锁", hub));
    // The list is copied once, so that the search and the comparison with its end use the same
    // vector.
    const std::vector<std::string> sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/ui/lock.mp3"), sounds.end());
    // Slot 7 opens at level 8; no level opens a ninth place, so nothing else answers.
}

TEST_F(MainUILayerTest, ARefreshStandsTheNewLineupAndEmptiedSlotsNoLongerAnswer) {
    LoginResp reply = player();
    // The entries 0, 1, 4 and 9 now fill slots 0 to 3. Taking 4 and 9 out of the stored login
    // leaves two heroes, and only the notice makes the hub look at the lineup again.
    reply.mutable_robotfs(1)->mutable_robot()->set_fightable(1);  // four in the lineup
    MainUILayer* hub = pushHub(reply);
    ASSERT_NE(hub->getFigure(3), nullptr);
    for (int i : {4, 9}) login()->mutable_robotfs(i)->mutable_robot()->set_fightable(0);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("RefreshStandHero", nullptr);
    EXPECT_NE(hub->getFigure(1), nullptr);
    EXPECT_EQ(hub->getFigure(2), nullptr);
    EXPECT_EQ(hub->getFigure(3), nullptr);
    // Slot 3 is open at level 5, so no padlock answers there either: a tap on its old box must do
    // nothing at all once the hero has gone.
    const CCRect box = MainUILayer::touchBox(3, hub->winSize);
    driver.tap(CCPoint(box.getMidX(), box.getMidY()));
    EXPECT_TRUE(openedScreens().empty());
}

TEST_F(MainUILayerTest, TheOnlineRewardGrantsOnAGoodReplyAndAFailedOneChangesNothing) {
    LoginResp reply = player();
    reply.set_onlinerewardcd(0);
    // This number is the count of rewards still left today: a granted reward lowers it from 2 to
    // 1, and 0 means that there are none left.
    reply.set_onlinerewardlv(2);
    server.on("online", "timereward", Reply::failure(500, "稍后再试"));
    MainUILayer* hub = pushHub(reply);
    CCNode* button = node(hub, MainUILayer::kOnlineRewardButton);
    ASSERT_NE(node(hub, MainUILayer::kRewardFlash), nullptr) << "lit at start-up";
    press(button);
    settle();
    EXPECT_EQ(login()->onlinerewardlv(), 2);
    EXPECT_EQ(login()->onlinerewardcd(), 0);
    EXPECT_EQ(hub->getOnlineRewardCountdown(), 0);
    // The press itself switches the button off, and the failure does not switch it on again, not
    // even two seconds later. The stored countdown of 0 and the two rewards are untouched, so
    // nothing is lost.
    EXPECT_FALSE(dynamic_cast<extension::CCControl*>(button)->isEnabled())
        << "off until the hub is built again";
    EXPECT_EQ(node(hub, MainUILayer::kRewardFlash), nullptr);
    EXPECT_TRUE(openedScreens().empty());
    driver.advanceSeconds(2);
    EXPECT_FALSE(dynamic_cast<extension::CCControl*>(button)->isEnabled());

    // The hub built again lights it: the reward is still due.
    RootLayer::getInstance()->clearLayerContainer();
    driver.advanceFrames(1);
    // The new hub is built from the login as it is stored now. Since the failed claim changed
    // nothing there, the reward is due again and the button is lit.
    hub = pushHub(*login());
    button = node(hub, MainUILayer::kOnlineRewardButton);
    ASSERT_NE(node(hub, MainUILayer::kRewardFlash), nullptr);
    EXPECT_TRUE(dynamic_cast<extension::CCControl*>(button)->isEnabled());
    OnlineTimeReward reward;
    Award* gold = reward.add_award();
    gold->set_awardtype(AWARD_GOLD);
    gold->set_awardnum(200);
    reward.set_time(600);
    server.on("online", "timereward", Reply::ok(reward));
    driver.advanceSeconds(2);
    press(button);
    settle();
    // The good reply adds 200 to the 1000 gold, takes one of the two rewards and sets the next
    // countdown from the reply's time of 600 seconds, both in the login and in the hub.
    EXPECT_EQ(login()->characters().gold(), 1200);
    EXPECT_EQ(login()->onlinerewardlv(), 1);
    EXPECT_EQ(login()->onlinerewardcd(), 600);
    EXPECT_EQ(hub->getOnlineRewardCountdown(), 600);
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 1u) << "the reward dialog";
    EXPECT_FALSE(dynamic_cast<extension::CCControl*>(button)->isEnabled());
    // OK: the gold label pulses and the tip stays on the root layer.
    hub->oKButtonCallBack(nullptr, 0);
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(tipShown(MainUILayer::kRewardTakenTip));
    EXPECT_EQ(inGroup(hub, MainUILayer::kCurrencyGroup, MainUILayer::kGoldLabel)->numberOfRunningActions(),
              1u);
}

TEST_F(MainUILayerTest, AnOnlineRewardReplyAfterTheHubHasGoneIsStillStored) {
    LoginResp reply = player();
    reply.set_onlinerewardcd(0);
    OnlineTimeReward reward;
    Award* gold = reward.add_award();
    gold->set_awardtype(AWARD_GOLD);
    gold->set_awardnum(200);
    reward.set_time(600);
    server.on("online", "timereward", Reply::ok(reward));
    MainUILayer* hub = pushHub(reply);
    // Holding the reply lets the hub be destroyed between the request and its answer. From the
    // clearing on, the hub pointer must not be used.
    server.holdReplies();
    press(node(hub, MainUILayer::kOnlineRewardButton));
    ASSERT_TRUE(server.waitForRequests(1));
    RootLayer::getInstance()->clearLayerContainer();
    // The counter is set up after the hub has gone, so it counts only what the late reply posts.
    // Exactly one change notice is expected, since no dialog will be confirmed that could send it.
    bagtest::PostCounter updates("UPDATE_UIINFO");
    server.releaseReplies();
    settle();
    EXPECT_EQ(login()->characters().gold(), 1200) << "the server has paid it";
    EXPECT_EQ(login()->onlinerewardlv(), 0);
    EXPECT_EQ(login()->onlinerewardcd(), 600);
    ASSERT_EQ(updates.objects.size(), 1u) << "the bars hear of it without a dialog to confirm";
    EXPECT_TRUE(dynamic_cast<UserInfoParam*>(updates.objects[0])->goldChanged);
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u)
        << "no dialog of a gone hub";
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// An unset nested message reads as a default one in protobuf, with an id of 0, so adding it
// unchecked would put an empty entry in the bag or the equipment. Such a reply counts as
// unreadable as a whole: no reward is used up and no dialog is shown.
TEST_F(MainUILayerTest, AnOnlineRewardThatLeavesFieldsOutAddsNoEmptyEntries) {
    struct Case {
        const char* name;
        AwardType type;
    } cases[] = {{"fragment without its item", AWARD_ROBOT_FRAGMENT},
                 {"material without its item", AWARD_ENHANCE_MATERIAL},
                 {"equipment without its piece", AWARD_EQUIP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginResp reply = player();
        reply.set_onlinerewardcd(0);
        reply.set_onlinerewardlv(2);
        OnlineTimeReward reward;  // no time either
        Award* award = reward.add_award();
        award->set_awardtype(c.type);
        award->set_awardnum(3);
        server.on("online", "timereward", Reply::ok(reward));
        MainUILayer* hub = pushHub(reply);
        press(node(hub, MainUILayer::kOnlineRewardButton));
        settle();
        EXPECT_EQ(login()->bagitems_size(), 0);
        EXPECT_EQ(login()->equips_size(), 0);
        EXPECT_EQ(login()->onlinerewardlv(), 2) << "nothing granted: the day's rewards are all left";
        EXPECT_EQ(login()->onlinerewardcd(), 0);
        EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
        EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u) << "no reward dialog";
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
    }
}

TEST_F(MainUILayerTest, AnOnlineRewardThatCameDueInTheBackgroundIsLitAtOnce) {
    MainUILayer* hub = pushHub();  // 300 s to go
    EXPECT_EQ(node(hub, MainUILayer::kRewardFlash), nullptr);
    // The standard player has 300 seconds to go, so 100 seconds away leave 200. The next 500 are
    // more than what is left, and the countdown stops at 0 and not at -300. The button is lit by
    // the notice itself, with no tick in between.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("synchroTime", seconds(100));
    EXPECT_EQ(hub->getOnlineRewardCountdown(), 200);
    EXPECT_EQ(node(hub, MainUILayer::kRewardFlash), nullptr);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("synchroTime", seconds(500));
    EXPECT_EQ(hub->getOnlineRewardCountdown(), 0);
    EXPECT_NE(node(hub, MainUILayer::kRewardFlash), nullptr);
    EXPECT_EQ(text(node(hub, MainUILayer::kOnlineRewardLabel)), "00:00:00");
}

TEST_F(MainUILayerTest, NoRewardLeftShowsTheTipAndTheMark) {
    LoginResp reply = player();
    // The countdown alone would make a reward due. With none left the hub must show the mark in
    // the place of the countdown, and a press is answered on the spot without a request.
    reply.set_onlinerewardcd(0);
    reply.set_onlinerewardlv(0);
    MainUILayer* hub = pushHub(reply);
    EXPECT_EQ(node(hub, MainUILayer::kRewardFlash), nullptr);
    EXPECT_FALSE(node(hub, MainUILayer::kOnlineRewardLabel)->isVisible());
    EXPECT_TRUE(node(hub, MainUILayer::kNoRewardLeftMark)->isVisible());
    press(node(hub, MainUILayer::kOnlineRewardButton));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(tipShown(MainUILayer::kNoRewardTip, hub));
}

TEST_F(MainUILayerTest, AFullPoolsPlusButtonShowsItsTip) {
    LoginResp reply = player();
    reply.mutable_characters()->set_energy(58);
    MainUILayer* hub = pushHub(reply);
    // Only the energy had to be filled for this test, since the standard player's rob energy is
    // already 7 of 7. Each button gives the tip of its own pool, and no exchange opens.
    press(inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kEnergyAddA));
    press(inGroup(hub, MainUILayer::kEnergyGroup, MainUILayer::kRobEnergyAddA));
    EXPECT_TRUE(tipShown(MainUILayer::kEnergyFullTip, hub));
    EXPECT_TRUE(tipShown(MainUILayer::kRobEnergyFullTip, hub));
    EXPECT_TRUE(openedScreens().empty());
}

TEST_F(MainUILayerTest, GuideStartsCloseTheMapAndDialogsFirst) {
    LoginResp reply = player();
    // Guide 1 is due but does not begin on the hub. The notice still has to close the dialog and
    // the map, and the guide's place on the root layer stays empty.
    reply.mutable_characters()->set_guidestatus(1);
    MainUILayer* hub = pushHub(reply);
    RootLayer::getInstance()->addDialog(CCNode::create(), true, true, 0, true);
    RootLayer::getInstance()->addCampainMapLayer(CCNode::create());
    CCNotificationCenter::sharedNotificationCenter()->postNotification("NewGuide", nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_EQ(RootLayer::getInstance()->getChildByTag(RootLayer::kCampainMapTag), nullptr);
    EXPECT_TRUE(logged("onEnterGuide"));
    EXPECT_EQ(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag), nullptr);
    // Any other due guide starts as it is, with sub-step 0.
    login()->mutable_characters()->set_guidestatus(6);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("NewGuide", nullptr);
    auto* guide =
        dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getGuideId(), 6);
    EXPECT_EQ(guide->getSubStep(), 0);
    RootLayer::getInstance()->removeGuide();
    // The flag is kept in a shared object and is not cleared by removing the guide layer, so it is
    // reset here before the next part.
    WzModelCenter::getSingleton()->guideEnabled = false;

    // "newFunction" at level 8 closes everything and opens nothing; at 7 the shop's popup.
    login()->mutable_characters()->set_level(8);
    RootLayer::getInstance()->addDialog(CCNode::create(), true, true, 0, true);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("newFunction", nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_TRUE(openedScreens().empty());
    login()->mutable_characters()->set_level(7);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("newFunction", nullptr);
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    // The front of the stack is the popup itself and not a WzCommonUI frame around it, as it would
    // be for a framed screen.
    auto* popup = dynamic_cast<NewFounctionLayer*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(popup, nullptr) << "unframed";
    EXPECT_EQ(popup->getType(), 1);
    EXPECT_TRUE(logged("hub: new function 1"));
    (void)hub;
}

TEST_F(MainUILayerTest, TheHubStartsOnlyTheGuidesThatBeginOnItsButtons) {
    LoginResp reply = player();
    // No guide is due while the hub starts, so each guide seen below comes from a notice of this
    // test.
    reply.mutable_characters()->set_guidestatus(0);
    MainUILayer* hub = pushHub(reply);
    auto slot = [] {
        return dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    };
    struct Case {
        int guide;
        bool starts;
    };
    // 1, 5 and 14 begin in the tutorial fight, the props lesson and the formation screen.
    const Case cases[] = {{1, false}, {2, true}, {3, true},  {4, true},   {5, false}, {6, true},
                          {8, true},  {9, true}, {12, true}, {14, false}, {15, false}};
    for (const Case& c : cases) {
        login()->mutable_characters()->set_guidestatus(c.guide);
        CCNotificationCenter::sharedNotificationCenter()->postNotification("NewGuide", nullptr);
        NewbieguideLayer* guide = slot();
        EXPECT_EQ(guide != nullptr, c.starts) << c.guide;
        if (guide) EXPECT_EQ(guide->getGuideId(), c.guide);
        // The guide layer and the flag are cleared after each case; otherwise the layer of one
        // case would still be found in the next, where none should start.
        RootLayer::getInstance()->removeGuide();
        WzModelCenter::getSingleton()->guideEnabled = false;
    }
    EXPECT_TRUE(logged("hub: guide 5 waits for its own screen"));
    EXPECT_TRUE(logged("hub: guide 14 waits for its own screen"));

    // A hub whose summon button is missing does not start the summon guide.
    hub->getSceneRoot()->removeChildByTag(MainUILayer::kSummonButton, true);
    login()->mutable_characters()->set_guidestatus(2);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("NewGuide", nullptr);
    EXPECT_EQ(slot(), nullptr);
    EXPECT_TRUE(logged("hub: guide 2 not started: its first control (button 4) is missing"));
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled);
}

TEST_F(MainUILayerTest, TheEvolutionGuideLooksForTheFirstHeroThatCanEvolveNow) {
    // The first number is the id of the player's own hero, the second the hero's kind. The
    // function returns the first one, which the case with id 20 and kind 4 shows.
    auto robot = [](LoginResp& login, int id, int hero, int level) {
        Robot* r = login.add_robotfs()->mutable_robot();
        r->set_id(id);
        r->set_robotid(hero);
        r->set_level(level);
    };
    auto item = [](LoginResp& login, int itemId, int count) {
        CharBag* bag = login.add_bagitems();
        // The entry is already in the list when its size is read, so the ids run 1, 2 and so on
        // and stay different for two entries of the same item.
        bag->set_id(login.bagitems_size());
        bag->set_itemid(itemId);
        bag->set_count(count);
    };
    auto base = [] {
        LoginResp login;
        login.mutable_characters()->set_level(5);  // four heroes looked at, evolve_max 3
        return login;
    };
    {
        // The first is too low; the second is short of one material; the third qualifies.
        LoginResp login = base();
        robot(login, 1, 1, 9);
        robot(login, 2, 2, 10);
        robot(login, 3, 3, 12);
        // Three pieces are too few for the second hero and enough for the third, so the search
        // does not stop at the first hero whose level is high enough. With one piece left no hero
        // qualifies and the result is 0.
        item(login, 2001, 3);
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 3);
        login.mutable_bagitems(0)->set_count(1);
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 0);
    }
    {
        // Counts are not added up over two bag entries of the same item.
        LoginResp login = base();
        robot(login, 1, 1, 10);
        item(login, 2001, 3);
        item(login, 2001, 4);
        // The hero needs 5 pieces in a single entry, so 3 and 4 give no result although they make
        // 7 together. Once the second entry holds 5 it qualifies, so the search does look past the
        // first entry.
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 0);
        login.mutable_bagitems(1)->set_count(5);
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 1);
    }
    {
        // Heroes beyond the level's hero limit (4 at level 5) are not looked at; a stage at
        // the level's evolution cap is not either.
        LoginResp login = base();
        // Four heroes at their cap fill the places that are looked at, positions 0 to 3, and the
        // one that could evolve stands at position 4. Exchanging entries 0 and 4 brings it into
        // range, with the same heroes and materials.
        for (int i = 0; i < 4; ++i) robot(login, 10 + i, 5, 20);
        robot(login, 20, 4, 20);
        item(login, 2002, 1);
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 0);
        login.mutable_robotfs()->SwapElements(0, 4);
        EXPECT_EQ(MainUILayer::evolvableHeroForGuide(login), 20);
    }
    // Guide 13 through the hub: the chosen hero and the guide's hero id.
    LoginResp reply = player();
    reply.mutable_characters()->set_guidestatus(13);
    for (RobotF& hero : *reply.mutable_robotfs()) hero.mutable_robot()->set_level(10);
    CharBag* bag = reply.add_bagitems();
    bag->set_id(1);
    bag->set_itemid(2001);
    bag->set_count(5);
    pushHub(reply);
    // All heroes are at level 10 and the bag holds the 5 pieces the first one needs, so the first
    // entry of the list, with id 100, is chosen while the hub starts.
    EXPECT_EQ(RootLayer::getInstance()->GetChooseRole(), 100);
    // The guide's sub-step is the evolution recipe of the hero (its id is the hero's).
    auto* guide =
        dynamic_cast<NewbieguideLayer*>(RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getGuideId(), 13);
    EXPECT_EQ(guide->getSubStep(), 1);
}

TEST_F(MainUILayerTest, LeavingTheHubStopsItsObserversAndTimers) {
    MainUILayer* hub = pushHub();
    // The extra reference keeps the hub alive while it leaves the layer container, so leaving and
    // being freed are two separate steps here.
    hub->retain();
    RootLayer::getInstance()->clearLayerContainer();
    driver.advanceFrames(1);
    const int energy = login()->characters().energy();
    hub->release();
    driver.advanceFrames(1);
    // Nothing observes any more: a header and a change notice reach no freed hub.
    UserInfoParam* param = UserInfoParam::create();
    param->head.add_headnumlist()->set_type(FRIENDS_REQ_NUM);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_WARN", param);
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", nullptr);
    // 400 seconds are longer than the 120 the player had left and than a full round of 300, so a
    // timer that still ran would have raised the stored energy by now.
    driver.advanceSeconds(400);
    EXPECT_EQ(login()->characters().energy(), energy);
}

}  // namespace

namespace {

// The online reward's button is off while its countdown runs: a tap on it sends nothing. When
// the countdown ends it is lit, and a tap claims. At a player's two paces.
TEST_F(MainUILayerTest, TheOnlineRewardButtonIsLitOnlyWhenItsCountdownEnds) {
    OnlineTimeReward reward;
    Award* gold = reward.add_award();
    gold->set_awardtype(AWARD_GOLD);
    gold->set_awardnum(200);
    reward.set_time(600);
    server.on("online", "timereward", Reply::ok(reward));
    for (double pace : {0.5, 2.0}) {
        SCOPED_TRACE(pace);
        LoginResp reply = player();
        reply.set_onlinerewardcd(3);
        reply.set_onlinerewardlv(2);
        MainUILayer* hub = pushHub(reply);
        auto* button = dynamic_cast<extension::CCControl*>(node(hub, MainUILayer::kOnlineRewardButton));
        ASSERT_NE(button, nullptr);
        // The taps go through the touch handling at the button's centre, unlike press, so the
        // enabled state decides whether they have an effect.
        const CCPoint at = headless::worldCentreOf(button);
        EXPECT_FALSE(button->isEnabled()) << "the countdown runs";
        driver.tap(at);
        // Both paces are shorter than the 3 seconds of the countdown, so the request count is read
        // while the reward is still not due.
        driver.advanceSeconds(pace);
        EXPECT_EQ(requestsFor("online", "timereward"), 0u) << "nothing is due yet";
        // Together with the wait above this makes 4 seconds at either pace, one more than the
        // countdown, so the button must be lit by then.
        driver.advanceSeconds(4.0 - pace);
        EXPECT_TRUE(button->isEnabled()) << "the countdown has ended";
        EXPECT_NE(node(hub, MainUILayer::kRewardFlash), nullptr);
        driver.tap(at);
        settle();
        driver.advanceSeconds(pace);
        // One request in all: the tap made during the countdown was dropped and not kept for
        // later.
        EXPECT_EQ(requestsFor("online", "timereward"), 1u);
        EXPECT_EQ(login()->onlinerewardlv(), 1);
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
        server.clearRequests();
    }
}

}  // namespace

namespace {

// The energy and rob-energy exchanges open only below a full pool. Left open while the hub's
// recovery fills the pool, their OK closes with the tip and sends nothing; at both paces.
TEST_F(MainUILayerTest, AnExchangeForAPoolThatFilledUnderItsDialogSendsNothing) {
    // The dialog's scene has to be in place before the plus button opens it, since its panel and
    // OK button are looked up there by tag.
    installScene("window");
    struct Case {
        const char* what;
        bool energy;
    } cases[] = {{"energy", true}, {"rob energy", false}};
    for (double pace : {0.5, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pace < 1 ? ", quick" : ", slow"));
            // One point below full, two seconds to the next.
            LoginResp reply = player();
            // One pool is left one point short so that its exchange still opens; the full pool
            // would only give its tip. The other pool keeps the standard player's value.
            Characters* p = reply.mutable_characters();
            if (c.energy) {
                p->set_energy(p->maxenergy() - 1);
                reply.set_energycounter(2);
            } else {
                p->set_robenergy(p->maxrobenergy() - 1);
                reply.set_robenergycounter(2);
            }
            MainUILayer* hub = pushHub(reply);
            auto* plus = dynamic_cast<extension::CCControl*>(
                inGroup(hub, MainUILayer::kEnergyGroup,
                        c.energy ? MainUILayer::kEnergyAddA : MainUILayer::kRobEnergyAddA));
            ASSERT_NE(plus, nullptr);
            ASSERT_TRUE(headless::tapControl(driver, plus));
            // The point takes three ticks from a counter of 2, so even the slow pace of 2 seconds
            // finds the dialog open and the pool not yet full.
            driver.advanceSeconds(pace);
            CCNode* tips = RootLayer::getInstance()->getTipContainer();
            ASSERT_EQ(tips->getChildrenCount(), 1u);
            auto* dialog =
                dynamic_cast<WzConfirmDialog*>(static_cast<CCNode*>(tips->getChildren()->objectAtIndex(0)));
            ASSERT_NE(dialog, nullptr);
            // The player reads the dialog; the point comes meanwhile.
            driver.advanceSeconds(3.0);
            const Characters& now = login()->characters();
            ASSERT_EQ(c.energy ? now.energy() : now.robenergy(),
                      c.energy ? now.maxenergy() : now.maxrobenergy());
            // The serialized text holds every field that is set in the character record, so
            // comparing it later shows that no price was taken from one field and nothing added to
            // another.
            const std::string before = login()->characters().SerializeAsString();
            CCNode* panel = dialog->getSceneRoot()->getChildByTag(WzConfirmDialog::kEnergyPanel);
            ASSERT_TRUE(headless::tapControl(
                driver, dynamic_cast<extension::CCControl*>(panel->getChildByTag(WzConfirmDialog::kOkTag))));
            EXPECT_TRUE(
                tipShown(c.energy ? WzConfirmDialog::kEnergyFullTip : WzConfirmDialog::kRobEnergyFullTip));
            EXPECT_EQ(tips->getChildrenCount(), 0u) << "the dialog closed";
            // A request sent late by the closing dialog would still be counted here, so some time
            // passes before the check.
            driver.advanceSeconds(pace);
            EXPECT_EQ(requestsFor("user", "exchange"), 0u) << "nothing sent";
            EXPECT_EQ(login()->characters().SerializeAsString(), before) << "nothing charged";
            RootLayer::getInstance()->removeTip();
            RootLayer::getInstance()->clearLayerContainer();
            driver.advanceFrames(1);
        }
    }
}

}  // namespace
