/*
 * Runs real SQLite connections through the encrypting VFS and checks the files it leaves behind.
 * Most tests create a keyed database with Db and fill, close it, then reopen it with a key or take
 * its bytes apart. decryptFile and encryptFile convert whole files with PageCipher alone, which
 * gives a second route to compare with the VFS. Connections that name the "unix" VFS bypass the
 * codec and so handle plain files. The fixture installs the codec before each test and supplies
 * the temporary directory.
 */
#include "sqlcodec/CodecVfs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

using wz::sqlcodec::CodecVfs;
using wz::sqlcodec::PageCipher;
using wz::sqlcodec::PageOneLayout;

namespace {

using Bytes = std::vector<unsigned char>;

// Tests loop over this table, so a layout added here is run through all of them; layoutName needs
// a name for it too, since the names keep the files apart.
const PageOneLayout kLayouts[] = {PageOneLayout::WholePage, PageOneLayout::PlainHeader};

std::string layoutName(PageOneLayout layout) {
    return layout == PageOneLayout::WholePage ? "whole-page" : "plain-header";
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A connection through the default VFS (the codec once installed), or through `vfs`.
struct Db {
    // The open result is not checked here. A failed open shows itself in the first statement or
    // key call.
    sqlite3* handle = nullptr;
    Db(const std::string& path, const char* vfs = nullptr) {
        sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    }
    // Closing at the end of a scope is what the tests rely on before they read the file's bytes or
    // reopen it. SQLite refuses to close while statements are open, so column finalizes its own.
    ~Db() { sqlite3_close(handle); }
    int exec(const std::string& sql) { return sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr); }
    // Column 0 of every row, or {"error"} when the statement does not prepare or step.
    std::vector<std::string> column(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // When preparing fails SQLite sets the statement to null, so there is nothing to finalize
        // on this path.
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {"error"};
        std::vector<std::string> out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // SQL NULL comes back as a null pointer and is stored as an empty string.
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        // Finalized before the result is judged, so a failed step does not keep the connection
        // from closing. rc still holds the last step's code.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return {"error"};
        return out;
    }
};

// Enough rows for many pages at every tested page size, each with a text we can look for.
void fill(Db& db, int pageSize) {
    // The page size takes effect only while the database is still empty, so this has to come
    // before the first table. A failed ASSERT here leaves fill but not the calling test, which
    // then goes on to its own checks.
    ASSERT_EQ(SQLITE_OK, db.exec("PRAGMA page_size=" + std::to_string(pageSize)));
    ASSERT_EQ(SQLITE_OK,
              db.exec("create table t (id integer primary key, name text, pad text);"
                      "create index t_name on t(name);"
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                      "insert into t select i, 'needle-' || i, hex(randomblob(60)) from n;"));
}

const char* kCheckSql = "select count(*) || ':' || sum(id) || ':' || max(name) from t";
// 400 rows, and the ids 1 to 400 add up to 400 * 401 / 2 = 80200. The largest name is chosen as
// text, so needle-99 beats needle-400 because 9 sorts after 4.
const std::string kExpected = "400:80200:needle-99";

// Stored file → plain database image, page by page, without SQLite.
Bytes decryptFile(const Bytes& stored, const std::string& password) {
    // Finds the page size first, since nothing can be split into pages without it. If bytes 16-23
    // form a valid plain header, they give it directly; otherwise the same eight bytes are
    // decrypted from the first 32 and tried again.
    PageCipher cipher(PageCipher::deriveFileKey(password.data(), password.size()));
    // The input must hold at least 32 bytes.
    Bytes head(stored.begin(), stored.begin() + 32);
    int pageSize = PageCipher::headerPageSize(head.data() + 16);
    if (!pageSize) {
        unsigned char header[8];
        cipher.decryptRange(1, head.data(), {0, 32}, 16, 24, header);
        pageSize = PageCipher::headerPageSize(header);
    }
    Bytes plain = stored;
    // No page size from either attempt, as after a wrong password: the stored bytes go back
    // unchanged, and the caller's comparison fails.
    if (pageSize == 0) return plain;
    // Page numbers start at 1: with 1024-byte pages, offset 0 is page 1 and offset 2048 is page 3.
    // A tail shorter than a page is left as it was.
    for (size_t at = 0; at + pageSize <= plain.size(); at += pageSize)
        cipher.decryptPage(static_cast<uint32_t>(at / pageSize + 1), plain.data() + at, pageSize);
    return plain;
}

Bytes encryptFile(const Bytes& plain, const std::string& password, PageOneLayout layout) {
    PageCipher cipher(PageCipher::deriveFileKey(password.data(), password.size()));
    // The plain image must begin with a valid database header, because the page size read from it
    // is also the step of the loop below.
    int pageSize = PageCipher::headerPageSize(plain.data() + 16);
    Bytes stored(plain.size());
    for (size_t at = 0; at + pageSize <= plain.size(); at += pageSize)
        cipher.encryptPage(static_cast<uint32_t>(at / pageSize + 1), plain.data() + at, stored.data() + at,
                           pageSize, layout);
    return stored;
}

bool contains(const Bytes& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class CodecVfsTest : public ::testing::Test {
protected:
    // Runs before each test, so all but the first call in a process meet a codec that is already
    // installed and must still succeed. If it fails, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(CodecVfs::install()); }
    wztest::TempDir dir;
};

}  // namespace

TEST_F(CodecVfsTest, InstallIsOnceAndSafeFromManyThreads) {
    std::vector<std::thread> threads;
    // One int for each thread, sized up front. A vector of bool packs its elements into shared
    // bytes, and threads writing neighbouring results would then race.
    std::vector<int> results(8, 0);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&results, i] { results[i] = CodecVfs::install(); });
    for (auto& t : threads) t.join();
    for (int r : results) EXPECT_EQ(1, r);
    sqlite3_vfs* codec = sqlite3_vfs_find(CodecVfs::kName);
    ASSERT_NE(nullptr, codec);
    // Looking up null gives the default VFS, so connections that name no VFS go through the codec.
    EXPECT_EQ(codec, sqlite3_vfs_find(nullptr));
    // pAppData leads to the VFS underneath. Its name must differ from the codec's own, or the
    // codec would have been wrapped around itself.
    EXPECT_STRNE(CodecVfs::kName, static_cast<sqlite3_vfs*>(codec->pAppData)->zName);
}

// What the codec writes, in either layout and at any page size, reads back through SQLite,
// hides every stored text, and is exactly the page format: decrypting the file page by page
// without SQLite gives a database that Debian's SQLite reads as it is.
TEST_F(CodecVfsTest, WritesAndReadsBackInBothLayoutsAndPageSizes) {
    for (PageOneLayout layout : kLayouts) {
        // The smallest and largest page sizes SQLite allows, with a common one between. 65536 does
        // not fit the header's two-byte field and is stored there as 1.
        for (int pageSize : {512, 4096, 65536}) {
            SCOPED_TRACE(layoutName(layout) + " " + std::to_string(pageSize));
            std::string path = dir.str() + "/" + layoutName(layout) + std::to_string(pageSize) + ".db";
            {
                Db db(path);
                // The key is set before any statement, as the first one already reads or writes
                // the file.
                ASSERT_EQ(SQLITE_OK, CodecVfs::setKey(db.handle, "written key", 11, layout));
                fill(db, pageSize);
                // A rolled-back change goes through the (plain) journal and leaves the pages intact.
                ASSERT_EQ(SQLITE_OK,
                          db.exec("begin; delete from t; insert into t values (1000, 'x', 'y'); rollback;"));
            }
            Bytes stored = readBytes(path);
            ASSERT_EQ(0u, stored.size() % pageSize);
            // More than two pages means that ordinary pages are tested too, not just page 1 with
            // its special header handling.
            EXPECT_GT(stored.size() / pageSize, 2u);
            EXPECT_FALSE(contains(stored, "needle-"));
            // Holds for the plain-header layout as well: there bytes 16-23 are readable, but the
            // magic text in bytes 0-15 is not.
            EXPECT_FALSE(contains(stored, "SQLite format 3"));
            EXPECT_EQ(layout, PageCipher::storedLayout(stored.data()));
            if (layout == PageOneLayout::PlainHeader) {
                EXPECT_EQ(pageSize, PageCipher::headerPageSize(&stored[16]));
            }

            Db again(path);
            // This call names no layout, so the codec has to recognise the one in use from the
            // file itself.
            ASSERT_EQ(SQLITE_OK, sqlite3_key(again.handle, "written key", 11));
            EXPECT_EQ(std::vector<std::string>{kExpected}, again.column(kCheckSql));
            // Goes through the table and its index in full, so a damaged page that the query above
            // did not touch is found as well.
            EXPECT_EQ(std::vector<std::string>{"ok"}, again.column("pragma integrity_check"));

            std::string plainPath = path + ".plain";
            writeBytes(plainPath, decryptFile(stored, "written key"));
            // Opened through SQLite's own VFS without a key: if any page were decrypted wrongly,
            // the row check would have nothing to mend it.
            Db plain(plainPath, "unix");
            EXPECT_EQ(std::vector<std::string>{kExpected}, plain.column(kCheckSql));
        }
    }
}

// Files encrypted page by page outside SQLite (as the shipped file is) open with the key, in
// both layouts, also at page sizes SQLite does not guess first.
TEST_F(CodecVfsTest, ReadsFilesEncryptedOutsideSqlite) {
    for (int pageSize : {1024, 8192}) {
        std::string plainPath = dir.str() + "/plain" + std::to_string(pageSize) + ".db";
        {
            Db plain(plainPath, "unix");
            fill(plain, pageSize);
        }
        // Read after the connection has closed, and encrypted once for each layout, so both
        // variants hold the same database.
        Bytes plainBytes = readBytes(plainPath);
        for (PageOneLayout layout : kLayouts) {
            SCOPED_TRACE(layoutName(layout) + " " + std::to_string(pageSize));
            std::string path = plainPath + "." + layoutName(layout);
            writeBytes(path, encryptFile(plainBytes, "shipped key", layout));
            Db db(path);
            ASSERT_EQ(SQLITE_OK, sqlite3_key(db.handle, "shipped key", 11));
            EXPECT_EQ(std::vector<std::string>{kExpected}, db.column(kCheckSql));
            EXPECT_EQ(std::vector<std::string>{"ok"}, db.column("pragma integrity_check"));
        }
    }
}

TEST_F(CodecVfsTest, WrongMissingOrTruncatedKeysReadNothing) {
    for (PageOneLayout layout : kLayouts) {
        SCOPED_TRACE(layoutName(layout));
        std::string path = dir.str() + "/" + layoutName(layout) + ".db";
        {
            Db db(path);
            ASSERT_EQ(SQLITE_OK, CodecVfs::setKey(db.handle, "123456789", 9, layout));
            fill(db, 1024);
        }
        struct Attempt {
            const char* key;
            int length;
        };
        // A different key of the right length, the right key without its last character, and an
        // empty key.
        for (Attempt attempt : {Attempt{"987654321", 9}, Attempt{"12345678", 8}, Attempt{"", 0}}) {
            Db db(path);
            // Setting a wrong key succeeds, because the key is not tried until a page is read. The
            // query after it is what has to fail.
            ASSERT_EQ(SQLITE_OK, sqlite3_key(db.handle, attempt.key, attempt.length));
            EXPECT_EQ(std::vector<std::string>{"error"}, db.column("select count(*) from sqlite_master"))
                << "key length " << attempt.length;
        }
        Db unkeyed(path);
        EXPECT_EQ(std::vector<std::string>{"error"}, unkeyed.column("select count(*) from sqlite_master"));
    }
}

TEST_F(CodecVfsTest, DamagedFilesGiveErrorsNotCrashes) {
    std::string path = dir.str() + "/good.db";
    {
        Db db(path);
        ASSERT_EQ(SQLITE_OK, sqlite3_key(db.handle, "k", 1));
        fill(db, 1024);
    }
    Bytes good = readBytes(path);
    // A fixed seed keeps the noise the same from run to run, so a failing case can be repeated.
    std::mt19937 rng(3);
    Bytes noise(5000);
    for (auto& b : noise) b = static_cast<unsigned char>(rng());
    Bytes flipped = good;
    // Starts at 1024, the first byte of page 2, so page 1 stays intact. The database opens
    // normally and the damage is met only when later pages are read.
    for (size_t at = 1024; at < flipped.size(); at += 97) flipped[at] ^= 0x5A;
    const std::vector<Bytes> damaged = {
        Bytes(good.begin(), good.begin() + 10),    // shorter than a header
        Bytes(good.begin(), good.begin() + 1536),  // ends inside page 2
        noise,
        flipped,
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        std::string bad = dir.str() + "/bad" + std::to_string(i) + ".db";
        writeBytes(bad, damaged[i]);
        Db db(bad);
        ASSERT_EQ(SQLITE_OK, sqlite3_key(db.handle, "k", 1));
        std::vector<std::string> result = db.column(kCheckSql);
        // An error and a wrong answer both pass, since a damaged file may still be partly
        // readable. What must not happen is the full correct result, or a crash.
        EXPECT_NE(std::vector<std::string>{kExpected}, result) << "case " << i;
    }
}

// SQLite reads the header and the change counter in pieces and may guess the page size
// wrong at first; the codec must serve any offset and length, across page boundaries, and
// patch partial writes into whole encrypted pages.
TEST_F(CodecVfsTest, ServesReadsAndWritesOfAnyOffsetAndLength) {
    for (PageOneLayout layout : kLayouts) {
        SCOPED_TRACE(layoutName(layout));
        std::string path = dir.str() + "/" + layoutName(layout) + ".db";
        {
            Db db(path);
            ASSERT_EQ(SQLITE_OK, CodecVfs::setKey(db.handle, "any offset", 10, layout));
            fill(db, 1024);
        }
        // The expected content of the file, kept in step with every write below and used to
        // predict each read.
        Bytes plain = decryptFile(readBytes(path), "any offset");
        Db db(path);
        ASSERT_EQ(SQLITE_OK, CodecVfs::setKey(db.handle, "any offset", 10, layout));
        sqlite3_file* file = nullptr;
        // Hands out the open main file, so the calls below reach the codec's read and write
        // methods directly, without SQLite's page cache in between.
        ASSERT_EQ(SQLITE_OK, sqlite3_file_control(db.handle, "main", SQLITE_FCNTL_FILE_POINTER, &file));
        std::mt19937 rng(11);
        // Chosen for the 1024-byte pages: inside page 1, exactly one page, four pages at once,
        // half a page, and 1000-1099, which crosses into page 2.
        std::vector<std::pair<int, int>> reads = {{0, 100},  {24, 16},    {0, 4096},
                                                  {0, 1024}, {1000, 100}, {0, 512}};
        for (int i = 0; i < 200; ++i) {
            int offset = static_cast<int>(rng() % plain.size());
            int amount = 1 + static_cast<int>(rng() % 3000);
            reads.emplace_back(offset, amount);
        }
        for (auto [offset, amount] : reads) {
            // Filled with a value other than zero, so zeros past the end of the file must have
            // been written by the read itself.
            Bytes out(amount, 0xEE);
            int rc = file->pMethods->xRead(file, out.data(), amount, offset);
            Bytes expected(amount, 0);
            // The bytes the file can supply. A read of 300 bytes that starts 100 before the end
            // has 100 backed; the other 200 must come back as zeros, with the short-read code that
            // SQLite expects.
            size_t backed =
                std::min<size_t>(amount, plain.size() > size_t(offset) ? plain.size() - offset : 0);
            std::copy(plain.begin() + offset, plain.begin() + offset + backed, expected.begin());
            EXPECT_EQ(backed == size_t(amount) ? SQLITE_OK : SQLITE_IOERR_SHORT_READ, rc);
            EXPECT_EQ(expected, out) << "read " << offset << "+" << amount;
        }

        // Bytes 1030-1036 lie inside page 2, 2040-2059 cross from page 2 into 3, and 100-999 stay
        // in page 1 beyond its header. 3000-5999 cover the end of page 3, all of pages 4 and 5 and
        // the start of page 6.
        std::vector<std::pair<int, int>> writes = {{1030, 7}, {2040, 20}, {100, 900}, {3000, 3000}};
        for (auto [offset, amount] : writes) {
            Bytes patch(amount);
            for (auto& b : patch) b = static_cast<unsigned char>(rng());
            ASSERT_EQ(SQLITE_OK, file->pMethods->xWrite(file, patch.data(), amount, offset));
            std::copy(patch.begin(), patch.end(), plain.begin() + offset);
        }
        // Compares the whole file, so a write that disturbed bytes beside its own range fails too.
        // The contents are no longer a usable database, and from here on only the bytes matter.
        EXPECT_EQ(plain, decryptFile(readBytes(path), "any offset"));
    }
}

TEST_F(CodecVfsTest, ConnectionsKeepTheirOwnKeys) {
    std::string first = dir.str() + "/first.db";
    std::string second = dir.str() + "/second.db";
    {
        Db a(first), b(second);
        ASSERT_EQ(SQLITE_OK, sqlite3_key(a.handle, "key one", 7));
        ASSERT_EQ(SQLITE_OK, sqlite3_key(b.handle, "key two", 7));
        ASSERT_EQ(SQLITE_OK, a.exec("create table t (v text); insert into t values ('one');"));
        ASSERT_EQ(SQLITE_OK, b.exec("create table t (v text); insert into t values ('two');"));
    }
    // Two connections share the first file, one with its key and one with the other file's. The
    // fourth has no key and works on a plain file through the same VFS.
    Db a(first), b(second), wrong(first), plain(dir.str() + "/plain.db");
    ASSERT_EQ(SQLITE_OK, sqlite3_key(a.handle, "key one", 7));
    ASSERT_EQ(SQLITE_OK, sqlite3_key(b.handle, "key two", 7));
    ASSERT_EQ(SQLITE_OK, sqlite3_key(wrong.handle, "key two", 7));
    ASSERT_EQ(SQLITE_OK, plain.exec("create table t (v text); insert into t values ('plain');"));
    // The queries alternate between connections, so a key kept in common would be replaced by a
    // neighbour's and break a later answer. Repeating them also shows that the failed reads leave
    // the others unharmed.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(std::vector<std::string>{"one"}, a.column("select v from t"));
        EXPECT_EQ(std::vector<std::string>{"error"}, wrong.column("select v from t"));
        EXPECT_EQ(std::vector<std::string>{"two"}, b.column("select v from t"));
        EXPECT_EQ(std::vector<std::string>{"plain"}, plain.column("select v from t"));
    }
    // Without a main file there is nothing to key.
    Db memory(":memory:");
    EXPECT_EQ(SQLITE_ERROR, sqlite3_key(memory.handle, "key", 3));
    EXPECT_EQ(SQLITE_MISUSE, sqlite3_key(nullptr, "key", 3));
}
