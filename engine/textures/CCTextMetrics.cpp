/*
 * Measures and breaks UTF-8 text using fixed per-character widths instead of a font. layout()
 * walks the string with decode(), takes each width from advance() and gathers glyphs into a
 * current line, which ends at a line feed or when the next glyph would overflow the limit.
 * measure() runs the same layout and keeps only the size, so the two agree.
 */
#include "textures/CCTextMetrics.h"

#include <cstddef>

namespace cocos2d {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Range {
    char32_t first, last;
};

// East Asian wide and full-width blocks, and the emoji blocks, in ascending order.
const Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A}, {0x23E9, 0x23EC},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace

bool CCTextMetrics::isWide(char32_t c) {
    // The scan stops at the first range that starts beyond c, so kWide must stay sorted; a range
    // added out of order could be missed.
    for (const Range& r : kWide) {
        if (c < r.first) return false;
        if (c <= r.last) return true;
    }
    return false;
}

float CCTextMetrics::advance(char32_t c, float fontSize) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || isCombining(c)) return 0;
    return fontSize * (isWide(c) ? kWideAdvance : kNarrowAdvance);
}

// pos must be below text.size() on entry. It moves past the lead byte at once but past the rest
// only on success, so a failure costs one byte and decoding resumes right after it. E4 B8 AD
// builds up as 0x4, 0x138, 0x4E2D.
char32_t CCTextMetrics::decode(const std::string& text, size_t& pos) {
    const size_t n = text.size();
    unsigned char b0 = static_cast<unsigned char>(text[pos]);
    ++pos;
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return kReplacement;
    }
    size_t at = pos;
    for (int i = 0; i < extra; ++i, ++at) {
        if (at >= n) return kReplacement;
        unsigned char b = static_cast<unsigned char>(text[at]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    pos = at;
    return cp;
}

CCTextLayout CCTextMetrics::layout(const std::string& utf8, float fontSize, float maxWidth) {
    CCTextLayout result;
    if (utf8.empty()) return result;

    struct Glyph {
        size_t begin, end;  // bytes in utf8
        float width;
        bool space;
    };
    std::vector<Glyph> line;
    float lineWidth = 0;

    auto emit = [&](size_t count) {
        CCTextLine out;
        for (size_t i = 0; i < count; ++i) {
            out.text.append(utf8, line[i].begin, line[i].end - line[i].begin);
            out.width += line[i].width;
        }
        if (out.width > result.width) result.width = out.width;
        result.lines.push_back(std::move(out));
    };
    // Ends the line at a wrap: after the last space when there is one, dropping the spaces there.
    auto wrap = [&]() {
        // Glyphs before keep are emitted, and those from carryFrom on start the next line. At size
        // 20 and limit 50, "ab cde" overflows at e: keep is 2 and carryFrom 3, so "ab" goes out
        // and "cd" stays with width 20.
        size_t keep = line.size(), carryFrom = line.size();
        for (size_t i = line.size(); i-- > 0;) {
            if (line[i].space) {
                keep = i;
                carryFrom = i + 1;
                break;
            }
        }
        while (keep > 0 && keep < line.size() && line[keep - 1].space) --keep;
        if (keep == 0) keep = carryFrom = line.size();  // nothing but spaces before the break
        emit(keep);
        line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(carryFrom));
        lineWidth = 0;
        for (const Glyph& g : line) lineWidth += g.width;
    };

    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t start = pos;
        char32_t c = decode(utf8, pos);
        if (c == '\n') {
            emit(line.size());
            line.clear();
            lineWidth = 0;
            continue;
        }
        Glyph g{start, pos, advance(c, fontSize), c == ' '};
        // Spaces and zero-width marks never trigger a wrap, so a mark stays with its base
        // character. Each wrap removes at least one glyph and an empty line stops the loop, so a
        // glyph wider than the limit is still placed.
        while (maxWidth > 0 && !g.space && g.width > 0 && !line.empty() && lineWidth + g.width > maxWidth)
            wrap();
        line.push_back(g);
        lineWidth += g.width;
    }
    // Runs even for an empty line, so "a\n" gives two lines.
    emit(line.size());
    result.height = lineHeight(fontSize) * static_cast<float>(result.lines.size());
    return result;
}

void CCTextMetrics::measure(const std::string& utf8, float fontSize, float maxWidth, float& width,
                            float& height) {
    CCTextLayout l = layout(utf8, fontSize, maxWidth);
    width = l.width;
    height = l.height;
}

}  // namespace cocos2d
