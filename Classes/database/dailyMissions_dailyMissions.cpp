#include "dailyMissions_dailyMissions.h"

void dailyMissions_dailyMissions::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
