#pragma once
// The text metric of the headless engine: a documented, deterministic stand-in for font
// rendering, so that label sizes (and the layouts built on them) are the same on every machine.
//
// Advance of one character, in units of the font size:
//   1    wide characters: CJK ideographs, kana, Hangul, full-width forms, CJK symbols and
//        punctuation, and emoji (the East Asian wide and full-width ranges);
//   0    line feeds, other control characters and combining marks;
//   1/2  everything else (ASCII, Latin, Greek, Cyrillic, ...; a byte that is not valid UTF-8
//        counts as one U+FFFD, which is narrow).
// Line height: font size × kLineHeightFactor. The font name takes no part.
//
// Line breaking, only when a width limit is given (> 0): a line ends at "\n", and before a
// character that would make it wider than the limit. The break goes after the last space of
// the line when there is one (the spaces at the break are dropped) and otherwise just before
// that character, so that wide text breaks between any two characters and a narrow word longer
// than the limit is cut. Every line holds at least one character.
#include <string>
#include <vector>

namespace cocos2d {

struct CCTextLine {
    std::string text;  // UTF-8, as in the input (invalid bytes kept)
    float width = 0;
};

struct CCTextLayout {
    std::vector<CCTextLine> lines;
    // The widest line, and the lines × line height; 0 × 0 for an empty text.
    float width = 0;
    float height = 0;
};

class CCTextMetrics {
public:
    static constexpr float kLineHeightFactor = 1.25f;
    static constexpr float kNarrowAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;

    // Width of one code point at the font size.
    static float advance(char32_t codePoint, float fontSize);
    static float lineHeight(float fontSize) { return fontSize * kLineHeightFactor; }
    // The lines and size of the text; maxWidth <= 0 means no limit.
    static CCTextLayout layout(const std::string& utf8, float fontSize, float maxWidth = 0);
    // The size alone (the same as layout's).
    static void measure(const std::string& utf8, float fontSize, float maxWidth, float& width, float& height);

    // Decodes the code point at text[pos] and advances pos past it. Bad, truncated, overlong
    // or surrogate sequences give U+FFFD and advance by one byte; never reads past the end.
    static char32_t decode(const std::string& text, size_t& pos);
    static bool isWide(char32_t codePoint);
};

}  // namespace cocos2d
