// The new account's road end to end: the headless client logs in against the local game
// server, whose login reply reports an account without a role; the client plays the local
// tutorial fight on its own battle data, driven by the script's touches, to its single end,
// and the fight's scene reports "CreateRole".
#include "ClientProcessSupport.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kFolder = std::string(WZ_SOURCE_DIR) + "/tests/e2e/tutorial";

class TutorialFightTest : public e2echeck::ClientProcessTest {};

TEST_F(TutorialFightTest, ANewAccountPlaysTheTutorialFightToItsEndAndCreatesItsRole) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kFolder + "/scenario", server, server.port()));
    const e2echeck::ClientRun run = runClient(kFolder + "/tutorial.script");
    const std::string& out = run.out;
    ASSERT_EQ(run.status, 0) << out << clientLog();
    const std::string log = clientLog();

    // The fight's steps in their order, to the single end and the hand-over to role creation.
    size_t at = 0;
    for (const char* line :
         {"battle scene: guide step 2", "battle scene: guide step 4", "battle scene: guide step 5",
          "battle scene: guide step 6", "battle scene: guide step 7", "battle scene: guide step 8",
          "battle scene: the tutorial fight is over",
          "battle scene: tutorial scene closed, role creation next"}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("the tutorial fight is over"), log.rfind("the tutorial fight is over")) << "one end";
    // The tutorial is the client's own: the server saw the server list and the login only.
    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/meskw/gate/servers");
    EXPECT_EQ(requests[1].path, "/meskw/user/loginByPPToken");
    // The battle scene is popped: the root layer's scene runs again, alone on the stack.
    const std::string last = out.substr(out.rfind("== the last talk"));
    EXPECT_NE(last.find("scene: CCScene running, 1 on the stack"), std::string::npos) << last;
    EXPECT_EQ(last.find("BattleSceneLayer tag"), std::string::npos) << last;
    EXPECT_NE(last.find("  RootLayer tag"), std::string::npos) << last;
    // "CreateRole" took the login screen to role creation.
    EXPECT_NE(out.find("screen: + CreateroleLayer (screens)\n"), std::string::npos) << out;
    EXPECT_NE(last.find("CreateroleLayer tag"), std::string::npos) << last;
}

}  // namespace
