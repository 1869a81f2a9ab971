#include "bossSays_bossSays.h"

void bossSays_bossSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
