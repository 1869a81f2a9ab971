// The waiting overlay: its count, its art, and the touches it takes.
#include "WzLoading.h"

#include "ClientTestSupport.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "RpTpbSheet.h"
#include "Settings.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using clienttest::ClientTest;
using clienttest::Recorder;
using wz::gameserver::Reply;

class WzLoadingTest : public ClientTest {
protected:
    unsigned int overlays() { return RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(); }
    // Gives the first child of the loading container, or null when it is empty. The cast also
    // gives null if that child is some other kind of node, so a non-null result really is an
    // overlay.
    WzLoading* overlay() {
        CCNode* container = RootLayer::getInstance()->getLoadingContainer();
        return container->getChildrenCount() ? dynamic_cast<WzLoading*>(static_cast<CCNode*>(
                                                   container->getChildren()->objectAtIndex(0)))
                                             : nullptr;
    }
};

TEST_F(WzLoadingTest, TheOverlayIsUpExactlyWhileTheCountIsAboveZero) {
    // A stop with nothing running has to be harmless, because it is the very first call here and
    // no overlay exists to remove.
    WzLoading::stopLoading();
    EXPECT_EQ(WzLoading::getCount(), 0);
    WzLoading::startLoading();
    WzLoading* first = overlay();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), WzLoading::kZOrder);
    WzLoading::startLoading();
    EXPECT_EQ(overlay(), first) << "built at the 0-to-1 step only";
    // The count goes from 2 to 1 and the overlay stays. Only the next stop, from 1 to 0, takes it
    // down.
    WzLoading::stopLoading();
    EXPECT_EQ(overlays(), 1u);
    WzLoading::stopLoading();
    EXPECT_EQ(overlays(), 0u);
    WzLoading::stopLoading();
    WzLoading::stopLoading();
    EXPECT_EQ(WzLoading::getCount(), 0) << "never below zero";
    // One start must be enough after the surplus stops. Had they brought the count to -2, this
    // call would only reach -1 and no overlay would appear.
    WzLoading::startLoading();
    EXPECT_EQ(overlays(), 1u);
}

TEST_F(WzLoadingTest, TwoRequestsKeepTheOverlayUntilTheSecondReply) {
    logIn(1234);
    server.on("user", "signStatus", Reply::headOnly(clienttest::head(200)));
    // The second request is held in flight while the first is answered.
    std::promise<void> secondHeld;
    // The observer lets the first request through and acts on the second, when it holds the
    // replies and then reports that it has. The count check also keeps set_value to a single call,
    // as a promise throws on a second one.
    server.setObserver([this, &secondHeld](const wz::gameserver::RecordedRequest&) {
        if (server.requestCount() != 2) return;
        server.holdReplies();
        secondHeld.set_value();
    });
    RequestCenter* center = RequestCenter::getSingleton();
    center->sendCheckInfo(recorder, httpresponse_selector(Recorder::onHandled), "user", "signStatus");
    // Kept so that the overlay seen after the first reply can be compared with this one: it must
    // be the same object, not one taken down and built again.
    WzLoading* shown = overlay();
    center->sendCheckInfo(recorder, httpresponse_selector(Recorder::onHandled), "user", "signStatus");
    EXPECT_EQ(WzLoading::getCount(), 2);
    // Handling the first reply lowers the count from 2 to 1, which is not enough to remove the
    // overlay.
    deliver(1);
    EXPECT_EQ(recorder->decoded.size(), 1u);
    EXPECT_EQ(overlay(), shown) << "the overlay stays through the first reply";
    // The release must come after the hold. Without this wait it could run first, and the second
    // reply would then be held with nothing left to let it go. The wait has a cap, so a lost
    // request fails the test instead of hanging it.
    ASSERT_EQ(secondHeld.get_future().wait_for(clienttest::kCap), std::future_status::ready);
    server.releaseReplies();
    deliver(1);
    EXPECT_EQ(recorder->decoded.size(), 2u);
    EXPECT_EQ(overlays(), 0u);
}

TEST_F(WzLoadingTest, TheOverlayShowsItsArtAndCaption) {
    png("loading/loading_bg.png", 300, 200);
    std::vector<std::pair<std::string, CCSize>> frames;
    for (int i = 1; i <= 8; ++i) frames.push_back({"running" + std::to_string(i) + ".png", CCSize(40, 60)});
    sheet("running/running.plist", "running/running.png", frames);

    // The form with a text puts the overlay into the loading container itself, unlike the form
    // without arguments further down, and neither changes the count.
    WzLoading::createLoading("hello");
    WzLoading* built = overlay();
    ASSERT_NE(built, nullptr);
    std::string dump = cocos2d::headless::TestDriver::dumpNode(built);
    EXPECT_NE(dump.find("loading/loading_bg.png"), std::string::npos) << dump;
    EXPECT_NE(dump.find("running1.png"), std::string::npos) << dump;
    EXPECT_NE(dump.find("hello"), std::string::npos) << dump;
    EXPECT_NE(dump.find(WzLoading::kCaption), std::string::npos) << dump;

    // The figure runs through its eight frames, 1/12 s each.
    CCSprite* figure = nullptr;
    // The overlay gives no access to its figure, so it is picked out as the sprite child at
    // z-order 1. Changing that order in the overlay would make this search fail.
    for (unsigned int i = 0; i < built->getChildrenCount(); ++i) {
        auto* sprite = dynamic_cast<CCSprite*>(static_cast<CCNode*>(built->getChildren()->objectAtIndex(i)));
        if (sprite && sprite->getZOrder() == 1) figure = sprite;
    }
    ASSERT_NE(figure, nullptr);
    // The figure stands 15 left of the window centre and 10 above it, at (465, 330).
    EXPECT_TRUE(figure->getPosition().equals(CCPoint(480 - 15, 320 + 10)));
    EXPECT_TRUE(figure->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("running1.png")));
    // Each step is three frames long plus a millisecond to get past the boundary. An interval
    // action in cocos2d-x uses its first step only to start, so the elapsed time is 0.251 s or, if
    // that step counts, 0.502 s. Both lie past the first frame and short of the full loop of 8/12
    // s, where running1 would return.
    driver.advanceFrame(1.0f / 12 * 3 + 0.001f);
    driver.advanceFrame(1.0f / 12 * 3 + 0.001f);
    EXPECT_FALSE(figure->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("running1.png")));

    WzLoading* own = WzLoading::createLoading();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getParent(), nullptr) << "the battle scene's own overlay is placed by its caller";
    EXPECT_EQ(WzLoading::getCount(), 0) << "and not counted";
}

// The client's own set-up: the resource manager serves the sheet through its ".tpb" twin.
TEST_F(WzLoadingTest, TheRunningFigureComesFromTheBinaryTwinOfItsSheet) {
    std::vector<RpTpbFrame> frames;
    for (int i = 1; i <= 8; ++i) {
        RpTpbFrame frame;
        frame.name = "running" + std::to_string(i) + ".png";
        // The frames lie side by side, 4 wide: the first at x 0 and the eighth at 28, ending at
        // 32. That matches the 32 by 6 image written below.
        frame.x = static_cast<uint16_t>((i - 1) * 4);
        frame.width = frame.sourceWidth = 4;
        frame.height = frame.sourceHeight = 6;
        frames.push_back(frame);
    }
    std::vector<unsigned char> tpb;
    ASSERT_TRUE(RpTpbSheet::encode("running.png", frames, tpb));
    // Only the binary twin is written and no .plist, so the figure can appear only if a request
    // for the plist name is answered from this file.
    dir.write("res/running/running.tpb", std::string(tpb.begin(), tpb.end()));
    png("running/running.png", 32, 6);
    // Both paths are set before the manager is made and initialised, so that it starts out with
    // these folders.
    wz::Settings::instance().set("paths.resources", dir.str() + "/res");
    wz::Settings::instance().set("paths.writable", dir.str() + "/data");
    auto resources = std::make_unique<RpResourceManager>();
    resources->initialize();

    WzLoading::startLoading();
    ASSERT_NE(overlay(), nullptr);
    std::string dump = cocos2d::headless::TestDriver::dumpNode(overlay());
    EXPECT_NE(dump.find("running1.png"), std::string::npos) << dump;
    EXPECT_FALSE(logged("running/running.plist is missing")) << allLogs();
    // The overlay is taken down while the manager that served its art still exists, and the
    // manager is destroyed only afterwards.
    WzLoading::stopLoading();
    resources.reset();
}

TEST_F(WzLoadingTest, MissingArtIsLoggedOnceAndTheOverlayStillBlocks) {
    WzLoading::startLoading();
    WzLoading::stopLoading();
    // The overlay was removed at 0 and is built a second time here, so the missing art is looked
    // for twice while each file is logged once.
    WzLoading::startLoading();
    EXPECT_EQ(loggedCount("loading/loading_bg.png is missing"), 1);
    EXPECT_EQ(loggedCount("running/running.plist is missing"), 1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(cocos2d::headless::TestDriver::dumpNode(overlay()).find(WzLoading::kCaption),
              std::string::npos);
}

// Notes which layers a touch reached.
class Probe : public CCLayer {
public:
    Probe(std::vector<int>* seen, int priority) : seen(seen), priority(priority) {}
    void registerWithTouchDispatcher() override {
        // The last argument makes the registration swallow: once this probe claims a touch,
        // handlers after it do not get it.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        // Noting the priority and claiming the touch means a tap leaves one entry at most, that of
        // the first probe it reached.
        seen->push_back(priority);
        return true;
    }
    // Touches are enabled before the probe has a parent, so it registers when it enters the scene.
    // It is autoreleased, so the container that adds it becomes its owner.
    static Probe* make(std::vector<int>* seen, int priority) {
        Probe* p = new Probe(seen, priority);
        p->init();
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    std::vector<int>* seen;
    int priority;
};

TEST_F(WzLoadingTest, WhileUpItSwallowsEveryTouchForTheScreensBelow) {
    std::vector<int> seen;
    RootLayer::getInstance()->getLayerContainer()->addChild(Probe::make(&seen, 1));
    // The lowest priority number would normally be served before anything else. It is given to the
    // tip so that the test shows the overlay wins even against that.
    RootLayer::getInstance()->getTipContainer()->addChild(Probe::make(&seen, -999999));
    WzLoading::startLoading();
    driver.tap(CCPoint(480, 320));
    EXPECT_TRUE(seen.empty()) << "the overlay stands above the tip dialogs too, whatever their priorities";
    WzLoading::stopLoading();
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(seen, std::vector<int>{-999999}) << "then the tip dialog above the screens";
    // The tip's probe swallowed the last tap, so it has to go before the probe among the screens
    // can see one.
    RootLayer::getInstance()->removeTip();
    seen.clear();
    driver.tap(CCPoint(480, 320));
    EXPECT_EQ(seen, std::vector<int>{1});
}

}  // namespace
