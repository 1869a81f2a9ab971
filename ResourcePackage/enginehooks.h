#pragma once
// The name rules of the engine's file hooks, kept apart from the engine caches so they
// can be tested alone: which image format and name an addImage call loads, and which
// scene file a scene name reads. The sprite-sheet choice lives in RpTpbSheet.
#include <functional>
#include <string>

namespace cocos2d {

// Image formats as the engine numbers them; kRpImageEngineLoader marks the names the
// engine's own compressed-texture loaders take, unchanged.
enum RpImageFormat {
    kRpImageEngineLoader = -1,
    kRpImageJpg = 0,
    kRpImagePng = 1,
    kRpImageTiff = 2,
    kRpImageWebp = 3,
    kRpImageUnknown = 5,
};

struct RpImageChoice {
    std::string name;  // the name to load and to cache the texture under
    int format;
};

// The format comes from the first of ".pvr", ".pkm", ".png", ".jpg"/".jpeg",
// ".tif"/".tiff", ".webp" found anywhere in the lower-cased name. A ".png" that `exists`
// does not find becomes its ".webp" twin (the text before the last ".png" plus ".webp";
// without a lower-case ".png", the whole name plus ".webp"). The caller looks the texture
// up again under the chosen name before decoding, so a fallen-back name is decoded once.
RpImageChoice rpChooseImage(const std::string& name, const std::function<bool(const std::string&)>& exists);

// The scene file of a scene name: the name with ".ccbi" appended unless it ends so;
// empty for an empty name.
std::string rpSceneFileName(const std::string& name);

// The texture of a ".plist" sheet: its metadata texture name in the sheet's folder, or
// without one the sheet name with everything from its last "." replaced by ".png".
std::string rpPlistTextureName(const std::string& sheetName, const std::string& textureFileName);

}  // namespace cocos2d
