#include "userLevels_userLevels.h"

void userLevels_userLevels::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
