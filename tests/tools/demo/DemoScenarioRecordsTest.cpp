// Every row of every list the demo's server shows answers for itself: the demo scenario served
// over real HTTP, each list read from its own reply, and each action of a row sent with the
// values the client sends (p0 the player, p1 the row's record, ...). The reply names that row's
// record: the player visited or robbed, the friend hired, the hero equipped, evolved, upgraded,
// made leader, lined up or decomposed, the fragment composed, the summoned hero, the piece
// refined, the goods bought, the prop upgraded, the mission or mail claimed.
#include "GameServer.h"
#include "GameServerTestSupport.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wz::gameserver::Reply;
using wz::gameserver::Scenario;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
constexpr int kPlayer = 10001;
// More summons of one slot than the demo's server answers with new heroes.
constexpr int kMostSummons = 10;

// The heroes' fragments and next forms in the demo's game data (heros_heros item_xml_id and
// heroEvolves_heroEvolves): robot -> fragment, robot -> its evolved form.
const std::map<int, int> kFragmentOf = {{1, 2101}, {2, 2102}, {3, 2103}};
const std::map<int, int> kEvolvesTo = {{1, 11}, {2, 12}};
// The missions' awards in the game data (missions_missions, dailyMissions_dailyMissions), by
// mission row: (award type, number) in order.
using Awards = std::vector<std::pair<int, int>>;
const std::map<int, Awards> kStoryAwards = {{1, {{AWARD_GOLD, 1000}}}, {2, {{AWARD_LAN, 20}}}};
const std::map<int, Awards> kDailyAwards = {{1, {{AWARD_GOLD, 500}}},
                                            {2, {{AWARD_GOLD, 300}, {AWARD_LAN, 10}}}};

Awards awardsOf(const google::protobuf::RepeatedPtrField<Award>& awards) {
    Awards out;
    for (const Award& a : awards) out.emplace_back(static_cast<int>(a.awardtype()), a.awardnum());
    return out;
}

class DemoScenarioRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(Scenario::install(kScenario, server, server.port()));
    }
    void TearDown() override { server.stop(); }

    // The reply to `action` with the player and `values` as p1, p2, ...; a failure when its
    // header is no success.
    template <typename Message>
    Message ask(const std::string& action, const std::vector<std::string>& values) {
        std::string body = "p0=" + std::to_string(kPlayer);
        for (std::size_t i = 0; i < values.size(); ++i)
            body += "&p" + std::to_string(i + 1) + "=" + values[i];
        RespHead head;
        Message message;
        const gstest::Answer answer = gstest::post(server.port(), "/meskw/" + action, body);
        EXPECT_TRUE(gstest::decode(answer.body, &head, &message)) << action << " " << body;
        EXPECT_EQ(head.result(), 200) << action << " " << body << ": " << head.prompt();
        return message;
    }
    // A list as the scenario serves it, read from its file.
    template <typename Message>
    Message list(const std::string& action) {
        std::ifstream file(kScenario + "/" + action + ".txt");
        std::stringstream text;
        text << file.rdbuf();
        Reply reply = Reply::emptyBody();
        std::string error;
        EXPECT_TRUE(Scenario::parseReply(text.str(), server.port(), &reply, &error))
            << action << ": " << error;
        RespHead head;
        Message message;
        EXPECT_TRUE(gstest::decode(reply.body(), &head, &message)) << action;
        return message;
    }
    // Every hero the demo's roster shows: the login's, the composed ones and the summoned ones.
    std::map<int, int> heroes() {
        std::map<int, int> robotOf;  // id -> robot
        const LoginResp login = list<LoginResp>("user/loginByPPToken");
        for (const RobotF& h : login.robotfs()) robotOf[h.robot().id()] = h.robot().robotid();
        for (const CharBag& entry : login.bagitems()) {
            if (entry.category() != 1) continue;
            const ComposeResp made = ask<ComposeResp>("bag/compose", {"1", std::to_string(entry.itemid())});
            robotOf[made.newrobot().robot().id()] = made.newrobot().robot().robotid();
        }
        for (const auto& [slot, made] : summons())
            for (const ProduceResp& hero : made)
                robotOf[hero.newrobot().robot().id()] = hero.newrobot().robot().robotid();
        return robotOf;
    }
    // Each slot any offer shows, summoned as often as the demo's server gives new heroes (a
    // hero it gives again, stored already, ends the slot's summons).
    std::map<int, std::vector<ProduceResp>> summons() {
        std::map<int, std::vector<ProduceResp>> bySlot;
        const int slots = std::max(list<PreviousRefreshResp>("lab/previousRefresh").robotxmlids_size(),
                                   list<RefreshHeroResp>("lab/refreshHero").robotxmlids_size());
        for (int slot = 0; slot < slots; ++slot) {
            std::set<int> ids;
            for (int summon = 0; summon < kMostSummons; ++summon) {
                const ProduceResp hero = ask<ProduceResp>("lab/produce", {std::to_string(slot)});
                if (!ids.insert(hero.newrobot().robot().id()).second) break;
                bySlot[slot].push_back(hero);
            }
        }
        return bySlot;
    }

    wz::gameserver::GameServer server;
};

TEST_F(DemoScenarioRecordsTest, EveryPlayerShownIsVisitedAtHisOwnHomeAndRobbedOfHisOwnHeroes) {
    std::set<int> players;
    const GetRankingResp friends = list<GetRankingResp>("social/friends");
    for (const auto& r : friends.rank()) players.insert(r.friend_().charid());
    for (const char* action : {"social/listVisits", "social/listGifts"}) {
        const VisitsResp visitors = list<VisitsResp>(action);
        for (const auto& f : visitors.friends()) players.insert(f.charid());
    }
    for (const char* action : {"social/references", "social/search"}) {
        const GetSearchResp found = list<GetSearchResp>(action);
        for (const auto& p : found.players()) players.insert(p.charid());
    }
    ASSERT_GE(players.size(), 4u);
    for (int id : players) {
        SCOPED_TRACE(id);
        const VisitResp home = ask<VisitResp>("social/visit", {std::to_string(id)});
        EXPECT_EQ(home.friend_().charid(), id);
        EXPECT_GT(home.friend_().robotfs_size(), 0) << "heroes stand in the home";
        for (const RobotF& hero : home.friend_().robotfs()) EXPECT_EQ(hero.robot().charid(), id);
        if (home.robcount() <= 0) continue;
        // Robbed from the home, with a rob left and with one bought.
        for (const std::vector<std::string>& values : {std::vector<std::string>{std::to_string(id)},
                                                       std::vector<std::string>{std::to_string(id), "1"}}) {
            const StartRobResp rob = ask<StartRobResp>("social/startRob", values);
            EXPECT_EQ(rob.friendcharid(), id);
            EXPECT_GT(rob.robots_size(), 0);
            for (const RobotF& hero : rob.robots()) EXPECT_EQ(hero.robot().charid(), id);
        }
    }
}

TEST_F(DemoScenarioRecordsTest, EveryRobTargetIsRobbedOfItsOwnDefendersOnTheirHoles) {
    std::map<int, std::set<int>> targets;  // charId -> the defenders the list shows
    for (const char* action : {"social/robTargets", "social/resetRobCD"}) {
        const SocialFindRobTargetResp shown = list<SocialFindRobTargetResp>(action);
        for (const auto& t : shown.robtargets())
            for (const auto& r : t.fightablerobots()) targets[t.charid()].insert(r.id());
    }
    ASSERT_GE(targets.size(), 3u);
    for (const auto& [id, shown] : targets) {
        SCOPED_TRACE(id);
        const StartRobResp rob = ask<StartRobResp>("social/startRob", {std::to_string(id), "1"});
        EXPECT_EQ(rob.friendcharid(), id);
        std::set<int> defenders;
        for (const RobotF& hero : rob.robots()) {
            EXPECT_EQ(hero.robot().charid(), id);
            defenders.insert(hero.robot().id());
        }
        EXPECT_EQ(defenders, shown) << "the defenders the list shows";
        std::set<int> placed;
        for (int hole : rob.formation())
            if (hole != 0) placed.insert(hole);
        EXPECT_EQ(placed, defenders) << "each defender on a hole";
    }
}

TEST_F(DemoScenarioRecordsTest, EveryFriendHiredForAStageIsTheOneTheFightNames) {
    std::vector<std::string> hires = {"{}"};
    const GetFriendsResp picker = list<GetFriendsResp>("scene/getFriends");
    // The picker's list knows nothing of the lineups the player made since the login.
    EXPECT_EQ(picker.formationarr_size(), 0) << "the picker leaves the player's lineup as it is";
    for (const auto& f : picker.friends())
        hires.push_back("{hiredFriendCharId:" + std::to_string(f.charid()) + "}");
    for (const std::string& hire : hires) {
        SCOPED_TRACE(hire);
        const StartFightResp fight =
            ask<StartFightResp>("scene/startFight", {"101001", "1", hire, "0,11,0,0,12,0,0,13,0", "0"});
        if (hire == "{}") {
            EXPECT_FALSE(fight.has_friendcharid());
        } else {
            EXPECT_EQ("{hiredFriendCharId:" + std::to_string(fight.friendcharid()) + "}", hire);
        }
        EXPECT_GT(fight.fightid(), 0);
    }
}

TEST_F(DemoScenarioRecordsTest, EveryHeroActionNamesTheHeroAsked) {
    const std::map<int, int> robotOf = heroes();
    ASSERT_GE(robotOf.size(), 5u) << "the login's three, a composed one and the summoned ones";
    const LoginResp login = list<LoginResp>("user/loginByPPToken");
    std::set<int> lineup(login.formationarr().begin(), login.formationarr().end());
    int leaderId = 0;
    for (const RobotF& h : login.robotfs())
        if (h.robot().isleader()) leaderId = h.robot().id();
    for (const auto& [id, robot] : robotOf) {
        SCOPED_TRACE(id);
        const std::string hero = std::to_string(id);
        const EquipResp equip = ask<EquipResp>("hero/equip", {hero, "0,502,0,0,0"});
        EXPECT_EQ(equip.robot().robot().id(), id);
        EXPECT_GT(equip.equip_size(), 0);
        for (const Equip& piece : equip.equip()) EXPECT_EQ(piece.robotid(), id);
        // Each potion of the upgrade screen the demo's bag holds.
        for (const char* potion : {"20002", "20005"})
            EXPECT_EQ(ask<UpgradeResp>("hero/upgrade", {hero, potion}).robotf().robot().id(), id) << potion;
        const HeroLeaderResp leader = ask<HeroLeaderResp>("hero/leader", {hero});
        EXPECT_EQ(leader.newleaderid(), id);
        EXPECT_EQ(leader.newleaderxmlid(), robot);
        if (lineup.count(id)) {
            const JoinArmyResp left = ask<JoinArmyResp>("hero/quitArmy", {hero});
            EXPECT_EQ(left.effectedrobotid(), id);
            EXPECT_EQ(std::count(left.formationarr().begin(), left.formationarr().end(), id), 0);
        }
        // Every hero joins, one of the lineup again after it left, and every one can leave.
        const JoinArmyResp in = ask<JoinArmyResp>("hero/joinArmy", {hero});
        EXPECT_EQ(in.effectedrobotid(), id);
        EXPECT_EQ(std::count(in.formationarr().begin(), in.formationarr().end(), id), 1);
        const JoinArmyResp out = ask<JoinArmyResp>("hero/quitArmy", {hero});
        EXPECT_EQ(out.effectedrobotid(), id);
        EXPECT_EQ(std::count(out.formationarr().begin(), out.formationarr().end(), id), 0);
        if (kEvolvesTo.count(robot)) {
            const EvolveResp evolved = ask<EvolveResp>("hero/evolve", {hero});
            EXPECT_EQ(evolved.robotf().robot().id(), id);
            EXPECT_EQ(evolved.robotf().robot().robotid(), kEvolvesTo.at(robot));
        }
        if (id != leaderId) {
            const HeroDecomposeResp parts = ask<HeroDecomposeResp>("hero/decompose", {hero});
            EXPECT_EQ(parts.bagitem().itemid(), kFragmentOf.at(robot)) << "the hero's own fragments";
        }
    }
}

TEST_F(DemoScenarioRecordsTest, EveryBagRowAndSummonNamesItsOwnRecord) {
    const LoginResp login = list<LoginResp>("user/loginByPPToken");
    std::set<int> stored;
    for (const RobotF& h : login.robotfs()) stored.insert(h.robot().id());
    std::set<int> made;
    for (const CharBag& entry : login.bagitems()) {
        if (entry.category() != 1) continue;
        SCOPED_TRACE(entry.itemid());
        const ComposeResp hero = ask<ComposeResp>("bag/compose", {"1", std::to_string(entry.itemid())});
        EXPECT_EQ(kFragmentOf.at(hero.newrobot().robot().robotid()), entry.itemid());
        EXPECT_TRUE(made.insert(hero.newrobot().robot().id()).second &&
                    !stored.count(hero.newrobot().robot().id()))
            << "a hero of its own";
    }
    for (const Equip& piece : login.equips()) {
        SCOPED_TRACE(piece.id());
        EXPECT_EQ(ask<EquipResetAttrResp>("equip/resetAttr", {std::to_string(piece.id())}).equip().id(),
                  piece.id());
    }
    // A slot gives the kind every offer shows there, a new hero at each summon, for the price
    // taken from the gold left.
    const PreviousRefreshResp first = list<PreviousRefreshResp>("lab/previousRefresh");
    const RefreshHeroResp refreshed = list<RefreshHeroResp>("lab/refreshHero");
    for (const auto& [slot, heroes] : summons()) {
        SCOPED_TRACE(slot);
        EXPECT_GE(heroes.size(), 2u) << "the slot summoned again after a refresh";
        int gold = login.characters().gold();
        for (const ProduceResp& hero : heroes) {
            const int kind = hero.newrobot().robot().robotid();
            if (slot < first.robotxmlids_size()) EXPECT_EQ(kind, first.robotxmlids(slot));
            if (slot < refreshed.robotxmlids_size()) EXPECT_EQ(kind, refreshed.robotxmlids(slot));
            EXPECT_TRUE(made.insert(hero.newrobot().robot().id()).second &&
                        !stored.count(hero.newrobot().robot().id()))
                << "a hero of its own";
            EXPECT_LT(hero.goldofuser(), gold) << "paid for";
            gold = hero.goldofuser();
        }
    }
    for (const CharPropsStatus& prop : login.props()) {
        SCOPED_TRACE(prop.prop().id());
        const EvolvePropsResp up = ask<EvolvePropsResp>("props/evolve", {std::to_string(prop.prop().id())});
        EXPECT_EQ(up.propsxmlid(), prop.prop().propxmlid() + 1) << "the same prop one level up";
    }
}

TEST_F(DemoScenarioRecordsTest, EveryGoodsBoughtIsTheGoodsShown) {
    int goodsSeen = 0;
    const GoodsShopResp shops = list<GoodsShopResp>("shop/goodslist");
    for (const auto& shop : shops.shoplist())
        for (const auto& goods : shop.goods()) {
            if (goods.isbuy()) continue;
            ++goodsSeen;
            SCOPED_TRACE(goods.id());
            const BuyGoodsResp bought = ask<BuyGoodsResp>("shop/buy", {std::to_string(goods.id())});
            EXPECT_EQ(static_cast<int>(bought.award().awardtype()), goods.itemtype());
            EXPECT_EQ(bought.award().awardnum(), goods.itemnum());
            if (goods.itemtype() == AWARD_ROBOT_FRAGMENT || goods.itemtype() == AWARD_ENHANCE_MATERIAL)
                EXPECT_EQ(bought.award().itemaward().itemid(), goods.itemxmlid());
            if (goods.itemtype() == AWARD_EQUIP)
                EXPECT_EQ(bought.award().equipaward().equipid(), goods.itemxmlid());
            EXPECT_EQ(bought.price(), goods.price());
            EXPECT_EQ(bought.currency(), goods.currency());
        }
    EXPECT_GE(goodsSeen, 8);
}

TEST_F(DemoScenarioRecordsTest, EveryMissionAndMailClaimedGivesItsOwnAwards) {
    const MissionListResp missions = list<MissionListResp>("mission/list");
    for (const auto& m : missions.missions()) {
        SCOPED_TRACE(m.id());
        EXPECT_EQ(awardsOf(ask<MissionReceiveResp>("mission/receive", {std::to_string(m.id())}).awards()),
                  kStoryAwards.at(m.mxmlid()));
    }
    for (const auto& m : missions.dailymissions()) {
        SCOPED_TRACE(m.id());
        EXPECT_EQ(
            awardsOf(ask<MissionReceiveResp>("dailyMission/receive", {std::to_string(m.id())}).awards()),
            kDailyAwards.at(m.mxmlid()));
    }
    const GmNoticesResp mails = list<GmNoticesResp>("gm/notices");
    for (const auto& mail : mails.mailfs()) {
        if (!mail.isaward()) continue;
        SCOPED_TRACE(mail.id());
        EXPECT_EQ(awardsOf(ask<GmReceiveResp>("gm/receive",
                                              {std::to_string(mail.id()), std::to_string(mail.type())})
                               .awards()),
                  awardsOf(mail.mailawards()));
    }
}

// Each exchange spends the premium coin and gives the one balance it exchanges; the others
// it leaves out, as the server changed none of them. A paid refresh of a shop says it was paid.
TEST_F(DemoScenarioRecordsTest, EachExchangeGivesItsOwnBalanceAndAPaidRefreshSaysItWasPaid) {
    const Characters before = list<LoginResp>("user/loginByPPToken").characters();
    struct Row {
        int kind;  // ExchangeType
        bool gold, energy, robEnergy;
    } table[] = {{EXCHANGE_GOLD, true, false, false},
                 {EXCHANGE_ENERGY, false, true, false},
                 {EXCHANGE_ROB_ENERGY, false, false, true}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.kind);
        const UserExchangeResp reply = ask<UserExchangeResp>("user/exchange", {std::to_string(row.kind)});
        EXPECT_LT(reply.userlan(), before.lancoin());
        EXPECT_EQ(reply.has_usergold(), row.gold);
        EXPECT_EQ(reply.has_userenergy(), row.energy);
        EXPECT_EQ(reply.has_userrobenergy(), row.robEnergy);
        if (row.gold) EXPECT_GT(reply.usergold(), before.gold());
        if (row.energy) EXPECT_EQ(reply.userenergy(), before.maxenergy()) << "the pool filled";
        if (row.robEnergy) EXPECT_EQ(reply.userrobenergy(), before.maxrobenergy()) << "the pool filled";
    }
    EXPECT_TRUE(ask<GoodsShopResp>("shop/resetCD", {"1"}).iscost());
}

}  // namespace
