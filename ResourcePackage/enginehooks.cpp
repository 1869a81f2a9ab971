/*
 * Turns the names game code asks for into the file names to load, by string work alone. The one
 * outside question, whether a file exists, goes through the caller's callback. The functions share
 * no state, so they can be called in any order.
 */
#include "enginehooks.h"

#include <algorithm>
#include <cctype>

namespace cocos2d {

namespace {

const char kPngExtension[] = ".png";
const char kWebpExtension[] = ".webp";
const char kSceneExtension[] = ".ccbi";

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

RpImageChoice rpChooseImage(const std::string& name, const std::function<bool(const std::string&)>& exists) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The order of the tests decides: "a.pvr.png" stops here and never reaches the ".png" test.
    if (contains(lower, ".pvr") || contains(lower, ".pkm")) return {name, kRpImageEngineLoader};
    if (contains(lower, kPngExtension)) {
        // An empty callback counts as "not found", so the name falls through to its ".webp" twin.
        if (exists && exists(name)) return {name, kRpImagePng};
        // What follows the extension is dropped too: "ui/a.png.bak" becomes "ui/a.webp".
        size_t png = name.rfind(kPngExtension);
        std::string webp = (png == std::string::npos ? name : name.substr(0, png)) + kWebpExtension;
        return {webp, kRpImageWebp};
    }
    if (contains(lower, ".jpg") || contains(lower, ".jpeg")) return {name, kRpImageJpg};
    if (contains(lower, ".tif")) return {name, kRpImageTiff};
    if (contains(lower, kWebpExtension)) return {name, kRpImageWebp};
    return {name, kRpImageUnknown};
}

std::string rpSceneFileName(const std::string& name) {
    if (name.empty()) return name;
    // sizeof counts the closing zero, so this is 5. The size test below must come first, or the
    // subtraction would wrap round for a shorter name.
    const size_t length = sizeof(kSceneExtension) - 1;
    bool hasExtension =
        name.size() >= length && name.compare(name.size() - length, length, kSceneExtension) == 0;
    return hasExtension ? name : name + kSceneExtension;
}

std::string rpPlistTextureName(const std::string& sheetName, const std::string& textureFileName) {
    if (!textureFileName.empty()) {
        // "ui/hero.plist" with "tex.png" gives "ui/tex.png"; slash + 1 keeps the slash.
        size_t slash = sheetName.rfind('/');
        return (slash == std::string::npos ? std::string() : sheetName.substr(0, slash + 1)) +
               textureFileName;
    }
    size_t dot = sheetName.rfind('.');
    return (dot == std::string::npos ? sheetName : sheetName.substr(0, dot)) + kPngExtension;
}

}  // namespace cocos2d
