// The hero card: what it shows, its growth buttons and their looks, a touch outside, and
// the hero model it hands to the screen it opens.
#include "HeroModel.h"
#include "PersonDetailLayer.h"
#include "PersonTestSupport.h"
#include "UpgradeLayer.h"
#include "WzCommonUI.h"
#include "heros_heros.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// Builds hero cards from a heros_heros row and the stored robot record, then reads their labels,
// taps their buttons and follows the model into the screen that opens. The card attaches itself to
// the tip container on creation, so tipCount tells whether it is still open, while the screen it
// opens arrives on the dialog stack. The last argument of create decides whether the growth
// buttons exist. The look of the evolution button and the skill damage are static functions,
// checked without a card on screen.
class PersonDetailLayerTest : public persontest::PersonTest {};

TEST_F(PersonDetailLayerTest, TheCardShowsTheServerRecord) {
    heros_heros row = heros_heros::findDataById(1);
    PersonDetailLayer* card = PersonDetailLayer::create(&row, heroRecord(), false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), tips());
    CCNode* root = card->getRoot();
    ASSERT_NE(root, nullptr) << "the card's scene comes from tools/demo/scenes";
    EXPECT_EQ(widgettest::text(root->getChildByTag(PersonDetailLayer::kNameTag)), "Knight");
    EXPECT_EQ(widgettest::text(root->getChildByTag(PersonDetailLayer::kQuoteTag)), "“text two”");
    EXPECT_EQ(widgettest::text(root->getChildByTag(PersonDetailLayer::kExpTag)), "40/100");
    EXPECT_EQ(widgettest::text(root->getChildByTag(PersonDetailLayer::kSkillTextTag)), "hits 180 damage");
    EXPECT_EQ(widgettest::text(root->getChildByTag(PersonDetailLayer::kAtkBonusTag)), "(+20)");
    // The attack bonus is 20 and shows; the health bonus is 0, and its node stays in the scene but
    // is hidden.
    EXPECT_TRUE(root->getChildByTag(PersonDetailLayer::kAtkBonusTag)->isVisible());
    EXPECT_FALSE(root->getChildByTag(PersonDetailLayer::kHpBonusTag)->isVisible())
        << "a bonus of 0 keeps the layout";
    EXPECT_FALSE(root->getChildByTag(PersonDetailLayer::kHiddenTag)->isVisible());
    // The stars have no tag, so they are picked out as the sprites at z-order 1. Five are
    // expected, laid from right to left in steps of 25: 696 down to 596.
    std::vector<float> stars;
    for (CCObject* child : root->getChildren()->data())
        if (auto* s = dynamic_cast<CCSprite*>(child))
            if (s->getZOrder() == 1) stars.push_back(s->getPositionX());
    EXPECT_EQ(stars, (std::vector<float>{696, 671, 646, 621, 596}));
    EXPECT_EQ(card->getUpgradeButton(), nullptr) << "no growth buttons off the hub";
    // The figures fit (100 + 20) * 15000 / 10000 = 180, the same number the skill text shows.
    EXPECT_EQ(PersonDetailLayer::skillDamage(100, 20, 15000), 180);
}

TEST_F(PersonDetailLayerTest, TheEvolutionLookFollowsReadinessAndStage) {
    heros_heros row = heros_heros::findDataById(1);  // cap 10, stage 1, a next form
    // Both conditions are needed: level 10 reaches the cap and 5 does not. The last argument
    // matches the ids given to materialsHeld below, where 1 lacks materials and 2 has them.
    EXPECT_STREQ(PersonDetailLayer::evolutionFrame(5, row, 2), "notevolution_btn.png");
    EXPECT_STREQ(PersonDetailLayer::evolutionFrame(10, row, 2), "evolution_btn.png");
    EXPECT_STREQ(PersonDetailLayer::evolutionFrame(10, row, 1), "notevolution_btn.png");
    // row is this test's own copy, so the new stage reaches evolutionFrame without changing the
    // table.
    row._evo_state = 9;
    EXPECT_STREQ(PersonDetailLayer::evolutionFrame(10, row, 10), "hard_btn.png");
    EXPECT_STREQ(PersonDetailLayer::evolutionFrame(5, row, 10), "unhard_btn.png");
    EXPECT_FALSE(PersonDetailLayer::materialsHeld(1)) << "2 of 3003 missing";
    EXPECT_TRUE(PersonDetailLayer::materialsHeld(2));
}

TEST_F(PersonDetailLayerTest, ATouchOutsideTheBodyClosesTheCardAndInsideKeepsIt) {
    heros_heros row = heros_heros::findDataById(1);
    PersonDetailLayer* card = PersonDetailLayer::create(&row, heroRecord(), true);
    ASSERT_NE(card->getUpgradeButton(), nullptr);
    ASSERT_NE(card->getEvolutionButton(), nullptr);
    ASSERT_NE(card->getEquipmentButton(), nullptr);
    driver.tap(CCPoint(480, 330));
    EXPECT_EQ(tipCount(), 1u);
    driver.tap(CCPoint(20, 620));
    EXPECT_EQ(tipCount(), 0u);
}

TEST_F(PersonDetailLayerTest, TheUpgradeButtonHandsTheModelToTheScreenAndCloses) {
    heros_heros row = heros_heros::findDataById(1);
    PersonDetailLayer* card = PersonDetailLayer::create(&row, heroRecord(), true);
    // The tap closes the card, which could drop its last reference. The extra one keeps it
    // readable for the getHeroModel check and is given back right after.
    card->retain();
    ASSERT_TRUE(tap(card->getUpgradeButton()));
    EXPECT_EQ(tipCount(), 0u);
    EXPECT_EQ(card->getHeroModel(), nullptr) << "the screen owns the model now";
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    card->release();
    driver.advanceFrames(2);
    auto* frame = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(frame, nullptr);
    UpgradeLayer* screen = nullptr;
    // The dialog on the stack is a WzCommonUI frame with the screen somewhere below it, so the
    // tree is searched. A node that never had a child may have no child array, hence the count
    // before getChildren.
    std::function<void(CCNode*)> find = [&](CCNode* node) {
        if (auto* s = dynamic_cast<UpgradeLayer*>(node)) screen = s;
        if (node->getChildrenCount())
            for (CCObject* child : node->getChildren()->data()) find(static_cast<CCNode*>(child));
    };
    find(frame);
    ASSERT_NE(screen, nullptr);
    // Read after the card was released and two frames have run, so the screen works from a model
    // that outlived its card.
    EXPECT_EQ(widgettest::text(screen->getChildByTag(UpgradeLayer::kGoldLabelTag)), "50");
}

TEST_F(PersonDetailLayerTest, AHeroWithoutANextFormGetsTheTipAndTheCardStays) {
    // The stored robot and the table row must name the same hero; 3 is the one here with no next
    // form.
    heroRecord()->mutable_robot()->set_robotid(3);
    heros_heros row = heros_heros::findDataById(3);
    PersonDetailLayer* card = PersonDetailLayer::create(&row, heroRecord(), true);
    ASSERT_TRUE(tap(card->getEvolutionButton()));
    EXPECT_TRUE(tipShowing(PersonDetailLayer::kTopFormTip));
    EXPECT_NE(card->getParent(), nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

}  // namespace
