// A campaign fight's flow end to end: the headless client with its own script against the local
// game server holding the demo's replies. A fight paused under its dialog stays paused across
// the background until the dialog's resume, and is then fought to its end and reported once.
#include "ClientProcessSupport.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
const std::string kPauseScript = std::string(WZ_SOURCE_DIR) + "/tests/e2e/battle/pause.script";

using e2echeck::section;

// The text of the bar's clock (tag 7 of its scene file) in a dump; empty when none shows.
std::string clockText(const std::string& dump) {
    const std::string label = "CCLabelTTF tag=7 ";
    for (size_t at = dump.find(label); at != std::string::npos; at = dump.find(label, at + 1)) {
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        const size_t text = line.find("text=\"");
        if (text == std::string::npos) continue;
        const std::string value = line.substr(text + 6, line.find('"', text + 6) - text - 6);
        if (value.size() == 5 && value[2] == ':') return value;
    }
    return "";
}

class BattleFlowRunTest : public e2echeck::ClientProcessTest {};

TEST_F(BattleFlowRunTest, APausedFightStaysPausedAcrossTheBackgroundUntilItsResume) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kDemoScenario, server, server.port()));
    const e2echeck::ClientRun run = runClient(kPauseScript);
    const std::string& out = run.out;
    ASSERT_EQ(run.status, 0) << out << clientLog();

    const std::string paused = section(out, "paused");
    EXPECT_NE(paused.find("BattlePauseLayer"), std::string::npos) << paused;
    const std::string clock = clockText(paused);
    ASSERT_FALSE(clock.empty()) << paused;
    EXPECT_NE(clock, "01:30") << "the fight had begun before the pause";

    // 105 s later, 5 of them in the background: the fight has not moved.
    const std::string back = section(out, "back from the background");
    EXPECT_NE(back.find("BattlePauseLayer"), std::string::npos) << back;
    EXPECT_EQ(clockText(back), clock) << back;
    EXPECT_EQ(back.find("BattleGuideLayer"), std::string::npos) << "no after-talk under the pause";
    EXPECT_EQ(back.find("BattleFinish"), std::string::npos);
    const std::string requests = back.substr(back.find("--- requests"));
    EXPECT_EQ(requests.find("scene/endFight"), std::string::npos) << requests;
    EXPECT_EQ(requests.find("scene/withdrawFight"), std::string::npos) << requests;

    // The dialog's resume: the fight goes on from where it stood, is won and reported once.
    const std::string resumed = section(out, "resumed");
    EXPECT_EQ(resumed.find("BattlePauseLayer"), std::string::npos) << resumed;
    EXPECT_NE(section(out, "the closing talk").find("BattleGuideLayer"), std::string::npos);
    EXPECT_NE(section(out, "the results").find("BattleFinish"), std::string::npos);
    int ends = 0;
    for (const auto& r : server.requests()) {
        EXPECT_NE(r.action, "withdrawFight");
        if (r.action != "endFight") continue;
        ++ends;
        ASSERT_EQ(r.params.size(), 4u);
        EXPECT_NE(r.params[2].find("result:1"), std::string::npos) << r.params[2];
    }
    EXPECT_EQ(ends, 1);
}

}  // namespace
