// The skills screen's prop cards: what a card shows (last level, locked, the material box),
// the upgrade's checks (no material placed, too little gold or material, gold equal to the
// cost), a refused upgrade, and an accepted one that lands one second later on the stored
// login whatever is tapped or rebuilt meanwhile, also when the screen has closed.
#include "PersonTestSupport.h"
#include "PropUpgrade.h"
#include "WzModel.h"
#include "WzBagDialog.h"
#include "WzSkillCell.h"
#include "WzSkillLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelAtlas.h"
#include "sprite_nodes/CCScale9Sprite.h"

#include <algorithm>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Fire 11 -> 12 (last level), Storm 31 (costs all the player's 1000 gold), Ice 21 (unlocked
// at level 9; the player is level 5).
const char* const kPropRows = R"sql(
insert into props_props (id, name, type, unlock_lv, level, next_id, consume_num, evo_item_id, evo_item_num, evo_need_gold, description, next_desc, img_file, icon_bg) values
  (11, 'Fire', 1, 1, 1, 12, 3, 3001, 2, 300, 'burns\nfoes', 'burns more', 'fire.png', 'bg_red.png'),
  (12, 'Fire', 1, 1, 2, 0, 4, 0, 0, 0, 'burns most', '', 'fire.png', 'bg_red.png'),
  (31, 'Storm', 1, 1, 1, 32, 2, 3002, 1, 1000, 'blows', 'blows more', 'storm.png', 'bg_red.png'),
  (32, 'Storm', 1, 1, 2, 0, 2, 0, 0, 0, 'blows most', '', 'storm.png', 'bg_red.png'),
  (21, 'Ice', 2, 9, 1, 22, 5, 3001, 1, 100, 'freezes', 'freezes more', 'ice.png', 'bg_blue.png'),
  (41, 'Wind', 1, 1, 1, 42, 2, 3001, 1, 100, 'gusts', 'gusts more', 'storm.png', 'bg_red.png'),
  (42, 'Wind', 1, 1, 2, 43, 2, 3002, 1, 200, 'gusts more', 'gusts most', 'storm.png', 'bg_red.png'),
  (43, 'Wind', 1, 1, 3, 0, 2, 0, 0, 0, 'gusts most', '', 'storm.png', 'bg_red.png');
)sql";

// Opens the real skills screen on the stored login and drives it through taps, server replies and
// the manual clock. A card's index is the position of its prop in the login, so tests pair
// card(screen, i) with login()->props(i).
class PropCardsTest : public persontest::PersonTest {
protected:
    std::string extraRows() const override { return kPropRows; }
    void SetUp() override {
        // The base comes first: it stores the login that addProp() extends and prepares the
        // resource folder that installSkillsScreen() fills.
        persontest::PersonTest::SetUp();
        installSkillsScreen();
        // The order fixes the card indexes: 0 is Fire 11 (prop 101, in slot 1), 1 is Storm 31, 2
        // is the locked Ice 21, and 3 is Fire 12 at its last level. The prop ids are deliberately
        // not in that order, so an id mistaken for an index would show.
        addProp(101, 11, 1);
        addProp(104, 31, 0);
        addProp(103, 21, 0);
        addProp(102, 12, 0);
    }
    void addProp(int id, int xml, int position) {
        // Writes straight into the stored login, so it belongs before open(), which builds the
        // cards from it.
        CharPropsStatus* p = login()->add_props();
        p->mutable_prop()->set_id(id);
        p->mutable_prop()->set_propxmlid(xml);
        p->set_position(position);
    }
    WzSkillLayer* open() {
        WzSkillLayer* screen = WzSkillLayer::create();
        // A screen that could not be created is not handed to the root layer; the caller gets null
        // and has to check it.
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
        return screen;
    }
    static WzSkillCell* card(WzSkillLayer* screen, int i) {
        // The table returns a cell just for rows it currently holds, so this can be null for a row
        // scrolled out of view. Ask again after a reload instead of keeping the pointer, since the
        // table may have built another cell.
        return dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(i));
    }
    // A card built for the index as the table would build it, outside the table.
    static WzSkillCell* built(WzSkillLayer* screen, int i) {
        // Works for rows outside the visible part too, and shows what the screen's state yields
        // for a newly built card. The cell is not put into the table, so changes to it do not
        // reach the one on screen.
        return static_cast<WzSkillCell*>(screen->tableCellAtIndex(screen->propTable, i));
    }
    static CCControlButton* button(WzSkillCell* c, int tag) {
        return dynamic_cast<CCControlButton*>(c->node(tag));
    }
    // Looks at the node's own flag and not at its parents. A node that does not exist counts as
    // not shown.
    static bool shown(WzSkillCell* c, int tag) { return c->node(tag) && c->node(tag)->isVisible(); }
    // The normal-state background's frame of an upgrade button.
    static bool looks(CCControlButton* b, CCControlState state, const char* frame) {
        // The state argument chooses which face is examined. Frames are compared by pointer, which
        // works because the cache hands out one shared object per name. A missing button, face or
        // frame gives false.
        auto* face = b ? b->getBackgroundSpriteForState(state) : nullptr;
        CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return face && f && face->getSpriteFrame() == f;
    }
    // The material placed on card i through the item popup and its use button.
    void placeMaterial(WzSkillLayer* screen, int i) {
        // Fatal checks leave just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well. The card's material button must still be enabled, meaning that nothing has
        // been placed on the card yet.
        ASSERT_TRUE(tap(button(card(screen, i), WzSkillCell::kMaterialButton)));
        // The popup is found by its type among the children of the tips layer; if there were
        // several, the last one would be taken.
        WzBagDialog* popup = nullptr;
        for (CCObject* child : tips()->getChildren()->data())
            if (auto* p = dynamic_cast<WzBagDialog*>(child)) popup = p;
        ASSERT_NE(popup, nullptr) << "the item popup opens on the material";
        // The popup must offer the material of the card's present row, which changes as the prop
        // gains levels.
        EXPECT_EQ(popup->getCurCharBag().itemid(), card(screen, i)->materialItemId);
        auto* use = dynamic_cast<CCControl*>(popup->getRootNode()
                                                 ->getChildByTag(WzBagDialog::kMaterialPanel)
                                                 ->getChildByTag(WzBagDialog::kUseTag));
        ASSERT_TRUE(tap(use));
    }
    static EvolvePropsResp upgraded(int xml, int cost) {
        EvolvePropsResp reply;
        reply.set_result(0);
        reply.set_propsxmlid(xml);
        // With a negative cost the field is left unset, giving a reply that names no cost.
        if (cost >= 0) reply.set_cost(cost);
        return reply;
    }
    int gold() { return login()->characters().gold(); }
};

TEST_F(PropCardsTest, ACardShowsItsRowTheLastLevelAndTheLock) {
    WzSkillLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(card(screen, 0), nullptr);
    ASSERT_NE(card(screen, 0)->body(), nullptr) << "the card's scene";

    WzSkillCell* fire = card(screen, 0);
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kName)), "Fire");
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kDescription)), "burns\nfoes");
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kNextDescription)), "burns more");
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kConsumeNumber)), "3");
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kGoldCost)), "300");
    auto* level = dynamic_cast<CCLabelAtlas*>(fire->node(WzSkillCell::kLevelNumber));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(std::string(level->getString()), "1");
    // Prop 101 was added with position 1.
    EXPECT_TRUE(shown(fire, WzSkillCell::kBattleMark)) << "in slot 1";
    EXPECT_TRUE(shown(fire, WzSkillCell::kMaterialButton));
    EXPECT_FALSE(shown(fire, WzSkillCell::kLastLevelSign1));
    // These three come from row 11: evo_item_id 3001, evo_item_num 2 and evo_need_gold 300.
    EXPECT_EQ(fire->materialItemId, 3001);
    EXPECT_EQ(fire->materialCount, 2);
    EXPECT_EQ(fire->goldCost, 300);
    // The player owns 3 stones and 1000 gold, more than the 2 and 300 needed, so the button is
    // held back by the missing placement alone.
    EXPECT_FALSE(button(fire, WzSkillCell::kUpgradeButton)->isEnabled()) << "no material placed yet";

    // Index 3 is row 12, whose next_id is 0 and so ends the chain. Index 2 is row 21 with
    // unlock_lv 9, above the player's level 5.
    struct Case {
        const char* what;
        int index;
        bool lastLevel, locked;
    } cases[] = {{"the last level", 3, true, false}, {"locked below level 9", 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built outside the table, because rows this far down need not have a cell in it.
        WzSkillCell* k = built(screen, c.index);
        EXPECT_EQ(shown(k, WzSkillCell::kLastLevelSign1) && shown(k, WzSkillCell::kLastLevelSign2),
                  c.lastLevel);
        EXPECT_EQ(shown(k, WzSkillCell::kDescription), !c.lastLevel);
        // Both cases lose the whole upgrade area, though for different reasons: one has no next
        // level and the other may not be used yet.
        for (int tag : {WzSkillCell::kGoldCost, WzSkillCell::kMaterialButton, WzSkillCell::kUpgradeButton,
                        WzSkillCell::kUpgradeArea1, WzSkillCell::kMaterialHolder, WzSkillCell::kPlacedCount})
            EXPECT_FALSE(shown(k, tag)) << "no upgrade area: node " << tag;
        EXPECT_EQ(shown(k, WzSkillCell::kLockSign), c.locked);
        // A prop at its last level can still be taken into battle; a locked one cannot.
        EXPECT_EQ(button(k, WzSkillCell::kBattleButton)->isEnabled(), !c.locked);
    }
    // On a locked card the description gives way to the unlock text, whose 9 is the row's
    // unlock_lv, and the body is tinted grey.
    WzSkillCell* ice = built(screen, 2);
    EXPECT_EQ(widgettest::text(ice->node(WzSkillCell::kDescription)), "玩家等级9级解锁");
    EXPECT_EQ(dynamic_cast<CCRGBAProtocol*>(ice->body())->getColor().r, ccGRAY.r);
    // An unlocked card serves as the measure, so the check is on the 14 point shift of a locked
    // card and not on an absolute position in the scene.
    WzSkillCell* fresh = built(screen, 0);
    EXPECT_FLOAT_EQ(ice->node(WzSkillCell::kNextDescription)->getPositionX(),
                    fresh->node(WzSkillCell::kNextDescription)->getPositionX() + 14);
}

TEST_F(PropCardsTest, TheMaterialBoxMarksOnlyABagEntryHoldingTheNeededCount) {
    // Bag: 20002 x2, 3001 x3, 3002 x1 (all status 0).
    login()->mutable_bagitems(2)->set_status(1);
    struct Case {
        // With 3 stones in the bag, a need of 3 still passes and 4 does not. Item 9999 fails even
        // for a count of 0: an entry has to exist.
        int item, count;
        bool inBag;
    } cases[] = {{3001, 2, true}, {3001, 3, true}, {3001, 4, false}, {3002, 1, false}, {9999, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " x" + std::to_string(c.count));
        EXPECT_EQ(WzSkillLayer::isExistInBag(c.item, c.count), c.inBag);
    }
    WzSkillLayer* screen = open();
    // Searches the direct children of the box for a sprite that displays the person_used.png
    // frame.
    auto hasUsedMark = [](CCNode* box) {
        CCSpriteFrame* used =
            CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("person_used.png");
        for (CCObject* child : box->getChildren()->data())
            if (auto* s = dynamic_cast<CCSprite*>(child))
                if (s->isFrameDisplayed(used)) return true;
        return false;
    };
    EXPECT_TRUE(hasUsedMark(screen->getNoAddHeroBoxSprite(3001, 2)));
    EXPECT_FALSE(hasUsedMark(screen->getNoAddHeroBoxSprite(3001, 4)));
    EXPECT_FALSE(hasUsedMark(screen->getNoAddHeroBoxSprite(3002, 1))) << "its only entry is not status 0";
}

TEST_F(PropCardsTest, TheUpgradeButtonFollowsThePlacedMaterialAndTheGold) {
    WzSkillLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // The handler is called directly because the button is disabled at this point. It has to
    // refuse by itself and not rely on the button's state.
    screen->onUpgrade(button(card(screen, 0), WzSkillCell::kUpgradeButton), 0);
    EXPECT_EQ(requestsFor("props", "evolve"), 0u) << "no material placed: nothing is sent";

    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    WzSkillCell* fire = card(screen, 0);
    EXPECT_TRUE(screen->materialPlacedAt(0));
    EXPECT_TRUE(fire->materialPlaced);
    EXPECT_TRUE(shown(fire, WzSkillCell::kMaterialHolder));
    EXPECT_NE(fire->node(WzSkillCell::kMaterialHolder)->getChildByTag(1), nullptr) << "the material's icon";
    // Shows the 2 stones the upgrade takes, not the 3 in the bag.
    EXPECT_EQ(widgettest::text(fire->node(WzSkillCell::kPlacedCount)), "2");
    // Once placed, the material cannot be placed a second time, and the upgrade button opens
    // instead.
    EXPECT_FALSE(button(fire, WzSkillCell::kMaterialButton)->isEnabled());
    EXPECT_TRUE(button(fire, WzSkillCell::kUpgradeButton)->isEnabled());
    EXPECT_TRUE(looks(button(fire, WzSkillCell::kUpgradeButton), CCControlStateNormal, "up_btn.png"));

    // Card 0 needs 2 stones and 300 gold, card 1 needs 1 gem and 1000 gold. onUpdateCell() wants
    // gold strictly above the cost, so 301 passes for card 0, while 1000 does not for card 1 and
    // 1001 does.
    struct Case {
        const char* what;
        int index, owned, gold;
        bool enabled;
    } cases[] = {
        {"enough of both", 0, 2, 301, true},
        {"one material short", 0, 1, 1000, false},
        {"gold equal to the cost is not enough here", 1, 1, 1000, false},
        {"gold above the cost", 1, 1, 1001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        login()->mutable_characters()->set_gold(c.gold);
        // onUpdateCell() works on the card at currentIndex, so the index is set before the call.
        // Its argument is the number of materials owned.
        screen->currentIndex = c.index;
        screen->onUpdateCell(c.owned);
        CCControlButton* upgrade = button(card(screen, c.index), WzSkillCell::kUpgradeButton);
        EXPECT_EQ(upgrade->isEnabled(), c.enabled);
        if (!c.enabled) {
            EXPECT_TRUE(looks(upgrade, CCControlStateDisabled, "notup_btn.png"));
        }
    }

    // Card 1 counts as placed since the loop above. With exactly 1000 gold a newly built card
    // enables its button, whereas onUpdateCell() did not; the two comparisons differ at this one
    // value and both are fixed here.
    login()->mutable_characters()->set_gold(1000);
    EXPECT_TRUE(button(built(screen, 1), WzSkillCell::kUpgradeButton)->isEnabled())
        << "the card's own check counts gold equal to the cost as enough";
    // One below card 0's cost of 300. The placed state lives in the screen's materialFlags and not
    // in the cell, so a rebuilt card still has it.
    login()->mutable_characters()->set_gold(299);
    WzSkillCell* poor = built(screen, 0);
    EXPECT_FALSE(button(poor, WzSkillCell::kUpgradeButton)->isEnabled()) << "too little gold for card 0";
    EXPECT_TRUE(poor->materialPlaced) << "the placed material outlives the card";
    // Gold is still 299, far below card 1's cost of 1000, so the enabled material button shows
    // that placing does not depend on gold.
    screen->materialFlags[1] = false;
    WzSkillCell* unplaced = built(screen, 1);
    EXPECT_FALSE(button(unplaced, WzSkillCell::kUpgradeButton)->isEnabled());
    EXPECT_TRUE(button(unplaced, WzSkillCell::kMaterialButton)->isEnabled())
        << "the material can still be placed";

    // The popup closed by a touch outside gives the material button back.
    login()->mutable_characters()->set_gold(1000);
    // Stands in for an open popup: card 1 is current and its material button is switched off by
    // hand. The notification then has to switch it on again.
    screen->currentIndex = 1;
    button(card(screen, 1), WzSkillCell::kMaterialButton)->setEnabled(false);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzBagDialog::kRefreshNotification);
    EXPECT_TRUE(button(card(screen, 1), WzSkillCell::kMaterialButton)->isEnabled());
    // With -1 no card is current, and neither the notification nor onUpdateCell() may use it as an
    // index.
    screen->currentIndex = -1;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(WzBagDialog::kRefreshNotification);
    screen->onUpdateCell(5);  // no card current: nothing
}

TEST_F(PropCardsTest, ARefusedUpgradeChangesNothing) {
    server.on("props", "evolve", Reply::failure(1003, "not now"));
    WzSkillLayer* screen = open();
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
    deliver();
    ASSERT_EQ(requestsFor("props", "evolve"), 1u);
    // The request carries the character id and the prop's own id 101, not its row 11.
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "101"}));
    EXPECT_TRUE(tipShowing("not now"));
    const std::vector<std::string> sounds = played();
    // The sound is heard although the server refuses the upgrade.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music/ui/get_material.mp3"), sounds.end());
    // Two seconds is well past the one second after which an accepted change lands, so a change
    // scheduled by mistake would be visible in the checks that follow.
    driver.advanceSeconds(2);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 11);
    EXPECT_EQ(bagCount(3001), 3);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(card(screen, 0)->body()->getChildByTag(WzSkillLayer::kEffectTag), nullptr) << "no effect";
    EXPECT_FALSE(screen->materialPlacedAt(0)) << "the material must be placed again";
    // The refusal has cleared the placement, so even a direct call sends nothing and the request
    // count stays at 1.
    screen->onUpgrade(button(card(screen, 0), WzSkillCell::kUpgradeButton), 0);
    EXPECT_EQ(requestsFor("props", "evolve"), 1u);
    // Back at zero, so the wait display of the refused request has been closed.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(PropCardsTest, AnUpgradeRefusedInItsMessageOrWithoutItsNewRowTakesNothing) {
    // This reply names a valid row and cost, so its result of 7 is the sole reason to turn it
    // down. The other one carries a cost but no row to change to.
    EvolvePropsResp refused = upgraded(12, 250);
    refused.set_result(7);
    EvolvePropsResp noRow;
    noRow.set_cost(250);
    struct Case {
        const char* what;
        EvolvePropsResp reply;
        const char* tip;
    } cases[] = {{"result 7", refused, WzModel::kRefusedTip},
                 {"no propsXmlId", noRow, WzModel::kUnreadableReplyTip}};
    WzSkillLayer* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("props", "evolve", Reply::ok(c.reply));
        screen->propTable->reloadData();  // the card as the table builds it afresh
        ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
        // Taken after the placement, so a difference can come from the upgrade alone. Comparing
        // the whole serialized login covers gold, bag and props at once.
        const std::string before = login()->SerializeAsString();
        ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
        deliver();
        EXPECT_TRUE(tipShowing(c.tip));
        EXPECT_EQ(card(screen, 0)->body()->getChildByTag(WzSkillLayer::kEffectTag), nullptr) << "no effect";
        driver.advanceSeconds(2);
        EXPECT_EQ(login()->SerializeAsString(), before);
        // No upgrade is left pending, which lets the next case start on the same screen.
        EXPECT_EQ(screen->upgradedPropId, 0);
    }
}

TEST_F(PropCardsTest, AnUpgradeOfAnEarlierLoginLandsNowhere) {
    server.on("props", "evolve", Reply::ok(upgraded(12, 250)));
    WzSkillLayer* screen = open();
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
    // The reply is accepted here, under the first login, so its change is already waiting when the
    // login is replaced.
    deliver();
    RootLayer::getInstance()->dismissAllDialog();
    // The new login has the same character and again prop 101 at row 11. The waiting change would
    // fit it by its ids, so it has to be dropped because the login is a different one.
    LoginResp again = demoLogin();
    CharPropsStatus* p = again.add_props();
    p->mutable_prop()->set_id(101);
    p->mutable_prop()->set_propxmlid(11);
    logIn(again);
    const std::string before = login()->SerializeAsString();
    // Beyond the one second delay, so the change has had its chance to land.
    driver.advanceSeconds(1.5);
    EXPECT_EQ(login()->SerializeAsString(), before);
}

TEST_F(PropCardsTest, AnAcceptedUpgradeLandsAfterOneSecondWhateverIsTappedOrRebuiltMeanwhile) {
    listen({"UPDATE_UIINFO"});
    server.on("props", "evolve", Reply::ok(upgraded(12, 250)));
    WzSkillLayer* screen = open();
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
    deliver();
    // Despite its name, this holds the new row 12 and not the prop id 101. It goes back to 0 once
    // the change has landed.
    EXPECT_EQ(screen->upgradedPropId, 12);
    EXPECT_NE(card(screen, 0)->body()->getChildByTag(WzSkillLayer::kEffectTag), nullptr) << "the flash";
    driver.advanceSeconds(0.3);
    EXPECT_FALSE(shown(card(screen, 0), WzSkillCell::kMaterialHolder)) << "the sparkle has emptied the box";

    // Within the second: another card is touched and given its material, the list rebuilt.
    screen->tableCellTouched(screen->propTable, card(screen, 1));
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 1));
    // Rebuilding the list may replace the cells, so the landing cannot depend on the cell that was
    // tapped.
    screen->propTable->reloadData();
    driver.advanceSeconds(0.5);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 11) << "nothing before the second is over";
    EXPECT_EQ(gold(), 1000);
    // Drops what was heard during the steps before, so the list checked below holds just what the
    // landing posts.
    heard.clear();

    // Brings the clock to 0.3 + 0.5 + 0.3 = 1.1 seconds, just past the landing.
    driver.advanceSeconds(0.3);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 12);
    EXPECT_EQ(login()->props(1).prop().propxmlid(), 31) << "the card tapped meanwhile keeps its row";
    EXPECT_EQ(bagCount(3001), 1) << "two of three stones";
    EXPECT_EQ(bagCount(3002), 1);
    // The row asks for 300 but the reply says 250, and the reply wins: 1000 - 250 = 750.
    EXPECT_EQ(gold(), 750) << "the gold the reply names";
    EXPECT_EQ(heard, (std::vector<std::string>{"UPDATE_UIINFO"}));
    EXPECT_EQ(screen->upgradedPropId, 0);
    EXPECT_EQ(screen->currentCell(), nullptr);
    // The slots keep prop data of their own, which has to follow the stored login.
    EXPECT_EQ(screen->slots->props()[0].prop().propxmlid(), 12);
    EXPECT_TRUE(shown(card(screen, 0), WzSkillCell::kLastLevelSign1)) << "the list shows the new row";
    EXPECT_TRUE(screen->materialPlacedAt(1)) << "the other card's material stays placed";
    EXPECT_FALSE(screen->materialPlacedAt(0));
}

// Wind 41 -> 42 takes a stone and 100 gold, 42 -> 43 a gem and 200 gold. The player upgrades
// it twice within the second the first upgrade takes to land: each upgrade is charged its own
// level's material and gold.
TEST_F(PropCardsTest, TwoUpgradesWithinTheSecondEachChargeTheirOwnLevel) {
    // Leaves Wind as the single prop, so it is card 0.
    login()->clear_props();
    addProp(105, 41, 1);
    // The replies are handed out in order, the first request getting row 42 and the second row 43.
    server.onSequence("props", "evolve", {Reply::ok(upgraded(42, 100)), Reply::ok(upgraded(43, 200))});
    WzSkillLayer* screen = open();
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
    deliver();
    driver.advanceSeconds(0.5);  // the sparkle has refilled the card
    ASSERT_EQ(login()->props(0).prop().propxmlid(), 41) << "the first has not landed yet";
    // The card already shows row 42 and asks for a gem, while the stored login still says 41. The
    // popup check in placeMaterial() confirms that the material follows the card.
    ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
    ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
    deliver();
    ASSERT_EQ(requestsFor("props", "evolve"), 2u);
    // Completes the second of the first upgrade; the longer step after it leaves room for the
    // second one to land too.
    driver.advanceSeconds(0.5);
    driver.advanceSeconds(2);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 43);
    // 3 stones less 1 leaves 2. The gem's count drops from 1 to 0, which removes its entry, so
    // bagCount() gives -1.
    EXPECT_EQ(bagCount(3001), 2) << "one stone, for 41 -> 42";
    EXPECT_EQ(bagCount(3002), -1) << "the only gem, for 42 -> 43";
    EXPECT_EQ(gold(), 1000 - 100 - 200);
    EXPECT_TRUE(shown(card(screen, 0), WzSkillCell::kLastLevelSign1));
}

TEST_F(PropCardsTest, TheLastOfAMaterialLeavesTheBagAndTheFormerLastEntryTakesItsPlace) {
    // Each case needs 2 stones: 2 - 2 uses up the entry, 1 - 2 is held at nothing left, and 5 - 2
    // leaves 3. A count of 0 in the table means that the entry is gone.
    struct Case {
        const char* what;
        int stones;
        std::vector<int> items;
        int count;
    } cases[] = {
        {"exactly the needed count", 2, {20002, 3002}, 0},
        {"fewer than needed: used up, never negative", 1, {20002, 3002}, 0},
        {"more than needed", 5, {20002, 3001, 3002}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a local copy and calls PropUpgrade::applyTo() directly, so neither a screen nor
        // the clock is involved.
        LoginResp stored = demoLogin();
        stored.mutable_bagitems(1)->set_count(c.stones);
        PropUpgrade::Change change;
        // The demo login holds no props, so id 7 matches none; material and gold are charged all
        // the same.
        change.propId = 7;
        change.newPropXmlId = 12;
        change.materialItemId = 3001;
        change.materialCount = 2;
        change.goldCost = 300;
        PropUpgrade::applyTo(change, &stored);
        std::vector<int> items;
        for (const CharBag& b : stored.bagitems()) items.push_back(b.itemid());
        EXPECT_EQ(items, c.items);
        // Index 1 is the stone just when its entry survives; otherwise the gem has moved there.
        if (c.count) {
            EXPECT_EQ(stored.bagitems(1).count(), c.count);
        }
        EXPECT_EQ(stored.characters().gold(), 700);
    }
}

TEST_F(PropCardsTest, AScreenClosedWithinTheSecondStillAppliesTheServersChange) {
    server.on("props", "evolve", Reply::ok(upgraded(12, 300)));
    // Watches the screen without keeping it alive. The raw pointer stays inside the block below,
    // since it must not be used once the screen has closed.
    std::weak_ptr<void> alive;
    {
        WzSkillLayer* screen = open();
        ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 0));
        ASSERT_TRUE(tap(button(card(screen, 0), WzSkillCell::kUpgradeButton)));
        deliver();
        alive = screen->lifetime();
        screen->onBack(nullptr, 0);
    }
    // Gives the closed screen time to be freed. The waiting change does not hold it, so the
    // landing must work without the screen.
    driver.advanceFrames(2);
    EXPECT_TRUE(alive.expired()) << "the screen is gone";
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 11);
    driver.advanceSeconds(1);
    EXPECT_EQ(login()->props(0).prop().propxmlid(), 12);
    // 3 stones less 2, and below 1000 - 300 = 700 gold.
    EXPECT_EQ(bagCount(3001), 1);
    EXPECT_EQ(gold(), 700);

    // A reply that arrives after its screen has closed lands as well.
    login()->mutable_characters()->set_gold(1100);
    server.on("props", "evolve", Reply::ok(upgraded(32, 400)));
    // Keeps the reply back, so the screen closes while its request is still open.
    server.holdReplies();
    {
        WzSkillLayer* screen = open();
        ASSERT_NO_FATAL_FAILURE(placeMaterial(screen, 1));
        ASSERT_TRUE(tap(button(card(screen, 1), WzSkillCell::kUpgradeButton)));
        alive = screen->lifetime();
        screen->onBack(nullptr, 0);
    }
    driver.advanceFrames(2);
    EXPECT_FALSE(alive.expired()) << "the request in flight holds the screen";
    server.releaseReplies();
    deliver();
    // The second starts with the reply and not with the tap, so it is waited for after deliver().
    driver.advanceSeconds(1.1);
    EXPECT_EQ(login()->props(1).prop().propxmlid(), 32);
    EXPECT_EQ(bagCount(3002), -1) << "the only gem";
    // The reply's cost of 400 counts, not the row's 1000: 1100 - 400 = 700.
    EXPECT_EQ(gold(), 700);
    // With the request answered, nothing holds the screen any longer.
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
