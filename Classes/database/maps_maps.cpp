#include "maps_maps.h"

void maps_maps::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
