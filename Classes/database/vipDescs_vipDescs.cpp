#include "vipDescs_vipDescs.h"

void vipDescs_vipDescs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
