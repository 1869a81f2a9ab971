/*
 * Looks up campaign stages by type, chapter and stage number, and derives drop slots and display
 * text from a loaded row. The static lookups build a condition and hand it to the table's readers;
 * the other methods only read the record's own columns.
 */
#include "scenes_scenes.h"

void scenes_scenes::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

int scenes_scenes::typeForListMode(int listMode) {
    return listMode == kEliteListMode ? kEliteType : kNormalType;
}

scenes_scenes scenes_scenes::findStage(int type, int chapter, int stage) {
    std::string where =
        numericCondition("type=%d and chapter=%d and stage=%d ", type, chapter, stage == 0 ? 1 : stage);
    return findDataByCondition(where.c_str());
}

int scenes_scenes::stageCount(int chapter, int type) {
    // Loads every matching row just to count them, so the cost grows with the chapter's size.
    std::string where = numericCondition(" chapter=%d and type=%d", chapter, type);
    return static_cast<int>(queryTableByCondition(where.c_str()).size());
}

std::array<DropSlot, 4> scenes_scenes::dropSlots() const {
    const int categories[4] = {item1_category, item2_category, item3_category, item4_category};
    const int ids[4] = {item1_id, item2_id, item3_id, item4_id};
    std::array<DropSlot, 4> slots{};
    for (int i = 0; i < 4; ++i) {
        // A skipped slot stays in the array as None, so index i still belongs to item i + 1. The
        // range check also keeps the cast below within DropKind's named values.
        if (ids[i] < 1 || categories[i] < 1 || categories[i] > 3) continue;
        slots[i] = {static_cast<DropKind>(categories[i]), ids[i]};
    }
    return slots;
}

const char* scenes_scenes::modeWord() const {
    if (type == kNormalType) return "普通";
    if (type == kEliteType) return "精英";
    return "";
}

std::string scenes_scenes::dropSourceLine() const {
    return std::string(modeWord()) + name + std::to_string(chapter) + "-" + std::to_string(stage);
}
