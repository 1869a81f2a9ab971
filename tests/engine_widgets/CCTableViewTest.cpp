/*
 * Tests the table view from the outside: which cells it shows and where, how it reuses their
 * nodes, how touches become delegate calls, and how it follows a data source that changes or gives
 * nothing. Rows plays both data source and delegate and records what the table asks and reports,
 * while shown reads the visible indices from the container. Most tests build the table with
 * makeTable, put it on a Stage, then scroll, edit or touch it and compare the records. The data
 * source's count has to be changed before the table is told about an edit, because the table reads
 * the new count during that call. OffsetTable checks at the end that a subclass can alter
 * placement and the opening offset through overrides.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestSupport.h"
#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "testing/WidgetDriver.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Stage;

namespace {

// A list of equal cells that reuses what the table frees, as the game's screens do, and
// journals what the table tells it.
class Rows : public CCTableViewDataSource, public CCTableViewDelegate {
public:
    Rows(unsigned int count, CCSize size) : count(count), size(size) {}

    CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override { return size; }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
        // Recorded before the giveNothing check, so a request that gets no cell is journalled as
        // well.
        asked.push_back(idx);
        if (giveNothing) return nullptr;
        // The free list is tried first and a node is made only when it is empty, so created counts
        // real allocations and shows whether scrolling reuses cells.
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = new CCTableViewCell();
            cell->autorelease();
            ++created;
        }
        // A reused cell still carries what its former index put on it, so children are cleared and
        // the tag is set anew each time.
        cell->removeAllChildren();
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override { note("hi", cell); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override { note("lo", cell); }
    void tableCellWillRecycle(CCTableView*, CCTableViewCell* cell) override {
        ++recycled;
        (void)cell;
    }
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }

    void note(const char* what, CCTableViewCell* cell) {
        // The entry reads the index from the cell at the time of the call, for example "hi:1". A
        // cell that has already been freed would give the invalid index instead.
        journal.push_back(std::string(what) + ":" + std::to_string(cell->getIdx()));
    }

    unsigned int count;
    CCSize size;
    bool giveNothing = false;
    int created = 0;
    int recycled = 0;
    int scrolls = 0;
    int zooms = 0;
    std::vector<unsigned int> asked;
    std::vector<std::string> journal;
};

// Indices of the cells that are children of the table's container, ascending.
std::vector<unsigned int> shown(CCTableView* table) {
    std::vector<unsigned int> indices;
    for (CCObject* o : table->getContainer()->getChildren()->data()) {
        // The cast skips children that are not cells. Freed cells have no parent, so they do not
        // turn up here either.
        if (CCTableViewCell* cell = dynamic_cast<CCTableViewCell*>(o)) indices.push_back(cell->getIdx());
    }
    // Reuse mixes the order of the children, so the indices are sorted to be comparable with a
    // fixed list.
    std::sort(indices.begin(), indices.end());
    return indices;
}

// A 100 x 100 table at (100, 100).
CCTableView* makeTable(Rows* rows, CCScrollViewDirection direction, CCTableViewVerticalFillOrder order) {
    CCTableView* table = CCTableView::create(rows, CCSizeMake(100, 100));
    // The view covers screen points 100 to 200 on both axes. A touch is turned into a content
    // point by taking away 100 and then the scroll offset.
    table->setPosition(ccp(100, 100));
    table->setDirection(direction);
    table->setVerticalFillOrder(order);
    table->setDelegate(rows);
    table->reloadData();
    return table;
}

typedef std::vector<unsigned int> Indices;

TEST(CCTableViewTest, CellsAreLaidOutByDirectionAndFillOrder) {
    struct Case {
        const char* name;
        CCScrollViewDirection direction;
        CCTableViewVerticalFillOrder order;
        CCSize cell;
        CCPoint offset;  // after the reload
        Indices visible;
        // Ten cells of 40 make 400 points. The vertical window is content y 300 to 400: top-down,
        // cell 0 sits at 400 - 40 = 360; bottom-up, cell 7 sits at 7 x 40 = 280 and shows only its
        // upper half. Horizontal cells are 60 tall in a view of 100, so the top edge puts them at
        // y 40.
        CCPoint firstShown;  // position of the lowest shown index
    } cases[] = {
        {"vertical top-down starts at the top with cell 0",
         kCCScrollViewDirectionVertical,
         kCCTableViewFillTopDown,
         CCSizeMake(100, 40),
         ccp(0, -300),
         {0, 1, 2},
         ccp(0, 360)},
        {"vertical bottom-up also starts at the top, with the last cells",
         kCCScrollViewDirectionVertical,
         kCCTableViewFillBottomUp,
         CCSizeMake(100, 40),
         ccp(0, -300),
         {7, 8, 9},
         ccp(0, 280)},
        {"horizontal top-down: cells against the top edge",
         kCCScrollViewDirectionHorizontal,
         kCCTableViewFillTopDown,
         CCSizeMake(40, 60),
         ccp(0, 0),
         {0, 1, 2},
         ccp(0, 40)},
        {"horizontal bottom-up: cells on the bottom edge",
         kCCScrollViewDirectionHorizontal,
         kCCTableViewFillBottomUp,
         CCSizeMake(40, 60),
         ccp(0, 0),
         {0, 1, 2},
         ccp(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Rows rows(10, c.cell);
        CCTableView* table = stage.add(makeTable(&rows, c.direction, c.order));
        EXPECT_TRUE(table->getContentOffset().fuzzyEquals(c.offset, 1e-3f));
        EXPECT_EQ(c.visible, shown(table));
        CCTableViewCell* first = table->cellAtIndex(c.visible.front());
        ASSERT_NE(nullptr, first);
        EXPECT_TRUE(first->getPosition().fuzzyEquals(c.firstShown, 1e-3f))
            << first->getPosition().x << "," << first->getPosition().y;
        EXPECT_TRUE(first->getAnchorPoint().equals(CCPointZero));
        bool vertical = c.direction == kCCScrollViewDirectionVertical;
        // Content grows only along the scroll direction; across it the size is that of the view,
        // even when the cells are smaller, as with the 60-point cells.
        EXPECT_TRUE(table->getContentSize().equals(vertical ? CCSizeMake(100, 400) : CCSizeMake(400, 100)));
    }
}

TEST(CCTableViewTest, OnlyVisibleCellsAreChildrenAndFreedCellsAreReusedOldestFirst) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    ASSERT_EQ((Indices{0, 1, 2}), shown(table));
    // Taken as a baseline after the first reload, so the later check is about scrolling alone and
    // does not depend on how many nodes the set-up made.
    int createdAtStart = rows.created;
    CCTableViewCell* cell0 = table->cellAtIndex(0);
    CCTableViewCell* cell1 = table->cellAtIndex(1);
    CCTableViewCell* cell2 = table->cellAtIndex(2);

    // 40 points down the list: cell 0 leaves, cell 3 comes in on cell 0's node.
    table->setContentOffset(ccp(0, -260));
    // The window is now 260 to 360. Cell 0 starts at 360 and only touches it, while cell 3 covers
    // 240 to 280 and comes in.
    EXPECT_EQ((Indices{1, 2, 3}), shown(table));
    EXPECT_EQ(cell0, table->cellAtIndex(3));
    EXPECT_EQ(nullptr, table->cellAtIndex(0));

    // A jump frees 1, 2 and 3 in that order and reuses them in that order. A cell that only
    // touches the window's edge (4 ends where the window starts) is not shown.
    table->setContentOffset(ccp(0, -100));
    // The window is now 100 to 200: cell 5 covers 160 to 200, cell 6 covers 120 to 160 and cell 7
    // covers 80 to 120.
    EXPECT_EQ((Indices{5, 6, 7}), shown(table));
    EXPECT_EQ(cell1, table->cellAtIndex(5));
    EXPECT_EQ(cell2, table->cellAtIndex(6));
    // Index 3 was held by the node that began as cell 0. It was freed last of the three, so it
    // serves the last new index.
    EXPECT_EQ(cell0, table->cellAtIndex(7));
    EXPECT_EQ(createdAtStart, rows.created);
    EXPECT_EQ(0u, table->freeCellCount());
    EXPECT_EQ(3u, table->getContainer()->getChildrenCount());

    // Back at the top with a shorter list: the spare cell waits in the free list.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ((Indices{0, 1}), shown(table));
    // Three nodes were in use and the shorter list takes two, which leaves one over.
    EXPECT_EQ(1u, table->freeCellCount());
    CCTableViewCell* spare = table->dequeueCell();
    ASSERT_NE(nullptr, spare);
    // A freed cell loses its index and its parent, so a data source gets it detached. Its own
    // content is another matter, which is why Rows clears the children.
    EXPECT_EQ(CC_INVALID_INDEX, spare->getIdx());
    EXPECT_EQ(nullptr, spare->getParent());
    // Taking a cell removes it from the free list, so the only spare can be handed out once.
    EXPECT_EQ(nullptr, table->dequeueCell());
}

TEST(CCTableViewTest, ATapTouchesACellOnlyWhenTheFingerDidNotDrag) {
    // The content is 90 points tall and rests at offset 10, so it covers screen y 110 to 200. Cell
    // 1 is content 30 to 60, that is screen 140 to 170, with its middle at 155.
    const CCPoint cell1 = ccp(150, 155);  // the middle of cell 1
    struct Case {
        const char* name;
        CCPoint down;
        CCPoint lift;
        bool hidden;
        // The highlight goes on at touch down and is taken off before the touch is reported. A
        // drag ends the highlight without a touched entry, and a point without a cell leaves the
        // journal empty.
        std::vector<std::string> journal;
    } cases[] = {
        {"tap", cell1, cell1, false, {"hi:1", "lo:1", "touched:1"}},
        {"jitter below the threshold",
         cell1,
         cell1 + ccp(0, kCCScrollViewDragThreshold - 1),
         false,
         {"hi:1", "lo:1", "touched:1"}},
        {"a drag", cell1, cell1 + ccp(0, kCCScrollViewDragThreshold + 13), false, {"hi:1", "lo:1"}},
        {"below the last cell", ccp(150, 105), ccp(150, 105), false, {}},
        {"hidden table", cell1, cell1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        // Content of 3 x 30 = 90 points: the bottom 10 points of the view hold no cell.
        Rows rows(3, CCSizeMake(100, 30));
        CCTableView* table =
            stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
        // Hidden only after the reload, so the cells exist and it is visibility alone that keeps
        // the touch from them.
        table->setVisible(!c.hidden);
        stage.driver().touchDown(c.down);
        // A move is sent only when the finger lifts somewhere else, so the plain tap cases consist
        // of down and up alone.
        if (!c.down.equals(c.lift)) {
            stage.driver().touchMove(c.lift);
            stage.driver().advanceFrames(1);
        }
        stage.driver().touchUp(c.lift);
        EXPECT_EQ(c.journal, rows.journal);
    }
}

TEST(CCTableViewTest, ASecondFingerOrACancelTouchesNothing) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    // Screen y 180 is content y 180 - 100 + 300 = 380, the middle of cell 0, which covers 360 to
    // 400.
    stage.driver().touchDown(ccp(150, 180), 1);
    stage.driver().touchDown(ccp(150, 120), 2);
    stage.driver().touchUp(ccp(150, 120), 2);
    stage.driver().touchUp(ccp(150, 180), 1);
    stage.driver().touchDown(ccp(150, 180));
    stage.driver().touchCancel(ccp(150, 180));
    // The first pair comes from the two-finger sequence, the second from the cancel. Each
    // highlight is matched by an unhighlight, so no cell stays lit although none was touched.
    EXPECT_EQ((std::vector<std::string>{"hi:0", "lo:0", "hi:0", "lo:0"}), rows.journal);
    // The driver's helper finds shown cells only.
    EXPECT_TRUE(headless::tapTableCell(stage.driver(), table, 2));
    EXPECT_FALSE(headless::tapTableCell(stage.driver(), table, 9));
    EXPECT_EQ("touched:2", rows.journal.back());
}

TEST(CCTableViewTest, ATapOnAHorizontalTableFindsTheCellAlongX) {
    Stage stage;
    Rows rows(10, CCSizeMake(40, 100));
    CCTableView* table =
        stage.add(makeTable(&rows, kCCScrollViewDirectionHorizontal, kCCTableViewFillTopDown));
    table->setContentOffset(ccp(-50, 0));
    // The sum is 150 - 100 + 50 = 100, and cell 2 covers 80 to 120 along x.
    stage.driver().tap(ccp(150, 150));  // content x 100: cell 2
    EXPECT_EQ("touched:2", rows.journal.back());
}

TEST(CCTableViewTest, ReloadDataAsksAgainAndScrollsBackToTheStart) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    table->setContentOffset(ccp(0, -100));
    // The journal and the counter are cleared so that the checks see the effect of this one reload
    // and not that of the set-up and the scroll.
    rows.asked.clear();
    rows.recycled = 0;
    rows.count = 5;
    table->reloadData();
    // The three cells on view, 5 to 7, are each reported to the delegate once as they are freed.
    EXPECT_EQ(3, rows.recycled);
    // Five cells make 200 points, so the top is at 100 - 200 = -100. That happens to equal the
    // offset set before; the shown indices prove that the table is at the start of the list.
    EXPECT_TRUE(table->getContentOffset().fuzzyEquals(ccp(0, -100), 1e-3f));  // the top of 200 points
    EXPECT_EQ((Indices{0, 1, 2}), shown(table));
    EXPECT_EQ((Indices{0, 1, 2}), rows.asked);
    EXPECT_TRUE(table->getContentSize().equals(CCSizeMake(100, 200)));

    // A new fill order reloads a table that shows cells.
    table->setVerticalFillOrder(kCCTableViewFillBottomUp);
    // The window is content y 100 to 200. Counted from the bottom, cell 2 covers 80 to 120, so
    // indices 2 to 4 are shown.
    EXPECT_EQ((Indices{2, 3, 4}), shown(table));
    EXPECT_TRUE(table->cellAtIndex(2)->getPosition().fuzzyEquals(ccp(0, 80), 1e-3f));
}

TEST(CCTableViewTest, UpdateInsertAndRemoveFollowTheDataSource) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    CCTableViewCell* old1 = table->cellAtIndex(1);

    rows.asked.clear();
    table->updateCellAtIndex(1);
    // An update asks for the one index and leaves the other shown cells alone.
    EXPECT_EQ((Indices{1}), rows.asked);
    EXPECT_EQ(old1, table->cellAtIndex(1));  // freed and handed straight back
    EXPECT_EQ((Indices{0, 1, 2}), shown(table));

    // A row appears at 2 (the offset stays, so the window now shows rows 1 to 3): the cell
    // of old row 2 moves on to index 3, row 0 leaves the window and its cell serves row 2.
    CCTableViewCell* old0 = table->cellAtIndex(0);
    CCTableViewCell* old2 = table->cellAtIndex(2);
    // The count is raised before the call, because the table takes the new content height from the
    // data source: 11 x 40 = 440.
    rows.count = 11;
    table->insertCellAtIndex(2);
    EXPECT_TRUE(table->getContentSize().equals(CCSizeMake(100, 440)));
    EXPECT_EQ((Indices{1, 2, 3}), shown(table));
    EXPECT_EQ(old1, table->cellAtIndex(1));
    // In the taller list row 0 covers 400 to 440 and only touches the window of 300 to 400, so its
    // node is free for the new row.
    EXPECT_EQ(old0, table->cellAtIndex(2));
    EXPECT_EQ(old2, table->cellAtIndex(3));
    // Every shown cell stands where its index belongs in the taller list.
    EXPECT_TRUE(table->cellAtIndex(1)->getPosition().fuzzyEquals(ccp(0, 440 - 80), 1e-3f));
    EXPECT_TRUE(table->cellAtIndex(3)->getPosition().fuzzyEquals(ccp(0, 440 - 160), 1e-3f));

    // Row 2 goes again: the cells after it move back, row 0 comes back into the window.
    rows.count = 10;
    table->removeCellAtIndex(2);
    EXPECT_TRUE(table->getContentSize().equals(CCSizeMake(100, 400)));
    EXPECT_EQ((Indices{0, 1, 2}), shown(table));
    // This node served the removed row 2, was freed with it and now shows row 0.
    EXPECT_EQ(old0, table->cellAtIndex(0));
    EXPECT_EQ(old1, table->cellAtIndex(1));
    EXPECT_EQ(old2, table->cellAtIndex(2));
    EXPECT_TRUE(table->cellAtIndex(0)->getPosition().fuzzyEquals(ccp(0, 360), 1e-3f));

    // Indices past the end are ignored.
    rows.asked.clear();
    // With ten rows the last index is 9, so 10 is the first one outside the list. The empty
    // journal shows that the data source is not even asked.
    table->updateCellAtIndex(10);
    table->insertCellAtIndex(10);
    table->removeCellAtIndex(10);
    table->updateCellAtIndex(CC_INVALID_INDEX);
    EXPECT_TRUE(rows.asked.empty());
    EXPECT_EQ((Indices{0, 1, 2}), shown(table));
}

TEST(CCTableViewTest, BadDataSourcesGiveLogLinesNotCrashes) {
    // Has to exist before the first table is made, since creating a table without a data source
    // already logs.
    enginetest::LogCapture log;
    Stage stage;
    CCTableView* empty = stage.add(CCTableView::create(nullptr, CCSizeMake(100, 100)));
    EXPECT_TRUE(log.contains("no data source"));
    empty->reloadData();
    empty->updateCellAtIndex(0);
    // Moved away from the place makeTable uses, so the tap at (350, 350) hits the middle of this
    // empty table.
    empty->setPosition(ccp(300, 300));
    stage.driver().tap(ccp(350, 350));
    EXPECT_TRUE(shown(empty).empty());

    Rows rows(10, CCSizeMake(100, 40));
    rows.giveNothing = true;
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    EXPECT_TRUE(log.contains("gave no cell for index 0"));
    EXPECT_TRUE(shown(table).empty());

    // A list that shrinks without a reload is followed at the next scroll.
    rows.giveNothing = false;
    table->reloadData();
    rows.count = 2;
    table->setContentOffset(ccp(0, -250));
    // Cells for rows that are gone must not stay on view. The loop accepts an empty window as
    // well, so it only limits which indices may appear.
    for (unsigned int idx : shown(table)) EXPECT_LT(idx, 2u);
    stage.driver().tap(ccp(150, 150));
}

TEST(CCTableViewTest, TheTableDelegateHearsScrollAndZoomReports) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&rows, kCCScrollViewDirectionVertical, kCCTableViewFillTopDown));
    // The table is the scroll view's own delegate and passes the reports on to Rows. The qualified
    // call asks the base class for its delegate rather than the table for the one set by
    // makeTable.
    EXPECT_EQ(table, static_cast<CCScrollView*>(table)->CCScrollView::getDelegate());
    // Reset because building and placing the table may already have scrolled it; exactly one
    // report is expected for one change of offset.
    rows.scrolls = 0;
    table->setContentOffset(ccp(0, -200));
    EXPECT_EQ(1, rows.scrolls);
    // The upper limit is raised first so that a scale of 2 lies within it.
    table->setMaxScale(2);
    table->setZoomScale(2);
    EXPECT_EQ(1, rows.zooms);
}

// A table that lifts cells by an offset of their own and opens at a chosen offset once,
// built only from the extension points.
class OffsetTable : public CCTableView {
public:
    static OffsetTable* create(CCTableViewDataSource* source) {
        OffsetTable* table = new OffsetTable();
        table->initWithViewSize(CCSizeMake(100, 100));
        table->autorelease();
        // Set last, on a table that is fully initialised. The first cells are expected from the
        // reloadData call that the test makes after its settings.
        table->setDataSource(source);
        return table;
    }
    CCPoint lift;
    bool firstScrollPending = false;
    CCPoint firstOffset;

protected:
    CCPoint cellPositionForIndex(unsigned int idx, CCTableViewCell* cell) override {
        // Builds on the base result, so direction and fill order keep working and only the shift
        // is added.
        return CCTableView::cellPositionForIndex(idx, cell) + lift;
    }
    void didReloadData(unsigned int cellCount) override {
        // An empty reload leaves the request pending until there are cells to scroll to.
        if (!firstScrollPending || cellCount == 0) return;
        // Cleared before scrolling, so a reload set off by the scroll would not apply the offset
        // again.
        firstScrollPending = false;
        setContentOffset(firstOffset);
    }
};

TEST(CCTableViewTest, ASubclassCanMoveCellsAndOpenAtAnOffsetThroughTheExtensionPoints) {
    Stage stage;
    Rows rows(10, CCSizeMake(100, 40));
    OffsetTable* table = stage.add(OffsetTable::create(&rows));
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->lift = ccp(0, 28);
    table->firstScrollPending = true;
    table->firstOffset = ccp(0, -100);
    table->reloadData();
    EXPECT_TRUE(table->getContentOffset().fuzzyEquals(ccp(0, -100), 1e-3f));
    // Which cells are shown is decided by their places without the lift. Cell 8 would reach from
    // 68 to 108 when lifted, into the window of 100 to 200, yet it is not shown.
    EXPECT_EQ((Indices{5, 6, 7}), shown(table));
    // Cell 5 belongs at 400 - 6 x 40 = 160 and stands 28 higher.
    EXPECT_TRUE(table->cellAtIndex(5)->getPosition().fuzzyEquals(ccp(0, 160 + 28), 1e-3f));
    table->reloadData();
    // The request was used up by the first reload, so this one goes to the top, 100 - 400 = -300,
    // while the lift still applies.
    EXPECT_TRUE(table->getContentOffset().fuzzyEquals(ccp(0, -300), 1e-3f));
    EXPECT_TRUE(table->cellAtIndex(0)->getPosition().fuzzyEquals(ccp(0, 360 + 28), 1e-3f));
}

}  // namespace
