#include "systemTipss_systemTipss.h"

void systemTipss_systemTipss::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
