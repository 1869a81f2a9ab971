// The VIP pages: the drag rule at its boundaries, arrows at the ends, the frame's numbers
// (the top level shows none for a next level) and what one page shows.
#include "vipDetailLayer.h"

#include "EventsTestSupport.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::text;

// Each level names the one after it, up to level 10, whose next_lv of -1 ends the chain.
// Descriptions exist for level 1 alone, which leaves level 2 as a page without lines.
const char* const kRows = R"sql(
insert into vips_vips (id, vip_lv, recharge_to_next, next_lv) values
  (1, 1, 10, 2), (2, 2, 20, 3), (3, 3, 30, 4), (4, 4, 40, 5), (5, 5, 50, 6),
  (6, 6, 60, 7), (7, 7, 70, 8), (8, 8, 80, 9), (9, 9, 90, 10), (10, 10, 100, -1);
insert into vipDescs_vipDescs (id, vip_lv, value, description) values
  (1, 1, 0, 'Sweeps'), (2, 1, 0, 'More gold exchanges every day');
)sql";

// Opens the VIP pages at a chosen level and reads the strip's position back as a page number.
class VipPagesTest : public eventstest::EventsTest {
protected:
    void SetUp() override {
        eventstest::EventsTest::SetUp();
        gameData(kRows);
        installScene("shop_vip");
        installScene("vipdetail");
    }
    // The level is set before open(), which builds the frame's numbers from it. The next argument
    // is handed to open() and is the number the frame shows at the top level.
    vipDetailLayer* openAt(int vipLevel, int next = 0) {
        player().mutable_characters()->set_viplevel(vipLevel);
        vipDetailLayer* vip = vipDetailLayer::open(next);
        settle(0.1);
        return vip;
    }
    // The strip moves left by 596 for each page, so a position of -1192 is page 2. Between two
    // pages the division cuts down to the lower one: -900 gives 1.
    int page(vipDetailLayer* vip) { return -vip->stripX() / 596; }
    CCNode* node(vipDetailLayer* vip, int tag) { return vip->getSceneRoot()->getChildByTag(tag); }
};

// Mode 1 sends the strip on to the page boundary on its right, mode 2 to the one on its left, and
// 0 leaves it alone. A short drag thus gets the mode opposite to its direction, which brings the
// page back, and a long one the mode that follows it.
TEST(VipDragModeTest, TheDragModeFollowsTheSeventyPointRule) {
    struct Case {
        float dx;
        int mode;
    } cases[] = {{-200, 2}, {-71, 2}, {-70, 0}, {-69, 1}, {-1, 1}, {0, 0},
                 {1, 2},    {69, 2},  {70, 2},  {71, 1},  {200, 1}};
    for (const Case& c : cases) EXPECT_EQ(vipDetailLayer::dragMode(c.dx), c.mode) << c.dx;
}

// Puts the strip where a drag would leave it and lets the chosen mode finish. At +70 it stands at
// -1718 and mode 2 takes it left to -1788, page 3 again; at +71 mode 1 takes it right to -1192,
// page 2. On the other side, -71 gives mode 2, which ends at -2384, page 4.
TEST_F(VipPagesTest, ADragTurnsSnapsBackOrLeavesTheStripByItsLength) {
    vipDetailLayer* vip = openAt(2, 4);
    struct Case {
        float dx;  // the strip's own drag from page 3 before the touch ends
        int page;  // the page in view afterwards; -1: no snap, the strip stays put
    } cases[] = {{71, 2}, {70, 3}, {69, 3}, {1, 3}, {0, -1}, {-1, 3}, {-69, 3}, {-70, -1}, {-71, 4}};
    for (const Case& c : cases) {
        vip->getTableView()->setContentOffset(CCPoint(-3 * 596 + c.dx, 0));
        // Mode 0 starts no movement, so setlistRunning() is called for 1 and 2 only.
        if (const int mode = vipDetailLayer::dragMode(c.dx)) vip->setlistRunning(mode);
        settle(0.5);
        if (c.page < 0) {
            EXPECT_EQ(vip->stripX(), static_cast<int>(-3 * 596 + c.dx)) << c.dx;
            continue;
        }
        EXPECT_EQ(vip->stripX(), -596 * c.page) << c.dx;
        // The marker has to stand on the dot of the page the strip stopped at, also when the page
        // only snapped back.
        EXPECT_EQ(node(vip, vipDetailLayer::kMarker)->getPosition().x,
                  node(vip, vipDetailLayer::kFirstDot + c.page)->getPosition().x)
            << c.dx;
    }
}

// Walks from the first page to the last and one step past each end. An arrow is hidden where there
// is no page to turn to, and its handler must hold the strip there too, since the test calls it
// directly.
TEST_F(VipPagesTest, TheArrowsStopAtBothEnds) {
    vipDetailLayer* vip = openAt(2);
    EXPECT_EQ(page(vip), 0);
    EXPECT_FALSE(node(vip, vipDetailLayer::kPreviousButton)->isVisible());
    EXPECT_TRUE(node(vip, vipDetailLayer::kNextButton)->isVisible());
    vip->onFrontVipBtnCall(nullptr, 0);  // before page 0: only the sound
    settle(0.5);
    EXPECT_EQ(page(vip), 0);
    EXPECT_EQ(played().back(), "music/ui/button.caf");
    // Nine turns lead from page 0 to page 9. Each is given time to finish, so that the next starts
    // from a page boundary.
    for (int i = 0; i < 9; ++i) {
        vip->onBackVipBtnCall(nullptr, 0);
        settle(0.5);
    }
    EXPECT_EQ(page(vip), 9);
    EXPECT_FALSE(node(vip, vipDetailLayer::kNextButton)->isVisible());
    EXPECT_TRUE(node(vip, vipDetailLayer::kPreviousButton)->isVisible());
    vip->onBackVipBtnCall(nullptr, 0);
    settle(0.5);
    EXPECT_EQ(page(vip), 9);
    vip->onFrontVipBtnCall(nullptr, 0);
    settle(0.5);
    // One step back from the end has to bring the next arrow into view again.
    EXPECT_EQ(page(vip), 8);
    EXPECT_TRUE(node(vip, vipDetailLayer::kNextButton)->isVisible());
}

// The frame shows one of two labels, never both: the recharge label while a further level exists,
// or the level label with the number given to open().
TEST_F(VipPagesTest, TheFrameShowsTheNextLevelOnlyWhereThereIsOne) {
    vipDetailLayer* vip = openAt(2, 0);
    EXPECT_EQ(text(node(vip, vipDetailLayer::kVipLevelLabel)), "2");
    EXPECT_TRUE(node(vip, vipDetailLayer::kNextRechargeLabel)->isVisible());
    // The number is read from the row after the player's own: level 2 looks at row 3, whose
    // next_lv is 4.
    EXPECT_EQ(text(node(vip, vipDetailLayer::kNextRechargeLabel)), "4");
    EXPECT_FALSE(node(vip, vipDetailLayer::kNextLevelLabel)->isVisible());
    RootLayer::getInstance()->dismissAllDialog();
    // Level 9 reaches row 10 and its -1, level 10 finds no row at all. Both must count as the top
    // and show the 6 passed to open().
    for (int top : {9, 10}) {  // row 10 says -1; there is no row 11
        vip = openAt(top, 6);
        EXPECT_FALSE(node(vip, vipDetailLayer::kNextRechargeLabel)->isVisible()) << top;
        EXPECT_TRUE(node(vip, vipDetailLayer::kNextLevelLabel)->isVisible());
        EXPECT_EQ(text(node(vip, vipDetailLayer::kNextLevelLabel)), "6");
        RootLayer::getInstance()->dismissAllDialog();
    }
}

// A page belongs to its own level and not to the player's: the player is at level 0, and the first
// page still shows level 1 with its 10 to recharge.
TEST_F(VipPagesTest, APageShowsItsLevelNumberAndDescriptionLines) {
    vipDetailLayer* vip = openAt(0);
    auto* first = dynamic_cast<VipCell*>(vip->getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first->root->getChildByTag(VipCell::kLevelLabel)), "1");
    EXPECT_EQ(text(first->root->getChildByTag(VipCell::kRechargeLabel)), "10");
    // Line labels start at tag 21 and their marks at 31. A line and its mark are shown together,
    // and those with no description row stay hidden, as tag 23 does.
    EXPECT_TRUE(first->root->getChildByTag(21)->isVisible());
    EXPECT_TRUE(first->root->getChildByTag(31)->isVisible());
    auto* last = dynamic_cast<CCLabelTTF*>(first->root->getChildByTag(22));
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(text(last), "More gold exchanges every day");
    // The last line is set 15 lower than its place in the scene. The ten-line test below finds the
    // same 15 on its tenth line.
    EXPECT_FLOAT_EQ(last->getPositionY(), 270 - 15);
    EXPECT_FALSE(first->root->getChildByTag(23)->isVisible());
    EXPECT_FLOAT_EQ(first->root->getChildByTag(VipCell::kMarker)->getPositionX(), 40);

    // Built by hand, without the table. A new object starts with one reference, and autorelease()
    // gives that one up so the cell is freed later.
    VipCell* second = new VipCell();
    second->autorelease();
    second->init(2);
    EXPECT_FALSE(second->root->getChildByTag(21)->isVisible()) << "no description rows";
    EXPECT_FLOAT_EQ(second->root->getChildByTag(VipCell::kMarker)->getPositionX(), 96);
    VipCell* tenth = new VipCell();
    tenth->autorelease();
    tenth->init(10);  // no node 20: the marker stays where the scene put it
    EXPECT_FLOAT_EQ(tenth->root->getChildByTag(VipCell::kMarker)->getPositionX(), 40);
}

// A page with room for ten lines, whose marks are text marks: the labels right after the
// last line's label.
std::string tenLinePage() {
    // Line tags run from 21 to 30 and mark tags from 31 to 40, so the tag after the last line is a
    // label too. An eleventh line written by tag alone would land in the first mark and replace
    // its asterisk.
    std::string xml = R"xml(<scene><node size="596,415" anchor="0,0">)xml";
    for (int i = 0; i < 10; ++i) {
        // Lines are 35 apart, from 380 down to 380 - 35 * 9 = 65.
        const std::string y = std::to_string(380 - 35 * i);
        xml += R"(<label tag=")" + std::to_string(31 + i) +
               R"(" text="*" font="Arial" fontSize="20" position="40,)" + y + R"(" visible="false"/>)";
        xml += R"(<label tag=")" + std::to_string(21 + i) +
               R"(" text="" font="Arial" fontSize="20" position="60,)" + y +
               R"(" anchor="0,0.5" visible="false"/>)";
    }
    return xml + "</node></scene>";
}

// Level 3 gets twelve descriptions on a page with ten labels. The first ten must be shown, the
// rest dropped with a log line, and the marks left untouched.
TEST_F(VipPagesTest, MoreDescriptionLinesThanThePageHoldsStopAtItsRoom) {
    // Ids 101 to 112 keep clear of the two description rows already in kRows.
    std::string rows = "insert into vipDescs_vipDescs (id, vip_lv, value, description) values ";
    for (int i = 1; i <= 12; ++i)
        rows += (i > 1 ? ", (" : "(") + std::to_string(100 + i) + ", 3, 0, 'line " + std::to_string(i) + "')";
    gameData(std::string(kRows) + rows + ";");
    // Replaces the page scene from SetUp(), so it must be installed before the cell that reads it
    // is made.
    installScene("vipdetail", tenLinePage());
    VipCell* page = new VipCell();
    page->autorelease();
    page->init(3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(text(page->root->getChildByTag(21 + i)), "line " + std::to_string(i + 1)) << i;
        EXPECT_TRUE(page->root->getChildByTag(31 + i)->isVisible()) << i;
        EXPECT_EQ(text(page->root->getChildByTag(31 + i)), "*") << "the marks keep their text: " << i;
    }
    auto* last = dynamic_cast<CCLabelTTF*>(page->root->getChildByTag(30));
    ASSERT_NE(last, nullptr);
    // The tenth line stands at 65 and is lowered by 15 to 50: the shift goes to the last line that
    // is shown, not to the twelfth in the table.
    EXPECT_FLOAT_EQ(last->getPositionY(), 380 - 35 * 9 - 15) << "the last line shown wraps";
    EXPECT_TRUE(logged("12 description lines, 10 shown"));
}

// The two buttons differ in reach: back removes the VIP pages alone, close empties the whole
// stack.
TEST_F(VipPagesTest, BackClosesThePagesAndCloseEveryDialog) {
    // A plain dialog underneath makes the difference visible, since without it both buttons would
    // leave an empty stack.
    RootLayer::getInstance()->addDialog(CCLayer::create(), true, true, 0, true);
    vipDetailLayer* vip = openAt(1);
    vip->onBackBtnCall(nullptr, 0);
    EXPECT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    vip = openAt(1);
    vip->onCloseBtnCall(nullptr, 0);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

}  // namespace
