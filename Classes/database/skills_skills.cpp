#include "skills_skills.h"

void skills_skills::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}
