// The top bar: its countdowns written back to the login reply, background time, the "+"
// buttons, and how it frames a screen.
#include "WzCommonUI.h"

#include "ClientTestSupport.h"
#include "RootLayer.h"
#include "SimpleAudioEngine.h"
#include "UserInfoParam.h"
#include "WzModelCenter.h"

#include <cstdint>
#include <string>

namespace {

using namespace cocos2d;
using clienttest::ClientTest;

class WzCommonUITest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", true);
    }
    // A player with energy and rob energy below or at their maxima, and stored countdowns.
    void player(int energy, int maxEnergy, int robEnergy, int maxRobEnergy, int energyCounter, int robCounter) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(1234);
        c->set_gold(1500);
        c->set_lancoin(30);
        c->set_energy(energy);
        c->set_maxenergy(maxEnergy);
        c->set_robenergy(robEnergy);
        c->set_maxrobenergy(maxRobEnergy);
        login.set_energycounter(energyCounter);
        login.set_robenergycounter(robCounter);
        logIn(login);
    }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    WzCommonUI* frame(bool backdrop = true, bool bars = true) {
        WzCommonUI* bar = new WzCommonUI();
        EXPECT_TRUE(bar->init(backdrop, 0, bars));
        RootLayer::getInstance()->getTopContainer()->addChild(bar);
        bar->release();
        return bar;
    }
    std::vector<std::string> played() {
        std::vector<std::string> paths;
        for (const auto& event : CocosDenshion::SimpleAudioEngine::sharedEngine()->history())
            paths.push_back(event.path);
        return paths;
    }
};

TEST_F(WzCommonUITest, CountdownsRunDownOnceASecondAndAreWrittenBack) {
    player(10, 50, 5, 5, 120, 0);
    WzCommonUI* bar = frame();
    EXPECT_TRUE(bar->isEnergyCounting());
    EXPECT_FALSE(bar->isRobEnergyCounting()) << "rob energy is full";
    EXPECT_EQ(login()->robenergycounter(), 0);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 119);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(login()->energycounter(), 117);
    driver.advanceFrame(3.0f);  // one long frame
    EXPECT_EQ(login()->energycounter(), 116) << "at most one second per frame";
}

TEST_F(WzCommonUITest, AnExpiredCountdownReadsTheHubsNewValue) {
    player(10, 50, 1, 3, 1, 0);
    WzCommonUI* bar = frame();
    EXPECT_TRUE(bar->isRobEnergyCounting()) << "a stored 0 still starts when below the maximum";
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 0);
    login()->set_energycounter(300);  // the hub grants the point and restarts
    driver.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(bar->getEnergyCountdown(), 300);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 299);
}

TEST_F(WzCommonUITest, AFullPoolStopsItsCountdownAndClearsTheStoredCounter) {
    player(10, 50, 1, 3, 100, 100);
    WzCommonUI* bar = frame();
    login()->mutable_characters()->set_energy(50);
    driver.advanceFrames(1);
    EXPECT_FALSE(bar->isEnergyCounting());
    EXPECT_EQ(login()->energycounter(), 0);
    EXPECT_TRUE(bar->isRobEnergyCounting());
}

TEST_F(WzCommonUITest, BackgroundSecondsShortenARunningCountdown) {
    player(10, 50, 3, 3, 200, 50);
    WzCommonUI* bar = frame();
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "synchroTime", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(75)));
    EXPECT_FLOAT_EQ(bar->getEnergyCountdown(), 125);
    EXPECT_FALSE(bar->isRobEnergyCounting());
    EXPECT_EQ(login()->robenergycounter(), 0);
}

TEST_F(WzCommonUITest, TheBarsHideWhileTheirCountdownsKeepRunning) {
    player(10, 50, 3, 3, 60, 0);
    WzCommonUI* bar = frame(false, false);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(login()->energycounter(), 59);
    EXPECT_TRUE(bar->isEnergyCounting());
}

TEST_F(WzCommonUITest, PlusButtonsOfAFullPoolPlayTheTipSoundAndShowTheFullTip) {
    player(50, 50, 5, 5, 0, 0);
    WzCommonUI* bar = frame();
    CCNode* group = CCNode::create();
    group->setPosition(CCPoint(600, 584));
    group->setContentSize(CCSize(360, 56));
    CCNode* button = CCNode::create();
    group->addChild(button);
    bar->addChild(group);

    struct Case {
        void (WzCommonUI::*press)(CCObject*, unsigned int);
        const char* tip;
    } cases[] = {{&WzCommonUI::onAddPower, WzCommonUI::kEnergyFullTip},
                 {&WzCommonUI::onAddSugar, WzCommonUI::kRobEnergyFullTip}};
    for (const Case& c : cases) {
        CocosDenshion::SimpleAudioEngine::end();
        unsigned int before = bar->getChildrenCount();
        (bar->*c.press)(button, 0);
        EXPECT_EQ(played(), std::vector<std::string>{"music/ui/error.mp3"});
        ASSERT_EQ(bar->getChildrenCount(), before + 1) << "the tip stands on the top bar";
        CCNode* tip = static_cast<CCNode*>(bar->getChildren()->objectAtIndex(before));
        EXPECT_FLOAT_EQ(tip->getPositionY(), 584 - 56 - 10);
        EXPECT_NE(cocos2d::headless::TestDriver::dumpNode(tip).find(c.tip), std::string::npos);
    }

    login()->mutable_characters()->set_energy(10);
    CocosDenshion::SimpleAudioEngine::end();
    bar->onAddPower(button, 0);
    bar->onAddLanGlod(button, 0);
    bar->onAddG(button, 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"music/ui/button.caf", "music/ui/button.caf", "music/ui/button.caf"}));
}

TEST_F(WzCommonUITest, ItObservesWhileAliveAndFramesAScreenBetweenBackdropAndBars) {
    player(10, 50, 3, 3, 0, 0);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    int before = center->observerCount("UPDATE_UIINFO");
    CCNode* screen = CCNode::create();
    RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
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
    driver.advanceFrames(1);
    EXPECT_EQ(center->observerCount("UPDATE_UIINFO"), before) << "the frame went, and its observers with it";
    EXPECT_EQ(center->observerCount("synchroTime"), 0);
}

TEST_F(WzCommonUITest, ItSwallowsEveryTouchThatReachesPriorityOne) {
    player(10, 50, 3, 3, 0, 0);
    WzCommonUI* bar = frame();
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_EQ(touches->priorityOf(bar), 1);
    EXPECT_TRUE(bar->ccTouchBegan(nullptr, nullptr));
}

}  // namespace
