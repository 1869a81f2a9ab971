// The first-recharge reward page: its claim button by the reward's state, the hero limit,
// and what a granted claim adds to the stored login.
#include "FirstRecharge.h"

#include "EventsTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Sets the same number as the award's amount and as the entry's count, so a test can't tell which
// of the two a claim reads. The entry id is 900 + itemId, for instance 1401 for item 501, and so
// differs from the id of an entry the test puts in the bag itself.
Award item(AwardType type, int itemId, int count) {
    Award a;
    a.set_awardtype(type);
    a.set_awardnum(count);
    a.mutable_itemaward()->set_id(900 + itemId);
    a.mutable_itemaward()->set_itemid(itemId);
    a.mutable_itemaward()->set_count(count);
    return a;
}

class FirstRechargeTest : public eventstest::EventsTest {
protected:
    void SetUp() override {
        eventstest::EventsTest::SetUp();
        // Level 15 is the level openPage logs in with, so the limit in force is three heroes. No
        // other level has a row, which the hero limit test relies on.
        gameData(
            "insert into userLevels_userLevels (id, level, robots_max) values (15, 15, 3);"
            "insert into heros_heros (id, name) values (3, 'Archer');"
            "insert into items_items (id, name, type) values (501, 'Fragment', 1), (502, 'Potion', 2);"
            "insert into equips_equips (id, name) values (601, 'Sword');");
    }
    // Each call logs in a new player with 1000 gold, 50 premium coin and level 15, so anything a
    // test changes in the stored login has to be set after it. The heroes get ids from 1 up to
    // their number, clear of the awarded hero's 99. The page goes on stage as a tip dialog, hence
    // the checks of its parent against tips().
    FirstRecharge* openPage(int state, int heroes) {
        LoginResp& stored = player(1000, 50, 15);
        stored.set_firstrecharge(state);
        for (int i = 0; i < heroes; ++i) stored.add_robotfs()->mutable_robot()->set_id(i + 1);
        FirstRecharge* page = FirstRecharge::create();
        RootLayer::getInstance()->addTipDialog(page, true, 0);
        return page;
    }
};

TEST_F(FirstRechargeTest, TheClaimButtonShowsOnlyWhileTheRewardCanBeClaimed) {
    struct Case {
        int state;  // 0: the login leaves it out
        bool shown;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        LoginResp& stored = player(1000, 50, 15);
        // State 0 leaves the field unset instead of storing a zero, which covers a login reply
        // without it.
        if (c.state != 0) stored.set_firstrecharge(c.state);
        FirstRecharge* page = FirstRecharge::create();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getClaimButton()->isVisible(), c.shown);
    }
}

TEST_F(FirstRechargeTest, APlayerAtTheHeroLimitCannotClaimAndNoLevelRowSetsNoLimit) {
    // Three heroes equal robots_max, so the claim is refused at the limit, not just above it.
    FirstRecharge* page = openPage(2, 3);
    ASSERT_TRUE(tap(page->getClaimButton()));
    EXPECT_TRUE(tipShowing(FirstRecharge::kHeroLimitTip));
    EXPECT_FALSE(logged("request: firstevent/reward"));
    EXPECT_EQ(page->getParent(), tips());
    RootLayer::getInstance()->removeTip();
    // The second half expects no limit tip, so the first one has to be gone by then.
    settle(2.0);

    // Level 16 has no row: the client knows no limit and leaves it to the server.
    server.on("firstevent", "reward", Reply::ok(FirstPayEventResp()));
    page = openPage(2, 3);
    // The level changes after the page was created, so the limit has to be looked up at the tap,
    // not kept from creation.
    login()->mutable_characters()->set_level(16);
    ASSERT_TRUE(tap(page->getClaimButton()));
    EXPECT_FALSE(tipShowing(FirstRecharge::kHeroLimitTip));
    EXPECT_TRUE(server.waitForRequests(1));
    deliver();
}

TEST_F(FirstRechargeTest, AGrantedClaimAddsEveryAwardAndMarksTheRewardClaimed) {
    FirstPayEventResp reply;
    *reply.add_award() = item(AWARD_ROBOT_FRAGMENT, 501, 2);    // in the bag already
    *reply.add_award() = item(AWARD_ENHANCE_MATERIAL, 502, 4);  // new: appended...
    *reply.add_award() = item(AWARD_ENHANCE_MATERIAL, 502, 1);  // ...then merged
    Award gold;
    gold.set_awardtype(AWARD_GOLD);
    gold.set_awardnum(100);
    *reply.add_award() = gold;
    Award equip;
    equip.set_awardtype(AWARD_EQUIP);
    equip.mutable_equipaward()->set_id(61);
    equip.mutable_equipaward()->set_equipid(601);
    *reply.add_award() = equip;
    Award hero;
    hero.set_awardtype(AWARD_ROBOT);
    hero.mutable_robotf()->mutable_robot()->set_id(99);
    hero.mutable_robotf()->mutable_robot()->set_robotid(3);
    *reply.add_award() = hero;
    Award exp;
    exp.set_awardtype(AWARD_EXP);
    exp.set_awardnum(5);
    *reply.add_award() = exp;
    server.on("firstevent", "reward", Reply::ok(reply));

    // One hero is held already, so the awarded one lands at index 1 of the stored heroes.
    FirstRecharge* page = openPage(2, 1);
    CharBag* held = login()->add_bagitems();
    held->set_id(1);
    held->set_itemid(501);
    held->set_count(3);
    // The claim takes the page off the stage; this reference keeps it valid for the parent check
    // below.
    page->retain();
    ASSERT_TRUE(tap(page->getClaimButton()));
    deliver();
    EXPECT_EQ(paramsOf("firstevent", "reward"), std::vector<std::string>{"4321"});
    const LoginResp& s = *login();
    ASSERT_EQ(s.bagitems_size(), 2);
    // Item 501 had 3 and gains 2 in the same entry although the entry ids differ (1 and 1401): the
    // item id decides the merge.
    EXPECT_EQ(s.bagitems(0).count(), 5);
    EXPECT_EQ(s.bagitems(1).itemid(), 502);
    EXPECT_EQ(s.bagitems(1).count(), 5);
    EXPECT_EQ(s.characters().gold(), 1100);
    EXPECT_EQ(s.characters().lancoin(), 50);
    EXPECT_EQ(s.characters().exp(), 0) << "other award types are not applied";
    ASSERT_EQ(s.equips_size(), 1);
    ASSERT_EQ(s.robotfs_size(), 2);
    EXPECT_EQ(s.robotfs(1).robot().id(), 99);
    EXPECT_EQ(s.firstrecharge(), 3);
    // Seven awards, one notification.
    EXPECT_EQ(observer->count, 1);
    EXPECT_TRUE(observer->gold);
    EXPECT_FALSE(observer->lancoin);
    EXPECT_TRUE(reports.empty()) << "no premium coin, nothing reported";
    EXPECT_EQ(page->getParent(), nullptr) << "the claim closes the page";
    page->release();
    EXPECT_TRUE(tipShowing(FirstRecharge::kClaimedTip));
}

TEST_F(FirstRechargeTest, AClaimThatLandsAfterThePageClosedIsStillStored) {
    FirstPayEventResp reply;
    // Premium coin comes in a field of the reply itself, not as an award.
    reply.set_lancoin(30);
    Award hero;
    hero.set_awardtype(AWARD_ROBOT);
    hero.mutable_robotf()->mutable_robot()->set_id(99);
    hero.mutable_robotf()->mutable_robot()->set_robotid(3);
    *reply.add_award() = hero;
    server.on("firstevent", "reward", Reply::ok(reply));
    FirstRecharge* page = openPage(2, 0);
    page->retain();
    // Replies are held before the tap, and the wait ensures the request has reached the server
    // before the page is removed. Otherwise the claim could finish while the page is still open.
    server.holdReplies();
    ASSERT_TRUE(tap(page->getClaimButton()));
    ASSERT_TRUE(server.waitForRequests(1));
    RootLayer::getInstance()->removeTip();
    server.releaseReplies();
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 80) << "the server has granted it";
    EXPECT_EQ(login()->firstrecharge(), 3);
    ASSERT_EQ(login()->robotfs_size(), 1);
    EXPECT_EQ(login()->robotfs(0).robot().id(), 99);
    EXPECT_EQ(observer->count, 1);
    page->release();
}

TEST_F(FirstRechargeTest, PremiumCoinIsReportedAndARefusedClaimChangesNothing) {
    FirstPayEventResp reply;
    reply.set_lancoin(30);
    server.on("firstevent", "reward", Reply::ok(reply));
    FirstRecharge* page = openPage(2, 0);
    ASSERT_TRUE(tap(page->getClaimButton()));
    deliver();
    EXPECT_EQ(login()->characters().lancoin(), 80);
    // The reported balance is the 50 held before the claim, not the resulting 80.
    EXPECT_EQ(reports, std::vector<std::string>{"gain 首冲奖励 30 50 兰钻"});
    EXPECT_TRUE(observer->lancoin);

    server.on("firstevent", "reward", Reply::failure(405, "未充值"));
    // The new login puts the state back to 2 after the granted claim, so the 2 checked below shows
    // that the refusal left it alone.
    page = openPage(2, 0);
    ASSERT_TRUE(tap(page->getClaimButton()));
    deliver();
    EXPECT_EQ(login()->firstrecharge(), 2);
    EXPECT_EQ(page->getParent(), tips()) << "the page stays open";
    EXPECT_TRUE(tipShowing("未充值"));
}

}  // namespace
