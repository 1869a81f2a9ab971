#include "props_props.h"

void props_props::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
