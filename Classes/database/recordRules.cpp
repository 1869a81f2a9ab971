/*
 * Helpers that turn raw table values into usable ones: id lists out of text, image names out of
 * grades and types, and products held within int. They keep no state, and the image names point to
 * string literals, so callers must not free them.
 */
#include "recordRules.h"

#include "platform/CCCommon.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char kBlanks[] = " \t";

}  // namespace

std::vector<int> splitIds(const std::string& text, const char* origin) {
    std::vector<int> ids;
    size_t start = 0;
    // The <= allows one pass at the end of the text, so "7," yields 7, then an empty piece, and
    // then start is past the size and the loop ends.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // Blanks around a number are the editor's, not part of the id.
        size_t first = text.find_first_not_of(kBlanks, start);
        std::string piece;
        // A blank or empty piece finds its first non-blank at the comma or beyond, or not at all
        // (npos), so piece stays empty.
        if (first < comma) {
            size_t last = text.find_last_not_of(kBlanks, comma - 1);  // at or after first
            piece = text.substr(first, last - first + 1);
        }
        // Advances before either continue below; otherwise a skipped piece would be read again
        // forever.
        start = comma + 1;
        if (piece.empty()) continue;
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(piece.c_str(), &end, 10);
        // A leftover character rejects pieces like "12a". ERANGE catches what overflows long, and
        // the int bounds catch 3000000000 where long has 64 bits.
        if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
            cocos2d::CCLog("%s: \"%s\" is not an id; skipped", origin, piece.c_str());
            continue;
        }
        ids.push_back(static_cast<int>(value));
    }
    return ids;
}

const char* starFrameName(int star) {
    static const char* const kFrames[] = {"whiteStar_box.png", "greenStar_box.png", "blueStar_box.png",
                                          "purpleStar_box.png", "orangeStar_box.png"};
    return star >= 1 && star <= 5 ? kFrames[star - 1] : kFrames[0];
}

const char* raceBadgeName(int race) {
    static const char* const kBadges[] = {"text_person.png", "text_demon.png", "text_god.png"};
    return race >= 1 && race <= 3 ? kBadges[race - 1] : nullptr;
}

const char* equipFrameName(int quality) {
    static const char* const kFrames[] = {"weapon_white_weabox.png", "weapon_green_weabox.png",
                                          "weapon_blue_weabox.png", "weapon_purple_weabox.png"};
    return quality >= 1 && quality <= 4 ? kFrames[quality - 1] : nullptr;
}

const char* awardImageName(int awardType) {
    if (awardType == kAwardGold) return "gold.png";
    if (awardType == kAwardLan) return "blue.png";
    return nullptr;
}

int clampedProduct(int a, int b) {
    // Widening one factor first makes the multiplication 64-bit: 100000 * 100000 is 10000000000
    // here and comes back as INT_MAX.
    long long product = static_cast<long long>(a) * b;
    if (product > INT_MAX) return INT_MAX;
    if (product < INT_MIN) return INT_MIN;
    return static_cast<int>(product);
}
