// The catalogue of server actions: each of the 72 actions sent through the function the
// screens use for it, with its values and tag, answered by the local server with its reply
// message, and that reply decoded as the screen decodes it.
#include "ClientTestSupport.h"
#include "RequestCenter.h"
#include "WzModel.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using clienttest::ClientTest;
using clienttest::Recorder;
using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using wz::gameserver::Reply;

using Send = std::function<void(RequestCenter*, Recorder*, RequestCenter::Callback)>;

// What the screen decodes: a message type, or the header alone.
const char* const kHeaderOnly = "";
// gm/read: the reply is not decoded at all.
const char* const kNotDecoded = nullptr;

// One row of the table. The name and reply set up the server before send runs; params, tag and
// reply are then compared with what was recorded. A null reply and an empty one mean different
// things, so code that reads the field has to test the pointer first.
struct Action {
    // A note may follow the route after a space, as in "social/startRob (raid)". The test cuts the
    // name at the first space, so the route itself can't contain one.
    const char* name;  // module/action
    // Runs the call with the request center, the recorder as its target and the callback to invoke
    // on it.
    Send send;
    // Compared as a whole list, so a missing, extra or reordered value fails the row.
    std::vector<std::string> params;  // all of them, p0 first
    // Compared with the tag on the request that comes back with the response. It is empty for the
    // calls that pass no tag.
    const char* tag;
    const char* reply;
};

// The logged-in character as text, expected as p0 in the rows whose request carries it. It has to
// stay equal to the id the test passes to logIn.
const std::string kId = "1234";

// Builds the table from three helpers for senders that share a signature, plus a lambda for each
// call with arguments of its own. Nothing is sent here: each row only stores a function for the
// test to run later.
std::vector<Action> catalogue() {
    using RC = RequestCenter;
    using CB = RequestCenter::Callback;
    // Makes a sender for the functions that take only a route, chosen by name. sendQuitFormation
    // is the final branch and its name is not compared, so a further function needs its own
    // comparison ahead of it or its rows would go out through sendQuitFormation.
    auto only = [](const char* sender, const char* module, const char* action) -> Send {
        // The sender runs after this helper has returned, so it owns copies of the text.
        std::string s = sender, m = module, a = action;
        return [s, m, a](RC* c, Recorder* t, CB cb) {
            // One pointer type covers all seven functions because they have the same parameters.
            // The choice is made again on each run of the sender.
            void (RC::*f)(RC::Target, CB, const char*, const char*) =
                s == "sendOnlyLabelInfo"    ? &RC::sendOnlyLabelInfo
                : s == "sendGetFriendList"  ? &RC::sendGetFriendList
                : s == "sendGetSummonInfo"  ? &RC::sendGetSummonInfo
                : s == "sendCheckInfo"      ? &RC::sendCheckInfo
                : s == "sendCollectionInfo" ? &RC::sendCollectionInfo
                : s == "sendSosInfo"        ? &RC::sendSosInfo
                                            : &RC::sendQuitFormation;
            (c->*f)(t, cb, m.c_str(), a.c_str());
        };
    };
    // Takes the member function itself, since several functions share the form of a route plus one
    // int. With "shop", "buy" and 41 the row expects "1234" and then "41".
    auto oneInt = [](void (RC::*f)(RC::Target, CB, const char*, const char*, int), const char* module,
                     const char* action, int v) -> Send {
        std::string m = module, a = action;
        // Captures by value, because f, v and the two strings are locals that are gone by the time
        // the sender runs.
        return [=](RC* c, Recorder* t, CB cb) { (c->*f)(t, cb, m.c_str(), a.c_str(), v); };
    };
    // Fixed to sendtwoIntLabelInfo, with x sent ahead of y: "hero", "upgrade", 11 and 20007 are
    // expected as "1234", "11", "20007".
    auto twoInts = [](const char* module, const char* action, int x, int y) -> Send {
        std::string m = module, a = action;
        return [=](RC* c, Recorder* t, CB cb) { c->sendtwoIntLabelInfo(t, cb, m.c_str(), a.c_str(), x, y); };
    };
    // There are 74 rows for 72 routes: social/startRob and bag/sell appear twice with different
    // arguments, the second time with a note in brackets. The rows run in this order within one
    // login.
    return {
        {"gate/servers",
         [](RC* c, Recorder* t, CB cb) { c->sendServerLisetInfo(t, cb); },
         {},
         "",
         "GetServersResp"},
        {"user/createByAccountId",
         [](RC* c, Recorder* t, CB cb) { c->sendCreateUserName(t, cb, 2, 88, 1, "小明"); },
         {"2", "88", "1", "小明"},
         "",
         "LoginResp"},
        {"user/loginByPPToken",
         [](RC* c, Recorder* t, CB cb) {
             // The null last argument adds no value, so just "2" and "tok" are expected. An empty
             // string is different: in user/bindWeibo the "" is expected as a parameter in its own
             // place.
             c->sendPlatformLogin(t, cb, "user", "loginByPPToken", 2, "tok", nullptr);
         },
         {"2", "tok"},
         "",
         "LoginResp"},
        {"user/createAccountByWeiboId",
         [](RC* c, Recorder* t, CB cb) {
             // The character id is not part of this request even though the test is logged in, so
             // "555" is p0.
             c->sendWeiboCreate(t, cb, "user", "createAccountByWeiboId", "555");
         },
         {"555"},
         "",
         kHeaderOnly},
        {"user/bindWeibo",
         [](RC* c, Recorder* t, CB cb) { c->sendWeiboBind(t, cb, "user", "bindWeibo", "555", "", "dev-1"); },
         {"555", "", "dev-1"},
         "",
         kHeaderOnly},
        {"user/share", only("sendOnlyLabelInfo", "user", "share"), {kId}, "", kHeaderOnly},
        {"social/reqList", only("sendOnlyLabelInfo", "social", "reqList"), {kId}, "", "FriendRequestsResp"},
        {"online/timereward",
         only("sendOnlyLabelInfo", "online", "timereward"),
         {kId},
         "",
         "OnlineTimeReward"},
        {"social/friends", only("sendOnlyLabelInfo", "social", "friends"), {kId}, "", "GetRankingResp"},
        {"social/robTargets",
         only("sendOnlyLabelInfo", "social", "robTargets"),
         {kId},
         "",
         "SocialFindRobTargetResp"},
        {"social/references", only("sendOnlyLabelInfo", "social", "references"), {kId}, "", "GetSearchResp"},
        {"social/listGifts", only("sendOnlyLabelInfo", "social", "listGifts"), {kId}, "", "VisitsResp"},
        {"social/listVisits", only("sendOnlyLabelInfo", "social", "listVisits"), {kId}, "", "VisitsResp"},
        {"social/resetRobCD",
         only("sendOnlyLabelInfo", "social", "resetRobCD"),
         {kId},
         "",
         "SocialFindRobTargetResp"},
        {"event/data", only("sendOnlyLabelInfo", "event", "data"), {kId}, "", "EventDataResp"},
        {"event/showUpgradeLv",
         only("sendOnlyLabelInfo", "event", "showUpgradeLv"),
         {kId},
         "",
         "EventUpgradeResp"},
        {"event/gainUpgradeLv",
         only("sendOnlyLabelInfo", "event", "gainUpgradeLv"),
         {kId},
         "",
         "EventUpgradeResp"},
        {"shopevent/time", only("sendOnlyLabelInfo", "shopevent", "time"), {kId}, "", "ShopEventTimeResp"},
        {"firstevent/reward",
         only("sendOnlyLabelInfo", "firstevent", "reward"),
         {kId},
         "",
         "FirstPayEventResp"},
        {"scene/getFriends", only("sendGetFriendList", "scene", "getFriends"), {kId}, "", "GetFriendsResp"},
        {"lab/previousRefresh",
         only("sendGetSummonInfo", "lab", "previousRefresh"),
         {kId},
         "",
         "PreviousRefreshResp"},
        {"user/signStatus", only("sendCheckInfo", "user", "signStatus"), {kId}, "", "GetSignStatusResp"},
        {"user/sign", only("sendCheckInfo", "user", "sign"), {kId}, "", "UserSignResp"},
        {"collection/status",
         only("sendCollectionInfo", "collection", "status"),
         {kId},
         "",
         "GetCollectionResp"},
        {"sos/status", only("sendSosInfo", "sos", "status"), {kId}, "", "GetSosStatusResp"},
        {"user/energyCD", only("sendQuitFormation", "user", "energyCD"), {kId}, "", "CharEnergyCDResp"},
        {"shop/goodslist",
         oneInt(&RC::sendoneIntLabelInfo, "shop", "goodslist", 0),
         {kId, "0"},
         "",
         "GoodsShopResp"},
        {"shop/resetCD",
         oneInt(&RC::sendoneIntLabelInfo, "shop", "resetCD", 2),
         {kId, "2"},
         "",
         "GoodsShopResp"},
        {"shop/buy", oneInt(&RC::sendoneIntLabelInfo, "shop", "buy", 41), {kId, "41"}, "", "BuyGoodsResp"},
        {"equip/resetAttr",
         oneInt(&RC::sendoneIntLabelInfo, "equip", "resetAttr", 7001),
         {kId, "7001"},
         "",
         "EquipResetAttrResp"},
        {"hero/leader",
         oneInt(&RC::sendoneIntLabelInfo, "hero", "leader", 11),
         {kId, "11"},
         "",
         "HeroLeaderResp"},
        {"online/goldCollect",
         oneInt(&RC::sendoneIntLabelInfo, "online", "goldCollect", 6),
         {kId, "6"},
         "",
         "GoldCollectionResp"},
        {"elite/fightTimes",
         oneInt(&RC::sendoneIntLabelInfo, "elite", "fightTimes", 3),
         {kId, "3"},
         "",
         "EliteFightTimesResp"},
        {"social/addFriend",
         oneInt(&RC::sendoneIntLabelInfo, "social", "addFriend", 99),
         {kId, "99"},
         "",
         "AddFriendResp"},
        {"social/refuseFriend",
         oneInt(&RC::sendoneIntLabelInfo, "social", "refuseFriend", 99),
         {kId, "99"},
         "",
         "AddFriendResp"},
        {"social/applyFriend",
         oneInt(&RC::sendoneIntLabelInfo, "social", "applyFriend", 98),
         {kId, "98"},
         "",
         "AddFriendResp"},
        {"social/visit",
         oneInt(&RC::sendoneIntLabelInfo, "social", "visit", 98),
         {kId, "98"},
         "",
         "VisitResp"},
        {"social/break",
         oneInt(&RC::sendoneIntLabelInfo, "social", "break", 98),
         {kId, "98"},
         "",
         "BreakResp"},
        {"social/heart",
         oneInt(&RC::sendoneIntLabelInfo, "social", "heart", 98),
         {kId, "98"},
         "",
         "SendGiftResp"},
        {"social/shit",
         oneInt(&RC::sendoneIntLabelInfo, "social", "shit", 98),
         {kId, "98"},
         "",
         "SendGiftResp"},
        {"social/startRob",
         oneInt(&RC::sendoneIntLabelInfo, "social", "startRob", 98),
         {kId, "98"},
         "",
         "StartRobResp"},
        {"social/receive",
         oneInt(&RC::sendoneIntLabelInfo, "social", "receive", 5),
         {kId, "5"},
         "",
         "ReceiveGiftResp"},
        {"hero/upgrade", twoInts("hero", "upgrade", 11, 20007), {kId, "11", "20007"}, "", "UpgradeResp"},
        {"elite/reset", twoInts("elite", "reset", 3, 2), {kId, "3", "2"}, "", kHeaderOnly},
        {"scene/receiveStarsAward",
         twoInts("scene", "receiveStarsAward", 3, 2),
         {kId, "3", "2"},
         "",
         "ReceiveAwardResp"},
        {"social/gift", twoInts("social", "gift", 98, 7), {kId, "98", "7"}, "", "SendGiftResp"},
        {"social/startRob (raid)",
         twoInts("social", "startRob", 98, 1),
         {kId, "98", "1"},
         "",
         "StartRobResp"},
        {"social/search",
         [](RC* c, Recorder* t, CB cb) { c->sendOneStrLabelInfo(t, cb, "social", "search", "a&b=c"); },
         {kId, "a&b=c"},
         "",
         "GetSearchResp"},
        {"hero/equip",
         [](RC* c, Recorder* t, CB cb) { c->sendequipHero(t, cb, "hero", "equip", 11, "1,2,0,0,5"); },
         {kId, "11", "1,2,0,0,5"},
         "",
         "EquipResp"},
        {"hero/decompose",
         oneInt(&RC::sendSellHero, "hero", "decompose", 11),
         {kId, "11"},
         "",
         "HeroDecomposeResp"},
        {"hero/quitArmy", oneInt(&RC::sendquitArmy, "hero", "quitArmy", 11), {kId, "11"}, "", "JoinArmyResp"},
        {"hero/joinArmy", oneInt(&RC::sendjoinArmy, "hero", "joinArmy", 11), {kId, "11"}, "", "JoinArmyResp"},
        {"hero/evolve", oneInt(&RC::sendevolveHero, "hero", "evolve", 11), {kId, "11"}, "", "EvolveResp"},
        {"lab/refreshHero",
         oneInt(&RC::sendRefreshInfo, "lab", "refreshHero", 3),
         {kId, "3"},
         "",
         "RefreshHeroResp"},
        {"lab/produce", oneInt(&RC::sendBuyHeroInfo, "lab", "produce", 2), {kId, "2"}, "", "ProduceResp"},
        {"sos/getNpc", oneInt(&RC::sendSosBuyOrBattleInfo, "sos", "getNpc", 4), {kId, "4"}, "", "GetNpcResp"},
        {"sos/reset",
         oneInt(&RC::sendSosBuyOrBattleInfo, "sos", "reset", 2),
         {kId, "2"},
         "",
         "SosResetCounterResp"},
        {"scene/startFight",
         [](RC* c, Recorder* t, CB cb) {
             // The arguments after the route are expected as p1 to p5 in the same order. The
             // braces, colon and comma inside the two strings must not split them into more
             // values.
             c->sendStartBattle(t, cb, "scene", "startFight", 101, 1, "{hiredFriendCharId:9}", "11,12", 0);
         },
         {kId, "101", "1", "{hiredFriendCharId:9}", "11,12", "0"},
         "",
         "StartFightResp"},
        {"scene/endFight",
         [](RC* c, Recorder* t, CB cb) {
             // 4294967297 is 2^32 + 1. Cut to 32 bits it would arrive as "1", so this row shows
             // that the last value keeps its full 64-bit width.
             c->sendEndBattle(t, cb, "scene", "endFight", 101,
                              "{hiredFriendCharId:0,battleTime:30,star:3,result:1,gold:0}", 4294967297LL);
         },
         {kId, "101", "{hiredFriendCharId:0,battleTime:30,star:3,result:1,gold:0}", "4294967297"},
         "",
         "EndFightResp"},
        {"scene/withdrawFight",
         [](RC* c, Recorder* t, CB cb) {
             // The final 12 is a value and is expected in params, with an empty tag. In the rows
             // from mission/list on, the last int is the tag instead and is absent from params.
             c->sendCancelBattle(t, cb, "scene", "withdrawFight", 101,
                                 "{hiredFriendCharId:0,battleTime:3,star:0,result:0,gold:0}", 12);
         },
         {kId, "101", "{hiredFriendCharId:0,battleTime:3,star:0,result:0,gold:0}", "12"},
         "",
         "WithdrawFightResp"},
        {"mission/list",
         [](RC* c, Recorder* t, CB cb) { c->sendMissionAndActivityList(t, cb, "mission", "list", 1001); },
         {kId},
         "1001",
         "MissionListResp"},
        {"mission/receive",
         [](RC* c, Recorder* t, CB cb) { c->sendDrawMissionAward(t, cb, "mission", "receive", 31, 1002); },
         {kId, "31"},
         "1002",
         "MissionReceiveResp"},
        {"dailyMission/receive",
         [](RC* c, Recorder* t, CB cb) {
             c->sendDrawDailyMissionAward(t, cb, "dailyMission", "receive", 32, 1003);
         },
         {kId, "32"},
         "1003",
         "MissionReceiveResp"},
        {"gm/notices",
         [](RC* c, Recorder* t, CB cb) { c->sendGetSystemMessageList(t, cb, "gm", "notices", 1001); },
         {kId},
         "1001",
         "GmNoticesResp"},
        {"gm/receive",
         [](RC* c, Recorder* t, CB cb) { c->sendReceiveSystemMessage(t, cb, "gm", "receive", 8, 2, 1002); },
         {kId, "8", "2"},
         "1002",
         "GmReceiveResp"},
        {"gm/read",
         [](RC* c, Recorder* t, CB cb) { c->sendHadreadSystemMessage(t, cb, "gm", "read", 8, 0, 1003); },
         {kId, "8", "0"},
         "1003",
         kNotDecoded},
        {"user/exchange",
         [](RC* c, Recorder* t, CB cb) { c->sendExchangeByLan(t, cb, "user", "exchange", 3, 1003); },
         {kId, "3"},
         "1003",
         "UserExchangeResp"},
        {"scene/wipeOut",
         [](RC* c, Recorder* t, CB cb) { c->sendSweepRequest(t, cb, "scene", "wipeOut", 101, 1, 1001); },
         {kId, "101", "1"},
         "1001",
         "EndFightResp"},
        {"props/evolve",
         [](RC* c, Recorder* t, CB cb) { c->sendSkillUpgrade(t, cb, "props", "evolve", 12, 1001); },
         {kId, "12"},
         "1001",
         "EvolvePropsResp"},
        {"props/save",
         [](RC* c, Recorder* t, CB cb) { c->sendSkillSave(t, cb, "props", "save", "12,30,0", 1002); },
         {kId, "12,30,0"},
         "1002",
         "PropsSaveResp"},
        {"bag/compose",
         [](RC* c, Recorder* t, CB cb) { c->sendJoinSoul(t, cb, "bag", "compose", 1, 20002, 1003); },
         {kId, "1", "20002"},
         "1003",
         "ComposeResp"},
        {"bag/buy",
         [](RC* c, Recorder* t, CB cb) { c->sendBuyGoods(t, cb, "bag", "buy", 2, 20005, 1, 1002); },
         {kId, "2", "20005", "1"},
         "1002",
         "BuyItemResp"},
        {"bag/sell",
         [](RC* c, Recorder* t, CB cb) { c->sendSellGoods(t, cb, "bag", "sell", 3, 20002, 7001, 4, 1001); },
         {kId, "3", "20002", "7001", "4"},
         "1001",
         "SellItemResp"},
        {"bag/sell (whole stack)",
         [](RC* c, Recorder* t, CB cb) { c->sendSellGoods(t, cb, "bag", "sell", 1, 20002, 0, 9, 1006); },
         {kId, "1", "20002", "0", "9"},
         "1006",
         "SellItemResp"},
    };
}

// Gives every required field, at any depth, a value, so the reply is a whole message.
void fillRequired(Message* message) {
    // Reflection lets this one function fill whichever generated type a row names, without knowing
    // its fields.
    const Descriptor* d = message->GetDescriptor();
    const google::protobuf::Reflection* r = message->GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Optional and repeated fields stay unset. An absent submessage does not need its own
        // required fields, so the reply is complete without it.
        if (!f->is_required()) continue;
        // The C++ type groups several wire types: int32, sint32 and sfixed32 all arrive as
        // CPPTYPE_INT32, and bytes arrives with string.
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // MutableMessage also marks the submessage as present, which is enough when it has
                // no required fields of its own. The recursion ends because a type that required
                // itself could have no complete value.
                fillRequired(r->MutableMessage(message, f));
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                r->SetInt32(message, f, 1);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                r->SetInt64(message, f, 1);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                r->SetString(message, f, "x");
                break;
            default:
                // Other kinds, such as bool, enum and unsigned numbers, are left unset. A schema
                // that makes one of them required needs a case here before its reply can be
                // complete.
                break;
        }
    }
}

// Creates an empty message from its type name, or returns null when no such type is compiled in.
// The lookup wants the full name, so a type inside a package would have to be written with its
// package.
std::unique_ptr<Message> newMessage(const std::string& type) {
    const Descriptor* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!d) return nullptr;
    // The prototype is a shared instance that belongs to the factory. Only the new message made
    // from it is handed to the caller.
    return std::unique_ptr<Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
}

// Adds nothing to the fixture, but gives the test a suite name of its own.
class ServerActionCatalogueTest : public ClientTest {};

// Each row sets the server's answer, clears both records, sends, lets one frame pass and then
// compares. A failed EXPECT lets the later rows run, while a failed ASSERT ends the whole test at
// that row.
TEST_F(ServerActionCatalogueTest, EveryActionGoesOutWithItsValuesAndTagAndItsReplyDecodes) {
    // Comes before the first row, because the senders are expected to put this id in p0.
    logIn(1234);
    std::vector<Action> actions = catalogue();
    std::set<std::string> names;
    for (const Action& action : actions) {
        // Adds the row's name to each failure reported during this pass of the loop.
        SCOPED_TRACE(action.name);
        std::string name = action.name;
        // Without a space, find returns npos and the whole name is kept. With one,
        // "social/startRob (raid)" becomes "social/startRob", which the set already holds.
        names.insert(name.substr(0, name.find(' ')));
        const std::string module = name.substr(0, name.find('/'));
        // In "social/startRob (raid)" the slash is at 6 and the space at 15, so 15 - 6 - 1 = 8
        // characters give "startRob". Without a space the length is still huge after the
        // subtraction, and substr stops at the end of the name.
        const std::string verb = name.substr(name.find('/') + 1, name.find(' ') - name.find('/') - 1);

        // Stays null for the rows without a message type. It is kept until the end of the pass,
        // where the decoded reply is compared with it.
        std::unique_ptr<Message> sent;
        if (action.reply && *action.reply) {
            sent = newMessage(action.reply);
            // Stops at a type name that is not in the schema, before fillRequired would use the
            // null pointer.
            ASSERT_NE(sent, nullptr) << "no message " << action.reply << " in the schema";
            fillRequired(sent.get());
            server.on(module, verb, Reply::ok(*sent));
        } else {
            // Serves the header-only rows and gm/read alike: the server still has to answer,
            // whether or not the screen decodes the reply.
            server.on(module, verb, Reply::headOnly(clienttest::head(200)));
        }
        // The checks for exactly one request and one callback below count from here, so what
        // earlier rows left behind has to go first.
        server.clearRequests();
        recorder->seen.clear();
        // Uses onResponse and not onHandled, so the body is kept as received and decoded below
        // into the row's own type.
        action.send(RequestCenter::getSingleton(), recorder, httpresponse_selector(Recorder::onResponse));
        // The callback runs in the frame that deliver advances, so nothing is recorded before this
        // returns. A failed ASSERT inside deliver leaves only deliver, which is why the sizes are
        // checked again before element 0 is read.
        deliver();

        std::vector<wz::gameserver::RecordedRequest> got = server.requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].module, module);
        EXPECT_EQ(got[0].action, verb);
        EXPECT_EQ(got[0].params, action.params);
        ASSERT_EQ(recorder->seen.size(), 1u);
        EXPECT_EQ(recorder->seen[0].tag, action.tag);
        // Only a null reply skips the decoding. The request, its values and its tag have been
        // checked by now for this row too.
        if (!action.reply) continue;  // not decoded by its screen

        std::vector<char> body(recorder->seen[0].body.begin(), recorder->seen[0].body.end());
        // For a header-only row this is null, and parseMessage is expected to return true with no
        // message to fill.
        std::unique_ptr<Message> decoded = *action.reply ? newMessage(action.reply) : nullptr;
        EXPECT_TRUE(WzModel::parseMessage(decoded.get(), &body, nullptr, 480, 320));
        if (decoded) {
            // Compares serialized bytes, which works for any message type. sent can't be null
            // here, since both pointers are set under the same condition on reply.
            EXPECT_EQ(decoded->SerializeAsString(), sent->SerializeAsString());
        }
    }
    // The set drops the two repeated routes, so 74 rows give 72 names. Adding a route means
    // raising this number; adding another row for a known route does not.
    EXPECT_EQ(names.size(), 72u) << "72 pairs of module and action";
}

}  // namespace
