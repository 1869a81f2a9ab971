// The hostile run's watch: it finds a handler that acts on a refusal inside the message or
// copies what an empty message leaves out, and lets a handler that follows the reply rule pass.
#include "HostileWatch.h"

#include "ClientTestSupport.h"
#include "RequestCenter.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "network/CCHttpResponse.h"

#include <string>
#include <vector>

namespace {

using clienttest::ClientTest;
using clienttest::HostileWatch;
using wz::gameserver::Hostility;
using wz::gameserver::Reply;

// Handlers of a sale: one that keeps the rule, and two that do not.
class Seller : public cocos2d::CCObject {
public:
    // The kind picks the branch in onReply. kFollowsTheRule and kIgnoresResult share the last
    // branch and differ in the call that fills the reply: acceptReply for the first, parseMessage
    // for the second.
    enum Kind { kFollowsTheRule, kIgnoresResult, kCopiesTheCharacter, kChargesWhatItHolds };
    explicit Seller(Kind kind) : kind(kind) {}
    void onReply(cocos2d::extension::CCHttpClient*, cocos2d::extension::CCHttpResponse* response) {
        std::vector<char>* body = WzModel::replyBody(response);
        if (!body) return;
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        if (kind == kChargesWhatItHolds) {
            // Takes its own price and counts the day's use without asking what the reply says.
            SellItemResp reply;
            if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
                // The fixed price ignores the reply, so even a message with no fields takes gold
                // from 100 to 90 and the counter from 3 to 2. Index 0 exists because run() adds
                // one counter.
                login->mutable_characters()->set_gold(login->characters().gold() - 10);
                login->mutable_dailycounterlist(0)->set_value(login->dailycounterlist(0).value() - 1);
            }
        } else if (kind == kCopiesTheCharacter) {
            // The assignment replaces the whole character, so fields absent from the reply
            // overwrite the stored id 1234 and gold 100 with their defaults.
            LoginResp reply;
            if (WzModel::acceptReply(&reply, body, nullptr, 480, 320))
                *login->mutable_characters() = reply.characters();
        } else {
            SellItemResp reply;
            const bool ok = kind == kFollowsTheRule ? WzModel::acceptReply(&reply, body, nullptr, 480, 320)
                                                    : WzModel::parseMessage(&reply, body, nullptr, 480, 320);
            // The normal sale takes gold from 100 to 140. An accepted reply without gainmoney
            // leaves the balance as it was, which is why the rule-keeping handler passes the
            // empty-message runs.
            if (ok) login->mutable_characters()->set_gold(login->characters().gold() + reply.gainmoney());
        }
        WzLoading::stopLoading();
    }
    Kind kind;
};

class HostileWatchTest : public ClientTest {
protected:
    // Plays one sale from login to callback and returns what the watch found. The id, gold and
    // counter start nonzero so that a reset to defaults shows up as a change.
    std::vector<std::string> run(Hostility mode, Seller::Kind kind) {
        LoginResp login;
        login.mutable_characters()->set_charid(1234);
        login.mutable_characters()->set_gold(100);
        CharDailyCounter* resets = login.add_dailycounterlist();
        resets->set_id(1);
        resets->set_type(8);
        resets->set_value(3);
        resets->set_maxvalue(3);
        logIn(login);
        SellItemResp sale;
        sale.set_gainmoney(40);
        // The copying handler parses a LoginResp, so its scripted reply is a copy of the stored
        // login; unaltered, that reply would change nothing.
        LoginResp fresh = login;
        server.on("bag", "sell", kind == Seller::kCopiesTheCharacter ? Reply::ok(fresh) : Reply::ok(sale));
        server.setHostility(mode);
        // Built after the login is stored and before the sale is sent, so the whole exchange
        // happens while the watch exists.
        HostileWatch watch(mode, &wz::gameserver::afterLogIn);
        Seller* seller = new Seller(kind);
        RequestCenter::getSingleton()->sendSellGoods(seller, httpresponse_selector(Seller::onReply), "bag",
                                                     "sell", 3, 20002, 0, 1, 1001);
        deliver();
        // This reference is held until deliver() has returned, because onReply runs on the seller
        // during that call.
        seller->release();
        // Proves the reply was looked at; otherwise an empty list of findings could simply mean
        // that nothing was checked.
        EXPECT_EQ(watch.checked(), 1);
        return watch.findings();
    }
};

TEST_F(HostileWatchTest, ARefusalActedOnIsFoundAndOneKeptToIsNot) {
    const std::vector<std::string> faulty = run(Hostility::kRefuseInMessage, Seller::kIgnoresResult);
    // Stops the test here on a wrong count, since the next two lines index into the vector.
    ASSERT_EQ(faulty.size(), 2u);
    EXPECT_EQ(faulty[0], "bag/sell: a refusal inside the message changed the stored login");
    EXPECT_EQ(faulty[1], "bag/sell: a refusal inside the message showed no tip");
    EXPECT_TRUE(run(Hostility::kRefuseInMessage, Seller::kFollowsTheRule).empty());
}

TEST_F(HostileWatchTest, AnEmptyMessageCopiedOverTheCharacterIsFound) {
    EXPECT_EQ(run(Hostility::kEmptyMessage, Seller::kCopiesTheCharacter),
              (std::vector<std::string>{"bag/sell: an empty reply changed the character id",
                                        "bag/sell: an empty reply changed a currency"}));
    EXPECT_TRUE(run(Hostility::kEmptyMessage, Seller::kFollowsTheRule).empty());
}

TEST_F(HostileWatchTest, AnEmptyMessageThatChargesOrCountsIsFound) {
    EXPECT_EQ(run(Hostility::kEmptyMessage, Seller::kChargesWhatItHolds),
              (std::vector<std::string>{"bag/sell: an empty reply changed a currency",
                                        "bag/sell: an empty reply changed a daily counter"}));
}

}  // namespace
