#include "sosNpcs_sosNpcs.h"

void sosNpcs_sosNpcs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
