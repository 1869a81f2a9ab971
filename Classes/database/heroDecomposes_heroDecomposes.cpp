/*
 * Fills a decomposition record, which is looked up with the star grade as its row id, not through
 * _hero_star.
 */
#include "heroDecomposes_heroDecomposes.h"

void heroDecomposes_heroDecomposes::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

heroDecomposes_heroDecomposes heroDecomposes_heroDecomposes::forHero(int star) {
    return findDataById(star);
}
