// The hostile server: which replies turn into refusals inside the message or empty messages,
// and which go as they are, on their own and through a running server.
#include "Hostile.h"

#include "GameServerTestSupport.h"
#include "ReplyFrame.h"
#include "RunningServerTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wz::gameserver::hostileReply;
using wz::gameserver::Hostility;
using wz::gameserver::Reply;

SellItemResp sale(int money) {
    SellItemResp m;
    m.set_gainmoney(money);
    return m;
}

RespHead headWith(int result, const std::string& prompt) {
    RespHead h;
    h.set_result(result);
    if (!prompt.empty()) h.set_prompt(prompt);
    return h;
}

TEST(HostileReplyTest, OnlySuccessesWithAMessageChange) {
    Characters noResult;
    noResult.set_charid(5);
    struct Case {
        const char* name;
        Reply reply;
        Hostility mode;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"a success, refused", Reply::ok(sale(50)), Hostility::kRefuseInMessage, true},
        {"a success, emptied", Reply::ok(sale(50)), Hostility::kEmptyMessage, true},
        {"a message without result, refused", Reply::ok(noResult), Hostility::kRefuseInMessage, false},
        {"a message without result, emptied", Reply::ok(noResult), Hostility::kEmptyMessage, true},
        {"a refused header", Reply::failure(500, "busy"), Hostility::kRefuseInMessage, false},
        {"a refused header with a message", Reply::framed(headWith(500, "no"), sale(1)),
         Hostility::kEmptyMessage, false},
        {"a header alone", Reply::headOnly(headWith(200, "")), Hostility::kRefuseInMessage, false},
        {"an empty body", Reply::emptyBody(), Hostility::kEmptyMessage, false},
        {"an error page", Reply::httpError(500), Hostility::kRefuseInMessage, false},
        {"no header", Reply::headless(sale(5)), Hostility::kEmptyMessage, false},
        {"a cut frame", Reply::ok(sale(50)).truncatedTo(3), Hostility::kRefuseInMessage, false},
        {"no hostility", Reply::ok(sale(50)), Hostility::kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply out = hostileReply(c.reply, c.mode);
        EXPECT_EQ(out.body() != c.reply.body(), c.changes);
        EXPECT_EQ(out.status(), c.reply.status());
    }

    // What changes keeps the header and every other field.
    RespHead head;
    SellItemResp refused;
    const Reply prompted = Reply::framed(headWith(200, "ok"), sale(50));
    ASSERT_TRUE(gstest::decode(hostileReply(prompted, Hostility::kRefuseInMessage).body(), &head, &refused));
    EXPECT_EQ(head.result(), 200);
    EXPECT_EQ(head.prompt(), "ok");
    EXPECT_EQ(refused.result(), wz::gameserver::kHostileResult);
    EXPECT_EQ(refused.gainmoney(), 50);
    std::string headBytes, messageBytes;
    ASSERT_TRUE(wz::gameserver::splitReply(hostileReply(prompted, Hostility::kEmptyMessage).body(),
                                           &headBytes, &messageBytes));
    EXPECT_TRUE(messageBytes.empty());
    ASSERT_TRUE(head.ParseFromString(headBytes));
    EXPECT_EQ(head.result(), 200);
}

TEST(HostileReplyTest, TheModesHaveTheirCommandLineNames) {
    Hostility mode = Hostility::kNone;
    EXPECT_TRUE(wz::gameserver::parseHostility("refuse", &mode));
    EXPECT_EQ(mode, Hostility::kRefuseInMessage);
    EXPECT_TRUE(wz::gameserver::parseHostility("empty", &mode));
    EXPECT_EQ(mode, Hostility::kEmptyMessage);
    EXPECT_FALSE(wz::gameserver::parseHostility("nice", &mode));
    EXPECT_EQ(mode, Hostility::kEmptyMessage);
}

using HostileServerTest = gstest::RunningServerTest;

TEST_F(HostileServerTest, ThePickedActionsAnswerHostileAndTheOthersAsBefore) {
    server_.on("bag", "sell", Reply::ok(sale(40)));
    server_.on("bag", "buy", Reply::ok(sale(30)));
    server_.setHostility(Hostility::kRefuseInMessage,
                         [](const wz::gameserver::RecordedRequest& r) { return r.action == "sell"; });
    RespHead head;
    SellItemResp reply;
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1").body, &head, &reply));
    EXPECT_EQ(reply.result(), wz::gameserver::kHostileResult);
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/buy", "p0=1").body, &head, &reply));
    EXPECT_FALSE(reply.has_result());
    EXPECT_EQ(reply.gainmoney(), 30);

    server_.setHostility(Hostility::kNone);
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1").body, &head, &reply));
    EXPECT_FALSE(reply.has_result());
}

}  // namespace
