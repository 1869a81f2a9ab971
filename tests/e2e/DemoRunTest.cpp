#include "ClientProcessSupport.h"
#include "PipedClient.h"
#include "Reply.h"
#include "Scenario.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2echeck::ClientRun;
using e2echeck::PipedClient;
using e2echeck::section;
using wz::gameserver::Reply;

const std::string kDemoScript = std::string(WZ_SOURCE_DIR) + "/tools/demo/demo.script";
const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";

class DemoRunTest : public e2echeck::ClientProcessTest {
protected:
    void SetUp() override {
        ClientProcessTest::SetUp();
        demoSettings.loadFile(kDemoFolder + "/demo.ini");
    }
    std::string script(const std::string& name, const std::string& text) {
        return dir.write(name, text).string();
    }

    wz::Settings demoSettings;
};

TEST_F(DemoRunTest, TheDemoScriptLogsInWithTheServerChosenInTheList) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    ClientRun run = runClient(kDemoScript, dir.str() + "/writable");
    ASSERT_EQ(run.status, 0) << run.out << clientLog();

    // The screens: the login screen came, showed the second server, and made way for the hub.
    EXPECT_NE(run.out.find("screen: + LoginLayer (screens)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("text=\"2区\""), std::string::npos);
    EXPECT_NE(run.out.find("text=\"演示二服\""), std::string::npos);
    EXPECT_NE(run.out.find("text=\"爆满\""), std::string::npos);
    EXPECT_NE(run.out.find("screen: - LoginLayer (screens)\n"), std::string::npos);
    EXPECT_NE(run.out.find("--- requests (10)\ngate/servers\nuser/loginByPPToken\ngm/notices\ngm/read\n"
                           "gm/receive\nelite/fightTimes\nscene/getFriends\nscene/startFight\n"
                           "scene/endFight\nscene/wipeOut\n---\n"),
              std::string::npos)
        << run.out;

    // What the server saw: the list from the gate, the login with the store's token, then the
    // mailbox, the read mark and the claim of the first mail (the campaign road follows).
    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 10u);
    EXPECT_EQ(requests[0].path, "/meskw/gate/servers");
    EXPECT_TRUE(requests[0].params.empty());
    EXPECT_EQ(requests[1].path, "/meskw/user/loginByPPToken");
    const std::string token = demoSettings.get("store.token");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(requests[1].params, (std::vector<std::string>{"2", token}));
    EXPECT_EQ(requests[1].header("version"), "1.1");

    EXPECT_NE(clientLog().find("login: logged in at level 12 with 3 heroes and 7 bag items"),
              std::string::npos);
    EXPECT_EQ(requests[2].path, "/meskw/gm/notices");
    EXPECT_EQ(requests[2].params, (std::vector<std::string>{"10001"}));
    EXPECT_EQ(requests[3].params, (std::vector<std::string>{"10001", "301", "3"}));
    EXPECT_EQ(requests[4].path, "/meskw/gm/receive");
    EXPECT_EQ(requests[4].params, (std::vector<std::string>{"10001", "301", "3"}));
    // The account name goes to the keychain, never to the log.
    EXPECT_EQ(clientLog().find("demo_account"), std::string::npos);
    EXPECT_EQ(run.out.find("demo_account"), std::string::npos);
    // The demo ships the overlay's art: the waiting overlay shows its running figure.
    EXPECT_EQ(clientLog().find("running/running.plist is missing"), std::string::npos) << clientLog();
    EXPECT_EQ(run.out.find(token), std::string::npos);
    EXPECT_EQ(clientLog().find(token), std::string::npos);
}

TEST_F(DemoRunTest, TheDemoWalksTheHubTheMailboxAndAClaimAndComesBack) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    ClientRun run = runClient(kDemoScript, dir.str() + "/writable");
    ASSERT_EQ(run.status, 0) << run.out << clientLog();

    // The hub: the only screen, with its bars, panel, three standing heroes, padlocks on the
    // slots the level has not opened, and the badges of the login reply's header.
    const std::string hub = section(run.out, "the hub");
    EXPECT_NE(hub.find("MainLayer tag=5 "), std::string::npos) << hub;
    EXPECT_NE(hub.find("MainUILayer tag=2 "), std::string::npos);
    EXPECT_NE(hub.find("text=\"12500\""), std::string::npos);
    EXPECT_NE(hub.find("text=\"48/58\""), std::string::npos);
    EXPECT_NE(hub.find("text=\"演示玩家\""), std::string::npos);
    EXPECT_NE(hub.find("text=\"EXP:320/1100\""), std::string::npos);
    EXPECT_NE(hub.find("text=\"02:00\""), std::string::npos) << "the energy countdown";
    for (const char* at : {"pos=(322,310)", "pos=(486,310)", "pos=(650,310)"}) {
        const std::string figure = std::string("dragonBones::CCDragonBones tag=-1 z=2 visible=1 ") + at;
        const size_t found = hub.find(figure);
        ASSERT_NE(found, std::string::npos) << figure;
        EXPECT_NE(hub.substr(found, hub.find('\n', found) - found).find("movement=stand playing"),
                  std::string::npos);
    }
    // Level 12 opens seven slots: a padlock on the last one only.
    EXPECT_NE(hub.find("CCSprite tag=207 "), std::string::npos);
    for (const char* open : {"CCSprite tag=204 ", "CCSprite tag=205 ", "CCSprite tag=206 "})
        EXPECT_EQ(hub.find(open), std::string::npos) << open;
    EXPECT_NE(hub.find("CCSprite tag=1993 z=0 visible=1"), std::string::npos) << "missions badge";
    EXPECT_NE(hub.find("CCSprite tag=1998 z=0 visible=1"), std::string::npos) << "sign-in badge";
    EXPECT_NE(hub.find("CCSprite tag=1994 z=0 visible=0"), std::string::npos);
    EXPECT_NE(hub.find("CCSprite tag=19000 "), std::string::npos) << "the flashing mail icon";

    // The mailbox: unread mails first, newest first, then the read one.
    const std::string box = section(run.out, "the mailbox");
    EXPECT_NE(box.find("WzSystemMessageLayer"), std::string::npos) << box;
    const size_t a = box.find("text=\"维护补偿\""), b = box.find("text=\"新版本公告\""),
                 c = box.find("text=\"欢迎来到游戏\"");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(box.find("text=\"(1天后删除)\""), std::string::npos);
    EXPECT_NE(box.find("text=\"(59分钟后删除)\""), std::string::npos);

    // The mail, its text with the line break, and its three attachments.
    const std::string mail = section(run.out, "a mail");
    EXPECT_NE(mail.find("WzNoticeDetailLayer"), std::string::npos) << mail;
    EXPECT_NE(mail.find("text=\"亲爱的玩家：\\n感谢您的耐心等待，请领取补偿。\""), std::string::npos) << mail;
    EXPECT_NE(mail.find("CCLabelTTF tag=16 z=0 visible=1"), std::string::npos);
    EXPECT_NE(mail.find("frame=gold.png"), std::string::npos);
    EXPECT_NE(mail.find("frame=strength_icon.png"), std::string::npos);
    EXPECT_NE(mail.find("texture=material/item_2001.png"), std::string::npos);

    // The claim: the detail closed, the mail left the list, the bars show the awards.
    const std::string claimed = section(run.out, "its attachments");
    EXPECT_EQ(claimed.find("WzNoticeDetailLayer"), std::string::npos) << claimed;
    EXPECT_EQ(claimed.find("text=\"维护补偿\""), std::string::npos);
    EXPECT_NE(claimed.find("text=\"12600\""), std::string::npos);
    EXPECT_NE(claimed.find("text=\"53/58\""), std::string::npos);

    // Back on the hub, with nothing above it.
    const std::string back = section(run.out, "back to the hub");
    EXPECT_NE(back.find("screen: - WzCommonUI (dialogs)"), std::string::npos) << back;
    EXPECT_EQ(back.find("WzSystemMessageLayer"), std::string::npos);
    EXPECT_NE(back.find("MainUILayer tag=2 "), std::string::npos);

    // The campaign road: the map, chapter 1's stage list, the hired-friend picker, the
    // formation, the fight to its end, the results, and the stage list again.
    EXPECT_NE(section(run.out, "the campaign map").find("WzCampaignMapLayer"), std::string::npos);
    EXPECT_NE(section(run.out, "the stage list").find("WzPassLayer"), std::string::npos);
    EXPECT_NE(section(run.out, "the hired-friend picker").find("text=\"法师好友\""), std::string::npos);
    const std::string formation = section(run.out, "the formation");
    EXPECT_NE(formation.find("FormationLayer"), std::string::npos) << formation;
    EXPECT_NE(section(run.out, "the battle").find("BattleHeroLayer"), std::string::npos);
    EXPECT_NE(clientLog().find("battle scene: the fight ends, result 1"), std::string::npos);
    const std::string results = section(run.out, "the results");
    EXPECT_NE(results.find("BattleFinish"), std::string::npos) << results;
    EXPECT_NE(results.find("text=\"继续\""), std::string::npos);
    EXPECT_NE(results.find("text=\"150\""), std::string::npos) << "the gold won";
    const std::string again = section(run.out, "back to the stage list");
    const std::string finalTree = again.substr(again.find("--- scene"));
    EXPECT_NE(finalTree.find("WzPassLayer"), std::string::npos) << again;
    EXPECT_EQ(finalTree.find("BattleSceneLayer"), std::string::npos);
    EXPECT_EQ(finalTree.find("BattleFinish"), std::string::npos);
    EXPECT_NE(finalTree.find("CCLabelTTF tag=1 z=0 visible=1 pos=(60,160) size=(36,30) color=(255,255,255) "
                             "opacity=255 text=\"1-2\""),
              std::string::npos)
        << "the list comes back on the next stage";
    EXPECT_NE(run.out.find("--- requests (10)\ngate/servers\nuser/loginByPPToken\ngm/notices\ngm/read\n"
                           "gm/receive\nelite/fightTimes\nscene/getFriends\nscene/startFight\n"
                           "scene/endFight\nscene/wipeOut\n---\n"),
              std::string::npos)
        << run.out;

    // The server saw the same road in the same order: the elite attempts of chapter 1, the
    // friends, the start of stage 1-1 with the hired mage in the first cell, its end, and one
    // sweep of it.
    const std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 10u);
    const char* const paths[] = {"/meskw/gate/servers",     "/meskw/user/loginByPPToken",
                                 "/meskw/gm/notices",       "/meskw/gm/read",
                                 "/meskw/gm/receive",       "/meskw/elite/fightTimes",
                                 "/meskw/scene/getFriends", "/meskw/scene/startFight",
                                 "/meskw/scene/endFight",   "/meskw/scene/wipeOut"};
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].path, paths[i]) << i;
    EXPECT_EQ(requests[5].params, (std::vector<std::string>{"10001", "1"}));
    EXPECT_EQ(requests[7].params,
              (std::vector<std::string>{"10001", "101001", "1", "{hiredFriendCharId:20003}",
                                        "802,11,0,0,12,0,0,13,0", "0"}));
    EXPECT_EQ(requests[7].body,
              "p0=10001&p1=101001&p2=1&p3={hiredFriendCharId:20003}&p4=802,11,0,0,12,0,0,13,0&p5=0")
        << "values go out raw, as a server reading the plain form expects";
    ASSERT_EQ(requests[8].params.size(), 4u);
    EXPECT_EQ(requests[8].body.find('%'), std::string::npos) << requests[8].body;
    EXPECT_EQ(requests[8].params[1], "101001");
    EXPECT_NE(requests[8].params[2].find("result:1"), std::string::npos) << requests[8].params[2];
    EXPECT_EQ(requests[8].params[3], "7001") << "the fight id from the start reply";
    EXPECT_EQ(requests[9].params, (std::vector<std::string>{"10001", "1001", "1"}))
        << "stage 1-1's scene id, one sweep";
    EXPECT_EQ(clientLog().find("cannot read"), std::string::npos) << "every picture of the road is there";
    EXPECT_EQ(clientLog().find("CCSpriteFrameCache: frame '"), std::string::npos) << clientLog();
}

TEST_F(DemoRunTest, TheDemoSweepsTheClearedStageAndTheCacheHoldsTheSweep) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    ClientRun run = runClient(kDemoScript, dir.str() + "/writable");
    ASSERT_EQ(run.status, 0) << run.out << clientLog();

    // Stage 1-1 selected again: three stars, so its sweep button shows, with three sweeps left.
    const std::string cleared = section(run.out, "a cleared stage");
    const std::string detailNumber =
        "CCLabelTTF tag=1 z=0 visible=1 pos=(60,160) size=(36,30) color=(255,255,255) opacity=255 text=";
    EXPECT_NE(cleared.find(detailNumber + "\"1-1\""), std::string::npos) << cleared;
    EXPECT_NE(cleared.find("CCLabelTTF tag=7 z=0 visible=1 pos=(520,100) size=(30,25) color=(255,255,255) "
                           "opacity=255 text=\"3/3\""),
              std::string::npos);
    EXPECT_NE(cleared.find("extension::CCControlButton tag=21 z=0 visible=1 pos=(520,50)"),
              std::string::npos);

    // The result over the list: the sweep's experience, gold and the fragment icon; the list
    // below already shows one sweep fewer, and the bars the server's gold and energy.
    const std::string result = section(run.out, "the sweep result");
    EXPECT_NE(result.find("screen: + WzSweepLayer (tips)"), std::string::npos) << result;
    const std::string resultTree = result.substr(result.find("WzSweepLayer tag="));
    EXPECT_NE(resultTree.find("text=\"40\" font=\"Arial-BoldMT\""), std::string::npos) << resultTree;
    EXPECT_NE(resultTree.find("text=\"150\" font=\"Arial-BoldMT\""), std::string::npos);
    EXPECT_NE(resultTree.find("WzHeroSprite"), std::string::npos) << "the swordsman's fragments";
    EXPECT_NE(result.find("text=\"2/3\""), std::string::npos);
    EXPECT_NE(result.find("text=\"12900\""), std::string::npos);
    EXPECT_NE(result.find("text=\"43/58\""), std::string::npos) << "the stage's 5 energy taken";
    EXPECT_EQ(result.find("text=\"12750\""), std::string::npos) << "no bar kept the gold before the sweep";

    // Continue closes the result; the list stays with the count it had.
    const std::string after = section(run.out, "after the sweep");
    EXPECT_NE(after.find("screen: - WzSweepLayer (tips)"), std::string::npos) << after;
    const std::string afterTree = after.substr(after.find("--- scene"));
    EXPECT_EQ(afterTree.find("WzSweepLayer"), std::string::npos);
    EXPECT_NE(afterTree.find("WzPassLayer"), std::string::npos);
    EXPECT_NE(afterTree.find("text=\"2/3\""), std::string::npos);
    EXPECT_NE(afterTree.find("text=\"43/58\""), std::string::npos);

    // The cached reply after the sweep: the fragments merged into the swordsman's bag entry
    // (7 at login, 2 from the fight, 2 from the sweep), no new entry, and the reply's player.
    const std::string log = clientLog();
    EXPECT_NE(log.find("sweep result: 2 of item 2101, 11 in the bag"), std::string::npos) << log;
    EXPECT_NE(log.find("sweep result: gold 12900, premium coin 75, energy 43, 7 bag entries"),
              std::string::npos);
    EXPECT_LT(log.find("battle scene: the fight ends, result 1"), log.find("request: scene/wipeOut"));
}

TEST_F(DemoRunTest, ALaterRunRemembersTheServerAndSkipsTheIntro) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    const std::string writable = dir.str() + "/writable";
    ASSERT_EQ(runClient(kDemoScript, writable).status, 0);
    server.clearRequests();

    ClientRun run = runClient(script("again.txt", "settle\ntap 568 80\nsettle\nquit\n"), writable);
    ASSERT_EQ(run.status, 0) << clientLog();
    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].param(0), "2");
    // The first launch saw the intro and stored a device identifier; the second kept both.
    const std::string log = clientLog();
    EXPECT_NE(wztest::readFile(writable + "/platform/defaults.rec").find("isMovie 1"), std::string::npos);
    ASSERT_NE(log.find("device identifier stored"), std::string::npos);
    EXPECT_EQ(log.find("device identifier stored"), log.rfind("device identifier stored"));
}

TEST_F(DemoRunTest, AnEmptyReplyOpensTheFailureDialogAndNothingAsksAgainByItself) {
    server.on("gate", "servers", Reply::emptyBody());
    ClientRun run = runClient(script("empty.txt", "settle\nwait 2\nsettle\ndump\nquit\n"), dir.str() + "/w");
    ASSERT_EQ(run.status, 0) << clientLog();
    EXPECT_NE(run.out.find("screen: + CCNetDialogLayer (tips)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("text=\"网络连接失败，请把手机高举试试看~\""), std::string::npos);
    EXPECT_NE(clientLog().find("error  data is null"), std::string::npos);
    // The only retry is the dialog's button, in the player's hands.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(DemoRunTest, ANewAccountGoesFromTheLoginThroughRoleCreationToTheCreateRequest) {
    const std::string folder = std::string(WZ_SOURCE_DIR) + "/tests/e2e/newaccount";
    ASSERT_TRUE(wz::gameserver::Scenario::install(folder + "/scenario", server, server.port()));
    ClientRun run = runClient(folder + "/newaccount.script", dir.str() + "/writable");
    ASSERT_EQ(run.status, 0) << run.out << clientLog();

    // The login screen made way for role creation after the tutorial fight's hand-over.
    const std::string log = clientLog();
    EXPECT_NE(log.find("battle scene: the tutorial fight is over"), std::string::npos) << log;
    EXPECT_NE(run.out.find("screen: - LoginLayer (screens)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("screen: + CreateroleLayer (screens)\n"), std::string::npos) << run.out;
    EXPECT_NE(
        run.out.find("--- requests (3)\ngate/servers\nuser/loginByPPToken\nuser/createByAccountId\n---\n"),
        std::string::npos)
        << run.out;

    // What the server saw: the create request for the chosen server, the new account, the
    // male figure and the typed name.
    std::vector<wz::gameserver::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].params[0], "1");
    EXPECT_EQ(requests[2].path, "/meskw/user/createByAccountId");
    EXPECT_EQ(requests[2].params, (std::vector<std::string>{"1", "20002", "1", "新玩家"}));
    EXPECT_EQ(requests[2].header("version"), "1.1");

    // The new character is stored and the main hub takes the screen's place.
    EXPECT_NE(run.out.find("screen: - CreateroleLayer (screens)\nscreen: + MainLayer (screens)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(log.find("hub: account name stored"), std::string::npos) << log;
}

TEST_F(DemoRunTest, ABadScriptStopsBeforeAnythingRuns) {
    ClientRun run = runClient(script("bad.txt", "settle\ntap here\n"), dir.str() + "/w");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(clientLog().find("line 2: \"here\" is not a number"), std::string::npos) << clientLog();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DemoRunTest, AProgramDrivesTheClientThroughAPipeOneCommandAtATime) {
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    PipedClient client(
        {WZ_CLIENT_EXE, "--manual-clock", "--resources", kDemoFolder + "/Resources", "--settings",
         kDemoFolder + "/demo.ini", "--writable", dir.str() + "/writable", "--script", "-"},
        {"WZ_SERVER_GATE_HOST=" + std::string(wz::gameserver::kLoopbackHost),
         "WZ_SERVER_GATE_PORT=" + std::to_string(server.port()), "WZ_DEBUG_SCENE_LOOKUPS=true"},
        dir.str() + "/client.log");
    ASSERT_TRUE(client.started());

    // The dump comes back while the input is still open: the client ran the lines it had.
    client.send("settle\ndump\n");
    const std::string dump = client.readUntil("\n---\n");
    ASSERT_NE(dump.find("--- scene\n"), std::string::npos) << dump << clientLog();
    EXPECT_NE(dump.find("LoginLayer"), std::string::npos) << dump;
    EXPECT_NE(dump.find(" anchor=(0.5,0.5) world=("), std::string::npos) << dump;
    EXPECT_EQ(server.requestCount(), 1u) << "the server list, asked before any further line was written";

    // A bad line and a touch off the window are refused; the run goes on to the end.
    client.send("tap here\ntap 5000 100\necho still here\n");
    EXPECT_NE(client.readUntil("still here\n"), "");
    client.send("quit\n");
    EXPECT_EQ(client.wait(), 2) << "a refused line is a usage error at the end";
    const std::string log = clientLog();
    EXPECT_NE(log.find("wzclient: -: line 3: \"here\" is not a number"), std::string::npos) << log;
    EXPECT_NE(log.find("tap: (5000,100) lies off the window; refused"), std::string::npos) << log;
}

}  // namespace
