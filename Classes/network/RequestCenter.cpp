/*
 * Builds POST requests for the game server and hands them to the engine's HTTP client. The named
 * send functions turn numbers into text and fix the order of the values; most go through
 * sendForCharacter, which puts the character id first, while the account actions call send
 * directly. send has build make the URL and form body, then adds tag, session stamp and callback.
 * Two shared fields steer this: baseUrl, read at each build, and showLoading, which decides
 * whether the waiting overlay is raised. Values travel as plain pointers, so their text must live
 * until the body is built.
 */
#include "RequestCenter.h"

#include "RootLayer.h"
#include "Settings.h"
#include "WzLayer.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "mesk.pb.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "platform/CCCommon.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>

using cocos2d::CCLog;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpRequest;

namespace {

constexpr int kMaxPort = 65535;
// These are the DNS limits: 253 characters for a whole name, 63 for one label.
constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kMaxLabel = 63;

// Values go out as the server reads them: byte for byte. Only the bytes that would let a text
// end its value or start another ("&", "="), the escape itself ("%"), "+" (read as a blank by
// form decoders) and control bytes are written as %XX.
void appendFormValue(std::string& body, const char* value) {
    static const char kHex[] = "0123456789ABCDEF";
    // Read as unsigned char, because UTF-8 bytes above 0x7F could otherwise be negative and pass
    // the c < 0x20 test. The value must not be null; build stops before one.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p) {
        const unsigned char c = *p;
        if (c == '&' || c == '=' || c == '%' || c == '+' || c < 0x20) {
            body.push_back('%');
            // The high four bits give the first hex digit, the low four the second: "&" is 0x26,
            // so "a&b" becomes "a%26b".
            body.push_back(kHex[c >> 4]);
            body.push_back(kHex[c & 0x0f]);
        } else {
            body.push_back(static_cast<char>(c));
        }
    }
}

// Only text is lowered, so prefix must already be in lower case. The length check keeps text[i] in
// range.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// inet_pton wants all four decimal parts. A shorter form such as "1.2" fails here, and isHostName
// refuses it too, as its last label is all digits.
bool isIpv4Literal(const std::string& host) {
    in_addr address;
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// Letters, digits and hyphens in dot-separated labels of 1 to 63, no hyphen at either end
// of a label; the last label is not all digits, which would be a broken IPv4 literal.
bool isHostName(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostName) return false;
    std::size_t start = 0;
    bool lastAllDigits = false;
    // start may equal host.size() so that a trailing dot is noticed: in "a." the second pass
    // starts at 2, finds an empty label and refuses. For "a.b" the labels end at 1 and 3, then
    // start becomes 4 and the loop ends.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string::npos) end = host.size();
        const std::string label = host.substr(start, end - start);
        if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-')
            return false;
        lastAllDigits = true;
        for (unsigned char c : label) {
            if (!std::isalnum(c) && c != '-') return false;
            if (!std::isdigit(c)) lastAllDigits = false;
        }
        start = end + 1;
    }
    return !lastAllDigits;
}

}  // namespace

// The settings are read once, here, so a later change to them does not move baseUrl. An empty host
// is logged but does not stop construction; useServer can still replace the address.
RequestCenter::RequestCenter() {
    const std::string host = wz::Settings::instance().get(kGateHostSetting);
    const int port = wz::Settings::instance().getInt(kGatePortSetting, kDefaultGatePort);
    if (host.empty()) CCLog("RequestCenter: %s is not set; the gate cannot be reached", kGateHostSetting);
    baseUrl = "http://" + host + ":" + std::to_string(port) + kServerPath;
}

RequestCenter::~RequestCenter() = default;

// Takes off one scheme at most, then matches the whole rest, so a path or a second port makes the
// address invalid. It works on a copy; the caller's text keeps its scheme.
bool RequestCenter::isValidServerAddress(const std::string& ip, int port) {
    if (port < 1 || port > kMaxPort) return false;
    std::string host = ip;
    if (startsWithIgnoringCase(host, "http://"))
        host.erase(0, std::strlen("http://"));
    else if (startsWithIgnoringCase(host, "https://"))
        host.erase(0, std::strlen("https://"));
    // More than two characters means something stands between the brackets; a bare "[]" falls
    // through and fails as a host name.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr address;
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address) == 1;
    }
    return isIpv4Literal(host) || isHostName(host);
}

// Checks before it assigns, so after a refusal baseUrl still names the former server.
bool RequestCenter::useServer(const Server& server) {
    if (!isValidServerAddress(server.ip(), server.port())) {
        // The entry itself stays out of the log, like every address.
        CCLog("RequestCenter: server %d has no usable address; refused", server.id());
        RootLayer::getInstance()->BounchTip(nullptr, kBadServerTip, WzLayer::kDesignCenterX,
                                            WzLayer::kDesignCenterY, false);
        return false;
    }
    // The entry's text goes in unchanged, with its scheme if it has one. An IPv6 literal needs its
    // brackets here, or its colons would run into the one before the port.
    baseUrl = server.ip() + ":" + std::to_string(server.port()) + kServerPath;
    return true;
}

// The values must end with a null const char*, the one thing that stops the va_arg loop; a plain 0
// may be narrower than a pointer. The request is only built here: session stamp, tag, callback and
// log line come from send.
CCHttpRequest* RequestCenter::makeRequestURL(const char* module, const char* action, const char* value0,
                                             ...) {
    std::vector<const char*> values;
    if (value0) {
        values.push_back(value0);
        va_list args;
        va_start(args, value0);
        while (const char* value = va_arg(args, const char*)) values.push_back(value);
        va_end(args);
    }
    return build(module, action, values);
}

// Shared by makeRequestURL and send. Building has a side effect: with showLoading set the overlay
// is raised even if the request is never sent.
CCHttpRequest* RequestCenter::build(const char* module, const char* action,
                                    const std::vector<const char*>& values) {
    if (showLoading) WzLoading::startLoading();
    CCHttpRequest* request = new CCHttpRequest();
    const std::string url = baseUrl + "/" + module + "/" + action;
    request->setUrl(url.c_str());
    request->setRequestType(CCHttpRequest::kHttpPost);
    request->setHeaders({kVersionHeader});
    std::string body;
    // Stops at the first null, so a gap also drops what follows it: {"7", null, "3"} gives just
    // "p0=7", while {"7", "3"} gives "p0=7&p1=3".
    for (std::size_t i = 0; i < values.size() && values[i]; ++i) {
        body += i == 0 ? "p0=" : "&p" + std::to_string(i) + "=";
        appendFormValue(body, values[i]);
    }
    request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    return request;
}

void RequestCenter::send(Target target, Callback callback, const char* module, const char* action,
                         const std::vector<const char*>& values, std::optional<int> tag) {
    // Stamped on the request because showLoading may have changed by the time the reply arrives,
    // for instance when a WithoutOverlay has ended.
    const bool raisesOverlay = showLoading;
    CCHttpRequest* request = build(module, action, values);
    // The test is for presence, not value, so a tag of 0 is still set.
    if (tag) request->setTag(std::to_string(*tag).c_str());
    WzModel::stampSession(request, raisesOverlay);
    request->setResponseCallback(target, callback);
    // One line per request sent, without its values (they may hold tokens).
    CCLog("request: %s/%s", module, action);
    CCHttpClient::getInstance()->send(request);
    // Gives up the reference from new; the client keeps its own while the request is under way.
    request->release();
}

// values is a copy because the id is inserted in front, which moves the caller's first value to
// p1.
void RequestCenter::sendForCharacter(Target target, Callback callback, const char* module, const char* action,
                                     std::vector<const char*> values, std::optional<int> tag) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) {
        // Without a character there is nobody to act for; the caller's reply never comes.
        CCLog("request: %s/%s was not sent: no login", module, action);
        return;
    }
    // Must be a named local: a temporary would be gone after the insert, leaving values with a
    // dangling pointer when send reads it.
    const std::string id = std::to_string(login->characters().charid());
    values.insert(values.begin(), id.c_str());
    send(target, callback, module, action, values, tag);
}

// ---------------------------------------------------------------------------
// Start-up and account actions

void RequestCenter::sendServerLisetInfo(Target target, Callback callback) {
    send(target, callback, "gate", "servers", {});
}

void RequestCenter::sendCreateUserName(Target target, Callback callback, int a, int b, int c,
                                       const char* name) {
    // The list holds only pointers, so these locals own the digits and must outlive the send call.
    const std::string p0 = std::to_string(a), p1 = std::to_string(b), p2 = std::to_string(c);
    send(target, callback, "user", "createByAccountId", {p0.c_str(), p1.c_str(), p2.c_str(), name});
}

// p0 is the server id, and with extra the token moves from p1 to p2. The cases are separate
// because a null extra in the middle would end the values before the token.
void RequestCenter::sendPlatformLogin(Target target, Callback callback, const char* module,
                                      const char* action, int serverId, const char* token,
                                      const char* extra) {
    const std::string p0 = std::to_string(serverId);
    if (extra)
        send(target, callback, module, action, {p0.c_str(), extra, token});
    else
        send(target, callback, module, action, {p0.c_str(), token});
}

void RequestCenter::sendWeiboCreate(Target target, Callback callback, const char* module, const char* action,
                                    const char* s) {
    send(target, callback, module, action, {s});
}

// The texts become p0 to p2 in this order; a null s2 drops s3 as well.
void RequestCenter::sendWeiboBind(Target target, Callback callback, const char* module, const char* action,
                                  const char* s1, const char* s2, const char* s3) {
    send(target, callback, module, action, {s1, s2, s3});
}

// ---------------------------------------------------------------------------
// p0 alone

void RequestCenter::sendOnlyLabelInfo(Target target, Callback callback, const char* module,
                                      const char* action) {
    // With no values added, the body is just the character id as p0. The six functions below do
    // the same; only module and action tell the requests apart.
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendGetFriendList(Target target, Callback callback, const char* module,
                                      const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendGetSummonInfo(Target target, Callback callback, const char* module,
                                      const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendCheckInfo(Target target, Callback callback, const char* module, const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendCollectionInfo(Target target, Callback callback, const char* module,
                                       const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendSosInfo(Target target, Callback callback, const char* module, const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

void RequestCenter::sendQuitFormation(Target target, Callback callback, const char* module,
                                      const char* action) {
    sendForCharacter(target, callback, module, action, {});
}

// ---------------------------------------------------------------------------
// p0 and one int

void RequestCenter::sendoneIntLabelInfo(Target target, Callback callback, const char* module,
                                        const char* action, int a) {
    // No range check is made: for character 7 and a = -2 the body is "p0=7&p1=-2". The seven
    // functions below have the same layout.
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendSellHero(Target target, Callback callback, const char* module, const char* action,
                                 int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendquitArmy(Target target, Callback callback, const char* module, const char* action,
                                 int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendjoinArmy(Target target, Callback callback, const char* module, const char* action,
                                 int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendevolveHero(Target target, Callback callback, const char* module, const char* action,
                                   int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendRefreshInfo(Target target, Callback callback, const char* module, const char* action,
                                    int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendBuyHeroInfo(Target target, Callback callback, const char* module, const char* action,
                                    int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

void RequestCenter::sendSosBuyOrBattleInfo(Target target, Callback callback, const char* module,
                                           const char* action, int a) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()});
}

// ---------------------------------------------------------------------------
// More values

void RequestCenter::sendtwoIntLabelInfo(Target target, Callback callback, const char* module,
                                        const char* action, int a, int b) {
    // a goes out as p1 and b as p2; both are ints, so swapped arguments compile without notice.
    const std::string p1 = std::to_string(a), p2 = std::to_string(b);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str()});
}

// A null s leaves p0 alone, while an empty one still sends "p1=".
void RequestCenter::sendOneStrLabelInfo(Target target, Callback callback, const char* module,
                                        const char* action, const char* s) {
    sendForCharacter(target, callback, module, action, {s});
}

void RequestCenter::sendequipHero(Target target, Callback callback, const char* module, const char* action,
                                  int a, const char* s) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str(), s});
}

// p3 is s, p4 is t and p5 is c, but only while both texts are non-null. With t null the body stops
// after p3 and c is lost too; an empty text keeps the positions.
void RequestCenter::sendStartBattle(Target target, Callback callback, const char* module, const char* action,
                                    int a, int b, const char* s, const char* t, int c) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b), p5 = std::to_string(c);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str(), s, t, p5.c_str()});
}

// fightId has 64 bits and is printed in full, so it must not pass through an int on the way. It
// follows s, so a null s drops it.
void RequestCenter::sendEndBattle(Target target, Callback callback, const char* module, const char* action,
                                  int a, const char* s, std::int64_t fightId) {
    const std::string p1 = std::to_string(a), p3 = std::to_string(fightId);
    sendForCharacter(target, callback, module, action, {p1.c_str(), s, p3.c_str()});
}

// Same layout as sendEndBattle, so module and action alone tell the server which is meant.
void RequestCenter::sendCancelBattle(Target target, Callback callback, const char* module, const char* action,
                                     int a, const char* s, std::int64_t fightId) {
    const std::string p1 = std::to_string(a), p3 = std::to_string(fightId);
    sendForCharacter(target, callback, module, action, {p1.c_str(), s, p3.c_str()});
}

// ---------------------------------------------------------------------------
// With a request tag

void RequestCenter::sendMissionAndActivityList(Target target, Callback callback, const char* module,
                                               const char* action, int tag) {
    // The tag stays on the request and does not enter the body, which is just p0.
    sendForCharacter(target, callback, module, action, {}, tag);
}

void RequestCenter::sendGetSystemMessageList(Target target, Callback callback, const char* module,
                                             const char* action, int tag) {
    sendForCharacter(target, callback, module, action, {}, tag);
}

// a becomes p1 and the tag comes last; mixing up the two ints would send the tag as a value.
void RequestCenter::sendSkillUpgrade(Target target, Callback callback, const char* module, const char* action,
                                     int a, int tag) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()}, tag);
}

void RequestCenter::sendDrawMissionAward(Target target, Callback callback, const char* module,
                                         const char* action, int a, int tag) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()}, tag);
}

void RequestCenter::sendDrawDailyMissionAward(Target target, Callback callback, const char* module,
                                              const char* action, int a, int tag) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()}, tag);
}

void RequestCenter::sendExchangeByLan(Target target, Callback callback, const char* module,
                                      const char* action, int a, int tag) {
    const std::string p1 = std::to_string(a);
    sendForCharacter(target, callback, module, action, {p1.c_str()}, tag);
}

// A null s sends p0 alone, but the tag is still set.
void RequestCenter::sendSkillSave(Target target, Callback callback, const char* module, const char* action,
                                  const char* s, int tag) {
    sendForCharacter(target, callback, module, action, {s}, tag);
}

// p1 is a and p2 is b; the three functions after this one are laid out alike.
void RequestCenter::sendJoinSoul(Target target, Callback callback, const char* module, const char* action,
                                 int a, int b, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str()}, tag);
}

void RequestCenter::sendReceiveSystemMessage(Target target, Callback callback, const char* module,
                                             const char* action, int a, int b, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str()}, tag);
}

void RequestCenter::sendHadreadSystemMessage(Target target, Callback callback, const char* module,
                                             const char* action, int a, int b, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str()}, tag);
}

void RequestCenter::sendSweepRequest(Target target, Callback callback, const char* module, const char* action,
                                     int a, int b, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str()}, tag);
}

void RequestCenter::sendBuyGoods(Target target, Callback callback, const char* module, const char* action,
                                 int a, int b, int c, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b), p3 = std::to_string(c);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str(), p3.c_str()}, tag);
}

// For character 7, values 1, 2, 3, 4 and tag 9, the body is "p0=7&p1=1&p2=2&p3=3&p4=4" and the
// request's tag is "9".
void RequestCenter::sendSellGoods(Target target, Callback callback, const char* module, const char* action,
                                  int a, int b, int c, int d, int tag) {
    const std::string p1 = std::to_string(a), p2 = std::to_string(b), p3 = std::to_string(c),
                      p4 = std::to_string(d);
    sendForCharacter(target, callback, module, action, {p1.c_str(), p2.c_str(), p3.c_str(), p4.c_str()}, tag);
}
