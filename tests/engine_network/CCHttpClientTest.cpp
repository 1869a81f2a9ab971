// The engine's HTTP client against the local game server: what goes on the wire, when and
// where responses are delivered, and each way a transfer can fail.
#include "network/CCHttpClient.h"

#include "GameServer.h"
#include "cocos2d.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using cocos2d::CCDirector;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;
using wz::gameserver::GameServer;
using wz::gameserver::RecordedRequest;
using wz::gameserver::Reply;

// Upper limit for one wait in real time. Waits end as soon as the transfers are ready, so a stuck
// transfer fails the test instead of hanging it. It has to stay above the one-second read time-out
// used below.
constexpr std::chrono::seconds kCap{10};

// What a callback saw, recorded on the main thread.
struct Seen {
    int code = 0;
    bool succeed = false;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

// A response target that records every callback and reports its own destruction.
class Receiver : public cocos2d::CCObject {
public:
    // The flag is written by the destructor, so it must outlive the receiver, which may be kept by
    // a request after the test has released it.
    explicit Receiver(bool* gone = nullptr) : gone_(gone) {}
    ~Receiver() override {
        if (gone_) *gone_ = true;
    }
    // Copies what it needs out of the response, so the tests can look at it after the dispatch,
    // when request and response may be gone.
    void onResponse(CCHttpClient* client, CCHttpResponse* response) {
        EXPECT_EQ(client, CCHttpClient::getInstance());
        Seen s;
        s.code = response->getResponseCode();
        s.succeed = response->isSucceed();
        s.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        s.error = response->getErrorBuffer();
        s.tag = response->getHttpRequest()->getTag();
        s.thread = std::this_thread::get_id();
        seen.push_back(s);
    }
    std::vector<Seen> seen;
    bool* gone_;
};

class CCHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        // The client goes first, so its transfers are dropped while the server is still running.
        // The fixture gives up its own reference to the receiver last.
        CCHttpClient::destroyInstance();
        server.stop();
        receiver->release();
    }

    // Returns a request with one reference, which the caller owns and send() gives up. A test may
    // change the type or the callback target before sending.
    CCHttpRequest* post(const std::string& url, const std::string& body, const char* tag = nullptr) {
        CCHttpRequest* request = new CCHttpRequest();
        request->setUrl(url.c_str());
        request->setRequestType(CCHttpRequest::kHttpPost);
        request->setHeaders({"version:1.1"});
        request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
        if (tag) request->setTag(tag);
        request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
        return request;
    }
    void send(CCHttpRequest* request) {
        CCHttpClient::getInstance()->send(request);
        // The client holds its own reference until the response is dispatched, so the request must
        // not be used through this pointer afterwards.
        request->release();
    }
    // Advances the manual clock by the one frame that delivers `count` finished transfers.
    void deliver(std::size_t count = 1) {
        // Waiting makes the transfers ready but calls nobody; the callbacks run in the frame that
        // follows. Both steps are needed, in this order.
        ASSERT_TRUE(CCHttpClient::getInstance()->waitForReady(count, kCap));
        driver.advanceFrames(1);
    }
    std::string url(const std::string& path) { return server.baseUrl() + path; }

    cocos2d::headless::TestDriver driver;
    GameServer server;
    // Starts with the fixture's reference, and requests add their own while they are pending.
    Receiver* receiver = new Receiver();
};

RespHead head(int result, const std::string& prompt = "") {
    RespHead h;
    h.set_result(result);
    if (!prompt.empty()) h.set_prompt(prompt);
    return h;
}

TEST_F(CCHttpClientTest, PostCarriesUrlHeaderAndBodyAndAnswersOnTheMainThreadInAFrame) {
    Reply reply = Reply::headOnly(head(200));
    server.on("bag", "sell", reply);
    send(post(url("/bag/sell"), "p0=1234&p1=3", "1001"));

    ASSERT_TRUE(CCHttpClient::getInstance()->waitForReady(1, kCap));
    // The transfer is finished at this point, so an entry here would mean that the callback had
    // run outside a frame.
    EXPECT_TRUE(receiver->seen.empty()) << "delivered outside the scheduler's tick";
    driver.advanceFrames(1);

    ASSERT_EQ(receiver->seen.size(), 1u);
    const Seen& s = receiver->seen[0];
    EXPECT_EQ(s.code, 200);
    EXPECT_TRUE(s.succeed);
    // The body is compared byte for byte with what the server sent; the client passes it on
    // without decoding it.
    EXPECT_EQ(s.body, reply.body());
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.tag, "1001");
    EXPECT_EQ(s.thread, std::this_thread::get_id());
    EXPECT_EQ(CCHttpClient::getInstance()->pendingCount(), 0u);

    std::vector<RecordedRequest> got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    // The "/meskw" part comes from the server's base URL, which url() puts in front of the path.
    EXPECT_EQ(got[0].path, "/meskw/bag/sell");
    EXPECT_EQ(got[0].body, "p0=1234&p1=3");
    EXPECT_EQ(got[0].header("version"), "1.1");
    EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(CCHttpClientTest, TheDispatchObserverSeesEachResponseJustBeforeAndAfterItsCallback) {
    server.on("a", "b", Reply::headOnly(head(200)));
    std::vector<std::string> events;
    // The flag is false before the callback and true after it. Writing down how many responses the
    // receiver has seen shows on which side of the callback each call falls.
    CCHttpClient::setDispatchObserver([&](CCHttpResponse* response, bool done) {
        events.push_back(std::string(done ? "after " : "before ") + response->getHttpRequest()->getTag() +
                         " seen " + std::to_string(receiver->seen.size()));
    });
    for (const char* tag : {"1", "2"}) send(post(url("/a/b"), "p0=1", tag));
    deliver(2);
    // The observer is static and refers to local variables of this test, so it must be removed
    // before they go out of scope.
    CCHttpClient::setDispatchObserver(nullptr);
    // Both responses arrive in one frame, yet each is finished before the next begins: the count
    // goes 0, 1, 1, 2.
    EXPECT_EQ(events, (std::vector<std::string>{"before 1 seen 0", "after 1 seen 1", "before 2 seen 1",
                                                "after 2 seen 2"}));
    send(post(url("/a/b"), "p0=1", "3"));
    deliver();
    EXPECT_EQ(events.size(), 4u) << "an empty observer sees nothing";
}

TEST_F(CCHttpClientTest, EmptyBodyIsSentWithLengthZero) {
    server.on("gate", "servers", Reply::headOnly(head(200)));
    send(post(url("/gate/servers"), ""));
    deliver();
    std::vector<RecordedRequest> got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, "");
    // A POST without data must still state its length, so that the server knows no body follows.
    EXPECT_EQ(got[0].header("Content-Length"), "0");
}

TEST_F(CCHttpClientTest, QueuedRequestsArePerformedAndAnsweredInTheOrderSent) {
    std::vector<std::string> order;
    // Records the order on the server's side, while the tags show the order of the callbacks. The
    // list is read after four answers are ready, when the server has seen all the requests.
    server.setObserver([&order](const RecordedRequest& r) { order.push_back(r.body); });
    server.on("a", "b", Reply::headOnly(head(200)));
    for (const char* tag : {"1", "2", "3", "4"}) send(post(url("/a/b"), std::string("p0=") + tag, tag));
    deliver(4);
    ASSERT_EQ(receiver->seen.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(receiver->seen[i].tag, std::to_string(i + 1));
    EXPECT_EQ(order, (std::vector<std::string>{"p0=1", "p0=2", "p0=3", "p0=4"}));
}

// Success follows the status code alone: 200 succeeds even with an empty or truncated body, while
// 404 and 500 fail but still deliver their page. The error text stays empty in these cases,
// because the transfer itself worked.
struct FailureCase {
    const char* name;
    Reply reply;
    int code;  // 0: a refused connection, whose code is -1
    bool succeed;
    bool bodyEmpty;
    bool errorText;
};

TEST_F(CCHttpClientTest, EachKindOfAnswerReachesTheCallbackWithItsCodeBodyAndError) {
    const FailureCase cases[] = {
        {"empty body", Reply::emptyBody(), 200, true, true, false},
        {"server error page", Reply::httpError(500), 500, false, false, false},
        {"not found page", Reply::httpError(404), 404, false, false, false},
        {"truncated frame", Reply::ok(head(200)).truncatedTo(1), 200, true, false, false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver is shared by the cases, so earlier entries must go before the count of one
        // is checked.
        receiver->seen.clear();
        server.on("x", "y", c.reply);
        send(post(url("/x/y"), "p0=1"));
        deliver();
        ASSERT_EQ(receiver->seen.size(), 1u);
        EXPECT_EQ(receiver->seen[0].code, c.code);
        EXPECT_EQ(receiver->seen[0].succeed, c.succeed);
        EXPECT_EQ(receiver->seen[0].body.empty(), c.bodyEmpty);
        EXPECT_EQ(!receiver->seen[0].error.empty(), c.errorText);
    }
}

TEST_F(CCHttpClientTest, ATransferThatFailsBeforeAnyStatusAnswersMinusOneWithTheErrorText) {
    // Nothing listens on this port, so the connection is refused before there is a status code to
    // report.
    int port = GameServer::unusedPort();
    send(post("http://127.0.0.1:" + std::to_string(port) + "/meskw/a/b", "p0=1"));
    send(post("ftp://127.0.0.1/a", "p0=1"));  // only http and https are spoken
    deliver(2);
    ASSERT_EQ(receiver->seen.size(), 2u);
    for (const Seen& s : receiver->seen) {
        EXPECT_EQ(s.code, -1);
        EXPECT_FALSE(s.succeed);
        EXPECT_TRUE(s.body.empty());
        EXPECT_FALSE(s.error.empty());
        EXPECT_EQ(s.error.find("127.0.0.1"), std::string::npos) << "addresses stay out of logs: " << s.error;
    }
}

TEST_F(CCHttpClientTest, ReadTimeOutEndsAHeldReplyAsAFailedTransfer) {
    // The defaults can be checked here because TearDown destroys the client after each test, so a
    // time-out set elsewhere does not carry over.
    EXPECT_EQ(CCHttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(CCHttpClient::getInstance()->getTimeoutForRead(), 60);
    CCHttpClient::getInstance()->setTimeoutForRead(1);
    server.on("a", "b", Reply::headOnly(head(200)));
    // The server takes the request but keeps back its answer, so the connection succeeds and the
    // read time-out is what ends the transfer.
    server.holdReplies();
    send(post(url("/a/b"), "p0=1"));
    deliver();
    server.releaseReplies();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_EQ(receiver->seen[0].code, -1);
    EXPECT_TRUE(receiver->seen[0].body.empty());
    EXPECT_NE(receiver->seen[0].error.find("Timeout"), std::string::npos) << receiver->seen[0].error;
}

TEST_F(CCHttpClientTest, NothingIsDeliveredWhileTheDirectorIsPaused) {
    server.on("a", "b", Reply::headOnly(head(200)));
    send(post(url("/a/b"), "p0=1"));
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForReady(1, kCap));
    CCDirector::sharedDirector()->pause();
    // The answer is ready before the pause, so these frames show that delivery itself is held
    // back. The response is kept and arrives in the first frame after resume().
    driver.advanceFrames(3);
    EXPECT_TRUE(receiver->seen.empty());
    CCDirector::sharedDirector()->resume();
    driver.advanceFrames(1);
    EXPECT_EQ(receiver->seen.size(), 1u);
}

TEST_F(CCHttpClientTest, TheRequestKeepsItsTargetAliveUntilTheResponseIsDispatched) {
    bool gone = false;
    Receiver* closing = new Receiver(&gone);
    server.on("a", "b", Reply::headOnly(head(200)));
    CCHttpRequest* request = post(url("/a/b"), "p0=1");
    // Replaces the fixture's receiver as target. The request takes a reference, so the count is
    // two until the test releases its own and one while the transfer is in flight.
    request->setResponseCallback(closing, httpresponse_selector(Receiver::onResponse));
    send(request);
    closing->release();  // the screen closes while its request is in flight
    EXPECT_FALSE(gone);
    deliver();
    EXPECT_TRUE(gone) << "the target was not released with its request";
}

TEST_F(CCHttpClientTest, DestroyingTheClientDropsRequestsInFlightWithoutCallingThem) {
    bool gone = false;
    Receiver* target = new Receiver(&gone);
    server.on("a", "b", Reply::headOnly(head(200)));
    server.holdReplies();
    CCHttpRequest* request = post(url("/a/b"), "p0=1");
    request->setResponseCallback(target, httpresponse_selector(Receiver::onResponse));
    send(request);
    send(post(url("/a/b"), "p0=2"));
    // Makes sure the first request has reached the server. With its reply held back, the second is
    // still waiting behind it, so both states are covered by the destruction.
    ASSERT_TRUE(server.waitForRequests(1));
    target->release();
    CCHttpClient::destroyInstance();
    // Destroying the client must release the requests, and with them the target, before it
    // returns; no frame has run yet.
    EXPECT_TRUE(gone);
    server.releaseReplies();
    // Gives a late answer the chance to arrive; a callback for the second request would show up in
    // the receiver.
    driver.advanceFrames(2);
    EXPECT_TRUE(receiver->seen.empty());
}

TEST_F(CCHttpClientTest, ASendAfterAnEngineResetIsStillDelivered) {
    server.on("a", "b", Reply::headOnly(head(200)));
    send(post(url("/a/b"), "p0=1"));
    deliver();
    cocos2d::headless::TestDriver::resetEngine();  // drops every timer, the client's too
    // The client outlives the reset but has lost its timer, so sending has to set up delivery
    // again or this answer would stay ready and undelivered.
    send(post(url("/a/b"), "p0=2"));
    deliver();
    EXPECT_EQ(receiver->seen.size(), 2u);
}

TEST_F(CCHttpClientTest, GetRequestsUseTheGetMethod) {
    CCHttpRequest* request = post(url("/a/b"), "");
    // Overrides the POST set by the helper; the callback and headers stay as they were.
    request->setRequestType(CCHttpRequest::kHttpGet);
    send(request);
    deliver();
    ASSERT_EQ(receiver->seen.size(), 1u);
    EXPECT_EQ(receiver->seen[0].code, 405);  // the game server answers POST only
    EXPECT_EQ(server.requests().at(0).method, "GET");
}

}  // namespace
