#include "sceneStarsAwards_sceneStarsAwards.h"

void sceneStarsAwards_sceneStarsAwards::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
