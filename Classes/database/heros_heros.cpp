#include "heros_heros.h"

void heros_heros::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
