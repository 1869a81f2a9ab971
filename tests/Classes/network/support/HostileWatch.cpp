/*
 * Compares the stored login and the running scene before and after a picked reply is handled, and
 * keeps a line of text for each rule the handling broke. The constructor registers observe() with
 * the HTTP client. Called with done false, it copies the state into the members; called with done
 * true, it compares against that copy, so the two calls for one response must come in that order
 * with no other picked response between them. The mode decides which checks run, and the free
 * functions below turn a request, a reply or the login into values that can be compared.
 */
#include "HostileWatch.h"

#include "ReplyFrame.h"
#include "RootLayer.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

using namespace cocos2d;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpResponse;
using wz::gameserver::Hostility;

namespace clienttest {

namespace {

// "module" and "action" of a request's address.
std::pair<std::string, std::string> actionOf(const std::string& url) {
    // Takes the last two path segments: "/x/bag/sell" has its last slash at 6 and the one before
    // at 2, which gives "bag" and "sell". An address with fewer than two slashes gives two empty
    // strings, which observe() takes as nothing to check.
    const std::size_t last = url.rfind('/');
    // A slash at index 0 has to stop here: last - 1 would wrap round to npos, and the second
    // search would find the same slash again.
    if (last == std::string::npos || last == 0) return {};
    const std::size_t before = url.rfind('/', last - 1);
    if (before == std::string::npos) return {};
    return {url.substr(before + 1, last - before - 1), url.substr(last + 1)};
}

// A reply whose message carries the hostile result in field 1, where every reply message
// of the schema keeps its `result`.
bool refusedInMessage(const std::vector<char>& body) {
    // A reply that does not split, or whose head is empty, counts as no refusal, so observe()
    // neither counts it nor expects a tip for it.
    std::string headBytes, messageBytes;
    if (!wz::gameserver::splitReply(std::string(body.begin(), body.end()), &headBytes, &messageBytes) ||
        headBytes.empty())
        return false;
    // Parsing into unknown fields needs no message type, so one function serves the replies of all
    // actions.
    google::protobuf::UnknownFieldSet fields;
    if (!fields.ParseFromString(messageBytes)) return false;
    for (int i = 0; i < fields.field_count(); ++i) {
        // The wire type is tested as well as the number, because a field 1 holding a nested
        // message or a string has no varint to compare.
        const google::protobuf::UnknownField& f = fields.field(i);
        if (f.number() == 1 && f.type() == google::protobuf::UnknownField::TYPE_VARINT &&
            f.varint() == static_cast<uint64_t>(wz::gameserver::kHostileResult))
            return true;
    }
    return false;
}

// The request's values p0, p1, ... as its body sends them.
std::vector<std::string> valuesOf(extension::CCHttpRequest* request) {
    // The body "p0=7&p1=12" gives {"7", "12"}. Values stay as they were sent, with no percent
    // decoding. Without request data the list is empty.
    std::vector<std::string> values;
    const char* data = request->getRequestData();
    if (!data) return values;
    std::map<int, std::string> byIndex;
    std::string body(data, static_cast<std::size_t>(request->getRequestDataSize()));
    std::size_t at = 0;
    // The last pair has no "&" after it, so end is clamped to the body's size, and at = end + 1
    // then passes that size and ends the loop. An empty body makes one pass with an empty pair.
    while (at <= body.size()) {
        const std::size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (pair.size() > 1 && pair[0] == 'p' && eq != std::string::npos)
            byIndex[std::atoi(pair.substr(1, eq - 1).c_str())] = pair.substr(eq + 1);
        at = end + 1;
    }
    // Sorted by index, not by place in the body, and cut at the first gap: p0 and p2 without p1
    // give only p0's value. A value's position therefore always equals its number.
    for (int i = 0; byIndex.count(i); ++i) values.push_back(byIndex[i]);
    return values;
}

// The references of the stored login that no record of the demo's data reaches: "...Id" fields
// (another record: its player, kind, item, chapter) at or above the unknown mode's offset, named
// by their path. A record's own "id" may be any the server gives a new record.
void unknownIds(const google::protobuf::Message& message, const std::string& path,
                std::vector<std::string>& out) {
    using google::protobuf::FieldDescriptor;
    // Walks the message by reflection and appends one text for each match, such as a path followed
    // by a space and the id. Elements of a repeated field share one path without an index, so a
    // record that only moves within its list still gives the same text before and after.
    const google::protobuf::Reflection* reflection = message.GetReflection();
    const google::protobuf::Descriptor* descriptor = message.GetDescriptor();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        const std::string name = path + "." + field->name();
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int j = 0; j < reflection->FieldSize(message, field); ++j)
                    unknownIds(reflection->GetRepeatedMessage(message, field, j), name, out);
            } else if (reflection->HasField(message, field)) {
                unknownIds(reflection->GetMessage(message, field), name, out);
            }
            continue;
        }
        const std::string& n = field->name();
        // The name must be longer than the suffix and the case must match, so neither "Id" alone
        // nor "id" counts as a reference.
        const bool id = n.size() > 2 && n.compare(n.size() - 2, 2, "Id") == 0;
        if (!id || field->is_repeated() || !reflection->HasField(message, field)) continue;
        // Only signed 32 and 64 bit fields are read; a field of another type leaves the value at
        // 0.
        long long value = 0;
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_INT32) value = reflection->GetInt32(message, field);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_INT64) value = reflection->GetInt64(message, field);
        if (value >= wz::gameserver::kHostileIdOffset) out.push_back(name + " " + std::to_string(value));
    }
}

// Ids that two heroes, two bag entries or two pieces of the stored login share.
std::vector<std::string> sharedIds(const LoginResp& login) {
    // Each kind is tested by itself, so a hero and a piece may have the same number. Hero ids 5,
    // 7, 5 give "hero 5". Zeros are passed over here, as several records without an id are not a
    // shared id; the empty-reply check counts those.
    std::vector<std::string> out;
    auto twice = [&out](const char* what, const std::vector<long long>& ids) {
        std::set<long long> seen;
        for (long long id : ids)
            if (id != 0 && !seen.insert(id).second)
                out.push_back(std::string(what) + " " + std::to_string(id));
    };
    std::vector<long long> heroes, entries, pieces;
    for (const RobotF& h : login.robotfs()) heroes.push_back(h.robot().id());
    for (const CharBag& e : login.bagitems()) entries.push_back(e.id());
    for (const Equip& e : login.equips()) pieces.push_back(e.id());
    twice("hero", heroes);
    twice("bag entry", entries);
    twice("piece", pieces);
    return out;
}

// Actions whose success takes or gives a price, a fee, a sale's money or a balance.
bool chargesOrGives(const std::string& module, const std::string& action) {
    // The keys have the form in which actionOf() splits an address, joined again by a slash, and
    // must match in full.
    static const std::set<std::string> actions = {
        "bag/sell",          "bag/buy",      "bag/compose",  "shop/buy",       "shop/resetCD",
        "lab/produce",       "hero/upgrade", "hero/evolve",  "hero/decompose", "user/exchange",
        "social/resetRobCD", "sos/reset",    "props/evolve", "elite/reset",    "equip/resetAttr"};
    return actions.count(module + "/" + action) > 0;
}

// Faults the watch finds in screens of other areas, known and waiting for their mends: the
// mode, the action and what went wrong (a finding's text after "<action>: ", up to its ": ").
struct KnownFault {
    Hostility mode;
    const char* action;
    const char* what;
};
// This row matches no finding: its prefix comes out as ": ", while findings begin with a module
// name. An array needs at least one element, so a row has to stay even when no fault is listed.
const KnownFault kKnownFaults[] = {
    {Hostility::kNone, "", ""},
};

// Floating tips anywhere in the running scene.
int tipsShown(CCNode* node) {
    // Counts by z-order alone, at any depth, so a node of another kind placed at that z-order
    // counts too. The result is useful only as a difference between two calls. No running scene
    // gives 0.
    if (!node) return 0;
    int tips = node->getZOrder() == RootLayer::kTipZ ? 1 : 0;
    if (node->getChildrenCount() > 0)
        for (CCObject* child : node->getChildren()->data()) tips += tipsShown(static_cast<CCNode*>(child));
    return tips;
}

}  // namespace

// The callback captures this, so the object must stay where it is until the destructor takes the
// callback out.
HostileWatch::HostileWatch(Hostility mode, Picker picked) : m_mode(mode), m_picked(std::move(picked)) {
    CCHttpClient::setDispatchObserver(
        [this](CCHttpResponse* response, bool done) { observe(response, done); });
}

// Leaves no observer installed; without this the client would call into a destroyed object at its
// next response.
HostileWatch::~HostileWatch() {
    CCHttpClient::setDispatchObserver(nullptr);
}

// Decides two things: which replies are followed by checkLogin(), and which are exempt from the
// checks about other records.
bool HostileWatch::isLogin(const std::string& module, const std::string& action) {
    return module == "user" && (action == "loginByPPToken" || action == "createByAccountId");
}

// Runs before the picker is asked, so it also covers logins the server answers normally. With no
// login stored there is nothing to check.
void HostileWatch::checkLogin(const std::string& where) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    // A new account has no character yet; role creation then needs its account.
    if (login->result() == kNewAccountResult) {
        if (login->accountid() == 0) found(where + "a new account was stored without its id");
    } else if (login->characters().charid() == 0) {
        found(where + "after the login the stored character id is 0");
    }
}

// The mode is the part before the first colon: "refuse:bag/sell" gives "refuse". Without a colon
// find() returns npos and substr() takes the whole value.
Hostility HostileWatch::fromEnvironment() {
    Hostility mode = Hostility::kNone;
    if (const char* value = std::getenv("WZ_HOSTILE")) {
        const std::string name(value);
        wz::gameserver::parseHostility(name.substr(0, name.find(':')), &mode);
    }
    return mode;
}

// Without a colon, which includes an unset variable, afterLogIn() decides.
bool HostileWatch::pickedByEnvironment(const std::string& module, const std::string& action) {
    const char* value = std::getenv("WZ_HOSTILE");
    const std::string name = value ? value : "";
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return wz::gameserver::afterLogIn(module, action);
    // Commas around both the list and the name make only whole entries match: in
    // ",bag/sell,bag/buy," the action "bag/buy" is found but "bag/bu" is not.
    const std::string list = "," + name.substr(colon + 1) + ",";
    return list.find("," + module + "/" + action + ",") != std::string::npos;
}

// Both calls for a response pass through the same early returns, so the picker has to answer alike
// each time; otherwise the comparison would use an older response's copy.
void HostileWatch::observe(void* raw, bool done) {
    auto* response = static_cast<CCHttpResponse*>(raw);
    extension::CCHttpRequest* request = response->getHttpRequest();
    if (!request) return;
    const auto [module, action] = actionOf(request->getUrl());
    if (done && isLogin(module, action)) checkLogin(module + "/" + action + ": ");
    if (module.empty() || !m_picked(module, action)) return;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    CCNode* scene = CCDirector::sharedDirector()->getRunningScene();
    // Counts of zero heroes and empty entries are kept, not just whether there are some, so that
    // those already stored before the reply are not blamed on it.
    auto identity = [](const LoginResp& l) {
        Identity id;
        id.charId = l.characters().charid();
        for (const RobotF& hero : l.robotfs())
            if (hero.robot().id() == 0) ++id.zeroHeroes;
        for (const CharBag& entry : l.bagitems())
            if (entry.itemid() == 0 && entry.equipid() == 0) ++id.emptyEntries;
        id.gold = l.characters().gold();
        id.lancoin = l.characters().lancoin();
        id.robcoin = l.characters().robcoin();
        for (const CharDailyCounter& c : l.dailycounterlist()) id.counters.emplace_back(c.type(), c.value());
        return id;
    };
    // Handlers can change the login in place, so everything needed later is copied out as values,
    // bytes or text. A missing login is kept as empty values, and its bytes as an empty string.
    if (!done) {
        m_values = valuesOf(request);
        m_unknownBefore.clear();
        if (login) unknownIds(*login, "login", m_unknownBefore);
        m_sharedBefore = login ? sharedIds(*login) : std::vector<std::string>();
        m_before = login ? login->SerializeAsString() : std::string();
        m_identity = login ? identity(*login) : Identity();
        m_tipsBefore = tipsShown(scene);
        return;
    }
    // Counts each picked response that reaches this point, whatever the mode and whether or not a
    // check applies to it.
    ++m_checked;
    const std::string where = module + "/" + action + ": ";
    const std::vector<char>* body = response->getResponseData();
    // The login's result names the way on (1005 the tutorial, any other the hub): no refusal.
    if (m_mode == Hostility::kRefuseInMessage && body && refusedInMessage(*body) &&
        !(module == "user" && action == "loginByPPToken")) {
        ++m_refusals;
        if ((login ? login->SerializeAsString() : std::string()) != m_before)
            found(where + "a refusal inside the message changed the stored login");
        // The running scene is fetched again because a handler may have replaced it since the
        // first call. The count has to rise: one tip before and one after is a finding.
        if (tipsShown(CCDirector::sharedDirector()->getRunningScene()) <= m_tipsBefore)
            found(where + "a refusal inside the message showed no tip");
    }
    // A login or role creation names the records the player holds: there is no other to name.
    if ((m_mode == Hostility::kOtherRecord || m_mode == Hostility::kUnknownRecord) &&
        !isLogin(module, action))
        checkRecords(where, module, action, m_values);
    if (m_mode == Hostility::kNoCharge) checkCharges(where, module, action);
    if (m_mode == Hostility::kEmptyMessage && login) {
        // Zero heroes and empty entries are findings only when their number grows, so a handler
        // that removes some passes. The character id and the currencies must be equal.
        const Identity after = identity(*login);
        if (after.charId != m_identity.charId) found(where + "an empty reply changed the character id");
        if (after.zeroHeroes > m_identity.zeroHeroes) found(where + "an empty reply added a hero of id 0");
        if (after.emptyEntries > m_identity.emptyEntries)
            found(where + "an empty reply added an empty bag entry");
        if (after.gold != m_identity.gold || after.lancoin != m_identity.lancoin ||
            after.robcoin != m_identity.robcoin)
            found(where + "an empty reply changed a currency");
        // The lists are compared pair by pair in order: (1, 3) turning into (1, 4), an added
        // counter or a changed order all count.
        if (after.counters != m_identity.counters) found(where + "an empty reply changed a daily counter");
    }
}

// Relies on the bytes and the tip count taken before the reply. The two tests are independent, so
// one reply can leave two findings.
void HostileWatch::expectUnchangedWithATip(const std::string& where, const std::string& why) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if ((login ? login->SerializeAsString() : std::string()) != m_before)
        found(where + why + " changed the stored login");
    if (tipsShown(CCDirector::sharedDirector()->getRunningScene()) <= m_tipsBefore)
        found(where + why + " showed no tip");
}

void HostileWatch::checkRecords(const std::string& where, const std::string& module,
                                const std::string& action, const std::vector<std::string>& values) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    if (login->characters().charid() != m_identity.charId)
        found(where + "a reply about another player changed the character id");
    // Only ids that were not in the earlier list are reported, as the login may have held such ids
    // already. This mode ends here; the checks below suit a reply that names an existing record.
    if (m_mode == Hostility::kUnknownRecord) {
        std::vector<std::string> stored;
        unknownIds(*login, "login", stored);
        for (const std::string& id : stored)
            if (std::find(m_unknownBefore.begin(), m_unknownBefore.end(), id) == m_unknownBefore.end())
                found(where + "a record nobody holds was stored: " + id);
        return;
    }
    for (const std::string& id : sharedIds(*login))
        if (std::find(m_sharedBefore.begin(), m_sharedBefore.end(), id) == m_sharedBefore.end())
            found(where + "a reply about another record gave two records one id: " + id);
    // The request named a stored record (or a fight): the reply, naming the next one, is about
    // another and changes nothing.
    const int named = values.size() > 1 ? std::atoi(values[1].c_str()) : 0;
    // The record's id is read from p1: "p0=9&p1=12" names 12. A missing or non-numeric p1 gives 0,
    // and the named != 0 tests keep that from matching a stored record whose id is 0. A decompose
    // is not looked up, so only the checks above apply to it.
    bool stored = false;
    if (module == "hero" && action != "decompose")
        for (const RobotF& h : login->robotfs()) stored = stored || (named != 0 && h.robot().id() == named);
    if (module == "equip")
        for (const Equip& e : login->equips()) stored = stored || (named != 0 && e.id() == named);
    // A save names the whole arrangement, not one prop, and its reply no record to change.
    if (module == "props" && action != "save")
        for (const CharPropsStatus& p : login->props())
            stored = stored || (named != 0 && p.prop().id() == named);
    // A fight is not looked up by id, so these two actions always get the strict check.
    if (module == "scene" && (action == "endFight" || action == "withdrawFight")) stored = true;
    if (stored) expectUnchangedWithATip(where, "a reply about another record");
}

// Two levels: no action may zero a balance that was not zero before, and the actions listed in
// chargesOrGives() may change nothing. Gold going from 50 to 30 passes the first test, but after
// "bag/sell" the second reports it.
void HostileWatch::checkCharges(const std::string& where, const std::string& module,
                                const std::string& action) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    const Characters& c = login->characters();
    if ((m_identity.gold != 0 && c.gold() == 0) || (m_identity.lancoin != 0 && c.lancoin() == 0) ||
        (m_identity.robcoin != 0 && c.robcoin() == 0))
        found(where + "a reply without its balances zeroed one");
    if (chargesOrGives(module, action)) expectUnchangedWithATip(where, "a reply without its charge");
}

void HostileWatch::found(const std::string& finding) {
    for (const KnownFault& k : kKnownFaults) {
        // The prefix has the shape findings are built in, "bag/sell: " and then the fault, so a
        // row also covers findings that go on with details such as an id. The mode must match too.
        const std::string prefix = std::string(k.action) + ": " + k.what;
        if (k.mode == m_mode && finding.compare(0, prefix.size(), prefix) == 0) {
            m_known.push_back(finding);
            return;
        }
    }
    m_findings.push_back(finding);
}

}  // namespace clienttest
