#include "scenes_scenes.h"

void scenes_scenes::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
