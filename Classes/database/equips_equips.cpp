#include "equips_equips.h"

void equips_equips::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
