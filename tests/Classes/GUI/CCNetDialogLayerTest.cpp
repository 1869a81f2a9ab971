// The network-failure dialog: it opens on a reply with nothing usable, keeps a copy of the
// request, blocks the screens below, and its retry sends the copy again.
#include "CCNetDialogLayer.h"

#include "ClientTestSupport.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "WzLoading.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"

#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using clienttest::ClientTest;
using clienttest::Recorder;
using extension::CCHttpRequest;
using wz::gameserver::Reply;

// Each test logs in, sends the same sell request and looks for dialogs among the tip container's
// children.
class CCNetDialogLayerTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        logIn(1234);
    }
    // Keeps the container's child order, so front() is the lowest dialog and back() the one on
    // top. Panels of other types fail the cast and are left out.
    std::vector<CCNetDialogLayer*> dialogs() {
        std::vector<CCNetDialogLayer*> found;
        CCArray* children = RootLayer::getInstance()->getTipContainer()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* d = dynamic_cast<CCNetDialogLayer*>(static_cast<CCNode*>(children->objectAtIndex(i))))
                found.push_back(d);
        return found;
    }
    // The last argument, 1001, comes back as the request's tag, which is how the tests tell that a
    // copy or a reply belongs to this call.
    void sendSell() {
        RequestCenter::getSingleton()->sendSellGoods(recorder, httpresponse_selector(Recorder::onHandled),
                                                     "bag", "sell", 3, 20002, 0, 5, 1001);
    }
};

TEST_F(CCNetDialogLayerTest, AnEmptyReplyOpensTheDialogAsTheOverlayGoes) {
    server.on("bag", "sell", Reply::emptyBody());
    sendSell();
    // Read before deliver(), while the request is still under way: the overlay must be up now and
    // gone once the dialog shows.
    EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 1u);
    deliver();
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("error  data is null"));

    // Every part the retry depends on is compared: address, method, body, tag, target, selector
    // and headers. A part missing from the copy would go out wrong, or answer to nobody, on the
    // second try.
    CCHttpRequest* copy = dialogs()[0]->getRequest();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->getUrl()), server.baseUrl() + "/bag/sell");
    EXPECT_EQ(copy->getRequestType(), CCHttpRequest::kHttpPost);
    // Built from pointer and size, because a request body is raw bytes that may hold a zero and
    // need not end in one.
    EXPECT_EQ(std::string(copy->getRequestData(), copy->getRequestDataSize()), server.requests()[0].body);
    EXPECT_STREQ(copy->getTag(), "1001");
    EXPECT_EQ(copy->getTarget(), recorder);
    EXPECT_EQ(copy->getSelector(), httpresponse_selector(Recorder::onHandled));
    EXPECT_EQ(copy->getHeaders(), std::vector<std::string>{"version:1.1"});
}

TEST_F(CCNetDialogLayerTest, TheRetrySendsTheSameRequestAgainUnderItsOwnOverlayCount) {
    // The first send gets the empty body that opens the dialog, the second a usable reply with a
    // 200 head.
    server.onSequence("bag", "sell", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    sendSell();
    deliver();
    ASSERT_EQ(dialogs().size(), 1u);
    // Held, so that the retried reply cannot be delivered in the frame that frees the dialog.
    server.holdReplies();
    // Calls the button's handler directly, without a touch. The dialog must leave the container
    // within the call, as no frame runs before the next check.
    dialogs()[0]->AgainconnectionCall(nullptr, nullptr);
    EXPECT_TRUE(dialogs().empty());
    // The first request's count went down with its reply, so the 1 seen here belongs to the retry.
    EXPECT_EQ(WzLoading::getCount(), 1) << "the retry raised the overlay for its request";
    EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 1u);
    ASSERT_TRUE(server.waitForRequests(2));
    // The frame drains the autorelease pool and with it the dialog. The request on its way must
    // outlive the dialog that started it, or the reply released below would have nowhere to go.
    driver.advanceFrames(1);  // the dialog itself is gone by now; its request is not
    ASSERT_TRUE(recorder->decoded.empty());
    server.releaseReplies();
    deliver();
    ASSERT_EQ(server.requestCount(), 2u) << "the server saw the request twice";
    EXPECT_EQ(server.requests()[1].path, server.requests()[0].path);
    EXPECT_EQ(server.requests()[1].body, server.requests()[0].body);
    EXPECT_EQ(server.requests()[1].header("version"), "1.1");
    EXPECT_TRUE(logged("request: bag/sell (again)")) << "the retry is in the request log";
    EXPECT_FALSE(logged("127.0.0.1")) << "without the address";
    // One entry for two sends: the empty reply opened the dialog and added nothing to the
    // recorder's list.
    ASSERT_EQ(recorder->decoded, std::vector<bool>{true});
    EXPECT_EQ(recorder->seen.back().tag, "1001");
    EXPECT_EQ(WzLoading::getCount(), 0);
    EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 0u);
}

TEST_F(CCNetDialogLayerTest, EachStackedFailureKeepsItsOwnDialog) {
    server.on("bag", "sell", Reply::httpError(502));
    sendSell();
    sendSell();
    deliver(2);
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_TRUE(logged("error  http status 502"));
    // A panel of another kind in the same container, found again by its tag 77, to show that
    // closing a dialog does not clear its neighbours.
    CCNode* otherPanel = CCNode::create();
    RootLayer::getInstance()->addTipDialog(otherPanel, false, 77);

    server.on("bag", "sell", Reply::headOnly(clienttest::head(200)));
    CCNetDialogLayer* top = dialogs().back();
    CCNetDialogLayer* below = dialogs().front();
    // Held so that the pointer stays good for the comparison below even if the retry were to
    // remove the wrong dialog; the release at the end of the test gives it back.
    below->retain();
    top->AgainconnectionCall(nullptr, nullptr);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0], below);
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildByTag(77), otherPanel)
        << "other panels stay";
    deliver();
    // Two failed sends and one retry make 3; had the press also retried the lower dialog's request
    // there would be 4.
    EXPECT_EQ(server.requestCount(), 3u) << "one retry for one press";
    EXPECT_EQ(recorder->decoded, std::vector<bool>{true});
    below->release();
}

TEST_F(CCNetDialogLayerTest, ARefusedConnectionTakesTheSamePath) {
    // Nothing listens on this port, so the failure arises in the client's connection and not from
    // a reply of the test server.
    RequestCenter::getSingleton()->baseUrl =
        "http://127.0.0.1:" + std::to_string(wz::gameserver::GameServer::unusedPort()) + "/meskw";
    sendSell();
    deliver();
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// Notes the priorities a touch reached.
class Probe : public CCLayer {
public:
    Probe(std::vector<int>* seen, int priority) : seen(seen), priority(priority) {}
    // Touch is switched on before the probe has a parent; CCLayer then registers it when it enters
    // the running scene, through the override below.
    static Probe* make(std::vector<int>* seen, int priority) {
        Probe* p = new Probe(seen, priority);
        p->init();
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    void registerWithTouchDispatcher() override {
        // The true makes the probe swallow the touches it claims, so a touch it takes goes no
        // further down the dispatcher's order.
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        seen->push_back(priority);
        return true;
    }
    // The test owns this list and several probes share it, so it shows both which probes were
    // reached and in what order.
    std::vector<int>* seen;
    int priority;
};

TEST_F(CCNetDialogLayerTest, WhileUpTheScreensBelowGetNoTouch) {
    std::vector<int> seen;
    // One probe under the dialog in the layer container and one in the top container, with
    // different priorities, so that blocking is shown for both.
    RootLayer::getInstance()->getLayerContainer()->addChild(Probe::make(&seen, 1));
    RootLayer::getInstance()->getTopContainer()->addChild(Probe::make(&seen, -9));
    server.on("bag", "sell", Reply::emptyBody());
    sendSell();
    deliver();
    ASSERT_EQ(dialogs().size(), 1u);
    driver.tap(CCPoint(100, 100));
    EXPECT_TRUE(seen.empty());
    // A tip dialog opened after it, drawn above it, still gets nothing: the dialog is an alert.
    Probe* later = Probe::make(&seen, -10129);
    RootLayer::getInstance()->getTipContainer()->addChild(later);
    driver.tap(CCPoint(100, 100));
    EXPECT_TRUE(seen.empty());
    // Only another alert stacked above it comes first.
    CCDirector::sharedDirector()->getTouchDispatcher()->setWindowRaised(later, true);
    driver.tap(CCPoint(100, 100));
    // The single entry covers all three taps: the first two reached no probe, and the third
    // stopped at the raised one.
    EXPECT_EQ(seen, std::vector<int>{-10129}) << "only what sits ahead of it";
    CCDirector::sharedDirector()->getTouchDispatcher()->setWindowRaised(later, false);
}

// The waiting overlay of another request stands above the dialog; the retry still answers.
TEST_F(CCNetDialogLayerTest, TheRetryAnswersWhileAnotherRequestHoldsTheOverlay) {
    server.onSequence("bag", "sell", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    sendSell();
    deliver();
    ASSERT_EQ(dialogs().size(), 1u);
    WzLoading::startLoading();  // another request on its way
    ASSERT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 1u);
    // A real tap at the button's place rather than a call to the handler, since the question is
    // whether the touch gets past the overlay.
    driver.tap(CCPoint(480, CCNetDialogLayer::kButtonY));
    EXPECT_TRUE(dialogs().empty());
    deliver();
    EXPECT_EQ(server.requestCount(), 2u);
    // Pairs with the startLoading above; the retry's own count is taken back by its reply.
    WzLoading::stopLoading();
}

TEST_F(CCNetDialogLayerTest, TappingTheButtonRetriesAndTappingElsewhereDoesNothing) {
    server.onSequence("bag", "sell", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    sendSell();
    deliver();
    ASSERT_EQ(dialogs().size(), 1u);
    CCNode* button = dialogs()[0]->getRetryButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getPosition().equals(CCPoint(480, CCNetDialogLayer::kButtonY)));
    // The button is held as a CCNode, which is no touch delegate by type, so dynamic_cast crosses
    // over to the delegate side of the same object.
    EXPECT_EQ(CCDirector::sharedDirector()->getTouchDispatcher()->priorityOf(
                  dynamic_cast<CCTouchDelegate*>(button)),
              CCNetDialogLayer::kButtonTouchPriority);

    // Comes before the tap on the button, so the final count of 2 requests also shows that this
    // tap sent nothing.
    driver.tap(CCPoint(100, 600));
    EXPECT_EQ(dialogs().size(), 1u) << "the dialog's background is no button";
    driver.tap(CCPoint(480, CCNetDialogLayer::kButtonY));
    EXPECT_TRUE(dialogs().empty());
    deliver();
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(recorder->decoded, std::vector<bool>{true});
}

TEST_F(CCNetDialogLayerTest, ItShowsItsMessageAndNotesMissingArtOnce) {
    server.on("bag", "sell", Reply::emptyBody());
    sendSell();
    sendSell();
    deliver(2);
    ASSERT_EQ(dialogs().size(), 2u);
    // Two dialogs were built with the same art missing, yet each file is noted once, so the log
    // does not grow with every failure.
    EXPECT_EQ(loggedCount("sell_bg.png is missing"), 1);
    EXPECT_EQ(loggedCount("public_traagain_btn.png is missing"), 1);
    std::string dump = cocos2d::headless::TestDriver::dumpNode(dialogs()[0]);
    EXPECT_NE(dump.find(CCNetDialogLayer::kMessage), std::string::npos) << dump;
}

}  // namespace
