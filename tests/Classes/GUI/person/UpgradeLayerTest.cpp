// Hero upgrade: the tap's checks in their order, the continuous-upgrade walk and its stops,
// one upgrade at a time, the quiet request, and what a reply changes (or does not).
#include "HeroModel.h"
#include "PersonTestSupport.h"
#include "UpgradeLayer.h"
#include "WzModel.h"
#include "heros_heros.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

#include <algorithm>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using Facts = UpgradeLayer::Facts;

// Checks the hero upgrade screen from the rules behind a tap to the effect of the reply. The first
// tests call the static check and cost functions with plain numbers. The others open the screen on
// the login's first hero, tap an item slot, and let deliver() bring in the scripted reply. They
// then compare the stored login, the bag, the pending slot and the button. A slot stays pending
// from the tap until its reply, good or refused, and the reply is applied to the stored login
// rather than to the screen alone.
class UpgradeLayerTest : public persontest::PersonTest {
protected:
    // The screen receives a plain pointer to the hero model, which the fixture keeps in its own
    // member; the model therefore has to stay alive while the screen is open.
    UpgradeLayer* open() {
        model = std::make_unique<HeroModel>(heros_heros::findDataById(1), heroRecord());
        UpgradeLayer* screen = UpgradeLayer::create(model.get());
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        return screen;
    }
    // Slots count from 0 but their child tags from 1, so slot 0 is the child with tag 1. The
    // result is null when that child is missing or is not a button.
    CCControlButton* slot(UpgradeLayer* screen, int i) {
        return dynamic_cast<CCControlButton*>(screen->getChildByTag(i + 1));
    }
    // A complete success reply for the stored hero 11; tests that need a bad reply start from this
    // one and spoil a single field.
    static UpgradeResp levelUp(int level, int exp, int cost) {
        UpgradeResp reply;
        reply.set_result(0);
        reply.set_cost(cost);
        Robot* r = reply.mutable_robotf()->mutable_robot();
        r->set_id(11);
        r->set_robotid(1);
        r->set_level(level);
        r->set_exp(exp);
        r->set_expmax(100);
        return reply;
    }
    std::unique_ptr<HeroModel> model;
};

TEST_F(UpgradeLayerTest, TheChecksComeInTheirOrder) {
    // level, exp, expMax, cap, curve, item exp, count, gold, next-level gold
    struct Case {
        const char* what;
        Facts facts;
        const char* tip;
    } cases[] = {
        {"exactly full: no gold check, sent", {5, 50, 100, 10, 1, 50, 1, 0, 50}, nullptr},
        {"gold short before anything else", {5, 90, 100, 10, 1, 50, 0, 10, 50}, UpgradeLayer::kGoldTip},
        {"at the cap with experience left to fill", {10, 40, 100, 10, 1, 50, 1, 1000, 50}, nullptr},
        {"at the cap and full", {10, 100, 100, 10, 1, 50, 1, 1000, 50}, UpgradeLayer::kFullTip},
        {"no item", {5, 40, 100, 10, 1, 50, 0, 1000, 50}, UpgradeLayer::kNoItemTip},
        {"the walk costs more than the gold",
         {5, 90, 100, 10, 1, 300, 1, 100, 50},
         UpgradeLayer::kChainGoldTip},
        {"the walk is paid", {5, 90, 100, 10, 1, 300, 1, 1000, 50}, nullptr},
    };
    // Trace of the walk rows: 90 + 300 experience fills the 100 of level 5 and leaves 290. That
    // pays for levels 6 and 7 and stops in level 8, so the cost is 50 + 60 + 70 = 180. A balance
    // of 100 covers the first 50 but not the walk, while 1000 covers both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* tip = UpgradeLayer::checkUpgrade(c.facts);
        if (c.tip) {
            EXPECT_STREQ(tip, c.tip);
        } else {
            // The tip is streamed only when the expectation fails, and then it is not null.
            EXPECT_EQ(tip, nullptr) << tip;
        }
    }
}

TEST_F(UpgradeLayerTest, TheContinuousWalkAddsThePassedLevelsAndStops) {
    // Every level of curve 1 takes 100 experience; leaving level L costs 10 x L gold.
    struct Case {
        const char* what;
        int curve, level, cap, surplus;
        int cost;
    } cases[] = {
        {"three further levels: the second and third rows' gold", 1, 5, 10, 250, 50 + 60 + 70},
        {"the surplus runs out exactly at a row: that row adds nothing", 1, 5, 10, 200, 50 + 60},
        {"the level cap ends the walk", 1, 5, 7, 100000, 50 + 60 + 70},
        {"a level without a curve row ends the walk", 1, 7, 100, 100000, 50 + 80},
        {"a curve without rows ends at once", 99, 1, 100, 100000, 50},
    };
    // The last argument is the gold for the first level, which is counted even when the curve has
    // no rows. With a surplus of 250, level 6 takes 100 and adds 60, level 7 takes 100 and adds
    // 70, and the remaining 50 does not pass level 8. With 200, exactly 100 is left at level 7,
    // which is not enough to add its 70.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpgradeLayer::continuousCost(c.curve, c.level, c.cap, c.surplus, 50), c.cost);
    }
}

TEST_F(UpgradeLayerTest, ATapSendsQuietlyOneAtATimeAndTheReplyUpdatesTheStoredLogin) {
    server.on("hero", "upgrade", wz::gameserver::Reply::ok(levelUp(6, 20, 50)));
    UpgradeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(widgettest::text(screen->getChildByTag(UpgradeLayer::kGoldLabelTag)), "50");
    ASSERT_TRUE(tap(slot(screen, 0)));
    EXPECT_EQ(screen->getPendingSlot(), 0);
    EXPECT_EQ(WzLoading::getCount(), 0) << "this request raises no overlay";
    // Sending quietly switches this shared flag off, so it has to be on again straight after the
    // send, or later requests of other screens would show no overlay either.
    EXPECT_TRUE(RequestCenter::getSingleton()->showLoading) << "the choice ended with its request";
    EXPECT_FALSE(slot(screen, 0)->isEnabled());
    // Holds in two ways: the second button does not accept the tap, or it does and slot 0 is still
    // the pending one.
    EXPECT_FALSE(tap(slot(screen, 1)) && screen->getPendingSlot() != 0) << "a second tap waits";
    deliver();
    ASSERT_EQ(requestsFor("hero", "upgrade"), 1u);
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"4321", "11", "20002"}));
    EXPECT_EQ(login()->characters().gold(), 950);
    EXPECT_EQ(heroRecord()->robot().level(), 6);
    // The model has to show the new experience as well, since the screen draws the hero through it
    // and not from the login directly.
    EXPECT_EQ(model->getRobotNet()->robot().exp(), 20);
    EXPECT_EQ(bagCount(20002), 1);
    EXPECT_EQ(screen->getPendingSlot(), -1);
    EXPECT_TRUE(slot(screen, 0)->isEnabled());
    // The label shows the gold for leaving the current level: 50 at level 5, and 60 once the reply
    // has raised the hero to 6.
    EXPECT_EQ(widgettest::text(screen->getChildByTag(UpgradeLayer::kGoldLabelTag)), "60");
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// The upgrade raises no overlay, so its reply, good or refused, must not lower the count of
// another request that did (here one raised while the upgrade was out).
TEST_F(UpgradeLayerTest, TheReplyLowersNoOverlayCountItDidNotRaise) {
    for (const wz::gameserver::Reply& reply :
         {wz::gameserver::Reply::ok(levelUp(6, 20, 50)), wz::gameserver::Reply::failure(500, "busy")}) {
        // Starts the count from zero in each round, because the wait below is for the first
        // request of this round.
        server.clearRequests();
        server.on("hero", "upgrade", reply);
        UpgradeLayer* screen = open();
        ASSERT_NE(screen, nullptr);
        // Replies are held before the tap, so the answer cannot arrive before the other request's
        // overlay has been raised.
        server.holdReplies();
        ASSERT_TRUE(tap(slot(screen, 0)));
        ASSERT_TRUE(server.waitForRequests(1));
        WzLoading::startLoading();
        server.releaseReplies();
        deliver();
        // Gives anything the reply set off with a delay time to run, so a late lowering of the
        // count would be noticed too.
        driver.advanceSeconds(0.5);
        EXPECT_EQ(WzLoading::getCount(), 1) << "the other request's overlay stays";
        WzLoading::stopLoading();
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
}

TEST_F(UpgradeLayerTest, TheReplyLowersEveryBagEntryOfTheItem) {
    // A second entry of the item that the first slot feeds. The reply must take one from each
    // entry, 2 to 1 and 5 to 4, and leave the entry of another item at 3.
    CharBag* second = login()->add_bagitems();
    second->set_id(9);
    second->set_category(2);
    second->set_itemid(20002);
    second->set_count(5);
    server.on("hero", "upgrade", wz::gameserver::Reply::ok(levelUp(5, 90, 0)));
    UpgradeLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 0)));
    deliver();
    driver.advanceSeconds(0.5);
    EXPECT_EQ(login()->bagitems(0).count(), 1);
    EXPECT_EQ(login()->bagitems(3).count(), 4);
    EXPECT_EQ(login()->bagitems(1).count(), 3) << "another item keeps its count";
}

TEST_F(UpgradeLayerTest, ARefusedReplyChangesNothingButFreesTheButton) {
    server.on("hero", "upgrade", wz::gameserver::Reply::failure(500, "busy"));
    UpgradeLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 0)));
    deliver();
    EXPECT_EQ(login()->characters().gold(), 1000);
    EXPECT_EQ(heroRecord()->robot().exp(), 40);
    EXPECT_EQ(bagCount(20002), 2);
    // The pending slot must be reset on a refusal as well, otherwise the screen would accept no
    // further upgrade.
    EXPECT_EQ(screen->getPendingSlot(), -1);
    EXPECT_TRUE(slot(screen, 0)->isEnabled());
    EXPECT_TRUE(tipShowing("busy"));
}

TEST_F(UpgradeLayerTest, ALocalRefusalShowsItsTipAndSendsNothing) {
    UpgradeLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 3)));  // item 20010: none in the bag
    EXPECT_TRUE(tipShowing(UpgradeLayer::kNoItemTip));
    EXPECT_EQ(screen->getPendingSlot(), -1);
    // Now the gold is too low and the item is missing, so the tip that appears shows which check
    // runs first.
    login()->mutable_characters()->set_gold(10);
    ASSERT_TRUE(tap(slot(screen, 3)));
    EXPECT_TRUE(tipShowing(UpgradeLayer::kGoldTip)) << "gold before the missing item";
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(UpgradeLayerTest, AReplyAfterTheScreenClosedStillReachesTheStoredLogin) {
    server.on("hero", "upgrade", wz::gameserver::Reply::ok(levelUp(6, 20, 50)));
    UpgradeLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 0)));
    // The back button closes the screen while its request is out; the extra hold lets the test
    // read the pending slot afterwards and is given back at the end.
    screen->retain();
    ASSERT_TRUE(tap(screen->backButton));
    // With the model gone, the reply can only be applied by finding the hero in the stored login;
    // going through the screen's pointer would touch freed memory.
    model.reset();  // the roster that lent the hero may go with it
    deliver();
    EXPECT_EQ(login()->characters().gold(), 950);
    EXPECT_EQ(bagCount(20002), 1);
    EXPECT_EQ(heroRecord()->robot().level(), 6);
    EXPECT_EQ(screen->getPendingSlot(), -1);
    screen->release();
}

TEST_F(UpgradeLayerTest, AHeroRecordOfFewFieldsKeepsTheOthers) {
    // A value that the reply does not mention, added so that replacing the record instead of
    // merging into it would be noticed.
    heroRecord()->add_equips(501);
    UpgradeResp sparse;
    // The result is left unset, and the reply still counts as a success: the cost of 10 is taken
    // from 1000 gold.
    sparse.set_cost(10);
    Robot* r = sparse.mutable_robotf()->mutable_robot();
    r->set_id(11);
    r->set_exp(90);
    server.on("hero", "upgrade", wz::gameserver::Reply::ok(sparse));
    UpgradeLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 0)));
    deliver();
    EXPECT_EQ(heroRecord()->robot().exp(), 90);
    EXPECT_EQ(heroRecord()->robot().level(), 5) << "left out, kept";
    EXPECT_EQ(heroRecord()->robot().robotid(), 1);
    EXPECT_EQ(heroRecord()->robot().atk(), 100);
    EXPECT_EQ(heroRecord()->fightpower(), 300);
    ASSERT_EQ(heroRecord()->equips_size(), 1);
    EXPECT_EQ(login()->characters().gold(), 990);
    EXPECT_EQ(bagCount(20002), 1) << "the potion was fed";
}

TEST_F(UpgradeLayerTest, ARefusalInTheMessageOrAReplyWithoutTheHeroChangesNothing) {
    // Carries a full hero and a cost, so only the result 7 can be the reason that nothing is
    // applied.
    UpgradeResp refused = levelUp(6, 20, 50);
    refused.set_result(7);
    UpgradeResp noHero;
    noHero.set_cost(50);
    // A robot that is not stored (999), or another stored hero (12) than the one fed.
    UpgradeResp unknown = levelUp(6, 20, 50);
    unknown.mutable_robotf()->mutable_robot()->set_id(999);
    UpgradeResp otherHero = levelUp(6, 20, 50);
    otherHero.mutable_robotf()->mutable_robot()->set_id(12);
    struct Case {
        const char* what;
        UpgradeResp reply;
        const char* tip;
    } cases[] = {{"result 7", refused, WzModel::kRefusedTip},
                 {"no robotF", noHero, WzModel::kUnreadableReplyTip},
                 {"a robot not stored", unknown, WzModel::kUnreadableReplyTip},
                 {"another hero", otherHero, WzModel::kUnreadableReplyTip}};
    // One screen serves all cases, so each refused reply also has to free the button, or the tap
    // of the next case would fail.
    UpgradeLayer* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("hero", "upgrade", wz::gameserver::Reply::ok(c.reply));
        const std::string before = login()->SerializeAsString();
        // The list of played sounds keeps growing over the cases, so the level-up sound is judged
        // by its count before and after, not by its absence.
        const std::vector<std::string> soundsBefore = played();
        ASSERT_TRUE(tap(slot(screen, 0)));
        deliver();
        EXPECT_EQ(login()->SerializeAsString(), before);
        const std::vector<std::string> sounds = played();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music/ui/get_material.mp3"),
                  std::count(soundsBefore.begin(), soundsBefore.end(), "music/ui/get_material.mp3"))
            << "no level-up plays";
        EXPECT_TRUE(tipShowing(c.tip));
        EXPECT_EQ(screen->getPendingSlot(), -1);
        EXPECT_TRUE(slot(screen, 0)->isEnabled());
    }
}

}  // namespace
