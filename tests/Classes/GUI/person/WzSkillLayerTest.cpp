// The skills screen: slot drags (move, swap, onto itself, from an empty slot, outside,
// cancelled), the battle button with all four slots full, the save text, and edits that stay
// a copy until the save succeeds.
#include "PersonTestSupport.h"
#include "SkillSlots.h"
#include "WzSkillLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using wz::gameserver::Reply;

// Starts every test from the same three props, held in the stored login: 12 in the first slot, 7
// in the third, 5 in none. As slot text this is "12,0,7,0".
class WzSkillLayerTest : public persontest::PersonTest {
protected:
    // The ids 1 to 3 are the values that addProp stores as propxmlid, which ties each stored prop
    // to its name and pictures.
    std::string extraRows() const override {
        return "insert into props_props (id, name, img_file, icon_bg) values (1, 'Fire', 'fire.png', "
               "'bg_red.png'),"
               " (2, 'Ice', 'ice.png', 'bg_blue.png'), (3, 'Storm', 'storm.png', 'bg_red.png');\n";
    }
    void SetUp() override {
        persontest::PersonTest::SetUp();
        using cocos2d::CCSize;
        sheet("skill/skill_ungrade.plist", "skill/skill_ungrade.png",
              {{"skill_upbg.png", CCSize(90, 90)},
               {"skill_back_btn.png", CCSize(120, 60)},
               {"skill_save_btn.png", CCSize(120, 60)},
               {"skill_battle_btn.png", CCSize(148, 75)},
               {"skill_inbattle.png", CCSize(60, 30)},
               {"fire.png", CCSize(60, 60)},
               {"bg_red.png", CCSize(90, 90)}});
        installScene("skill");
        // Props 12 (slot 0) and 7 (slot 2) in battle; 5 out.
        addProp(12, 1, 1);
        addProp(7, 2, 3);
        addProp(5, 3, 0);
    }
    // The stored position is the slot index plus one, with 0 for a prop that is out of battle.
    // Position 3 therefore means slot 2.
    void addProp(int id, int xml, int position) {
        CharPropsStatus* p = login()->add_props();
        p->mutable_prop()->set_id(id);
        p->mutable_prop()->set_propxmlid(xml);
        p->set_position(position);
    }
    WzSkillLayer* open() {
        WzSkillLayer* screen = WzSkillLayer::create();
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
        return screen;
    }
    // A place's position is relative to its parent, while the driver touches in world coordinates,
    // so it is converted through the parent.
    CCPoint slotAt(WzSkillLayer* screen, int i) {
        CCNode* place = screen->sceneRoot->getChildByTag(WzSkillLayer::kFirstPlaceTag + i);
        return place->getParent()->convertToWorldSpace(place->getPosition());
    }
    // Lists positions in the order of the props, not of the slots: {1, 3, 0} reads as 12 in slot
    // 0, 7 in slot 2, 5 out.
    std::vector<int> positions(const google::protobuf::RepeatedPtrField<CharPropsStatus>& props) {
        std::vector<int> out;
        for (const CharPropsStatus& p : props) out.push_back(p.position());
        return out;
    }
    std::vector<int> positions(const SkillSlots& s) {
        std::vector<int> out;
        for (const CharPropsStatus& p : s.props()) out.push_back(p.position());
        return out;
    }
};

// Each case starts from a new copy of the stored props. Moving slot 0 to slot 1 changes prop 12
// from position 1 to 2, giving {2, 3, 0}. Dropping it on slot 2 exchanges positions with prop 7,
// giving {3, 1, 0}. saveText turns this around and lists the prop id of each of the four slots,
// with 0 for an empty one.
TEST_F(WzSkillLayerTest, TheSlotRulesOnTheWorkingCopy) {
    struct Case {
        const char* what;
        int from, to;
        bool moved;
        std::vector<int> positions;
        const char* text;
    } cases[] = {
        {"onto an empty slot: a move", 0, 1, true, {2, 3, 0}, "0,12,7,0"},
        {"onto a filled slot: a swap", 0, 2, true, {3, 1, 0}, "7,0,12,0"},
        {"onto itself: nothing", 2, 2, false, {1, 3, 0}, "12,0,7,0"},
        {"from an empty slot: nothing", 1, 0, false, {1, 3, 0}, "12,0,7,0"},
        {"a slot index out of range: nothing", 0, 4, false, {1, 3, 0}, "12,0,7,0"},
        {"from slot -1: nothing", -1, 0, false, {1, 3, 0}, "12,0,7,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillSlots s(login()->props());
        EXPECT_EQ(s.drop(c.from, c.to), c.moved);
        EXPECT_EQ(positions(s), c.positions);
        EXPECT_EQ(s.saveText(), c.text);
    }
    SkillSlots s(login()->props());
    EXPECT_EQ(s.freeSlot(), 1);
    // toggleBattle takes an index into the props, not a slot. Prop 5 enters the first free slot,
    // 1, and gets position 2; toggling prop 12 then takes it out, which leaves "0,5,7,0". Index 3
    // is past the three props.
    EXPECT_TRUE(s.toggleBattle(2));
    EXPECT_EQ(positions(s), (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(s.toggleBattle(0));
    EXPECT_EQ(s.saveText(), "0,5,7,0");
    EXPECT_FALSE(s.toggleBattle(3)) << "no such card";
    EXPECT_EQ(positions(login()->props()), (std::vector<int>{1, 3, 0})) << "the stored props are untouched";
}

// Props 8 and 9 fill the two gaps, so freeSlot has no index to give and returns -1. The refusal is
// checked on the slots alone first, then through the screen's battle button.
TEST_F(WzSkillLayerTest, AllFourSlotsFullRefusesWithATipInsteadOfWritingSlotMinusOne) {
    addProp(8, 1, 2);
    addProp(9, 1, 4);
    SkillSlots s(login()->props());
    ASSERT_EQ(s.freeSlot(), -1);
    EXPECT_FALSE(s.toggleBattle(2));
    EXPECT_EQ(s.props()[2].position(), 0);
    EXPECT_EQ(s.saveText(), "12,8,7,9");

    WzSkillLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Cell 2 belongs to the third prop, 5, the only one not in battle.
    auto* card = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(2));
    ASSERT_NE(card, nullptr);
    auto* battle = dynamic_cast<CCControlButton*>(card->node(WzSkillCell::kBattleButton));
    ASSERT_NE(battle, nullptr);
    screen->onGoBattle(battle, 0);
    EXPECT_TRUE(tipShowing(WzSkillLayer::kSlotsFullTip));
    EXPECT_FALSE(card->node(WzSkillCell::kBattleMark)->isVisible());
    EXPECT_EQ(screen->slots->saveText(), "12,8,7,9");
}

// The steps build on each other: the first two must leave "12,0,7,0" for the swap to give
// "7,0,12,0", and the last drag moves prop 12 on from slot 2 to the empty slot 3.
TEST_F(WzSkillLayerTest, DraggingOnTheScreenMovesSwapsAndACancelledOrOutsideDropChangesNothing) {
    WzSkillLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    driver.drag(slotAt(screen, 0), CCPoint(480, 100));  // outside every place
    EXPECT_EQ(screen->slots->saveText(), "12,0,7,0");
    CCNode* frame0 = screen->sceneRoot->getChildByTag(WzSkillLayer::kFirstFrameTag);
    EXPECT_EQ(frame0->getPosition().x,
              screen->sceneRoot->getChildByTag(WzSkillLayer::kFirstPlaceTag)->getPositionX())
        << "home again";
    driver.touchDown(slotAt(screen, 0));
    driver.touchMove(slotAt(screen, 1));
    // The touch is cancelled right over an empty slot, where lifting the finger would have moved
    // the prop. The drag must end with the frame back at its place.
    driver.touchCancel(slotAt(screen, 1));
    EXPECT_EQ(screen->draggedSlotTag, 0);
    EXPECT_EQ(screen->slots->saveText(), "12,0,7,0");
    EXPECT_EQ(frame0->getPosition().x,
              screen->sceneRoot->getChildByTag(WzSkillLayer::kFirstPlaceTag)->getPositionX());
    driver.drag(slotAt(screen, 0), slotAt(screen, 2));
    EXPECT_EQ(screen->slots->saveText(), "7,0,12,0");
    driver.drag(slotAt(screen, 2), slotAt(screen, 3));
    EXPECT_EQ(screen->slots->saveText(), "7,0,0,12");
}

// Back stores the working copy in the local login without asking the server, so the arrangement
// survives reopening the screen. Until then the drag shows only in the screen's own slots.
TEST_F(WzSkillLayerTest, BackKeepsTheArrangementInTheStoredLogin) {
    WzSkillLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    driver.drag(slotAt(screen, 0), slotAt(screen, 1));
    driver.advanceSeconds(0.5);
    ASSERT_EQ(screen->slots->saveText(), "0,12,7,0");
    EXPECT_EQ(positions(login()->props()), (std::vector<int>{1, 3, 0})) << "nothing stored while editing";
    ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->sceneRoot->getChildByTag(WzSkillLayer::kBackTag))));
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_EQ(positions(login()->props()), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(requestsFor("props", "save"), 0u) << "nothing sent";
    // Opened again, the screen shows the kept arrangement.
    screen = open();
    EXPECT_EQ(screen->slots->saveText(), "0,12,7,0");
}

// The same edit is sent twice. The refused save leaves the stored positions alone and the screen
// open; the accepted one updates them and closes it.
TEST_F(WzSkillLayerTest, TheSaveAppliesTheServersLists) {
    WzSkillLayer* screen = open();
    screen->slots->drop(0, 1);
    server.on("props", "save", Reply::failure(500, "later"));
    screen->exitButtonCallBack(nullptr, 0);
    deliver();
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"4321", "0,12,7,0"}));
    EXPECT_EQ(positions(login()->props()), (std::vector<int>{1, 3, 0})) << "a refused save stores nothing";
    EXPECT_FALSE(RootLayer::getInstance()->getDialogStack().empty());
    // The new list has one id per slot with 0 for empty, so prop 12 at index 1 becomes position 2
    // and prop 7 at index 2 becomes position 3. Prop 5 is absent and stays at 0.
    PropsSaveResp saved;
    for (int id : {12, 7}) saved.add_oldpropsidlist(id);
    for (int id : {0, 12, 7, 0}) saved.add_newpropsidlist(id);
    server.on("props", "save", Reply::ok(saved));
    screen->exitButtonCallBack(nullptr, 0);
    deliver();
    EXPECT_EQ(positions(login()->props()), (std::vector<int>{2, 3, 0}));
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
