/*
 * Turns a battle map's text point lists into coordinates and shifts them onto the screen.
 * parsePoints builds the list, pointAt picks one element by zero-based index, and toScreen moves
 * that point from the design space into the window.
 */
#include "maps_maps.h"

#include "platform/CCCommon.h"

#include <cstdlib>

using cocos2d::CCPoint;
using cocos2d::CCSize;

namespace {

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;

// Empty parts are kept, so the result has at least one element and a trailing separator adds an
// empty last one.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

void maps_maps::parseStatement(sqlite3_stmt* stmt) {
    readColumns(stmt, columns());
}

std::vector<CCPoint> maps_maps::parsePoints(const std::string& text) {
    std::vector<CCPoint> points;
    for (const std::string& piece : split(text, ';')) {
        std::vector<std::string> pair = split(piece, ',');
        // Drops the empty piece after a trailing semicolon. A piece dropped in mid-list moves the
        // later points down one element, which changes the hole they stand for.
        if (pair.size() != 2) continue;
        points.emplace_back(static_cast<float>(std::strtod(pair[0].c_str(), nullptr)),
                            static_cast<float>(std::strtod(pair[1].c_str(), nullptr)));
    }
    return points;
}

CCPoint maps_maps::pointAt(const std::vector<CCPoint>& points, int element) {
    if (element >= 0 && static_cast<size_t>(element) < points.size())
        return points[static_cast<size_t>(element)];
    cocos2d::CCLog("map point list has %zu points; element %d is missing, using (0, 0)", points.size(),
                   element);
    return CCPoint();
}

CCPoint maps_maps::toScreen(const CCPoint& point, const CCSize& windowSize, const CCPoint& visibleOrigin) {
    // Centres the design area without scaling it: a window 1136 wide and 640 high, with its origin
    // at 0, adds 88 to x and nothing to y.
    return CCPoint(point.x + (windowSize.width - kDesignWidth) / 2 + visibleOrigin.x,
                   point.y + (windowSize.height - kDesignHeight) / 2 + visibleOrigin.y);
}
