#include "vips_vips.h"

void vips_vips::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
