#include "sunDrops_sunDrops.h"

void sunDrops_sunDrops::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
