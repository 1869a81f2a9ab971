// The binary skeletal-atlas reader on arbitrary bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "dragonbones/TextureAtlasData.h"
#include "dragonbones/XBinDataParser.h"
#include "platform/CCCommon.h"

namespace {
void quiet(const std::string&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink(&quiet);
    std::string name;
    dragonBones::XBinDataParser::readAtlasName(data, size, name);
    std::unique_ptr<dragonBones::TextureAtlasData> atlas(
        dragonBones::XBinDataParser::parseTextureAtlasData(data, size, "fuzz/fuzz_texture.xbin"));
    // The name is read twice, by the name-only reader and by the full parser, and both must agree.
    // The check applies only when the atlas parses; otherwise the first result is ignored.
    if (atlas && atlas->name != name) __builtin_trap();
    return 0;
}
