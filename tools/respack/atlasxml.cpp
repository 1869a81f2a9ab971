/*
 * Turns XML text into binary atlas bytes in three steps: pugixml parses the text, the DragonBones
 * parser builds an atlas from the root element, and the encoder writes it out. The first step that
 * fails sets its own message and ends the conversion.
 */
#include "atlasxml.h"

#include <pugixml.hpp>

#include <memory>

#include "dragonbones/TextureAtlasData.h"
#include "dragonbones/XBinDataParser.h"
#include "dragonbones/XMLDataParser.h"

namespace respack {

bool convertAtlasXml(const std::string& xml, std::vector<unsigned char>& out, std::string& error) {
    out.clear();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed || !document.document_element()) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    // Owns the parsed atlas, so it is freed on each return below.
    std::unique_ptr<dragonBones::TextureAtlasData> data(
        dragonBones::XMLDataParser::parseTextureAtlasData(document.document_element(), 1.0f));
    if (!data) {
        error = "the atlas has no name or image path";
        return false;
    }
    if (!dragonBones::XBinDataParser::encode(*data, out)) {
        error = "a name, path or region does not fit the binary atlas";
        return false;
    }
    return true;
}

}  // namespace respack
