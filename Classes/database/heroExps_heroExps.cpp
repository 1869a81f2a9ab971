#include "heroExps_heroExps.h"

void heroExps_heroExps::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
