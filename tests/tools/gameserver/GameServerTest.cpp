// The in-process game server over real HTTP on the loopback address.
#include "GameServer.h"

#include "GameServerTestSupport.h"
#include "RunningServerTest.h"
#include "ReplyFrame.h"
#include "ServerLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using gstest::Answer;
using wz::gameserver::GameServer;
using wz::gameserver::RecordedRequest;
using wz::gameserver::Reply;

// Gives these tests a suite name of their own; the running server_ and the logged() check come
// from the base class.
class GameServerTest : public gstest::RunningServerTest {};

// A sale reply whose money tells the tests which of several configured replies was served.
SellItemResp sale(int money) {
    SellItemResp m;
    m.set_gainmoney(money);
    m.set_currency(1);
    return m;
}

TEST_F(GameServerTest, FramedReplyRoundTripsAndRequestIsRecorded) {
    RecordedRequest seen;
    // The handler keeps a copy of what it was given, to be compared at the end with the request
    // the server recorded.
    server_.on("bag", "sell", [&](const RecordedRequest& r) {
        seen = r;
        return Reply::ok(sale(50));
    });
    // The last value mixes the cases that matter: raw UTF-8 bytes and "+" stay as they are, and
    // "%26" becomes "&" only after the split, so it does not begin a sixth field.
    const std::string body = "p0=1234&p1=3&p2=20002&p3=0&p4=\xe5\xb0\x8f+x%26y";
    const Answer a = gstest::post(server_.port(), "/meskw/bag/sell", body);
    ASSERT_TRUE(a.connected);
    EXPECT_EQ(a.status, 200);
    RespHead head;
    SellItemResp reply;
    ASSERT_TRUE(gstest::decode(a.body, &head, &reply));
    EXPECT_EQ(head.result(), 200);
    EXPECT_FALSE(head.has_prompt());
    EXPECT_EQ(reply.gainmoney(), 50);
    EXPECT_EQ(reply.currency(), 1);

    ASSERT_EQ(server_.requestCount(), 1u);
    const RecordedRequest r = server_.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/meskw/bag/sell");
    EXPECT_EQ(r.module, "bag");
    EXPECT_EQ(r.action, "sell");
    // The client sends this header as "version", so finding it under "Version" shows that the
    // lookup ignores case.
    EXPECT_EQ(r.header("Version"), "1.1");
    // httplib's server adds REMOTE_ADDR to the headers of a request by itself; the record must not
    // show it as something the client sent.
    EXPECT_FALSE(r.hasHeader("REMOTE_ADDR"));
    EXPECT_EQ(r.body, body);
    const std::vector<std::string> params = {"1234", "3", "20002", "0", "\xe5\xb0\x8f+x&y"};
    EXPECT_EQ(r.params, params);
    EXPECT_EQ(r.param(4), params[4]);
    // An index past the last value gives an empty optional, unlike a field sent with an empty
    // value.
    EXPECT_FALSE(r.param(5).has_value());
    EXPECT_EQ(seen.params, params) << "the handler sees the recorded request";
    EXPECT_TRUE(server_.waitForReplies(1));
}

TEST_F(GameServerTest, HeaderLineWithoutBlankAndRawBodyAreRecordedAsSent) {
    server_.on("user", "share", Reply::failure(200, ""));
    const std::string body = "p0=7&p1=\xe5\xb0\x8f";
    // Written by hand because an HTTP library would put a blank after "version:". Content-Length
    // counts bytes, not characters: 8 for "p0=7&p1=" and 3 for the one character behind it make
    // 11.
    const std::string request =
        "POST /meskw/user/share HTTP/1.1\r\nHost: 127.0.0.1\r\nversion:1.1\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    // Returns only when the server closes the connection, since the request itself does not ask
    // for that.
    const std::string reply = gstest::rawExchange(server_.port(), request);
    EXPECT_EQ(reply.compare(0, 15, "HTTP/1.1 200 OK"), 0) << reply;
    ASSERT_TRUE(server_.waitForRequests(1));
    const RecordedRequest r = server_.requests()[0];
    EXPECT_EQ(r.header("version"), "1.1");
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.param(1), "\xe5\xb0\x8f");
}

TEST_F(GameServerTest, FaultsReachTheClientAsConfigured) {
    RespHead badges;
    badges.set_result(200);
    HeadNum* n = badges.add_headnumlist();
    n->set_type(SOCIAL_NUM);
    n->set_num(2);
    GetServersResp servers;
    servers.set_result(0);
    servers.add_server()->set_id(1);

    struct Case {
        const char* name;
        Reply reply;
        int status;
        std::function<void(const std::string& body)> check;
    };
    // One row for each kind of reply, with the HTTP status it must arrive with. A failed header is
    // still HTTP 200, as the failure is inside the frame; only the error pages change the status.
    // Each check sees the body as the client received it.
    const std::vector<Case> cases = {
        {"empty body", Reply::emptyBody(), 200, [](const std::string& b) { EXPECT_TRUE(b.empty()); }},
        {"failed header with prompt", Reply::failure(500, "server busy"), 200,
         [](const std::string& b) {
             RespHead h;
             ASSERT_TRUE(gstest::decode(b, &h, nullptr));
             EXPECT_EQ(h.result(), 500);
             EXPECT_EQ(h.prompt(), "server busy");
         }},
        {"header only with badges", Reply::headOnly(badges), 200,
         [](const std::string& b) {
             RespHead h;
             ASSERT_TRUE(gstest::decode(b, &h, nullptr));
             ASSERT_EQ(h.headnumlist_size(), 1);
             EXPECT_EQ(h.headnumlist(0).type(), SOCIAL_NUM);
         }},
        {"truncated inside the header", Reply::ok(sale(9)).truncatedTo(3), 200,
         [](const std::string& b) {
             EXPECT_EQ(b.size(), 3u);
             std::string head, message;
             // Three bytes hold the two-byte header length and a single byte of the header, so the
             // frame announces more than it has and cannot be split.
             EXPECT_FALSE(wz::gameserver::splitReply(b, &head, &message));
         }},
        {"truncated to one byte", Reply::ok(sale(9)).truncatedTo(1), 200,
         [](const std::string& b) { EXPECT_EQ(b, std::string(1, '\0')); }},
        {"HTTP 500 page", Reply::httpError(), 500,
         [](const std::string& b) { EXPECT_NE(b.find("500"), std::string::npos); }},
        {"HTTP 503 page", Reply::httpError(503, "down"), 503,
         [](const std::string& b) { EXPECT_EQ(b, "down"); }},
        {"custom raw body",
         Reply::raw(std::string("\x00\x05"
                                "ab",
                                4)),
         200,
         [](const std::string& b) {
             // The literal is in two parts because a hex escape takes every hex digit that
             // follows: "\x05ab" would be read as one escape. The length 4 is needed as the first
             // byte is NUL.
             EXPECT_EQ(b, std::string("\x00\x05"
                                      "ab",
                                      4));
         }},
        {"headless message", Reply::headless(servers), 200,
         [](const std::string& b) {
             ASSERT_GE(b.size(), 2u);
             // A header length of zero fills the first two bytes, so the message starts at offset
             // 2.
             EXPECT_EQ(b.substr(0, 2), std::string(2, '\0'));
             GetServersResp m;
             ASSERT_TRUE(m.ParseFromString(b.substr(2)));
             EXPECT_EQ(m.server(0).id(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering the same action again replaces the reply of the row before, which lets all
        // rows share one server and one path.
        server_.on("bag", "sell", c.reply);
        const Answer a = gstest::post(server_.port(), "/meskw/bag/sell", "p0=1");
        ASSERT_TRUE(a.connected);
        EXPECT_EQ(a.status, c.status);
        c.check(a.body);
    }
    EXPECT_EQ(server_.requestCount(), cases.size());
}

TEST_F(GameServerTest, StoppedServerAndUnusedPortRefuseConnections) {
    server_.on("gate", "servers", Reply::failure(200, ""));
    // Kept before stop(), since port() returns 0 afterwards and the test needs the number both to
    // probe the closed port and to start on it again.
    const int port = server_.port();
    ASSERT_TRUE(gstest::post(port, "/meskw/gate/servers", "").connected);
    server_.stop();
    EXPECT_FALSE(server_.running());
    EXPECT_EQ(server_.port(), 0);
    EXPECT_FALSE(gstest::post(port, "/meskw/gate/servers", "").connected);

    const int unused = GameServer::unusedPort();
    ASSERT_GT(unused, 0);
    EXPECT_FALSE(gstest::post(unused, "/meskw/gate/servers", "").connected);

    // Started again, the same port serves once more, keeping the handlers and the record.
    ASSERT_TRUE(server_.start(port));
    EXPECT_EQ(server_.port(), port);
    EXPECT_TRUE(gstest::post(port, "/meskw/gate/servers", "").connected);
    // Two of the four posts were recorded, the first and the last. The two in between found nobody
    // listening and never reached the server.
    EXPECT_EQ(server_.requestCount(), 2u);
}

TEST_F(GameServerTest, StartFailsWhenRunningOrThePortIsTaken) {
    EXPECT_FALSE(server_.start());
    EXPECT_TRUE(logged("already listening"));
    GameServer second;
    // The first server still holds this port, so the bind fails, while 70000 is above the highest
    // port, 65535. Both return false and leave the second server not running.
    EXPECT_FALSE(second.start(server_.port()));
    EXPECT_FALSE(second.running());
    EXPECT_FALSE(second.start(70000));
    EXPECT_TRUE(logged("cannot listen"));
}

TEST_F(GameServerTest, HeldReplyStaysInFlightUntilReleased) {
    server_.on("bag", "sell", Reply::ok(sale(5)));
    server_.holdReplies();
    Answer a;
    // The post blocks until its reply arrives, so it needs its own thread; on the test's thread
    // releaseReplies() would never be reached.
    std::thread client([&] { a = gstest::post(server_.port(), "/meskw/bag/sell", "p0=1"); });
    // Without this wait the next check would prove nothing, as there would be no reply either if
    // the request had not arrived yet.
    ASSERT_TRUE(server_.waitForRequests(1));
    // A time-out of zero makes this a look at the present count instead of a wait.
    EXPECT_FALSE(server_.waitForReplies(1, std::chrono::milliseconds(0)));
    server_.releaseReplies();
    // The client thread writes `a`, so it may be read only after the join.
    client.join();
    ASSERT_TRUE(a.connected);
    RespHead head;
    SellItemResp m;
    ASSERT_TRUE(gstest::decode(a.body, &head, &m));
    EXPECT_EQ(m.gainmoney(), 5);
    EXPECT_TRUE(server_.waitForReplies(1));
}

TEST_F(GameServerTest, DelayedReplyArrivesWholeAndStopCutsTheWaitShort) {
    server_.on("bag", "sell", Reply::ok(sale(6)).delayedBy(std::chrono::milliseconds(20)));
    const Answer quick = gstest::post(server_.port(), "/meskw/bag/sell", "p0=1");
    RespHead head;
    SellItemResp m;
    ASSERT_TRUE(gstest::decode(quick.body, &head, &m));
    EXPECT_EQ(m.gainmoney(), 6);

    // A wait far longer than the test's time-out: only stop() can end it.
    server_.on("bag", "sell", Reply::ok(sale(7)).delayedBy(std::chrono::hours(1)));
    Answer slow;
    std::thread client([&] { slow = gstest::post(server_.port(), "/meskw/bag/sell", "p0=1"); });
    // The count includes the quick request, hence 2. Stopping before the slow one has arrived
    // could refuse its connection instead of cutting its delay short.
    ASSERT_TRUE(server_.waitForRequests(2));
    server_.stop();
    client.join();
    // Stopping ends the delay but does not drop the reply: the client still gets the whole frame.
    ASSERT_TRUE(slow.connected);
    ASSERT_TRUE(gstest::decode(slow.body, &head, &m));
    EXPECT_EQ(m.gainmoney(), 7);
}

TEST_F(GameServerTest, SequenceServesRepliesInTurnThenRepeatsTheLast) {
    std::vector<Reply> replies;
    for (int money : {1, 2, 3}) replies.push_back(Reply::ok(sale(money)));
    server_.onSequence("bag", "sell", replies);
    std::vector<int> served;
    // Five requests meet three replies: the first three take 1, 2 and 3, and the remaining two get
    // 3 again.
    for (int i = 0; i < 5; ++i) {
        const Answer a = gstest::post(server_.port(), "/meskw/bag/sell", "p0=1");
        RespHead head;
        SellItemResp m;
        ASSERT_TRUE(gstest::decode(a.body, &head, &m));
        served.push_back(m.gainmoney());
    }
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3, 3, 3}));

    // An empty sequence leaves the action unknown.
    server_.onSequence("bag", "sell", {});
    RespHead head;
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1").body, &head, nullptr));
    EXPECT_EQ(head.result(), wz::gameserver::kResultUnknownAction);
}

TEST_F(GameServerTest, UnknownActionsAndForeignPathsAreAnsweredAndRecorded) {
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* prompt;  // null: not a framed reply
    };
    // A POST to /meskw/ with exactly two plain segments counts as a game request and gets a framed
    // reply under HTTP 200, even with no handler. A wrong number of segments, an escaped ".." or
    // another prefix gives a plain 404, and GET on a game path gives 405.
    const std::vector<Case> cases = {
        {"POST", "/meskw/user/nosuch", 200, "unknown action user/nosuch"},
        {"POST", "/meskw/social/startRob", 200, "unknown action social/startRob"},
        {"POST", "/meskw/user", 404, nullptr},
        {"POST", "/meskw/user/a/b", 404, nullptr},
        {"POST", "/meskw/%2E%2E/login", 404, nullptr},
        {"POST", "/other/user/login", 404, nullptr},
        {"GET", "/meskw/user/loginByPPToken", 405, nullptr},
        {"GET", "/", 404, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const Answer a = std::string(c.method) == "GET" ? gstest::get(server_.port(), c.path)
                                                        : gstest::post(server_.port(), c.path, "p0=1");
        ASSERT_TRUE(a.connected);
        EXPECT_EQ(a.status, c.status);
        if (c.prompt) {
            RespHead head;
            ASSERT_TRUE(gstest::decode(a.body, &head, nullptr));
            EXPECT_EQ(head.result(), wz::gameserver::kResultUnknownAction);
            EXPECT_EQ(head.prompt(), c.prompt);
        }
    }
    // All eight requests are recorded, also those turned away with 404 or 405, but only the first
    // two appear as unanswered below.
    EXPECT_EQ(server_.requestCount(), cases.size());
    EXPECT_TRUE(logged("unknown action user/nosuch"));
    // Only the game requests without a handler count as unanswered; a clear forgets them.
    std::vector<std::string> unanswered;
    for (const RecordedRequest& r : server_.unanswered()) unanswered.push_back(r.path);
    EXPECT_EQ(unanswered, (std::vector<std::string>{"/meskw/user/nosuch", "/meskw/social/startRob"}));
    server_.clearRequests();
    EXPECT_TRUE(server_.unanswered().empty());
}

TEST_F(GameServerTest, FailingHandlerGivesHttp500AndServingGoesOn) {
    server_.on("bag", "sell", [](const RecordedRequest& r) -> Reply {
        // param() returns an optional, so a request without p1 would simply compare unequal and
        // take the normal path.
        if (r.param(1) == std::string("boom")) throw std::runtime_error("no stock");
        return Reply::ok(sale(1));
    });
    // The exception ends as HTTP 500 for this one client and its text goes to the log. The second
    // post shows that the handler is still in place and usable.
    EXPECT_EQ(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1&p1=boom").status, 500);
    EXPECT_TRUE(logged("no stock"));
    EXPECT_EQ(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1&p1=ok").status, 200);
}

TEST_F(GameServerTest, MalformedBodyIsKeptAndLogged) {
    server_.on("bag", "sell", Reply::ok(sale(1)));
    const Answer a = gstest::post(server_.port(), "/meskw/bag/sell", "p0=%zz&p1");
    EXPECT_EQ(a.status, 200);
    const RecordedRequest r = server_.requests().at(0);
    // "%zz" is kept as raw text and "p1" without "=" counts as an empty value, so the handler
    // still gets both positions and the reply is a normal one.
    EXPECT_EQ(r.params, (std::vector<std::string>{"%zz", ""}));
    EXPECT_TRUE(logged("that start no escape"));
}

TEST_F(GameServerTest, ConcurrentRequestsAreEachRecordedOnce) {
    server_.on("bag", "sell", Reply::ok(sale(1)));
    constexpr int kClients = 16;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            // Each client sends its own number as p0, which makes a lost or overwritten record
            // visible: the set of ids below would then hold fewer than 16.
            if (gstest::post(server_.port(), "/meskw/bag/sell", "p0=" + std::to_string(i)).status == 200)
                ++answered;
        });
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(answered, kClients);
    ASSERT_TRUE(server_.waitForRequests(kClients));
    std::set<std::string> ids;
    for (const RecordedRequest& r : server_.requests()) ids.insert(r.params.at(0));
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kClients));
}

TEST_F(GameServerTest, WaitingCountsFromTheLastClearAndObserverSeesEachRequest) {
    std::vector<std::string> observed;
    std::mutex observedMutex;
    // The observer may run on another thread than the test, so both sides take the mutex. It
    // refers to locals of this test, so no request may come in after the test has returned.
    server_.setObserver([&](const RecordedRequest& r) {
        std::lock_guard<std::mutex> lock(observedMutex);
        observed.push_back(r.logLine());
    });
    server_.on("user", "loginByPPToken", Reply::failure(200, ""));
    EXPECT_FALSE(server_.waitForRequests(1, std::chrono::milliseconds(0)));
    gstest::post(server_.port(), "/meskw/user/loginByPPToken", "p0=3&p1=secret-token");
    // No waiting is needed here: the request is recorded before its reply goes out, and the post
    // has already returned.
    EXPECT_TRUE(server_.waitForRequests(1, std::chrono::milliseconds(0)));
    // The reply is counted once written, which may be just after the client has read it.
    EXPECT_TRUE(server_.waitForReplies(1, std::chrono::seconds(10)));
    server_.clearRequests();
    EXPECT_EQ(server_.requestCount(), 0u);
    // The clear sets both counts back to zero, so the earlier request and its reply no longer
    // satisfy a wait for one.
    EXPECT_FALSE(server_.waitForRequests(1, std::chrono::milliseconds(0)));
    EXPECT_FALSE(server_.waitForReplies(1, std::chrono::milliseconds(0)));

    std::lock_guard<std::mutex> lock(observedMutex);
    // The observer's own list is not touched by clearRequests(), so the line from before the clear
    // is still there.
    ASSERT_EQ(observed.size(), 1u);
    // The login token never reaches a log line.
    EXPECT_EQ(observed[0], "POST /meskw/user/loginByPPToken p0=3 p1=***");
}

}  // namespace
