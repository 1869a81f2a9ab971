/*
 * Builds a keyed SQLite file under a temporary name, verifies it and renames it into place. write
 * checks the options, installs the codec and keys a new connection, then fill copies a plain
 * database into it or runs the SQL files. That connection closes before a second one reopens the
 * file for the integrity check and the page figures. An empty string from fill means success;
 * later failures go through one cleanup lambda.
 */
#include "EncryptedDatabaseWriter.h"

#include "sqlcodec/CodecVfs.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace wzdb {

namespace {

using wz::sqlcodec::CodecVfs;

// Closes the handle on each return path. SQLite can hand back a handle even when opening fails,
// and closing null does nothing. Statements and backups must be finished first, or the close is
// refused.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

std::string lastError(sqlite3* db, const std::string& what) {
    return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999 is
// 4992.
bool validPageSize(int size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

long long scalar(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* stmt = nullptr;
    ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    long long value = ok ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return value;
}

// integrity_check gives a single "ok" row or rows describing problems, so the first row decides.
// The text is copied before finalize frees it.
std::string checkOf(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::string result = "no result";
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return result;
}

std::string fill(sqlite3* out, const EncryptedDatabaseWriter::Options& options) {
    if (!options.fromDatabase.empty()) {
        Connection source;
        if (sqlite3_open_v2(options.fromDatabase.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            return lastError(source.db, "cannot open " + options.fromDatabase);
        bool ok = false;
        // Opening does not read the file, so this query forces the schema to be read and catches
        // an unsuitable file before the copy.
        scalar(source.db, "select count(*) from sqlite_master", ok);
        if (!ok) return lastError(source.db, options.fromDatabase + " is not a plain SQLite database");
        // Backup errors are recorded on the destination handle, hence out in the messages below.
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", source.db, "main");
        if (!backup) return lastError(out, "cannot copy " + options.fromDatabase);
        int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) return lastError(out, "copying " + options.fromDatabase + " failed");
        return "";
    }
    // The page size has to be set before the first table is created. SQLite ignores a bad value
    // without an error, so write validates it earlier.
    if (options.pageSize) {
        std::string pragma = "PRAGMA page_size=" + std::to_string(options.pageSize) + ";";
        if (sqlite3_exec(out, pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return lastError(out, "cannot set the page size");
    }
    for (const std::string& file : options.sqlFiles) {
        std::string sql;
        if (!readText(file, sql)) return "cannot read " + file;
        char* message = nullptr;
        if (sqlite3_exec(out, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string error = file + ": " + (message ? message : "SQL error");
            sqlite3_free(message);
            return error;
        }
    }
    return "";
}

}  // namespace

EncryptedDatabaseWriter::Result EncryptedDatabaseWriter::write(const Options& options) {
    Result result;
    if (options.outPath.empty()) {
        result.error = "no output file";
        return result;
    }
    if (options.key.empty()) {
        result.error = "no key: give --key or the setting db.key";
        return result;
    }
    // The two tests are equal both when neither source is given and when both are.
    if (options.fromDatabase.empty() == options.sqlFiles.empty()) {
        result.error = "give either a plain database or SQL files";
        return result;
    }
    if (options.pageSize && !validPageSize(options.pageSize)) {
        result.error = "page size must be a power of two from 512 to 65536";
        return result;
    }
    if (!CodecVfs::install()) {
        result.error = "cannot install the codec";
        return result;
    }

    const std::string temporary = options.outPath + ".tmp";
    // A leftover file would be opened as an existing database, and a stale journal could be
    // replayed into the new one.
    std::remove(temporary.c_str());
    std::remove((temporary + "-journal").c_str());
    auto fail = [&](const std::string& error) {
        result.error = error;
        std::remove(temporary.c_str());
        std::remove((temporary + "-journal").c_str());
        return result;
    };
    const int keyLength = static_cast<int>(options.key.size());
    {
        Connection out;
        if (sqlite3_open(temporary.c_str(), &out.db) != SQLITE_OK)
            return fail(lastError(out.db, "cannot create " + temporary));
        // The key has to be in place before fill writes the first page.
        if (CodecVfs::setKey(out.db, options.key.data(), keyLength, options.layout) != SQLITE_OK)
            return fail("cannot key " + temporary);
        // The file is thrown away on any error, so no journal on disk (it would hold plain pages).
        sqlite3_exec(out.db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;", nullptr, nullptr,
                     nullptr);
        std::string error = fill(out.db, options);
        if (!error.empty()) return fail(error);
    }
    {
        Connection check;
        if (sqlite3_open_v2(temporary.c_str(), &check.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_key(check.db, options.key.data(), keyLength) != SQLITE_OK)
            return fail(lastError(check.db, "cannot reopen " + temporary));
        std::string verdict = checkOf(check.db);
        if (verdict != "ok") return fail("read-back check failed: " + verdict);
        bool ok = false;
        // Read from the finished file, since a plain source brings a page size that the options do
        // not hold.
        result.pages = scalar(check.db, "pragma page_count", ok);
        result.pageSize = static_cast<int>(scalar(check.db, "pragma page_size", ok));
    }
    // Both connections are closed by now, and ok is set only once the rename has succeeded.
    if (std::rename(temporary.c_str(), options.outPath.c_str()) != 0)
        return fail("cannot replace " + options.outPath);
    result.ok = true;
    return result;
}

}  // namespace wzdb
