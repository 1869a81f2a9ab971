// Reads of a 2,000-row heros_heros table, encrypted through the page codec against the same
// content unencrypted through Debian's SQLite ("unix" VFS), with the table template's
// statements. Two files of each: the table as schema.sql declares it (no key, so a look-up
// by id scans the table) and with id as the integer primary key ("pk": a look-up reads a few
// pages). The "cold" cases keep SQLite's page cache at its minimum, so most pages are read
// (and decrypted) again on every call; the others run on a warm cache, as the game does.
#include "DataBaseTable.h"
#include "EncryptedDatabaseWriter.h"
#include "Settings.h"
#include "heros_heros.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sqlcodec/CodecVfs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Also the highest id that is looked up, and the row count that queryTableByCondition expects.
constexpr int kRows = 2000;

// The four database files, their key and the ids to look up, made once and shared by the
// benchmarks. Both encrypted files are copies of the plain ones, so a pair differs only in its
// encryption.
struct Fixture {
    std::string folder;
    std::string plainPath;
    std::string encryptedPath;
    std::string plainKeyedPath;
    std::string encryptedKeyedPath;
    std::string key;
    std::vector<int> ids;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wzbench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        folder = mkdtemp(pattern.data());
        plainPath = folder + "/plain.sqlite";
        // This file has a folder of its own because dataBaseTableFindDataById passes on only the
        // folder, not a file name.
        encryptedPath = folder + "/bundle/Wz.sqlite";
        plainKeyedPath = folder + "/plain-pk.sqlite";
        encryptedKeyedPath = folder + "/encrypted-pk.sqlite";
        std::filesystem::create_directories(folder + "/bundle");
        std::mt19937 rng(2024);
        // Nine decimal digits. The key is drawn before the ids from the same seeded generator, so
        // another key length would change the ids as well.
        for (int i = 0; i < 9; ++i) key += static_cast<char>('0' + rng() % 10);
        // The remainder is 0 to 1,999, so the ids run from 1 to 2,000 and each look-up has a row
        // to find. Ids may repeat.
        for (int i = 0; i < 4096; ++i) ids.push_back(1 + static_cast<int>(rng() % kRows));
        makePlain(plainPath, "id integer");
        makePlain(plainKeyedPath, "id integer primary key");
        // The plain files must be complete by now, since they are the source of the copies.
        encrypt(plainPath, encryptedPath);
        encrypt(plainKeyedPath, encryptedKeyedPath);
    }

    // A failure is printed and the setup goes on; the benchmarks' own checks after their timed
    // loops look at whether the rows can be read.
    void encrypt(const std::string& from, const std::string& to) {
        wzdb::EncryptedDatabaseWriter::Options options;
        options.outPath = to;
        options.fromDatabase = from;
        options.key = key;
        wzdb::EncryptedDatabaseWriter::Result result = wzdb::EncryptedDatabaseWriter::write(options);
        if (!result.ok) std::fprintf(stderr, "fixture: %s\n", result.error.c_str());
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Creates one plain database. Only the declaration of id differs between calls: as "integer
    // primary key" it becomes SQLite's row id, which is searched as a tree instead of scanning the
    // table.
    void makePlain(const std::string& path, const std::string& idColumn) {
        sqlite3* db = nullptr;
        // Naming the VFS keeps this file on the ordinary one, whatever the process has as its
        // default.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
        std::string schema = "create table heros_heros (" + idColumn;
        // One letter for each column after id: "i" makes an integer, anything else text. The
        // letter at index 2 is "s", so c3 is a text column.
        const char* types = "iisiiiiiiiiiiiiiiiiiiiissssiiissssss";  // columns 1 to 36
        for (int i = 0; types[i]; ++i)
            schema += ", c" + std::to_string(i + 1) + (types[i] == 'i' ? " integer" : " text");
        schema += ");";
        sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
        // One transaction holds all the inserts; without it SQLite would commit each row on its
        // own, which is far slower.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        for (int id = 1; id <= kRows; ++id) {
            std::string row = "insert into heros_heros values (" + std::to_string(id);
            for (int i = 0; types[i]; ++i) {
                if (types[i] == 'i') {
                    // The value depends only on the id and the column, so both plain files hold
                    // the same rows. Id 200 at index 3 gives 6,221 % 5,000 = 1,221.
                    row += ", " + std::to_string((id * 31 + i * 7) % 5000);
                } else {
                    // Id 7 at index 2 gives 'hero_7_text_2_lorem_ipsum'.
                    row += ", 'hero_" + std::to_string(id) + "_text_" + std::to_string(i) + "_lorem_ipsum'";
                }
            }
            row += ");";
            sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Built on the first call and removed when the program exits. The benchmarks reach it before their
// timed loops, so the setup is not measured.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Three independent switches, filled by position in the registrations below: {true, false, true}
// is the encrypted file, on a warm cache, with the primary key.
struct Variant {
    bool encrypted;
    bool cold;
    bool primaryKey;
};

// Opens the file a variant stands for; the caller closes the connection.
sqlite3* openConnection(Variant v) {
    // SQLite finds a VFS by its registered name, so this has to come before the open that names
    // it.
    wz::sqlcodec::CodecVfs::install();
    Fixture& f = fixture();
    const std::string& path = v.encrypted ? (v.primaryKey ? f.encryptedKeyedPath : f.encryptedPath)
                                          : (v.primaryKey ? f.plainKeyedPath : f.plainPath);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY,
                    v.encrypted ? wz::sqlcodec::CodecVfs::kName : "unix");
    bool encrypted = v.encrypted, cold = v.cold;
    if (encrypted) sqlite3_key(db, f.key.data(), static_cast<int>(f.key.size()));
    // A positive cache size counts pages, here 10. The setting belongs to this connection alone,
    // so the warm cases are not affected.
    if (cold) sqlite3_exec(db, "PRAGMA cache_size=10", nullptr, nullptr, nullptr);
    return db;
}

// The table template's steps, on a given connection.
heros_heros findById(sqlite3* db, int id) {
    // The statement is built, prepared and finalized on every call, so a measured look-up includes
    // SQLite's parsing of the text.
    std::string sql = "select * from heros_heros where " + numericCondition("id=%d", id) + ";";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    heros_heros record;
    // Set beforehand, so that a missing row or a failed prepare comes back as "not found".
    record._id = kRecordNotFound;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) record.parseStatement(stmt);
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(stmt);
    return record;
}

// Reads the whole table and turns each row into a record, so the measured time covers building the
// records as well as reading pages.
std::vector<heros_heros> queryAll(sqlite3* db) {
    std::vector<heros_heros> rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select * from heros_heros;", -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        heros_heros record;
        record.parseStatement(stmt);
        rows.push_back(std::move(record));
    }
    sqlite3_finalize(stmt);
    return rows;
}

void findDataById(benchmark::State& state, Variant v) {
    sqlite3* db = openConnection(v);
    const std::vector<int>& ids = fixture().ids;
    size_t next = 0;
    for (auto _ : state) {
        // The counter wraps at 4,096 ids. The random order spreads the look-ups over the table
        // rather than walking it from start to end.
        heros_heros hero = findById(db, ids[next++ % ids.size()]);
        benchmark::DoNotOptimize(hero._id);
    }
    // A connection that could not read the table would return "not found" quickly and look like a
    // good time. This check, outside the timed loop, turns that into an error.
    if (findById(db, 1)._id != 1) state.SkipWithError("fixture unreadable");
    sqlite3_close(db);
}

void queryTableByCondition(benchmark::State& state, Variant v) {
    sqlite3* db = openConnection(v);
    for (auto _ : state) {
        std::vector<heros_heros> rows = queryAll(db);
        benchmark::DoNotOptimize(rows.data());
    }
    // The same guard for the scan: fewer rows than were inserted would make the time meaningless.
    if (queryAll(db).size() != kRows) state.SkipWithError("fixture unreadable");
    sqlite3_close(db);
}

// The real path: DataBaseTable through the DatabaseHelper singleton on the encrypted file.
void dataBaseTableFindDataById(benchmark::State& state) {
    Fixture& f = fixture();
    cocos2d::CCSetLogSink([](const std::string&) {});
    wz::Settings::instance().set("db.key", f.key);
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(f.folder + "/bundle");
    cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(f.folder + "/writable");
    // The key and both paths must be in place first, so that the singleton reopens on this
    // fixture's file.
    DatabaseHelper::getSingleton()->reopen();
    size_t next = 0;
    for (auto _ : state) {
        heros_heros hero = DataBaseTable<heros_heros>::findDataById(f.ids[next++ % f.ids.size()]);
        benchmark::DoNotOptimize(hero._id);
    }
    // Checked once after the loop, so the test adds nothing to the measured look-ups.
    if (!DatabaseHelper::getSingleton()->isUsable()) state.SkipWithError("database unusable");
}

}  // namespace

// Each case opens its own connection, so it starts with an empty page cache; the warm cases fill
// it in their first look-ups.
BENCHMARK_CAPTURE(findDataById, plain, Variant{false, false, false});
BENCHMARK_CAPTURE(findDataById, encrypted, Variant{true, false, false});
BENCHMARK_CAPTURE(findDataById, plain_pk, Variant{false, false, true});
BENCHMARK_CAPTURE(findDataById, encrypted_pk, Variant{true, false, true});
BENCHMARK_CAPTURE(findDataById, plain_cold, Variant{false, true, false});
BENCHMARK_CAPTURE(findDataById, encrypted_cold, Variant{true, true, false});
BENCHMARK_CAPTURE(findDataById, plain_pk_cold, Variant{false, true, true});
BENCHMARK_CAPTURE(findDataById, encrypted_pk_cold, Variant{true, true, true});
// A full scan visits all the rows however id is declared, so these cases vary only the encryption
// and the cache.
BENCHMARK_CAPTURE(queryTableByCondition, plain, Variant{false, false, false});
BENCHMARK_CAPTURE(queryTableByCondition, encrypted, Variant{true, false, false});
BENCHMARK_CAPTURE(queryTableByCondition, plain_cold, Variant{false, true, false});
BENCHMARK_CAPTURE(queryTableByCondition, encrypted_cold, Variant{true, true, false});
BENCHMARK(dataBaseTableFindDataById);
