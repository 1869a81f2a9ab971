// A log-out from every screen lands on a fresh login screen. On a window 960 and 1136 wide each
// screen is opened as the player opens it; the store platform's user centre opens over it (from
// the hub's settings through its button, elsewhere as the service's own entry opens it) and its
// log-off is tapped where the page shows it. Then nothing of the old login is left on screen or
// in the director, and for a minute nothing of it runs, counts or sends; a log-in from the fresh
// screen leads to the hub, and a stage fight starts from there.
#include "Accessplatform.h"
#include "DemoScreens.h"
#include "LocalStoreUserCentre.h"
#include "PlatformSettings.h"
#include "SettingLayer.h"
#include "StoreAccountService.h"
#include "StorePlatformBridge.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace demoscreens;

class LogOutRunTest : public DemoScreensTest, public ::testing::WithParamInterface<ScreenAt> {
protected:
    LogOutRunTest() : DemoScreensTest(GetParam().width) {}

    void SetUp() override {
        DemoScreensTest::SetUp();
        wz::Settings& settings = wz::Settings::instance();
        settings.set(wzplatform::setting::kStoreToken, "store-token-1");
        // The gate is this test's server, as the executable's environment names it.
        settings.set("server.gate_host", wz::gameserver::kLoopbackHost);
        settings.set("server.gate_port", std::to_string(server.port()));
        Accessplatform::InitPlatformInfo();
        // The service checks the update, shows its log-in view and logs in, a tick each.
        for (int i = 0; i < 3; ++i) wzplatform::MainLoop::drain();
        ASSERT_TRUE(wzplatform::StoreAccountService::shared().isLoggedIn());
    }
    void TearDown() override {
        server.releaseReplies();
        repliesHeld = false;
        ASSERT_NO_FATAL_FAILURE(settle());
        leaveTheRun();
        StorePlatformBridge::destroyForTesting();
        wzplatform::StoreAccountService::install(nullptr);
        DemoScreensTest::TearDown();
    }

    // The clock and the platform's replies, as the main loop runs both.
    void letItAllRun() {
        for (int i = 0; i < 3; ++i) {
            wzplatform::MainLoop::drain();
            ASSERT_NO_FATAL_FAILURE(letRun());
        }
    }
    CCNode* userCentrePage() {
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        return scene ? scene->getChildByTag(wzplatform::LocalStoreUserCentre::kPageTag) : nullptr;
    }
    // The user centre over the screen: from the settings dialog by its button, elsewhere as the
    // service opens it itself; then its log-off, tapped where the page shows it.
    void logOutThroughTheUserCentre() {
        if (SettingLayer* settings = front<SettingLayer>()) {
            ASSERT_NO_FATAL_FAILURE(
                tapOn(controlTagged(settings, SettingLayer::kCentreButtonTag), "the user centre's button"));
        } else {
            wzplatform::StoreAccountService::shared().showUserCenter();
        }
        CCNode* page = userCentrePage();
        ASSERT_NE(page, nullptr) << "the user centre shows over the game";
        driver.tap(
            headless::worldCentreOf(page->getChildByTag(wzplatform::LocalStoreUserCentre::kLogOffTag)));
        ASSERT_NO_FATAL_FAILURE(letItAllRun());
    }
    std::vector<LoginLayer*> loginScreens() {
        std::vector<LoginLayer*> screens;
        CCNode* container = RootLayer::getInstance()->getLayerContainer();
        if (container->getChildrenCount() == 0) return screens;
        for (CCObject* c : container->getChildren()->data())
            if (auto* screen = dynamic_cast<LoginLayer*>(c)) screens.push_back(screen);
        return screens;
    }
};

TEST_P(LogOutRunTest, ALogOutLandsOnAFreshLoginAndTheNextLoginFights) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().screen));
    ASSERT_NO_FATAL_FAILURE(logOutThroughTheUserCentre());
    // A request of the old login still out answers now, and changes nothing.
    server.releaseReplies();
    repliesHeld = false;
    ASSERT_NO_FATAL_FAILURE(letItAllRun());

    // Only a fresh login screen: no pushed fight, dialog, tip, map, guide or page of the old one.
    CCDirector* director = CCDirector::sharedDirector();
    RootLayer* root = RootLayer::getInstance();
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(director->getRunningScene(), root->getParent()) << "the game scene runs again";
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr) << "the old fight is over";
    EXPECT_EQ(root->getLayerContainerCount(), 1);
    ASSERT_EQ(loginScreens().size(), 1u);
    LoginLayer* login = loginScreens()[0];
    EXPECT_TRUE(login->isAfterLogout());
    EXPECT_TRUE(root->getDialogStack().empty());
    EXPECT_EQ(root->getTopContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(root->getTipContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 4u) << "the four containers alone";
    EXPECT_EQ(userCentrePage(), nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled);

    // A minute on the fresh screen: the old login sends and counts nothing.
    server.clearRequests();
    const int unsentBefore = loggedCount("was not sent: no login");
    for (int second = 0; second < 60; ++second) {
        driver.advanceSeconds(1.0);
        wzplatform::MainLoop::drain();
        ASSERT_NO_FATAL_FAILURE(settle());
    }
    for (const wz::gameserver::RecordedRequest& r : server.requests())
        EXPECT_EQ(r.module + "/" + r.action, "gate/servers") << "sent after the log-out";
    EXPECT_EQ(loggedCount("was not sent: no login"), unsentBefore) << "something of the old login tried";
    EXPECT_EQ(loginScreens(), std::vector<LoginLayer*>{login}) << "the fresh screen stays";
    EXPECT_EQ(WzModelCenter::getSingleton()->getloginToken(), "store-token-1")
        << "the service's log-in view came back by itself";

    // The next login: the hub, then a stage fight from the map.
    ASSERT_NE(login->getLoginButton(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapOn(login->getLoginButton(), "the login button"));
    ASSERT_NO_FATAL_FAILURE(letItAllRun());
    main = find<MainLayer>(root->getLayerContainer());
    ASSERT_NE(main, nullptr) << "the hub after the login";
    server.clearRequests();
    ASSERT_NO_FATAL_FAILURE(open("fight"));
    EXPECT_EQ(requestsFor("scene", "startFight"), 1u);
}

std::vector<ScreenAt> params() {
    return atBothWidths(
        {"login",           "mailbox",     "mail",       "map",        "stages",  "stage",    "sweep",
         "picker",          "formation",   "fight",      "pause",      "results", "heroes",   "upgrade",
         "evolution",       "equipment",   "skills",     "summon",     "bag",     "missions", "album",
         "settings",        "signin",      "activities", "exchange",   "reward",  "friends",  "gifts",
         "visitors",        "home",        "challenge",  "rob",        "robshop", "maprob",   "maprobshop",
         "mapchallenge",    "mapexchange", "itempopup",  "rostercard", "hubcard", "reveal",   "robpanel",
         "exchangeinflight"});
}

INSTANTIATE_TEST_SUITE_P(Screens, LogOutRunTest, ::testing::ValuesIn(params()), nameOf);

}  // namespace
