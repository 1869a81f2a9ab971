#pragma once
// One row of bossSays_bossSays. One line of the conversation shown when a campaign fight reaches its
// boss round. Read with queryTableByCondition.
#include "DataBaseTable.h"
#include "scenes_scenes.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class bossSays_bossSays final : public DataBaseTable<bossSays_bossSays> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "bossSays_bossSays"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, scene_xml_id, speaker_side, content, speaker_image, name_image, listener_image);
    }

    // Columns, in table order.
    int id = 0;
    int scene_xml_id = 0;
    int speaker_side = 0;
    std::string content;
    std::string speaker_image;
    std::string name_image;
    std::string listener_image;

    // The boss-round lines of a stage ("scene_xml_id=%d" with the stage's scene_id), in table
    // order. Portraits follow sceneSays_sceneSays::portraitPath.
    static std::vector<bossSays_bossSays> bossTalk(const scenes_scenes& stage);
};
