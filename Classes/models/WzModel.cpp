/*
 * Turns a response into data the screens can act on, in two stages. replyBody first drops replies
 * of an earlier login, failed transfers and unframed error pages; acceptReply then runs
 * parseMessage, which splits the body into header and message, and checks the message's own
 * result. The header goes into WzModelCenter on the way, and acceptReply takes a refusal's prompt
 * from there. The remaining helpers copy accepted fields into the stored login, or pack the
 * login's serial and an overlay bit into a request's user data, which replyBody reads back when
 * the answer arrives.
 */
#include "WzModel.h"

#include "CCNetDialogLayer.h"
#include "CCUtils.h"
#include "RootLayer.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModelCenter.h"
#include "mesk.pb.h"
#include "messagelog.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationCenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <google/protobuf/descriptor.h>

namespace {

const char* const kWarnNotification = "UPDATE_WARN";

// Fills `message` from `size` bytes (the parse replaces what it held): an empty part is the
// cleared message itself. Bytes that do not parse leave the message cleared, so nothing
// half-read is acted on. A message that parses but lacks required fields is kept as far as
// it was read: a peer may leave them out.
bool parsedWhole(google::protobuf::Message* message, const char* bytes, std::size_t size) {
    if (size == 0) {
        message->Clear();
        return true;
    }
    // The partial parse fails only on malformed bytes. ParseFromArray would also fail on a missing
    // required field, and such a message has to get through here.
    if (!message->ParsePartialFromArray(bytes, static_cast<int>(size))) {
        cocos2d::CCLog("reply: %s does not parse from its %zu bytes", message->GetTypeName().c_str(), size);
        message->Clear();
        return false;
    }
    if (!message->IsInitialized()) {
        cocos2d::CCLog("reply: %s lacks required fields: %s; read as far as it goes",
                       message->GetTypeName().c_str(), message->InitializationErrorString().c_str());
    }
    return true;
}

// The same with its log line, for replies without a header.
bool readMessage(google::protobuf::Message* message, const char* bytes, std::size_t size) {
    if (!parsedWhole(message, bytes, size)) return false;
    messagelog::logMessage("reply", *message, size);
    return true;
}

// A reply that cannot be read gives the player a tip where a refusal's prompt would show.
void showUnreadable(cocos2d::CCNode* tipParent, float x, float y) {
    RootLayer::getInstance()->BounchTip(tipParent, WzModel::kUnreadableReplyTip, x, y, false);
}

// "module/action" of a request's address: the address itself stays out of the log.
std::string moduleAndAction(const std::string& url) {
    const std::size_t last = url.rfind('/');
    if (last == std::string::npos || last == 0) return url;
    const std::size_t before = url.rfind('/', last - 1);
    return before == std::string::npos ? url.substr(last + 1) : url.substr(before + 1);
}

}  // namespace

bool WzModel::parseMessage(google::protobuf::Message* message, const std::vector<char>* data,
                           cocos2d::CCNode* tipParent, float x, float y) {
    if (!data || data->empty()) return false;
    // Cleared on every path; a parse clears by itself, so the paths that parse skip it.
    auto fail = [message]() {
        if (message) message->Clear();
        return false;
    };
    // Every framing or header failure leaves through here, so the message is cleared before the
    // tip shows and the caller never sees the content of an earlier reply.
    auto unreadable = [&fail, tipParent, x, y]() {
        fail();
        showUnreadable(tipParent, x, y);
        return false;
    };

    const std::size_t size = data->size();
    if (size < 2) {
        cocos2d::CCLog("reply: a body of %zu byte cannot hold its header length", size);
        return unreadable();
    }
    std::uint16_t headLength;
    // Copied out bytewise because the buffer promises no alignment for a 16-bit read. Swapping two
    // bytes is its own inverse, so the same conversion also takes the wire order back to the
    // native one: bytes 01 2C give 300.
    std::memcpy(&headLength, data->data(), sizeof headLength);
    CCUtils::NativeToBigEndian<2>(&headLength);
    // The size is at least 2 here, so the subtraction cannot wrap. In a 10 byte body a length of 8
    // is still valid and leaves an empty message; 9 is refused.
    if (headLength > size - 2) {
        cocos2d::CCLog("reply: header length %u runs past the %zu bytes that follow it", headLength,
                       size - 2);
        return unreadable();
    }
    // With 50 bytes and a header length of 20 the message starts at offset 22 and has 28 bytes.
    const char* messageBytes = data->data() + 2 + headLength;
    const std::size_t messageSize = size - 2 - headLength;

    if (headLength == 0) {
        // No header: nothing is stored, posted or shown; the caller reads the message's own result.
        if (message && !readMessage(message, messageBytes, messageSize)) showUnreadable(tipParent, x, y);
        return false;
    }

    // One scratch header for the main thread, so a reply costs no header allocations; an
    // observer that decodes another reply meanwhile gets a header of its own.
    static RespHead scratch;
    static bool scratchInUse = false;
    RespHead own;
    // Must be read before scratchInUse is set below. An inner call that took itself for the
    // outermost would overwrite the header the outer call is still using after its notification
    // returns.
    const bool nested = scratchInUse;
    RespHead& head = nested ? own : scratch;
    // Gives the scratch header back on every return below. Only the outermost call does so; if a
    // nested one cleared the flag, the next nested call would parse over the outer header.
    struct Release {
        bool nested;
        ~Release() {
            if (!nested) scratchInUse = false;
        }
    } release{nested};
    scratchInUse = true;
    // The strict parse, unlike the message's: a header that lacks a required field counts as
    // unreadable.
    if (!head.ParseFromArray(data->data() + 2, headLength)) {
        cocos2d::CCLog("reply: the %u byte header does not parse", headLength);
        return unreadable();
    }
    // Stored before the result is looked at, because acceptReply and other callers read the prompt
    // of a refusal from the client state, and before the post, so observers find the new header
    // there.
    WzModelCenter::getSingleton()->setRespHead(head);
    cocos2d::CCNotificationCenter* center = cocos2d::CCNotificationCenter::sharedNotificationCenter();
    // A copy for the observers; with none, posting would reach nobody.
    if (center->observerCount(kWarnNotification) > 0) {
        UserInfoParam* param = UserInfoParam::create();
        param->head.CopyFrom(head);
        center->postNotification(kWarnNotification, param);
    }

    // A refusal, or a caller that wants the header alone: the message bytes are not read, and the
    // log line carries the header only. With result 200 and no message the call has succeeded.
    if (head.result() != kResultOk || !message) {
        messagelog::logReply(head, nullptr, 0);
        if (head.result() == kResultOk) return true;
        // Nothing was parsed into the message on this path, so what it held before has to be
        // cleared by hand.
        fail();
        RootLayer::getInstance()->BounchTip(tipParent, head.prompt().c_str(), x, y, false);
        return false;
    }
    // Uses parsedWhole and not readMessage, since logReply below writes header and message
    // together and a second log entry would repeat the message.
    if (!parsedWhole(message, messageBytes, messageSize)) {
        messagelog::logReply(head, nullptr, 0);
        showUnreadable(tipParent, x, y);
        return false;
    }
    messagelog::logReply(head, message, messageSize);
    return true;
}

bool WzModel::acceptReply(google::protobuf::Message* message, const std::vector<char>* data,
                          cocos2d::CCNode* tipParent, float x, float y,
                          std::initializer_list<int> alsoAccepted) {
    // An action's reply comes with its header; without one it says neither success nor
    // refusal, so it is a failure the player sees.
    if (data && data->size() >= 2 && (*data)[0] == 0 && (*data)[1] == 0) {
        cocos2d::CCLog("reply: %s came without its header; nothing applied",
                       message ? message->GetTypeName().c_str() : "a reply");
        if (message) message->Clear();
        showUnreadable(tipParent, x, y);
        return false;
    }
    if (!parseMessage(message, data, tipParent, x, y)) return false;
    if (!message) return true;
    // The header's success is 200, the message's is 0. An accepted value such as 1005 gives true
    // just as 0 does, so a caller that treats them differently has to ask messageResult itself.
    const int result = messageResult(*message);
    if (result == 0 || std::find(alsoAccepted.begin(), alsoAccepted.end(), result) != alsoAccepted.end())
        return true;
    cocos2d::CCLog("reply: %s refused with result %d", message->GetTypeName().c_str(), result);
    // A reference into the stored header, good until the next setRespHead.
    const std::string& prompt = WzModelCenter::getSingleton()->getRespHead()->prompt();
    RootLayer::getInstance()->BounchTip(tipParent, prompt.empty() ? kRefusedTip : prompt.c_str(), x, y,
                                        false);
    return false;
}

// Looks the field up by name through reflection, so it serves every message type. GetInt32 may
// only be used on a singular int32 field; a `result` of another kind is therefore treated as
// absent and gives 0, which acceptReply takes as success.
int WzModel::messageResult(const google::protobuf::Message& message) {
    const google::protobuf::FieldDescriptor* field = message.GetDescriptor()->FindFieldByName("result");
    if (!field || field->is_repeated() ||
        field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_INT32)
        return 0;
    return message.GetReflection()->GetInt32(message, field);
}

void WzModel::incompleteReply(const char* action, const char* what, cocos2d::CCNode* tipParent, float x,
                              float y) {
    cocos2d::CCLog("reply: the %s reply carries no %s; nothing applied", action, what);
    showUnreadable(tipParent, x, y);
}

void WzModel::otherRecordReply(const char* action, const char* what, long long sent, long long named,
                               cocos2d::CCNode* tipParent, float x, float y) {
    cocos2d::CCLog("reply: the %s reply names %s %lld, the request %lld; nothing applied", action, what,
                   named, sent);
    showUnreadable(tipParent, x, y);
}

// Heroes are checked against the stored login, so those the same reply brings must be stored
// before this call. `lineup` must not be the stored list itself, which is cleared first. With hero
// 7 held and 9 not, the lineup 7, 0, 7, 9 is stored as 7, 0, 0, 0.
void WzModel::storeLineup(const char* action,
                          const google::protobuf::RepeatedField<google::protobuf::int32>& lineup,
                          LoginResp* stored) {
    auto* formation = stored->mutable_formationarr();
    formation->Clear();
    for (int k = 0; k < lineup.size(); ++k) {
        const int id = lineup.Get(k);
        // Zero is exempt, since several holes may be empty at once. The search covers the entries
        // stored so far, so the first place of a repeated hero wins.
        const bool repeated =
            id != 0 && std::find(formation->begin(), formation->end(), id) != formation->end();
        const bool held = std::any_of(stored->robotfs().begin(), stored->robotfs().end(),
                                      [id](const RobotF& hero) { return hero.robot().id() == id; });
        if (id != 0 && (repeated || !held)) {
            cocos2d::CCLog("%s: the reply's lineup %s hero %d in hole %d; the hole stays empty", action,
                           repeated ? "repeats" : "names an unknown", id, k + 1);
            formation->Add(0);
            continue;
        }
        formation->Add(id);
    }
}

// ListFields names only the fields that are set, which is what keeps stored values the reply
// leaves out: stored a=1, b=2 and a reply with b=3 end as a=1, b=3. The descriptors come from the
// reply and are used on `stored` as well, hence the need for one message type.
void WzModel::storeCarried(const google::protobuf::Message& reply, google::protobuf::Message* stored) {
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection* from = reply.GetReflection();
    const google::protobuf::Reflection* to = stored->GetReflection();
    std::vector<const FieldDescriptor*> carried;
    from->ListFields(reply, &carried);
    for (const FieldDescriptor* field : carried) {
        if (field->is_repeated()) continue;
        switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32:
                to->SetInt32(stored, field, from->GetInt32(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                to->SetInt64(stored, field, from->GetInt64(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                to->SetUInt32(stored, field, from->GetUInt32(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                to->SetUInt64(stored, field, from->GetUInt64(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                to->SetDouble(stored, field, from->GetDouble(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                to->SetFloat(stored, field, from->GetFloat(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                to->SetBool(stored, field, from->GetBool(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_ENUM:
                to->SetEnum(stored, field, from->GetEnum(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                to->SetString(stored, field, from->GetString(reply, field));
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // MutableMessage creates the nested record when the stored one has none, so a
                // first copy and an update take the same path.
                storeCarried(from->GetMessage(reply, field), to->MutableMessage(stored, field));
                break;
        }
    }
}

bool WzModel::moneyCarried(const char* action, bool carried, int currency, int expected,
                           cocos2d::CCNode* tipParent, float x, float y) {
    // Checked first, because the currency of a reply that does not carry one is only a default and
    // says nothing.
    if (!carried) {
        incompleteReply(action, "amount and currency", tipParent, x, y);
        return false;
    }
    // The range holds even when any currency will do: with `expected` 0, currency 2 passes and 4
    // is refused. With `expected` 1, currency 2 is refused although it is known.
    const bool known = currency >= 1 && currency <= 3;
    if (!known || (expected != 0 && currency != expected)) {
        otherRecordReply(action, "currency", expected, currency, tipParent, x, y);
        return false;
    }
    return true;
}

// A mark: bit 0 says the request raised an overlay count, the bits above hold the login's
// serial plus one, so that 0 (no mark) stays apart from the first login.
void WzModel::stampSession(cocos2d::extension::CCHttpRequest* request, bool raisedOverlay) {
    // In login serial 4 a request that raised the overlay gets (5 << 1) | 1 = 11, and one that did
    // not gets 10. The mark is a number kept in the pointer slot, so it must never be
    // dereferenced, and the slot is not free for other use.
    const std::uintptr_t session = WzModelCenter::getSingleton()->sessionSerial() + 1u;
    request->setUserData(reinterpret_cast<void*>((session << 1) | (raisedOverlay ? 1u : 0u)));
}

void WzModel::markOverlayRaised(cocos2d::extension::CCHttpRequest* request) {
    const auto mark = reinterpret_cast<std::uintptr_t>(request->getUserData());
    // An unmarked request stays unmarked: it already counts as having raised the overlay, and a
    // bare bit 0 would read as a login that matches no current one, so its reply would be dropped.
    if (mark != 0) request->setUserData(reinterpret_cast<void*>(mark | 1u));
}

bool WzModel::raisedOverlay(const cocos2d::extension::CCHttpRequest* request) {
    const auto mark = request ? reinterpret_cast<std::uintptr_t>(request->getUserData()) : 0u;
    return mark == 0 || (mark & 1u) != 0;
}

// The mark is not changed by the release, so a second call for the same request would lower the
// count again. Each path through a handler may call it once.
void WzModel::releaseOverlay(const cocos2d::extension::CCHttpRequest* request) {
    if (raisedOverlay(request)) WzLoading::stopLoading();
}

bool WzModel::fromEarlierLogin(const cocos2d::extension::CCHttpResponse* response) {
    const cocos2d::extension::CCHttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (!request) return false;
    const auto mark = reinterpret_cast<std::uintptr_t>(request->getUserData());
    // A mark of 11 holds 5 and matches while the serial is 4. After a logout the serial is 5, the
    // comparison is 5 against 6, and the reply belongs to an earlier login.
    return mark != 0 && (mark >> 1) != WzModelCenter::getSingleton()->sessionSerial() + 1u;
}

// Checks lengths only and decodes nothing. An HTML page beginning with "<!" reads as a header
// length of 15393, so a shorter page is not taken for a reply. Two zero bytes are framed: a reply
// without header or message.
bool WzModel::isFramed(const std::vector<char>* data) {
    if (!data || data->size() < 2) return false;
    std::uint16_t headLength;
    std::memcpy(&headLength, data->data(), sizeof headLength);
    CCUtils::NativeToBigEndian<2>(&headLength);
    return headLength <= data->size() - 2;
}

std::vector<char>* WzModel::replyBody(cocos2d::extension::CCHttpResponse* response) {
    if (!response) return nullptr;
    const cocos2d::extension::CCHttpRequest* request = response->getHttpRequest();
    // Comes before any look at the status, so a stale request that failed opens no dialog in the
    // new login. A true answer also means the request is not null, which the log line relies on.
    if (fromEarlierLogin(response)) {
        cocos2d::CCLog("reply: %s answers a request of an earlier login; dropped",
                       moduleAndAction(request->getUrl()).c_str());
        releaseOverlay(request);
        return nullptr;
    }
    int code = response->getResponseCode();
    if (code == 0) {
        cocos2d::CCLog("response failed");
        cocos2d::CCLog("error buffer: %s", response->getErrorBuffer());
        releaseOverlay(request);
        return nullptr;
    }
    std::vector<char>* body = response->getResponseData();
    // An unframed 404 ends in the dialog, while a framed 500 goes on to the caller. Negative codes
    // skip this block, as they are no http status.
    if (code > 0 && (code < 200 || code > 299)) {
        if (!isFramed(body)) {
            // An error page is not a reply: nothing to decode, the player may retry.
            cocos2d::CCLog("error  http status %d", code);
            // No releaseOverlay here: the dialog takes over the request's count, and releasing it
            // as well would lower it twice.
            CCNetDialogLayer::create(response->getHttpRequest());
            return nullptr;
        }
        // A framed reply under another status still carries the server's answer.
        cocos2d::CCLog("reply: http status %d with a framed reply; decoding it", code);
    }
    if (!body || body->empty()) {
        // Also a transfer that failed before any status (-1).
        cocos2d::CCLog("error  data is null");
        if (response->getErrorBuffer()[0]) cocos2d::CCLog("error buffer: %s", response->getErrorBuffer());
        CCNetDialogLayer::create(response->getHttpRequest());
        return nullptr;
    }
    return body;
}
