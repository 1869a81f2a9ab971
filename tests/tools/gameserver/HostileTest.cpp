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

// An empty prompt leaves the field unset, which is not the same on the wire as a prompt set to "".
RespHead headWith(int result, const std::string& prompt) {
    RespHead h;
    h.set_result(result);
    if (!prompt.empty()) h.set_prompt(prompt);
    return h;
}

TEST(HostileReplyTest, OnlySuccessesWithAMessageChange) {
    // This message type offers no result field, so a refusal has nowhere to go and the reply stays
    // as it is; emptying it works all the same.
    Characters noResult;
    noResult.set_charid(5);
    struct Case {
        const char* name;
        Reply reply;
        Hostility mode;
        bool changes;
    };
    // A reply changes only if it is a whole frame with result 200 in the header and a message
    // behind it. Each unchanged row breaks one of these conditions, apart from the message without
    // a result field and the last row, where the mode itself asks for nothing.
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
        // Comparing the raw bytes also catches a change in fields that the test does not name. The
        // HTTP status must stay the same in every row, changed or not.
        EXPECT_EQ(out.body() != c.reply.body(), c.changes);
        EXPECT_EQ(out.status(), c.reply.status());
    }

    // What changes keeps the header and every other field.
    RespHead head;
    SellItemResp refused;
    // Carries a prompt and a gain, so that the checks below can tell a reply edited in place from
    // one built anew.
    const Reply prompted = Reply::framed(headWith(200, "ok"), sale(50));
    ASSERT_TRUE(gstest::decode(hostileReply(prompted, Hostility::kRefuseInMessage).body(), &head, &refused));
    EXPECT_EQ(head.result(), 200);
    EXPECT_EQ(head.prompt(), "ok");
    EXPECT_EQ(refused.result(), wz::gameserver::kHostileResult);
    EXPECT_EQ(refused.gainmoney(), 50);
    std::string headBytes, messageBytes;
    ASSERT_TRUE(wz::gameserver::splitReply(hostileReply(prompted, Hostility::kEmptyMessage).body(),
                                           &headBytes, &messageBytes));
    // The emptied reply is still a valid frame: the header is intact and zero message bytes follow
    // it.
    EXPECT_TRUE(messageBytes.empty());
    ASSERT_TRUE(head.ParseFromString(headBytes));
    EXPECT_EQ(head.result(), 200);
}

// Another record: every id a reply names (a field "id" or "...Id", in the message and the
// records it carries) names the neighbour record, one the player likely holds, or a record
// nobody holds; other fields and zero ids stay.
TEST(HostileReplyTest, IdsNameAnotherRecordStoredOrNot) {
    // The ids sit at different depths on purpose: in a record within a record, in a repeated
    // record and, in the second message, at the top level. Level, slot and gold lie beside them as
    // numbers that must not move.
    EquipResp equip;
    equip.set_result(0);
    Robot* hero = equip.mutable_robot()->mutable_robot();
    hero->set_id(11);
    hero->set_charid(10001);
    hero->set_robotid(1);
    hero->set_level(5);
    // A bare list of numbers; its field name is not of the "id" or "...Id" form, so 501 is left
    // alone in both modes.
    equip.mutable_robot()->add_equips(501);
    Equip* piece = equip.add_equip();
    piece->set_id(502);
    piece->set_robotid(11);
    piece->set_equipid(1002);
    piece->set_slot(2);
    EndFightResp end;
    end.set_fightid(7001);
    end.set_gold(150);
    end.mutable_character()->set_charid(10001);
    end.mutable_character()->set_gold(12900);
    // Both modes add a fixed offset to each id. Hero 11 becomes 12 with the first and 11 +
    // kHostileIdOffset with the second, and the same holds for its character, 10001.
    struct Case {
        Hostility mode;
        int offset;
    } cases[] = {{Hostility::kOtherRecord, 1}, {Hostility::kUnknownRecord, wz::gameserver::kHostileIdOffset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        RespHead head;
        EquipResp changed;
        ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(equip), c.mode).body(), &head, &changed));
        EXPECT_EQ(head.result(), 200);
        EXPECT_EQ(changed.result(), 0);
        EXPECT_EQ(changed.robot().robot().id(), 11 + c.offset);
        EXPECT_EQ(changed.robot().robot().charid(), 10001 + c.offset);
        EXPECT_EQ(changed.robot().robot().robotid(), 1 + c.offset);
        EXPECT_EQ(changed.robot().robot().level(), 5);
        EXPECT_EQ(changed.robot().equips(0), 501) << "a list of ids stays";
        EXPECT_EQ(changed.equip(0).id(), 502 + c.offset);
        // The piece refers to its hero by this id. It moves by the same offset as the hero's own
        // id, so the two still match within the reply.
        EXPECT_EQ(changed.equip(0).robotid(), 11 + c.offset);
        EXPECT_EQ(changed.equip(0).slot(), 2);
        EndFightResp other;
        ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(end), c.mode).body(), &head, &other));
        EXPECT_EQ(other.fightid(), 7001 + c.offset);
        EXPECT_EQ(other.character().charid(), 10001 + c.offset);
        EXPECT_EQ(other.gold(), 150);
        // Walking through the message must not create the sub-records it looks into; one that was
        // unset stays unset.
        EXPECT_FALSE(other.has_wininfo()) << "no record is made up";
    }
    // A reply that names no record goes as it is.
    EXPECT_EQ(hostileReply(Reply::ok(sale(50)), Hostility::kOtherRecord).body(), Reply::ok(sale(50)).body());
}

// Without its charge: the cost, price, currency and balance fields go, a character's balances
// among them; what the reply gives stays.
TEST(HostileReplyTest, NoChargeDropsCostPriceCurrencyAndBalances) {
    BuyGoodsResp bought;
    bought.mutable_award()->set_awardtype(AWARD_GOLD);
    bought.mutable_award()->set_awardnum(1000);
    bought.set_currency(2);
    bought.set_price(10);
    VisitResp home;
    // A cost and a count with similar names: extrarobcost has to go while robcount stays, so a
    // match on "rob" alone would be too wide.
    home.set_extrarobcost(10);
    home.set_currency(2);
    home.set_robcount(2);
    EndFightResp end;
    // The same field name has two meanings here. Gold at the top level is what the fight gave,
    // 150, and stays; gold in the character is the balance, 12900, and goes.
    end.set_gold(150);
    end.mutable_character()->set_gold(12900);
    end.mutable_character()->set_lancoin(75);
    end.mutable_character()->set_robcoin(20);
    end.mutable_character()->set_level(12);
    UserExchangeResp exchange;
    // In this message the balances stand at the top level, under names that differ from those in
    // the character record.
    exchange.set_userlan(70);
    exchange.set_usergold(13500);
    RespHead head;
    BuyGoodsResp free;
    ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(bought), Hostility::kNoCharge).body(), &head, &free));
    // The has_ calls tell a removed field from one set to zero; the getters would return the
    // default for both.
    EXPECT_FALSE(free.has_price());
    EXPECT_FALSE(free.has_currency());
    EXPECT_EQ(free.award().awardnum(), 1000) << "the gain stays";
    VisitResp cheap;
    ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(home), Hostility::kNoCharge).body(), &head, &cheap));
    EXPECT_FALSE(cheap.has_extrarobcost());
    EXPECT_FALSE(cheap.has_currency());
    EXPECT_EQ(cheap.robcount(), 2);
    EndFightResp poor;
    ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(end), Hostility::kNoCharge).body(), &head, &poor));
    EXPECT_EQ(poor.gold(), 150) << "the fight's gain stays";
    EXPECT_FALSE(poor.character().has_gold());
    EXPECT_FALSE(poor.character().has_lancoin());
    EXPECT_FALSE(poor.character().has_robcoin());
    EXPECT_EQ(poor.character().level(), 12);
    UserExchangeResp none;
    ASSERT_TRUE(gstest::decode(hostileReply(Reply::ok(exchange), Hostility::kNoCharge).body(), &head, &none));
    EXPECT_FALSE(none.has_userlan());
    EXPECT_FALSE(none.has_usergold());
}

TEST(HostileReplyTest, TheModesHaveTheirCommandLineNames) {
    // One variable goes through all the calls, so each check also shows that the name before it
    // did not stick.
    Hostility mode = Hostility::kNone;
    EXPECT_TRUE(wz::gameserver::parseHostility("refuse", &mode));
    EXPECT_EQ(mode, Hostility::kRefuseInMessage);
    EXPECT_TRUE(wz::gameserver::parseHostility("empty", &mode));
    EXPECT_EQ(mode, Hostility::kEmptyMessage);
    struct Name {
        const char* name;
        Hostility mode;
    } names[] = {{"other", Hostility::kOtherRecord},
                 {"unknown", Hostility::kUnknownRecord},
                 {"nocharge", Hostility::kNoCharge}};
    for (const Name& n : names) {
        EXPECT_TRUE(wz::gameserver::parseHostility(n.name, &mode)) << n.name;
        EXPECT_EQ(mode, n.mode) << n.name;
    }
    EXPECT_FALSE(wz::gameserver::parseHostility("nice", &mode));
    // An unknown name returns false and leaves the output alone: it still holds the mode of the
    // last name in the loop.
    EXPECT_EQ(mode, Hostility::kNoCharge);
}

using HostileServerTest = gstest::RunningServerTest;

TEST_F(HostileServerTest, ThePickedActionsAnswerHostileAndTheOthersAsBefore) {
    server_.on("bag", "sell", Reply::ok(sale(40)));
    server_.on("bag", "buy", Reply::ok(sale(30)));
    // The predicate is asked about the recorded request, so hostility can be limited to single
    // actions: "sell" is refused, while "buy" passes through the same server unchanged.
    server_.setHostility(Hostility::kRefuseInMessage,
                         [](const wz::gameserver::RecordedRequest& r) { return r.action == "sell"; });
    RespHead head;
    SellItemResp reply;
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1").body, &head, &reply));
    EXPECT_EQ(reply.result(), wz::gameserver::kHostileResult);
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/buy", "p0=1").body, &head, &reply));
    // `reply` still held the refusal from the sale; decode clears it before parsing, so a result
    // found here could only come from this answer.
    EXPECT_FALSE(reply.has_result());
    EXPECT_EQ(reply.gainmoney(), 30);

    // Turning hostility off works while the server runs. The registered reply was never altered,
    // so the same sale comes back without a result.
    server_.setHostility(Hostility::kNone);
    ASSERT_TRUE(gstest::decode(gstest::post(server_.port(), "/meskw/bag/sell", "p0=1").body, &head, &reply));
    EXPECT_FALSE(reply.has_result());
}

}  // namespace
