/*
 * Turns asset files into registered atlases and skeletons, and gives back what is already held
 * when a name is taken. loadAtlas picks the file format; the two private loaders either return new
 * data for it to register or report the held atlas through heldName, so null with an empty
 * heldName means there is nothing to return. loadSkeleton reads, parses and registers by itself.
 * Both work on the registries of the base class, which callers of factory() share through the one
 * instance in g_factory.
 */
#include "dragonbones/Cocos2dxFactory.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "dragonbones/Cocos2dxTextureAtlas.h"
#include "dragonbones/SkeletonData.h"
#include "dragonbones/TextureAtlasData.h"
#include "dragonbones/XBinDataParser.h"
#include "dragonbones/XMLDataParser.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace dragonBones {

namespace {

const char kXmlExtension[] = ".xml";
const char kXbinExtension[] = ".xbin";
const char kImagePathAttribute[] = "imagePath";
const char kNameAttribute[] = "name";
// Regions of an XML atlas are taken as they stand.
const float kAtlasScale = 1.0f;

std::unique_ptr<Cocos2dxFactory> g_factory;

// Packages first when the client has installed its file source, else loose files.
bool assetExists(const std::string& name) {
    cocos2d::CCFileUtils* utils = cocos2d::CCFileUtils::sharedFileUtils();
    if (cocos2d::CCFileSource* source = utils->getFileSource()) return source->fileExists(name);
    return utils->isFileExist(name);
}

}  // namespace

Cocos2dxFactory* Cocos2dxFactory::factory() {
    if (!g_factory) g_factory.reset(new Cocos2dxFactory());
    return g_factory.get();
}

// Deletes the factory and its atlases with it, so pointers got from factory() or loadAtlas must
// not be used afterwards. The next factory() call starts with empty registries.
void Cocos2dxFactory::destroyFactory() {
    g_factory.reset();
}

void Cocos2dxFactory::loadTextureAtlasFile(const std::string& atlasFile, const std::string& /*name*/) {
    loadAtlas(atlasFile);
}

void Cocos2dxFactory::loadSkeletonFile(const std::string& skeletonFile, const std::string& name) {
    loadSkeleton(skeletonFile, name);
}

ITextureAtlas* Cocos2dxFactory::loadAtlas(const std::string& atlasFile) {
    std::string file = atlasFile;
    if (file.find(kXmlExtension) != std::string::npos) {
        // For "ui/hero.xml" the candidate is "ui/hero.xbin". The name changes only if that asset
        // exists, and the tests below then choose the loader by extension.
        std::string candidate = file.substr(0, file.rfind(kXmlExtension)) + kXbinExtension;
        if (assetExists(candidate)) file = candidate;
    }
    TextureAtlasData* data = nullptr;
    std::string heldName;
    if (file.find(kXmlExtension) != std::string::npos) {
        data = loadXmlAtlas(atlasFile, heldName);
    } else if (file.find(kXbinExtension) != std::string::npos) {
        data = loadBinaryAtlas(file, heldName);
    } else {
        cocos2d::CCLog("texture atlas %s: neither an .xml nor an .xbin file", atlasFile.c_str());
        return nullptr;
    }
    if (data) {
        // Copied while data is still owned here; the atlas made next takes it over. The same name
        // is the lookup key below.
        heldName = data->name;
        addTextureAtlas(new Cocos2dxTextureAtlas(data), "");
    }
    return heldName.empty() ? nullptr : getTextureAtlas(heldName);
}

std::shared_ptr<const SkeletonData> Cocos2dxFactory::loadSkeleton(const std::string& skeletonFile,
                                                                  const std::string& name) {
    if (!name.empty()) {
        // A held name is answered without touching the file, even if skeletonFile differs from the
        // one first loaded.
        if (std::shared_ptr<const SkeletonData> held = getSkeletonData(name)) return held;
    }
    std::vector<unsigned char> bytes;
    if (!cocos2d::CCFileUtils::sharedFileUtils()->getResourceData(skeletonFile.c_str(), bytes) ||
        bytes.empty()) {
        cocos2d::CCLog("skeleton %s: missing or empty", skeletonFile.c_str());
        return nullptr;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    pugi::xml_node root = document.document_element();
    // A failed parse can still leave a partial tree with a root, so the result is tested as well.
    if (!parsed || !root) {
        cocos2d::CCLog("skeleton %s: not an XML document (%s, at byte %td)", skeletonFile.c_str(),
                       parsed.description(), parsed.offset);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<SkeletonData> data(XMLDataParser::parseSkeletonData(root, error));
    if (!data) {
        cocos2d::CCLog("skeleton %s: %s", skeletonFile.c_str(), error.c_str());
        return nullptr;
    }
    // Without a given name the file had to be parsed to learn its own; the path stands in when
    // that is empty too.
    std::string key = name.empty() ? data->name : name;
    if (key.empty()) key = skeletonFile;
    // Matters when no name was given, since the key was unknown until now: the skeleton loaded
    // first stays, and the new parse is dropped.
    if (std::shared_ptr<const SkeletonData> held = getSkeletonData(key)) return held;
    addSkeletonData(data, key);
    return data;
}

TextureAtlasData* Cocos2dxFactory::loadXmlAtlas(const std::string& atlasFile, std::string& heldName) {
    unsigned long size = 0;
    // Owns the buffer from getFileData, so the early returns below free it.
    std::unique_ptr<unsigned char[]> bytes(
        cocos2d::CCFileUtils::sharedFileUtils()->getFileData(atlasFile.c_str(), "rb", &size));
    // The engine has said why it could not read the file.
    if (!bytes) return nullptr;
    if (size == 0) {
        cocos2d::CCLog("texture atlas %s: empty", atlasFile.c_str());
        return nullptr;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes.get(), size, pugi::parse_default | pugi::parse_ws_pcdata);
    // load_buffer parses its own copy, so the raw bytes can go before the tree is read.
    bytes.reset();
    pugi::xml_node root = document.document_element();
    if (!parsed || !root) {
        cocos2d::CCLog("texture atlas %s: not an XML document (%s)", atlasFile.c_str(), parsed.description());
        return nullptr;
    }
    std::string atlasName = root.attribute(kNameAttribute).value();
    // Tested before the atlas data is built; heldName tells loadAtlas that this null is not a
    // failure.
    if (!atlasName.empty() && isExistsTextureAtlasFile(atlasName)) {
        heldName = atlasName;
        return nullptr;
    }
    size_t slash = atlasFile.rfind('/');
    pugi::xml_attribute imagePath = root.attribute(kImagePathAttribute);
    if (slash != std::string::npos && imagePath) {
        // The image path is taken as relative to the atlas file, so the directory is put in front
        // of it in the tree before the parser reads it: "ui/hero.xml" with "hero.png" gives
        // "ui/hero.png". Without a slash in atlasFile it stays as stored.
        imagePath.set_value((atlasFile.substr(0, slash + 1) + imagePath.value()).c_str());
    }
    return XMLDataParser::parseTextureAtlasData(root, kAtlasScale);
}

TextureAtlasData* Cocos2dxFactory::loadBinaryAtlas(const std::string& file, std::string& heldName) {
    std::vector<unsigned char> bytes;
    if (!cocos2d::CCFileUtils::sharedFileUtils()->getResourceData(file.c_str(), bytes)) {
        cocos2d::CCLog("texture atlas %s: cannot be read", file.c_str());
        return nullptr;
    }
    std::string atlasName;
    // Gets the name on its own first, so an atlas already held skips the full parse below.
    if (!XBinDataParser::readAtlasName(bytes.data(), bytes.size(), atlasName)) {
        cocos2d::CCLog("texture atlas %s: no atlas name", file.c_str());
        return nullptr;
    }
    if (isExistsTextureAtlasFile(atlasName)) {
        heldName = atlasName;
        return nullptr;
    }
    return XBinDataParser::parseTextureAtlasData(bytes.data(), bytes.size(), file);
}

}  // namespace dragonBones
