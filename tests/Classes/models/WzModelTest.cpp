// Reply decoding: the framing, the header's effects (stored, posted, tip), the message, and
// the reply-handler steps for each way a reply can fail, against the local game server.
#include "WzModel.h"

#include "CCNetDialogLayer.h"
#include "ClientTestSupport.h"
#include "ReplyFrame.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "network/CCHttpRequest.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using clienttest::bytes;
using clienttest::ClientTest;
using clienttest::framed;
using clienttest::head;
using clienttest::Recorder;
using wz::gameserver::Reply;

// Records every "UPDATE_WARN" header.
class WarnObserver : public cocos2d::CCObject {
public:
    // A new object starts with one reference, which the fixture drops in TearDown.
    WarnObserver() {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(WarnObserver::onWarn), "UPDATE_WARN", nullptr);
    }
    // Without this the notification center would call a deleted object at the next "UPDATE_WARN".
    ~WarnObserver() override {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }
    // The post must carry a UserInfoParam that brings the header alone: with a change flag or a
    // badge set, screens would take a plain reply header for a change of gold, energy or badges.
    void onWarn(cocos2d::CCObject* object) {
        UserInfoParam* param = dynamic_cast<UserInfoParam*>(object);
        ASSERT_NE(param, nullptr);
        EXPECT_FALSE(param->goldChanged || param->lancoinChanged || param->energyChanged ||
                     param->robEnergyChanged);
        EXPECT_EQ(param->badgeTag, 0);
        // The header is copied, so a test can still read it after the posted object is gone.
        heads.push_back(param->head);
    }
    std::vector<RespHead> heads;
};

class WzModelTest : public ClientTest {
protected:
    // The last header lives in a singleton, so an empty one is stored to keep an earlier test's
    // result out of this one.
    void SetUp() override {
        ClientTest::SetUp();
        observer = new WarnObserver();
        WzModelCenter::getSingleton()->setRespHead(RespHead());
    }
    void TearDown() override {
        // Released before the base class tears down, so that the observer hears nothing posted
        // during the clean-up.
        observer->release();
        ClientTest::TearDown();
    }
    // Floating tips on the root layer: its children above every container.
    int tipsShown() {
        // Containers are children of the root layer too; the z-order is what tells a tip from
        // them.
        int tips = 0;
        cocos2d::CCArray* children = RootLayer::getInstance()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            if (static_cast<cocos2d::CCNode*>(children->objectAtIndex(i))->getZOrder() == RootLayer::kTipZ)
                ++tips;
        return tips;
    }
    WarnObserver* observer = nullptr;
};

// A header of exactly `size` serialised bytes: result 200 and a prompt of filler.
RespHead headOfSize(std::size_t size) {
    RespHead h = head(200);
    // An empty prompt that is set still takes its tag and length byte, so both are already in the
    // size measured next.
    h.set_prompt("");
    // The asked size must not be below the bytes already used, as the subtraction is unsigned. For
    // 256 and a header of 5 bytes so far, 251 remain; one goes to the second length byte, leaving
    // 250 characters of filler.
    std::size_t filler = size - h.ByteSizeLong();
    // The prompt's own length prefix grows past 127 bytes.
    h.set_prompt(std::string(filler - (filler > 129 ? 1 : 0), 'x'));
    return h;
}

// The amount acts as a marker: each test picks its own number, so the value read back tells which
// message was decoded.
SellItemResp sale(int money) {
    SellItemResp m;
    m.set_gainmoney(money);
    return m;
}

// One body and all that parseMessage should do with it. The effects are listed apart because a
// reply can fail after some have happened: a bad message, for instance, comes after its header was
// stored and posted.
struct DecodeCase {
    const char* name;
    std::vector<char> body;
    // When false, parseMessage gets a null message and gainMoney is not checked.
    bool withMessage;
    bool result;
    int gainMoney;     // the message afterwards (-1: kept its old content, 99)
    int headsPosted;   // "UPDATE_WARN" posts
    int storedResult;  // result of the stored last header afterwards (-1: untouched)
    // Tips added by this case alone, not the total on screen.
    int tips;
    const char* log;  // a fragment the log must hold, or null
};

std::vector<DecodeCase> decodeCases() {
    // A body is a two-byte header length, the header, then the message in all the bytes left. Each
    // body below breaks or leaves out one of these parts.
    std::vector<char> h200 = framed(head(200), SellItemResp());
    // The length is given because a string built from the bare literal would end at its first zero
    // byte.
    std::vector<char> twoZeros = bytes(std::string("\0\0", 2));
    std::vector<char> threeByteHead = bytes(std::string("\x00\x03\x08\xc8\x01", 5));  // result 200
    // The length says 9 but three bytes follow, so the header cannot be cut out at all.
    std::vector<char> pastEnd = bytes(std::string("\x00\x09\x08\xc8\x01", 5));
    // Here the length fits the two bytes that follow, so the framing passes and the failure comes
    // from parsing the header.
    std::vector<char> garbageHead = bytes(std::string("\x00\x02\xff\xff", 4));
    std::vector<char> badMessage = framed(head(200), SellItemResp());
    badMessage.push_back('\x0a');  // a length-delimited field with no length
    std::vector<char> withSale = framed(head(200), sale(40));
    // The message says 40, yet the case expects 0: after a refused header the message is cleared
    // and its bytes are not read.
    std::vector<char> failed = framed(head(500, "busy"), sale(40));
    RespHead withoutResult;
    withoutResult.set_checksum(5);  // an empty header would serialise to nothing
    std::vector<char> noResult = framed(withoutResult, sale(40));
    // 256 is the smallest length that needs the high byte, sent as 01 00. Read in the wrong order
    // it would be 1, and with the high byte ignored it would be 0.
    RespHead h256 = headOfSize(256);
    std::vector<char> bigHead = framed(h256, sale(7));
    // A zero length means no header: the message starts right after the two bytes and is still
    // read, but the result is false as nothing says the request succeeded.
    std::vector<char> headless = bytes(std::string("\0\0", 2) + sale(5).SerializeAsString());
    std::vector<char> badHeadless = bytes(std::string("\0\0\x0a", 3));
    // An empty body leaves the message alone, while two zero bytes clear it. Neither shows a tip.
    // A posted header goes with a stored result, also when the message after it is bad.
    return {
        {"empty body keeps the message", {}, true, false, -1, 0, -1, 0, nullptr},
        {"two zero bytes: cleared, empty message, false", twoZeros, true, false, 0, 0, -1, 0, nullptr},
        {"three byte header, no message", threeByteHead, false, true, 0, 1, 200, 0, nullptr},
        {"header and message", withSale, true, true, 40, 1, 200, 0, nullptr},
        {"empty message part decodes to defaults", h200, true, true, 0, 1, 200, 0, nullptr},
        {"failed result shows its prompt", failed, true, false, 0, 1, 500, 1, nullptr},
        {"header without result is a failure", noResult, true, false, 0, 1, 0, 1, nullptr},
        {"length 0x0100 is 256", bigHead, true, true, 7, 1, 200, 0, nullptr},
        {"no header: message read, false", headless, true, false, 5, 0, -1, 0, nullptr},
        // A reply that cannot be read is a failure the player sees.
        {"one byte", bytes("\x01"), true, false, 0, 0, -1, 1, "cannot hold its header length"},
        {"header length past the end", pastEnd, true, false, 0, 0, -1, 1, "runs past"},
        {"header that does not parse", garbageHead, true, false, 0, 0, -1, 1, "header does not parse"},
        {"message that does not parse", badMessage, true, false, 0, 1, 200, 1, "does not parse"},
        {"headerless message that does not parse", badHeadless, true, false, 0, 0, -1, 1, "does not parse"},
    };
}

TEST_F(WzModelTest, ParseMessageFollowsTheFramingAndTheHeader) {
    // Checks the helper first; with another size the 0x0100 case would pass without testing the
    // high byte.
    ASSERT_EQ(headOfSize(256).ByteSizeLong(), 256u);
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        logs.clear();
        observer->heads.clear();
        // No case sends a result of -1, so finding it afterwards means that parseMessage stored no
        // header.
        RespHead untouched = head(-1);
        WzModelCenter::getSingleton()->setRespHead(untouched);
        // Tips of earlier cases are not removed, so only the difference counts.
        int tipsBefore = tipsShown();
        // Filled with 99 beforehand, so that kept, cleared and newly read content can be told
        // apart.
        SellItemResp message = sale(99);

        // Without a node of its own a failure shows its tip on the root layer, where tipsShown
        // counts it.
        bool result = WzModel::parseMessage(c.withMessage ? &message : nullptr, &c.body, nullptr, 480, 320);

        EXPECT_EQ(result, c.result);
        if (c.withMessage) {
            EXPECT_EQ(message.gainmoney(), c.gainMoney == -1 ? 99 : c.gainMoney);
        }
        EXPECT_EQ(static_cast<int>(observer->heads.size()), c.headsPosted);
        EXPECT_EQ(WzModelCenter::getSingleton()->getRespHead()->result(), c.storedResult);
        EXPECT_EQ(tipsShown() - tipsBefore, c.tips);
        if (c.log) {
            EXPECT_TRUE(logged(c.log)) << allLogs();
        }
    }
}

// A peer may leave out a required field: the message is used as far as it was read.
TEST_F(WzModelTest, AMessageMissingARequiredFieldIsReadAsFarAsItGoesAndLoggedOnce) {
    LoginResp login;
    login.add_robotfs()->set_fightpower(3);  // a RobotF without its required robot
    // The message part has no length of its own, so bytes added at the end of a framed body still
    // belong to it.
    std::vector<char> body = framed(head(200), LoginResp());
    // The partial call is needed because the plain one insists that required fields are set.
    std::string part = login.SerializePartialAsString();
    body.insert(body.end(), part.begin(), part.end());
    std::vector<char> headless = bytes(std::string("\0\0", 2) + part);
    const int tipsBefore = tipsShown();

    LoginResp out;
    EXPECT_TRUE(WzModel::parseMessage(&out, &body, nullptr, 480, 320));
    ASSERT_EQ(out.robotfs_size(), 1);
    EXPECT_EQ(out.robotfs(0).fightpower(), 3);
    LoginResp outHeadless;
    // False only because there is no header; the message is read just as in the framed reply.
    EXPECT_FALSE(WzModel::parseMessage(&outHeadless, &headless, nullptr, 480, 320));
    ASSERT_EQ(outHeadless.robotfs_size(), 1);
    EXPECT_EQ(outHeadless.robotfs(0).fightpower(), 3);

    EXPECT_EQ(std::count_if(
                  logs.begin(), logs.end(),
                  [](const std::string& l) { return l.find("lacks required fields") != std::string::npos; }),
              2)
        << "one line for each reply";
    EXPECT_EQ(tipsShown(), tipsBefore) << "nothing failed";
}

// Storing and posting do not depend on the result. A screen that reads the last header after a
// refusal must find that refusal, not the success before it.
TEST_F(WzModelTest, TheSecondHeaderReplacesTheFirstAlsoWhenItFailed) {
    std::vector<char> first = framed(head(200), sale(1));
    std::vector<char> second = framed(head(503, "later"), sale(2));
    SellItemResp m;
    EXPECT_TRUE(WzModel::parseMessage(&m, &first, nullptr, 480, 320));
    EXPECT_FALSE(WzModel::parseMessage(&m, &second, nullptr, 480, 320));
    EXPECT_EQ(WzModelCenter::getSingleton()->getRespHead()->result(), 503);
    EXPECT_EQ(WzModelCenter::getSingleton()->getRespHead()->prompt(), "later");
    // One post for each reply, in order, so the refusal is the second.
    ASSERT_EQ(observer->heads.size(), 2u);
    EXPECT_EQ(observer->heads[1].prompt(), "later");
}

// Decodes another reply from inside the "UPDATE_WARN" of the first.
class NestedDecoder : public cocos2d::CCObject {
public:
    NestedDecoder() {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(NestedDecoder::onWarn), "UPDATE_WARN", nullptr);
    }
    ~NestedDecoder() override {
        cocos2d::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }
    void onWarn(cocos2d::CCObject*) {
        // The decode below posts "UPDATE_WARN" again and comes back here. The flag is set before
        // it, as setting it afterwards would let the calls nest without end.
        if (done) return;
        done = true;
        // This success is stored as the last header while the outer reply is still being decoded.
        std::vector<char> inner = framed(head(200), sale(8));
        SellItemResp m;
        innerResult = WzModel::parseMessage(&m, &inner, nullptr, 0, 0);
    }
    bool done = false;
    bool innerResult = false;
};

// The outer refusal must be judged by its own header. If parseMessage read the stored one back
// after the post, it would find the inner 200, return true and show no tip.
TEST_F(WzModelTest, AReplyDecodedFromAnObserverLeavesTheOuterHeaderAlone) {
    NestedDecoder* nested = new NestedDecoder();
    std::vector<char> outer = framed(head(500, "outer prompt"), sale(1));
    SellItemResp m;
    EXPECT_FALSE(WzModel::parseMessage(&m, &outer, nullptr, 480, 320));
    EXPECT_TRUE(nested->innerResult);
    EXPECT_TRUE(logged("outer prompt"));
    EXPECT_EQ(tipsShown(), 1) << "the outer failure still shows its tip";
    nested->release();
}

TEST_F(WzModelTest, ATipGoesToTheCallersNodeAndPoint) {
    cocos2d::CCNode* panel = cocos2d::CCNode::create();
    // The panel sits inside the layer container, so a tip found on it was not simply put on the
    // root layer.
    RootLayer::getInstance()->getLayerContainer()->addChild(panel);
    std::vector<char> failed = framed(head(500, "no"), sale(1));
    // A null message is allowed: the header alone decides the result and brings the tip.
    EXPECT_FALSE(WzModel::parseMessage(nullptr, &failed, panel, 100, 200));
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    cocos2d::CCNode* tip = static_cast<cocos2d::CCNode*>(panel->getChildren()->objectAtIndex(0));
    // The tip keeps the z-order it has on the root layer, which puts it above the panel's other
    // children.
    EXPECT_EQ(tip->getZOrder(), RootLayer::kTipZ);
    EXPECT_FLOAT_EQ(tip->getPositionY(), 200);
}

// The reply-handler pattern: each kind of answer reaches its path.
struct RouteCase {
    // A reply either reaches the decoder or brings up the retry dialog, so in each row dialog and
    // ran are opposites. Decoded then tells a success from a refusal or an unreadable reply.
    const char* name;
    Reply reply;
    // The base URL is pointed at an unused port for this case, so the prepared reply is not
    // fetched.
    bool refused;
    bool dialog;
    bool decoded;  // parseMessage ran and returned true
    bool ran;      // parseMessage ran at all
};

TEST_F(WzModelTest, EachKindOfAnswerReachesTheRightPathAndReleasesTheOverlayOnce) {
    logIn(1234);
    // Complete frames with an empty message part, sent raw so that they can go out under a status
    // that contradicts their header.
    std::string refusal, success;
    wz::gameserver::frameReply(head(500, "sold out"), "", &refusal);
    wz::gameserver::frameReply(head(200), "", &success);
    // The body counts for more than the HTTP status: a frame under 403 or 500 is decoded as usual.
    // The single byte "x" under 403 gets the dialog, while a frame cut to one byte with a normal
    // status goes to the decoder and fails there.
    const RouteCase cases[] = {
        {"success", Reply::headOnly(head(200)), false, false, true, true},
        {"failed result", Reply::failure(500, "busy"), false, false, false, true},
        {"empty body", Reply::emptyBody(), false, true, false, false},
        {"server error page", Reply::httpError(500), false, true, false, false},
        {"not found page", Reply::httpError(404), false, true, false, false},
        // A framed refusal under another status is decoded: its prompt shows, no retry is offered.
        {"framed refusal with status 403", Reply::raw(refusal, 403), false, false, false, true},
        {"framed success with status 500", Reply::raw(success, 500), false, false, true, true},
        {"unframed page with status 403", Reply::raw("x", 403), false, true, false, false},
        {"truncated frame", Reply::ok(sale(3)).truncatedTo(1), false, false, false, true},
        {"refused connection", Reply::emptyBody(), true, true, false, false},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous case left behind goes first, because dialogs, decodes and the overlay
        // count are compared as absolute numbers below.
        RootLayer::getInstance()->removeTip();
        recorder->decoded.clear();
        recorder->seen.clear();
        WzLoading::resetCount();
        server.on("user", "signStatus", c.reply);
        if (c.refused)
            RequestCenter::getSingleton()->baseUrl =
                "http://127.0.0.1:" + std::to_string(wz::gameserver::GameServer::unusedPort()) + "/meskw";
        RequestCenter::getSingleton()->sendCheckInfo(recorder, httpresponse_selector(Recorder::onHandled),
                                                     "user", "signStatus");
        // The overlay goes up with the send, before any reply, which gives the handler exactly one
        // count to release.
        EXPECT_EQ(WzLoading::getCount(), 1);
        EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 1u);
        deliver();
        // Restored only after the delivery, so the refused case keeps its dead address while the
        // request is out.
        RequestCenter::getSingleton()->baseUrl = server.baseUrl();

        EXPECT_EQ(WzLoading::getCount(), 0) << "exactly one release on every path";
        // The counter and the node on screen are checked apart; a count of 0 with the overlay
        // still there would block the player.
        EXPECT_EQ(RootLayer::getInstance()->getLoadingContainer()->getChildrenCount(), 0u);
        unsigned int dialogs = RootLayer::getInstance()->getTipContainer()->getChildrenCount();
        EXPECT_EQ(dialogs, c.dialog ? 1u : 0u);
        EXPECT_EQ(recorder->decoded.size(), c.ran ? 1u : 0u);
        // The list is empty when the handler got no body, so its first entry may be read only
        // here.
        if (c.ran) {
            EXPECT_EQ(recorder->decoded[0], c.decoded);
        }
    }
}

TEST_F(WzModelTest, AZeroResponseCodeIsLoggedAndReleasesOneCount) {
    // Two waits, so that a release too many shows: the two calls below together must bring the
    // count from 2 to 1, not to 0.
    WzLoading::startLoading();
    WzLoading::startLoading();
    cocos2d::extension::CCHttpRequest* request = new cocos2d::extension::CCHttpRequest();
    cocos2d::extension::CCHttpResponse* response = new cocos2d::extension::CCHttpResponse(request);
    response->setResponseCode(0);
    response->setErrorBuffer("broken");
    EXPECT_EQ(WzModel::replyBody(response), nullptr);
    // A missing response gives no body either and must not crash the handler.
    EXPECT_EQ(WzModel::replyBody(nullptr), nullptr);
    EXPECT_EQ(WzLoading::getCount(), 1);
    EXPECT_TRUE(logged("response failed"));
    EXPECT_TRUE(logged("error buffer: broken"));
    // This failure is only logged; no retry dialog is put up.
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
    // Both objects were made with new, so the test drops its own reference to each.
    response->release();
    request->release();
}

// The tip texts on the root layer, floating tips only.
std::vector<std::string> tipTexts() {
    // The texts follow the order of the root layer's children, so the newest tip is expected at
    // the end.
    std::vector<std::string> texts;
    cocos2d::CCArray* children = RootLayer::getInstance()->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<cocos2d::CCNode*>(children->objectAtIndex(i));
        if (node->getZOrder() != RootLayer::kTipZ) continue;
        // The label can sit at any depth inside a tip, so the whole subtree is walked, with a list
        // in place of recursion.
        std::vector<cocos2d::CCNode*> stack{node};
        while (!stack.empty()) {
            cocos2d::CCNode* n = stack.back();
            stack.pop_back();
            if (auto* label = dynamic_cast<cocos2d::CCLabelTTF*>(n)) texts.push_back(label->getString());
            if (n->getChildren())
                for (unsigned int k = 0; k < n->getChildren()->count(); ++k)
                    stack.push_back(static_cast<cocos2d::CCNode*>(n->getChildren()->objectAtIndex(k)));
        }
    }
    return texts;
}

// Two results decide here: the header's, which parseMessage checks, and the message's own result
// field. Acceptance needs a good header and then a message result of 0 or the value named by the
// caller.
TEST_F(WzModelTest, AcceptReplyTakesAResultOfZeroOrAValueTheCallerNames) {
    SellItemResp refused = sale(40);
    refused.set_result(7);
    SellItemResp accepted = sale(40);
    accepted.set_result(0);
    SellItemResp tutorial;
    tutorial.set_result(1005);
    // This message type has no result field at all, which counts as 0, so such replies depend on
    // the header alone.
    Characters noResultField;
    noResultField.set_charid(5);
    struct Case {
        const char* name;
        std::vector<char> body;
        google::protobuf::Message* message;
        int also;  // a further accepted value; 0: none
        bool accepted;
        const char* tip;  // null: no tip
    };
    // The output messages are shared by the cases. That works because decoding clears them first:
    // a result of 7 from one reply does not leak into the next.
    SellItemResp sellOut;
    Characters characterOut;
    // The tip is the header's prompt if there is one, otherwise kRefusedTip. A reply without a
    // header gets kUnreadableReplyTip, even when its message reads well and says 0.
    const std::vector<Case> cases = {
        {"result 0", framed(head(200), accepted), &sellOut, 0, true, nullptr},
        {"result left out", framed(head(200), sale(3)), &sellOut, 0, true, nullptr},
        {"no result field", framed(head(200), noResultField), &characterOut, 0, true, nullptr},
        {"refused with the header's prompt", framed(head(200, "金币不足"), refused), &sellOut, 0, false,
         "金币不足"},
        {"refused without a prompt", framed(head(200), refused), &sellOut, 0, false, WzModel::kRefusedTip},
        {"a value the caller names", framed(head(200), tutorial), &sellOut, 1005, true, nullptr},
        {"another value than the named one", framed(head(200), refused), &sellOut, 1005, false,
         WzModel::kRefusedTip},
        {"a refused header", framed(head(500, "busy"), accepted), &sellOut, 0, false, "busy"},
        // Without its header a reply says neither success nor refusal: a failure the player sees.
        {"no header", bytes(std::string("\0\0", 2) + accepted.SerializeAsString()), &sellOut, 0, false,
         WzModel::kUnreadableReplyTip},
        {"no header and a message that does not parse", bytes(std::string("\0\0\x0a", 3)), &sellOut, 0,
         false, WzModel::kUnreadableReplyTip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = tipTexts().size();
        // A case with 0 uses the short call, so the default of no further accepted values is
        // tested as well.
        const bool accepted = c.also ? WzModel::acceptReply(c.message, &c.body, nullptr, 480, 320, {c.also})
                                     : WzModel::acceptReply(c.message, &c.body, nullptr, 480, 320);
        EXPECT_EQ(accepted, c.accepted);
        const std::vector<std::string> tips = tipTexts();
        if (c.tip) {
            // Stops the test when no tip was added, since the last entry below would then be
            // missing or belong to an earlier case.
            ASSERT_EQ(tips.size(), before + 1);
            EXPECT_EQ(tips.back(), c.tip);
        } else {
            EXPECT_EQ(tips.size(), before);
        }
    }
    // Read straight from the messages, without a header or framing: 7 as set, and 0 for the type
    // that has no such field.
    EXPECT_EQ(WzModel::messageResult(refused), 7);
    EXPECT_EQ(WzModel::messageResult(noResultField), 0);
}

// A request belongs to the login it was sent under. If another login or a log-out comes in
// between, its reply is dropped before decoding, so it cannot write into the new account's state.
TEST_F(WzModelTest, AReplyOfAnEarlierLoginChangesNothing) {
    server.on("user", "signStatus", Reply::ok(sale(1)));
    struct Case {
        const char* name;
        // Runs after the send and before the delivery, the only span in which a reply can become
        // outdated.
        std::function<void()> between;  // what happens while the request is out
        bool handled;
    };
    const Case cases[] = {
        {"same login", [] {}, true},
        {"logged out", [] { WzModelCenter::getSingleton()->DeleteAllData(); }, false},
        {"logged out and in again",
         [this] {
             WzModelCenter::getSingleton()->DeleteAllData();
             // The same id logs in again, so comparing ids could not tell the two logins apart.
             logIn(1234);
         },
         false},
        {"another login", [this] { logIn(1234); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended logged out, so each one starts from a login of its own.
        logIn(1234);
        recorder->seen.clear();
        WzLoading::resetCount();
        RequestCenter::getSingleton()->sendCheckInfo(recorder, httpresponse_selector(Recorder::onHandled),
                                                     "user", "signStatus");
        c.between();
        deliver();
        EXPECT_EQ(recorder->decoded.empty() ? 0u : 1u, c.handled ? 1u : 0u);
        recorder->decoded.clear();
        EXPECT_EQ(WzLoading::getCount(), 0) << "the wait ends either way";
        EXPECT_EQ(logged("user/signStatus answers a request of an earlier login"), !c.handled);
        // The dropped-reply line must not carry over, or the next case would find it without
        // having written it.
        logs.clear();
    }
}

// A request sent without the waiting overlay (as the hero upgrade and the map's gold report
// are) releases nothing when its reply is dropped or its transfer fails: the wait of another
// request, the fresh login screen's server list, stays up until its own reply.
TEST_F(WzModelTest, AReplyReleasesOnlyTheWaitItsRequestRaised) {
    struct Case {
        const char* name;
        bool logOut;       // the reply comes after a log-out and is dropped
        bool unreachable;  // the transfer fails
    } cases[] = {{"dropped after a log-out", true, false}, {"a transfer that fails", false, true}};
    // The login screen's request, answered a second late, so that the first delivery below brings
    // only the other request's outcome.
    GetServersResp list;
    list.set_result(0);
    server.on("gate", "servers", Reply::headless(list).delayedBy(std::chrono::milliseconds(1000)));
    RequestCenter* requests = RequestCenter::getSingleton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(1234);
        WzLoading::resetCount();
        const std::string base = requests->baseUrl;
        // Nothing is expected to answer there, so the transfer fails instead of returning a page.
        if (c.unreachable) requests->baseUrl = "http://127.0.0.1:1";
        // Switched off for this one send and back on right after, so that the server list request
        // raises its overlay as usual.
        requests->showLoading = false;
        requests->sendCheckInfo(recorder, httpresponse_selector(Recorder::onHandled), "user", "signStatus");
        requests->showLoading = true;
        // Set back before the server list is requested, which has to reach the local server.
        requests->baseUrl = base;
        ASSERT_EQ(WzLoading::getCount(), 0);
        // Log-out comes before the server list is requested, so only the first request is
        // outdated; the list belongs to the state after it.
        if (c.logOut) WzModelCenter::getSingleton()->DeleteAllData();
        requests->sendServerLisetInfo(recorder, httpresponse_selector(Recorder::onHandled));
        ASSERT_EQ(WzLoading::getCount(), 1);
        // The first delivery ends the request without an overlay. If it released a count anyway,
        // the server list's wait would drop from 1 to 0 here.
        deliver();
        EXPECT_EQ(WzLoading::getCount(), 1) << "the server list's wait stays up";
        // The second delivery brings the delayed server list, whose handler releases its own wait.
        deliver();
        EXPECT_EQ(WzLoading::getCount(), 0);
        logs.clear();
    }
}

}  // namespace
