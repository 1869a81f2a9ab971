#include "LoginTestSupport.h"

#include "Accessplatform.h"
#include "NewbieguideLayer.h"
#include "PlatformSettings.h"
#include "LocalStoreUserCentre.h"
#include "StatusBar.h"
#include "StoreLoginGlue.h"
#include "StoreLoginObserver.h"
#include "WzLoading.h"
#include "cocos2d.h"
#include "testing/WidgetDriver.h"

#include <gtest/gtest.h>

using namespace cocos2d;

namespace {

class AccessplatformTest : public logintest::LoginTest {
protected:
    // The screens in the screen container.
    std::vector<LoginLayer*> loginScreens() {
        std::vector<LoginLayer*> screens;
        CCNode* container = RootLayer::getInstance()->getLayerContainer();
        if (container->getChildrenCount() == 0) return screens;
        for (CCObject* child : container->getChildren()->data()) {
            if (auto* screen = dynamic_cast<LoginLayer*>(child)) screens.push_back(screen);
        }
        return screens;
    }
    // A logged-in game: the token, a login reply, a login screen with a dialog and a tip over it.
    void playing() {
        wz::Settings::instance().set(wzplatform::setting::kStoreToken, "store-token-1");
        Accessplatform::InitPlatformInfo();
        pushLoginScreen();
        settle();
        logIn(77);
        RootLayer::getInstance()->addDialog(CCLayer::create(), false, false, 0, false);
        RootLayer::getInstance()->addTipDialog(CCLayer::create(), false, 0);
        // The player chose another server meanwhile.
        RequestCenter::getSingleton()->baseUrl = "http://localhost:1/meskw";
        server.clearRequests();
    }
};

TEST_F(AccessplatformTest, TheServiceIsConfiguredOnceWithTheSettingsAndLogsInByItself) {
    wz::Settings& settings = wz::Settings::instance();
    settings.set(wzplatform::setting::kStoreAppId, "123456");
    settings.set(wzplatform::setting::kStoreAppKey, "0123456789abcdef0123456789abcdef");
    settings.set(wzplatform::setting::kStoreToken, "store-token-1");
    wzplatform::StatusBar::setHidden(false);

    Accessplatform::InitPlatformInfo();
    EXPECT_EQ(store->appId(), 123456);
    EXPECT_TRUE(store->hasAppKey());
    EXPECT_TRUE(store->loggingEnabled());
    EXPECT_TRUE(store->longConnection());
    EXPECT_TRUE(store->showLoginAfterLogout());
    EXPECT_EQ(store->supportedOrientations(), wzplatform::StoreAccountService::kAllOrientations);
    EXPECT_TRUE(wzplatform::StatusBar::isHidden());
    settle();  // the update check passes, the log-in view opens and answers
    EXPECT_EQ(WzModelCenter::getSingleton()->getloginToken(), "store-token-1");
    EXPECT_EQ(store->loginViewsShown(), 1);

    Accessplatform::InitPlatformInfo();
    settle();
    EXPECT_EQ(store->loginViewsShown(), 1);
    EXPECT_FALSE(logged("store-token-1")) << allLogs();
}

TEST_F(AccessplatformTest, LogOutLeavesOnlyAFreshLoginScreenThatAsksTheGate) {
    playing();
    ASSERT_FALSE(loginScreens().at(0)->isAfterLogout());
    wzplatform::StoreAccountService::shared().logout();
    wzplatform::MainLoop::drain();  // the service reports the log-out

    RootLayer* root = RootLayer::getInstance();
    std::vector<LoginLayer*> screens = loginScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0]->isAfterLogout());
    EXPECT_EQ(root->getLayerContainerCount(), 1);
    EXPECT_EQ(root->getTopContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(root->getDialogStack().empty());
    EXPECT_EQ(root->getTipContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getloginToken(), "");

    settle();  // the list arrives; the service shows its log-in view again by itself
    EXPECT_EQ(requestsFor("gate", "servers"), 1u);
    EXPECT_EQ(screens[0]->getServerList()->size(), 2u);
    EXPECT_EQ(WzModelCenter::getSingleton()->getloginToken(), "store-token-1");
}

// The campaign map's frame and a guide overlay are children of the root itself: the log-out
// takes them too, so nothing of the old login covers the fresh login screen.
TEST_F(AccessplatformTest, LogOutTakesTheMapsFrameAndTheGuideOffTheRoot) {
    playing();
    RootLayer* root = RootLayer::getInstance();
    CCLayer* map = CCLayer::create();
    root->addCampainMapLayer(map);
    // A guide of the old login, on the root's guide slot.
    CCNode* guide = NewbieguideLayer::create(1, true, 0);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(WzModelCenter::getSingleton()->guideEnabled);
    map->retain();
    guide->retain();
    root->BounchTip(nullptr, "旧的提示", 480, 320, false);
    ASSERT_NE(root->getChildByTag(RootLayer::kCampainMapTag), nullptr);
    wzplatform::StoreAccountService::shared().logout();
    wzplatform::MainLoop::drain();

    EXPECT_EQ(root->getChildByTag(RootLayer::kCampainMapTag), nullptr);
    EXPECT_EQ(root->getChildByTag(RootLayer::kGuideTag), nullptr);
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_FALSE(WzModelCenter::getSingleton()->guideEnabled) << "no guide runs any more";
    EXPECT_FALSE(tipShown());
    // Only the four containers stay, the fresh login screen in the first.
    EXPECT_EQ(root->getChildrenCount(), 4u);
    ASSERT_EQ(loginScreens().size(), 1u);
    EXPECT_TRUE(loginScreens()[0]->isAfterLogout());
    settle();
    EXPECT_EQ(requestsFor("gate", "servers"), 1u);
    map->release();
    guide->release();
}

// The old screen lives on through its own request; its late reply must not reach the new one.
TEST_F(AccessplatformTest, ALoginReplyAfterALogOutLeavesTheFreshScreenAndTheStateAlone) {
    wz::Settings::instance().set(wzplatform::setting::kStoreToken, "store-token-1");
    Accessplatform::InitPlatformInfo();
    LoginLayer* old = pushLoginScreen();
    settle();
    ASSERT_EQ(WzModelCenter::getSingleton()->getloginToken(), "store-token-1");
    LoginResp login;
    login.mutable_characters()->set_charid(4242);
    server.on("user", "loginByPPToken", wz::gameserver::Reply::ok(login));
    server.holdReplies();
    old->menuLoginCallback(nullptr, nullptr);
    ASSERT_TRUE(server.waitForRequests(2));  // the list, then the login

    wzplatform::StoreAccountService::shared().logout();
    wzplatform::MainLoop::drain();
    std::vector<LoginLayer*> fresh = loginScreens();
    ASSERT_EQ(fresh.size(), 1u);
    ASSERT_NE(fresh[0], old);
    server.releaseReplies();
    settle();

    EXPECT_EQ(loginScreens(), fresh) << "the fresh screen stays on screen";
    EXPECT_EQ(RootLayer::getInstance()->getLayerContainerCount(), 1);
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    EXPECT_FALSE(logged("hand-over")) << allLogs();
    EXPECT_EQ(WzLoading::getCount(), 0) << "the reply still ends its wait";
}

TEST_F(AccessplatformTest, TheSecondPlatformsLogOutLogsOutLikeTheFirstAndTheGameGoesOn) {
    playing();
    StoreLoginObserver::shareInstance()->onLoggedOut();
    std::vector<LoginLayer*> screens = loginScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0]->isAfterLogout());
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    settle();
    EXPECT_EQ(requestsFor("gate", "servers"), 1u);
}

TEST_F(AccessplatformTest, TheSecondPlatformsSessionAndResultReachTheClientStateUnlogged) {
    StoreLoginObserver::shareInstance()->onLoggedIn(
        {{"userId", "u-1"}, {"userName", "name-1"}, {"sessionId", "session-secret"}});
    ASSERT_NE(WzModelCenter::getSingleton()->getStoreSessionId(), nullptr);
    EXPECT_EQ(*WzModelCenter::getSingleton()->getStoreSessionId(), "session-secret");
    EXPECT_TRUE(logged("登陆通知"));
    EXPECT_FALSE(logged("session-secret"));
    StoreLoginObserver::shareInstance()->onViewClosed();
    EXPECT_EQ(WzModelCenter::getSingleton()->getStoreState(), 2);
    StoreLoginGlue::loginSuccessfulCallBack("u", "n", nullptr);
    EXPECT_EQ(WzModelCenter::getSingleton()->getStoreSessionId(), nullptr);
}

// The settings dialog's button opens the service's own page over the game; its close reports
// the page, its log-off logs the game out to a fresh login screen.
TEST_F(AccessplatformTest, TheUserCentreIsTheServicesOwnPageWithItsLogOff) {
    playing();
    Accessplatform::ppCenterPressDown();
    CCNode* page = store->userCentrePage();
    ASSERT_NE(page, nullptr);
    driver.tap(headless::worldCentreOf(page->getChildByTag(wzplatform::LocalStoreUserCentre::kCloseTag)));
    settle();
    EXPECT_EQ(store->userCentersShown(), 1);
    EXPECT_EQ(store->userCentrePage(), nullptr);
    EXPECT_TRUE(logged("当前关闭的VIEW页面回调是2"));
    ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr) << "closing logs nobody out";

    Accessplatform::ppCenterPressDown();
    page = store->userCentrePage();
    ASSERT_NE(page, nullptr);
    driver.tap(headless::worldCentreOf(page->getChildByTag(wzplatform::LocalStoreUserCentre::kLogOffTag)));
    settle();
    EXPECT_TRUE(logged("注销的回调"));
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    ASSERT_EQ(loginScreens().size(), 1u);
    EXPECT_TRUE(loginScreens()[0]->isAfterLogout());
}

}  // namespace
