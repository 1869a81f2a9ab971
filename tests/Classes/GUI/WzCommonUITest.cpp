// The top bar: its countdowns written back to the login reply, background time, the "+"
// buttons, and how it frames a screen.
#include "WzCommonUI.h"

#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "NodeSearch.h"
#include "RootLayer.h"
#include "SimpleAudioEngine.h"
#include "UserInfoParam.h"
#include "TempDir.h"
#include "WzModelCenter.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "label_nodes/CCLabelTTF.h"

#include <cstdint>
#include <string>

namespace {

using namespace cocos2d;
using clienttest::ClientTest;
using clienttest::text;

class WzCommonUITest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Several tests compare the exact list of sounds played, so effects are switched on in the
        // stored settings before a bar is built.
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
    }
    // A player with energy and rob energy below or at their maxima, and stored countdowns.
    void player(int energy, int maxEnergy, int robEnergy, int maxRobEnergy, int energyCounter,
                int robCounter) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(1234);
        c->set_gold(1500);
        c->set_lancoin(30);
        c->set_energy(energy);
        c->set_maxenergy(maxEnergy);
        c->set_robenergy(robEnergy);
        c->set_maxrobenergy(maxRobEnergy);
        // The counters belong to the reply, not to the character, and the bar writes its running
        // countdowns back into these same two fields.
        login.set_energycounter(energyCounter);
        login.set_robenergycounter(robCounter);
        logIn(login);
    }
    // This is the live reply the bar works on, not a copy of what player() built. Tests change it
    // in mid-run to act as the hub, and read it to see what the bar wrote.
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    WzCommonUI* frame(bool backdrop = true, bool bars = true) {
        WzCommonUI* bar = new WzCommonUI();
        EXPECT_TRUE(bar->init(backdrop, 0, bars));
        RootLayer::getInstance()->getTopContainer()->addChild(bar);
        // new gives one reference and addChild takes another. Dropping the first leaves the
        // container as owner, so the returned pointer is good only while the bar stays in the
        // tree.
        bar->release();
        return bar;
    }
    // The top bar's scene file, compiled from the demo's description of it.
    void installScene() { clienttest::installDemoScene(dir, "mainui_top"); }
    // The groups are direct children of the scene root, so this finds them only when
    // installScene() ran before frame(). Without a match getChildByTag gives null.
    CCNode* group(WzCommonUI* bar, int tag) { return bar->getSceneRoot()->getChildByTag(tag); }
};

TEST_F(WzCommonUITest, CountdownsRunDownOnceASecondAndAreWrittenBack) {
    // Energy at 10 of 50 has room and starts from the stored 120. Rob energy at 5 of 5 is full, so
    // it has nothing to count.
    player(10, 50, 5, 5, 120, 0);
    WzCommonUI* bar = frame();
    EXPECT_TRUE(bar->isEnergyCounting());
    EXPECT_FALSE(bar->isRobEnergyCounting()) << "rob energy is full";
    EXPECT_EQ(login()->robenergycounter(), 0);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 119);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(login()->energycounter(), 117);
    // The stored value goes 120, 119, 117 in ordinary frames. This single frame lasts three
    // seconds yet takes off only one, giving 116 and not 114. Time really spent away comes in
    // through "synchroTime" instead.
    driver.advanceFrame(3.0f);  // one long frame
    EXPECT_EQ(login()->energycounter(), 116) << "at most one second per frame";
}

TEST_F(WzCommonUITest, AnExpiredCountdownReadsTheHubsNewValue) {
    player(10, 50, 1, 3, 1, 0);
    WzCommonUI* bar = frame();
    EXPECT_TRUE(bar->isRobEnergyCounting()) << "a stored 0 still starts when below the maximum";
    // The stored 1 runs out in this second, and the reply holds 0 until somebody writes a new
    // value.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 0);
    login()->set_energycounter(300);  // the hub grants the point and restarts
    // This second is spent picking up the new value, not counting it down, so the countdown reads
    // a full 300. The second after it gives 299.
    driver.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(bar->getEnergyCountdown(), 300);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 299);
}

TEST_F(WzCommonUITest, AFullPoolStopsItsCountdownAndClearsTheStoredCounter) {
    player(10, 50, 1, 3, 100, 100);
    WzCommonUI* bar = frame();
    // The pool is filled in the reply alone, with no notification posted, so the bar has to notice
    // it by comparing energy with its maximum as it updates.
    login()->mutable_characters()->set_energy(50);
    // One frame is enough: the check does not wait for a whole second to pass. The 100 still
    // stored is cleared, while rob energy at 1 of 3 keeps running.
    driver.advanceFrames(1);
    EXPECT_FALSE(bar->isEnergyCounting());
    EXPECT_EQ(login()->energycounter(), 0);
    EXPECT_TRUE(bar->isRobEnergyCounting());
}

TEST_F(WzCommonUITest, BackgroundSecondsShortenARunningCountdown) {
    player(10, 50, 3, 3, 200, 50);
    WzCommonUI* bar = frame();
    // The object pointer carries the number of seconds itself, here 75, and points at nothing. A
    // receiver must cast it back to an integer and never dereference or retain it. The running
    // countdown goes from 200 to 125.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "synchroTime", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(75)));
    EXPECT_FLOAT_EQ(bar->getEnergyCountdown(), 125);
    // Rob energy is full at 3 of 3, so the 50 stored for it never starts a countdown and is
    // cleared to 0.
    EXPECT_FALSE(bar->isRobEnergyCounting());
    EXPECT_EQ(login()->robenergycounter(), 0);
}

TEST_F(WzCommonUITest, TheBarsHideWhileTheirCountdownsKeepRunning) {
    player(10, 50, 3, 3, 60, 0);
    // Both the backdrop and the bars are off. Hiding them is a matter of display only: the stored
    // counter must still go from 60 to 59, or a screen without bars would hold up the player's
    // energy.
    WzCommonUI* bar = frame(false, false);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 59);
    EXPECT_TRUE(bar->isEnergyCounting());
}

TEST_F(WzCommonUITest, PlusButtonsOfAFullPoolPlayTheTipSoundAndShowTheFullTip) {
    player(50, 50, 5, 5, 0, 0);
    WzCommonUI* bar = frame();
    // No scene file is installed here, so a button inside a placed group is built by hand. The tip
    // takes its height from the button's parent, which is why the group needs both a position and
    // a size.
    CCNode* group = CCNode::create();
    group->setPosition(CCPoint(600, 584));
    group->setContentSize(CCSize(360, 56));
    CCNode* button = CCNode::create();
    group->addChild(button);
    bar->addChild(group);

    // Both pools are full, so each row pairs a press handler with the text its own pool must show.
    // The tips differ while the sound is the same.
    struct Case {
        void (WzCommonUI::*press)(CCObject*, unsigned int);
        const char* tip;
    } cases[] = {{&WzCommonUI::onAddPower, WzCommonUI::kEnergyFullTip},
                 {&WzCommonUI::onAddSugar, WzCommonUI::kRobEnergyFullTip}};
    for (const Case& c : cases) {
        // Ending the audio engine empties the list of played sounds, so each press is compared
        // with its own sound and not with those before it.
        CocosDenshion::SimpleAudioEngine::end();
        unsigned int before = bar->getChildrenCount();
        (bar->*c.press)(button, 0);
        EXPECT_EQ(played(), std::vector<std::string>{"music/ui/error.mp3"});
        ASSERT_EQ(bar->getChildrenCount(), before + 1) << "the tip stands on the top bar";
        // A new child goes to the end of the array, so the old count is the index of the tip just
        // added.
        CCNode* tip = static_cast<CCNode*>(bar->getChildren()->objectAtIndex(before));
        // Worked out from the group: its y of 584, less its height of 56, less a gap of 10, puts
        // the tip at 518.
        EXPECT_FLOAT_EQ(tip->getPositionY(), 584 - 56 - 10);
        EXPECT_NE(cocos2d::headless::TestDriver::dumpNode(tip).find(c.tip), std::string::npos);
    }

    // With energy at 10 of 50 the same handler takes its other path and plays the ordinary button
    // sound instead of the error one. The lancoin and gold handlers play that sound too, which
    // makes three in a row.
    login()->mutable_characters()->set_energy(10);
    CocosDenshion::SimpleAudioEngine::end();
    bar->onAddPower(button, 0);
    bar->onAddLanGlod(button, 0);
    bar->onAddG(button, 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"music/ui/button.caf", "music/ui/button.caf",
                                                  "music/ui/button.caf"}));
}

TEST_F(WzCommonUITest, ItObservesWhileAliveAndFramesAScreenBetweenBackdropAndBars) {
    player(10, 50, 3, 3, 0, 0);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    // Others may already observe this notification, so the test compares against a starting count.
    // For "synchroTime" it expects exactly one observer, the bar itself.
    int before = center->observerCount("UPDATE_UIINFO");
    CCNode* screen = CCNode::create();
    RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
    // The dialog is wrapped: the screen hangs under the bar's scene root, and that root under the
    // bar, so the bar is two parents up. The cast gives null if the screen was added without a
    // frame.
    WzCommonUI* bar = dynamic_cast<WzCommonUI*>(screen->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(center->observerCount("UPDATE_UIINFO"), before + 1);
    EXPECT_EQ(center->observerCount("synchroTime"), 1);
    EXPECT_EQ(screen->getTag(), 2);
    EXPECT_EQ(screen->getZOrder(), 2);
    EXPECT_EQ(screen->getParent(), bar->getSceneRoot());
    EXPECT_EQ(bar->getSceneRoot()->getTag(), WzCommonUI::kRootTag);
    EXPECT_EQ(bar->getTag(), 2);
    RootLayer::getInstance()->dismissDialog(screen, false);
    // The observers go with the bar itself, so the counts are read after a frame has run and not
    // straight after the dismissal.
    driver.advanceFrames(1);
    EXPECT_EQ(center->observerCount("UPDATE_UIINFO"), before) << "the frame went, and its observers with it";
    EXPECT_EQ(center->observerCount("synchroTime"), 0);
}

TEST_F(WzCommonUITest, TheSceneFileGivesTheBarsTheirLayoutNumbersAndCountdowns) {
    // The scene file has to be in place before frame(), because init is what loads it.
    installScene();
    player(10, 50, 3, 3, 120, 0);
    WzCommonUI* bar = frame(false, true);
    CCNode* backdrop = bar->getSceneRoot()->getChildByTag(WzCommonUI::kBackdropTag);
    CCNode* currency = group(bar, WzCommonUI::kCurrencyGroupTag);
    CCNode* energy = group(bar, WzCommonUI::kEnergyGroupTag);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(currency, nullptr);
    ASSERT_NE(energy, nullptr);
    // The hidden backdrop is still found by its tag: the flag changes its visibility and does not
    // leave it out of the tree.
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getZOrder(), WzCommonUI::kBackdropZ);
    EXPECT_EQ(currency->getZOrder(), WzCommonUI::kBarZ);
    EXPECT_TRUE(energy->isVisible());
    // The energy group is set flush with the right edge of the 960-wide window, so its x depends
    // on its own width. Its y follows the currency group, which keeps both bars on one line.
    EXPECT_FLOAT_EQ(energy->getPositionX(), 960 - energy->getContentSize().width);
    EXPECT_FLOAT_EQ(energy->getPositionY(), currency->getPositionY());

    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "1500");
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kLancoinLabelTag)), "30");
    EXPECT_EQ(text(energy->getChildByTag(WzCommonUI::kEnergyLabelTag)), "10/50");
    EXPECT_EQ(text(energy->getChildByTag(WzCommonUI::kRobEnergyLabelTag)), "3/3");

    CCNode* energyCountdown = energy->getChildByTag(WzCommonUI::kEnergyCountdownTag);
    // Both countdown nodes exist in the scene. Only the one whose pool has room is shown, and rob
    // energy at 3 of 3 has none.
    CCNode* robCountdown = energy->getChildByTag(WzCommonUI::kRobEnergyCountdownTag);
    ASSERT_NE(energyCountdown, nullptr);
    EXPECT_TRUE(energyCountdown->isVisible());
    EXPECT_FALSE(robCountdown->isVisible());
    // The time is on a child label with tag 1, as minutes and seconds in two digits each: 120
    // seconds gives 02:00, and 119 gives 01:59.
    EXPECT_EQ(text(energyCountdown->getChildByTag(1)), "02:00");
    driver.advanceSeconds(1.0);
    EXPECT_EQ(text(energyCountdown->getChildByTag(1)), "01:59");

    login()->mutable_characters()->set_energy(50);
    // The countdown disappears on the next frame after the pool fills, without waiting for its
    // second to end.
    driver.advanceFrames(1);
    EXPECT_FALSE(energyCountdown->isVisible());
}

TEST_F(WzCommonUITest, ThePlusButtonsOfTheSceneAreWiredAheadOfEverything) {
    installScene();
    // Energy is full so that its "+" button takes the path with the tip, while the gold button has
    // no such check and gives the plain sound.
    player(50, 50, 1, 3, 0, 0);
    WzCommonUI* bar = frame();
    CCNode* gold = group(bar, WzCommonUI::kCurrencyGroupTag)->getChildByTag(WzCommonUI::kGoldAddTagA);
    CCNode* energy = group(bar, WzCommonUI::kEnergyGroupTag)->getChildByTag(WzCommonUI::kEnergyAddTagA);
    auto* goldButton = dynamic_cast<extension::CCControl*>(gold);
    ASSERT_NE(goldButton, nullptr);
    EXPECT_EQ(goldButton->getTouchPriority(), WzCommonUI::kButtonTouchPriority);
    // One handler means one call per tap. If the button were wired twice, the exact sound list
    // below would hold two entries.
    EXPECT_EQ(goldButton->handlerCount(extension::CCControlEventTouchUpInside), 1u);

    CocosDenshion::SimpleAudioEngine::end();
    // The button's position is relative to its group, while the driver taps in window coordinates,
    // so the parent has to convert it.
    driver.tap(gold->getParent()->convertToWorldSpace(gold->getPosition()));
    EXPECT_EQ(played(), std::vector<std::string>{"music/ui/button.caf"});
    CocosDenshion::SimpleAudioEngine::end();
    unsigned int before = bar->getChildrenCount();
    driver.tap(energy->getParent()->convertToWorldSpace(energy->getPosition()));
    EXPECT_EQ(played(), std::vector<std::string>{"music/ui/error.mp3"}) << "energy is full";
    EXPECT_EQ(bar->getChildrenCount(), before + 1) << "the full tip";
}

TEST_F(WzCommonUITest, WithoutBarsBothGroupsHide) {
    installScene();
    player(10, 50, 3, 3, 30, 0);
    WzCommonUI* bar = frame(true, false);
    // The two flags work apart from each other: the backdrop stays visible while the currency and
    // energy groups both hide.
    EXPECT_TRUE(bar->getSceneRoot()->getChildByTag(WzCommonUI::kBackdropTag)->isVisible());
    EXPECT_FALSE(group(bar, WzCommonUI::kCurrencyGroupTag)->isVisible());
    EXPECT_FALSE(group(bar, WzCommonUI::kEnergyGroupTag)->isVisible());
}

TEST_F(WzCommonUITest, AnUpdateRedrawsEveryNumberAndPulsesOnlyTheFlaggedOnes) {
    installScene();
    player(10, 50, 3, 3, 0, 0);
    WzCommonUI* bar = frame();
    CCNode* gold = group(bar, WzCommonUI::kCurrencyGroupTag)->getChildByTag(WzCommonUI::kGoldLabelTag);
    CCNode* lancoin = group(bar, WzCommonUI::kCurrencyGroupTag)->getChildByTag(WzCommonUI::kLancoinLabelTag);
    CCNode* energy = group(bar, WzCommonUI::kEnergyGroupTag)->getChildByTag(WzCommonUI::kEnergyLabelTag);
    // All three values change in the reply first. Nothing on the bar is expected to follow until
    // the notification asks for a redraw.
    login()->mutable_characters()->set_gold(2000);
    login()->mutable_characters()->set_lancoin(31);
    login()->mutable_characters()->set_energy(11);

    // A null object is a valid update: the texts are read again from the reply, and with no flags
    // to consult no label is animated.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", nullptr);
    EXPECT_EQ(text(gold), "2000");
    EXPECT_EQ(gold->numberOfRunningActions(), 0u) << "no object: nothing pulses";

    UserInfoParam* changed = UserInfoParam::create();
    // Only gold is flagged. The other labels keep showing the right values, but lancoin must not
    // start an action.
    changed->goldChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
    EXPECT_EQ(text(lancoin), "31");
    EXPECT_EQ(text(energy), "11/50");
    EXPECT_EQ(gold->numberOfRunningActions(), 1u);
    EXPECT_EQ(lancoin->numberOfRunningActions(), 0u);
    // The pulse grows to about 1.5 in 0.3 seconds and is back at 1.0 by 0.65. The peak is compared
    // with a tolerance because frame steps need not land exactly on it, while the end value must
    // be exact or repeated pulses would leave the label at the wrong size.
    driver.advanceSeconds(0.3);
    EXPECT_NEAR(gold->getScale(), 1.5f, 0.05f);
    driver.advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(gold->getScale(), 1.0f);
}

TEST_F(WzCommonUITest, AMissingSceneFileIsNotedOnceAndTheFrameStillNests) {
    player(10, 50, 3, 3, 0, 0);
    // Two bars are built without the file, and the note must appear once for both, so the memory
    // of having logged it outlasts a single bar.
    frame();
    WzCommonUI* second = frame();
    EXPECT_EQ(loggedCount("ccb/mainui_top.ccbi is missing"), 1);
    CCNode* screen = CCNode::create();
    // A scene root exists even without the file. The screen goes under it, so its grandparent is
    // the bar just as in the normal case.
    second->addSubChild(screen, 1);
    EXPECT_EQ(screen->getParent()->getParent(), second);
}

TEST_F(WzCommonUITest, ItSwallowsEveryTouchThatReachesPriorityOne) {
    player(10, 50, 3, 3, 0, 0);
    WzCommonUI* bar = frame();
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_EQ(touches->priorityOf(bar), 1);
    // Called with null for both arguments, so the handler must claim the touch without looking at
    // it. Reading its position here would crash.
    EXPECT_TRUE(bar->ccTouchBegan(nullptr, nullptr));
}

}  // namespace
