/*
 * Checks application start-up, the move to the background and back, and the lifetime of the shared
 * game scene, all against the real engine singletons. The launch tests start from the settings
 * written in SetUp, launch the application object and run one frame, then look at the director,
 * the view, the root layer or the log file. Those objects are global, so the checks read
 * process-wide state rather than returned values. The screen table needs no fixture because it
 * calls only static functions.
 */
#include "AppDelegate.h"

#include "AnalyticsReporter.h"
#include "GameScene.h"
#include "GameServer.h"
#include "LogAnalyticsReporter.h"
#include "LoginLayer.h"
#include "PlatformSettings.h"
#include "RequestCenter.h"
#include "RpResourceManager.h"
#include "RootLayer.h"
#include "ShellTestSupport.h"
#include "UserDefaults.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace cocos2d;

namespace {

// Both limits are inclusive: 320 still gets scale 1.5 while 321 drops to 1.0, and 640 keeps the
// fixed height while 641 switches to show-all. The values on each side of a limit catch a <
// written for <=.
TEST(AppDelegateScreenTest, ContentScaleAndPolicyChangeAboveTheirFrameHeights) {
    struct Case {
        float height;
        float scale;
        int policy;
    };
    const Case cases[] = {{320, 1.5f, kResolutionFixedHeight},
                          {321, 1.0f, kResolutionFixedHeight},
                          {640, 1.0f, kResolutionFixedHeight},
                          {641, 1.0f, kResolutionShowAll},
                          {1536, 1.0f, kResolutionShowAll}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AppDelegate::contentScaleFor(c.height), c.scale) << c.height;
        EXPECT_EQ(AppDelegate::resolutionPolicyFor(c.height), c.policy) << c.height;
    }
}

class AppDelegateTest : public ::testing::Test {
protected:
    // The gate host and port are stored before gateAddress() fills baseUrl, so keep that order.
    // The port is an unused one, which keeps the start-up requests away from a running server.
    void SetUp() override {
        wz::Settings& settings = wz::Settings::instance();
        settings.set("paths.resources", shell.folder() + "Resources");
        settings.set("paths.writable", shell.folder());
        settings.set(RequestCenter::kGateHostSetting, wz::gameserver::kLoopbackHost);
        settings.set(RequestCenter::kGatePortSetting,
                     std::to_string(wz::gameserver::GameServer::unusedPort()));
        settings.set(wzplatform::setting::kAnalyticsAppKey, "0123456789ABCDEF0123456789ABCDEF");
        RequestCenter::getSingleton()->baseUrl = LoginLayer::gateAddress();
        wzplatform::AnalyticsReporter::install(
            std::make_unique<wzplatform::LogAnalyticsReporter>(shell.folder()));
        CCEGLView::sharedOpenGLView()->setFrameSize(1136, 640);
    }
    // Runs before the fixture's members are destroyed, so the HTTP client and the reporter, which
    // was given the shell's folder, are let go while shell still exists.
    void TearDown() override {
        extension::CCHttpClient::destroyInstance();
        wzplatform::AnalyticsReporter::install(nullptr);
    }
    // A failed ASSERT_TRUE returns from this helper only, so the calling test still goes on to its
    // own checks.
    void launchAndRunAFrame() {
        ASSERT_TRUE(application.applicationDidFinishLaunching());
        CCDirector::sharedDirector()->mainLoop();
    }

    shelltest::ShellFixture shell;
    // Declared after shell, so it is built later and destroyed earlier.
    AppDelegate application;
};

TEST_F(AppDelegateTest, StartUpSetsUpTheEngineAndShowsTheLoginScreen) {
    launchAndRunAFrame();
    CCDirector* director = CCDirector::sharedDirector();
    // 0.05 s per frame is 20 frames a second.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.05);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize().height, 640);
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionFixedHeight);
    EXPECT_EQ(director->getWinSize().width, 1136);  // fixed height widens the design width
    ASSERT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths().size(), 1u);
    EXPECT_NE(CCFileUtils::sharedFileUtils()->getSearchPaths()[0].find("Wz"), std::string::npos);
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getFileSource(),
              CCSingleton<RpResourceManager>::getSingleton());
    // Without a package index the resource scale asked for stays.
    EXPECT_FLOAT_EQ(CCSingleton<RpResourceManager>::getSingleton()->getResourceScale(), 0.5f);

    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
    RootLayer* root = RootLayer::getInstance();
    EXPECT_EQ(root->getParent(), director->getRunningScene());
    ASSERT_EQ(root->getLayerContainerCount(), 1);
    // The count asserted above makes index 0 valid, and the cast gives null if some other kind of
    // screen was pushed.
    auto* screen = dynamic_cast<LoginLayer*>(root->getLayerContainer()->getChildren()->objectAtIndex(0));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isAfterLogout());
    EXPECT_EQ(screen->getTag(), kCCNodeTagInvalid);  // pushed without a tag
}

// Launches the same application object twice and sets the flag in between, so the flag is the only
// thing the test itself changes between the two results.
TEST_F(AppDelegateTest, TheStoreServiceStartsOnlyOnceTheIntroHasBeenSeen) {
    launchAndRunAFrame();
    EXPECT_FALSE(StorePlatformBridge::exists());

    wzplatform::UserDefaults::standard().setBool(AppDelegate::kMovieFlag, true);
    launchAndRunAFrame();
    EXPECT_TRUE(StorePlatformBridge::exists());
}

TEST_F(AppDelegateTest, TheAnalyticsReporterStartsWithTheChannelAndNeverLogsTheKey) {
    launchAndRunAFrame();
    std::string log = wztest::readFile(shell.folder() + "analytics.log");
    EXPECT_NE(log.find("start pp"), std::string::npos) << log;
    // The key is this run of 16 characters twice over, so searching for one run also catches a log
    // that holds just half of the key.
    EXPECT_EQ(log.find("0123456789ABCDEF"), std::string::npos);
}

TEST_F(AppDelegateTest, BackgroundAndBackPostOneSynchroTimeAfterTheAnimationRestarts) {
    launchAndRunAFrame();
    struct Observer : public CCObject {
        void heard(CCObject* seconds) {
            // The object pointer carries a plain number of seconds, not an object, so it must be
            // cast back and never dereferenced.
            posts.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(seconds)));
            // Sampled inside the callback, because only then does it show whether the animation
            // was already running when the post went out.
            animating.push_back(CCDirector::sharedDirector()->isAnimating());
        }
        std::vector<int> posts;
        std::vector<bool> animating;
    };
    Observer observer;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        &observer, callfuncO_selector(Observer::heard), "synchroTime", nullptr);

    CCTime::pinWallClock(1000000);
    application.applicationDidEnterBackground();
    EXPECT_FALSE(CCDirector::sharedDirector()->isAnimating());
    // 42.7 s after the first pinned time; the expected post is 42, so the fraction is dropped, not
    // rounded.
    CCTime::pinWallClock(1000042.7);
    application.applicationWillEnterForeground();
    // The observer is a local on the stack, so it is unregistered before it goes out of scope.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(&observer, "synchroTime");

    EXPECT_EQ(observer.posts, (std::vector<int>{42}));
    EXPECT_EQ(observer.animating, (std::vector<bool>{true}));
}

// The single reference belongs to the autorelease pool, which mainLoop() drains. A caller that
// needs the scene beyond the current frame must retain it or place it in the node tree, and must
// balance its own retain, as the end of this test does.
TEST_F(AppDelegateTest, GameSceneInstanceLivesUntilTheEndOfTheFrame) {
    GameScene* first = GameScene::getInstance();
    EXPECT_EQ(GameScene::getInstance(), first);
    EXPECT_EQ(first->retainCount(), 1u);
    CCDirector::sharedDirector()->mainLoop();
    // The pool freed the first one at the end of the frame; a dangling pointer here would be
    // a use after free (the sanitizer build catches it).
    GameScene* second = GameScene::getInstance();
    second->retain();
    EXPECT_EQ(second->retainCount(), 2u);
    second->release();
}

}  // namespace
