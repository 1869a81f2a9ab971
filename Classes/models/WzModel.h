#pragma once
// Reply decoding. Every reply body is a 16-bit big-endian header length N, N bytes of
// RespHead, then the action's reply message (possibly empty); N = 0 means no header.
// parseMessage turns a body into data; replyBody runs the first steps that every reply
// handler takes on a response. Stateless; main thread only.
//
// The reply-handler pattern, as every response callback follows it:
//
//     void Screen::onHttpRequestSell(CCHttpClient*, CCHttpResponse* response) {
//         std::vector<char>* body = WzModel::replyBody(response);
//         if (!body) return;                      // logged, or the network-failure dialog is up
//         SellItemResp reply;
//         if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) { ...act on it... }
//         WzLoading::stopLoading();               // exactly once on every path
//     }
//
// Acting on a reply reads in one order: the stored login takes the fields the reply carries
// (an optional field only when it is set), then the screen's nodes, only while the screen is up.
#include <initializer_list>
#include <vector>

#include <google/protobuf/message.h>
#include <google/protobuf/repeated_field.h>

class LoginResp;

namespace cocos2d {
class CCNode;
namespace extension {
class CCHttpRequest;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzModel {
public:
    // Result code of a successful reply header.
    static constexpr int kResultOk = 200;

    // The tip of a reply that cannot be read.
    static constexpr const char* kUnreadableReplyTip = "数据异常，请稍后再试";

    // Decodes `data` into `message` (owned by the caller; null when the reply is the header
    // alone). True only when a header with result 200 was read and the message, if any,
    // parsed (an empty message part decodes to every default; one that lacks required
    // fields is kept as far as it was read, with a log line).
    // - An empty or null body: false, nothing else happens (the message keeps its content).
    // - Otherwise the message is cleared first; malformed framing (one byte, a header length
    //   past the end), a header or message that does not parse: a log line, the tip
    //   kUnreadableReplyTip at (x, y) in tipParent and false, with the message left cleared.
    // - A header is stored as the last header of the client state and posted with
    //   "UPDATE_WARN" in a UserInfoParam, whatever its result. A result other than 200 shows
    //   its prompt as a floating tip at (x, y) in tipParent (the root layer when null) and
    //   gives false without reading the message.
    // - N = 0: the message is read (callers read its own result code) and the result is false.
    static bool parseMessage(google::protobuf::Message* message, const std::vector<char>* data,
                             cocos2d::CCNode* tipParent, float x, float y);

    // The tip of a refusal in the message whose header carries no prompt.
    static constexpr const char* kRefusedTip = "操作失败，请稍后再试";

    // The one acceptance rule of every reply handler: parseMessage is true and, where the
    // message has a `result` field, that field is 0 or one of `alsoAccepted` (values the
    // action's own rules name, as the login's 1005). A refusal in the message shows the
    // header's prompt, or kRefusedTip when it has none, at (x, y) in tipParent, and gives
    // false; the message keeps what was read, for the caller's log. A reply without a header
    // (N = 0) is a failure with the tip kUnreadableReplyTip and a log line.
    static bool acceptReply(google::protobuf::Message* message, const std::vector<char>* data,
                            cocos2d::CCNode* tipParent, float x, float y,
                            std::initializer_list<int> alsoAccepted = {});
    // The message's `result` field; 0 when the message has none or leaves it out.
    static int messageResult(const google::protobuf::Message& message);
    // A reply the server accepted that lacks what its success needs (`what`, say "newRobot"):
    // a log line naming the action, and the tip kUnreadableReplyTip at (x, y) in tipParent
    // (the root layer when null). The caller applies nothing of the reply.
    static void incompleteReply(const char* action, const char* what, cocos2d::CCNode* tipParent, float x,
                                float y);
    // A reply the server accepted about another record than the request named (`what`, say
    // "robot", with the id sent and the id the reply names): a log line naming the action and
    // both ids, and the tip kUnreadableReplyTip at (x, y) in tipParent (the root layer when
    // null). The caller applies nothing of the reply.
    static void otherRecordReply(const char* action, const char* what, long long sent, long long named,
                                 cocos2d::CCNode* tipParent, float x, float y);
    // A stored record takes, field by field, the singular fields a reply's copy of it carries
    // (a nested record is taken the same way); a field the reply leaves out keeps the stored
    // value. Repeated fields are the caller's: a list is replaced or merged by its own rule.
    // Both must be of one message type.
    static void storeCarried(const google::protobuf::Message& reply, google::protobuf::Message* stored);
    // A lineup a reply carries (its formationArr) replaces the stored one, an empty list too: each
    // entry keeps its place, since the place names the hole; an entry that repeats a hero or
    // names none the login holds is logged with `action` and stored as 0, an empty hole.
    static void storeLineup(const char* action,
                            const google::protobuf::RepeatedField<google::protobuf::int32>& lineup,
                            LoginResp* stored);

    // The money of a reply whose success takes or gives it (a price, a sale's money): true
    // when the reply carries it (`carried`: its amount and currency are set) in `expected`
    // (1 gold, 2 premium coin, 3 rob coin; 0: any of them). Otherwise incompleteReply or
    // otherRecordReply has logged it and shown the tip, and the caller applies nothing.
    static bool moneyCarried(const char* action, bool carried, int currency, int expected,
                             cocos2d::CCNode* tipParent, float x, float y);

    // The first steps of a reply handler. Null when the handler has nothing more to do:
    // - a null response;
    // - a reply to a request sent in an earlier login (a logout or another login since, see
    //   stampSession): logged and dropped, releasing the waiting overlay's count the request
    //   raised, if it raised one;
    // - a response code of 0: logs "response failed" and "error buffer: %s" and releases
    //   the request's overlay count;
    // - an empty body, a failed transfer (code -1), or a status outside 200 to 299 whose
    //   body is not framed: logs and opens the network-failure dialog for the request,
    //   which releases the overlay count.
    // Otherwise the body, for parseMessage (also under another status: the server's
    // refusal shows as its prompt); the handler releases its count when done.
    static std::vector<char>* replyBody(cocos2d::extension::CCHttpResponse* response);
    // Marks a request with the login it is sent in and whether it raised the waiting
    // overlay's count (RequestCenter does it for every request). A request without a mark
    // belongs to every login and counts as having raised one.
    static void stampSession(cocos2d::extension::CCHttpRequest* request, bool raisedOverlay = true);
    // A request sent again raises the overlay whatever the first sending did.
    static void markOverlayRaised(cocos2d::extension::CCHttpRequest* request);
    // Whether the request raised an overlay count that its reply is to release.
    static bool raisedOverlay(const cocos2d::extension::CCHttpRequest* request);
    // Lowers the overlay's count once when the request raised it; nothing otherwise.
    static void releaseOverlay(const cocos2d::extension::CCHttpRequest* request);
    // Whether the response answers a request of an earlier login, whose reply changes nothing.
    static bool fromEarlierLogin(const cocos2d::extension::CCHttpResponse* response);
    // Whether a body holds a header length and a header within its bytes.
    static bool isFramed(const std::vector<char>* data);
};
