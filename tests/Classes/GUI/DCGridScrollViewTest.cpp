// The grid scroll view: its layout by type, its taps and selection, its owner callbacks, and
// what it does with an owner that misbehaves.
#include "DCGridScrollView.h"

#include "cocos2d.h"
#include "testing/TestDriver.h"
#include "testing/WidgetDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

// The engine's log lines while alive.
class LogLines {
public:
    // The captured list outlives each instance, so lines left by an earlier test are cleared
    // before the sink is set. The lambda captures nothing and reaches the list through the static
    // function.
    LogLines() {
        lines().clear();
        CCSetLogSink([](const std::string& line) { lines().push_back(line); });
    }
    // Sets the sink to null and does not bring back one that was set before, so two instances must
    // not overlap.
    ~LogLines() { CCSetLogSink(nullptr); }
    // Matches a part of a line, so a test need not know the whole wording.
    bool contains(const std::string& fragment) const {
        for (const std::string& line : lines()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    // A function-local static is built on first use and shared by all instances, which is what
    // lets the captureless sink write to it.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
};

// Used in failure messages, since a failed equals() alone would print only true or false.
std::string str(const CCPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// A cell of 60 x 60 points, smaller than its slot, so there are gaps between cells.
class Cell : public GridScrollViewItem {
public:
    // The cell is autoreleased, so whoever receives it must retain it, for example by adding it as
    // a child, to keep it past the current pool.
    static Cell* make() {
        Cell* cell = new Cell();
        cell->init();
        cell->setContentSize(CCSizeMake(60, 60));
        cell->autorelease();
        return cell;
    }
};

// An owner like the bag: a count, a fresh cell for every index asked, a journal of taps.
class Owner : public DCGridScrollViewDelegate {
public:
    explicit Owner(int count) : count(count) {}
    int NumberOfGridScrollView(DCGridScrollView*) override { return count; }
    // The index is noted before the refusal check, so refused indices appear in the journal too.
    // Returning 0 leaves *item untouched; returning 1 means a cell was handed over.
    int GridScrollViewAtIndex(DCGridScrollView*, int index, GridScrollViewItem** item) override {
        asked.push_back(index);
        if (nothingFor.count(index)) return 0;
        Cell* cell = Cell::make();
        if (preMarked.count(index)) cell->setIsSelected(true);
        *item = cell;
        return 1;
    }
    // The tap is noted before the grid is touched. Closing comes last because the grid may be
    // destroyed by it, and nothing uses it afterwards.
    void GridScrollViewDidSelectedItem(DCGridScrollView* grid, int index,
                                       DCGirdScrollViewActionType action) override {
        selected.push_back(index);
        actions.push_back(action);
        if (reloadOnSelect) grid->reloadData();
        if (closeOnSelect) grid->removeFromParentAndCleanup(true);
    }
    // Read anew on each call, so a test can change it and then call reloadData to imitate a list
    // that grew or shrank.
    int count;
    // Indices for which the owner supplies no cell.
    std::set<int> nothingFor;
    // Indices whose cells are already marked as selected when handed over.
    std::set<int> preMarked;
    bool reloadOnSelect = false;
    bool closeOnSelect = false;
    std::vector<int> asked;
    std::vector<int> selected;
    std::vector<int> actions;
};

// A 400 x 400 grid at (100, 100) of a running scene: slots of 100 x 100 with 4 x 4.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = CCScene::create();
        m_driver.runScene(m_scene);
    }
    // Init sets the type and the 4 x 4 slots before reloadData fills them. The owner is asked once
    // for each cell in this sequence, which the tests on the asked journal rely on. The owner is
    // passed as a plain pointer and must live as long as the grid uses it.
    DCGridScrollView* makeGrid(DCGridScrollViewDelegate* owner, _DCGridScrollViewScrollType type,
                               CCSize size = CCSizeMake(400, 400)) {
        DCGridScrollView* grid = DCGridScrollView::create(owner, size);
        grid->setPosition(ccp(100, 100));
        m_scene->addChild(grid);
        grid->Init(type, 4, 4);
        grid->reloadData();
        return grid;
    }
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value; a
    // missing cell is reported and the test goes on with the zero point.
    CCPoint centreOf(DCGridScrollView* grid, int index) {
        GridScrollViewItem* cell = grid->GetItemInCell(index);
        EXPECT_NE(nullptr, cell) << "no cell " << index;
        return cell ? headless::worldCentreOf(cell) : CCPointZero;
    }
    // Gives the index of each marked cell, in the order of the visible items, so one comparison
    // shows both a missing and a surplus mark.
    std::vector<int> marked(DCGridScrollView* grid) {
        std::vector<int> indices;
        for (CCObject* o : grid->getVisibleItems()->data()) {
            GridScrollViewItem* cell = static_cast<GridScrollViewItem*>(o);
            if (cell->getIsSelected()) indices.push_back(cell->m_index);
        }
        return indices;
    }
    headless::TestDriver m_driver;
    CCScene* m_scene = nullptr;
};

TEST_F(GridTest, AVerticalGridMakesEveryCellOfEveryRowWithTheFirstRowAtTheTop) {
    // Rows are rounded up and each is 100 high. For 22 items that is 6 rows: 24 cells, last index
    // 23, content height 600. With no items, -1 makes the expected list empty.
    struct Case {
        int count;
        int lastAsked;
        float contentHeight;
    } cases[] = {{10, 11, 300}, {16, 15, 400}, {20, 19, 500}, {22, 23, 600}, {0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Owner owner(c.count);
        DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
        std::vector<int> expected;
        for (int i = 0; i <= c.lastAsked; ++i) expected.push_back(i);
        // Ten items in 4 columns: 3 rows, so the owner is asked for two indices past its last.
        EXPECT_EQ(expected, owner.asked);
        // The padding cells past the last item count as visible items too.
        EXPECT_EQ(static_cast<unsigned int>(expected.size()), grid->getVisibleItems()->count());
        EXPECT_TRUE(grid->getContentSize().equals(CCSizeMake(400, c.contentHeight)));
        EXPECT_EQ(kCCScrollViewDirectionVertical, grid->getDirection());
        EXPECT_FALSE(grid->isPagingEnabled());
        // Without cells there is no position or mark to check.
        if (c.count == 0) {
            grid->removeFromParentAndCleanup(true);
            continue;
        }
        // Each cell is centred in its slot; the first row sits at the top of the view.
        EXPECT_TRUE(centreOf(grid, 0).equals(ccp(150, 450))) << str(centreOf(grid, 0));
        EXPECT_TRUE(centreOf(grid, 5).equals(ccp(250, 350))) << str(centreOf(grid, 5));
        GridScrollViewItem* cell = grid->GetItemInCell(5);
        // Positions are the cell's lower left corner in content coordinates, measured down from
        // the content's top. Cell 5 is in row 1, column 1: for a height of 300 the slot centre is
        // (150, 150), and half a cell less gives (120, 120).
        EXPECT_TRUE(cell->getPosition().equals(ccp(150 - 30, c.contentHeight - 150 - 30)))
            << str(cell->getPosition());
        EXPECT_EQ(grid->getContainer(), cell->getParent());
        // Before any tap, the first cell carries the mark.
        EXPECT_EQ(std::vector<int>{0}, marked(grid));
        // Removed so that the next case does not put its grid on top of this one, which still
        // points to this case's owner.
        grid->removeFromParentAndCleanup(true);
    }
}

TEST_F(GridTest, APagedGridLaysOutPagesSideBySideAndSnapsToThem) {
    Owner owner(24);  // 6 rows: two pages of 4 rows
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollHorizontalPages);
    EXPECT_TRUE(grid->isPagingEnabled());
    EXPECT_EQ(kCCScrollViewDirectionHorizontal, grid->getDirection());
    // Two pages, each as wide as the view: 2 x 400 = 800. The height stays that of one page.
    EXPECT_TRUE(grid->getContentSize().equals(CCSizeMake(800, 400)));
    EXPECT_EQ(24u, grid->getVisibleItems()->count());
    EXPECT_TRUE(grid->getContentOffset().equals(CCPointZero));
    // Index 21: row 5, column 1, so page 1, row 1 of the page.
    GridScrollViewItem* cell = grid->GetItemInCell(21);
    ASSERT_NE(nullptr, cell);
    // Page 1 starts at x = 400, and the rows count down from the top of each page, which gives
    // (520, 220).
    EXPECT_TRUE(cell->getPosition().equals(ccp(400 + 150 - 30, 400 - 150 - 30))) << str(cell->getPosition());

    int ends = 0;
    // Counts the end-of-scroll reports. It lives on the test's stack and outlasts the drag that
    // calls it.
    struct EndCounter {
        int* ends;
        void heard(DCGridScrollView*) { ++*ends; }
    } counter{&ends};
    grid->m_didEndScroll = newDelegate(&counter, &EndCounter::heard);
    // A fast drag to the left ends on the second page.
    m_driver.touchDown(ccp(300, 300));
    // The finger travels 62 points in all, far less than half of the 400 point page. Snapping to
    // the nearest page would return to the first, so it is the speed that carries the grid on.
    m_driver.touchMove(ccp(290, 300));
    m_driver.touchMove(ccp(250, 300));
    m_driver.touchMove(ccp(238, 300));
    m_driver.touchUp(ccp(238, 300));
    m_driver.advanceFrames(10);
    EXPECT_TRUE(grid->getContentOffset().equals(ccp(-400, 0))) << str(grid->getContentOffset());
    // The snap reports its end once, and the drag does not count as a tap on the cell it began on.
    EXPECT_EQ(1, ends);
    EXPECT_TRUE(owner.selected.empty());

    // reloadData goes back to the first page.
    grid->reloadData();
    EXPECT_TRUE(grid->getContentOffset().equals(CCPointZero));
}

TEST_F(GridTest, OnlyATapThatStaysStillOnACellSelectsIt) {
    // Cell 5 reaches 30 points from its centre. An offset of (29, -29) is just inside, 50 lies on
    // the border between two slots and 20 points past the cell, and 300 lands at x = 550, beyond
    // the view's right edge at 500.
    struct Case {
        const char* name;
        CCPoint down;  // relative to the centre of cell 5 (world (250, 350))
        // Offsets from the point where the finger went down, not from one move to the next.
        std::vector<CCPoint> moves;
        std::vector<int> selected;
    } cases[] = {
        {"a tap on a cell", ccp(0, 0), {}, {5}},
        {"a tap on the cell's edge", ccp(29, -29), {}, {5}},
        {"a tap that moves one point", ccp(0, 0), {ccp(1, 0)}, {}},
        {"a drag that comes back", ccp(0, 0), {ccp(0, 10), ccp(0, 0)}, {}},
        {"between cells", ccp(50, 0), {}, {}},
        {"outside the view", ccp(300, 0), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner(20);
        DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
        CCPoint centre = centreOf(grid, 5);
        m_driver.touchDown(centre + c.down);
        // The release happens where the last move ended, or at the touch-down point when there was
        // none, so lifting the finger adds no movement of its own.
        CCPoint at = centre + c.down;
        for (const CCPoint& m : c.moves) {
            at = centre + c.down + m;
            m_driver.touchMove(at);
        }
        m_driver.touchUp(at);
        EXPECT_EQ(c.selected, owner.selected);
        // Without a selection the grid must stay as it started: index 0 selected and cell 0
        // marked.
        EXPECT_EQ(c.selected.empty() ? 0 : c.selected.back(), grid->getSelectedIndex());
        EXPECT_EQ(c.selected.empty() ? std::vector<int>{0} : c.selected, marked(grid));
        grid->removeFromParentAndCleanup(true);
    }
}

TEST_F(GridTest, ATapMovesTheMarkPulsesTheCellAndReportsItAgainWhenRepeated) {
    Owner owner(20);
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
    // The release alone selects: no frame is advanced before the checks that follow.
    m_driver.tap(centreOf(grid, 6));
    EXPECT_EQ(std::vector<int>{6}, owner.selected);  // at once, before the pulse
    EXPECT_EQ(std::vector<int>{0}, owner.actions);
    EXPECT_EQ(std::vector<int>{6}, marked(grid));

    GridScrollViewItem* cell = grid->GetItemInCell(6);
    float largest = 0;
    // The peak can fall on any frame, so the largest scale over ten frames is kept. The pulse has
    // to reach kPulseScale and be back at 1 within them.
    for (int frame = 0; frame < 10; ++frame) {
        m_driver.advanceFrames(1);
        largest = std::max(largest, cell->getScale());
    }
    EXPECT_NEAR(DCGridScrollView::kPulseScale, largest, 1e-3f);
    EXPECT_FLOAT_EQ(1.0f, cell->getScale());

    // A tap on the cell already selected is reported again and pulses again, while the mark stays
    // where it is.
    m_driver.tap(centreOf(grid, 6));
    EXPECT_EQ((std::vector<int>{6, 6}), owner.selected);
    EXPECT_EQ(std::vector<int>{6}, marked(grid));
    // Three frames in, the second pulse is under way, so the scale is above 1; ten frames later it
    // has ended.
    m_driver.advanceFrames(3);
    EXPECT_GT(cell->getScale(), 1.0f);
    m_driver.advanceFrames(10);
    EXPECT_FLOAT_EQ(1.0f, cell->getScale());
}

// The owner builds new cells on each reload, so the selection can only be carried over by index.
// It is kept while it is below the item count and falls back to 0 otherwise.
TEST_F(GridTest, TheSelectionSurvivesAReloadByIndexAndGoesBackToTheFirstPastTheCount) {
    struct Case {
        const char* name;
        int tapped;
        int countAfter;
        int selectedAfter;
    } cases[] = {
        {"still in the list", 5, 20, 5},
        {"the list shrank below it", 9, 4, 0},
        {"now only a padding cell", 7, 6, 0},  // cells 0 to 7 exist, items 0 to 5
        {"the list is empty", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner(20);
        DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
        m_driver.tap(centreOf(grid, c.tapped));
        // A missed tap would leave index 0 and let the cases that expect 0 pass for the wrong
        // reason, so the test stops here.
        ASSERT_EQ(c.tapped, grid->getSelectedIndex());
        owner.count = c.countAfter;
        grid->reloadData();
        EXPECT_EQ(c.selectedAfter, grid->getSelectedIndex());
        std::vector<int> expected;
        // An empty list still reports index 0 but has no cell to mark.
        if (c.countAfter > 0) expected.push_back(c.selectedAfter);
        EXPECT_EQ(expected, marked(grid));
        grid->removeFromParentAndCleanup(true);
    }
}

TEST_F(GridTest, WithTapsLockedNothingIsSelectedOrReportedAndMarksStay) {
    Owner owner(8);
    owner.preMarked = {3};
    DCGridScrollView* grid = DCGridScrollView::create(&owner, CCSizeMake(400, 400));
    grid->setPosition(ccp(100, 100));
    m_scene->addChild(grid);
    grid->Init(DCGridScrollViewScrollVertical, 4, 4);
    // The lock has to come after Init, which clears it, and before reloadData, so that the first
    // cells are already made under it. That order is why makeGrid is not used here.
    grid->setClickLocked(true);
    grid->reloadData();
    // New cells keep the mark they came with; the selected index marks nothing.
    EXPECT_EQ(std::vector<int>{3}, marked(grid));
    m_driver.tap(centreOf(grid, 5));
    EXPECT_TRUE(owner.selected.empty());
    EXPECT_EQ(0, grid->getSelectedIndex());
    EXPECT_EQ(std::vector<int>{3}, marked(grid));

    // Init unlocks.
    grid->Init(DCGridScrollViewScrollVertical, 4, 4);
    EXPECT_FALSE(grid->isClickLocked());
    m_driver.tap(centreOf(grid, 5));
    EXPECT_EQ(std::vector<int>{5}, owner.selected);
}

TEST_F(GridTest, ANullCellFromTheOwnerLeavesItsSlotEmptyWithALogLine) {
    // Must exist before the grid is made, because the line is logged during the first reload.
    LogLines log;
    Owner owner(8);
    owner.nothingFor = {2};
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
    EXPECT_TRUE(log.contains("no cell for index 2"));
    // Seven of eight: the skipped slot does not shift the cells after it, so index 3 is still
    // found as index 3.
    EXPECT_EQ(7u, grid->getVisibleItems()->count());
    EXPECT_EQ(nullptr, grid->GetItemInCell(2));
    // The empty slot takes taps as empty space; its neighbours work.
    m_driver.tap(ccp(350, 450));
    EXPECT_TRUE(owner.selected.empty());
    m_driver.tap(centreOf(grid, 3));
    EXPECT_EQ(std::vector<int>{3}, owner.selected);
}

TEST_F(GridTest, WithoutADelegateTheCallbacksServeAndTapsDoNotPulse) {
    struct Callbacks {
        // The count is not returned but written to the grid's m_itemCount.
        void count(DCGridScrollView* grid) { grid->m_itemCount = 6; }
        // Here the grid makes the cell and the callback only fills it. Setting a size gives it an
        // area to tap.
        void fill(DCGridScrollView*, int index, GridScrollViewItem* cell) {
            filled.push_back(index);
            cell->setContentSize(CCSizeMake(60, 60));
        }
        void selected(DCGridScrollView*, int index, int action) {
            heard.push_back(index);
            actions.push_back(action);
        }
        std::vector<int> filled, heard, actions;
    } callbacks;
    DCGridScrollView* grid = DCGridScrollView::create(nullptr, CCSizeMake(400, 400));
    grid->setPosition(ccp(100, 100));
    m_scene->addChild(grid);
    // All three are connected before reloadData, which asks for the count and then fills the
    // cells.
    grid->m_numberOfItems = newDelegate(&callbacks, &Callbacks::count);
    grid->m_itemAtIndex = newDelegate(&callbacks, &Callbacks::fill);
    grid->m_didSelectItem = newDelegate(&callbacks, &Callbacks::selected);
    grid->Init(DCGridScrollViewScrollVertical, 4, 4);
    grid->reloadData();
    // Six items take two rows of four, so the callback is also asked to fill the padding cells 6
    // and 7, while the item count stays 6.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), callbacks.filled);
    EXPECT_EQ(6, grid->getItemCount());
    m_driver.tap(centreOf(grid, 4));
    EXPECT_EQ(std::vector<int>{4}, callbacks.heard);
    EXPECT_EQ(std::vector<int>{0}, callbacks.actions);
    // At this point in a pulse, a grid with a delegate shows a scale above 1; here it stays at
    // exactly 1.
    m_driver.advanceFrames(3);
    EXPECT_FLOAT_EQ(1.0f, grid->GetItemInCell(4)->getScale());
}

TEST_F(GridTest, ASingleRowTakesItsColumnsFromTheCountAndLeavesPlacingToTheOwner) {
    Owner owner(5);
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollSingleRow);
    // The 4 columns given to Init give way to the item count, so there is no padding: five items,
    // five cells.
    EXPECT_EQ(5, grid->getColumns());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), owner.asked);
    EXPECT_TRUE(grid->getContentSize().equals(CCSizeMake(400, 400)));
    EXPECT_EQ(kCCScrollViewDirectionHorizontal, grid->getDirection());
    // The owner left the cell at its default position, and the grid did not move it.
    EXPECT_TRUE(grid->GetItemInCell(3)->getPosition().equals(CCPointZero));

    // An empty row has no columns: no cells, nothing divided by zero.
    owner.count = 0;
    // Cleared so that the check below covers only the reload of the empty row.
    owner.asked.clear();
    grid->reloadData();
    EXPECT_EQ(0, grid->getColumns());
    EXPECT_TRUE(owner.asked.empty());
    EXPECT_EQ(0u, grid->getVisibleItems()->count());
}

// With a view of zero width, working out the page from the offset would divide by zero. Neither
// infinity nor NaN may reach a cell position or the scroll offset.
TEST_F(GridTest, AZeroSizePagedGridStaysFinite) {
    Owner owner(20);
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollHorizontalPages, CCSizeMake(0, 0));
    EXPECT_EQ(20u, grid->getVisibleItems()->count());
    // isfinite is false for both infinity and NaN, so one check covers both.
    for (CCObject* o : grid->getVisibleItems()->data()) {
        CCPoint p = static_cast<CCNode*>(o)->getPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << str(p);
    }
    // A touch exactly on the zero-size view rectangle ends with a page snap.
    m_driver.tap(ccp(100, 100));
    m_driver.advanceFrames(5);
    CCPoint offset = grid->getContentOffset();
    EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y)) << str(offset);
}

TEST_F(GridTest, TheGridServesAtPriorityOneAndSwallowsNothing) {
    // A screen below at the next priority claims every touch.
    struct Below : CCLayer {
        // Claims a touch wherever it lands, so the count shows directly whether a tap got past the
        // grid.
        bool ccTouchBegan(CCTouch*, CCEvent*) override {
            ++claims;
            return true;
        }
        int claims = 0;
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    // Mode and priority are set before touch is enabled, so the layer registers with them. In
    // cocos2d a lower number is served first, which puts this layer right after the grid.
    below->setTouchMode(kCCTouchesOneByOne);
    below->setTouchPriority(DCGridScrollView::kTouchPriority + 1);
    below->setTouchEnabled(true);
    m_scene->addChild(below);
    Owner owner(20);
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
    m_driver.tap(centreOf(grid, 5));
    // Both have to hear the same tap: the grid selects cell 5 and the layer below still gets its
    // claim.
    EXPECT_EQ(std::vector<int>{5}, owner.selected);
    EXPECT_EQ(1, below->claims);
}

TEST_F(GridTest, ALockedOffsetIgnoresTouchesAndPullsEveryScrollBack) {
    Owner owner(20);
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
    // Twenty items make content 500 high in a view of 400, so with the first row at the top the
    // offset is (0, -100). Scrolling to (0, 0) is therefore a real move that the lock has to undo.
    CCPoint start = grid->getContentOffset();
    grid->setOffsetLocked(true, start);
    grid->setScrollOffset(ccp(0, 0));
    EXPECT_TRUE(grid->getContentOffset().equals(start)) << str(grid->getContentOffset());
    // The lock covers taps as well as drags: nothing is selected and the offset does not change.
    m_driver.tap(centreOf(grid, 5));
    m_driver.drag(ccp(300, 300), ccp(300, 360));
    EXPECT_TRUE(owner.selected.empty());
    EXPECT_TRUE(grid->getContentOffset().equals(start));

    // Once unlocked, the same call that was pulled back before takes effect.
    grid->setOffsetLocked(false, start);
    grid->setScrollOffset(ccp(0, 0));
    EXPECT_TRUE(grid->getContentOffset().equals(ccp(0, 0)));
}

// The handler runs in the middle of the grid's own touch handling, so the grid has to cope with
// its cells being replaced, or with being removed itself, before the call returns.
TEST_F(GridTest, TheOwnerMayReloadOrCloseTheGridFromItsSelectionHandler) {
    Owner owner(20);
    owner.reloadOnSelect = true;
    DCGridScrollView* grid = makeGrid(&owner, DCGridScrollViewScrollVertical);
    m_driver.tap(centreOf(grid, 6));
    EXPECT_EQ(std::vector<int>{6}, owner.selected);
    // The mark sits on the new cell 6, since the tapped one was replaced during the reload.
    EXPECT_EQ(std::vector<int>{6}, marked(grid));
    // Gives a pulse started by the tap time to run out after its cell was replaced.
    m_driver.advanceFrames(10);

    owner.reloadOnSelect = false;
    owner.closeOnSelect = true;
    m_driver.tap(centreOf(grid, 2));
    EXPECT_EQ((std::vector<int>{6, 2}), owner.selected);
    // Frames run on after the grid is gone, so an action or callback that still used it would have
    // its chance to show.
    m_driver.advanceFrames(10);
    // The grid was the scene's only child.
    EXPECT_EQ(0u, m_scene->getChildrenCount());
}

}  // namespace
