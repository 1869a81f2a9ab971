/*
 * Fills a daily challenge's record from its row through readColumns.
 */
#include "soss_soss.h"

void soss_soss::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
