// The bag's rules on the demo's game data: the lists, the cell count, which entry is which,
// a count carried into the lists and the stored login, and the day's counters.
#include "BagModel.h"

#include "BagTestSupport.h"

namespace {

// Each test puts small records made by entry and equip into a LoginResp, lets BagModel::build sort
// them into lists, and compares the lists with the reply. The two count tests go further: they
// copy a list entry, change its count and pass it to applyCount, which has to update the lists and
// the reply together. They work on the reply returned by login(), so they clear its equips and bag
// items first and can then address their own records by index. The counter and fragment tests call
// static functions and need no build.
CharBag entry(int id, int category, int itemId, int equipId, int count, int status = 0) {
    CharBag e;
    e.set_id(id);
    e.set_category(category);
    e.set_itemid(itemId);
    e.set_equipid(equipId);
    e.set_count(count);
    e.set_status(status);
    return e;
}

// Here equipid holds the row and id the piece, while a bag entry for the same piece has them as
// itemid and equipid: equip(502, 1002, 0) is listed with equipid 502 and itemid 1002. A robot of 0
// means nobody wears it.
Equip equip(int id, int row, int robot) {
    Equip e;
    e.set_id(id);
    e.set_equipid(row);
    e.set_robotid(robot);
    return e;
}

using BagModelTest = bagtest::DemoClientTest;

TEST_F(BagModelTest, ListsKeepUnwornEquipmentAndLiveEntriesByCategory) {
    LoginResp l;
    *l.add_equips() = equip(501, 1001, 11);  // worn
    *l.add_equips() = equip(502, 1002, 0);
    *l.add_equips() = equip(503, 1003, 0);
    *l.add_bagitems() = entry(1, 2, 2001, 0, 5);
    *l.add_bagitems() = entry(2, 1, 2101, 0, 7);
    *l.add_bagitems() = entry(3, 2, 2002, 0, 0);     // none left
    *l.add_bagitems() = entry(4, 2, 2002, 0, 3, 1);  // not in the bag
    *l.add_bagitems() = entry(5, 3, 0, 900, 1);      // no item id
    *l.add_bagitems() = entry(6, 3, 1001, 901, 1);
    *l.add_bagitems() = entry(7, 4, 7001, 0, 1);
    BagModel m;
    m.build(l);
    // Pieces 502 and 503 plus entry 6 make three; 501 is worn by robot 11 and entry 5 has no item
    // id.
    ASSERT_EQ(m.equips().size(), 3u);
    EXPECT_EQ(m.equips()[0].equipid(), 502);
    EXPECT_EQ(m.equips()[0].itemid(), 1002);
    // An entry made from a piece has no bag record behind it, so its id stays 0.
    EXPECT_EQ(m.equips()[0].id(), 0);
    EXPECT_EQ(m.equips()[2].equipid(), 901) << "a bag entry of category 3 follows the pieces";
    ASSERT_EQ(m.souls().size(), 1u);
    ASSERT_EQ(m.materials().size(), 1u);
    // Three equipment entries, one soul, one material and entry 7 of category 4 make six.
    ASSERT_EQ(m.all().size(), 6u);
    EXPECT_EQ(m.all()[0].category(), 4) << "other categories come first";
    for (size_t i = 1; i < m.all().size(); ++i) EXPECT_GE(m.all()[i - 1].category(), m.all()[i].category());
    EXPECT_EQ(m.all().back().category(), 1);

    // A piece both unworn and in the bag (its hero was decomposed) is listed once.
    *l.add_bagitems() = entry(0, 3, 1002, 502, 1);
    // Building again on the same model must replace the lists; appending would double them.
    m.build(l);
    EXPECT_EQ(m.equips().size(), 3u);
    EXPECT_EQ(m.all().size(), 6u);

    // The model still holds entries from the build before, so a list that was not cleared would
    // show up here.
    LoginResp empty;
    *empty.add_equips() = equip(501, 1001, 11);
    *empty.add_bagitems() = entry(3, 2, 2002, 0, 0);
    m.build(empty);
    for (int tab = 0; tab < 4; ++tab) EXPECT_TRUE(m.list(tab).empty());
}

TEST_F(BagModelTest, TheGridPadsToWholeScreensOfSixteen) {
    // A full screen brings a further empty one: 15 entries need 16 cells, but 16 need 32 and 32
    // need 48.
    const int cases[][2] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {32, 48}};
    for (const auto& c : cases) EXPECT_EQ(BagModel::cellCount(c[0]), c[1]) << c[0] << " entries";
}

TEST_F(BagModelTest, EntriesMatchByCategoryAndANonZeroRecord) {
    struct Case {
        CharBag a, b;
        bool same;
        const char* why;
    };
    // In category 3 a non-zero equipid decides, and the item id counts only when neither side has
    // one. In category 2 the record id decides, and the item id counts only when both record ids
    // are 0.
    const Case cases[] = {
        {entry(0, 3, 1001, 502, 1), entry(0, 3, 1001, 503, 1), false, "two pieces of one row"},
        {entry(0, 3, 1001, 502, 1), entry(0, 3, 1002, 502, 1), true, "one piece"},
        {entry(0, 3, 2001, 2001, 1), entry(1, 2, 2001, 0, 5), false, "an equipment id equal to an item id"},
        {entry(0, 3, 1001, 0, 1), entry(0, 3, 1001, 0, 1), true, "a stack without an Equip id: its item id"},
        {entry(0, 3, 1001, 0, 3), entry(0, 3, 1002, 0, 3), false, "two stacks of other rows"},
        {entry(0, 3, 1001, 0, 1), entry(0, 3, 7, 1001, 1), false, "a stack and a piece of that Equip id"},
        {entry(0, 3, 0, 0, 1), entry(0, 3, 0, 0, 1), false, "no id at all names nothing"},
        {entry(1, 2, 2001, 0, 5), entry(1, 2, 2001, 0, 1), true, "one stack of a material"},
        {entry(1, 2, 2001, 0, 5), entry(9, 2, 2001, 0, 999), false, "two stacks of one material"},
        {entry(0, 2, 2001, 0, 1), entry(0, 2, 2001, 0, 2), true, "an entry the client made: its item id"},
        {entry(0, 2, 2001, 0, 1), entry(9, 2, 2001, 0, 1), false, "one the client made and a numbered one"},
        {entry(1, 2, 2101, 0, 5), entry(2, 1, 2101, 0, 5), false, "a material and a fragment of one id"},
    };
    for (const Case& c : cases) EXPECT_EQ(BagModel::sameEntry(c.a, c.b), c.same) << c.why;
}

TEST_F(BagModelTest, ACountReachesOnlyTheMatchingEntriesOfTheListsAndTheStoredLogin) {
    LoginResp& l = *login();
    l.clear_equips();
    l.clear_bagitems();
    // Equipment 2001 and material 2001: look-alike ids.
    *l.add_equips() = equip(2001, 1001, 0);
    *l.add_bagitems() = entry(1, 2, 2001, 0, 5);
    *l.add_bagitems() = entry(2, 1, 2101, 0, 7);
    BagModel m;
    m.build(l);
    ASSERT_EQ(m.all().size(), 3u);

    // This is a copy, so the new count reaches neither the list nor the reply before applyCount.
    CharBag sold = m.materials()[0];
    sold.set_count(2);
    m.applyCount(l, sold);
    EXPECT_EQ(l.bagitems(0).count(), 2);
    EXPECT_EQ(l.equips_size(), 1) << "the piece with the same number stays";
    EXPECT_EQ(m.equips().size(), 1u);
    EXPECT_EQ(m.materials()[0].count(), 2);

    // A count of zero takes the record out instead of storing 0. The piece leaves equips by its
    // Equip id 2001, and the material with item id 2001 must not go with it.
    CharBag piece = m.equips()[0];
    piece.set_count(0);
    m.applyCount(l, piece);
    EXPECT_EQ(l.equips_size(), 0);
    EXPECT_TRUE(m.equips().empty());
    EXPECT_EQ(m.all().size(), 2u);
    EXPECT_EQ(l.bagitems_size(), 2) << "the material of the same number stays";

    CharBag soul = m.souls()[0];
    soul.set_count(0);
    m.applyCount(l, soul);
    EXPECT_TRUE(m.souls().empty());
    ASSERT_EQ(l.bagitems_size(), 1);
    EXPECT_EQ(l.bagitems(0).itemid(), 2001);
}

TEST_F(BagModelTest, AnEquipmentStackWithoutAnEquipIdTakesItsNewCount) {
    LoginResp& l = *login();
    l.clear_equips();
    l.clear_bagitems();
    *l.add_equips() = equip(1001, 1003, 0);  // a piece whose Equip id is the stack's item id
    *l.add_bagitems() = entry(8, 3, 1001, 0, 3);
    BagModel m;
    m.build(l);
    ASSERT_EQ(m.equips().size(), 2u);
    // Pieces come before bag entries, so index 1 is the stack, with itemid 1001 and equipid 0, and
    // index 0 is the piece with equipid 1001.
    CharBag sold = m.equips()[1];
    sold.set_count(2);
    m.applyCount(l, sold);
    EXPECT_EQ(l.bagitems(0).count(), 2);
    EXPECT_EQ(m.equips()[1].count(), 2);
    EXPECT_EQ(m.all().size(), 2u);
    EXPECT_EQ(l.equips_size(), 1) << "the piece is another entry";

    // The same copy still finds its entry after the first change, because the ids decide the match
    // and not the count.
    sold.set_count(0);
    m.applyCount(l, sold);
    EXPECT_EQ(l.bagitems_size(), 0);
    ASSERT_EQ(m.equips().size(), 1u);
    EXPECT_EQ(m.equips()[0].equipid(), 1001);
    EXPECT_EQ(l.equips_size(), 1);
}

TEST_F(BagModelTest, DailyCountersReadTheLastOfATypeAndZeroWhenMissing) {
    EXPECT_EQ(BagModel::timesEveryDay(5), "0/0");
    EXPECT_EQ(BagModel::timesLeft(5), 0);
    BagModel::useOneTime(5);  // nothing to lower, nothing breaks
    addCounter(5, 1, 5);
    addCounter(5, 3, 5);
    EXPECT_EQ(BagModel::timesEveryDay(5), "3/5");
    BagModel::useOneTime(5);
    EXPECT_EQ(BagModel::timesEveryDay(5), "2/5");
    // The two added counters are the last in the list, so this is the first of them: its value is
    // still 1, as only the later one was lowered from 3 to 2.
    EXPECT_EQ(login()->dailycounterlist(login()->dailycounterlist_size() - 2).value(), 1);
}

TEST_F(BagModelTest, TheFirstComposableFragmentIsFoundInTheList) {
    std::vector<CharBag> list = {entry(1, 2, 2001, 0, 50), entry(2, 1, 2101, 0, 19),
                                 entry(3, 1, 2101, 0, 20)};
    // The result is an index, not an id. Index 0 has 50 but is a material, index 1 is one short
    // with 19, and index 2 has just enough with 20.
    EXPECT_EQ(BagModel::firstComposable(list), 2);
    list[2].set_count(3);
    EXPECT_EQ(BagModel::firstComposable(list), -1);
}

}  // namespace
