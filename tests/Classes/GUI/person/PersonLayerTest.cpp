// The hero roster: server order within the level's cap, the snap and the centring, the
// lineup's join and quit with their refusals, and decomposition with its rewards.
#include "CarouselSnap.h"
#include "FormationGrid.h"
#include "HeroModel.h"
#include "PersonDetailLayer.h"
#include "PersonLayer.h"
#include "PersonTestSupport.h"
#include "WzConfirmDialog.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Opens the roster over a prepared login record, moves its carousel, presses join, quit and
// decompose, and compares the widgets with the stored record after the reply. The login record is
// the shared state: tests edit it directly, the roster reads it, and replies change it. A canned
// answer has to be registered with server.on before the tap that sends the request, and deliver
// brings the reply in. The clock must also be advanced after opening or selecting, since the
// carousel needs time to settle before selectedIndex can be relied on.
class PersonLayerTest : public persontest::PersonTest {
protected:
    // The cap of 3 leaves the fourth robot out, and fightq_max 2 makes a lineup of two full. The
    // rows for levels 20 and 30 allow 3 and 4, which is where a locked strip slot finds its level.
    // Decomposing a four-star hero costs 300 gold for 6 pieces, the numbers the replies below
    // repeat.
    std::string extraRows() const override {
        return R"sql(
update userLevels_userLevels set robots_max = 3, fightq_max = 2;
insert into userLevels_userLevels (id, level, robots_max, fightq_max) values (20, 20, 9, 3), (30, 30, 9, 4);
insert into heroDecomposes_heroDecomposes (id, hero_star, need_gold, decompose_num) values (4, 4, 300, 6), (3, 3, 1000, 2);
insert into items_items (id, name, type, star, race, provide_exp, buy_price, buy_currency, drop_scene_ids, icon) values
  (9002, 'Paladin soul', 1, 4, 1, 0, 0, 1, '', 'soul.png');
update heros_heros set item_xml_id = 9002 where id = 2;
)sql";
    }
    void SetUp() override {
        persontest::PersonTest::SetUp();
        // The base fixture has already stored two robots, 11 and 12, and their equipment, so its
        // SetUp must run first.
        LoginResp* l = login();
        // Hero 11 leads and fights; 12 is free and wears 502; 13 free; 14 beyond the cap.
        l->mutable_robotfs(0)->mutable_robot()->set_fightable(1);
        l->mutable_robotfs(0)->mutable_robot()->set_isleader(1);
        // Being in the lineup is stored twice, as fightable on the robot and as an id in
        // fightqarr. Tests that change the lineup by hand set both.
        l->add_fightqarr(11);
        RobotF* second = l->mutable_robotfs(1);
        second->mutable_robot()->set_level(3);
        second->set_fightpower(120);
        // Wearing is recorded on both sides too: the hero lists piece 502, and the piece names
        // hero 12 as its wearer.
        second->add_equips(502);
        l->mutable_equips(1)->set_robotid(12);
        // Both robots are the same kind of hero, 4, so the robot id is what tells them apart.
        for (int id : {13, 14}) {
            RobotF* r = l->add_robotfs();
            r->mutable_robot()->set_id(id);
            r->mutable_robot()->set_robotid(4);
            r->set_fightpower(50);
        }
        // The remembered hero lives in RootLayer, outside the roster; 0 matches no robot, so the
        // roster starts at its first hero.
        RootLayer::getInstance()->setChooseRole(0);
    }
    // Puts the roster on the dialog stack and gives its table a second to lay out, snap and
    // select. Anything the roster should see on opening must be in the login before this call.
    PersonLayer* open() {
        PersonLayer* roster = PersonLayer::create();
        if (roster) RootLayer::getInstance()->addDialog(roster, true, true, 2, true);
        driver.advanceSeconds(1);
        return roster;
    }
    // Takes a position in heroList, but initRolePos wants the robot id, so it is looked up first.
    // The second of clock time lets the carousel arrive and the selection change, which also
    // refreshes the buttons.
    void select(PersonLayer* roster, int index) {
        roster->initRolePos(roster->heroList[index]->getRobotNet()->robot().id());
        driver.advanceSeconds(1);
    }
    // A successful answer for a join and equally for a quit, since both use JoinArmyResp. Its
    // formation holds just the one hero; tests that care about the formation replace it.
    static JoinArmyResp joined(int robotId) {
        JoinArmyResp reply;
        reply.set_result(0);
        reply.set_effectedrobotid(robotId);
        reply.add_formationarr(robotId);
        return reply;
    }
    // Looks at the centred cell alone, so the answer is about the hero selected at that moment,
    // and it is false when no cell is selected.
    bool hasSign(PersonLayer* roster) {
        return roster->selectedCell && roster->selectedCell->getChildByTag(PersonLayer::kLineupSignTag);
    }
    // Gives 0 when no hero is selected, an id none of the stored robots has.
    int selectedId(PersonLayer* roster) {
        HeroModel* hero = roster->selectedHero();
        return hero ? hero->getRobotNet()->robot().id() : 0;
    }
};

TEST_F(PersonLayerTest, ShowsTheFirstCapHeroesInServerOrderAndCentresTheFirst) {
    PersonLayer* roster = open();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->heroList.size(), 3u) << "the fourth robot is beyond the cap";
    const int ids[] = {11, 12, 13};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(roster->heroList[i]->getRobotNet()->robot().id(), ids[i]);
    EXPECT_EQ(widgettest::text(roster->heroCountLabel), "3/3");
    EXPECT_EQ(roster->lineupList.size(), 1u);
    // The sum over the lineup, which is hero 11 alone with 300. The power of heroes outside it
    // does not count.
    EXPECT_EQ(widgettest::text(roster->fightPowerLabel), "300");
    EXPECT_EQ(roster->numberOfCellsInTableView(roster->heroTable), 3u + 4u) << "two empty cells at each end";
    // The table's first layout reports a scroll: the snap centres and selects the first hero.
    EXPECT_EQ(roster->selectedIndex, 0);
    ASSERT_NE(roster->selectedCell, nullptr);
    EXPECT_NE(roster->selectedCell->getChildByTag(PersonLayer::kLightTag), nullptr);
    EXPECT_FALSE(roster->isSnapping);
    EXPECT_FALSE(roster->decomposeButton->isEnabled()) << "the leader in the lineup";
}

TEST_F(PersonLayerTest, TheLitHeroOpensItsCardWithoutGrowthButtons) {
    PersonLayer* roster = open();
    ASSERT_NE(roster->selectedCell, nullptr);
    // A cell is 230 wide, so 115 is its middle. The point is given in the cell's own space and
    // must be turned into world coordinates for the driver.
    driver.tap(roster->selectedCell->convertToWorldSpace(CCPoint(115, 170)));
    auto* card = clienttest::findNode<PersonDetailLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(card, nullptr) << allLogs();
    EXPECT_EQ(card->getUpgradeButton(), nullptr);
}

TEST_F(PersonLayerTest, TheRememberedHeroIsCentredAndTheSnapArithmeticFollowsTheWindow) {
    // Must come before open, because the roster picks its starting hero while it is being set up.
    RootLayer::getInstance()->setChooseRole(13);
    PersonLayer* roster = open();
    // Index 2 counts in heroList; in the table the same hero is cell 4, behind the two empty
    // cells.
    EXPECT_EQ(roster->selectedIndex, 2);
    EXPECT_TRUE(roster->decomposeButton->isEnabled());
    struct Case {
        float width, containerX;
        int cell;
        float offset;
    } cases[] = {
        {960, 0, 2, -95},      // the first layout: the first hero (cell 2) under the centre
        {960, -300, 3, -325},  // let go between cells: the nearest on the centre's side
        {1136, 0, 2, -7},      // a wider window: its own centre
        {1136, -600, 5, -697},
    };
    // With cells of 230, the cell under the centre is (width / 2 - containerX) / 230 rounded down:
    // (480 + 300) / 230 gives 3. Its snap offset puts the middle of that cell on the centre: 480 -
    // 3.5 * 230 = -325.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(CarouselSnap::cellUnderCentre(c.containerX, c.width), c.cell);
        EXPECT_FLOAT_EQ(CarouselSnap::snapOffset(c.cell, c.width), c.offset);
        // isCentred takes the cell's left edge on screen. For the first case that is -95 + 2 * 230
        // = 365, and half a cell more is 480, the middle of 960.
        EXPECT_TRUE(CarouselSnap::isCentred(c.offset + c.cell * CarouselSnap::kCellWidth, c.width));
    }
    EXPECT_EQ(CarouselSnap::endCells(960), 2);
    EXPECT_EQ(CarouselSnap::endCells(1136), 2);
    EXPECT_LT(CarouselSnap::kRoster.settle, CarouselSnap::kLeader.settle) << "one helper, two timing sets";
}

TEST_F(PersonLayerTest, TheJoinButtonsLookFollowsTheLineup) {
    // Each row holds the four arguments of joinLook, then the expected frame, touch and new tag.
    // The second and third rows differ in the present tag alone and get different frames, so the
    // result depends on the button's last state as well as on the lineup.
    struct Case {
        bool in;
        int tag, n, c;
        const char* frame;
        bool touch;
        int newTag;
    } cases[] = {
        {true, 1, 2, 3, "dwon_btn.png", true, 2},    {true, 3, 1, 3, "noon_btn.png", false, 2},
        {true, 2, 1, 3, "dwon_btn.png", false, 2},   {false, 2, 1, 3, "on_btn.png", true, 3},
        {false, 2, 3, 3, "noton_btn.png", false, 1}, {false, 3, 3, 3, nullptr, false, 3},
    };
    for (const Case& c : cases) {
        const PersonLayer::JoinLook look = PersonLayer::joinLook(c.in, c.tag, c.n, c.c);
        EXPECT_STREQ(look.frame, c.frame);
        // A null frame means there is no new look to apply, so touch has no expected value there;
        // the tag is still checked.
        if (c.frame) {
            EXPECT_EQ(look.touch, c.touch);
        }
        EXPECT_EQ(look.tag, c.newTag);
    }
}

TEST_F(PersonLayerTest, AJoinChangesTheLineupAndTheButtonFollowsTheNextSelection) {
    server.on("hero", "joinArmy", Reply::ok(joined(12)));
    PersonLayer* roster = open();
    select(roster, 1);
    ASSERT_EQ(roster->selectedIndex, 1);
    EXPECT_TRUE(roster->joinButton->isTouchEnabled());
    EXPECT_FALSE(hasSign(roster));
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    ASSERT_EQ(requestsFor("hero", "joinArmy"), 1u);
    // The last parameter is the robot id, 12, not the id of the hero kind.
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "12"}));
    EXPECT_EQ(login()->robotfs(1).robot().fightable(), 1);
    EXPECT_EQ(login()->fightqarr_size(), 2);
    EXPECT_EQ(login()->formationarr_size(), 1);
    EXPECT_EQ(roster->lineupList.size(), 2u);
    // Hero 11 brings 300 and hero 12 brings 120.
    EXPECT_EQ(widgettest::text(roster->fightPowerLabel), "420");
    EXPECT_TRUE(hasSign(roster));
    EXPECT_EQ(roster->joinButton->getTag(), 3) << "the reply leaves the button as it was";
    EXPECT_EQ(WzLoading::getCount(), 0);
    // The button is worked out when a selection changes, so the test leaves hero 12 and comes
    // back. Tag 3 is the join state and tag 2 the quit state.
    select(roster, 0);
    select(roster, 1);
    EXPECT_EQ(roster->joinButton->getTag(), 2) << "a quit button at the next selection";
    EXPECT_TRUE(roster->joinButton->isTouchEnabled());
    EXPECT_FALSE(roster->decomposeButton->isEnabled());

    // The same reply again (a hero already in): nothing stored changes, the sign stays.
    server.on("hero", "quitArmy", Reply::failure(500, "refused"));
    ASSERT_TRUE(tap(roster->joinButton));  // a quit now
    deliver();
    // The call itself fails here, so the tip carries the server's own text, and the stored flag,
    // the lineup and the sign stay as the earlier join left them.
    EXPECT_EQ(login()->robotfs(1).robot().fightable(), 1) << "a refused quit changes nothing";
    EXPECT_EQ(login()->fightqarr_size(), 2);
    EXPECT_TRUE(hasSign(roster));
    EXPECT_TRUE(tipShowing("refused"));
}

TEST_F(PersonLayerTest, ARefusedJoinChangesNothingAndAQuitTakesTheHeroOut) {
    server.on("hero", "joinArmy", Reply::failure(500, "no room"));
    PersonLayer* roster = open();
    select(roster, 1);
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    // The join was not applied ahead of the reply: the flag, the lineup and the sign are as they
    // were, the button can still join, and the loading count is back at 0.
    EXPECT_EQ(login()->robotfs(1).robot().fightable(), 0);
    EXPECT_EQ(login()->fightqarr_size(), 1);
    EXPECT_FALSE(hasSign(roster));
    EXPECT_EQ(roster->joinButton->getTag(), 3);
    EXPECT_EQ(WzLoading::getCount(), 0);

    // Two in the lineup: hero 11 may leave.
    login()->mutable_robotfs(1)->mutable_robot()->set_fightable(1);
    // The lineup is changed in the login while the roster is open. The selection that follows
    // makes the button look again, and with two heroes in the lineup hero 11 is free to quit.
    login()->add_fightqarr(12);
    JoinArmyResp out = joined(11);
    server.on("hero", "quitArmy", Reply::ok(out));
    select(roster, 0);
    ASSERT_TRUE(roster->joinButton->isTouchEnabled());
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    EXPECT_EQ(login()->robotfs(0).robot().fightable(), 0);
    ASSERT_EQ(login()->fightqarr_size(), 1);
    // The id is taken out and not just cleared: one entry is left, hero 12, and the power falls to
    // its 120.
    EXPECT_EQ(login()->fightqarr(0), 12);
    EXPECT_FALSE(hasSign(roster));
    EXPECT_EQ(widgettest::text(roster->fightPowerLabel), "120");
}

TEST_F(PersonLayerTest, ARefusalInTheMessageOrADecompositionWithoutItsFragmentsChangesNothing) {
    JoinArmyResp refused = joined(12);
    // The call succeeds but the message carries a non-zero result, a different path from
    // Reply::failure. It has to be treated as a refusal although the reply also names a hero and a
    // formation.
    refused.set_result(7);
    server.on("hero", "joinArmy", Reply::ok(refused));
    HeroDecomposeResp noFragments;
    // A cost but no bagitem: if the 300 gold were taken first and the fragments read afterwards,
    // the record would be left half changed.
    noFragments.set_cost(300);
    server.on("hero", "decompose", Reply::ok(noFragments));
    PersonLayer* roster = open();
    select(roster, 1);
    // The whole record is compared as bytes, so a change in any field shows, not just in those the
    // test thought of.
    std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before);
    EXPECT_TRUE(tipShowing(WzModel::kRefusedTip));
    EXPECT_EQ(roster->lineupList.size(), 1u);
    EXPECT_FALSE(hasSign(roster));

    ASSERT_TRUE(tap(roster->decomposeButton));
    // Calls the confirm dialog's OK handler directly; the same shortcut is used in the other
    // decomposition tests.
    roster->oKButtonCallBack(nullptr, 0);
    deliver();
    EXPECT_EQ(login()->SerializeAsString(), before) << "no hero lost, no gold taken, no empty entry";
    EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
    EXPECT_EQ(roster->heroList.size(), 3u);
    EXPECT_TRUE(dialogs().empty()) << "no result dialog";
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(PersonLayerTest, RepliesAfterTheRosterClosedStillReachTheStoredLogin) {
    server.on("hero", "joinArmy", Reply::ok(joined(12)));
    HeroDecomposeResp reply;
    reply.set_cost(300);
    reply.mutable_bagitem()->set_category(1);
    reply.mutable_bagitem()->set_itemid(9002);
    reply.mutable_bagitem()->set_count(6);
    server.on("hero", "decompose", Reply::ok(reply));
    PersonLayer* roster = open();
    // The test's own reference keeps the roster object alive once its dialog is dismissed, so the
    // reply arrives at a roster that exists but is closed.
    roster->retain();
    select(roster, 1);
    ASSERT_TRUE(tap(roster->joinButton));
    // Closed between the send and the reply. The change to the login must not depend on the roster
    // still being on screen.
    RootLayer::getInstance()->dismissAllDialog();
    deliver();
    EXPECT_EQ(login()->robotfs(1).robot().fightable(), 1);
    EXPECT_EQ(login()->fightqarr_size(), 2);
    roster->release();

    roster = open();
    roster->retain();
    select(roster, 2);
    ASSERT_TRUE(tap(roster->decomposeButton));
    roster->oKButtonCallBack(nullptr, 0);
    RootLayer::getInstance()->dismissAllDialog();
    deliver();
    // The cost comes off 1000. The gold, the robot and the fragments are all settled in the one
    // delivery.
    EXPECT_EQ(login()->characters().gold(), 700);
    EXPECT_EQ(login()->robotfs_size(), 3);
    for (const RobotF& r : login()->robotfs()) EXPECT_NE(r.robot().id(), 13);
    // With the roster open the fragments wait for the result dialog's OK. Here no such dialog will
    // appear, so they must go into the bag with the reply or be lost.
    EXPECT_EQ(bagCount(9002), 6);
    EXPECT_TRUE(dialogs().empty()) << "no result dialog over the hub";
    roster->release();
}

// A lineup reply's formation replaces the stored one as it comes, an empty list too (the
// formation screen then places the lineup); a hero it repeats or that is not stored leaves its
// hole empty, with a log line, and the other heroes keep their holes.
TEST_F(PersonLayerTest, ALineupReplysFormationReplacesTheStoredOneHeroesItNamesTwiceOrNotAtAllLeft) {
    // 12 joins: its reply's formation repeats 12 and names 999, which is no stored hero.
    JoinArmyResp join = joined(12);
    // The helper's single entry is dropped so that the list is exactly 12, 12, 999, 11.
    join.clear_formationarr();
    for (int id : {12, 12, 999, 11}) join.add_formationarr(id);
    // 11 quits: its reply carries no formation at all.
    JoinArmyResp quit = joined(11);
    quit.clear_formationarr();
    server.on("hero", "joinArmy", Reply::ok(join));
    server.on("hero", "quitArmy", Reply::ok(quit));
    // An older formation with 11 in the first hole. Afterwards 11 stands in the fourth, so the
    // reply's list replaces this one and is not merged into it.
    login()->add_formationarr(11);
    PersonLayer* roster = open();
    select(roster, 1);
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    ASSERT_EQ(login()->fightqarr_size(), 2);
    EXPECT_EQ(std::vector<int>(login()->formationarr().begin(), login()->formationarr().end()),
              (std::vector<int>{12, 0, 0, 11}));
    // The log counts holes from 1: the repeated 12 is at index 1 and is reported as hole 2. The
    // zeros keep hero 11 at index 3 instead of moving it forward.
    EXPECT_TRUE(logged("repeats hero 12 in hole 2"));
    EXPECT_TRUE(logged("names an unknown hero 999 in hole 3"));

    select(roster, 0);
    ASSERT_TRUE(roster->joinButton->isTouchEnabled()) << "two in the lineup: 11 may leave";
    ASSERT_TRUE(tap(roster->joinButton));
    deliver();
    EXPECT_EQ(login()->robotfs(0).robot().fightable(), 0);
    EXPECT_EQ(login()->formationarr_size(), 0) << "the reply's empty formation is the formation";
    FormationGrid grid;
    // The grid is loaded from a login whose formation is empty but whose lineup still holds 12, so
    // it has to place that hero itself, in cell 0.
    grid.load(*login());
    EXPECT_EQ(grid.cellOf(11), -1) << "the hero that left stands nowhere";
    EXPECT_EQ(grid.at(0), 12) << "the lineup is placed";
}

TEST_F(PersonLayerTest, TheLastLineupHeroAndAFullLineupRefuseWithTips) {
    PersonLayer* roster = open();
    ASSERT_EQ(roster->selectedIndex, 0);
    EXPECT_FALSE(roster->joinButton->isTouchEnabled()) << "the only hero in the lineup";
    // The button takes no touches now, so the tap goes to its place on screen. The roster still
    // has to answer there with the reason.
    driver.tap(roster->joinButton->getParent()->convertToWorldSpace(roster->joinButton->getPosition()));
    EXPECT_TRUE(tipShowing(PersonLayer::kLastOneTip));
    driver.tap(
        roster->decomposeButton->getParent()->convertToWorldSpace(roster->decomposeButton->getPosition()));
    EXPECT_TRUE(tipShowing(PersonLayer::kLeaderTip));
    // No stored robot has the id 99. The entry just brings the count to 2, the limit at this
    // level, which is enough to refuse hero 13.
    login()->add_fightqarr(99);  // full: 2 of 2
    select(roster, 2);
    EXPECT_FALSE(roster->joinButton->isTouchEnabled());
    driver.tap(roster->joinButton->getParent()->convertToWorldSpace(roster->joinButton->getPosition()));
    EXPECT_TRUE(tipShowing(PersonLayer::kFullTip));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PersonLayerTest, ALockedStripSlotNamesItsLevel) {
    PersonLayer* roster = open();
    // The third slot. This level allows 2 and the row for level 20 is the first to allow 3, so the
    // tip must name 20 and not 30.
    CCTableViewCell* cell = roster->lineupTable->cellAtIndex(2);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getChildByTag(PersonLayer::kStripContentTag)->getChildByTag(PersonLayer::kStripLockTag),
              nullptr);
    roster->tableCellTouched(roster->lineupTable, cell);
    EXPECT_TRUE(tipShowing("等级20解锁"));
    const std::vector<std::string> sounds = played();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/ui/lock.mp3"), sounds.end());
}

TEST_F(PersonLayerTest, DecompositionTakesTheGoldFreesTheEquipmentAndFillsTheBag) {
    HeroDecomposeResp reply;
    reply.set_cost(300);
    CharBag* gain = reply.mutable_bagitem();
    gain->set_id(77);
    gain->set_category(1);
    gain->set_itemid(9002);
    gain->set_count(6);
    server.on("hero", "decompose", Reply::ok(reply));
    PersonLayer* roster = open();
    select(roster, 1);
    ASSERT_TRUE(roster->decomposeButton->isEnabled());
    ASSERT_TRUE(tap(roster->decomposeButton));
    ASSERT_NE(roster->decomposeDialog, nullptr);
    std::vector<WzConfirmDialog*> open1 = dialogs();
    ASSERT_EQ(open1.size(), 1u);
    roster->oKButtonCallBack(nullptr, 0);
    EXPECT_TRUE(dialogs().empty()) << "the confirm closes after the send";
    // The first OK has already sent the request, and its reply is still on the way. A second send
    // would decompose or charge twice, so exactly one request is expected below.
    roster->oKButtonCallBack(nullptr, 0);  // a late second OK sends nothing more
    deliver();
    ASSERT_EQ(requestsFor("hero", "decompose"), 1u);
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "12"}));
    EXPECT_EQ(login()->characters().gold(), 700);
    ASSERT_EQ(login()->robotfs_size(), 3);
    // The stored order becomes 11, 14, 13, because the last robot fills the gap. Code that keeps
    // an index into robotfs across a decomposition would point at another hero.
    EXPECT_EQ(login()->robotfs(1).robot().id(), 14) << "the last robot takes its place";
    // The roster drops hero 12 from its own list and does not refill it, so it shows two heroes
    // while the login holds three.
    ASSERT_EQ(roster->heroList.size(), 2u);
    for (const auto& h : roster->heroList) EXPECT_NE(h->getRobotNet()->robot().id(), 12);
    EXPECT_EQ(login()->equips(1).robotid(), 0) << "its pieces are nobody's";
    // Nothing is selected between the reply and the end of the carousel's move, so callers of
    // selectedHero must expect none in that time. A second later the left neighbour, index 0, is
    // selected.
    EXPECT_EQ(roster->selectedIndex, -1);
    ASSERT_EQ(dialogs().size(), 1u) << "the result dialog";
    driver.advanceSeconds(1);
    EXPECT_EQ(roster->selectedIndex, 0) << "its left neighbour is centred";
    // The piece and the fragments reach the bag at the result's OK.
    const int bagSize = login()->bagitems_size();
    // bagCount gives -1 when there is no entry for the item, so the fragments have not been stored
    // yet although the gold is gone.
    EXPECT_EQ(bagCount(9002), -1);
    CCControl* ok = okOf(dialogs()[0]);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(tap(ok));
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(dialogs().empty());
    // The new fragment entry goes first (no other fragments), before the materials.
    bool piece = false;
    for (const CharBag& b : login()->bagitems()) piece |= b.category() == 3 && b.equipid() == 502;
    EXPECT_TRUE(piece);
    // Two new entries: piece 502, which hero 12 wore, and the fragments as one entry with a count
    // of 6.
    EXPECT_EQ(login()->bagitems_size(), bagSize + 2);
    EXPECT_EQ(login()->bagitems(0).itemid(), 9002);
    EXPECT_EQ(login()->bagitems(0).count(), 6);
    // The handler runs again after the gain was handed over. Both the count and the number of
    // entries must stay, so the pending gain is used up by the first OK.
    roster->oKDecomposeobgainBack(nullptr, 0);
    EXPECT_EQ(login()->bagitems(0).count(), 6) << "a second OK adds nothing twice";
    EXPECT_EQ(login()->bagitems_size(), bagSize + 2);
}

TEST_F(PersonLayerTest, TheRosterClosingUnderTheResultDialogStillFillsTheBag) {
    HeroDecomposeResp reply;
    reply.set_cost(300);
    reply.mutable_bagitem()->set_category(1);
    reply.mutable_bagitem()->set_itemid(9002);
    reply.mutable_bagitem()->set_count(6);
    server.on("hero", "decompose", Reply::ok(reply));
    PersonLayer* roster = open();
    // Keeps the roster alive past the dismissal, so that its later release can be checked
    // separately.
    roster->retain();
    select(roster, 1);
    ASSERT_TRUE(tap(roster->decomposeButton));
    roster->oKButtonCallBack(nullptr, 0);
    deliver();
    ASSERT_EQ(dialogs().size(), 1u) << "the result dialog";
    EXPECT_EQ(bagCount(9002), -1);
    // Closes the roster and the result dialog together without an OK being pressed. The pending
    // gain must be handed over on this path too.
    RootLayer::getInstance()->dismissAllDialog();
    driver.advanceSeconds(0.5);
    EXPECT_EQ(bagCount(9002), 6);
    bool piece = false;
    for (const CharBag& b : login()->bagitems()) piece |= b.category() == 3 && b.equipid() == 502;
    EXPECT_TRUE(piece);
    RootLayer::getInstance()->removeTip();
    roster->release();
    // Closing has already paid out the gain; clearing the tips and giving up the test's reference
    // must not pay it a second time.
    EXPECT_EQ(bagCount(9002), 6) << "once";
}

TEST_F(PersonLayerTest, DecomposingTheFirstCentresTheNextAndAnExistingEntryGrows) {
    // Hero 11 is made free and hero 12 takes its place in the lineup, so the first hero can be
    // decomposed while the lineup still has one member. Both the flags and fightqarr are switched,
    // before the roster opens.
    login()->mutable_robotfs(0)->mutable_robot()->set_isleader(0);
    login()->mutable_robotfs(0)->mutable_robot()->set_fightable(0);
    login()->mutable_robotfs(1)->mutable_robot()->set_fightable(1);
    login()->set_fightqarr(0, 12);
    // The bag already holds 2 of the fragments. The reply's 2 are added to that entry, giving 4,
    // and the number of entries stays the same.
    CharBag* held = login()->add_bagitems();
    held->set_category(1);
    held->set_itemid(9002);
    held->set_count(2);
    HeroDecomposeResp reply;
    reply.set_cost(0);
    reply.mutable_bagitem()->set_itemid(9002);
    reply.mutable_bagitem()->set_category(1);
    reply.mutable_bagitem()->set_count(2);
    server.on("hero", "decompose", Reply::ok(reply));
    PersonLayer* roster = open();
    ASSERT_EQ(roster->selectedIndex, 0);
    const int bagSize = login()->bagitems_size();
    ASSERT_TRUE(tap(roster->decomposeButton));
    roster->oKButtonCallBack(nullptr, 0);
    deliver();
    driver.advanceSeconds(1);
    EXPECT_EQ(bagCount(9002), 2) << "until the result's OK";
    ASSERT_TRUE(tap(okOf(dialogs().empty() ? nullptr : dialogs()[0])));
    driver.advanceSeconds(0.5);
    EXPECT_EQ(login()->bagitems_size(), bagSize);
    EXPECT_EQ(bagCount(9002), 4);
    ASSERT_NE(roster->selectedHero(), nullptr);
    // There is no left neighbour for the first hero, so the one that followed it, 12, moves to the
    // front and is selected.
    EXPECT_EQ(roster->selectedHero()->getRobotNet()->robot().id(), 12);
}

// A player flings the roster and taps decompose at once; the carousel glides on under the
// dialog and settles on another hero (the leader, a lineup hero, a neighbour). Nothing is
// decomposed that the player did not confirm: the tap is refused while the carousel moves,
// and once it stands the dialog's OK sends the hero it showed.
TEST_F(PersonLayerTest, AFlungRosterDecomposesOnlyTheHeroTheDialogShowed) {
    struct Case {
        int startHero;
        float fling;
    } cases[] = {
        {13, 460},   // glides back to the leader
        {12, 460},   // the same from the middle
        {12, -460},  // on to the last hero
        {13, 200},   // a short fling to the neighbour
    };
    // The server refuses each decomposition, so every case starts from the same heroes; what
    // the client sent is what counts.
    server.on("hero", "decompose", Reply::failure(500, "not now"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from hero " << c.startHero << ", fling " << c.fling);
        // All cases share one login and one root layer, so dialogs and tips of the case before are
        // cleared, and the starting hero is set before the roster opens.
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->setChooseRole(c.startHero);
        PersonLayer* roster = open();
        ASSERT_EQ(selectedId(roster), c.startHero);
        // Requests add up over the cases, so each one is measured against the count at its start.
        const std::size_t sent = requestsFor("hero", "decompose");
        // The drag ends with the carousel still moving, and no time is advanced before the tap on
        // decompose, so that tap falls into the glide.
        ASSERT_TRUE(headless::dragScrollView(driver, roster->heroTable, CCPoint(c.fling, 0), 3));
        ASSERT_TRUE(tap(roster->decomposeButton));
        EXPECT_TRUE(dialogs().empty()) << "refused while the carousel moves";
        driver.advanceSeconds(0.5);
        driver.advanceSeconds(2);
        // If a dialog did open late, its OK is pressed as a player would, so a wrong decomposition
        // would show up as a request below. Delivery is run only when something is waiting for a
        // reply.
        if (CCControl* ok = okOf(tips())) {
            ASSERT_TRUE(tap(ok));
            if (WzLoading::getCount() > 0) deliver();
        }
        EXPECT_EQ(requestsFor("hero", "decompose"), sent) << "nothing the player confirmed";
        EXPECT_EQ(login()->robotfs_size(), 4);

        // Now that it stands: the hero the dialog shows is the one sent.
        const int shown = selectedId(roster);
        // Read after the carousel has stopped, since the fling may have ended on another hero than
        // the one the case started with.
        ASSERT_NE(shown, 0);
        ASSERT_FALSE(roster->carouselMoving());
        if (shown == 11) continue;  // the leader: the button is off
        ASSERT_TRUE(tap(roster->decomposeButton));
        CCControl* ok = okOf(tips());
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(tap(ok));
        deliver();
        ASSERT_EQ(requestsFor("hero", "decompose"), sent + 1);
        // The id sent must be that of the hero selected when the dialog opened, wherever the fling
        // ended.
        EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", std::to_string(shown)}));
    }
}

TEST_F(PersonLayerTest, GoldShortKeepsTheConfirmOpenAndSendsNothing) {
    // One less than the 300 a four-star hero costs, to test the limit from below; 300 itself is
    // tested further down.
    login()->mutable_characters()->set_gold(299);
    PersonLayer* roster = open();
    select(roster, 1);
    ASSERT_TRUE(tap(roster->decomposeButton));
    roster->oKButtonCallBack(nullptr, 0);
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_TRUE(tipShowing(PersonLayer::kGoldTip));
    login()->mutable_characters()->set_gold(300);  // equal to the cost is enough
    // The reply is an empty message, because this test counts what was sent and does not look at
    // the result.
    server.on("hero", "decompose", Reply::ok(HeroDecomposeResp()));
    // The confirm was left open by the refusal, so the same dialog can be used again once the gold
    // is there. The count of 1 below also shows that the first OK sent nothing.
    roster->oKButtonCallBack(nullptr, 0);
    deliver();
    EXPECT_EQ(requestsFor("hero", "decompose"), 1u);
}

}  // namespace
