#include "sceneSays_sceneSays.h"

void sceneSays_sceneSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
