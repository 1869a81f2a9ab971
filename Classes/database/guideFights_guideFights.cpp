#include "guideFights_guideFights.h"

void guideFights_guideFights::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
