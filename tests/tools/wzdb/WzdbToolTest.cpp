/*
 * Runs the wzdb executable on small inputs and checks the databases it writes, its exit status and
 * its messages. The fixture gives each test its own directory, key and rows file; runWzdb builds
 * the output, and readBack then opens it through the codec in this process, so what the tool wrote
 * is checked by a separate reader. The three tests cover building from SQL, building from a plain
 * database, and runs that must fail.
 */
#include "sqlcodec/CodecVfs.h"
#include "TempDir.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using wz::sqlcodec::CodecVfs;
using wz::sqlcodec::PageCipher;
using wz::sqlcodec::PageOneLayout;
using wzdbtest::runWzdb;

namespace {

// The first column of the first row, through the codec with the given key; "error" when the
// file does not open or read. The schema is read first: until a connection has read page 1,
// "pragma page_size" reports SQLite's guess, and the older layout hides the real size.
std::string readBack(const std::string& path, const std::string& key, const std::string& sql) {
    // Comes before the open, which names no VFS and so takes the default one.
    CodecVfs::install();
    sqlite3* db = nullptr;
    // Also the answer when the query runs but yields no row.
    std::string result = "error";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_key(db, key.data(), static_cast<int>(key.size())) == SQLITE_OK) {
        sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The text is already copied into result, as finalizing releases it. Finalizing must
        // precede the close, which SQLite refuses while a statement is open; a null statement is
        // harmless.
        sqlite3_finalize(stmt);
    }
    // Needed after a failed open too, since SQLite usually returns a handle even then.
    sqlite3_close(db);
    return result;
}

class WzdbToolTest : public ::testing::Test {
protected:
    // Declared before rows, whose initializer writes into this directory.
    wztest::TempDir dir;
    std::string key = wzdbtest::randomKey();
    std::string rows = dir.write("rows.sql",
                                 "insert into systemTipss_systemTipss values (1, 'first tip');\n"
                                 "insert into systemTipss_systemTipss values (2, 'second tip');\n")
                           .string();
};

}  // namespace

TEST_F(WzdbToolTest, BuildsFromSqlInEitherLayoutWithTheKeyFromTheEnvironment) {
    struct Case {
        const char* layout;
        PageOneLayout expected;
        // Zero leaves out --page-size, and the page size is then not checked.
        int pageSize;
    };
    for (Case c : {Case{"plain-header", PageOneLayout::PlainHeader, 1024},
                   Case{"whole-page", PageOneLayout::WholePage, 2048},
                   Case{"plain-header", PageOneLayout::PlainHeader, 0}}) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.pageSize));
        // The name holds both values, as in plain-header1024.sqlite and plain-header0.sqlite, so
        // no case meets the output of another.
        std::string out = dir.str() + "/" + c.layout + std::to_string(c.pageSize) + ".sqlite";
        // The schema comes first because the rows go into one of its tables.
        std::vector<std::string> args = {"--out", out,  "--sql",    wzdbtest::schemaPath(),
                                         "--sql", rows, "--layout", c.layout};
        if (c.pageSize) args.insert(args.end(), {"--page-size", std::to_string(c.pageSize)});
        wzdbtest::ToolRun run = runWzdb(args, key, dir.str());
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find(key));

        std::string stored = wztest::readFile(out);
        // Stops the test on a short file before storedLayout reads the raw bytes.
        ASSERT_GE(stored.size(), 32u);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(stored.data());
        EXPECT_EQ(c.expected, PageCipher::storedLayout(bytes));
        // The row's text must not be readable in the stored bytes, while readBack must find it
        // with the key.
        EXPECT_EQ(std::string::npos, stored.find("second tip"));
        EXPECT_EQ("second tip", readBack(out, key, "select content from systemTipss_systemTipss where id=2"));
        EXPECT_EQ("27", readBack(out, key, "select count(*) from sqlite_master where type='table'"));
        if (c.pageSize) {
            EXPECT_EQ(std::to_string(c.pageSize), readBack(out, key, "pragma page_size"));
        }
        // The added letter makes ten characters against the key's nine digits, so this key is
        // wrong whatever digits are drawn.
        EXPECT_EQ("error", readBack(out, wzdbtest::randomKey() + "x", "select count(*) from sqlite_master"));
    }
}

TEST_F(WzdbToolTest, BuildsFromAPlainDatabaseKeepingItsPageSize) {
    std::string plain = dir.str() + "/plain.sqlite";
    sqlite3* db = nullptr;
    // Naming the unix VFS keeps the codec out, so the source is an ordinary database even if an
    // earlier test installed the codec.
    ASSERT_EQ(SQLITE_OK,
              sqlite3_open_v2(plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"));
    ASSERT_EQ(SQLITE_OK,
              sqlite3_exec(db,
                           "PRAGMA page_size=8192; create table maps_maps (id integer, left_points text, "
                           "right_points text, map_file text); insert into maps_maps values (1001, "
                           "'1,2', '3,4', 'rob.png');",
                           nullptr, nullptr, nullptr));
    sqlite3_close(db);
    std::string ini = dir.write("wz.ini", "[db]\nkey = " + key + "\n").string();
    // The environment carries no key here, so each run depends on its own option: the key itself
    // or the settings file.
    for (std::vector<std::string> keyArgs :
         {std::vector<std::string>{"--key", key}, std::vector<std::string>{"--settings", ini}}) {
        std::string out = dir.str() + "/from-plain.sqlite";
        std::vector<std::string> args = {"--out", out, "--from-db", plain, "--layout", "whole-page"};
        args.insert(args.end(), keyArgs.begin(), keyArgs.end());
        wzdbtest::ToolRun run = runWzdb(args, "", dir.str());
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find(key));
        EXPECT_EQ("rob.png", readBack(out, key, "select map_file from maps_maps where id=1001"));
        EXPECT_EQ("8192", readBack(out, key, "pragma page_size"));
    }
}

// A failed run names the problem, never the key, and leaves an existing output file as it was.
TEST_F(WzdbToolTest, FailedRunsKeepTheOldFile) {
    std::string out = dir.write("Wz.sqlite", "the old file").string();
    // The first statement is valid and the second is not, so the run fails after work has begun.
    std::string badSql =
        dir.write("bad.sql", "create table t (a integer); insert into nowhere values (1);").string();
    std::string notDb = dir.write("not.sqlite", std::string(4096, 'x')).string();
    struct Case {
        std::vector<std::string> args;
        std::string keyEnv;
        int status;
        std::string says;
    };
    // Status 2 goes with arguments the tool does not recognise, status 1 with the other failures.
    // The page size of 1000 is refused with status 1: SQLite needs a power of two, such as 1024.
    const std::vector<Case> cases = {
        {{"--out", out, "--sql", rows}, "", 1, "db.key"},
        {{"--out", out, "--sql", badSql}, key, 1, "nowhere"},
        {{"--out", out, "--sql", dir.str() + "/missing.sql"}, key, 1, "cannot read"},
        {{"--out", out, "--from-db", notDb}, key, 1, "not a plain SQLite database"},
        {{"--out", out, "--from-db", notDb, "--sql", rows}, key, 1, "either"},
        {{"--out", out, "--sql", rows, "--page-size", "1000"}, key, 1, "page size"},
        {{"--out", out, "--sql", rows, "--layout", "sideways"}, key, 2, "bad argument --layout"},
        {{"--out", out, "--frobnicate"}, key, 2, "usage"},
    };
    for (const Case& c : cases) {
        wzdbtest::ToolRun run = runWzdb(c.args, c.keyEnv, dir.str());
        // Set after the run so that a failed check shows what the tool printed.
        SCOPED_TRACE(run.output);
        EXPECT_EQ(c.status, run.status);
        EXPECT_NE(std::string::npos, run.output.find(c.says));
        EXPECT_EQ(std::string::npos, run.output.find(key));
        EXPECT_EQ("the old file", wztest::readFile(out));
        // No temporary file may be left beside the output either.
        EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
    }
}
