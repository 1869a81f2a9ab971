#include "AppController.h"

#include "GameRandom.h"
#include "KeychainStore.h"
#include "MainLoop.h"
#include "NotificationCenter.h"
#include "PlatformSettings.h"
#include "RegistLayer.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "ShareBridge.h"
#include "ShellTestSupport.h"
#include "UserDefaults.h"
#include "cocos2d.h"
#include "textures/CCImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

using namespace cocos2d;

namespace {

// The engine's application as the shell sees it: records what reaches the delegate.
class RecordingApplication : public CCApplication {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        // Sampled inside the launch call because both values change later: the end of the movie
        // sets the flag and starts the store service, so a check after the launch could not tell
        // the order.
        flagAtLaunch = wzplatform::UserDefaults::standard().getBool(AppController::kMovieFlag, false);
        storeStartedBeforeLaunch = StorePlatformBridge::exists();
        return true;
    }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }

    int launches = 0;
    bool flagAtLaunch = false;
    bool storeStartedBeforeLaunch = false;
    std::vector<std::string> events;
};

// The shell fixture is declared first, so it is ready before the application is built and is taken
// down after it.
class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests take the title music as the sign that the intro is over, so background sound
        // has to be on.
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundBG", true);
        // The folder is named but not created, so a test that does not call writeMovie() launches
        // with the movie missing.
        options.resourceFolder = shell.folder() + "Resources";
    }
    // The content is no real video; the headless player ends the movie by way of the main loop, so
    // the file just has to exist.
    void writeMovie() {
        std::filesystem::create_directories(options.resourceFolder);
        std::ofstream(options.resourceFolder + "/movie.mp4") << "movie";
    }
    // Compares the path the audio engine was given last, which shows that the title music was
    // asked for.
    bool titleMusicPlays() {
        return CocosDenshion::SimpleAudioEngine::sharedEngine()->backgroundMusicPath() ==
               "music/bg/start.mp3";
    }

    shelltest::ShellFixture shell;
    RecordingApplication application;
    AppController::LaunchOptions options;
};

TEST_F(AppControllerTest, FirstRunPlaysTheMovieAndStartsTheStoreServiceWhenItEnds) {
    writeMovie();
    AppController controller;
    ASSERT_TRUE(controller.didFinishLaunching(options));
    EXPECT_EQ(application.launches, 1);
    EXPECT_FALSE(application.flagAtLaunch);
    EXPECT_TRUE(controller.isIntroPlaying());
    // While the movie runs, neither the store service nor the music may start; the drain below
    // brings both.
    EXPECT_FALSE(StorePlatformBridge::exists());
    EXPECT_FALSE(titleMusicPlays());

    wzplatform::MainLoop::drain();  // the headless movie ends at the next turn of the loop
    EXPECT_FALSE(controller.isIntroPlaying());
    EXPECT_TRUE(wzplatform::UserDefaults::standard().getBool(AppController::kMovieFlag, false));
    EXPECT_TRUE(StorePlatformBridge::exists());
    EXPECT_TRUE(titleMusicPlays());
}

// The movie counts as ended for this start only: once it is installed, the next start plays it.
TEST_F(AppControllerTest, AMissingMovieEndsTheIntroForThisStartWithoutMarkingItSeen) {
    shelltest::LogCapture log;
    {
        AppController controller;
        controller.didFinishLaunching(options);
        EXPECT_FALSE(controller.isIntroPlaying());
        EXPECT_TRUE(log.contains("intro movie movie.mp4 missing"));
        EXPECT_FALSE(application.flagAtLaunch);
        EXPECT_FALSE(wzplatform::UserDefaults::standard().getBool(AppController::kMovieFlag, false));
        // Here the service starts before the engine's launch call, whereas with a movie it waits
        // for the end of the movie.
        EXPECT_TRUE(application.storeStartedBeforeLaunch) << "the store service still starts";
        EXPECT_TRUE(titleMusicPlays());
    }
    // The bridge outlives the controller. Left in place, it would make the last check see the
    // service of the first start.
    StorePlatformBridge::destroyForTesting();
    writeMovie();
    AppController next;
    next.didFinishLaunching(options);
    EXPECT_TRUE(next.isIntroPlaying());
    EXPECT_FALSE(StorePlatformBridge::exists());
}

TEST_F(AppControllerTest, LaterRunsSkipTheMovieAndLeaveTheStoreServiceToTheDelegate) {
    writeMovie();
    wzplatform::UserDefaults::standard().setBool(AppController::kMovieFlag, true);
    AppController controller;
    controller.didFinishLaunching(options);
    EXPECT_FALSE(controller.isIntroPlaying());
    EXPECT_TRUE(titleMusicPlays());
    EXPECT_TRUE(application.flagAtLaunch);
    // The shell leaves the start of the service to the application delegate on later runs, and the
    // recording one does not start it, so none exists.
    EXPECT_FALSE(StorePlatformBridge::exists());
    EXPECT_EQ(wzplatform::MainLoop::pending(), 0u);
}

TEST_F(AppControllerTest, ATouchSkipsTheIntroWhichEndsExactlyOnce) {
    writeMovie();
    // Keeps the headless movie from ending on its own at the next turn, so the drain below leaves
    // it playing and a touch is what ends it.
    wz::Settings::instance().set(wzplatform::setting::kMovieUntilTouch, "true");
    AppController controller;
    int posts = 0;
    // The address of posts serves as the observer's identity, and the same address removes it at
    // the end of the test.
    wzplatform::NotificationCenter::defaultCenter().addObserver(
        &posts, wzplatform::MoviePlayer::kEndedNotification,
        [&posts](const wzplatform::Notification&) { ++posts; });
    controller.didFinishLaunching(options);
    wzplatform::MainLoop::drain();
    EXPECT_TRUE(controller.isIntroPlaying());
    EXPECT_TRUE(controller.touchEndedOnIntro());
    EXPECT_TRUE(controller.touchEndedOnIntro());  // a second touch during the fade changes nothing
    wzplatform::MainLoop::drain();
    wzplatform::MainLoop::drain();
    EXPECT_EQ(posts, 1);
    // True means that the intro took the touch; once it has ended, the touch is no longer the
    // intro's.
    EXPECT_FALSE(controller.touchEndedOnIntro());
    EXPECT_TRUE(StorePlatformBridge::exists());
    // The centre is shared and the lambda refers to a local variable, so it must not stay
    // registered beyond this test.
    wzplatform::NotificationCenter::defaultCenter().removeObserver(&posts);
}

TEST_F(AppControllerTest, OldSystemsTakeTheEngineViewAsASubview) {
    struct Case {
        int systemVersion;
        bool subview;
    };
    // The change lies between 5 and 6: version 5 adds the engine's view as a subview and has no
    // root view controller, while 6 and 7 have the controller and no subview.
    for (Case c : {Case{5, true}, Case{6, false}, Case{7, false}}) {
        options.systemVersion = c.systemVersion;
        AppController controller;
        controller.didFinishLaunching(options);
        EXPECT_EQ(controller.window().engineViewIsSubview, c.subview) << c.systemVersion;
        EXPECT_EQ(controller.window().rootViewController != nullptr, !c.subview) << c.systemVersion;
        EXPECT_TRUE(controller.window().keyAndVisible);
        EXPECT_EQ(CCEGLView::sharedOpenGLView()->getFrameSize().width, 1136);
        EXPECT_TRUE(RootViewController::isStatusBarHidden());
    }
}

TEST_F(AppControllerTest, TheFirstLaunchOnADeviceStoresAnIdentifierAndLaterOnesReadIt) {
    int asked = 0;
    // The counter goes up when the store is asked for a new identifier. Two launches must leave it
    // at 1, since the second finds the stored one.
    shell.stores().provideDeviceId("DEVICE-1", &asked);
    {
        AppController controller;
        controller.didFinishLaunching(options);
    }
    {
        AppController controller;
        controller.didFinishLaunching(options);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(getDeviceId(), "DEVICE-1");
}

TEST_F(AppControllerTest, SharingClientsRegisterWithTheirSettingsAndTheMicroblogDebugModeIsOffByDefault) {
    AppController unset;
    unset.didFinishLaunching(options);
    // Without an application key or id in the settings, registration does not succeed and the
    // launch goes on regardless.
    EXPECT_FALSE(shell.microblog_->isRegistered());
    EXPECT_FALSE(shell.chat_->isRegistered());
    EXPECT_FALSE(shell.microblog_->debugMode());

    wz::Settings::instance().set(wzplatform::setting::kMicroblogAppKey, "1234567890");
    wz::Settings::instance().set(wzplatform::setting::kChatAppId, "ab0123456789abcdef");
    wz::Settings::instance().set(wzplatform::setting::kMicroblogDebug, "true");
    // The clients belong to the fixture and not to the controller, so this second launch registers
    // the same objects that were left unregistered above.
    AppController set;
    set.didFinishLaunching(options);
    EXPECT_TRUE(shell.microblog_->isRegistered());
    EXPECT_TRUE(shell.chat_->isRegistered());
    EXPECT_TRUE(shell.microblog_->debugMode());
}

TEST_F(AppControllerTest, LifecycleEventsPauseTheDirectorAndReachTheDelegate) {
    AppController controller;
    controller.didFinishLaunching(options);
    controller.applicationWillResignActive();
    EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
    controller.applicationDidEnterBackground();
    controller.applicationWillEnterForeground();
    controller.applicationDidBecomeActive();
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    // Resigning and becoming active act on the director alone; the delegate hears of the
    // background and the foreground, in that order.
    EXPECT_EQ(application.events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(AppControllerTest, BecomingActiveLeavesThePauseOfTheGameItselfInPlace) {
    AppController controller;
    controller.didFinishLaunching(options);
    CCDirector* director = CCDirector::sharedDirector();
    // The director is already paused when the shell resigns, so the shell has to remember that
    // this pause is not its own. Resuming without that check would let a battle run on behind its
    // pause dialog.
    director->pause();  // the game's own pause, as the battle's pause dialog makes it
    controller.applicationWillResignActive();
    controller.applicationDidEnterBackground();
    controller.applicationWillEnterForeground();
    controller.applicationDidBecomeActive();
    EXPECT_TRUE(director->isPaused()) << "the game resumes it";
    director->resume();
    // With the game's pause gone the shell makes one itself, and the same pair of calls must now
    // lift it. This also shows that nothing is carried over from the round before.
    controller.applicationWillResignActive();
    controller.applicationDidBecomeActive();
    EXPECT_FALSE(director->isPaused()) << "the shell's own pause is lifted";
}

TEST_F(AppControllerTest, UrlsThatNoSharingAppOwnsAreRefused) {
    AppController controller;
    controller.didFinishLaunching(options);
    // A reply with a foreign host, a text that is no URL and an empty string: each has to be
    // refused without a client taking it.
    EXPECT_FALSE(controller.openURL("wzchat://elsewhere/reply?id=1", "some.app"));
    EXPECT_FALSE(controller.openURL("not a url", "some.app"));
    EXPECT_FALSE(controller.openURL("", ""));
}

TEST_F(AppControllerTest, AFailedAuthorisationAfterASuccessKeepsTheAccountAndStoresTheFailure) {
    wz::Settings::instance().set(wzplatform::setting::kMicroblogAppKey, "1234567890");
    wz::Settings::instance().set(wzplatform::setting::kMicroblogUserId, "uid-7");
    wz::Settings::instance().set(wzplatform::setting::kMicroblogAccessToken, "secret-token");
    shelltest::LogCapture log;
    AppController controller;
    controller.didFinishLaunching(options);

    // The return value says that the request went out. Whether it succeeded is known after the
    // reply, which is why the same call is also asserted true below, where the authorisation
    // fails.
    ASSERT_TRUE(wzplatform::MicroblogClient::shared().authorize());
    wzplatform::MainLoop::drain();  // the microblog app reopens the game with its reply
    EXPECT_EQ(getweiboUID(), "uid-7");
    EXPECT_EQ(KeychainStore::loadText(KEY_WEIBOTK), "secret-token");
    // The stored status is text: "0" after the success, and "-1" after the failure below.
    EXPECT_EQ(getweiboRT(), "0");

    // An empty token makes the next authorisation fail. Its reply carries no account, and storing
    // those blanks would wipe the uid and token kept from the first.
    wz::Settings::instance().set(wzplatform::setting::kMicroblogAccessToken, "");
    ASSERT_TRUE(wzplatform::MicroblogClient::shared().authorize());
    wzplatform::MainLoop::drain();
    EXPECT_EQ(getweiboUID(), "uid-7");
    EXPECT_EQ(KeychainStore::loadText(KEY_WEIBOTK), "secret-token");
    EXPECT_EQ(getweiboRT(), "-1");
    // The whole capture is searched, covering both authorisations, and the offending line is
    // printed if there is one.
    for (const std::string& line : log.all()) EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
}

TEST_F(AppControllerTest, AFinishedAuthorisationReachesTheOpenRegistrationDialog) {
    wz::Settings::instance().set(wzplatform::setting::kMicroblogAppKey, "1234567890");
    wz::Settings::instance().set(wzplatform::setting::kMicroblogUserId, "uid-7");
    wz::Settings::instance().set(wzplatform::setting::kMicroblogAccessToken, "secret-token");
    shelltest::LogCapture log;
    AppController controller;
    controller.didFinishLaunching(options);
    // The dialog has to be open under its tag before the reply arrives, since the reply looks for
    // it there.
    RootLayer::getInstance()->addTipDialog(RegistLayer::create(), false, RootLayer::kRegistDialogTag);

    ASSERT_TRUE(wzplatform::MicroblogClient::shared().authorize());
    wzplatform::MainLoop::drain();
    // The log line is the sign that the dialog was called; the uid handed over must not appear in
    // the log with it.
    EXPECT_TRUE(log.contains("weibocall"));
    EXPECT_FALSE(log.contains("uid-7"));
}

TEST_F(AppControllerTest, ChatShareNeedsTheAppAndADecodableImage) {
    wz::Settings::instance().set(wzplatform::setting::kChatAppId, "ab0123456789abcdef");
    AppController controller;
    controller.didFinishLaunching(options);
    const std::string folder = shell.folder();

    EXPECT_FALSE(WXShare(folder));  // no share.png yet
    // The file now exists but does not decode, so this refusal comes from a later step than the
    // one above.
    std::ofstream(folder + "share.png") << "not an image";
    EXPECT_FALSE(WXShare(folder));
    EXPECT_TRUE(shell.chat_->records().empty());

    // Raw pixels for a 4 x 4 image at 4 bytes each, 64 bytes in all; the content does not matter,
    // just that the saved file decodes.
    unsigned char pixels[4 * 4 * 4] = {};
    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initWithImageData(pixels, sizeof pixels, CCImage::kFmtRawData, 4, 4, 8));
    ASSERT_TRUE(image->saveToFile((folder + "share.png").c_str(), false));
    image->release();
    // The image is good from here on, so the missing app is the one reason left for a refusal, and
    // switching it back on lets the same call succeed.
    wz::Settings::instance().set(wzplatform::setting::kChatInstalled, "false");
    EXPECT_FALSE(WXShare(folder));
    wz::Settings::instance().set(wzplatform::setting::kChatInstalled, "true");
    EXPECT_TRUE(WXShare(folder));
    ASSERT_EQ(shell.chat_->records().size(), 1u);
    EXPECT_EQ(shell.chat_->records()[0].imagePath, folder + "share.png");
    // The size is that of the encoded image and depends on the encoder, so the test asks for no
    // exact number.
    EXPECT_GT(shell.chat_->records()[0].imageBytes, 0u);
}

// Keeps the last message it was asked to send.
class CapturingChatClient : public wzplatform::LocalChatShareClient {
public:
    using LocalChatShareClient::LocalChatShareClient;
    // The copy is made before the call goes on to the real client, so it is there even if the send
    // is refused, and recording and reply work as usual.
    bool send(const wzplatform::ChatMessage& message) override {
        last = message;
        return LocalChatShareClient::send(message);
    }
    wzplatform::ChatMessage last;
};

// Writes a square image of one flat value and returns the bytes of the finished file, not the
// pixels: side 2 means 2 * 2 * 4 = 16 raw bytes, but the result is as long as the PNG. Callers can
// therefore compare it directly with a message's thumbnail.
std::string pngOfSize(const std::string& path, int side) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * 4, 200);
    CCImage* image = new CCImage();
    image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, side, side,
                             8);
    image->saveToFile(path.c_str(), false);
    image->release();
    return wztest::readFile(path);
}

// The client's own layout: the resource manager searches the writable folder, where the
// screenshot of the same name lies, before the application's resources.
TEST_F(AppControllerTest, TheChatSharesThumbnailIsTheApplicationsOwnImageNotTheScreenshot) {
    const std::string folder = shell.folder();
    std::filesystem::create_directories(options.resourceFolder);
    // The two files share the name share.png but differ in size, 2 against 8 pixels a side, so it
    // can be told which one ended up where.
    const std::string thumbnail = pngOfSize(options.resourceFolder + "/share.png", 2);
    const std::string screenshot = pngOfSize(folder + "share.png", 8);
    // Both search folders must be set before initialize(), which sets up the lookup that could
    // confuse the two files.
    wz::Settings::instance().set("paths.resources", options.resourceFolder);
    wz::Settings::instance().set("paths.writable", folder);
    wz::Settings::instance().set(wzplatform::setting::kChatAppId, "ab0123456789abcdef");
    auto resources = std::make_unique<RpResourceManager>();
    resources->initialize();
    auto chat = std::make_unique<CapturingChatClient>(folder);
    // Ownership moves to install() below, so this pointer is for looking only and holds good while
    // that client stays installed.
    CapturingChatClient* client = chat.get();
    wzplatform::ChatShareClient::install(std::move(chat));
    AppController controller;
    controller.didFinishLaunching(options);

    ASSERT_TRUE(WXShare(folder));
    EXPECT_EQ(std::string(client->last.thumbnail.begin(), client->last.thumbnail.end()), thumbnail);
    EXPECT_EQ(client->last.imagePath, folder + "share.png");
    CCImage* sent = new CCImage();
    // The bytes are decoded because the image may have been encoded again on its way; the width
    // still tells the screenshot from the thumbnail.
    ASSERT_TRUE(sent->initWithImageData(client->last.imageData.data(),
                                        static_cast<int>(client->last.imageData.size())));
    EXPECT_EQ(sent->getWidth(), 8) << "the image is the screenshot";
    sent->release();
    // If the two files were equal, the thumbnail check above would prove nothing.
    EXPECT_NE(thumbnail, screenshot);
    // Declared before the controller, the manager would otherwise be destroyed after it; this
    // makes it go first.
    resources.reset();
}

TEST_F(AppControllerTest, MicroblogShareNeedsAFolderAndPicksOneOfThreeLines) {
    // Without a folder there is no screenshot to point to, so the result is null; callers must
    // check it before use.
    EXPECT_EQ(messageToShare(""), nullptr);
    std::set<std::string> texts;
    // With even draws, the chance that 60 of them miss one of the three lines is below one in a
    // billion.
    for (int i = 0; i < 60; ++i) texts.insert(messageToShare(shell.folder())->text);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(messageToShare(shell.folder())->imagePath, shell.folder() + "share.png");
    // The draw modulo 3 picks the line: 1 and 2 the two given ones, 0 the third.
    struct Case {
        unsigned draw;
        const char* line;
    } cases[] = {{1, "弹幕游戏你玩了么？没玩你就out了！"},
                 {2, "致：不再青涩的你，愿你还能找到童年那份容易满足的快乐！"},
                 {3, "来和我一起闯荡吧，英雄们都在等你！"}};
    for (const Case& c : cases) {
        // The lambda refers to the loop variable, so it is good for this round; the next round
        // replaces it, and the reset after the loop removes the last one.
        GameRandom::install([&c] { return c.draw; });
        EXPECT_EQ(messageToShare(shell.folder())->text, c.line) << c.draw;
    }
    GameRandom::install(nullptr);
}

TEST_F(AppControllerTest, TheLaunchOpensTheClientsSharingDoorAndTheEndClosesIt) {
    shelltest::LogCapture log;
    {
        AppController controller;
        controller.didFinishLaunching(options);
        EXPECT_FALSE(ShareBridge::shareToChat(shell.folder()));  // no screenshot
        // Both calls in this test return false, so the message is what tells them apart: here the
        // shell's function looked for the file, and after the controller is gone no function is
        // installed.
        EXPECT_TRUE(log.contains("chat share: share.png is missing")) << "the shell's function answered";
    }
    EXPECT_FALSE(ShareBridge::shareToChat(shell.folder()));
    EXPECT_TRUE(log.contains("chat share: no sharing client"));
}

}  // namespace
