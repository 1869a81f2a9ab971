/*
 * Refreshes a writable copy of the shipped database, opens it with its key and prepares SELECT
 * statements on it. Construction and reopen() both go through start(), which runs copy, codec,
 * open, key and schema check in that order and sets the usable flag last. queryTable and count
 * test that flag first, so a start that stopped early shows up as null statements and counts of
 * -1. A failed copy does not stop the start; the older copy is then opened.
 */
#include "DatabaseHelper.h"

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "sqlcodec/CodecVfs.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

using cocos2d::CCFileUtils;
using cocos2d::CCLog;

namespace {

constexpr size_t kKeyDigits = 9;

bool isDigits(const std::string& text, size_t count) {
    if (text.size() != count) return false;
    // isdigit is defined for unsigned char values and EOF, so a negative char has to be cast
    // first.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

DatabaseHelper::DatabaseHelper() {
    start();
}

DatabaseHelper::~DatabaseHelper() {
    sqlite3_close(db);
    db = nullptr;
}

void DatabaseHelper::copyData(const char* destPath) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string shipped = shippedPath();
    // The copy is never its own source: the writable folder is also a search folder.
    std::error_code ec;
    // The overload with an error code does not throw: at a first start destPath does not exist
    // yet, the comparison yields false and the copy goes ahead.
    if (!shipped.empty() && std::filesystem::equivalent(shipped, destPath, ec)) shipped.clear();
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(shipped.empty() ? nullptr
                                                           : files->getFileData(shipped.c_str(), "r", &size));
    if (!bytes || size == 0) {
        CCLog("shipped database %s not found; keeping the copy in %s", kDatabaseFile, writablePath.c_str());
        return;
    }
    std::string temporary = std::string(destPath) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        CCLog("cannot write %s", temporary.c_str());
        return;
    }
    bool ok = std::fwrite(bytes.get(), 1, size, out) == size;
    // Each step runs even after an earlier failure, since the call stands before "&& ok", so the
    // file is closed in either case. fsync puts the bytes on disk before the rename gives them the
    // real name.
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), destPath) != 0) {
        std::remove(temporary.c_str());
        CCLog("cannot replace %s; keeping the old copy", destPath);
    }
}

std::string DatabaseHelper::shippedPath() const {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // The resource manager searches the writable folder first; the shipped file lies in its
    // read-only resource folder.
    if (auto* resources = dynamic_cast<cocos2d::RpResourceManager*>(files->getFileSource())) {
        if (!resources->getBundlePath().empty()) {
            std::string path = resources->getBundlePath() + "/" + kDatabaseFile;
            // An absent bundle file ends the lookup here; falling through to the search paths
            // could find the writable copy instead.
            return files->isFileExist(path) ? path : std::string();
        }
    }
    return files->fullPathForFilename(kDatabaseFile);
}

sqlite3_stmt* DatabaseHelper::queryTable(const char* table, const char* columns, const char* where,
                                         int offset, int limit) {
    if (!usable || !table) return nullptr;
    std::string sql = "select ";
    sql += columns ? columns : "*";
    sql += " from ";
    sql += table;
    if (where) {
        sql += " where ";
        sql += where;
    }
    // A limit of 0 means no limit clause, and the offset is then ignored; offset 20 with limit 10
    // gives " limit 20,10", which skips 20 rows and returns at most 10.
    if (limit != 0) {
        char range[32];
        std::snprintf(range, sizeof range, "%d,%d", offset, limit);
        sql += " limit ";
        sql += range;
    }
    sql += ";";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

int DatabaseHelper::count(const char* table) {
    if (!usable || !table) return -1;
    int result = -1;
    std::string sql = std::string(" select count(*) from ") + table;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return result;
}

void DatabaseHelper::reopen() {
    // sqlite3_close refuses to close while a statement is open, so statements from queryTable must
    // be finalized before this call.
    sqlite3_close(db);
    db = nullptr;
    start();
}

void DatabaseHelper::start() {
    usable = false;
    writablePath = CCFileUtils::sharedFileUtils()->getWritablePath();
    std::string path = writablePath + kDatabaseFile;
    // The copy comes before the open: the rename puts a new file under this name, and a connection
    // opened earlier would keep reading the old one.
    copyData(path.c_str());

    // The codec must be the default VFS before the open, so the file can take a key.
    if (!wz::sqlcodec::CodecVfs::install()) CCLog("database codec could not be installed");
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        CCLog("open database error");
        return;
    }
    std::string key = wz::Settings::instance().get(kKeySetting);
    if (!isDigits(key, kKeyDigits))
        CCLog("database key setting %s is missing or not %zu digits", kKeySetting, kKeyDigits);
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    // A wrong key (or a missing or damaged file) shows on the first read of the schema.
    if (!schemaReadable()) {
        CCLog("open database error");
        return;
    }
    usable = true;
    CCLog("open database ok!");
}

bool DatabaseHelper::schemaReadable() {
    sqlite3_stmt* stmt = nullptr;
    int tables = 0;
    if (sqlite3_prepare_v2(db, "select count(*) from sqlite_master;", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        tables = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // A database without tables is the empty file SQLite makes when nothing was ever copied.
    return tables > 0;
}
