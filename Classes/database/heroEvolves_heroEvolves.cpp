#include "heroEvolves_heroEvolves.h"

void heroEvolves_heroEvolves::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
