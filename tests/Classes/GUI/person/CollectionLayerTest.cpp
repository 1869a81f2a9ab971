// The collection album: grouping by stars and grades, counts, greyed entries, the grid's
// arithmetic and which entry a tap opens.
#include "CollectionLayer.h"
#include "ObjectdetailLayer.h"
#include "PersonTestSupport.h"

#include "extensions/GUI/CCControlExtension/CCControlButton.h"

namespace {

using namespace cocos2d;

// The album is built straight from a reply made by hand, so these tests need no request to the
// server.
class CollectionLayerTest : public persontest::PersonTest {
protected:
    // Hero 5 gets seven stars to fall outside the groups, and id 11 is left out on purpose: the
    // grid test lists it as an entry without a row.
    std::string extraRows() const override {
        return "insert into heros_heros (id, name, star) values (5, 'Odd', 7), (6, 'Six', 3), (7, 'Seven', "
               "3),"
               " (8, 'Eight', 2), (9, 'Nine', 1), (10, 'Ten', 1), (13, 'Thirteen', 2), (14, 'Fourteen', 2),"
               " (15, 'Fifteen', 2);\n";
    }
    // Status 0 is an entry not yet collected. Both 1 and 2 count as collected, as the count in the
    // first test shows.
    static void add(google::protobuf::RepeatedPtrField<CollectionItemStatus>* list, int id, int status) {
        CollectionItemStatus* s = list->Add();
        s->set_targetid(id);
        s->set_status(status);
    }
    // Returns null when the album can't be created, and then puts nothing on the dialog stack.
    CollectionLayer* open(const GetCollectionResp& reply) {
        CollectionLayer* album = CollectionLayer::create(reply);
        if (album) RootLayer::getInstance()->addDialog(album, true, true, 2, true);
        return album;
    }
};

TEST_F(CollectionLayerTest, GroupsByStarsAndGradesAndCountsTheCollected) {
    GetCollectionResp reply;
    auto* heroes = reply.mutable_robotstatus();
    // The entries are added out of star order, so the checks below can tell sorting from plain
    // reply order.
    add(heroes, 6, 1);                          // 3 stars
    add(heroes, 1, 0);                          // 5 stars
    add(heroes, 7, 2);                          // 3 stars
    add(heroes, 5, 1);                          // 7 stars: in no group
    add(heroes, 77, 1);                         // no such hero
    add(reply.mutable_equipstatus(), 1003, 1);  // grade 1
    add(reply.mutable_equipstatus(), 1002, 0);  // grade 2
    CollectionLayer* album = open(reply);
    ASSERT_NE(album, nullptr);
    // Five heroes went in and three are left: the one with seven stars and the one without a row
    // are dropped from the list and from the total as well.
    ASSERT_EQ(album->heroEntries.size(), 3u);
    EXPECT_EQ(album->heroEntries[0]->row._id, 1) << "five stars first";
    EXPECT_EQ(album->heroEntries[1]->row._id, 6);
    EXPECT_EQ(album->heroEntries[2]->row._id, 7) << "then reply order";
    // Heroes 6 and 7 have a status other than 0 and hero 1 has 0, hence two of three.
    EXPECT_EQ(widgettest::text(album->countLabel), "2/3");
    ASSERT_EQ(album->equipEntries.size(), 2u);
    // Grade 2 comes before grade 1, although the reply names the grade 1 piece first.
    EXPECT_EQ(album->equipEntries[0]->row.id, 1002);
    ASSERT_TRUE(tap(album->equipTab));
    EXPECT_EQ(widgettest::text(album->countLabel), "1/2");
    EXPECT_EQ(widgettest::text(album->captionLabel), "已收集装备：");
    EXPECT_FALSE(album->equipTab->isEnabled());
    EXPECT_TRUE(album->equipTable->isVisible());
    EXPECT_FALSE(album->heroTable->isVisible());
}

TEST_F(CollectionLayerTest, TheGridAndTheTappedEntry) {
    GetCollectionResp reply;
    // Thirteen ids, of which 11 is dropped. The remaining 12 fill exactly two rows of six, so
    // there is no half-filled row.
    const int ids[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 13, 14, 15, 11};
    for (int id : ids) add(reply.mutable_robotstatus(), id, 1);
    CollectionLayer* album = open(reply);
    ASSERT_EQ(album->perRow, 6) << "960 wide";
    EXPECT_FLOAT_EQ(album->heroTable->getPositionX(), 0);
    EXPECT_EQ(album->heroEntries.size(), 12u) << "id 11 has no row";
    EXPECT_EQ(album->numberOfCellsInTableView(album->heroTable), 2u);
    // The entry is row times 6 plus the column, which is x divided by 160. Row 1 at x 325 is
    // column 2 and so entry 8, and x 959 is column 5 and entry 11. Rows 2 and -1 don't exist, x -5
    // still counts as column 0, and x 961 would be a seventh column.
    struct Case {
        int row;
        float x;
        int entry;
    } cases[] = {{1, 2 * 160 + 5, 8}, {0, 0, 0},   {1, 5 * 160 + 159, 11}, {2, 10, -1}, {-1, 10, -1},
                 {0, -5, 0},          {0, 961, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(album->entryAt(c.row, c.x), c.entry);
    }
    // An empty reply: no cells, counts of 0.
    RootLayer::getInstance()->dismissAllDialog();
    CollectionLayer* empty = open(GetCollectionResp());
    EXPECT_EQ(empty->numberOfCellsInTableView(empty->heroTable), 0u);
    EXPECT_EQ(widgettest::text(empty->countLabel), "0/0");
    EXPECT_EQ(empty->entryAt(0, 10), -1);
}

TEST_F(CollectionLayerTest, ATapOnAnIconHandsTheEntryOver) {
    GetCollectionResp reply;
    add(reply.mutable_robotstatus(), 1, 0);
    add(reply.mutable_robotstatus(), 2, 1);
    CollectionLayer* album = open(reply);
    // The row is handed over by a direct call and the column comes from the tap that follows.
    // Together they pick the entry.
    album->tableCellTouched(album->heroTable, album->heroTable->cellAtIndex(0));
    ASSERT_EQ(album->chosenCell, 0);
    // 240 is the middle of the second column, which holds hero 2. The top of the grid lies 435
    // above bottomHeight, so 80 below it is inside the first row.
    driver.tap(CCPoint(160 + 80, album->bottomHeight + 435 - 80));
    auto* details = clienttest::findNode<ObjectdetailLayer>(RootLayer::getInstance()->getTipContainer());
    ASSERT_NE(details, nullptr) << allLogs();
    EXPECT_EQ(details->getType(), 1);
    EXPECT_EQ(widgettest::text(details->getSceneRoot()->getChildByTag(ObjectdetailLayer::kNameTag)),
              "Paladin");
    // The row is forgotten once it has been used, so that a later tap can't pair with it.
    EXPECT_EQ(album->chosenCell, -1);
}

TEST_F(CollectionLayerTest, ATapOutsideTheGridNeverOpensTheRowOfAnEarlierTap) {
    GetCollectionResp reply;
    add(reply.mutable_robotstatus(), 1, 1);
    add(reply.mutable_robotstatus(), 2, 1);
    CollectionLayer* album = open(reply);
    const float rowY = album->bottomHeight + 435 - 80;
    // Row 0 holds two heroes: its fifth place is empty.
    driver.tap(CCPoint(4 * 160 + 80, rowY));
    RootLayer* root = RootLayer::getInstance();
    EXPECT_EQ(clienttest::findNode<ObjectdetailLayer>(root->getTipContainer()), nullptr);
    // Above the grid, over the first column.
    driver.tap(CCPoint(80, album->bottomHeight + 435 + 30));
    EXPECT_EQ(clienttest::findNode<ObjectdetailLayer>(root->getTipContainer()), nullptr)
        << "the row of the earlier tap is not this tap's";
    EXPECT_EQ(album->chosenCell, -1);
    // The same column inside the grid does open the details, which shows that the two empty
    // results above came from where the taps fell.
    driver.tap(CCPoint(80, rowY));
    EXPECT_NE(clienttest::findNode<ObjectdetailLayer>(root->getTipContainer()), nullptr);
}

}  // namespace
