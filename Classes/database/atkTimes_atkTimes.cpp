#include "atkTimes_atkTimes.h"

void atkTimes_atkTimes::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
