/*
 * Reads game data from a database file through the typed table readers: by id, all rows for a
 * condition, and the first row for a condition. The fixture first writes the rows into a shipped
 * file and then starts the database, and the same checks run for each file layout. A second test
 * covers the helper that writes numbers into condition strings.
 */
#include "DataBaseTable.h"
#include "GameDataFixture.h"
#include "scenes_scenes.h"
#include "systemTipss_systemTipss.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tips 1-13 without 7 (12 rows); stages stored out of id order; two rows for one stage of
// chapter 3; a stage with NULL in a text and an integer column.
const char* kRows = R"sql(
insert into systemTipss_systemTipss values (1, 'tip 1'), (2, 'tip 2'), (3, 'tip 3'), (4, 'tip 4'), (5, 'tip 5'),
  (6, 'tip 6'), (8, 'tip 8'), (9, 'tip 9'), (10, 'tip 10'), (11, 'tip 11'), (12, 'tip 12'), (13, 'tip 13');
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, need_energy) values
  (203, 2003, 'third', 1, 2, 3, 6), (201, 2001, 'first', 1, 2, 1, 6), (202, 2002, 'second', 1, 2, 2, 6),
  (251, 2051, 'elite', 2, 2, 1, 12), (301, 3001, 'twin a', 1, 3, 1, 6), (302, 3002, 'twin b', 1, 3, 1, 6),
  (401, 4001, null, 1, 4, 1, null);
)sql";

// Keeps the order of the rows, so a comparison also checks the order in which the query returned
// them.
std::vector<int> idsOf(const std::vector<scenes_scenes>& rows) {
    std::vector<int> ids;
    for (const scenes_scenes& r : rows) ids.push_back(r.id);
    return ids;
}

class DataBaseTableTest : public dbtest::GameDataFixture,
                          public ::testing::WithParamInterface<const char*> {};

}  // namespace

// A shipped file made by the tool, in each page-1 layout, read through all three readers.
TEST_P(DataBaseTableTest, ReadsRowsThroughAllThreeReaders) {
    // The file has to be in place before start() opens it.
    ship(kRows, GetParam());
    start();
    ASSERT_TRUE(logged("open database ok!"));
    EXPECT_FALSE(anyLogContains(key));

    // An id lookup that finds nothing marks the row with kRecordNotFound. The condition lookup
    // further down leaves id at 0 instead, so callers must test for the value that fits the reader
    // they use.
    systemTipss_systemTipss missing = DataBaseTable<systemTipss_systemTipss>::findDataById(7);
    EXPECT_EQ(kRecordNotFound, missing.id);
    EXPECT_EQ("", missing.content);
    systemTipss_systemTipss tip = DataBaseTable<systemTipss_systemTipss>::findDataById(8);
    EXPECT_EQ(8, tip.id);
    EXPECT_EQ("tip 8", tip.content);

    // Rows come back as stored, 203 first, and are not sorted by id. The elite stage 251 is left
    // out by type=1.
    EXPECT_EQ((std::vector<int>{203, 201, 202}),
              idsOf(DataBaseTable<scenes_scenes>::queryTableByCondition(" chapter=2 and type=1")));
    EXPECT_TRUE(DataBaseTable<scenes_scenes>::queryTableByCondition("chapter=99").empty());
    // A null condition means no filter: all 7 rows.
    EXPECT_EQ(7u, DataBaseTable<scenes_scenes>::queryTableByCondition(nullptr).size());

    // Both twins match; the reader returns the first, 301.
    scenes_scenes twin =
        DataBaseTable<scenes_scenes>::findDataByCondition("type=1 and chapter=3 and stage=1 ");
    EXPECT_EQ(301, twin.id);
    EXPECT_EQ("twin a", twin.name);
    scenes_scenes none = DataBaseTable<scenes_scenes>::findDataByCondition("chapter=99");
    EXPECT_EQ(0, none.id);
    EXPECT_EQ("", none.name);

    // NULL columns read as an empty string and 0.
    scenes_scenes withNulls = DataBaseTable<scenes_scenes>::findDataById(401);
    EXPECT_EQ(4001, withNulls.scene_id);
    EXPECT_EQ("", withNulls.name);
    EXPECT_EQ(0, withNulls.need_energy);

    DatabaseHelper* helper = DatabaseHelper::getSingleton();
    // An existing table without rows counts 0, while an unknown table gives -1.
    EXPECT_EQ(12, helper->count("systemTipss_systemTipss"));
    EXPECT_EQ(0, helper->count("vipDescs_vipDescs"));
    EXPECT_EQ(-1, helper->count("no_such_table"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DataBaseTableTest, ::testing::Values("plain-header", "whole-page"));

// Spaces at the end of a format are kept, a negative number keeps its sign, a format without
// numbers passes unchanged, and the largest int is not cut short.
TEST(NumericConditionTest, FormatsNumbersIntoFixedFormats) {
    EXPECT_EQ("id=5", numericCondition("id=%d", 5));
    EXPECT_EQ("type=2 and chapter=3 and stage=-1 ",
              numericCondition("type=%d and chapter=%d and stage=%d ", 2, 3, -1));
    EXPECT_EQ("max_reset_sos!=0", numericCondition("max_reset_sos!=0"));
    EXPECT_EQ("army_id=2147483647 ", numericCondition("army_id=%d ", 2147483647));
}
