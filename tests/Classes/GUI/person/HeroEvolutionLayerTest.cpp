// Hero evolution and its material slots: the refusals in their order, a missing recipe,
// filling boxes (also twice), closing the popup without use, and the evolution reply with
// the reveal on the manual clock.
#include "CCNewHeroAniLayer.h"
#include "HeroEvolutionLayer.h"
#include "HeroModel.h"
#include "PersonTestSupport.h"
#include "WzBagDialog.h"
#include "WzModel.h"
#include "heros_heros.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using Facts = HeroEvolutionLayer::Facts;

// Every test opens its own screen through open and then drives it by real taps, or by calling the
// screen's handler directly where the popup's own button is not the subject.
class HeroEvolutionLayerTest : public persontest::PersonTest {
protected:
    // Row picks the hero's row in the game data, while the record is always the stored login's
    // hero, so a test that needs another level changes that record before calling open. The screen
    // gets a bare pointer to the model, which therefore has to outlive it. A failed create is
    // handed back as null without touching the dialog stack.
    HeroEvolutionLayer* open(int row = 1) {
        model = std::make_unique<HeroModel>(heros_heros::findDataById(row), heroRecord());
        HeroEvolutionLayer* screen = HeroEvolutionLayer::create(model.get());
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
        return screen;
    }
    // The boxes carry tags from 1, so box 0 is looked up as tag 1. A missing box gives null, which
    // is how the tests ask whether a slot exists at all. The lookup is repeated on every call
    // because the screen may replace its boxes, as it does after an evolution.
    CCControlButton* box(HeroEvolutionLayer* screen, int k) {
        return dynamic_cast<CCControlButton*>(screen->getChildByTag(k + 1));
    }
    // Searches the direct children of the tip container. The count is tested first because a
    // cocos2d node without children may have no child array to walk.
    WzBagDialog* popup() {
        if (tips()->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips()->getChildren()->data())
            if (auto* p = dynamic_cast<WzBagDialog*>(child)) return p;
        return nullptr;
    }
    // Taps box k and uses the item in the popup.
    void fill(HeroEvolutionLayer* screen, int k) {
        // A failed ASSERT here leaves only this helper, not the calling test, so later checks in
        // the test still run and may fail as a consequence.
        ASSERT_TRUE(tap(box(screen, k)));
        ASSERT_NE(popup(), nullptr);
        screen->UserCallBtnCall(0);
    }
    // Held by the fixture rather than by open, so that it is still there when a late reply writes
    // the evolved hero into it.
    std::unique_ptr<HeroModel> model;
};

// checkEvolve is fed plain numbers, with no screen and no login. An empty string means the
// evolution may go ahead.
TEST_F(HeroEvolutionLayerTest, TheRefusalsComeInTheirOrder) {
    // recipe, level, cap, gold, cost, placed, slots, stage, player's stage allowance
    struct Case {
        const char* what;
        Facts facts;
        std::string tip;
    } cases[] = {
        {"one level below the cap, before the gold", {true, 9, 10, 0, 500, 0, 3, 1, 2}, "达到10级可进阶"},
        {"gold short", {true, 10, 10, 100, 500, 3, 3, 1, 2}, HeroEvolutionLayer::kGoldTip},
        {"a slot empty", {true, 10, 10, 1000, 500, 2, 3, 1, 2}, HeroEvolutionLayer::kSlotsTip},
        {"no recipe row: refused, not passed with zero slots",
         {false, 10, 10, 1000, 0, 0, 0, 1, 2},
         HeroEvolutionLayer::kSlotsTip},
        {"the player level names the next allowance",
         {true, 10, 10, 1000, 500, 3, 3, 2, 2},
         "需要玩家等级达到9"},
        {"no player level allows the next stage",
         {true, 10, 10, 1000, 500, 3, 3, 9, 9},
         HeroEvolutionLayer::kStagesTip},
        {"a recipe of no slots passes empty", {true, 10, 10, 1000, 500, 0, 0, 1, 2}, ""},
        {"everything in place", {true, 10, 10, 1000, 500, 3, 3, 1, 2}, ""},
    };
    // The first case breaks two rules, level 9 of 10 and gold 0 of 500, and expects the level's
    // tip, which fixes the order of the two. The rows with 0 of 0 slots differ only in the recipe
    // flag: without it the count alone would look complete. Stage 2 with an allowance of 2 is
    // refused, stage 1 with the same allowance passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HeroEvolutionLayer::checkEvolve(c.facts), c.tip);
    }
    // The result fits three parts that each lose their fraction: 100, then 1005 / 10 = 100, then
    // 61 / 0.6 = 101. Cutting only the sum, about 302.2, would give 302.
    EXPECT_EQ(HeroEvolutionLayer::previewPower(100, 1005, 61), 301);
}

// The hero keeps its stored level here, which lies below the cap, so the same screen can also show
// that full boxes do not get past the level check.
TEST_F(HeroEvolutionLayerTest, BoxesFillOnceEachAndAClosedPopupLeavesThemEmpty) {
    HeroEvolutionLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->slotCount(), 3);
    // Three boxes stand 105 apart, and the lookup past the last one has to come back empty.
    EXPECT_FLOAT_EQ(box(screen, 0)->getPositionX(), 360);
    EXPECT_FLOAT_EQ(box(screen, 1)->getPositionX(), 465);
    EXPECT_FLOAT_EQ(box(screen, 2)->getPositionX(), 570);
    EXPECT_EQ(box(screen, 3), nullptr);

    // Closing the popup by a touch outside it: the box is empty and tappable again.
    ASSERT_TRUE(tap(box(screen, 0)));
    ASSERT_NE(popup(), nullptr);
    // The popup offers the material of the tapped slot, here the recipe's first one.
    EXPECT_EQ(popup()->getCurCharBag().itemid(), 3001);
    driver.tap(CCPoint(5, 5));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(screen->getPlacedCount(), 0);
    ASSERT_NE(box(screen, 0), nullptr);
    EXPECT_TRUE(box(screen, 0)->isEnabled());

    fill(screen, 0);
    EXPECT_EQ(screen->getPlacedCount(), 1);
    EXPECT_FALSE(box(screen, 0)->isEnabled());
    // No box has been tapped since the first was filled, so this call has no slot to fill. A plain
    // counter would go to 2 here.
    screen->UserCallBtnCall(0);  // a second call for the same box
    EXPECT_EQ(screen->getPlacedCount(), 1) << "counted from the filled boxes";
    // Posted by hand, the bag's refresh message reaches the screen without any item having been
    // used.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzBagDialog::kRefreshNotification);
    EXPECT_EQ(screen->getPlacedCount(), 1) << "no box tapped since: nothing changes";
    fill(screen, 1);
    fill(screen, 2);
    EXPECT_EQ(screen->getPlacedCount(), 3);
    // With three of three placed, one more call must not push the count past the number of slots.
    screen->UserCallBtnCall(0);
    EXPECT_LE(screen->getPlacedCount(), screen->slotCount());
    ASSERT_TRUE(tap(screen->getEvolveButton()));
    EXPECT_TRUE(tipShowing("达到10级可进阶")) << "the level, with every box filled";
    // A refusal found on the client stops before the network, so the server sees nothing.
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(HeroEvolutionLayerTest, AHeroWithoutARecipeIsRefusedLocally) {
    // Level 10 rules out the level tip, so the tip seen below can only come from the missing
    // recipe.
    heroRecord()->mutable_robot()->set_level(10);
    HeroEvolutionLayer* screen = open(4);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->hasRecipe());
    EXPECT_EQ(screen->slotCount(), 0);
    ASSERT_TRUE(tap(screen->getEvolveButton()));
    EXPECT_TRUE(tipShowing(HeroEvolutionLayer::kSlotsTip));
    EXPECT_EQ(server.requests().size(), 0u);
}

// Follows one evolution from the tap to the reveal: the reply changes the login and the model, the
// screen rebuilds itself for the next recipe, and the reveal comes later on the clock.
TEST_F(HeroEvolutionLayerTest, TheReplyEvolvesTheHeroAndTheRevealFollowsOnTheClock) {
    EvolveResp reply;
    reply.set_result(0);
    reply.set_cost(500);
    // The hero keeps its id 11 and changes only its form, robotid, from 1 to 2.
    Robot* r = reply.mutable_robotf()->mutable_robot();
    r->set_id(11);
    r->set_robotid(2);
    r->set_level(10);
    // The counts in this list are what is left of each stack, not what was used: 0 empties the
    // entry and 5 stays as 5.
    CharBag* gone = reply.add_consumeditems();
    gone->set_id(2);
    gone->set_itemid(3001);
    gone->set_count(0);
    CharBag* left = reply.add_consumeditems();
    left->set_id(3);
    left->set_itemid(3002);
    left->set_count(5);
    server.on("hero", "evolve", wz::gameserver::Reply::ok(reply));
    heroRecord()->mutable_robot()->set_level(10);
    HeroEvolutionLayer* screen = open();
    for (int k = 0; k < 3; ++k) fill(screen, k);
    ASSERT_TRUE(tap(screen->getEvolveButton()));
    deliver();
    ASSERT_EQ(requestsFor("hero", "evolve"), 1u);
    // Two parameters go out, the second being the hero's id. The placed materials are not sent;
    // the reply tells which stacks changed.
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"4321", "11"}));
    EXPECT_EQ(login()->characters().gold(), 500);
    EXPECT_EQ(bagCount(3001), -1) << "a consumed count of 0 removes the entry";
    EXPECT_EQ(bagCount(3002), 5);
    // The form is kept in two places, the model's game data row and the login's robotid, and both
    // have to move together.
    EXPECT_EQ(model->getHeroRecord()._id, 2);
    EXPECT_EQ(heroRecord()->robot().robotid(), 2);
    EXPECT_EQ(screen->getRecipe()._id, 2);
    // The next recipe has a single slot, so box 0 exists again, empty, and the other old boxes
    // must be gone.
    EXPECT_EQ(screen->getPlacedCount(), 0);
    EXPECT_NE(box(screen, 0), nullptr);
    EXPECT_EQ(box(screen, 1), nullptr) << "no box of the old recipe remains";
    EXPECT_EQ(widgettest::text(screen->getCostLabel()), "800");
    // Looked up afresh at each call, because the layer does not exist until its delay has run out.
    auto reveal = [&]() -> CCNewHeroAniLayer* {
        if (tips()->getChildrenCount() == 0) return nullptr;
        for (CCObject* child : tips()->getChildren()->data())
            if (auto* layer = dynamic_cast<CCNewHeroAniLayer*>(child)) return layer;
        return nullptr;
    };
    EXPECT_EQ(reveal(), nullptr);
    // Absent after 1.0 s and present after 1.4 s: the two steps enclose the delay without
    // depending on the exact frame.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(reveal(), nullptr);
    driver.advanceSeconds(0.4);
    ASSERT_NE(reveal(), nullptr) << "about 1.2 s after the reply";
    EXPECT_NE(widgettest::findLabel(reveal(), "Paladin"), nullptr);
}

// Three replies that arrive as successful on the network level but must not be applied. Each is
// sent to the same open screen, so a refusal must also leave it usable.
TEST_F(HeroEvolutionLayerTest, ARefusalInTheMessageOrAReplyWithoutTheHeroKeepsTheRecord) {
    // Names the right hero and a new form, so nothing but the result of 7 can stop it.
    EvolveResp refused;
    refused.set_result(7);
    refused.set_cost(500);
    refused.mutable_robotf()->mutable_robot()->set_id(11);
    refused.mutable_robotf()->mutable_robot()->set_robotid(2);
    // Cost and used stack are both given. Applying them before noticing that the hero is missing
    // would take the gold and the material for nothing.
    EvolveResp noHero;
    noHero.set_cost(500);
    CharBag* gone = noHero.add_consumeditems();
    gone->set_id(2);
    gone->set_itemid(3001);
    gone->set_count(0);
    // The server speaks of hero 12, not the hero 11 sent: copied, two heroes would share one id.
    EvolveResp otherHero;
    otherHero.set_cost(500);
    otherHero.mutable_robotf()->mutable_robot()->set_id(12);
    otherHero.mutable_robotf()->mutable_robot()->set_robotid(3);
    *otherHero.add_consumeditems() = *gone;
    struct Case {
        const char* what;
        EvolveResp reply;
        const char* tip;
    } cases[] = {{"result 7", refused, WzModel::kRefusedTip},
                 {"no robotF", noHero, WzModel::kUnreadableReplyTip},
                 {"another hero", otherHero, WzModel::kUnreadableReplyTip}};
    heroRecord()->mutable_robot()->set_level(10);
    HeroEvolutionLayer* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("hero", "evolve", wz::gameserver::Reply::ok(c.reply));
        // A box may still be filled from the case before. Filled boxes are disabled and would fail
        // the tap in fill, so only the enabled ones are filled.
        for (int k = 0; k < 3; ++k)
            if (box(screen, k) && box(screen, k)->isEnabled()) fill(screen, k);
        // The serialized login covers gold, bag and heroes in one comparison. It is taken after
        // the filling, so it shows just what the reply does.
        const std::string before = login()->SerializeAsString();
        ASSERT_TRUE(tap(screen->getEvolveButton()));
        deliver();
        EXPECT_EQ(login()->SerializeAsString(), before);
        EXPECT_EQ(heroRecord()->robot().id(), 11);
        EXPECT_EQ(model->getHeroRecord()._id, 1);
        EXPECT_TRUE(tipShowing(c.tip));
    }
    // One request for each case proves that the local checks let all three through and that the
    // refusals came from the replies.
    EXPECT_EQ(requestsFor("hero", "evolve"), 3u);
}

// In a protobuf message an unset number reads as 0. A missing cost would pass for a free
// evolution, and a missing count for a stack used up, so presence has to be tested and not only
// the value.
TEST_F(HeroEvolutionLayerTest, AReplyWithoutItsCostOrAUsedStacksCountIsNoEvolution) {
    EvolveResp reply;
    reply.mutable_robotf()->mutable_robot()->set_id(11);
    reply.mutable_robotf()->mutable_robot()->set_robotid(2);
    // Id and item are set but no count. Read as 0 it would remove the stack, as the count of 0
    // does in the successful evolution.
    CharBag* vague = reply.add_consumeditems();
    vague->set_id(2);
    vague->set_itemid(3001);
    server.on("hero", "evolve", wz::gameserver::Reply::ok(reply));
    heroRecord()->mutable_robot()->set_level(10);
    HeroEvolutionLayer* screen = open();
    for (int k = 0; k < 3; ++k) fill(screen, k);
    const std::string before = login()->SerializeAsString();
    ASSERT_TRUE(tap(screen->getEvolveButton()));
    deliver();
    EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
    EXPECT_EQ(login()->SerializeAsString(), before) << "the old form, the bag and the gold as they were";
    EXPECT_EQ(model->getHeroRecord()._id, 1);
}

}  // namespace
