/*
 * Fetches the conversation lines of a campaign stage and builds the file paths of the portraits
 * that go with them.
 */
#include "sceneSays_sceneSays.h"

namespace {

const char* const kTalkFolder = "boot/";
const char* const kPlayerPortrait = "boot_persong";

}  // namespace

void sceneSays_sceneSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<sceneSays_sceneSays> sceneSays_sceneSays::stageTalk(const scenes_scenes& stage, int beforeAfter) {
    if (!stage.hasStageTalk()) return {};
    std::string where = numericCondition("chapter=%d and stage=%d and before_after=%d", stage.chapter,
                                         stage.stage, beforeAfter);
    return queryTableByCondition(where.c_str());
}

std::string sceneSays_sceneSays::portraitPath(const std::string& image, int sex) {
    std::string path = kTalkFolder + image;
    // With sex 1, "boot_persong" becomes "boot/boot_persong1.png"; other images get no extension
    // here, so theirs must already be in the name.
    if (path.find(kPlayerPortrait) != std::string::npos) path += std::to_string(sex) + ".png";
    return path;
}
