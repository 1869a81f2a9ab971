/*
 * Loads the lines of a guide and finds where each conversation among them ends.
 */
#include "guideSays_guideSays.h"

void guideSays_guideSays::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<guideSays_guideSays> guideSays_guideSays::guideTalk(int guideId) {
    std::string where = numericCondition("guide_id=%d", guideId);
    return queryTableByCondition(where.c_str());
}

// Talk groups 1, 1, 2 with first at 0 give 2, which is also where the next conversation starts.
// Only adjacent lines are joined, and a first at or past the end comes back unchanged.
size_t guideSays_guideSays::conversationEnd(const std::vector<guideSays_guideSays>& lines, size_t first) {
    size_t end = first;
    while (end < lines.size() && lines[end].talk_group == lines[first].talk_group) ++end;
    return end;
}

std::string guideSays_guideSays::listenerPath(const std::string& image, int sex) {
    if (image.empty()) return "";
    std::string path = "boot/" + image;
    if (path.find(".png") == std::string::npos) path += std::to_string(sex) + ".png";
    return path;
}
