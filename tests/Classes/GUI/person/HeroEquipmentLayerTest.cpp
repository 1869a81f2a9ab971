// Hero equipment: which pieces are offered, the request body, a refused reply that moves
// nothing, a successful one that rebuilds the slots from the stored login, and the list
// panel that goes with its screen.
#include "HeroEquipmentLayer.h"
#include "HeroModel.h"
#include "PersonTestSupport.h"
#include "WzModel.h"
#include "heros_heros.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// Each test opens the real screen, taps it like a player and checks both the screen and the stored
// login. The server double answers only when deliver() runs, so a test can look at the state
// between the tap and the reply.
class HeroEquipmentLayerTest : public persontest::PersonTest {
protected:
    // The screen gets only a raw pointer to the model, so the fixture keeps ownership. A second
    // call in the same test would destroy the model the first screen was given.
    HeroEquipmentLayer* open() {
        model = std::make_unique<HeroModel>(heros_heros::findDataById(1), heroRecord());
        HeroEquipmentLayer* screen = HeroEquipmentLayer::create(model.get());
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        return screen;
    }
    // Slot buttons are tagged from 1 while slots count from 0, so slot 0 is found under tag 1.
    CCControl* slot(HeroEquipmentLayer* screen, int i) {
        return dynamic_cast<CCControl*>(screen->getChildByTag(i + 1));
    }
    // Taps the icon in column j of the list's first row.
    void pick(HeroEquipmentLayer* screen, int j) {
        // A failed ASSERT here leaves only this helper, not the calling test. The tap point is
        // computed in the table's container, so scrolling is taken into account; j = 2 gives x =
        // 50 + 200 = 250 from the cell's origin.
        CCTableView* table = screen->getListTable();
        ASSERT_NE(table, nullptr);
        CCTableViewCell* cell = table->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        driver.tap(
            table->getContainer()->convertToWorldSpace(cell->getPosition() + CCPoint(50 + 100 * j, 55)));
    }
    // Gives null when no panel is open.
    CCControl* panelButton(HeroEquipmentLayer* screen, int tag) {
        return screen->getPanelFrame() ? dynamic_cast<CCControl*>(screen->getPanelFrame()->getChildByTag(tag))
                                       : nullptr;
    }
    // The reply that puts piece 502 on hero 11. The hero's hpbyequips equals the hp of that one
    // piece, 60, and several tests alter a copy of this reply to make it incomplete or
    // contradictory.
    static EquipResp dressed() {
        EquipResp reply;
        reply.set_result(0);
        Robot* r = reply.mutable_robot()->mutable_robot();
        r->set_id(11);
        r->set_robotid(1);
        r->set_level(5);
        r->set_hp(1000);
        r->set_hpbyequips(60);
        Equip* e = reply.add_equip();
        e->set_id(502);
        e->set_robotid(11);
        e->set_equipid(1002);
        e->set_hp(60);
        return reply;
    }
    std::unique_ptr<HeroModel> model;
};

TEST_F(HeroEquipmentLayerTest, OnlyFreePiecesTheHeroMayWearAreOffered) {
    HeroEquipmentLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->wornId(0), 501);
    ASSERT_NE(screen->wornRow(0), nullptr);
    // Only 502 is left for slot 1.
    ASSERT_EQ(screen->candidates(1).size(), 1u) << "503 needs level 6";
    EXPECT_EQ(screen->candidates(1)[0].sell_price, 502) << "the entry carries the piece's id";
    EXPECT_TRUE(screen->candidates(2).empty()) << "504 is worn by another hero";
    // One id per slot in slot order, with 0 holding the place of an empty slot.
    EXPECT_EQ(HeroEquipmentLayer::equipBody({0, 512, 0, 0, 0}), "0,512,0,0,0");
    // Slot 2 has no candidates, so the tap must end in a tip rather than an empty panel.
    ASSERT_TRUE(tap(slot(screen, 2)));
    EXPECT_TRUE(tipShowing(HeroEquipmentLayer::kNoMatchTip));
    EXPECT_EQ(screen->getListPanel(), nullptr);
}

TEST_F(HeroEquipmentLayerTest, ARefusedEquipMovesNothingAndASuccessfulOneRebuildsFromTheStoredLogin) {
    // The first request gets the failure and the second the success, matching attempts 0 and 1 of
    // the loop.
    server.onSequence(
        "hero", "equip",
        {wz::gameserver::Reply::failure(1003, "not now"), wz::gameserver::Reply::ok(dressed())});
    HeroEquipmentLayer* screen = open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(tap(slot(screen, 1)));
        ASSERT_NE(screen->getListPanel(), nullptr);
        EXPECT_FALSE(screen->exitButton->isEnabled());
        pick(screen, 0);
        EXPECT_EQ(screen->getSelectedIndex(), 0);
        EXPECT_NE(screen->getSelectionMarker(), nullptr);
        EXPECT_EQ(widgettest::text(screen->getPanelFrame()->getChildByTag(HeroEquipmentLayer::kHpTag)),
                  "+60");
        ASSERT_TRUE(tap(panelButton(screen, HeroEquipmentLayer::kEquipTag)));
        // The panel closes on the tap itself, before the reply is delivered.
        EXPECT_EQ(screen->getListPanel(), nullptr);
        deliver();
        ASSERT_EQ(server.requests().size(), static_cast<std::size_t>(attempt + 1));
        // The body names the whole outfit, not just the change: 501 stays in slot 0 and 502 joins
        // it in slot 1.
        EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "11", "501,502,0,0,0"}))
            << "the same ids again after the refusal";
        // 502 must still be on offer after the refusal, or the second pass would have nothing to
        // pick.
        if (attempt == 0) {
            EXPECT_TRUE(tipShowing("not now"));
            EXPECT_EQ(screen->wornId(1), 0);
            EXPECT_EQ(screen->candidates(1).size(), 1u);
            EXPECT_EQ(login()->equips(1).robotid(), 0);
        }
    }
    EXPECT_EQ(screen->wornId(1), 502);
    EXPECT_TRUE(screen->candidates(1).empty());
    EXPECT_EQ(login()->equips(1).robotid(), 11);
    EXPECT_EQ(heroRecord()->robot().hpbyequips(), 60);
    // Checked after one refusal and one success, so a loading indicator left open by either path
    // would show up here.
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(HeroEquipmentLayerTest, ReplacingAWornPieceFreesTheOldOneOnceTheServerAgrees) {
    // The spare has to be in the stored login to be offered for slot 0; 501 is worn and does not
    // count as a candidate.
    Equip* spare = login()->add_equips();
    spare->set_id(505);
    spare->set_robotid(0);
    spare->set_equipid(1001);
    EquipResp reply;
    reply.set_result(0);
    reply.mutable_robot()->CopyFrom(*heroRecord());
    // A swap changes two records, so the reply lists both: 505 now worn by hero 11, and 501 with
    // wearer 0.
    Equip* on = reply.add_equip();
    on->CopyFrom(*spare);
    on->set_robotid(11);
    Equip* off = reply.add_equip();
    off->CopyFrom(login()->equips(0));
    off->set_robotid(0);
    server.on("hero", "equip", wz::gameserver::Reply::ok(reply));
    HeroEquipmentLayer* screen = open();
    ASSERT_EQ(screen->candidates(0).size(), 1u);
    ASSERT_TRUE(tap(slot(screen, 0)));
    pick(screen, 0);
    ASSERT_TRUE(tap(panelButton(screen, HeroEquipmentLayer::kEquipTag)));
    EXPECT_EQ(screen->wornId(0), 501) << "nothing moves before the reply";
    deliver();
    // 505 takes the place of 501 in the first position, and the other four slots stay 0.
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"4321", "11", "505,0,0,0,0"}));
    EXPECT_EQ(screen->wornId(0), 505);
    ASSERT_EQ(screen->candidates(0).size(), 1u);
    EXPECT_EQ(screen->candidates(0)[0].sell_price, 501) << "the replaced piece is free again";
    EXPECT_EQ(login()->equips(0).robotid(), 0);
}

TEST_F(HeroEquipmentLayerTest, RepliesThatRefuseInTheMessageOrLeaveFieldsOut) {
    EquipResp refused = dressed();
    refused.set_result(7);
    EquipResp noHero;
    Equip* on = noHero.add_equip();
    on->set_id(502);
    on->set_robotid(11);
    // Only the piece's wearer: its values stay as the stored login has them.
    EquipResp sparse = dressed();
    sparse.mutable_equip(0)->clear_hp();
    sparse.mutable_equip(0)->clear_equipid();
    // Hero 12 in place of the hero 11 sent: copied, two heroes would share one id.
    EquipResp otherHero = dressed();
    otherHero.mutable_robot()->mutable_robot()->set_id(12);
    // The hero without the pieces that changed hands: 502 would stay free, to be worn twice.
    EquipResp noPieces = dressed();
    noPieces.clear_equip();
    struct Case {
        const char* what;
        EquipResp reply;
        // The one reply that applies comes last. Once 502 is worn it is no longer a candidate for
        // slot 1, so a case after it could not pick it again.
        bool applies;
    } cases[] = {{"result 7", refused, false},
                 {"no robot", noHero, false},
                 {"another hero", otherHero, false},
                 {"no equip list", noPieces, false},
                 {"a piece of few values", sparse, true}};
    HeroEquipmentLayer* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.on("hero", "equip", wz::gameserver::Reply::ok(c.reply));
        // Comparing the whole serialized login also catches a reply that was applied in part
        // before being rejected.
        const std::string before = login()->SerializeAsString();
        ASSERT_TRUE(tap(slot(screen, 1)));
        pick(screen, 0);
        ASSERT_TRUE(tap(panelButton(screen, HeroEquipmentLayer::kEquipTag)));
        deliver();
        if (!c.applies) {
            EXPECT_EQ(login()->SerializeAsString(), before);
            EXPECT_EQ(screen->wornId(1), 0);
            // Result 7 is a plain refusal, so the unreadable-reply tip is expected only where the
            // result is 0 but the contents cannot be used.
            if (c.reply.result() == 0) {
                EXPECT_TRUE(tipShowing(WzModel::kUnreadableReplyTip));
            }
            continue;
        }
        EXPECT_EQ(login()->equips(1).robotid(), 11);
        // The reply left out hp and equipid, so 60 and 1002 must come from the stored record;
        // copying the reply's piece over it whole would lose them.
        EXPECT_EQ(login()->equips(1).hp(), 60);
        EXPECT_EQ(login()->equips(1).equipid(), 1002);
        EXPECT_EQ(screen->wornId(1), 502);
    }
}

TEST_F(HeroEquipmentLayerTest, ASecondTapOnTheChosenPieceDeselectsIt) {
    HeroEquipmentLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 1)));
    pick(screen, 0);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    pick(screen, 0);
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    EXPECT_EQ(screen->getSelectionMarker(), nullptr);
    // The name label stays in the panel and is only hidden, so it can still be looked up by tag.
    EXPECT_FALSE(screen->getPanelFrame()->getChildByTag(HeroEquipmentLayer::kNameTag)->isVisible());
    pick(screen, 2);  // past the one piece
    EXPECT_EQ(screen->getSelectedIndex(), -1);
    // With the index at -1 there is nothing to send, and the tap only asks for a choice.
    ASSERT_TRUE(tap(panelButton(screen, HeroEquipmentLayer::kEquipTag)));
    EXPECT_TRUE(tipShowing(HeroEquipmentLayer::kChooseTip));
    EXPECT_NE(screen->getListPanel(), nullptr) << "the panel stays open";
}

TEST_F(HeroEquipmentLayerTest, TheListPanelClosesWithItsScreen) {
    HeroEquipmentLayer* screen = open();
    ASSERT_TRUE(tap(slot(screen, 1)));
    CCNode* panel = screen->getListPanel();
    ASSERT_NE(panel, nullptr);
    // The panel hangs under the tips node, not under the screen, so removing the screen does not
    // by itself remove the panel.
    EXPECT_EQ(panel->getParent(), tips());
    ASSERT_TRUE(tap(screen->backButton));
    EXPECT_EQ(tipCount(), 0u) << "no panel left pointing at the closed screen";
    // Nothing is asserted after this: the frames and the tap give any leftover touch target or
    // callback of the closed screen a chance to run, and the test passes if none does harm.
    driver.advanceFrames(2);
    driver.tap(CCPoint(100, 100));
}

}  // namespace
