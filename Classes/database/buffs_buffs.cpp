/*
 * Fills a buff record from the current row, column by column.
 */
#include "buffs_buffs.h"

void buffs_buffs::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
