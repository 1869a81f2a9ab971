#include "sceneNpcs_sceneNpcs.h"

void sceneNpcs_sceneNpcs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
