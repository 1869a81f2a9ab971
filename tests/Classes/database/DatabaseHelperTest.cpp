/*
 * Exercises opening the game database across several starts of the application. A test ships rows
 * into the bundle folder, calls start() to have the helper copy, open and key the file, and then
 * looks at the log, the two files on disk and the rows the record classes return. ship() has to
 * come before start() for new rows to be seen, and since start() empties the log, a log check
 * speaks of the latest start alone.
 */
#include "DatabaseHelper.h"
#include "DataBaseTable.h"
#include "GameDataFixture.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "systemTipss_systemTipss.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

const char* kRows = "insert into systemTipss_systemTipss values (1, 'tip one'), (2, 'tip two');";

// A file that is replaced gets another inode even when its bytes are equal, which a comparison of
// contents cannot show. A path that stat cannot read gives 0.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class DatabaseHelperTest : public dbtest::GameDataFixture {
protected:
    // Checks the failed state through each way of asking for data: a lookup answers with id
    // kRecordNotFound and an empty text, a query with a null statement, and count with -1. It
    // reads the captured log, so it belongs right after start().
    void expectUnusable() {
        EXPECT_FALSE(DatabaseHelper::getSingleton()->isUsable());
        EXPECT_TRUE(logged("open database error"));
        EXPECT_FALSE(logged("open database ok!"));
        EXPECT_EQ(kRecordNotFound, DataBaseTable<systemTipss_systemTipss>::findDataById(1).id);
        EXPECT_EQ("", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);
        EXPECT_EQ(nullptr, DatabaseHelper::getSingleton()->queryTable("systemTipss_systemTipss", nullptr,
                                                                      nullptr, 0, 0));
        EXPECT_EQ(-1, DatabaseHelper::getSingleton()->count("systemTipss_systemTipss"));
    }
};

}  // namespace

TEST_F(DatabaseHelperTest, PreparesTheStatementTextsOfTheQueryForm) {
    ship(kRows);
    start();
    struct Case {
        const char* table;
        const char* columns;
        const char* where;
        int offset;
        int limit;
        const char* sql;
    };
    // The limit clause depends on the limit: 10 and 20 give "limit 10,20", while offset 5 with
    // limit 0 gives no clause at all. A null column list turns into "*", and a null condition
    // leaves "where" out.
    const Case cases[] = {
        {"heros_heros", nullptr, "id=5", 0, 0, "select * from heros_heros where id=5;"},
        {"maps_maps", "id", nullptr, 0, 0, "select id from maps_maps;"},
        {"maps_maps", nullptr, nullptr, 10, 20, "select * from maps_maps limit 10,20;"},
        {"maps_maps", nullptr, nullptr, 5, 0, "select * from maps_maps;"},
    };
    for (const Case& c : cases) {
        sqlite3_stmt* stmt =
            DatabaseHelper::getSingleton()->queryTable(c.table, c.columns, c.where, c.offset, c.limit);
        ASSERT_NE(nullptr, stmt) << c.sql;
        EXPECT_STREQ(c.sql, sqlite3_sql(stmt));
        // The statement belongs to the caller, so it is finalized before the next case prepares
        // another.
        sqlite3_finalize(stmt);
    }
    // The statement cannot be prepared for a table the schema lacks, and that reaches the caller
    // as null.
    EXPECT_EQ(nullptr, DatabaseHelper::getSingleton()->queryTable("no_such_table", nullptr, nullptr, 0, 0));
}

TEST_F(DatabaseHelperTest, EveryStartRewritesTheWritableCopyWhole) {
    ship(kRows);
    start();
    ASSERT_TRUE(logged("open database ok!"));
    const std::string shipped = wztest::readFile(bundlePath());
    EXPECT_EQ(shipped, wztest::readFile(copyPath()));

    // This text is no database, so the start below can succeed only if the copy is replaced before
    // it is opened.
    dir.write("writable/Wz.sqlite", "changed between two starts");
    start();
    EXPECT_TRUE(logged("open database ok!"));
    EXPECT_EQ(shipped, wztest::readFile(copyPath()));

    // Equal content is copied again: a new file is renamed over the old one.
    ino_t before = inodeOf(copyPath());
    start();
    EXPECT_NE(before, inodeOf(copyPath()));
    EXPECT_EQ(shipped, wztest::readFile(copyPath()));
    EXPECT_FALSE(std::filesystem::exists(copyPath() + ".part"));
    EXPECT_EQ("tip two", DataBaseTable<systemTipss_systemTipss>::findDataById(2).content);
}

TEST_F(DatabaseHelperTest, AFailedCopyKeepsTheLastCopy) {
    ship(kRows);
    start();
    ASSERT_TRUE(logged("open database ok!"));

    // The shipped file is gone: the copy of the last start serves.
    std::filesystem::remove(bundlePath());
    start();
    EXPECT_TRUE(anyLogContains("shipped database Wz.sqlite not found"));
    EXPECT_TRUE(logged("open database ok!"));
    EXPECT_EQ("tip one", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);

    // The copy cannot be written: the old one stays whole.
    ship(kRows);
    // A folder that already has the temporary file's name makes opening that file for writing
    // fail, while the finished copy beside it is left alone.
    std::filesystem::create_directories(copyPath() + ".part");
    start();
    EXPECT_TRUE(anyLogContains("cannot write"));
    EXPECT_TRUE(logged("open database ok!"));
    EXPECT_EQ("tip one", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);
}

TEST_F(DatabaseHelperTest, NothingShippedAndNoCopyIsUnusable) {
    start();
    expectUnusable();
}

// A wrong or missing key is caught by the read of the schema right after keying.
TEST_F(DatabaseHelperTest, WrongOrMissingKeyReadsAsAnUnusableDatabase) {
    ship(kRows);
    const std::string rightKey = key;
    std::string wrongKey = wzdbtest::randomKey();
    // Should both random keys be equal, the first character is changed to one it does not have:
    // '0' becomes '1', anything else becomes '0'.
    if (wrongKey == rightKey) wrongKey[0] = wrongKey[0] == '0' ? '1' : '0';
    wz::Settings::instance().set(DatabaseHelper::kKeySetting, wrongKey);
    start();
    expectUnusable();
    EXPECT_TRUE(DataBaseTable<systemTipss_systemTipss>::findDataById(2).content.empty());

    // Clearing drops the key setting, and SetUp has removed WZ_DB_KEY from the environment, so no
    // key is left to find.
    wz::Settings::instance().clear();
    start();
    expectUnusable();
    EXPECT_TRUE(anyLogContains("database key setting db.key is missing"));
    EXPECT_FALSE(anyLogContains(rightKey));
    EXPECT_FALSE(anyLogContains(wrongKey));

    // The same shipped file opens again with its own key, so the failures above came from the key
    // and do not outlast the next start.
    wz::Settings::instance().set(DatabaseHelper::kKeySetting, rightKey);
    start();
    EXPECT_TRUE(logged("open database ok!"));
    EXPECT_EQ("tip two", DataBaseTable<systemTipss_systemTipss>::findDataById(2).content);
}

// The client's own layout: the resource manager, installed as the executable installs it,
// makes the writable copy's folder a search folder that is asked before the resource folder.
TEST_F(DatabaseHelperTest, AnUpdatedShippedFileIsReadAtTheNextStartWithTheResourceManagerInstalled) {
    wz::Settings::instance().set("paths.resources", dir.str() + "/bundle");
    wz::Settings::instance().set("paths.writable", dir.str() + "/writable");
    auto resources = std::make_unique<cocos2d::RpResourceManager>();
    resources->initialize();
    // Without this the rest could pass against the plain file lookup and say nothing about the
    // installed manager.
    ASSERT_EQ(resources.get(), cocos2d::CCFileUtils::sharedFileUtils()->getFileSource());

    ship("insert into systemTipss_systemTipss values (1, 'version one');");
    start();
    ASSERT_TRUE(logged("open database ok!"));
    EXPECT_EQ("version one", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);

    // The old copy with version one still lies in the folder that is searched first. Looking up
    // the source by that search would find the copy itself, and version two would never arrive.
    ship("insert into systemTipss_systemTipss values (1, 'version two');");
    start();
    EXPECT_TRUE(logged("open database ok!"));
    EXPECT_EQ("version two", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);
    EXPECT_EQ(wztest::readFile(bundlePath()), wztest::readFile(copyPath()));

    // Without a shipped file the copy is not its own source: the last copy stays and says so.
    std::filesystem::remove(bundlePath());
    start();
    EXPECT_TRUE(anyLogContains("shipped database Wz.sqlite not found"));
    EXPECT_EQ("version two", DataBaseTable<systemTipss_systemTipss>::findDataById(1).content);
    resources.reset();
}
