// The stage list's actions against replies that leave out what the action took or gave, name
// another fight or player, or leave one field of the player's record out at a time: the elite
// attempts (elite/fightTimes), the elite reset and its confirmation (elite/reset), the full-star
// award (scene/receiveStarsAward) and the sweep (scene/wipeOut). Every action starts from a tap
// on the list, and every reply comes from the local server. A refused row shows the tip and
// stores, charges and gives nothing; an accepted one stores only what it carries.
#include "WzPassLayer.h"

#include "CampaignTestSupport.h"
#include "FieldTable.h"
#include "Reply.h"
#include "StageEntry.h"
#include "WzConfirmDialog.h"
#include "WzModel.h"
#include "WzSweepLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

#include <functional>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using campaigntest::CampaignTest;
using wz::gameserver::Reply;

constexpr int kCharId = 10001;

EliteFightTimesResp attempts(int left, int cost) {
    EliteFightTimesResp reply;
    for (int i = 0; i < 3; ++i) {
        EliteFightTimesCell* cell = reply.add_elitefighttimescell();
        cell->set_num(left);
        cell->set_total(3);
    }
    reply.set_elite_fight_times_cost(cost);
    return reply;
}

Award fragment() {
    Award award;
    award.set_awardtype(AWARD_ROBOT_FRAGMENT);
    award.set_awardnum(2);
    award.mutable_itemaward()->set_id(3);
    award.mutable_itemaward()->set_itemid(2101);
    award.mutable_itemaward()->set_count(2);
    return award;
}

class StageListRepliesTest : public CampaignTest {
protected:
    // A player with chapter 1's normal stages at three stars (and the elite ones given), sweeps
    // and elite resets left, and 100 premium coin.
    void player(const std::vector<int>& eliteStars = {}) {
        logIn(makePlayer(20, {{PASS_COMMON, {STAR_3, STAR_3, STAR_3}, eliteStars}}));
        counter(COUNTER_WIPE_OUT, 50, 99);
        counter(COUNTER_RESET_PVE_ELITE, 2, 3);
        login()->mutable_characters()->set_lancoin(100);
        EliteFightTimesResp unknown;
        for (int s = 1; s <= 10; ++s) unknown.add_elitefighttimescell()->set_num(0);
        elite().fillEliteTimes(1, unknown);
        elite().eliteResetCost = 0;
    }
    // The list as the map opens it; the clock runs 0.5 s.
    WzPassLayer* open(int mode, bool settleReplies = true) {
        WzPassLayer* list = WzPassLayer::createWith(1, mode, 1);
        RootLayer::getInstance()->addDialog(list, true, true, 0, true);
        if (settleReplies) settle();
        driver.advanceSeconds(0.5);
        return list;
    }
    CCControl* panelButton(WzPassLayer* list, int tag) {
        return dynamic_cast<CCControl*>(list->getPanel()->getChildByTag(tag));
    }
    bool tapAndWait(CCControl* button) {
        const bool tapped = tap(button);
        settle();
        driver.advanceSeconds(0.5);
        return tapped;
    }
    int sweepsLeft() { return StageEntry::lastValue(*login(), COUNTER_WIPE_OUT); }
    WzSweepLayer* sweepResult() { return findIn<WzSweepLayer>(RootLayer::getInstance()->getTipContainer()); }
    bool resetDialogUp() {
        return findIn<WzConfirmDialog>(RootLayer::getInstance()->getTipContainer()) != nullptr;
    }
    // The next row starts on the map: lists, tips and results gone.
    void clear() {
        RootLayer::getInstance()->removeTip();
        RootLayer::getInstance()->dismissAllDialog();
        driver.advanceSeconds(2.5);
        server.clearRequests();
    }
};

TEST_F(StageListRepliesTest, TheAttemptsAreStoredOnlyFromAReplyWithEveryStagesCounts) {
    EliteFightTimesResp noCells;
    noCells.set_elite_fight_times_cost(30);
    EliteFightTimesResp noTotal = attempts(2, 30);
    noTotal.mutable_elitefighttimescell(1)->clear_total();
    EliteFightTimesResp noLeft = attempts(2, 30);
    noLeft.mutable_elitefighttimescell(2)->clear_num();
    EliteFightTimesResp noCost = attempts(2, 30);
    noCost.clear_elite_fight_times_cost();
    struct Row {
        const char* what;
        EliteFightTimesResp reply;
        bool accepted;
        int cost;
    } table[] = {{"no stages", noCells, false, 0},
                 {"a stage without its total", noTotal, false, 0},
                 {"a stage without what is left", noLeft, false, 0},
                 {"without the reset price", noCost, true, 0},
                 {"the whole reply", attempts(2, 30), true, 30}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        player({STAR_3, STAR_3, STAR_3});
        server.on("elite", "fightTimes", Reply::ok(row.reply));
        WzPassLayer* list = open(scenes_scenes::kEliteListMode);
        ASSERT_EQ(requestsFor("elite", "fightTimes"), 1u);
        const WzModelCenter::EliteTimes times = elite().getEliteTimes(1, 2);
        EXPECT_EQ(times.num, row.accepted ? 2 : 0);
        EXPECT_EQ(times.total, row.accepted ? 3 : 0);
        EXPECT_EQ(elite().eliteResetCost, row.cost);
        EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), !row.accepted);
        (void)list;
        clear();
    }
}

// The reset confirmation acts on the stage, price and count it showed. While it is up the
// waiting overlay keeps this list from asking anything, but another screen's reply can renew what
// it shows: a stage list of another chapter, built under it, whose attempts reply names another
// reset price. OK then closes it with a tip and sends nothing. Confirmed as shown, the price it
// showed is charged; a refused reset charges nothing.
TEST_F(StageListRepliesTest, TheResetConfirmationActsOnWhatItShowedOrClosesWithATip) {
    enum class Under { Nothing, PriceRenewed, Refused };
    struct Row {
        const char* what;
        Under under;
    } table[] = {{"the price renewed under it", Under::PriceRenewed},
                 {"confirmed as shown", Under::Nothing},
                 {"refused by the server", Under::Refused}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        player({STAR_3, STAR_3, STAR_3});
        server.on("elite", "reset",
                  row.under == Under::Refused ? Reply::failure(500, "重置失败")
                                              : Reply::headOnly(clienttest::head(200)));
        server.on("elite", "fightTimes", Reply::ok(attempts(0, 30)));
        WzPassLayer* list = open(scenes_scenes::kEliteListMode);
        CCControl* reset = panelButton(list, WzPassLayer::kResetTag);
        ASSERT_TRUE(reset && reset->isVisible());
        ASSERT_TRUE(tap(reset));
        driver.advanceSeconds(0.5);
        ASSERT_NE(list->getResetDialog(), nullptr);
        CCNode* panel = list->getResetDialog()->getSceneRoot()->getChildByTag(4);
        EXPECT_EQ(widgettest::text(panel->getChildByTag(3)), "30");
        EXPECT_EQ(widgettest::text(panel->getChildByTag(4)), "(今日重置次数:2/3)");
        if (row.under == Under::PriceRenewed) {
            server.on("elite", "fightTimes", Reply::ok(attempts(3, 50)));
            WzPassLayer* other = WzPassLayer::createWith(2, scenes_scenes::kEliteListMode, 1);
            RootLayer::getInstance()->addDialog(other, true, true, 0, true);
            settle();
            driver.advanceSeconds(0.5);
            ASSERT_EQ(elite().eliteResetCost, 50);
        }
        ASSERT_TRUE(tapAndWait(control(panel, 20)));
        const bool sent = row.under != Under::PriceRenewed;
        EXPECT_EQ(requestsFor("elite", "reset"), sent ? 1u : 0u);
        const bool charged = row.under == Under::Nothing;
        EXPECT_EQ(login()->characters().lancoin(), charged ? 70 : 100) << "the price shown, or nothing";
        EXPECT_EQ(StageEntry::lastValue(*login(), COUNTER_RESET_PVE_ELITE), charged ? 1 : 2);
        EXPECT_EQ(elite().getEliteTimes(1, 1).num, charged ? 3 : 0);
        if (row.under == Under::PriceRenewed) {
            EXPECT_FALSE(resetDialogUp()) << "the confirmation closes";
            EXPECT_TRUE(tipShown(WzPassLayer::kResetChangedTip));
        }
        if (charged) EXPECT_FALSE(resetDialogUp());
        clear();
    }
}

TEST_F(StageListRepliesTest, TheFullStarAwardGivesOnlyWhatItsReplyCarries) {
    auto award = [](AwardType type, bool num, bool record) {
        ReceiveAwardResp reply;
        Award* a = reply.mutable_award();
        a->set_awardtype(type);
        if (num) a->set_awardnum(type == AWARD_GOLD || type == AWARD_LAN ? 20 : 2);
        if (record && type == AWARD_EQUIP) a->mutable_equipaward()->set_equipid(1001);
        if (record && type == AWARD_ROBOT_FRAGMENT) *a->mutable_itemaward() = fragment().itemaward();
        return reply;
    };
    // An item not yet owned may take its number from its record's count; without either it
    // names nothing to add.
    ReceiveAwardResp noCount = award(AWARD_ROBOT_FRAGMENT, false, true);
    noCount.mutable_award()->mutable_itemaward()->clear_count();
    struct Row {
        const char* what;
        ReceiveAwardResp reply;
        bool accepted;
    } table[] = {
        {"no award", ReceiveAwardResp(), false},
        {"gold without its number", award(AWARD_GOLD, false, false), false},
        {"premium coin without its number", award(AWARD_LAN, false, false), false},
        {"a fragment without its item", award(AWARD_ROBOT_FRAGMENT, true, false), false},
        {"a fragment without its number or its record's count", noCount, false},
        {"a fragment not owned, with its record's count", award(AWARD_ROBOT_FRAGMENT, false, true), true},
        {"equipment without its piece", award(AWARD_EQUIP, true, false), false},
        {"premium coin as given", award(AWARD_LAN, true, false), true},
        {"a fragment as given", award(AWARD_ROBOT_FRAGMENT, true, true), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        player();
        server.on("scene", "receiveStarsAward", Reply::ok(row.reply));
        WzPassLayer* list = open(2);
        auto* cell = dynamic_cast<WzPassItemCell*>(list->getTableView()->cellAtIndex(3));
        ASSERT_NE(cell, nullptr);
        auto* claim = dynamic_cast<CCControl*>(cell->mCellRoot->getChildByTag(WzPassLayer::kCellPanelTag)
                                                   ->getChildByTag(WzPassLayer::kClaimTag));
        ASSERT_TRUE(claim && claim->isVisible());
        ASSERT_TRUE(tapAndWait(claim));
        ASSERT_EQ(requestsFor("scene", "receiveStarsAward"), 1u);
        const bool lan = row.reply.award().awardtype() == AWARD_LAN;
        EXPECT_EQ(login()->characters().lancoin(), row.accepted && lan ? 120 : 100);
        EXPECT_EQ(login()->characters().gold(), 1000);
        EXPECT_EQ(login()->bagitems_size(), row.accepted && !lan ? 1 : 0);
        EXPECT_EQ(login()->equips_size(), 0);
        EXPECT_EQ(login()->chapterstatuslist(0).commonallstarsstatus() == ALREADY_RECEIVED, row.accepted);
        EXPECT_EQ(claim->isVisible(), !row.accepted) << "a failed claim can be tried again";
        EXPECT_EQ(tipShown(WzModel::kUnreadableReplyTip), !row.accepted);
        clear();
    }
}

TEST_F(StageListRepliesTest, ASweepAboutAnotherFightOrPlayerOrWithoutWhatItTookCountsNoSweep) {
    auto swept = [] {
        EndFightResp reply;
        reply.set_fighttype(FIGHT_SCENE);
        reply.set_exp(40);
        reply.set_gold(120);
        reply.set_energy(45);
        reply.set_elitestagefighttimes(1);
        *reply.add_bagitemawards() = fragment();
        return reply;
    };
    EndFightResp otherFight = swept();
    otherFight.set_fightid(907001);
    EndFightResp otherPlayer = swept();
    otherPlayer.mutable_character()->set_charid(999);
    otherPlayer.mutable_character()->set_energy(45);
    EndFightResp noEnergy = swept();
    noEnergy.clear_energy();
    EndFightResp noAttempts = swept();
    noAttempts.clear_elitestagefighttimes();
    EndFightResp noItem = swept();
    noItem.mutable_bagitemawards(0)->clear_itemaward();
    EndFightResp unknownKind = swept();
    unknownKind.mutable_bagitemawards(0)->mutable_itemaward()->set_itemid(902101);
    EndFightResp othersItem = swept();
    othersItem.mutable_bagitemawards(0)->mutable_itemaward()->set_charid(999);
    struct Row {
        const char* what;
        int mode;
        EndFightResp reply;
        bool accepted;
    } table[] = {
        {"names a fight", 2, otherFight, false},
        {"another player's record", 2, otherPlayer, false},
        {"without the energy taken", 2, noEnergy, false},
        {"an elite sweep without the attempts left", scenes_scenes::kEliteListMode, noAttempts, false},
        {"an award without its item", 2, noItem, false},
        {"an award of an item the game data lacks", 2, unknownKind, false},
        {"an award of another player's item", 2, othersItem, false},
        {"a sweep as given", 2, swept(), true},
        {"an elite sweep as given", scenes_scenes::kEliteListMode, swept(), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        player({STAR_3, STAR_3, STAR_3});
        server.on("elite", "fightTimes", Reply::ok(attempts(2, 30)));
        server.on("scene", "wipeOut", Reply::ok(row.reply));
        WzPassLayer* list = open(row.mode);
        CCControl* sweep = panelButton(list, WzPassLayer::kSweepTag);
        ASSERT_TRUE(sweep && sweep->isVisible());
        ASSERT_TRUE(tapAndWait(sweep));
        ASSERT_EQ(requestsFor("scene", "wipeOut"), 1u);
        const Characters& c = login()->characters();
        if (row.accepted) {
            EXPECT_NE(sweepResult(), nullptr);
            EXPECT_EQ(sweepsLeft(), 49);
            EXPECT_EQ(c.gold(), 1120);
            EXPECT_EQ(c.energy(), 45);
            EXPECT_EQ(login()->bagitems_size(), 1);
            EXPECT_EQ(elite().getEliteTimes(1, 1).num, row.mode == 2 ? 2 : 1);
        } else {
            EXPECT_EQ(sweepResult(), nullptr) << "no result";
            EXPECT_TRUE(tipShown(WzModel::kUnreadableReplyTip));
            EXPECT_EQ(sweepsLeft(), 50) << "no sweep counted";
            EXPECT_EQ(c.charid(), kCharId);
            EXPECT_EQ(c.gold(), 1000);
            EXPECT_EQ(c.energy(), 50);
            EXPECT_EQ(login()->bagitems_size(), 0) << "nothing given";
            EXPECT_EQ(elite().getEliteTimes(1, 1).num, 2);
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
        clear();
    }
}

// Two stacks of one item are two records: a sweep's award joins the stack its record names,
// and a record that names none (id 0, or an id not stored) the first stack of its item.
TEST_F(StageListRepliesTest, ASweepsAwardJoinsTheStackItsRecordNames) {
    struct Row {
        const char* what;
        int recordId;
        int firstCount;
        int secondCount;
    } table[] = {{"the second stack", 8, 7, 5},
                 {"the first stack", 3, 9, 3},
                 {"no stack", 0, 9, 3},
                 {"a stack not stored", 12, 9, 3}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        player();
        for (const auto& [id, count] : {std::pair<int, int>{3, 7}, {8, 3}}) {
            CharBag* stack = login()->add_bagitems();
            stack->set_id(id);
            stack->set_category(1);
            stack->set_itemid(2101);
            stack->set_count(count);
        }
        EndFightResp reply;
        reply.set_fighttype(FIGHT_SCENE);
        reply.set_energy(45);
        *reply.add_bagitemawards() = fragment();
        reply.mutable_bagitemawards(0)->mutable_itemaward()->set_id(row.recordId);
        server.on("scene", "wipeOut", Reply::ok(reply));
        WzPassLayer* list = open(2);
        ASSERT_TRUE(tapAndWait(panelButton(list, WzPassLayer::kSweepTag)));
        ASSERT_NE(sweepResult(), nullptr);
        ASSERT_EQ(login()->bagitems_size(), 2);
        EXPECT_EQ(login()->bagitems(0).count(), row.firstCount);
        EXPECT_EQ(login()->bagitems(1).count(), row.secondCount);
        clear();
    }
}

// The player's record as a sweep reply carries it, one field left out at a time: each field it
// carries is stored, the one it leaves out keeps the stored value (the energy, which the reply
// also carries beside the record, is the reply's either way).
TEST_F(StageListRepliesTest, ASweepsRecordOfThePlayerIsStoredFieldByField) {
    const auto* energy = Characters::descriptor()->FindFieldByName("energy");
    for (const fieldtable::FieldDescriptor* left : fieldtable::fields(Characters::descriptor())) {
        SCOPED_TRACE(std::string("without ") + left->name());
        player();
        Characters* stored = login()->mutable_characters();
        fieldtable::fill(stored, 1);
        stored->set_charid(kCharId);
        const Characters before = *stored;
        EndFightResp reply;
        reply.set_fighttype(FIGHT_SCENE);
        fieldtable::fill(reply.mutable_character(), 2);
        reply.mutable_character()->set_charid(kCharId);
        const Characters full = reply.character();
        reply.set_energy(full.energy());
        reply.mutable_character()->GetReflection()->ClearField(reply.mutable_character(), left);
        server.on("scene", "wipeOut", Reply::ok(reply));
        WzPassLayer* list = open(2);
        ASSERT_TRUE(tapAndWait(panelButton(list, WzPassLayer::kSweepTag)));
        ASSERT_NE(sweepResult(), nullptr);
        const Characters& after = login()->characters();
        for (const fieldtable::FieldDescriptor* f : fieldtable::fields(Characters::descriptor())) {
            const Characters& from = f == left && f != energy ? before : full;
            EXPECT_EQ(fieldtable::value(after, f), fieldtable::value(from, f)) << f->name();
        }
        // The result's continue closes it.
        CCNode* panel = sweepResult()->getResultRoot()->getChildByTag(WzSweepLayer::kPanelTag);
        ASSERT_TRUE(tapAndWait(control(panel, WzSweepLayer::kGoOnTag)));
        EXPECT_EQ(sweepResult(), nullptr);
        clear();
    }
}

}  // namespace
