/*
 * Exercises two additions to the table view: an offset that a cell carries and that shifts it from
 * the place its index gives it, and a scroll offset that a single reload applies in place of the
 * usual starting position. Each test puts a table fed by Cells on a Stage, changes these settings,
 * and then reloads or updates the table before comparing positions. Cell sizes and counts are
 * fixed, so the expected numbers follow from simple sums.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "cocos2d.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using widgettest::Stage;

namespace {

std::string str(const CCPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Equal cells that reuse what the table frees.
class Cells : public CCTableViewDataSource {
public:
    Cells(unsigned int count, CCSize size) : count(count), size(size) {}
    CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override { return size; }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override {
        // One node can stand for only one index at a time, so forced must be set just around the
        // update of a single index and cleared before a scroll or reload asks for several.
        if (forced) return forced;
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = new CCTableViewCell();
            // Gives up the reference that new created, so the cell lives on only if the table
            // retains it before the pool drains.
            cell->autorelease();
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }
    unsigned int count;
    CCSize size;
    CCTableViewCell* forced = nullptr;  // handed out for every index while set
};

// A 100 x 100 table at (0, 0).
CCTableView* makeTable(Cells* cells, CCScrollViewDirection direction) {
    CCTableView* table = CCTableView::create(cells, CCSizeMake(100, 100));
    table->setDirection(direction);
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->reloadData();
    return table;
}

TEST(CCTableViewAdditionsTest, ACellStandsItsAddPointAwayFromItsPlaceAlsoWhenReused) {
    Stage stage;
    Cells cells(20, CCSizeMake(100, 40));
    CCTableView* table = stage.add(makeTable(&cells, kCCScrollViewDirectionVertical));
    CCTableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(nullptr, cell);
    EXPECT_TRUE(cell->getAddPoint().equals(CCPointZero));
    // 20 cells of 40 make 800 points of content. Top-down, cell 0 takes the topmost 40, so its
    // origin lies at 800 - 40 = 760.
    const CCPoint stock0 = cell->getPosition();
    EXPECT_TRUE(stock0.equals(ccp(0, 760))) << str(stock0);

    cell->setAddPoint(ccp(0, 28));
    cells.forced = cell;
    table->updateCellAtIndex(0);  // frees the cell and takes it back
    cells.forced = nullptr;
    ASSERT_EQ(cell, table->cellAtIndex(0));
    EXPECT_TRUE(cell->getPosition().equals(stock0 + ccp(0, 28))) << str(cell->getPosition());

    // Scrolled away, the cell is reset and reused for a later index: the offset goes with it.
    table->setContentOffset(ccp(0, -400));
    // The window now spans content y 400 to 500, where indices 7 to 9 belong. The checks below
    // need the next index to be shown too, as its cell is the reference for the position.
    unsigned int reusedFor = cell->getIdx();
    ASSERT_NE(CC_INVALID_INDEX, reusedFor);
    ASSERT_NE(0u, reusedFor);
    EXPECT_TRUE(cell->getAddPoint().equals(ccp(0, 28)));
    CCTableViewCell* neighbour = table->cellAtIndex(reusedFor + 1);
    ASSERT_NE(nullptr, neighbour);
    EXPECT_TRUE(neighbour->getAddPoint().equals(CCPointZero));
    // Top-down: the next index stands 40 lower; this one 28 higher than its own place.
    EXPECT_TRUE(cell->getPosition().equals(neighbour->getPosition() + ccp(0, 40 + 28)))
        << str(cell->getPosition()) << " next to " << str(neighbour->getPosition());

    // Until it is given another.
    cell->setAddPoint(ccp(5, 0));
    cells.forced = cell;
    table->updateCellAtIndex(reusedFor);
    cells.forced = nullptr;
    CCTableViewCell* again = table->cellAtIndex(reusedFor);
    ASSERT_EQ(cell, again);
    // The new offset replaces the old one instead of adding to it: x moves by 5, and y is back at
    // the plain 40 above the neighbour.
    EXPECT_TRUE(again->getPosition().equals(neighbour->getPosition() + ccp(5, 40)))
        << str(again->getPosition());
}

TEST(CCTableViewAdditionsTest, TheFirstScrollOffsetAppliesOnceToTheNextReloadWithCells) {
    struct Case {
        const char* name;
        CCScrollViewDirection direction;
        unsigned int count;  // 10 cells of 40 make 400 points of content
        CCPoint wanted;
        // A scroll offset runs from view size minus content size up to 0, here 100 - 400 = -300 to
        // 0. Two cells make only 80 points: a horizontal table then rests at 0, a vertical one at
        // 100 - 80 = 20, which holds the content against the top.
        CCPoint offset;  // after the first reload
    } cases[] = {
        {"horizontal, within the bounds", kCCScrollViewDirectionHorizontal, 10, ccp(-150, 0), ccp(-150, 0)},
        {"horizontal, past the far end is clamped", kCCScrollViewDirectionHorizontal, 10, ccp(-1000, 0),
         ccp(-300, 0)},
        {"horizontal, before the start is clamped", kCCScrollViewDirectionHorizontal, 10, ccp(50, 20),
         ccp(0, 0)},
        {"horizontal, short content rests at the left", kCCScrollViewDirectionHorizontal, 2, ccp(-30, 0),
         ccp(0, 0)},
        {"vertical, within the bounds", kCCScrollViewDirectionVertical, 10, ccp(0, -120), ccp(0, -120)},
        {"vertical, below the bottom is clamped", kCCScrollViewDirectionVertical, 10, ccp(0, -900),
         ccp(0, -300)},
        {"vertical, short content rests at the top", kCCScrollViewDirectionVertical, 2, ccp(0, 0),
         ccp(0, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Cells cells(c.count, c.direction == kCCScrollViewDirectionHorizontal ? CCSizeMake(40, 100)
                                                                             : CCSizeMake(100, 40));
        CCTableView* table = stage.add(makeTable(&cells, c.direction));
        // makeTable has already reloaded with nothing armed, so this is the resting offset that
        // the last reload has to return to.
        const CCPoint stock = table->getContentOffset();
        table->setFistScrollStatus(true);
        table->setFirstScrollOffset(c.wanted);
        table->reloadData();
        EXPECT_TRUE(table->getContentOffset().fuzzyEquals(c.offset, 1e-3f)) << str(table->getContentOffset());
        // The reload clears the flag itself, which is what limits the offset to one use.
        EXPECT_FALSE(table->getFistScrollStatus());
        // The cells of the new range are shown.
        unsigned int shownCount = 0;
        // cellAtIndex gives null for an index that is not shown, so the sum is the number of cells
        // on view.
        for (unsigned int i = 0; i < c.count; ++i) shownCount += table->cellAtIndex(i) ? 1 : 0;
        EXPECT_GT(shownCount, 0u);
        // Once only: the next reload is stock again.
        table->reloadData();
        EXPECT_TRUE(table->getContentOffset().fuzzyEquals(stock, 1e-3f)) << str(table->getContentOffset());
    }
}

TEST(CCTableViewAdditionsTest, AnEmptyReloadKeepsTheFirstScrollArmedAndOffIsStock) {
    Stage stage;
    Cells cells(0, CCSizeMake(40, 100));
    CCTableView* table = stage.add(makeTable(&cells, kCCScrollViewDirectionHorizontal));
    table->setFistScrollStatus(true);
    table->setFirstScrollOffset(ccp(-100, 0));
    table->reloadData();
    // A reload without cells does not use up the request, so a list that is filled later still
    // opens at the wanted offset.
    EXPECT_TRUE(table->getFistScrollStatus());
    EXPECT_TRUE(table->getContentOffset().equals(CCPointZero));

    cells.count = 10;
    table->reloadData();
    EXPECT_TRUE(table->getContentOffset().equals(ccp(-100, 0))) << str(table->getContentOffset());
    EXPECT_FALSE(table->getFistScrollStatus());

    // Disarmed before the reload: the stored offset is not used.
    table->setFistScrollStatus(true);
    // The stored offset is still (-100, 0) at this point; the flag alone decides whether the
    // reload uses it.
    table->setFistScrollStatus(false);
    table->reloadData();
    EXPECT_TRUE(table->getContentOffset().equals(CCPointZero));
}

}  // namespace
