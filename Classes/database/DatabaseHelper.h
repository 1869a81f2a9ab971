#pragma once
// The one owner of the game-data database connection. At its creation it refreshes the
// writable copy of the shipped "Wz.sqlite", opens the copy, gives the page key (the setting
// "db.key") and checks it with one read of the schema; afterwards it prepares the SELECT
// statements of the table template (DataBaseTable.h) and counts rows. The database is only
// read. Main thread only; the singleton lives until the process exits.
#include "CCSingleton.h"

#include <sqlite3.h>

#include <string>

class DatabaseHelper : public cocos2d::CCSingleton<DatabaseHelper> {
public:
    // The shipped file's resource name, also the writable copy's file name.
    static constexpr const char* kDatabaseFile = "Wz.sqlite";
    // The setting that holds the page key: 9 ASCII digits, the key the shipped file was made with.
    static constexpr const char* kKeySetting = "db.key";

    // Copy, open, key and check, in that order (see start()).
    DatabaseHelper();
    ~DatabaseHelper() override;
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // Copies the shipped database over destPath: written to a temporary file beside it and
    // renamed over it, so an interrupted copy leaves the old copy whole. Without a shipped
    // file (or when the only one found is destPath itself) the old copy stays.
    void copyData(const char* destPath);
    // Prepares "select <columns|*> from <table>[ where <where>][ limit <offset>,<limit>];".
    // The caller steps and finalizes the statement. Null when it does not prepare or the
    // database is unusable. `where` is inserted unchanged: callers build it from numbers
    // with fixed formats only (numericCondition in DataBaseTable.h).
    sqlite3_stmt* queryTable(const char* table, const char* columns, const char* where, int offset,
                             int limit);
    // The table's row count, or -1 when it cannot be read.
    int count(const char* table);

    // Whether the open and the key check succeeded; when not, every query fails.
    bool isUsable() const { return usable; }
    // Closes the connection and runs the start-up again, as the application's next start
    // would. The application never calls it; tests use it to play a start.
    void reopen();

private:
    // Where the shipped file is read from: the read-only resource folder when the resource
    // manager serves the files, else the engine's search paths; empty when it is absent.
    std::string shippedPath() const;
    void start();
    bool schemaReadable();

    sqlite3* db = nullptr;     // owned; what sqlite3_open gave, also after a failed open
    std::string writablePath;  // the engine's writable folder, ending with "/"
    bool usable = false;
};
