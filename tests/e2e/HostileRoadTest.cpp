// The end-to-end roads against a hostile server: after the log-in (or at the log-in and at the
// role creation, one at a time), every success says no inside its message (result 7), carries
// no message at all, names the next record or one nobody holds, or leaves out what it charges,
// while its header says 200.
// The real client runs each road's script in this process, as the executable runs it, and
// every hostile reply is checked as it is handled (HostileWatch). Under the sanitizers this
// also shows that no handler crashes on such replies.
#include "AppDelegate.h"
#include "ClientSession.h"
#include "GameServer.h"
#include "HostileWatch.h"
#include "Scenario.h"
#include "Settings.h"
#include "TempDir.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace cocos2d;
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
    std::vector<std::string> actions;  // "module/action"
};

const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"demo",
         {kSource + "/tools/demo/scenario"},
         kSource + "/tools/demo/demo.script",
         {"user/loginByPPToken", "gm/notices", "gm/read", "gm/receive", "elite/fightTimes",
          "scene/getFriends", "scene/startFight", "scene/endFight", "scene/wipeOut"}},
        {"campaign",
         {kSource + "/tools/demo/scenario", kSource + "/tests/e2e/campaign/scenario"},
         kSource + "/tests/e2e/campaign/campaign.script",
         {"elite/fightTimes", "scene/wipeOut", "scene/getFriends"}},
        // The new account's road: the login (1005), the tutorial fight and role creation.
        {"newaccount",
         {kSource + "/tools/demo/scenario", kSource + "/tests/e2e/newaccount/scenario"},
         kSource + "/tests/e2e/newaccount/newaccount.script",
         {"user/loginByPPToken", "user/createByAccountId"}},
    };
    return all;
}

struct Mode {
    const char* name;
    Hostility hostility;
};
const Mode kModes[] = {{"refuse", Hostility::kRefuseInMessage}, {"empty", Hostility::kEmptyMessage},
                       {"other", Hostility::kOtherRecord},      {"unknown", Hostility::kUnknownRecord},
                       {"nocharge", Hostility::kNoCharge}};

// One run: a road, a mode, and the action turned hostile (empty: every action after the log-in).
struct Case {
    int road;
    int mode;
    std::string action;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (int r = 0; r < static_cast<int>(roads().size()); ++r)
        for (int m = 0; m < static_cast<int>(std::size(kModes)); ++m) {
            all.push_back({r, m, ""});
            for (const std::string& action : roads()[r].actions) all.push_back({r, m, action});
        }
    return all;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << roads()[c.road].name << " " << kModes[c.mode].name << " " << (c.action.empty() ? "all" : c.action);
}

class HostileRoadTest : public ::testing::TestWithParam<Case> {
protected:
    bool hostileAction(const std::string& module, const std::string& action) const {
        return target.empty() ? wz::gameserver::afterLogIn(module, action) : module + "/" + action == target;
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
    void TearDown() override { server.stop(); }

    wztest::TempDir dir;
    wz::gameserver::GameServer server;
    AppDelegate application;
    Road road;
    Mode mode{};
    std::string target;
    ClientOptions options;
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
    clienttest::HostileWatch watch(mode.hostility,
                                   [this](const std::string& module, const std::string& action) {
                                       return hostileAction(module, action);
                                   });
    std::ostringstream out;
    {
        ClientSession session(options, out, [] { return std::vector<std::string>(); });
        session.runner().run(script);
    }
    for (const std::string& finding : watch.findings()) ADD_FAILURE() << finding;
    EXPECT_GT(watch.checked(), 0) << "the road reached " << (target.empty() ? "the hostile server" : target)
                                  << "\n"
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
