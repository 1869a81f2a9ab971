/*
 * Finds a chapter's star award, first translating the list mode into a stage type through
 * scenes_scenes, so mode 3 searches for type 2.
 */
#include "sceneStarsAwards_sceneStarsAwards.h"

#include "scenes_scenes.h"

void sceneStarsAwards_sceneStarsAwards::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

sceneStarsAwards_sceneStarsAwards sceneStarsAwards_sceneStarsAwards::forChapter(int listMode, int chapter) {
    std::string where =
        numericCondition("type=%d and chapter=%d ", scenes_scenes::typeForListMode(listMode), chapter);
    return findDataByCondition(where.c_str());
}
