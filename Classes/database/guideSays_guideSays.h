#pragma once
// One row of guideSays_guideSays. One line of a newbie-guide conversation; lines of one talk group
// form one conversation. Read with queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <string>
#include <tuple>
#include <vector>

class guideSays_guideSays final : public DataBaseTable<guideSays_guideSays> {
public:
    // The table template's contract (DataBaseTable.h).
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

    // Every line of a guide ("guide_id=%d"), in table order.
    static std::vector<guideSays_guideSays> guideTalk(int guideId);
    // One past the last line of the conversation that starts at `first`: the lines from
    // `first` on that share its talk_group.
    static size_t conversationEnd(const std::vector<guideSays_guideSays>& lines, size_t first);
    // The listener portrait's file: empty when the image is empty (nothing is loaded);
    // otherwise "boot/" + image, with the player's sex and ".png" appended when it holds no ".png".
    static std::string listenerPath(const std::string& image, int sex);
};
