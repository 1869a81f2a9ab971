/*
 * Checks the local store account service by the order in which it calls its delegate back.
 * Requests such as the update check, log-in and log-out return first and report on a later turn of
 * MainLoop, so the tests alternate drain() with a look at the strings RecordingBridge collects.
 * Because the bridge asks for the log-in from inside the update callback, a start takes two turns:
 * the first gives "update", the second the log-in result. With a running scene the user centre is
 * a real page that is operated by simulated taps. The token comes from Settings, and an empty one
 * makes the log-in fail.
 */
#include "LocalStoreAccountService.h"

#include "LocalStoreUserCentre.h"
#include "MainLoop.h"
#include "cocos2d.h"
#include "testing/TestDriver.h"
#include "testing/WidgetDriver.h"
#include "PlatformSettings.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using wzplatform::LocalStoreAccountService;
using wzplatform::MainLoop;
using wzplatform::StoreAccountService;

// Writes down every callback, and shows the log-in view when the update check passes,
// as the game's bridge does.
class RecordingBridge : public wzplatform::StoreAccountDelegate {
public:
    // Keeps a reference, so the service has to outlive the bridge; the fixture and the tests
    // therefore declare the service first.
    explicit RecordingBridge(StoreAccountService& service) : m_service(service) {}
    // Calls back into the service while it is delivering a callback. The log-in is queued by that
    // call, so its result comes one turn after "update".
    void storeUpdateCheckPassed() override {
        calls.push_back("update");
        m_service.showLoginView();
    }
    void storeLoginSucceeded(const std::string& token) override { calls.push_back("login " + token); }
    void storeLoginFailed() override { calls.push_back("login failed"); }
    void storePageClosed(int page) override { calls.push_back("closed " + std::to_string(page)); }
    void storeLoggedOff() override { calls.push_back("logged off"); }
    std::vector<std::string> calls;

private:
    StoreAccountService& m_service;
};

class StoreAccountServiceTest : public ::testing::Test {
protected:
    platformtest::CleanPlatform clean;
    LocalStoreAccountService service;
    RecordingBridge bridge{service};

    // The configuration the bridge makes at start.
    void configure() {
        // Set before the requests below, so their callbacks have a receiver.
        service.setDelegate(&bridge);
        service.setAppId(wz::Settings::instance().getInt(wzplatform::setting::kStoreAppId, 0));
        service.setAppKey(wz::Settings::instance().get(wzplatform::setting::kStoreAppKey));
        service.setLoggingEnabled(true);
        service.setLongConnection(true);
        service.setShowLoginAfterLogout(true);
        // At a first start nobody is logged in, so this reports nothing and the update check is
        // the sole source of callbacks.
        service.logout();
        service.checkGameUpdate();
        service.setSupportedOrientations(StoreAccountService::kAllOrientations);
    }
};

TEST_F(StoreAccountServiceTest, StartUpLogsInWithTheConfiguredTokenOnlyThroughTheMainLoop) {
    struct Case {
        const char* token;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"tok-5f2e", {"update", "login tok-5f2e"}},
        {"", {"update", "login failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // A service per case starts logged out, so the token of the first case cannot make the
        // second one look logged in.
        LocalStoreAccountService fresh;
        RecordingBridge recorder(fresh);
        wz::Settings::instance().set(wzplatform::setting::kStoreAppId, "123");
        wz::Settings::instance().set(wzplatform::setting::kStoreAppKey, "app-key-value");
        wz::Settings::instance().set(wzplatform::setting::kStoreToken, c.token);
        platformtest::LogCapture log;
        fresh.setDelegate(&recorder);
        fresh.setLoggingEnabled(true);
        fresh.logout();  // nobody is logged in yet: nothing to report
        fresh.checkGameUpdate();
        EXPECT_TRUE(recorder.calls.empty()) << "a callback from inside the request";
        MainLoop::drain();
        // A drain runs what was waiting when it began: the log-in queued during this turn must not
        // have been answered yet.
        EXPECT_EQ(std::vector<std::string>{"update"}, recorder.calls);
        MainLoop::drain();
        EXPECT_EQ(c.calls, recorder.calls);
        EXPECT_EQ(*c.token != '\0', fresh.isLoggedIn());
        EXPECT_EQ(0u, MainLoop::pending());
        // An empty token is no text to search for, so the check is kept for the case that has one.
        if (*c.token) {
            EXPECT_FALSE(log.contains(c.token)) << "the token reached the log";
        }
        EXPECT_FALSE(log.contains("app-key-value"));
    }
}

TEST_F(StoreAccountServiceTest, ConfigurationIsKept) {
    wz::Settings::instance().set(wzplatform::setting::kStoreAppId, "4711");
    platformtest::LogCapture log;
    configure();
    EXPECT_EQ(4711, service.appId());
    // The test sets no application key, so configure() passes on an empty one; it must be reported
    // as absent and mentioned in the log.
    EXPECT_FALSE(service.hasAppKey());
    EXPECT_TRUE(log.contains("no application key"));
    EXPECT_TRUE(service.loggingEnabled());
    EXPECT_TRUE(service.longConnection());
    EXPECT_TRUE(service.showLoginAfterLogout());
    // The value of kAllOrientations, 1 + 2 + 4 + 8, which has to come back with no bit lost.
    EXPECT_EQ(15u, service.supportedOrientations());
}

TEST_F(StoreAccountServiceTest, LogOutReportsAndShowsTheLogInAgain) {
    wz::Settings::instance().set(wzplatform::setting::kStoreToken, "tok-1");
    configure();
    MainLoop::drain();
    MainLoop::drain();
    ASSERT_TRUE(service.isLoggedIn());
    bridge.calls.clear();

    // A token different from the first makes the second log-in recognisable: "login tok-2" proves
    // that the setting was read again.
    wz::Settings::instance().set(wzplatform::setting::kStoreToken, "tok-2");
    service.logout();
    // The state changes at once while the callback waits for the loop, so a caller may see itself
    // logged out before storeLoggedOff arrives.
    EXPECT_FALSE(service.isLoggedIn());
    EXPECT_TRUE(bridge.calls.empty());
    MainLoop::drain();
    EXPECT_EQ(std::vector<std::string>{"logged off"}, bridge.calls);
    MainLoop::drain();
    EXPECT_EQ((std::vector<std::string>{"logged off", "login tok-2"}), bridge.calls);

    // Without the option the log-in view stays closed.
    bridge.calls.clear();
    service.setShowLoginAfterLogout(false);
    service.logout();
    // One turn delivers "logged off"; the second is there because a log-in, if one had been
    // queued, would show up then.
    MainLoop::drain();
    MainLoop::drain();
    EXPECT_EQ(std::vector<std::string>{"logged off"}, bridge.calls);
}

// No scene is set running here, so there is no page to tap: the user centre closes by itself on
// the next turn and reports page number 2.
TEST_F(StoreAccountServiceTest, UserCentreClosesAndReportsItsPage) {
    configure();
    MainLoop::drain();
    MainLoop::drain();
    bridge.calls.clear();
    service.showUserCenter();
    EXPECT_TRUE(bridge.calls.empty());
    MainLoop::drain();
    EXPECT_EQ(std::vector<std::string>{"closed 2"}, bridge.calls);
    EXPECT_EQ(1, service.userCentersShown());
}

// On a running scene the user centre is the service's page over the game: it takes every
// touch while open, and its log-off or close, tapped where the page shows them, answer once.
TEST_F(StoreAccountServiceTest, TheUserCentresPageLogsOffOrClosesWhereThePlayerTaps) {
    using wzplatform::LocalStoreUserCentre;
    cocos2d::headless::TestDriver driver;
    cocos2d::CCScene* scene = cocos2d::CCScene::create();
    driver.runScene(scene);
    // A game control beneath the page, served before anything at its own priority.
    struct Beneath : cocos2d::CCLayer {
        bool ccTouchBegan(cocos2d::CCTouch*, cocos2d::CCEvent*) override {
            ++touches;
            return true;
        }
        void registerWithTouchDispatcher() override {
            // Cocos2d-x serves lower priority numbers first, so at -999999 this layer comes very
            // early and the page has to be ahead even of that. The final true makes the layer
            // swallow the touches it claims.
            cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -999999,
                                                                                             true);
        }
        int touches = 0;
    };
    auto* beneath = new Beneath();
    beneath->init();
    beneath->setTouchEnabled(true);
    scene->addChild(beneath);
    // The scene retained the layer in addChild, so giving up the reference from new leaves the
    // scene as owner, and the pointer stays usable while the scene holds it.
    beneath->release();

    wz::Settings::instance().set(wzplatform::setting::kStoreToken, "tok-1");
    configure();
    MainLoop::drain();
    MainLoop::drain();
    ASSERT_TRUE(service.isLoggedIn());
    struct Case {
        int button;
        std::vector<std::string> calls;
        bool loggedIn;
    } cases[] = {
        {LocalStoreUserCentre::kCloseTag, {"closed 2"}, true},
        {LocalStoreUserCentre::kLogOffTag, {"logged off", "login tok-1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        bridge.calls.clear();
        service.showUserCenter();
        cocos2d::CCNode* page = service.userCentrePage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, scene->getChildByTag(LocalStoreUserCentre::kPageTag));
        driver.tap(cocos2d::CCPoint(10, 10));  // beside both buttons
        driver.advanceSeconds(0.5);
        EXPECT_EQ(beneath->touches, 0) << "the page takes every touch";
        EXPECT_NE(service.userCentrePage(), nullptr) << "and stays";
        // The button's position is taken while the page is still open; after this tap the page
        // pointer must not be used again.
        driver.tap(cocos2d::headless::worldCentreOf(page->getChildByTag(c.button)));
        driver.advanceSeconds(0.5);
        EXPECT_EQ(service.userCentrePage(), nullptr);
        EXPECT_EQ(scene->getChildByTag(LocalStoreUserCentre::kPageTag), nullptr);
        MainLoop::drain();
        // The second turn is for the log-off case, whose new log-in follows one turn after "logged
        // off".
        MainLoop::drain();
        EXPECT_EQ(c.calls, bridge.calls);
        EXPECT_EQ(c.loggedIn, service.isLoggedIn());
        driver.advanceSeconds(2.0);
    }
    driver.tap(cocos2d::CCPoint(10, 10));
    EXPECT_EQ(beneath->touches, 1) << "with the page gone the game has its touches again";
}

TEST_F(StoreAccountServiceTest, NoCallbackReachesAGoneDelegateOrComesFromAGoneService) {
    wz::Settings::instance().set(wzplatform::setting::kStoreToken, "tok");
    service.setDelegate(&bridge);
    service.showLoginView();
    // Removed while the log-in is still queued: the delegate is looked up when the callback is
    // due, not when the request was made.
    service.setDelegate(nullptr);
    {
        // Both requests are still queued when the block ends. The other bridge is destroyed before
        // the service, and the drain that follows must touch neither of them.
        LocalStoreAccountService shortLived;
        RecordingBridge other(shortLived);
        shortLived.setDelegate(&other);
        shortLived.checkGameUpdate();
        shortLived.showLoginView();
    }
    MainLoop::drain();
    EXPECT_TRUE(bridge.calls.empty());
    // The log-in itself still happened: the service knows it is logged in.
    EXPECT_TRUE(service.isLoggedIn());
}

TEST_F(StoreAccountServiceTest, SharedServiceIsTheStandInUntilAPortIsInstalled) {
    StoreAccountService::install(nullptr);
    // The cast gives null for another implementation, so this fixes the type behind shared(). The
    // address check below it matters because a delegate set through one call must be there for the
    // next.
    EXPECT_NE(nullptr, dynamic_cast<LocalStoreAccountService*>(&StoreAccountService::shared()));
    StoreAccountService& first = StoreAccountService::shared();
    EXPECT_EQ(&first, &StoreAccountService::shared());
}

}  // namespace
