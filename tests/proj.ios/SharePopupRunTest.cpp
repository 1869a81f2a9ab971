// The share popup as the launched shell serves it, over the client's resource manager: its
// buttons reach the shell's sharing functions through the client's door, the chat share of a missing or
// broken screenshot shows the tip and sends nothing (no share, no user/share), and a share that reaches its
// app is reported to the local game server once the app answers.
#include "AppController.h"

#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "GameRandom.h"
#include "LocalChatShareClient.h"
#include "LocalMicroblogClient.h"
#include "MainLoop.h"
#include "PlatformSettings.h"
#include "Reply.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "ShareLayer.h"
#include "Settings.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "testing/WidgetDriver.h"
#include "textures/CCImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using wz::gameserver::Reply;

// The popup's panel with its two buttons.
const char* const kWindow = R"xml(<scene>
  <layer size="960,640" anchor="0,0">
    <node tag="12" position="330,220" size="300,200" anchor="0,0">
      <button tag="3" title="微博" font="Arial" fontSize="24" preferredSize="120,60" position="75,100"/>
      <button tag="4" title="微信" font="Arial" fontSize="24" preferredSize="120,60" position="225,100"/>
    </node>
  </layer>
</scene>)xml";

// Searches the node and everything below it, depth first, for a label with exactly this text. A
// null node fails the cast and then gives false. The child count is checked before getChildren(),
// which is null in a node that never had a child.
bool showsLabel(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(node))
        if (text == label->getString()) return true;
    if (!node || node->getChildrenCount() == 0) return false;
    for (CCObject* child : node->getChildren()->data())
        if (showsLabel(static_cast<CCNode*>(child), text)) return true;
    return false;
}

class SharePopupRunTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        wz::Settings& settings = wz::Settings::instance();
        // The client's own set-up: the resource manager over these folders.
        settings.set("paths.resources", dir.str() + "/res");
        // This folder is also where writeScreenshot puts share.png, and the share records are
        // expected to name that same path.
        settings.set("paths.writable", folder());
        resources = std::make_unique<RpResourceManager>();
        resources->initialize();
        settings.set(wzplatform::setting::kMicroblogAppKey, "1234567890");
        settings.set(wzplatform::setting::kChatAppId, "ab0123456789abcdef");
        auto microblog = std::make_unique<wzplatform::LocalMicroblogClient>(folder());
        // The plain pointer has to be taken before the move, which empties the unique_ptr; the
        // tests read the records through it.
        microblogClient = microblog.get();
        wzplatform::MicroblogClient::install(std::move(microblog));
        auto chat = std::make_unique<wzplatform::LocalChatShareClient>(folder());
        chatClient = chat.get();
        wzplatform::ChatShareClient::install(std::move(chat));
        // Has to be in place before openPopup creates the popup, whose buttons the tests find by
        // the tags in this scene.
        clienttest::installSceneText(dir, "window", kWindow);
        server.on("user", "share", Reply::headOnly(clienttest::head(200)));
        logIn(4321);

        AppController::LaunchOptions options;
        options.screenWidth = CCEGLView::sharedOpenGLView()->getFrameSize().width;
        options.screenHeight = CCEGLView::sharedOpenGLView()->getFrameSize().height;
        controller = std::make_unique<AppController>();
        controller->didFinishLaunching(options);
        // Drops what the launch left waiting, so that a later drain runs only what the test itself
        // set going.
        wzplatform::MainLoop::clear();
    }
    // Takes things down roughly in reverse: the controller goes first, the resource manager and
    // the base fixture last. Once the clients are replaced by null, microblogClient and chatClient
    // must not be used any more.
    void TearDown() override {
        controller.reset();
        // The microblog test installs a source that refers to a table local to that test, so it
        // must not stay installed after the test ends.
        GameRandom::install(nullptr);
        wzplatform::MicroblogClient::install(nullptr);
        wzplatform::ChatShareClient::install(nullptr);
        wzplatform::MainLoop::clear();
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->clearLayerContainer();
        driver.advanceFrames(1);
        resources.reset();
        clienttest::ClientTest::TearDown();
    }
    std::string folder() const { return dir.str() + "/"; }
    // The popup as the result screens open it, on a screen of the running scene.
    ShareLayer* openPopup() {
        CCLayer* screen = CCLayer::create();
        RootLayer::getInstance()->pushLayer(screen, 0);
        ShareLayer* popup = ShareLayer::create();
        EXPECT_NE(popup, nullptr);
        popup->setPosition(CCPointZero);
        screen->addChild(popup, 12);
        return popup;
    }
    // Gives false when the panel has no control with this tag as well as when the tap itself
    // fails. Only direct children of the panel are found, so a button nested deeper in the scene
    // would be missed.
    bool tapButton(ShareLayer* popup, int tag) {
        auto* button = dynamic_cast<extension::CCControl*>(popup->getPanel()->getChildByTag(tag));
        return button && headless::tapControl(driver, button);
    }
    // Saves a real 8 by 8 image, 8 * 8 * 4 = 256 bytes of pixels, because a file that is no image
    // is turned down by the chat share.
    void writeScreenshot() {
        unsigned char pixels[8 * 8 * 4] = {};
        CCImage image;
        ASSERT_TRUE(image.initWithImageData(pixels, sizeof pixels, CCImage::kFmtRawData, 8, 8, 8));
        ASSERT_TRUE(image.saveToFile((folder() + "share.png").c_str(), false));
    }
    // The sharing app answers (one main-loop run), then the share report comes back.
    void letTheAppAnswer() {
        // The drain has to come first, since the report is sent only when the app's answer has
        // run. Where nothing was shared, no request is pending and there is nothing to deliver.
        wzplatform::MainLoop::drain();
        if (extension::CCHttpClient::getInstance()->pendingCount() > 0) deliver();
    }

    std::unique_ptr<RpResourceManager> resources;
    std::unique_ptr<AppController> controller;
    wzplatform::LocalMicroblogClient* microblogClient = nullptr;  // owned by the platform
    wzplatform::LocalChatShareClient* chatClient = nullptr;
};

TEST_F(SharePopupRunTest, ATouchInsideThePanelKeepsThePopupAndOneOutsideClosesItSharingNothing) {
    writeScreenshot();
    ShareLayer* popup = openPopup();
    // Closing takes the popup off its parent, which may hold the last reference. The extra one
    // keeps the object valid for the getParent() check and is given back right after it.
    popup->retain();
    CCNode* panel = popup->getPanel();
    ASSERT_NE(panel, nullptr);
    const CCRect box = panel->boundingBox();
    // The bounding box is in the coordinates of the panel's parent, so the parent does the
    // conversion. With the panel at 330,220 the point is 340,230: inside the panel, but well below
    // the buttons, whose centres lie 100 above its lower edge.
    driver.tap(panel->getParent()->convertToWorldSpace(CCPoint(box.getMinX() + 10, box.getMinY() + 10)));
    EXPECT_NE(popup->getParent(), nullptr);
    driver.tap(CCPoint(5, 5));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
    // Run although no share is expected, so that one started by mistake would have its chance to
    // show up in the checks below.
    letTheAppAnswer();
    EXPECT_TRUE(chatClient->records().empty());
    EXPECT_TRUE(microblogClient->records().empty());
    EXPECT_EQ(requestsFor("user", "share"), 0u);
}

TEST_F(SharePopupRunTest, AChatShareOfNoScreenshotShowsTheTipAndSendsNothing) {
    struct Case {
        const char* name;
        const char* screenshot;  // file content, or null for none
    } cases[] = {{"no screenshot", nullptr}, {"a screenshot that is no image", "not an image"}};
    // The case without a file has to stay first: the file written for the second case remains in
    // the folder for the rest of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screenshot) dir.write("share.png", c.screenshot);
        ShareLayer* popup = openPopup();
        popup->retain();
        ASSERT_TRUE(tapButton(popup, ShareLayer::kChatTag));
        EXPECT_EQ(popup->getParent(), nullptr) << "the popup closes";
        popup->release();
        letTheAppAnswer();
        EXPECT_TRUE(chatClient->records().empty()) << "nothing reaches the chat app";
        EXPECT_EQ(requestsFor("user", "share"), 0u) << "no share is reported";
        EXPECT_TRUE(showsLabel(RootLayer::getInstance(), ShareLayer::kNoChatTip))
            << "the tip stays after the popup has gone";
        RootLayer::getInstance()->clearLayerContainer();
        // Gives this round's tip time to go, as the next round could otherwise find the old label
        // and pass without a new one.
        driver.advanceSeconds(2);
    }
}

// The share goes in two steps. The tap hands the picture to the chat client at once, and only the
// app's answer leads to the user/share request.
TEST_F(SharePopupRunTest, AChatShareOfTheScreenshotReachesTheAppAndIsReported) {
    writeScreenshot();
    ShareLayer* popup = openPopup();
    ASSERT_TRUE(tapButton(popup, ShareLayer::kChatTag));
    ASSERT_EQ(chatClient->records().size(), 1u);
    EXPECT_EQ(chatClient->records()[0].imagePath, folder() + "share.png");
    EXPECT_GT(chatClient->records()[0].imageBytes, 0u);
    EXPECT_FALSE(showsLabel(RootLayer::getInstance(), ShareLayer::kNoChatTip));
    EXPECT_EQ(requestsFor("user", "share"), 0u) << "reported only once the app answers";
    letTheAppAnswer();
    EXPECT_EQ(requestsFor("user", "share"), 1u);
}

// The chat app answers that the share failed: nothing is reported to the server, and the
// player sees the failure as for a missing chat client, a tip at the window's centre.
TEST_F(SharePopupRunTest, AChatShareTheAppRefusesShowsTheTipAndReportsNothing) {
    writeScreenshot();
    // Makes the local chat client answer with this error, the same number that the log line
    // checked below has to carry.
    wz::Settings::instance().set(wzplatform::setting::kChatShareError, "-2");
    ShareLayer* popup = openPopup();
    popup->retain();
    ASSERT_TRUE(tapButton(popup, ShareLayer::kChatTag));
    EXPECT_EQ(popup->getParent(), nullptr) << "the popup closes";
    popup->release();
    ASSERT_EQ(chatClient->records().size(), 1u) << "the share reaches the app";
    EXPECT_FALSE(showsLabel(RootLayer::getInstance(), ShareLayer::kChatShareFailedTip));
    letTheAppAnswer();
    driver.advanceSeconds(0.5);
    EXPECT_EQ(requestsFor("user", "share"), 0u) << "a failed share is no share";
    EXPECT_TRUE(showsLabel(RootLayer::getInstance(), ShareLayer::kChatShareFailedTip));
    EXPECT_TRUE(logged("the chat app refused the share (error -2)"));
    // With the half second above this makes 2.5 seconds since the answer, by which time the tip
    // has to be gone.
    driver.advanceSeconds(2.0);
    EXPECT_FALSE(showsLabel(RootLayer::getInstance(), ShareLayer::kChatShareFailedTip))
        << "the tip goes by itself";
}

TEST_F(SharePopupRunTest, AMicroblogShareCarriesItsLineAndTheScreenshot) {
    writeScreenshot();
    struct Case {
        // What the installed random source returns for every draw in this round; the expected line
        // depends on it.
        unsigned draw;
        const char* line;
    } cases[] = {{1, "弹幕游戏你玩了么？没玩你就out了！"},
                 {5, "致：不再青涩的你，愿你还能找到童年那份容易满足的快乐！"},
                 {3, "来和我一起闯荡吧，英雄们都在等你！"}};
    // The client keeps its records from round to round, so their expected number grows, 1, 2, 3.
    // The server's requests are cleared after each round, so there the expected number stays at 1.
    std::size_t shared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        GameRandom::install([&c] { return c.draw; });
        ShareLayer* popup = openPopup();
        ASSERT_TRUE(tapButton(popup, ShareLayer::kMicroblogTag));
        ASSERT_EQ(microblogClient->records().size(), ++shared);
        const wzplatform::ShareRecord& record = microblogClient->records().back();
        EXPECT_EQ(record.text, c.line);
        EXPECT_EQ(record.imagePath, folder() + "share.png");
        EXPECT_GT(record.imageBytes, 0u);
        letTheAppAnswer();
        EXPECT_EQ(requestsFor("user", "share"), 1u);
        RootLayer::getInstance()->clearLayerContainer();
        server.clearRequests();
    }
}

}  // namespace
