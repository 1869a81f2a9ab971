// The client state: the stored login reply and its indexes, the last header, the elite
// table, the guide flags and the store values.
#include "WzModelCenter.h"

#include "ClientTestSupport.h"

#include <vector>

namespace {

using clienttest::ClientTest;
using clienttest::framed;
using clienttest::head;

class WzModelCenterTest : public ClientTest {
protected:
    WzModelCenter* state() { return WzModelCenter::getSingleton(); }
};

// Each pair is an equip's id and its equipid. Ids may repeat, which lets a test check what the
// indexes do with duplicates.
LoginResp loginWith(int charId, const std::vector<std::pair<int, int>>& equips,
                    const std::vector<int>& heroes) {
    LoginResp login;
    login.mutable_characters()->set_charid(charId);
    for (auto [id, row] : equips) {
        Equip* e = login.add_equips();
        e->set_id(id);
        e->set_equipid(row);
    }
    // Only the inner robot's id is set, the value the hero index uses as its key.
    for (int id : heroes) login.add_robotfs()->mutable_robot()->set_id(id);
    return login;
}

TEST_F(WzModelCenterTest, ALoginReplyIsStoredAndIndexedFirstElementFirst) {
    state()->initLoginInfo(nullptr);
    EXPECT_EQ(state()->getLoginInfo(), nullptr) << "a null body does nothing, also before the first login";

    // Id 7 comes twice with rows 100 and 300, and hero 11 twice. The first one wins, so 7 maps to
    // 100 and the third hero gets no entry of its own.
    logIn(loginWith(1234, {{7, 100}, {9, 200}, {7, 300}}, {11, 12, 11}));
    ASSERT_NE(state()->getLoginInfo(), nullptr);
    EXPECT_EQ(state()->getLoginInfo()->characters().charid(), 1234);
    EXPECT_EQ(*state()->getEquipIdMap(), (std::map<int, int>{{7, 100}, {9, 200}}));
    const std::map<int, RobotF*>& heroes = *state()->getRobotFMap();
    ASSERT_EQ(heroes.size(), 2u);
    // The hero index points into the stored reply and holds no copies, so its pointers are good
    // only as long as that reply keeps its elements.
    EXPECT_EQ(heroes.at(11), state()->getLoginInfo()->mutable_robotfs(0));
    EXPECT_EQ(heroes.at(12), state()->getLoginInfo()->mutable_robotfs(1));
}

TEST_F(WzModelCenterTest, ASecondLoginReplacesTheContentOfTheSameReply) {
    logIn(loginWith(1, {{1, 1}}, {5}));
    LoginResp* first = state()->getLoginInfo();
    // Neither equips nor heroes, so anything left over from the first login would show up below.
    logIn(loginWith(2, {}, {}));
    EXPECT_EQ(state()->getLoginInfo(), first) << "screens may keep the pointer while logged in";
    EXPECT_EQ(first->characters().charid(), 2);
    EXPECT_EQ(first->equips_size(), 0);
    ASSERT_NE(state()->getRobotFMap(), nullptr);
    EXPECT_TRUE(state()->getRobotFMap()->empty()) << "no heroes gives an empty index, not an absent one";
    EXPECT_TRUE(state()->getEquipIdMap()->empty());
}

TEST_F(WzModelCenterTest, ALoginBodyThatFailsLeavesTheReplyCleared) {
    logIn(loginWith(1, {}, {5}));
    // The refused body carries character 9 and hero 6, the earlier login character 1 and hero 5.
    // Afterwards neither may be visible: the id reads 0, the default of an unset field, and the
    // hero index is empty.
    std::vector<char> refused = framed(head(500, "maintenance"), loginWith(9, {}, {6}));
    state()->initLoginInfo(&refused);
    ASSERT_NE(state()->getLoginInfo(), nullptr);
    EXPECT_EQ(state()->getLoginInfo()->characters().charid(), 0);
    EXPECT_TRUE(state()->getRobotFMap()->empty());
}

// DeleteAllData drops the reply together with both indexes, since the hero index points into it.
// The header, the elite table, the guide flag and the login token are set first to prove that they
// survive.
TEST_F(WzModelCenterTest, LogoutDropsTheReplyAndKeepsTheRest) {
    logIn(loginWith(1, {{1, 1}}, {5}));
    state()->setRespHead(head(200, "kept"));
    state()->setEliteTimesInfo(1, 1, 3);
    state()->guideEnabled = true;
    state()->setLoginInfo("token");
    state()->DeleteAllData();
    EXPECT_EQ(state()->getLoginInfo(), nullptr);
    EXPECT_EQ(state()->getEquipIdMap(), nullptr);
    EXPECT_EQ(state()->getRobotFMap(), nullptr);
    EXPECT_EQ(state()->getRespHead()->prompt(), "kept");
    EXPECT_EQ(state()->getEliteTimes(1, 1).num, 3);
    EXPECT_TRUE(state()->guideEnabled);
    EXPECT_EQ(state()->getloginToken(), "token");
    // These two outlive DeleteAllData, as just checked, so they are put back by hand.
    state()->guideEnabled = false;
    state()->setEliteTimesInfo(1, 1, 0);
}

// The table is the account's: a stage list of the next login asks the server again.
TEST_F(WzModelCenterTest, ANewLoginForgetsTheEliteAttemptsOfTheOneBefore) {
    logIn(loginWith(1, {}, {5}));
    // One cell for chapter 1 fills stage 1 only, with 2 of 3 and a reset cost of 50.
    EliteFightTimesResp reply;
    EliteFightTimesCell* cell = reply.add_elitefighttimescell();
    cell->set_num(2);
    cell->set_total(3);
    reply.set_elite_fight_times_cost(50);
    state()->fillEliteTimes(1, reply);
    ASSERT_EQ(state()->getEliteTimes(1, 1).total, 3);
    // Log-out alone keeps the table, as the test before shows, so it is the next login that has to
    // clear the table and the cost.
    state()->DeleteAllData();
    logIn(loginWith(2, {}, {6}));
    EXPECT_EQ(state()->getEliteTimes(1, 1).num, 0);
    EXPECT_EQ(state()->getEliteTimes(1, 1).total, 0);
    EXPECT_EQ(state()->eliteResetCost, 0);
}

// Chapters and stages both count from 1 to 10. Outside that range a write is dropped with a log
// line and a read gives zeros.
TEST_F(WzModelCenterTest, TheEliteTableIsBoundsChecked) {
    struct Case {
        int chapter, stage;
        bool inside;
    } cases[] = {{1, 1, true},   {10, 10, true}, {3, 2, true},   {0, 1, false},
                 {11, 1, false}, {1, 0, false},  {1, 11, false}, {-5, 3, false}};
    for (const Case& c : cases) {
        logs.clear();
        state()->setEliteTimesInfo(c.chapter, c.stage, 5);
        EXPECT_EQ(state()->getEliteTimes(c.chapter, c.stage).num, c.inside ? 5 : 0)
            << c.chapter << "-" << c.stage;
        EXPECT_EQ(logged("outside the table"), !c.inside);
        // Cleared again so that the checks on chapters 3 and 4 below do not see a leftover 5.
        if (c.inside) state()->setEliteTimesInfo(c.chapter, c.stage, 0);
    }

    EliteFightTimesResp reply;
    // Cell i goes to stage i + 1, so stage 1 has total 20 and stage 10 has num 9. Cells 10 and 11
    // have no stage and are left out.
    for (int i = 0; i < 12; ++i) {
        EliteFightTimesCell* cell = reply.add_elitefighttimescell();
        cell->set_num(i);
        cell->set_total(20 + i);
    }
    reply.set_elite_fight_times_cost(50);
    logs.clear();
    state()->fillEliteTimes(3, reply);
    EXPECT_TRUE(logged("12 cells"));
    EXPECT_EQ(state()->getEliteTimes(3, 1).total, 20);
    EXPECT_EQ(state()->getEliteTimes(3, 10).num, 9);
    EXPECT_EQ(state()->getEliteTimes(4, 1).total, 0) << "the extra cells do not spill into the next chapter";
    EXPECT_EQ(state()->eliteResetCost, 50);

    // Stage 2 came from cell 1, with num 1 and total 21. The write changes num to 5, and stage 3
    // keeps its num of 2.
    state()->setEliteTimesInfo(3, 2, 5);
    EXPECT_EQ(state()->getEliteTimes(3, 2).num, 5);
    EXPECT_EQ(state()->getEliteTimes(3, 2).total, 21) << "only num is written";
    EXPECT_EQ(state()->getEliteTimes(3, 3).num, 2);

    logs.clear();
    // A chapter outside the table is logged and not stored, even though the reply itself is
    // usable.
    state()->fillEliteTimes(11, reply);
    EXPECT_TRUE(logged("chapter 11"));
    state()->fillEliteTimes(3, EliteFightTimesResp());
    EXPECT_EQ(state()->eliteResetCost, 50) << "a reply without the cost keeps the one known";
}

// SetGuideShow depends on guideEnabled at the moment of the call; the early call is not remembered
// once a guide starts.
TEST_F(WzModelCenterTest, GuideShowIsMarkedOnlyWhileAGuideRuns) {
    state()->SetGuideShow();
    EXPECT_FALSE(state()->guideShow);
    state()->guideEnabled = true;
    state()->SetGuideShow();
    EXPECT_TRUE(state()->guideShow);
}

TEST_F(WzModelCenterTest, StoreValues) {
    // A null token is stored as an empty string, so getloginToken can be compared without a null
    // check.
    state()->setLoginInfo(nullptr);
    EXPECT_EQ(state()->getloginToken(), "");
    // Storing an id sets the state to 3, and all 300 characters are kept, so no fixed-size buffer
    // may cut it short.
    state()->setStoreSessionId(std::string(300, 's').c_str());
    EXPECT_EQ(state()->getStoreState(), 3);
    EXPECT_EQ(state()->getStoreSessionId()->size(), 300u);
    // The init result writes the same state the session id does, so the later call decides: 3
    // becomes 7 while the id stays stored.
    state()->setStoreInitResult(7);
    EXPECT_EQ(state()->getStoreState(), 7);
    // Clearing a stored id resets the state to 0, whatever the init result had put there.
    state()->setStoreSessionId(nullptr);
    EXPECT_EQ(state()->getStoreState(), 0);
    EXPECT_EQ(state()->getStoreSessionId(), nullptr);
    state()->setStoreInitResult(5);
    state()->setStoreSessionId(nullptr);
    EXPECT_EQ(state()->getStoreState(), 5) << "with no id stored, clearing changes nothing";
}

}  // namespace
