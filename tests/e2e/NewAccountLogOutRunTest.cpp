// A new account logs out from the tutorial fight and from role creation, played through
// wzclient on a pipe: the new account's road (tests/e2e/newaccount) up to the screen, then the
// store platform's user centre ("usercentre") and a tap on its log-off where the dump shows it.
// The client lands on a fresh login screen with nothing of the old login left or sending for a
// minute, and the next login plays the new account's road again from its tutorial fight.
#include "GameServer.h"
#include "PipedClient.h"
#include "Scenario.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2echeck::PipedClient;

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";
const std::string kRoad = std::string(WZ_SOURCE_DIR) + "/tests/e2e/newaccount";

// The road's script up to (not including) the line that starts `marker`.
std::string roadUntil(const std::string& marker) {
    std::ifstream file(kRoad + "/newaccount.script");
    std::string line, text;
    while (std::getline(file, line)) {
        if (line.rfind(marker, 0) == 0) break;
        text += line + "\n";
    }
    return text;
}

// The centre of the box "world=(x0,y0,x1,y1)" on the first dump line that shows `text`.
bool centreOf(const std::string& dump, const std::string& text, float* x, float* y) {
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("\"" + text + "\"") == std::string::npos) continue;
        const std::size_t at = line.find("world=(");
        float x0, y0, x1, y1;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "world=(%f,%f,%f,%f)", &x0, &y0, &x1, &y1) != 4)
            return false;
        *x = (x0 + x1) / 2;
        *y = (y0 + y1) / 2;
        return true;
    }
    return false;
}

struct Case {
    const char* name;
    const char* before;  // the road's line the log-out comes before
    const char* screen;  // what stands when the user centre opens
};

class NewAccountLogOutRunTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(wz::gameserver::Scenario::install(kRoad + "/scenario", server, server.port()));
    }
    void TearDown() override { server.stop(); }
    std::string clientLog() const { return wztest::readFile(dir.path() / "client.log"); }

    wztest::TempDir dir;
    wz::gameserver::GameServer server;
};

TEST_P(NewAccountLogOutRunTest, ALogOutLandsOnAFreshLoginAndTheRoadStartsAgain) {
    PipedClient client(
        {WZ_CLIENT_EXE, "--manual-clock", "--resources", kDemoFolder + "/Resources", "--settings",
         kDemoFolder + "/demo.ini", "--writable", dir.str() + "/writable", "--script", "-"},
        {"WZ_SERVER_GATE_HOST=" + std::string(wz::gameserver::kLoopbackHost),
         "WZ_SERVER_GATE_PORT=" + std::to_string(server.port())},
        dir.str() + "/client.log");
    ASSERT_TRUE(client.started());
    client.send(roadUntil(GetParam().before) + "echo == the user centre\nusercentre\ndump\necho == shown\n");
    const std::string shown = client.readUntil("== shown\n");
    ASSERT_NE(shown.find(GetParam().screen), std::string::npos) << shown << clientLog();
    float x = 0, y = 0;
    ASSERT_TRUE(centreOf(shown.substr(shown.rfind("--- scene")), "注销", &x, &y)) << shown;

    client.send("tap " + std::to_string(x) + " " + std::to_string(y) +
                "\nsettle\nwait 0.5\nsettle\nwait 2\nsettle\ndump\necho == logged out\n");
    const std::string out = client.readUntil("== logged out\n");
    const std::string after = out.substr(out.rfind("--- scene"));
    EXPECT_NE(after.find("\n  RootLayer"), std::string::npos) << "the game scene runs\n" << after;
    EXPECT_NE(after.find("LoginLayer"), std::string::npos) << after;
    for (const char* gone : {"BattleSceneLayer", "CreateroleLayer", "NewbieguideLayer", "注销"})
        EXPECT_EQ(after.find(gone), std::string::npos) << gone << " is left\n" << after;

    server.clearRequests();
    client.send("wait 60\nsettle\necho == a minute\n");
    ASSERT_NE(client.readUntil("== a minute\n"), "");
    for (const wz::gameserver::RecordedRequest& r : server.requests())
        EXPECT_EQ(r.path, "/meskw/gate/servers") << "sent after the log-out";
    EXPECT_EQ(clientLog().find("was not sent: no login"), std::string::npos) << clientLog();

    // The next login: the new account's tutorial fight again.
    client.send("tap 568 80\nsettle\nwait 0.5\ndump\necho == again\nquit\n");
    const std::string again = client.readUntil("== again\n");
    EXPECT_NE(again.substr(again.rfind("--- scene")).find("BattleSceneLayer"), std::string::npos) << again;
    EXPECT_EQ(client.wait(), 0) << clientLog();
    EXPECT_EQ(server.requests().back().path, "/meskw/user/loginByPPToken");
}

const Case kCases[] = {
    {"TheTutorialFight", "echo == the first sun", "BattleSceneLayer"},
    {"RoleCreation", "echo == role creation", "CreateroleLayer"},
};

INSTANTIATE_TEST_SUITE_P(Screens, NewAccountLogOutRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
