#pragma once
// The class template behind the 27 record classes of the game data: the three ways of
// reading rows. Each call prepares, steps and finalizes one statement of its own through
// DatabaseHelper; nothing is cached and nothing is written. An unusable database reads as a
// query without rows.
//
// A record class T derives from DataBaseTable<T> and gives:
//   - one field per column, in column order (int for integer columns, std::string for text);
//   - static tableName(), the table's name (the class name);
//   - columns(), its fields as a tuple of references in column order;
//   - parseStatement(), which reads the current row with readColumns(stmt, columns());
//   - kReaders, the readers its table is read with (kReadById, kReadFirst, kReadAll).
// Records are values: copies own their texts.
#include "DatabaseHelper.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The first column of the record findDataById returns when no row has the id.
constexpr int kRecordNotFound = 2147483647;

// The readers a record class offers; using another one is a compile error.
enum : unsigned { kReadById = 1u, kReadFirst = 2u, kReadAll = 4u };

namespace dbdetail {

inline void readColumn(sqlite3_stmt* stmt, int column, int& field) {
    field = sqlite3_column_int(stmt, column);
}

// A NULL text leaves the field as it is (empty in a fresh record).
inline void readColumn(sqlite3_stmt* stmt, int column, std::string& field) {
    if (const unsigned char* text = sqlite3_column_text(stmt, column))
        field.assign(reinterpret_cast<const char*>(text));
}

// True when the format's conversions are exactly `count` times "%d".
inline bool onlyIntConversions(const char* format, size_t count) {
    size_t found = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] != 'd') return false;
        ++found;
        ++p;
    }
    return found == count;
}

}  // namespace dbdetail

// Column i of the statement's current row into field i, left to right.
template <typename... Fields>
void readColumns(sqlite3_stmt* stmt, std::tuple<Fields&...> fields) {
    std::apply(
        [stmt](Fields&... field) {
            int column = 0;
            (dbdetail::readColumn(stmt, column++, field), ...);
        },
        fields);
}

// An SQL condition from a fixed format and numbers only: every conversion must be %d and
// only ints can be passed, so no text from a player or a server reply reaches a WHERE clause.
template <typename... Ints>
std::string numericCondition(const char* format, Ints... values) {
    static_assert((std::is_same_v<Ints, int> && ...), "conditions take int values only");
    assert(dbdetail::onlyIntConversions(format, sizeof...(Ints)) && "condition formats use %d only");
    if constexpr (sizeof...(Ints) == 0) {
        return format;
    } else {
        char text[256];
        std::snprintf(text, sizeof text, format, values...);
        return text;
    }
}

template <typename T>
class DataBaseTable {
public:
    virtual void parseStatement(sqlite3_stmt* stmt) = 0;

    // The row whose column id equals `id`, or a default record whose first column holds
    // kRecordNotFound.
    static T findDataById(int id);
    // The first row matching the condition, or a default record (no mark).
    static T findDataByCondition(const char* where);
    // Every matching row in the order SQLite returns them (no ORDER BY); null reads all rows.
    static std::vector<T> queryTableByCondition(const char* where);

protected:
    DataBaseTable() = default;
    DataBaseTable(const DataBaseTable&) = default;
    DataBaseTable& operator=(const DataBaseTable&) = default;
    // Records are values, never deleted through the template.
    ~DataBaseTable() = default;

private:
    static sqlite3_stmt* select(const char* where) {
        return DatabaseHelper::getSingleton()->queryTable(T::tableName(), nullptr, where, 0, 0);
    }
};

template <typename T>
T DataBaseTable<T>::findDataById(int id) {
    static_assert(T::kReaders & kReadById, "this table is not read by id");
    std::string where = numericCondition("id=%d", id);
    sqlite3_stmt* stmt = select(where.c_str());
    T record;
    std::get<0>(record.columns()) = kRecordNotFound;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) record.parseStatement(stmt);
    sqlite3_finalize(stmt);
    return record;
}

template <typename T>
T DataBaseTable<T>::findDataByCondition(const char* where) {
    static_assert(T::kReaders & kReadFirst, "this table is not read by a condition's first row");
    sqlite3_stmt* stmt = select(where);
    T record;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) record.parseStatement(stmt);
    sqlite3_finalize(stmt);
    return record;
}

template <typename T>
std::vector<T> DataBaseTable<T>::queryTableByCondition(const char* where) {
    static_assert(T::kReaders & kReadAll, "this table is not listed by a condition");
    std::vector<T> rows;
    sqlite3_stmt* stmt = select(where);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        T record;
        record.parseStatement(stmt);
        rows.push_back(std::move(record));
    }
    sqlite3_finalize(stmt);
    return rows;
}
