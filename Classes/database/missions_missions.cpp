#include "missions_missions.h"

void missions_missions::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
