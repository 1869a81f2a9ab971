// The leader choice: the first hero becomes the candidate after the snap, a choice moves the
// mark and reopens the roster on the new leader, a reply naming a missing robot keeps the
// old leader, and a player with no marked leader is shown without one.
#include "HeroModel.h"
#include "LeaderLayer.h"
#include "PersonDetailLayer.h"
#include "PersonLayer.h"
#include "PersonTestSupport.h"
#include "WzModel.h"

#include <cstdint>

namespace {

using namespace cocos2d;
using wz::gameserver::Reply;

// The tests read the screen's fields directly and press its buttons through their handlers. Robot
// 11 is the first hero and the marked leader, robot 12 the second.
class LeaderLayerTest : public persontest::PersonTest {
protected:
    // The limit of 2 is what the roster cap is tested against. Buff 7 hangs on hero row 2, the
    // form of robot 12, so its text shows up when that hero is the candidate.
    std::string extraRows() const override {
        return "update userLevels_userLevels set robots_max = 2, fightq_max = 2;\n"
               "insert into buffs_buffs (id, name, description) values (7, 'Guard', 'all +10% hit points');\n"
               "update heros_heros set buff_id = 7 where id = 2;\n";
    }
    // The base has to run first, since it provides the login that is changed here. The chosen role
    // is cleared so that a 12 found later can only come from the choice, and listen collects the
    // named notification in heard.
    void SetUp() override {
        persontest::PersonTest::SetUp();
        login()->mutable_robotfs(0)->mutable_robot()->set_isleader(1);
        login()->mutable_robotfs(0)->mutable_robot()->set_fightable(1);
        login()->add_fightqarr(11);
        RootLayer::getInstance()->setChooseRole(0);
        listen({"UPDATE_HEADIMG"});
    }
    // The extra second lets the table come to rest. The candidate is set by that snap, so a test
    // that reads or confirms it earlier would find none.
    LeaderLayer* open() {
        LeaderLayer* screen = LeaderLayer::create();
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
        driver.advanceSeconds(1);
        return screen;
    }
    // Builds a successful answer that takes the mark from 11. Id is the robot's own id and xml the
    // row of its form: robot 12 goes with row 2.
    static HeroLeaderResp chosen(int id, int xml) {
        HeroLeaderResp reply;
        reply.set_result(0);
        reply.set_oldleaderid(11);
        reply.set_newleaderid(id);
        reply.set_newleaderxmlid(xml);
        return reply;
    }
};

TEST_F(LeaderLayerTest, EveryHeroStandsAndTheFirstBecomesTheCandidate) {
    // A third hero in the login exceeds the limit of 2, so the list and the label both stop at
    // two.
    RobotF* third = login()->add_robotfs();
    third->mutable_robot()->set_id(13);
    third->mutable_robot()->set_robotid(4);
    LeaderLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->heroList.size(), 2u) << "capped like the roster";
    EXPECT_EQ(widgettest::text(screen->heroCountLabel), "2/2");
    // The candidate is held twice, as a robot id and as an index into the list: 11 and 0 name the
    // same hero.
    EXPECT_EQ(screen->chosenRobotId, 11);
    EXPECT_EQ(screen->selectedIndex, 0);
    EXPECT_TRUE(screen->hasCurrentLeader);
    EXPECT_EQ(screen->currentLeader.robot().id(), 11);
}

TEST_F(LeaderLayerTest, TheLitHeroOpensItsCardWithoutGrowthButtons) {
    LeaderLayer* screen = open();
    // The first hero sits in cell 2 and the second in cell 3, so a hero's cell is its list index
    // plus 2.
    cocos2d::extension::CCTableViewCell* lit = screen->heroTable->cellAtIndex(2);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->getChildByTag(LeaderLayer::kLightTag), nullptr);
    // The point is given in the cell's own coordinates and converted, so the tap lands on the hero
    // wherever the table has scrolled.
    driver.tap(lit->convertToWorldSpace(CCPoint(115, 170)));
    auto* card = clienttest::findNode<PersonDetailLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(card, nullptr) << allLogs();
    // The card opened from here is for looking only, so it has no upgrade button.
    EXPECT_EQ(card->getUpgradeButton(), nullptr);
}

TEST_F(LeaderLayerTest, AChoiceMovesTheMarkAndReopensTheRosterOnTheNewLeader) {
    server.on("hero", "leader", Reply::ok(chosen(12, 2)));
    LeaderLayer* screen = open();
    // Touching the second hero's cell scrolls it into place. The choice counts only after the
    // snap, hence the second of clock time before the candidate is read.
    screen->tableCellTouched(screen->heroTable, screen->heroTable->cellAtIndex(3));
    driver.advanceSeconds(1);
    ASSERT_EQ(screen->chosenRobotId, 12);
    EXPECT_EQ(widgettest::text(screen->newBuffLabel), "all +10% hit points");
    screen->SelectBtnCall(nullptr, 0);
    deliver();
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "12"}));
    // Both marks are checked, because setting the new one without clearing the old would leave two
    // leaders.
    EXPECT_EQ(login()->robotfs(0).robot().isleader(), 0);
    EXPECT_EQ(login()->robotfs(1).robot().isleader(), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"UPDATE_HEADIMG"});
    EXPECT_EQ(RootLayer::getInstance()->GetChooseRole(), 12);
    const auto& stack = RootLayer::getInstance()->getDialogStack();
    // One dialog remains: the leader screen has gone and the roster has taken its place.
    ASSERT_EQ(stack.size(), 1u);
    driver.advanceSeconds(1);
    PersonLayer* roster = nullptr;
    // A std::function, because the lambda has to call itself. It walks the whole tree and keeps
    // the last roster it meets.
    std::function<void(CCNode*)> find = [&](CCNode* n) {
        if (auto* r = dynamic_cast<PersonLayer*>(n)) roster = r;
        if (n->getChildrenCount())
            for (CCObject* c : n->getChildren()->data()) find(static_cast<CCNode*>(c));
    };
    find(stack.front());
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(roster->selectedHero(), nullptr);
    EXPECT_EQ(roster->selectedHero()->getRobotNet()->robot().id(), 12);
}

// The new leader has to be found before the old mark is cleared. Done the other way round, an
// answer naming robot 99 would leave the player with no leader.
TEST_F(LeaderLayerTest, AReplyNamingAMissingRobotKeepsTheOldLeader) {
    server.on("hero", "leader", Reply::ok(chosen(99, 2)));
    LeaderLayer* screen = open();
    screen->SelectBtnCall(nullptr, 0);
    deliver();
    EXPECT_EQ(login()->robotfs(0).robot().isleader(), 1) << "the old mark stays";
    EXPECT_EQ(login()->robotfs(1).robot().isleader(), 0);
    EXPECT_TRUE(heard.empty());
    // The waiting display must be taken down on this path too, or it would stay over the screen.
    EXPECT_EQ(WzLoading::getCount(), 0);
    // The same screen is used again, now with an error from the server, whose own text is shown as
    // the tip.
    server.on("hero", "leader", Reply::failure(500, "no"));
    screen->SelectBtnCall(nullptr, 0);
    deliver();
    EXPECT_EQ(login()->robotfs(0).robot().isleader(), 1);
    EXPECT_TRUE(tipShowing("no"));
}

TEST_F(LeaderLayerTest, ARefusalInTheMessageOrAReplyWithoutTheLeaderKeepsTheMark) {
    // Apart from its result this is the answer that succeeds elsewhere, so the 7 alone must stop
    // it. The second reply lacks the id and still names a form.
    HeroLeaderResp refused = chosen(12, 2);
    refused.set_result(7);
    HeroLeaderResp noLeader;
    noLeader.set_newleaderxmlid(2);
    struct Case {
        const char* what;
        HeroLeaderResp reply;
        const char* tip;
    } cases[] = {{"result 7", refused, WzModel::kRefusedTip},
                 {"no newLeaderId", noLeader, WzModel::kUnreadableReplyTip}};
    LeaderLayer* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("hero", "leader", Reply::ok(c.reply));
        // Comparing the whole serialized login catches any change, not just one in the two marks.
        const std::string before = login()->SerializeAsString();
        screen->SelectBtnCall(nullptr, 0);
        deliver();
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(tipShowing(c.tip));
        EXPECT_TRUE(screen->isRunning()) << "the screen stays for another try";
    }
}

TEST_F(LeaderLayerTest, AChoiceAnsweredAfterTheScreenClosedStillMovesTheMark) {
    server.on("hero", "leader", Reply::ok(chosen(12, 2)));
    LeaderLayer* screen = open();
    // Dismissing the dialogs drops their hold on the screen. The test's own reference keeps it in
    // memory until the reply has been delivered, and is given back at the end.
    screen->retain();
    screen->tableCellTouched(screen->heroTable, screen->heroTable->cellAtIndex(3));
    driver.advanceSeconds(1);
    screen->SelectBtnCall(nullptr, 0);
    // The order matters: the request is already out when the screen closes, and the answer arrives
    // afterwards. The login must still be updated, while the part that opens the roster must not
    // run.
    RootLayer::getInstance()->dismissAllDialog();
    deliver();
    EXPECT_EQ(login()->robotfs(0).robot().isleader(), 0);
    EXPECT_EQ(login()->robotfs(1).robot().isleader(), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"UPDATE_HEADIMG"});
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty()) << "no roster opens over the hub";
    screen->release();
}

TEST_F(LeaderLayerTest, NoMarkedLeaderShowsAnEmptyCurrentSide) {
    // Takes back the mark from SetUp before the screen is built, since the screen looks for the
    // leader when it opens.
    login()->mutable_robotfs(0)->mutable_robot()->set_isleader(0);
    LeaderLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->hasCurrentLeader);
    EXPECT_EQ(screen->currentLeaderIcon, nullptr);
    EXPECT_EQ(widgettest::text(screen->currentBuffLabel), "");
    // With no old mark to clear, moving it still succeeds and marks robot 12.
    EXPECT_TRUE(LeaderLayer::moveLeaderMark(login(), 12));
    EXPECT_EQ(login()->robotfs(1).robot().isleader(), 1);
}

}  // namespace
