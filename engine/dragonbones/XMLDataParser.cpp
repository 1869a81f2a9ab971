#include "dragonbones/XMLDataParser.h"

#include <memory>

#include "dragonbones/TextureAtlasData.h"
#include "platform/CCCommon.h"

namespace dragonBones {

namespace {

const char kNameAttribute[] = "name";
const char kImagePathAttribute[] = "imagePath";
const char kSubTextureElement[] = "SubTexture";

// Values outside the integer range (or not numbers) come only from a broken file.
int32_t scaled(const pugi::xml_node& node, const char* attribute, float scale) {
    double value = static_cast<double>(node.attribute(attribute).as_float()) / scale;
    if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<int32_t>(value);
}

}  // namespace

TextureAtlasData* XMLDataParser::parseTextureAtlasData(const pugi::xml_node& root, float scale) {
    pugi::xml_attribute name = root.attribute(kNameAttribute);
    pugi::xml_attribute imagePath = root.attribute(kImagePathAttribute);
    if (!name || !*name.value() || !imagePath || !*imagePath.value()) {
        cocos2d::CCLog("texture atlas <%s>: no name or image path", root.name());
        return nullptr;
    }
    if (!(scale > 0)) scale = 1.0f;
    auto data = std::make_unique<TextureAtlasData>();
    data->name = name.value();
    data->imagePath = imagePath.value();
    for (pugi::xml_node sub = root.child(kSubTextureElement); sub;
         sub = sub.next_sibling(kSubTextureElement)) {
        data->addRect(sub.attribute(kNameAttribute).value(),
                      Rectangle(scaled(sub, "x", scale), scaled(sub, "y", scale), scaled(sub, "width", scale),
                                scaled(sub, "height", scale)));
    }
    return data.release();
}

}  // namespace dragonBones
