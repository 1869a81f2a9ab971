#include "dragonbones/Cocos2dxFactory.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "dragonbones/Cocos2dxTextureAtlas.h"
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

void Cocos2dxFactory::destroyFactory() {
    g_factory.reset();
}

void Cocos2dxFactory::loadTextureAtlasFile(const std::string& atlasFile, const std::string& /*name*/) {
    std::string file = atlasFile;
    if (file.find(kXmlExtension) != std::string::npos) {
        std::string candidate = file.substr(0, file.rfind(kXmlExtension)) + kXbinExtension;
        if (assetExists(candidate)) file = candidate;
    }
    TextureAtlasData* data = nullptr;
    if (file.find(kXmlExtension) != std::string::npos) {
        data = loadXmlAtlas(atlasFile);
    } else if (file.find(kXbinExtension) != std::string::npos) {
        data = loadBinaryAtlas(file);
    }
    if (data) addTextureAtlas(new Cocos2dxTextureAtlas(data), "");
}

TextureAtlasData* Cocos2dxFactory::loadXmlAtlas(const std::string& atlasFile) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(
        cocos2d::CCFileUtils::sharedFileUtils()->getFileData(atlasFile.c_str(), "rb", &size));
    if (!bytes || size == 0) return nullptr;
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes.get(), size, pugi::parse_default | pugi::parse_ws_pcdata);
    bytes.reset();
    pugi::xml_node root = document.document_element();
    if (!parsed || !root) {
        cocos2d::CCLog("texture atlas %s: not an XML document (%s)", atlasFile.c_str(), parsed.description());
        return nullptr;
    }
    std::string atlasName = root.attribute(kNameAttribute).value();
    if (!atlasName.empty() && isExistsTextureAtlasFile(atlasName)) return nullptr;
    size_t slash = atlasFile.rfind('/');
    pugi::xml_attribute imagePath = root.attribute(kImagePathAttribute);
    if (slash != std::string::npos && imagePath) {
        imagePath.set_value((atlasFile.substr(0, slash + 1) + imagePath.value()).c_str());
    }
    return XMLDataParser::parseTextureAtlasData(root, kAtlasScale);
}

TextureAtlasData* Cocos2dxFactory::loadBinaryAtlas(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (!cocos2d::CCFileUtils::sharedFileUtils()->getResourceData(file.c_str(), bytes)) return nullptr;
    std::string atlasName;
    if (!XBinDataParser::readAtlasName(bytes.data(), bytes.size(), atlasName)) {
        cocos2d::CCLog("texture atlas %s: no atlas name", file.c_str());
        return nullptr;
    }
    if (isExistsTextureAtlasFile(atlasName)) return nullptr;
    return XBinDataParser::parseTextureAtlasData(bytes.data(), bytes.size(), file);
}

}  // namespace dragonBones
