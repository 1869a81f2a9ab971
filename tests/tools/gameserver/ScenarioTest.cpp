// Scenario folders of text-format replies, served over real HTTP.
#include "Scenario.h"

#include "GameServer.h"
#include "GameServerTestSupport.h"
#include "RunningServerTest.h"
#include "ServerLog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using wz::gameserver::GameServer;
using wz::gameserver::Reply;
using wz::gameserver::Scenario;

// Each test writes its files into dir_ first, installs the folder into the server that SetUp()
// started, and then posts. The folder is the test's own, so no reply carries over to another test.
class ScenarioTest : public gstest::RunningServerTest {
protected:
    // Posts with the fixed form body p0=1. Tests whose replies depend on p1 or p2 call
    // gstest::post themselves.
    gstest::Answer post(const std::string& action) {
        return gstest::post(server_.port(), "/meskw/" + action, "p0=1");
    }

    wztest::TempDir dir_;
};

TEST_F(ScenarioTest, SequenceFilesAreServedInTurnAndTheLastRepeats) {
    dir_.write("user/loginByPPToken.1.txt",
               "# type: LoginResp\n"
               "# A new account: the client first plays the tutorial fight.\n"
               "result: 1005\n"
               "characters { charId: 1234 nickName: \"\xe5\xb0\x8f\" guideStatus: 1 }\n"
               "robotFs { robot { id: 11 robotId: 3 level: 1 } equips: 5 equips: 6 fightPower: 90 }\n"
               "formationArr: 0 formationArr: 11\n");
    dir_.write("user/loginByPPToken.2.txt",
               "# type: LoginResp\n"
               "# head: result: 200 headNumList { type: SOCIAL_NUM num: 2 }\n"
               "characters { charId: 1234 }\n");
    // With no type line the reply is a header alone, which is why the posts that reach this file
    // decode with no message.
    dir_.write("user/loginByPPToken.3.txt", "# head: result: 1002 prompt: \"token expired\"\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));

    RespHead head;
    LoginResp login;
    ASSERT_TRUE(gstest::decode(post("user/loginByPPToken").body, &head, &login));
    // The first file has no head line, so the header falls back to 200. The message's own result
    // of 1005 is a separate field and must not leak into it.
    EXPECT_EQ(head.result(), 200);
    EXPECT_EQ(login.result(), 1005);
    EXPECT_EQ(login.characters().nickname(), "\xe5\xb0\x8f");
    ASSERT_EQ(login.robotfs_size(), 1);
    EXPECT_EQ(login.robotfs(0).robot().id(), 11);
    EXPECT_EQ(login.robotfs(0).equips_size(), 2);
    EXPECT_EQ(login.formationarr(1), 11);

    ASSERT_TRUE(gstest::decode(post("user/loginByPPToken").body, &head, &login));
    EXPECT_EQ(head.headnumlist(0).num(), 2);
    // The second file sets no result, where the first set 1005, so serving the first file again
    // would fail here.
    EXPECT_FALSE(login.has_result());

    // The third post reaches the last file and the fourth gets it again, as a sequence neither
    // wraps round nor runs out.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(gstest::decode(post("user/loginByPPToken").body, &head, nullptr));
        EXPECT_EQ(head.result(), 1002);
        EXPECT_EQ(head.prompt(), "token expired");
    }
}

// One file for each directive, all installed together, then one post for each to see what it does
// to the bytes or the status on the wire.
TEST_F(ScenarioTest, DirectivesShapeTheReply) {
    // ${port} is replaced by the port handed to install(), so the served list can point back at
    // this very server whatever port it was given.
    dir_.write("gate/servers.txt",
               "# type: GetServersResp\n# frame: headless\n"
               "server { id: 1 name: \"local\" ip: \"127.0.0.1\" port: ${port} status: 1 }\n");
    dir_.write("user/share.txt", "# a header-only reply: no type line\n");
    dir_.write("bag/sell.txt", "# type: SellItemResp\n# fault: empty-body\ngainMoney: 1\n");
    dir_.write("bag/buy.txt", "# type: BuyItemResp\n# fault: http-error 502\n");
    dir_.write("bag/compose.txt", "# type: ComposeResp\n# fault: truncate 4\ncost: 100\n");
    dir_.write("hero/equip.txt", "# type: EquipResp\n# delay-ms: 5\nresult: 0\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));

    const gstest::Answer servers = post("gate/servers");
    // Stops the test on a shorter body, since substr(2) below throws when the position lies past
    // the end.
    ASSERT_GE(servers.body.size(), 2u);
    // A headless reply still carries its two length bytes, both zero, and the message starts right
    // after them at offset 2.
    EXPECT_EQ(servers.body.substr(0, 2), std::string(2, '\0'));
    GetServersResp list;
    ASSERT_TRUE(list.ParseFromString(servers.body.substr(2)));
    EXPECT_EQ(list.server(0).port(), server_.port());

    RespHead head;
    ASSERT_TRUE(gstest::decode(post("user/share").body, &head, nullptr));
    EXPECT_EQ(head.result(), 200);

    // The fault wins over the content: gainMoney is set in the file, yet not even the header
    // length is sent.
    EXPECT_EQ(post("bag/sell").body, "");
    EXPECT_EQ(post("bag/buy").status, 502);
    // The cut counts from the start of the whole framed body, so the four bytes include the two of
    // the header length.
    EXPECT_EQ(post("bag/compose").body.size(), 4u);

    // An incomplete message is served as written, for clients that must cope with it.
    EquipResp equip;
    ASSERT_TRUE(gstest::decode(post("hero/equip").body, &head, &equip));
    // The file sets result and leaves out a required field. The reply still arrives with the part
    // that was written.
    EXPECT_FALSE(equip.IsInitialized());
    EXPECT_TRUE(equip.has_result());
}

// A file that cannot be used does not make install() fail. Its action stays known and answers with
// result 500 and a prompt giving the file and the reason, so a mistake shows up in the client as
// well as in the log.
TEST_F(ScenarioTest, BrokenFilesAreLoggedAndAnsweredWithAFailedHeader) {
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a/unknownType.txt", "# type: NoSuchResp\n", "unknown message type"},
        {"a/badField.txt", "# type: SellItemResp\nnoSuchField: 1\n", "line 2"},
        {"a/badValue.txt", "# type: SellItemResp\ngainMoney: \"x\"\n", "line 2"},
        {"a/badEnum.txt", "# type: Friend\nstatus: MAYBE\n", "\"MAYBE\""},
        {"a/badHead.txt", "# type: SellItemResp\n# head: result: [\n", "head:"},
        {"a/textWithoutType.txt", "gainMoney: 1\n", "without a \"# type:\" line"},
        {"a/badFault.txt", "# type: SellItemResp\n# fault: explode\n", "unknown fault"},
        {"a/badStatus.txt", "# type: SellItemResp\n# fault: http-error 99\n", "100 to 599"},
        {"a/badDelay.txt", "# type: SellItemResp\n# delay-ms: soon\n", "delay-ms"},
        {"a/badFrame.txt", "# frame: headless\n", "needs a message type"},
    };
    for (const Case& c : cases) dir_.write(c.file, c.text);
    // Neither of these can be a reply: one lacks the .txt ending and the other lies a folder too
    // deep for an action of the form folder/name. They are skipped with a log line and do not
    // disturb the rest.
    dir_.write("a/README", "not a reply");
    dir_.write("a/b/deep.txt", "# type: SellItemResp\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));

    for (const Case& c : cases) {
        const std::string file = c.file;
        // Dropping the four characters of ".txt" turns a file name into its action: a/badField.txt
        // is asked for as a/badField.
        const std::string action = file.substr(0, file.size() - 4);
        SCOPED_TRACE(action);
        RespHead head;
        ASSERT_TRUE(gstest::decode(post(action).body, &head, nullptr));
        EXPECT_EQ(head.result(), 500);
        EXPECT_NE(head.prompt().find(c.file), std::string::npos) << head.prompt();
        EXPECT_NE(head.prompt().find(c.reason), std::string::npos) << head.prompt();
        EXPECT_TRUE(logged(c.file));
    }
    EXPECT_TRUE(logged("ignoring a/README"));
    EXPECT_TRUE(logged("ignoring a/b/deep.txt"));
}

// The numbers give the order but need not be complete. With 1 and 3 present the posts get 1, 3 and
// 3: the gap is passed over, and the last file repeats. The plain file's 100 must not turn up once
// numbered files exist.
TEST_F(ScenarioTest, NumberedFilesWinOverThePlainOneAndGapsAreLogged) {
    dir_.write("bag/sell.txt", "# type: SellItemResp\ngainMoney: 100\n");
    dir_.write("bag/sell.1.txt", "# type: SellItemResp\ngainMoney: 1\n");
    dir_.write("bag/sell.3.txt", "# type: SellItemResp\ngainMoney: 3\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));
    std::vector<int> served;
    for (int i = 0; i < 3; ++i) {
        RespHead head;
        SellItemResp m;
        ASSERT_TRUE(gstest::decode(post("bag/sell").body, &head, &m));
        served.push_back(m.gainmoney());
    }
    EXPECT_EQ(served, (std::vector<int>{1, 3, 3}));
    EXPECT_TRUE(logged("sell.txt is ignored"));
    EXPECT_TRUE(logged("no file numbered 2"));
}

// A reply per record: a case file "<action>.<label>.txt" answers the requests whose values its
// "# when:" line names; the others get the plain file or the sequence, which only they advance.
TEST_F(ScenarioTest, CaseFilesAnswerTheRequestsTheyNameAndTheRestGetTheDefault) {
    dir_.write("social/visit.1.txt", "# type: VisitResp\nmapId: 1\n");
    dir_.write("social/visit.2.txt", "# type: VisitResp\nmapId: 2\n");
    dir_.write("social/visit.mage.txt",
               "# type: VisitResp\n# when: p1=20003\n# The mage's home.\nmapId: 3\n");
    dir_.write("social/visit.archerAgain.txt", "# type: VisitResp\n# when: p1=20002 p2=1\nmapId: 4\n");
    // Without a when line nothing says which requests this file is for, so it is dropped at
    // install and its mapId 5 is never served.
    dir_.write("social/visit.lost.txt", "# type: VisitResp\nmapId: 5\n");
    // Conditions are written on the numbered parameters, so charId=20006 is refused and the file
    // dropped. A request with p1=20006 then gets the default.
    dir_.write("social/visit.bad.txt", "# type: VisitResp\n# when: charId=20006\nmapId: 6\n");
    // Here the condition is valid and the message is not. The case stays in force and answers
    // p1=20007 with a failed header, so the mistake is not hidden behind the default.
    dir_.write("social/visit.broken.txt", "# type: VisitResp\n# when: p1=20007\nmapId: \"x\"\n");
    dir_.write("hero/equip.hero12.txt", "# type: EquipResp\n# when: p1=12\nresult: 0\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));

    // The order matters, because the plain sequence keeps its place between posts. The first post
    // takes mapId 1, the next three are answered by cases, and the fifth still finds mapId 2
    // waiting. The sixth gets 2 again as the last file. The fourth shows that a parameter the
    // condition does not name, here p2, is no obstacle to a match.
    struct Case {
        const char* body;
        int mapId;  // 0: a failed header
    } cases[] = {
        {"p0=1&p1=20002", 1}, {"p0=1&p1=20003", 3}, {"p0=1&p1=20002&p2=1", 4}, {"p0=1&p1=20003&p2=1", 3},
        {"p0=1&p1=20002", 2}, {"p0=1&p1=20006", 2}, {"p0=1&p1=20007", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        RespHead head;
        VisitResp visit;
        ASSERT_TRUE(
            gstest::decode(gstest::post(server_.port(), "/meskw/social/visit", c.body).body, &head, &visit));
        if (c.mapId == 0) {
            EXPECT_EQ(head.result(), 500);
            EXPECT_NE(head.prompt().find("visit.broken.txt"), std::string::npos) << head.prompt();
            // A failed reply has no map to compare.
            continue;
        }
        EXPECT_EQ(head.result(), 200);
        EXPECT_EQ(visit.mapid(), c.mapId);
    }
    EXPECT_TRUE(logged("social/visit.lost.txt: a case file needs a \"# when:\" line; ignored"));
    EXPECT_TRUE(logged("social/visit.bad.txt: \"charId=20006\" is no p<n>=<value>; ignored"));

    // Cases without a plain file: a request they do not name is refused, and logged.
    RespHead head;
    EquipResp equip;
    ASSERT_TRUE(
        gstest::decode(gstest::post(server_.port(), "/meskw/hero/equip", "p0=1&p1=12").body, &head, &equip));
    EXPECT_EQ(head.result(), 200);
    ASSERT_TRUE(
        gstest::decode(gstest::post(server_.port(), "/meskw/hero/equip", "p0=1&p1=13").body, &head, nullptr));
    EXPECT_EQ(head.result(), 500);
    // The prompt repeats the action and the parameters as received, and the log has the same text,
    // so the missing case can be written from either.
    EXPECT_NE(head.prompt().find("no reply for hero/equip p0=1 p1=13"), std::string::npos) << head.prompt();
    EXPECT_TRUE(logged("no reply for hero/equip p0=1 p1=13"));
}

// A case answers in turn as a sequence does, and a file may name several values of a request
// and build its reply from them: the record the request names, a number and nothing else.
TEST_F(ScenarioTest, ACaseAnswersInTurnAndForEachValueItNames) {
    // The label comes before the number: slot0 is the case, and 1 and 2 are its turns. The first
    // file's condition holds for the whole case, so the second needs no when line.
    dir_.write("lab/produce.slot0.1.txt",
               "# type: ProduceResp\n# when: p1=0\nnewRobot { robot { id: 21 robotId: 2 } }\n");
    dir_.write("lab/produce.slot0.2.txt", "# type: ProduceResp\nnewRobot { robot { id: 24 robotId: 2 } }\n");
    dir_.write("lab/produce.slot1.txt",
               "# type: ProduceResp\n# when: p1=1\nnewRobot { robot { id: 22 robotId: 1 } }\n");
    // The bar separates alternative values, so one file serves both p1=21 and p1=24. ${p1} and
    // ${p2} are filled in from the request being answered, not at install.
    dir_.write("hero/leader.archers.txt",
               "# type: HeroLeaderResp\n# when: p1=21|24\n# Either archer leads.\n"
               "newLeaderId: ${p1} newLeaderXmlId: 2 oldLeaderId: ${p2}\n");
    ASSERT_TRUE(Scenario::install(dir_.str(), server_, server_.port()));

    // Each case keeps its own place. The post for slot 1 between the first two for slot 0 does not
    // move slot 0 on, which gives 21, then 24, and 24 again as the last. No file names p1=2, and
    // there is no plain file to fall back on.
    struct Summon {
        const char* body;
        int id;  // 0: a failed header
    } summons[] = {{"p0=1&p1=0", 21}, {"p0=1&p1=1", 22}, {"p0=1&p1=0", 24},
                   {"p0=1&p1=0", 24}, {"p0=1&p1=1", 22}, {"p0=1&p1=2", 0}};
    for (const Summon& c : summons) {
        SCOPED_TRACE(c.body);
        RespHead head;
        ProduceResp made;
        ASSERT_TRUE(
            gstest::decode(gstest::post(server_.port(), "/meskw/lab/produce", c.body).body, &head, &made));
        EXPECT_EQ(head.result(), c.id ? 200 : 500) << head.prompt();
        if (c.id) EXPECT_EQ(made.newrobot().robot().id(), c.id);
    }

    // A minus sign is accepted, as p2=-3 shows. The fourth body decodes to "11 newLeaderId: 9",
    // which would add a field of its own if pasted into the reply text, so a value that is not
    // wholly a number is refused. A parameter the file uses but the request lacks fails as well,
    // even though the case matched on p1.
    struct Lead {
        const char* body;
        int leader;         // 0: a failed header
        const char* named;  // what the failure's prompt names
    } leads[] = {{"p0=1&p1=21&p2=11", 21, ""},
                 {"p0=1&p1=24&p2=-3", 24, ""},
                 {"p0=1&p1=23&p2=11", 0, "no reply for hero/leader"},
                 {"p0=1&p1=21&p2=11%20newLeaderId:%209", 0, "p2 is no whole number"},
                 {"p0=1&p1=24", 0, "p2 is not in the request"}};
    for (const Lead& c : leads) {
        SCOPED_TRACE(c.body);
        RespHead head;
        HeroLeaderResp leader;
        ASSERT_TRUE(
            gstest::decode(gstest::post(server_.port(), "/meskw/hero/leader", c.body).body, &head, &leader));
        if (c.leader == 0) {
            EXPECT_EQ(head.result(), 500);
            // Looked at for failures alone; the cases that succeed leave the name empty.
            EXPECT_NE(head.prompt().find(c.named), std::string::npos) << head.prompt();
            continue;
        }
        EXPECT_EQ(head.result(), 200) << head.prompt();
        EXPECT_EQ(leader.newleaderid(), c.leader);
    }
}

// An unreadable folder is the one failure here that install() itself reports. The server keeps
// running with no scenario actions, so a post gets the unknown action result and not the 500 of a
// broken file.
TEST_F(ScenarioTest, MissingFolderFailsAndActionsStayUnknown) {
    EXPECT_FALSE(Scenario::install((dir_.path() / "absent").string(), server_, server_.port()));
    EXPECT_TRUE(logged("cannot be read"));
    RespHead head;
    ASSERT_TRUE(gstest::decode(post("user/loginByPPToken").body, &head, nullptr));
    EXPECT_EQ(head.result(), wz::gameserver::kResultUnknownAction);
}

}  // namespace
