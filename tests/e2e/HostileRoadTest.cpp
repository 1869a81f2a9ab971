// The end-to-end roads against a hostile server: after the log-in, every success says no
// inside its message (result 7), or carries no message at all, while its header says 200.
// The real client runs each road's script in this process, as the executable runs it, and
// every reply is checked as it is handled: nothing it refuses changes the stored login and the
// player sees a tip; nothing it leaves out turns the character, a hero or a bag entry into
// zeros. Under the sanitizers this also shows that no handler crashes on such replies.
#include "AppDelegate.h"
#include "ClientSession.h"
#include "GameServer.h"
#include "RootLayer.h"
#include "Scenario.h"
#include "Settings.h"
#include "TempDir.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace cocos2d;
using cocos2d::extension::CCHttpRequest;
using cocos2d::extension::CCHttpResponse;
using wz::gameserver::Hostility;

namespace {

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kSource = std::string(WZ_SOURCE_DIR);

// A road: its replies, its script, and the actions it sends after the log-in. A run turns one
// of those actions hostile, so the road goes on to the handlers behind it, or all at once.
struct Road {
    const char* name;
    std::vector<std::string> scenarios;  // installed in turn: a later one overrides
    std::string script;
    std::vector<std::string> actions;    // "module/action"
};

const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"demo",
         {kSource + "/tools/demo/scenario"},
         kSource + "/tools/demo/demo.script",
         {"gm/notices", "gm/read", "gm/receive", "elite/fightTimes", "scene/getFriends", "scene/startFight",
          "scene/endFight", "scene/wipeOut"}},
        {"campaign",
         {kSource + "/tools/demo/scenario", kSource + "/tests/e2e/campaign/scenario"},
         kSource + "/tests/e2e/campaign/campaign.script",
         {"elite/fightTimes", "scene/wipeOut", "scene/getFriends"}},
    };
    return all;
}

struct Mode {
    const char* name;
    Hostility hostility;
};
const Mode kModes[] = {{"refuse", Hostility::kRefuseInMessage}, {"empty", Hostility::kEmptyMessage}};

// One run: a road, a mode, and the action turned hostile (empty: every action after the log-in).
struct Case {
    int road;
    int mode;
    std::string action;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (int r = 0; r < static_cast<int>(roads().size()); ++r)
        for (int m = 0; m < 2; ++m) {
            all.push_back({r, m, ""});
            for (const std::string& action : roads()[r].actions) all.push_back({r, m, action});
        }
    return all;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << roads()[c.road].name << " " << kModes[c.mode].name << " " << (c.action.empty() ? "all" : c.action);
}

// The start-up and the log-in stay friendly, so the road gets past the login screen.
bool afterLogIn(const std::string& module, const std::string& action) {
    return !(module == "gate" && action == "servers") && !(module == "user" && action == "loginByPPToken");
}

// "module/action" of a request's address.
std::pair<std::string, std::string> actionOf(const std::string& url) {
    const std::size_t last = url.rfind('/');
    const std::size_t before = url.rfind('/', last - 1);
    return {url.substr(before + 1, last - before - 1), url.substr(last + 1)};
}

// The refusal of a reply whose message carries result 7 (field 1 of every reply that has one).
bool refusedInMessage(const std::vector<char>& body) {
    if (body.size() < 2) return false;
    const std::size_t headLength = (static_cast<unsigned char>(body[0]) << 8) | static_cast<unsigned char>(body[1]);
    if (headLength == 0 || 2 + headLength > body.size()) return false;
    google::protobuf::UnknownFieldSet fields;
    if (!fields.ParseFromArray(body.data() + 2 + headLength, static_cast<int>(body.size() - 2 - headLength)))
        return false;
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

// What an empty reply must never do to the stored login: the character, the heroes and the
// bag entries read as zeros.
struct Identity {
    int charId = 0;
    int zeroHeroes = 0;
    int emptyEntries = 0;
    static Identity of(const LoginResp& login) {
        Identity id;
        id.charId = login.characters().charid();
        for (const RobotF& hero : login.robotfs())
            if (hero.robot().id() == 0) ++id.zeroHeroes;
        for (const CharBag& entry : login.bagitems())
            if (entry.itemid() == 0 && entry.equipid() == 0) ++id.emptyEntries;
        return id;
    }
};

class HostileRoadTest : public ::testing::TestWithParam<Case> {
protected:
    bool hostileAction(const std::string& module, const std::string& action) const {
        return target.empty() ? afterLogIn(module, action) : module + "/" + action == target;
    }

    void SetUp() override {
        road = roads()[GetParam().road];
        mode = kModes[GetParam().mode];
        target = GetParam().action;
        ASSERT_TRUE(server.start());
        for (const std::string& folder : road.scenarios)
            ASSERT_TRUE(wz::gameserver::Scenario::install(folder, server, server.port())) << folder;
        server.setHostility(mode.hostility, [this](const wz::gameserver::RecordedRequest& r) {
            return hostileAction(r.module, r.action);
        });
        options.resources = kDemoFolder + "/Resources";
        options.writable = dir.str() + "/writable";
        options.settingsFile = kDemoFolder + "/demo.ini";
        options.settingsGiven = true;
        options.manualClock = true;
        options.script = road.script;
    }
    void TearDown() override {
        extension::CCHttpClient::setDispatchObserver(nullptr);
        server.stop();
    }

    // Checks each hostile reply as the client handles it.
    void watch(CCHttpResponse* response, bool done) {
        CCHttpRequest* request = response->getHttpRequest();
        if (!request) return;
        const auto [module, action] = actionOf(request->getUrl());
        if (!hostileAction(module, action)) return;
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        CCNode* scene = CCDirector::sharedDirector()->getRunningScene();
        if (!done) {
            before = login ? login->SerializeAsString() : std::string();
            beforeIdentity = login ? Identity::of(*login) : Identity();
            tipsBefore = tipsShown(scene);
            return;
        }
        ++checked;
        const std::string where = module + "/" + action;
        const std::vector<char>* body = response->getResponseData();
        if (mode.hostility == Hostility::kRefuseInMessage && body && refusedInMessage(*body)) {
            ++refusals;
            EXPECT_EQ(login ? login->SerializeAsString() : std::string(), before)
                << where << ": a refusal changed the stored login";
            EXPECT_GT(tipsShown(CCDirector::sharedDirector()->getRunningScene()), tipsBefore)
                << where << ": the refusal shows no tip";
        }
        if (mode.hostility == Hostility::kEmptyMessage && login) {
            const Identity after = Identity::of(*login);
            EXPECT_EQ(after.charId, beforeIdentity.charId) << where << ": the character id changed";
            EXPECT_LE(after.zeroHeroes, beforeIdentity.zeroHeroes) << where << ": a hero of id 0 appeared";
            EXPECT_LE(after.emptyEntries, beforeIdentity.emptyEntries) << where << ": an empty bag entry appeared";
        }
    }

    wztest::TempDir dir;
    wz::gameserver::GameServer server;
    AppDelegate application;
    Road road;
    Mode mode{};
    std::string target;
    ClientOptions options;
    std::string before;
    Identity beforeIdentity;
    int tipsBefore = 0;
    int checked = 0;   // hostile replies handled
    int refusals = 0;  // of them, refusals inside the message (messages with a result)
};

TEST_P(HostileRoadTest, NoReplyActsOnARefusalOrCopiesWhatItLeavesOut) {
    std::ostringstream errors;
    ASSERT_TRUE(ClientSession::prepare(options, errors)) << errors.str();
    // The gate is this test's server, as the environment names it for the executable.
    wz::Settings::instance().set("server.gate_host", wz::gameserver::kLoopbackHost);
    wz::Settings::instance().set("server.gate_port", std::to_string(server.port()));
    std::ifstream file(road.script);
    std::stringstream text;
    text << file.rdbuf();
    std::vector<InputCommand> script;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text.str(), script, error)) << error;
    extension::CCHttpClient::setDispatchObserver(
        [this](CCHttpResponse* response, bool done) { watch(response, done); });
    std::ostringstream out;
    {
        ClientSession session(options, out, [] { return std::vector<std::string>(); });
        session.runner().run(script);
    }
    EXPECT_GT(checked, 0) << "the road reached " << (target.empty() ? "the hostile server" : target) << "\n"
                          << out.str();
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(roads()[info.param.road].name) + "_" + kModes[info.param.mode].name + "_";
    name += info.param.action.empty() ? "all" : info.param.action;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Roads, HostileRoadTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
