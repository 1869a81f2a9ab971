#include "HostileWatch.h"

#include "ReplyFrame.h"
#include "RootLayer.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <google/protobuf/unknown_field_set.h>

#include <cstdlib>
#include <utility>

using namespace cocos2d;
using cocos2d::extension::CCHttpClient;
using cocos2d::extension::CCHttpResponse;
using wz::gameserver::Hostility;

namespace clienttest {

namespace {

// "module" and "action" of a request's address.
std::pair<std::string, std::string> actionOf(const std::string& url) {
    const std::size_t last = url.rfind('/');
    if (last == std::string::npos || last == 0) return {};
    const std::size_t before = url.rfind('/', last - 1);
    if (before == std::string::npos) return {};
    return {url.substr(before + 1, last - before - 1), url.substr(last + 1)};
}

// A reply whose message carries the hostile result in field 1, where every reply message
// of the schema keeps its `result`.
bool refusedInMessage(const std::vector<char>& body) {
    std::string headBytes, messageBytes;
    if (!wz::gameserver::splitReply(std::string(body.begin(), body.end()), &headBytes, &messageBytes) ||
        headBytes.empty())
        return false;
    google::protobuf::UnknownFieldSet fields;
    if (!fields.ParseFromString(messageBytes)) return false;
    for (int i = 0; i < fields.field_count(); ++i) {
        const google::protobuf::UnknownField& f = fields.field(i);
        if (f.number() == 1 && f.type() == google::protobuf::UnknownField::TYPE_VARINT &&
            f.varint() == static_cast<uint64_t>(wz::gameserver::kHostileResult))
            return true;
    }
    return false;
}

// Floating tips anywhere in the running scene.
int tipsShown(CCNode* node) {
    if (!node) return 0;
    int tips = node->getZOrder() == RootLayer::kTipZ ? 1 : 0;
    if (node->getChildrenCount() > 0)
        for (CCObject* child : node->getChildren()->data()) tips += tipsShown(static_cast<CCNode*>(child));
    return tips;
}

}  // namespace

HostileWatch::HostileWatch(Hostility mode, Picker picked) : m_mode(mode), m_picked(std::move(picked)) {
    CCHttpClient::setDispatchObserver(
        [this](CCHttpResponse* response, bool done) { observe(response, done); });
}

HostileWatch::~HostileWatch() {
    CCHttpClient::setDispatchObserver(nullptr);
}

bool HostileWatch::isLogin(const std::string& module, const std::string& action) {
    return module == "user" && (action == "loginByPPToken" || action == "createByAccountId");
}

void HostileWatch::checkLogin(const std::string& where) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    // A new account has no character yet; role creation then needs its account.
    if (login->result() == kNewAccountResult) {
        if (login->accountid() == 0) m_findings.push_back(where + "a new account was stored without its id");
    } else if (login->characters().charid() == 0) {
        m_findings.push_back(where + "after the login the stored character id is 0");
    }
}

Hostility HostileWatch::fromEnvironment() {
    Hostility mode = Hostility::kNone;
    if (const char* value = std::getenv("WZ_HOSTILE")) {
        const std::string name(value);
        wz::gameserver::parseHostility(name.substr(0, name.find(':')), &mode);
    }
    return mode;
}

bool HostileWatch::pickedByEnvironment(const std::string& module, const std::string& action) {
    const char* value = std::getenv("WZ_HOSTILE");
    const std::string name = value ? value : "";
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos) return wz::gameserver::afterLogIn(module, action);
    const std::string list = "," + name.substr(colon + 1) + ",";
    return list.find("," + module + "/" + action + ",") != std::string::npos;
}

void HostileWatch::observe(void* raw, bool done) {
    auto* response = static_cast<CCHttpResponse*>(raw);
    extension::CCHttpRequest* request = response->getHttpRequest();
    if (!request) return;
    const auto [module, action] = actionOf(request->getUrl());
    if (done && isLogin(module, action)) checkLogin(module + "/" + action + ": ");
    if (module.empty() || !m_picked(module, action)) return;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    CCNode* scene = CCDirector::sharedDirector()->getRunningScene();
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
    if (!done) {
        m_before = login ? login->SerializeAsString() : std::string();
        m_identity = login ? identity(*login) : Identity();
        m_tipsBefore = tipsShown(scene);
        return;
    }
    ++m_checked;
    const std::string where = module + "/" + action + ": ";
    const std::vector<char>* body = response->getResponseData();
    // The login's result names the way on (1005 the tutorial, any other the hub): no refusal.
    if (m_mode == Hostility::kRefuseInMessage && body && refusedInMessage(*body) &&
        !(module == "user" && action == "loginByPPToken")) {
        ++m_refusals;
        if ((login ? login->SerializeAsString() : std::string()) != m_before)
            m_findings.push_back(where + "a refusal inside the message changed the stored login");
        if (tipsShown(CCDirector::sharedDirector()->getRunningScene()) <= m_tipsBefore)
            m_findings.push_back(where + "a refusal inside the message showed no tip");
    }
    if (m_mode == Hostility::kEmptyMessage && login) {
        const Identity after = identity(*login);
        if (after.charId != m_identity.charId)
            m_findings.push_back(where + "an empty reply changed the character id");
        if (after.zeroHeroes > m_identity.zeroHeroes)
            m_findings.push_back(where + "an empty reply added a hero of id 0");
        if (after.emptyEntries > m_identity.emptyEntries)
            m_findings.push_back(where + "an empty reply added an empty bag entry");
        if (after.gold != m_identity.gold || after.lancoin != m_identity.lancoin ||
            after.robcoin != m_identity.robcoin)
            m_findings.push_back(where + "an empty reply changed a currency");
        if (after.counters != m_identity.counters)
            m_findings.push_back(where + "an empty reply changed a daily counter");
    }
}

}  // namespace clienttest
