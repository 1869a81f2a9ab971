#pragma once
// One row of guideSays_guideSays. One line of a newbie-guide conversation; lines of one talk group
// form one conversation. Read with queryTableByCondition.
#include <sqlite3.h>

#include <string>
#include <tuple>

#include "DataBaseTable.h"

class guideSays_guideSays final : public DataBaseTable<guideSays_guideSays> {
public:
    static constexpr unsigned kReaders = kReadAll;
    static const char* tableName() { return "guideSays_guideSays"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, guide_id, talk_group, speaker_side, content, speaker_image, name_image,
                        listener_image);
    }

    // Columns, in table order.
    int id = 0;
    int guide_id = 0;
    int talk_group = 0;
    int speaker_side = 0;
    std::string content;
    std::string speaker_image;
    std::string name_image;
    std::string listener_image;
};
