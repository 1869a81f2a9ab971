// Every send function of the request centre, end to end against the local game server:
// the path, the one header, the raw body and its decoded values, and the tag.
#include "RequestCenter.h"

#include "ClientTestSupport.h"
#include "Settings.h"
#include "WzLoading.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using clienttest::ClientTest;
using clienttest::Recorder;
using cocos2d::extension::CCHttpRequest;
using wz::gameserver::RecordedRequest;
using wz::gameserver::Reply;

// The expected bodies and params below spell this id out as the text 1234, so a new value here has
// to be carried into those rows as well.
constexpr int kCharId = 1234;

// One row of the table: a call with fixed arguments and what must arrive because of it. The test
// loop supplies the centre, the recorder and the callback, so functions with different signatures
// can be run alike.
struct SendCase {
    const char* sender;
    std::function<void(RequestCenter*, Recorder*, RequestCenter::Callback)> send;
    const char* path;  // after the base address
    // Compared byte for byte, while params holds the same values after the server has decoded
    // them, in the order p0, p1 and so on. An empty value keeps its place: "p0=w1&p1=&p2=d"
    // decodes to "w1", "" and "d".
    std::string body;  // raw, as sent
    std::vector<std::string> params;
    // The call's last argument as decimal text, such as 1001 giving "1001", or empty for functions
    // that take no tag. It does not appear in the body.
    const char* tag;
};

// Builds the table anew on each call. Most rows expect p0=1234 although no lambda passes that id:
// the request centre takes it from the stored login. The server list, user creation, platform
// login and Weibo rows work without it and start with their own values or have no body.
std::vector<SendCase> sendCases() {
    using RC = RequestCenter;
    using CB = RequestCenter::Callback;
    return {
        {"sendServerLisetInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendServerLisetInfo(t, cb); },
         "/gate/servers",
         "",
         {},
         ""},
        {"sendCreateUserName",
         [](RC* c, Recorder* t, CB cb) { c->sendCreateUserName(t, cb, 3, 77, 1, "hero"); },
         "/user/createByAccountId",
         "p0=3&p1=77&p2=1&p3=hero",
         {"3", "77", "1", "hero"},
         ""},
        {"sendPlatformLogin with extra",
         [](RC* c, Recorder* t, CB cb) {
             // The wire order differs from the argument order: the extra text is passed last but
             // goes out as p1, ahead of the token in p2.
             c->sendPlatformLogin(t, cb, "user", "loginByPPToken", 2, "tok", "ex");
         },
         "/user/loginByPPToken",
         "p0=2&p1=ex&p2=tok",
         {"2", "ex", "tok"},
         ""},
        {"sendPlatformLogin without extra",
         [](RC* c, Recorder* t, CB cb) {
             // A null extra drops its parameter instead of sending an empty one, so the token
             // moves up from p2 to p1.
             c->sendPlatformLogin(t, cb, "user", "loginByPPToken", 2, "tok", nullptr);
         },
         "/user/loginByPPToken",
         "p0=2&p1=tok",
         {"2", "tok"},
         ""},
        {"sendWeiboCreate",
         [](RC* c, Recorder* t, CB cb) { c->sendWeiboCreate(t, cb, "user", "createAccountByWeiboId", "w1"); },
         "/user/createAccountByWeiboId",
         "p0=w1",
         {"w1"},
         ""},
        {"sendWeiboBind",
         [](RC* c, Recorder* t, CB cb) { c->sendWeiboBind(t, cb, "user", "bindWeibo", "w1", "", "d"); },
         "/user/bindWeibo",
         "p0=w1&p1=&p2=d",
         {"w1", "", "d"},
         ""},
        {"sendOnlyLabelInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendOnlyLabelInfo(t, cb, "user", "share"); },
         "/user/share",
         "p0=1234",
         {"1234"},
         ""},
        {"sendGetFriendList",
         [](RC* c, Recorder* t, CB cb) { c->sendGetFriendList(t, cb, "scene", "getFriends"); },
         "/scene/getFriends",
         "p0=1234",
         {"1234"},
         ""},
        {"sendGetSummonInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendGetSummonInfo(t, cb, "lab", "previousRefresh"); },
         "/lab/previousRefresh",
         "p0=1234",
         {"1234"},
         ""},
        {"sendCheckInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendCheckInfo(t, cb, "user", "sign"); },
         "/user/sign",
         "p0=1234",
         {"1234"},
         ""},
        {"sendCollectionInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendCollectionInfo(t, cb, "collection", "status"); },
         "/collection/status",
         "p0=1234",
         {"1234"},
         ""},
        {"sendSosInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendSosInfo(t, cb, "sos", "status"); },
         "/sos/status",
         "p0=1234",
         {"1234"},
         ""},
        {"sendQuitFormation",
         [](RC* c, Recorder* t, CB cb) { c->sendQuitFormation(t, cb, "user", "energyCD"); },
         "/user/energyCD",
         "p0=1234",
         {"1234"},
         ""},
        {"sendoneIntLabelInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendoneIntLabelInfo(t, cb, "shop", "goodslist", 7); },
         "/shop/goodslist",
         "p0=1234&p1=7",
         {"1234", "7"},
         ""},
        {"sendSellHero",
         [](RC* c, Recorder* t, CB cb) { c->sendSellHero(t, cb, "hero", "decompose", 11); },
         "/hero/decompose",
         "p0=1234&p1=11",
         {"1234", "11"},
         ""},
        {"sendquitArmy",
         [](RC* c, Recorder* t, CB cb) { c->sendquitArmy(t, cb, "hero", "quitArmy", 12); },
         "/hero/quitArmy",
         "p0=1234&p1=12",
         {"1234", "12"},
         ""},
        {"sendjoinArmy",
         [](RC* c, Recorder* t, CB cb) { c->sendjoinArmy(t, cb, "hero", "joinArmy", 13); },
         "/hero/joinArmy",
         "p0=1234&p1=13",
         {"1234", "13"},
         ""},
        {"sendevolveHero",
         [](RC* c, Recorder* t, CB cb) { c->sendevolveHero(t, cb, "hero", "evolve", 14); },
         "/hero/evolve",
         "p0=1234&p1=14",
         {"1234", "14"},
         ""},
        {"sendRefreshInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendRefreshInfo(t, cb, "lab", "refreshHero", 3); },
         "/lab/refreshHero",
         "p0=1234&p1=3",
         {"1234", "3"},
         ""},
        {"sendBuyHeroInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendBuyHeroInfo(t, cb, "lab", "produce", 0); },
         "/lab/produce",
         "p0=1234&p1=0",
         {"1234", "0"},
         ""},
        {"sendSosBuyOrBattleInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendSosBuyOrBattleInfo(t, cb, "sos", "getNpc", 4); },
         "/sos/getNpc",
         "p0=1234&p1=4",
         {"1234", "4"},
         ""},
        {"sendtwoIntLabelInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendtwoIntLabelInfo(t, cb, "hero", "upgrade", 11, 20002); },
         "/hero/upgrade",
         "p0=1234&p1=11&p2=20002",
         {"1234", "11", "20002"},
         ""},
        {"sendOneStrLabelInfo",
         [](RC* c, Recorder* t, CB cb) { c->sendOneStrLabelInfo(t, cb, "social", "search", "bob"); },
         "/social/search",
         "p0=1234&p1=bob",
         {"1234", "bob"},
         ""},
        {"sendequipHero",
         [](RC* c, Recorder* t, CB cb) { c->sendequipHero(t, cb, "hero", "equip", 11, "1,2,0,0,5"); },
         "/hero/equip",
         "p0=1234&p1=11&p2=1,2,0,0,5",
         {"1234", "11", "1,2,0,0,5"},
         ""},
        {"sendStartBattle",
         [](RC* c, Recorder* t, CB cb) {
             // Braces and the colon must reach the body unescaped, and the final 0 must still be
             // written as p5=0 rather than left out as if it were missing.
             c->sendStartBattle(t, cb, "scene", "startFight", 101, 1, "{hiredFriendCharId:9}", "f", 0);
         },
         "/scene/startFight",
         "p0=1234&p1=101&p2=1&p3={hiredFriendCharId:9}&p4=f&p5=0",
         {"1234", "101", "1", "{hiredFriendCharId:9}", "f", "0"},
         ""},
        {"sendEndBattle",
         [](RC* c, Recorder* t, CB cb) {
             // 4294967297 is 2 to the power 32 plus 1. If the value passed through a 32-bit
             // integer on its way it would arrive as 1, so this row holds the parameter to 64
             // bits.
             c->sendEndBattle(t, cb, "scene", "endFight", 101, "r", 4294967297LL);
         },
         "/scene/endFight",
         "p0=1234&p1=101&p2=r&p3=4294967297",
         {"1234", "101", "r", "4294967297"},
         ""},
        {"sendCancelBattle",
         [](RC* c, Recorder* t, CB cb) { c->sendCancelBattle(t, cb, "scene", "withdrawFight", -1, "r", -5); },
         "/scene/withdrawFight",
         "p0=1234&p1=-1&p2=r&p3=-5",
         {"1234", "-1", "r", "-5"},
         ""},
        {"sendMissionAndActivityList",
         [](RC* c, Recorder* t, CB cb) { c->sendMissionAndActivityList(t, cb, "mission", "list", 1001); },
         "/mission/list",
         "p0=1234",
         {"1234"},
         "1001"},
        {"sendGetSystemMessageList",
         [](RC* c, Recorder* t, CB cb) { c->sendGetSystemMessageList(t, cb, "gm", "notices", 1001); },
         "/gm/notices",
         "p0=1234",
         {"1234"},
         "1001"},
        {"sendSkillUpgrade",
         [](RC* c, Recorder* t, CB cb) { c->sendSkillUpgrade(t, cb, "props", "evolve", 5, 1001); },
         "/props/evolve",
         "p0=1234&p1=5",
         {"1234", "5"},
         "1001"},
        {"sendDrawMissionAward",
         [](RC* c, Recorder* t, CB cb) { c->sendDrawMissionAward(t, cb, "mission", "receive", 6, 1002); },
         "/mission/receive",
         "p0=1234&p1=6",
         {"1234", "6"},
         "1002"},
        {"sendDrawDailyMissionAward",
         [](RC* c, Recorder* t, CB cb) {
             c->sendDrawDailyMissionAward(t, cb, "dailyMission", "receive", 7, 1003);
         },
         "/dailyMission/receive",
         "p0=1234&p1=7",
         {"1234", "7"},
         "1003"},
        {"sendExchangeByLan",
         [](RC* c, Recorder* t, CB cb) { c->sendExchangeByLan(t, cb, "user", "exchange", 2, 1002); },
         "/user/exchange",
         "p0=1234&p1=2",
         {"1234", "2"},
         "1002"},
        {"sendSkillSave",
         [](RC* c, Recorder* t, CB cb) { c->sendSkillSave(t, cb, "props", "save", "12,30,0", 1002); },
         "/props/save",
         "p0=1234&p1=12,30,0",
         {"1234", "12,30,0"},
         "1002"},
        {"sendJoinSoul",
         [](RC* c, Recorder* t, CB cb) { c->sendJoinSoul(t, cb, "bag", "compose", 1, 20002, 1003); },
         "/bag/compose",
         "p0=1234&p1=1&p2=20002",
         {"1234", "1", "20002"},
         "1003"},
        {"sendReceiveSystemMessage",
         [](RC* c, Recorder* t, CB cb) { c->sendReceiveSystemMessage(t, cb, "gm", "receive", 8, 2, 1002); },
         "/gm/receive",
         "p0=1234&p1=8&p2=2",
         {"1234", "8", "2"},
         "1002"},
        {"sendHadreadSystemMessage",
         [](RC* c, Recorder* t, CB cb) { c->sendHadreadSystemMessage(t, cb, "gm", "read", 8, 0, 1003); },
         "/gm/read",
         "p0=1234&p1=8&p2=0",
         {"1234", "8", "0"},
         "1003"},
        {"sendSweepRequest",
         [](RC* c, Recorder* t, CB cb) { c->sendSweepRequest(t, cb, "scene", "wipeOut", 101, 1, 1001); },
         "/scene/wipeOut",
         "p0=1234&p1=101&p2=1",
         {"1234", "101", "1"},
         "1001"},
        {"sendBuyGoods",
         [](RC* c, Recorder* t, CB cb) { c->sendBuyGoods(t, cb, "bag", "buy", 2, 20005, 1, 1002); },
         "/bag/buy",
         "p0=1234&p1=2&p2=20005&p3=1",
         {"1234", "2", "20005", "1"},
         "1002"},
        {"sendSellGoods",
         [](RC* c, Recorder* t, CB cb) { c->sendSellGoods(t, cb, "bag", "sell", 3, 20002, 0, 5, 1006); },
         "/bag/sell",
         "p0=1234&p1=3&p2=20002&p3=0&p4=5",
         {"1234", "3", "20002", "0", "5"},
         "1006"},
    };
}

class RequestCenterTest : public ClientTest {
protected:
    // Returns the shared instance, so a baseUrl or showLoading written through it affects later
    // sends made through it in the same test.
    RequestCenter* center() { return RequestCenter::getSingleton(); }
};

TEST_F(RequestCenterTest, EverySendFunctionPostsItsPathHeaderBodyAndTag) {
    // Needed before the loop: the character rows take p0 from this login and would not be sent
    // without it.
    logIn(kCharId);
    std::vector<SendCase> cases = sendCases();
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.sender);
        // The server's list and the recorder's list are both emptied, so the two size checks below
        // count this row's request and reply alone. The overlay count is left to add up across
        // rows for the check after the loop.
        server.clearRequests();
        recorder->seen.clear();
        c.send(center(), recorder, httpresponse_selector(Recorder::onResponse));
        // The send call does not wait for its answer; the request and the callback are looked at
        // once deliver() has carried the exchange through.
        deliver();
        std::vector<RecordedRequest> got = server.requests();
        // An assertion rather than an expectation, because the lines after it read got[0].
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, std::string("/meskw") + c.path);
        EXPECT_EQ(got[0].header("version"), "1.1");
        EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(got[0].body, c.body);
        EXPECT_EQ(got[0].params, c.params);
        ASSERT_EQ(recorder->seen.size(), 1u);
        // The tag is checked on the reply handed to the callback, which is where a handler reads
        // it to tell its requests apart.
        EXPECT_EQ(recorder->seen[0].tag, c.tag);
    }
    // Pins the size of the table so that a lost row is noticed. A new send function needs a row
    // here, and both this number and the overlay count below have to go up with it.
    EXPECT_EQ(cases.size(), 40u) << "39 send functions, one of them in two forms";
    // Every request raised the overlay and nothing released it: the recorder only records.
    EXPECT_EQ(WzLoading::getCount(), 40);
}

// No logIn call is made here, which is the condition under test. The rows are reused for their
// calls; their expected bodies serve just to pick out the character actions.
TEST_F(RequestCenterTest, ACharacterActionWithoutALoginIsNotSent) {
    int characterActions = 0;
    for (const SendCase& c : sendCases()) {
        // Keeps rows whose first value is the character id, 34 of the 40. The empty check comes
        // first because the server list row has no params[0] to read.
        if (c.params.empty() || c.params[0] != std::to_string(kCharId)) continue;
        SCOPED_TRACE(c.sender);
        ++characterActions;
        // Clears the log so that the message found below was written by this row and not by an
        // earlier one.
        logs.clear();
        c.send(center(), recorder, httpresponse_selector(Recorder::onResponse));
        EXPECT_TRUE(logged("was not sent: no login")) << allLogs();
    }
    // Guards against a filter that matches too little: with no matching rows the loop would check
    // nothing and still pass.
    EXPECT_GT(characterActions, 30);
    EXPECT_EQ(WzLoading::getCount(), 0) << "nothing sent, nothing to wait for";
    // A start-up action still goes out, and it is the only request the server sees.
    center()->sendServerLisetInfo(recorder, httpresponse_selector(Recorder::onResponse));
    deliver();
    // This also covers the refused calls: had one of them been queued instead of dropped, it would
    // have arrived as well and the count would be above 1.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/meskw/gate/servers");
    EXPECT_EQ(recorder->seen.size(), 1u);
}

// Sends each text as p1 and checks it twice, as written in the body and as the server decodes it,
// so that escaping too little and escaping too much both fail.
TEST_F(RequestCenterTest, ValuesGoOutRawAndOnlyBytesThatWouldBreakTheFormAreEscaped) {
    logIn(kCharId);
    struct Case {
        std::string text;
        std::string inBody;  // p1 as written in the body
    };
    // The escaped bytes here are &, =, +, % and the control characters tab and newline; spaces,
    // UTF-8 bytes and \x7f pass through. A bare + would be decoded as a space, so "1+1 = 2" goes
    // out as "1%2B1 %3D 2". The percent sign needs escaping too: "%41" becomes "%2541" and decodes
    // to "%41", not to "A".
    const std::vector<Case> cases = {
        {"{hiredFriendCharId:2001}", "{hiredFriendCharId:2001}"},
        {"101,102,0,0,5", "101,102,0,0,5"},
        {"-7", "-7"},
        {"小明", "小明"},
        {"\xF0\x9F\x98\x80 ok", "\xF0\x9F\x98\x80 ok"},
        {"a.b_c~d/e?f#g;h'i\"j<k>", "a.b_c~d/e?f#g;h'i\"j<k>"},
        {"", ""},
        // A text cannot add or change a parameter, and a server's form decoder reads it back.
        {"a&p2=evil", "a%26p2%3Devil"},
        {"x=y", "x%3Dy"},
        {"1+1 = 2", "1%2B1 %3D 2"},
        {"100%", "100%25"},
        {"%41", "%2541"},
        {"tab\there\nnew\x7f", "tab%09here%0Anew\x7f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server.clearRequests();
        center()->sendOneStrLabelInfo(recorder, httpresponse_selector(Recorder::onResponse), "social",
                                      "search", c.text.c_str());
        deliver();
        std::vector<RecordedRequest> got = server.requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].body, "p0=1234&p1=" + c.inBody);
        // The round trip: whatever was escaped on the way out, the server must end up with the
        // original text.
        EXPECT_EQ(got[0].params, (std::vector<std::string>{"1234", c.text}));
        // Counts the decoded fields, p0 and p1. Left unescaped, "a&p2=evil" would have added a
        // third field named p2.
        EXPECT_EQ(got[0].form.size(), 2u) << got[0].body;
    }
}

// Looks at the request object directly and sends nothing, so the host in the base address need not
// exist.
TEST_F(RequestCenterTest, MakeRequestUrlBuildsTheBodyUpToTheFirstNullAndRaisesTheOverlayOnce) {
    // Up to three values for the argument list. In the first row v1 stands behind a null and must
    // not show in the body; in the last row the same holds for v2. An empty string is a value and
    // does not end the list.
    struct Case {
        const char* v0;
        const char* v1;
        const char* v2;
        std::string body;
    } cases[] = {
        {nullptr, "ignored", nullptr, ""},
        {"1234", nullptr, nullptr, "p0=1234"},
        {"1234", "", "x", "p0=1234&p1=&p2=x"},
        {"1234", nullptr, "after-null", "p0=1234"},
    };
    center()->baseUrl = "http://host:1/meskw";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Reset for each row, since the check below expects exactly one raise from one call.
        WzLoading::resetCount();
        // The closing nullptr ends the variable argument list. It matters for the third row, whose
        // three values are all non-null; without it the function would read on past its arguments.
        CCHttpRequest* request = center()->makeRequestURL("bag", "sell", c.v0, c.v1, c.v2, nullptr);
        // The caller receives the one reference and has to release it, as the end of the loop
        // does.
        EXPECT_EQ(request->retainCount(), 1u);
        EXPECT_STREQ(request->getUrl(), "http://host:1/meskw/bag/sell");
        EXPECT_EQ(request->getRequestType(), CCHttpRequest::kHttpPost);
        EXPECT_EQ(request->getHeaders(), std::vector<std::string>{"version:1.1"});
        // The body is built from pointer and length, so its size is checked along with its text.
        // With no values the data pointer may be null, which std::string must not be given, hence
        // the empty literal in its place.
        EXPECT_EQ(std::string(request->getRequestData() ? request->getRequestData() : "",
                              request->getRequestDataSize()),
                  c.body);
        EXPECT_STREQ(request->getTag(), "");
        EXPECT_EQ(WzLoading::getCount(), 1);
        request->release();
    }
    // The same call with the flag off: the request is still built, and just the overlay is left
    // alone. The count is reset first so that the loop's last raise is not mistaken for this one.
    center()->showLoading = false;
    WzLoading::resetCount();
    CCHttpRequest* quiet = center()->makeRequestURL("hero", "upgrade", "1", nullptr);
    EXPECT_EQ(WzLoading::getCount(), 0) << "with showLoading off the overlay is not raised";
    quiet->release();
}

// A null port means the port setting is left unset, and the address must then fall back to 8100; a
// port that is set replaces it, as 9000 does in the second row.
TEST_F(RequestCenterTest, TheBaseAddressStartsAsTheGateSetting) {
    struct Case {
        const char* host;
        const char* port;
        std::string url;
    } cases[] = {
        {"gate.test", nullptr, "http://gate.test:8100/meskw"},
        {"10.0.0.2", "9000", "http://10.0.0.2:9000/meskw"},
    };
    for (const Case& c : cases) {
        // Cleared per row so that a row without a port does not pick up one left from earlier.
        wz::Settings::instance().clear();
        wz::Settings::instance().set(RequestCenter::kGateHostSetting, c.host);
        if (c.port) wz::Settings::instance().set(RequestCenter::kGatePortSetting, c.port);
        // A new object instead of the shared one, because the settings must already be in place
        // when the constructor forms the base address.
        RequestCenter fresh;
        EXPECT_EQ(fresh.baseUrl, c.url);
        EXPECT_TRUE(fresh.showLoading);
    }
}

// Accepted are host names, IPv4 addresses and bracketed IPv6 addresses, with an optional http or
// https prefix in either case, and ports 1 to 65535. The address must be a bare host: a path,
// query, user part or port of its own is refused, as are an empty host, an octet above 255, an
// empty label, a leading hyphen and a trailing dot.
TEST_F(RequestCenterTest, ServerAddressesAreCheckedBeforeTheyBecomeTheBaseAddress) {
    struct Case {
        const char* ip;
        int port;
        bool valid;
    } cases[] = {
        {"127.0.0.1", 8100, true},
        {"http://127.0.0.1", 1, true},
        {"HTTPS://game-1.example.com", 65535, true},
        {"localhost", 80, true},
        {"[::1]", 8100, true},
        {"127.0.0.1", 0, false},
        {"127.0.0.1", 65536, false},
        {"127.0.0.1", -1, false},
        {"", 8100, false},
        {"http://", 8100, false},
        {"ftp://127.0.0.1", 21, false},
        {"127.0.0.1/evil", 8100, false},
        {"user@127.0.0.1", 8100, false},
        {"127.0.0.1:9000", 8100, false},
        {"host name", 8100, false},
        {"-bad.example", 8100, false},
        {"a..b", 8100, false},
        {"256.1.1.1", 8100, false},
        {"::1", 8100, false},
        {"[::1", 8100, false},
        {"example.com.", 8100, false},
        {"127.0.0.1?x=1", 8100, false},
    };
    // The address and port are added to the message because the rows have no trace of their own to
    // show which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(RequestCenter::isValidServerAddress(c.ip, c.port), c.valid) << c.ip << ":" << c.port;
}

TEST_F(RequestCenterTest, UseServerTakesAGoodEntryAndRefusesABadOneWithATip) {
    // A marker that no valid entry could produce, so a refused server that still altered the
    // address would show at once.
    center()->baseUrl = "before";
    Server bad;
    bad.set_id(4);
    bad.set_ip("evil/host");
    bad.set_port(8100);
    EXPECT_FALSE(center()->useServer(bad));
    EXPECT_EQ(center()->baseUrl, "before");
    EXPECT_FALSE(logged("evil")) << "server addresses stay out of the log";
    // The log names the refused entry by its id, which lets it be traced without printing its
    // address.
    EXPECT_TRUE(logged("server 4"));

    Server good;
    good.set_id(1);
    good.set_ip("http://127.0.0.1");
    good.set_port(server.port());
    EXPECT_TRUE(center()->useServer(good));
    EXPECT_EQ(center()->baseUrl, server.baseUrl());

    // The send below is a character action and would be dropped without a login.
    logIn(kCharId);
    center()->sendOnlyLabelInfo(recorder, httpresponse_selector(Recorder::onResponse), "user", "signStatus");
    deliver();
    // The base address was overwritten with the marker earlier in this test, so the request can
    // reach the local server just because useServer replaced it.
    EXPECT_EQ(server.requestCount(), 1u) << "the chosen server is the one asked";
}

}  // namespace
