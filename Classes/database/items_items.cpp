#include "items_items.h"

void items_items::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
