#pragma once
// One row of sceneSays_sceneSays. One line of a campaign stage's conversation, before the fight (1) or
// after a won fight (2). Read with queryTableByCondition.
#include "DataBaseTable.h"
#include "scenes_scenes.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class sceneSays_sceneSays final : public DataBaseTable<sceneSays_sceneSays> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "sceneSays_sceneSays"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, chapter, stage, before_after, speaker_side, content, speaker_image, name_image,
                        listener_image);
    }

    // Columns, in table order.
    int id = 0;
    int chapter = 0;
    int stage = 0;
    int before_after = 0;
    int speaker_side = 0;
    std::string content;
    std::string speaker_image;
    std::string name_image;
    std::string listener_image;

    // before_after of a conversation.
    static constexpr int kBeforeFight = 1;
    static constexpr int kAfterWonFight = 2;

    // The lines of a stage's conversation ("chapter=%d and stage=%d and before_after=%d"), in
    // table order. Elite stages (type 2) have none and are not queried.
    static std::vector<sceneSays_sceneSays> stageTalk(const scenes_scenes& stage, int beforeAfter);
    // The file of a talk portrait: "boot/" + image, and for the player's own portrait (a path
    // holding "boot_persong") the player's sex and ".png" appended.
    static std::string portraitPath(const std::string& image, int sex);
};
