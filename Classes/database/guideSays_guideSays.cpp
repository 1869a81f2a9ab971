#include "guideSays_guideSays.h"

void guideSays_guideSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
