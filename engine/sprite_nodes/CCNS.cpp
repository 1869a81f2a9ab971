#include "sprite_nodes/CCNS.h"

#include <cstdlib>
#include <vector>

namespace cocos2d {

namespace {

// The numbers of a brace-and-comma text, in order; false unless exactly `count` are there
// and nothing else but braces, commas and spaces.
bool numbersOf(const char* text, size_t count, std::vector<float>& out) {
    out.clear();
    if (!text) return false;
    const char* p = text;
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float value = std::strtof(p, &end);
        if (end == p) return false;
        out.push_back(value);
        p = end;
    }
    return out.size() == count;
}

}  // namespace

CCRect CCRectFromString(const char* pszContent) {
    std::vector<float> n;
    if (!numbersOf(pszContent, 4, n)) return CCRectZero;
    return CCRect(n[0], n[1], n[2], n[3]);
}

CCPoint CCPointFromString(const char* pszContent) {
    std::vector<float> n;
    if (!numbersOf(pszContent, 2, n)) return CCPointZero;
    return CCPoint(n[0], n[1]);
}

CCSize CCSizeFromString(const char* pszContent) {
    std::vector<float> n;
    if (!numbersOf(pszContent, 2, n)) return CCSizeZero;
    return CCSize(n[0], n[1]);
}

}  // namespace cocos2d
