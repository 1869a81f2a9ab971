// The battle scene's three actions against replies that name another record, leave out what
// the action took or gave, or leave out one field of the player's record at a time: the start
// (scene/startFight), the end (scene/endFight) and the withdraw (scene/withdrawFight). Each fight
// comes as the picker hands it over, starts by a tap on the formation's start, is withdrawn by
// taps on the pause and quit buttons, and is answered by the local server. A refused row shows
// the tip and stores, charges and gives nothing; an accepted one stores only what it carries.
#include "BattleFinish.h"
#include "BattlePauseLayer.h"
#include "BattleSkillLayer.h"
#include "CampaignScreens.h"
#include "FieldTable.h"
#include "FormationLayer.h"
#include "NodeSearch.h"
#include "SceneTestSupport.h"
#include "WzModel.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

constexpr long long kFight = 7001;
constexpr long long kOtherFight = 907001;
constexpr int kFriendId = 20003;

// A stage with an energy cost and an elite stage, beside the shared rows.
const std::string kCostlyRows = std::string(scenetest::kRows) + R"sql(
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total, sun_drop_id, map_id, need_energy)
  values (313, 3013, 'costly', 1, 3, 8, 1, 1, 1, 6), (413, 4013, 'elite', 2, 4, 8, 1, 1, 1, 10);
)sql";

extension::CCControlButton* buttonTagged(CCNode* root, int tag, int siblingTag) {
    if (!root) return nullptr;
    auto* button = dynamic_cast<extension::CCControlButton*>(root);
    if (button && button->getTag() == tag && button->getParent() &&
        button->getParent()->getChildByTag(siblingTag))
        return button;
    if (root->getChildrenCount() == 0) return nullptr;
    for (CCObject* child : root->getChildren()->data())
        if (auto* found = buttonTagged(static_cast<CCNode*>(child), tag, siblingTag)) return found;
    return nullptr;
}

RobotF friendHero() {
    RobotF hired;
    hired.mutable_robot()->set_id(802);
    hired.mutable_robot()->set_charid(kFriendId);
    hired.mutable_robot()->set_robotid(501);
    hired.set_fightpower(430);
    return hired;
}

StartFightResp started() {
    StartFightResp reply;
    reply.set_fightid(kFight);
    reply.set_countdown(90);
    return reply;
}

class BattleReplyTableScreenTest : public SceneTest {
protected:
    std::string rows() const override { return kCostlyRows; }
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    CCScene* running() { return CCDirector::sharedDirector()->getRunningScene(); }

    // The stored player and attempts before each row.
    void storedPlayer() {
        Characters* c = login()->mutable_characters();
        c->set_energy(30);
        c->set_gold(100);
        c->set_lancoin(80);
        c->set_robcoin(9);
        login()->set_energycounter(111);
        WzModelCenter::getSingleton()->setEliteTimesInfo(4, 8, 4);
    }
    // The stage's fight, handed over as the picker does, started by a tap on the formation's
    // start and answered with `start`; the clock runs 0.5 s after the tap.
    BattleSceneLayer* startFight(int stageId, const RobotF* hired, int currency,
                                 const StartFightResp& start) {
        server.on("scene", "startFight", Reply::ok(start));
        scenes_scenes row = stage(stageId);
        CampaignScreens::startStageFight(row, hired, currency);
        driver.advanceFrames(2);
        BattleSceneLayer* layer = BattleSceneLayer::existing();
        if (!layer || !layer->getFormationLayer()) return layer;
        auto* button = dynamic_cast<extension::CCControl*>(
            layer->getFormationLayer()->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
        EXPECT_TRUE(button && headless::tapControl(driver, button));
        EXPECT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceSeconds(0.5);
        return layer;
    }
    // A started fight of stage 310 that the engine ends with `won`, answered with `end`.
    BattleSceneLayer* endFight(bool won, const EndFightResp& end) {
        BattleSceneLayer* layer = startFight(310, nullptr, 0, started());
        if (!layer || !fight) return layer;
        server.clearRequests();
        server.on("scene", "endFight", Reply::ok(end));
        layer->startFistScence();
        driver.advanceSeconds(0.5);
        layer->sendBattleEnd(won ? 1 : 0);
        EXPECT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceSeconds(0.5);
        return layer;
    }
    // A started fight of stage 310 given up through the pause and quit buttons, answered with
    // `reply`; the player is back on the root scene after it.
    void withdraw(const WithdrawFightResp& reply) {
        BattleSceneLayer* layer = startFight(310, nullptr, 0, started());
        ASSERT_NE(fight, nullptr);
        server.clearRequests();
        server.on("scene", "withdrawFight", Reply::ok(reply));
        layer->startFistScence();
        driver.advanceSeconds(0.5);
        auto* pause =
            buttonTagged(layer->getSkillLayer(), BattleSkillLayer::kPauseTag, BattleSkillLayer::kClockTag);
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, pause));
        driver.advanceSeconds(0.5);
        auto* quit =
            buttonTagged(layer->getPauseLayer(), BattlePauseLayer::kQuitTag, BattlePauseLayer::kResumeTag);
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(headless::tapControl(driver, quit));
        ASSERT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceSeconds(0.5);
        ASSERT_EQ(running(), rootScene()) << "a withdraw always leaves the fight";
    }
    // Back on the root scene with the tips gone, for the next row.
    void leave() {
        popToRoot();
        driver.advanceSeconds(2.5);
        server.clearRequests();
        fight = nullptr;
    }
    int fragments() {
        int n = 0;
        for (const CharBag& item : login()->bagitems()) n += item.itemid() == 2101 ? item.count() : 0;
        return n;
    }
    bool tipOn(CCNode* root) { return clienttest::findLabel(root, WzModel::kUnreadableReplyTip) != nullptr; }
};

TEST_F(BattleReplyTableScreenTest, StartRepliesAboutAnotherFriendOrWithoutWhatTheStartTookStartNothing) {
    const RobotF hired = friendHero();
    auto reply = [](std::initializer_list<const char*> fields) {
        StartFightResp r = started();
        for (const std::string f : fields) {
            if (f == "energy") r.set_energy(24);
            if (f == "gold") r.set_usergold(40);
            if (f == "lan") r.set_userlancoin(75);
            if (f == "attempts") r.set_elitestagefighttimes(3);
            if (f == "friend") r.set_friendcharid(kFriendId);
            if (f == "other friend") r.set_friendcharid(907003);
        }
        return r;
    };
    struct Row {
        const char* what;
        int stage;
        bool hire;
        int currency;
        StartFightResp reply;
        bool accepted;
    } table[] = {
        {"names another friend", 313, true, LAN_COIN, reply({"energy", "lan", "other friend"}), false},
        {"without the stage's energy", 313, false, 0, reply({}), false},
        {"a gold hire answered with the premium coin", 313, true, GOLD, reply({"energy", "lan", "friend"}),
         false},
        {"a premium-coin hire answered with the gold", 313, true, LAN_COIN,
         reply({"energy", "gold", "friend"}), false},
        {"an elite stage without its attempts", 413, false, 0, reply({"energy"}), false},
        {"the hire as charged", 313, true, LAN_COIN, reply({"energy", "lan", "friend"}), true},
        {"the elite stage as charged", 413, false, 0, reply({"energy", "attempts"}), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        storedPlayer();
        BattleSceneLayer* layer = startFight(row.stage, row.hire ? &hired : nullptr, row.currency, row.reply);
        ASSERT_NE(layer, nullptr);
        const Characters& c = login()->characters();
        if (row.accepted) {
            EXPECT_NE(fight, nullptr) << "the fight is set up";
            EXPECT_EQ(c.energy(), 24);
            EXPECT_EQ(c.lancoin(), row.reply.has_userlancoin() ? 75 : 80);
            EXPECT_EQ(c.gold(), 100) << "a balance the reply leaves out is kept";
            EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(4, 8).num, row.stage == 413 ? 3 : 4);
        } else {
            EXPECT_EQ(fight, nullptr) << "no fight is set up";
            EXPECT_EQ(layer->getFormationLayer() != nullptr, true) << "the formation stays";
            EXPECT_EQ(layer->getLoading(), nullptr) << "and can be used again";
            EXPECT_TRUE(tipOn(running()));
            EXPECT_EQ(c.energy(), 30);
            EXPECT_EQ(c.gold(), 100);
            EXPECT_EQ(c.lancoin(), 80);
            EXPECT_EQ(WzModelCenter::getSingleton()->getEliteTimes(4, 8).num, 4);
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
        leave();
    }
}

TEST_F(BattleReplyTableScreenTest, EndRepliesAboutAnotherFightOrPlayerOrWithoutTheirGainsStoreNothing) {
    auto win = [](long long fightId) {
        EndFightResp r;
        r.set_fightid(fightId);
        r.set_fighttype(FIGHT_SCENE);
        r.set_won(true);
        r.set_star(3);
        r.set_gold(150);
        r.mutable_character()->set_charid(kCharId);
        r.mutable_character()->set_gold(250);
        r.mutable_character()->set_level(7);
        Award* award = r.add_bagitemawards();
        award->set_awardtype(AWARD_ROBOT_FRAGMENT);
        award->set_awardnum(2);
        award->mutable_itemaward()->set_id(3);
        award->mutable_itemaward()->set_itemid(2101);
        award->mutable_itemaward()->set_count(2);
        r.mutable_wininfo()->add_chapterstatuslist()->set_chapterid(1);
        return r;
    };
    EndFightResp otherFight = win(kOtherFight);
    EndFightResp otherPlayer = win(kFight);
    otherPlayer.mutable_character()->set_charid(999);
    EndFightResp noGold = win(kFight);
    noGold.mutable_character()->clear_gold();
    EndFightResp noLan = win(kFight);
    noLan.set_lancoin(20);
    EndFightResp noRobCoin = win(kFight);
    noRobCoin.set_robcoin(5);
    EndFightResp noItem = win(kFight);
    noItem.mutable_bagitemawards(0)->clear_itemaward();
    EndFightResp lossOfAnother;
    lossOfAnother.set_fightid(kOtherFight);
    lossOfAnother.set_won(false);
    lossOfAnother.set_energy(5);
    EndFightResp lanWin = win(kFight);
    lanWin.set_lancoin(20);
    lanWin.mutable_character()->set_lancoin(100);
    struct Row {
        const char* what;
        bool won;
        EndFightResp reply;
        bool accepted;
    } table[] = {
        {"a win of another fight", true, otherFight, false},
        {"a loss of another fight", false, lossOfAnother, false},
        {"another player's record", true, otherPlayer, false},
        {"gold gained, no gold balance", true, noGold, false},
        {"premium coin gained, no premium coin balance", true, noLan, false},
        {"rob coin gained, no rob coin balance", true, noRobCoin, false},
        {"an award without its item", true, noItem, false},
        {"the win as given", true, win(kFight), true},
        {"a premium coin win as given", true, lanWin, true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        storedPlayer();
        const int chapters = login()->chapterstatuslist_size();
        const int bag = fragments();
        BattleSceneLayer* layer = endFight(row.won, row.reply);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getFinishLayer(), nullptr) << "the results come whatever the reply";
        const Characters& c = login()->characters();
        if (row.accepted) {
            EXPECT_TRUE(layer->getFinishLayer()->isDecoded());
            EXPECT_EQ(c.gold(), 250);
            EXPECT_EQ(c.level(), 7);
            EXPECT_EQ(c.lancoin(), row.reply.character().has_lancoin() ? 100 : 80);
            EXPECT_EQ(c.energy(), 30) << "left out of the reply's record: kept";
            EXPECT_EQ(fragments(), bag + 2);
        } else {
            EXPECT_FALSE(layer->getFinishLayer()->isDecoded()) << "shown as a failed reply";
            EXPECT_TRUE(tipOn(running()));
            EXPECT_EQ(c.charid(), kCharId);
            EXPECT_EQ(c.gold(), 100);
            EXPECT_EQ(c.lancoin(), 80);
            EXPECT_EQ(c.robcoin(), 9);
            EXPECT_EQ(c.energy(), 30);
            EXPECT_EQ(c.level(), 6);
            EXPECT_EQ(fragments(), bag) << "nothing given";
            EXPECT_EQ(login()->chapterstatuslist_size(), chapters);
        }
        leave();
    }
}

TEST_F(BattleReplyTableScreenTest, WithdrawRepliesAboutAnotherFightOrPlayerStoreNothing) {
    auto reply = [](long long fightId, int charId) {
        WithdrawFightResp r;
        r.set_fightid(fightId);
        r.set_fighttype(FIGHT_SCENE);
        r.set_energycounter(222);
        r.mutable_character()->set_charid(charId);
        r.mutable_character()->set_energy(3);
        return r;
    };
    struct Row {
        const char* what;
        WithdrawFightResp reply;
        bool accepted;
    } table[] = {
        {"another fight", reply(kOtherFight, kCharId), false},
        {"another player", reply(kFight, 999), false},
        {"the fight given up", reply(kFight, kCharId), true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        storedPlayer();
        withdraw(row.reply);
        EXPECT_EQ(login()->characters().charid(), kCharId);
        EXPECT_EQ(login()->characters().energy(), row.accepted ? 3 : 30);
        EXPECT_EQ(login()->energycounter(), row.accepted ? 222 : 111);
        EXPECT_EQ(login()->characters().gold(), 100) << "left out: kept";
        EXPECT_EQ(tipOn(RootLayer::getInstance()), !row.accepted);
        EXPECT_EQ(WzLoading::getCount(), 0);
        leave();
    }
}

// A win's progress replaces the chapter and the stage lists it carries; a list it leaves out
// keeps the stored one (a player always has chapter 1: an empty list is no state of the server).
TEST_F(BattleReplyTableScreenTest, AWinsProgressReplacesOnlyTheListsItCarries) {
    struct Row {
        const char* what;
        bool chapters;
        bool stages;
    } table[] = {
        {"both lists", true, true}, {"the chapters alone", true, false}, {"the stages alone", false, true}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        login()->clear_chapterstatuslist();
        login()->clear_stagesstatuslist();
        for (int i = 1; i <= 3; ++i) {
            login()->add_chapterstatuslist()->set_chapterid(i);
            login()->add_stagesstatuslist()->set_chapterid(i);
        }
        EndFightResp end;
        end.set_fightid(kFight);
        end.set_fighttype(FIGHT_SCENE);
        end.set_won(true);
        end.set_star(3);
        FightWinInfo* progress = end.mutable_wininfo();
        for (int i = 1; i <= 4; ++i) {
            if (row.chapters) progress->add_chapterstatuslist()->set_chapterid(i);
            if (row.stages) progress->add_stagesstatuslist()->set_chapterid(i);
        }
        BattleSceneLayer* layer = endFight(true, end);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getFinishLayer(), nullptr);
        EXPECT_TRUE(layer->getFinishLayer()->isDecoded());
        EXPECT_EQ(login()->chapterstatuslist_size(), row.chapters ? 4 : 3);
        EXPECT_EQ(login()->stagesstatuslist_size(), row.stages ? 4 : 3);
        EXPECT_EQ(layer->getFinishLayer()->hasNewChapter(), row.chapters);
        leave();
    }
}

// The player's record as an end or a withdraw reply carries it, one field left out at a time:
// every field it carries is stored, the one it leaves out keeps the stored value.
TEST_F(BattleReplyTableScreenTest, AReplysRecordOfThePlayerIsStoredFieldByField) {
    for (const char* action : {"endFight", "withdrawFight"}) {
        for (const fieldtable::FieldDescriptor* left : fieldtable::fields(Characters::descriptor())) {
            SCOPED_TRACE(std::string(action) + " without " + left->name());
            Characters* stored = login()->mutable_characters();
            fieldtable::fill(stored, 1);
            stored->set_charid(kCharId);
            const Characters before = *stored;
            Characters carried;
            fieldtable::fill(&carried, 2);
            carried.set_charid(kCharId);
            carried.GetReflection()->ClearField(&carried, left);
            if (std::string(action) == "endFight") {
                EndFightResp end;
                end.set_fightid(kFight);
                end.set_fighttype(FIGHT_SCENE);
                end.set_won(true);
                end.set_star(3);
                *end.mutable_character() = carried;
                BattleSceneLayer* layer = endFight(true, end);
                ASSERT_NE(layer, nullptr);
                ASSERT_NE(layer->getFinishLayer(), nullptr);
                EXPECT_TRUE(layer->getFinishLayer()->isDecoded());
            } else {
                WithdrawFightResp reply;
                reply.set_fightid(kFight);
                *reply.mutable_character() = carried;
                withdraw(reply);
            }
            const Characters& after = login()->characters();
            for (const fieldtable::FieldDescriptor* f : fieldtable::fields(Characters::descriptor())) {
                const Characters& from = f == left ? before : carried;
                EXPECT_EQ(fieldtable::value(after, f), fieldtable::value(from, f)) << f->name();
            }
            leave();
        }
    }
}

}  // namespace
