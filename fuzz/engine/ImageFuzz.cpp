// Images: any bytes, given as each format and sniffed, decode or fail cleanly.
#include "platform/CCCommon.h"
#include "textures/CCImage.h"

#include <string>
#include <vector>

using cocos2d::CCImage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink([](const std::string&) {});
    if (size > (1u << 20)) return 0;
    // An exact-size copy, so that a read past the data is caught.
    std::vector<unsigned char> bytes(data, data + size);
    for (CCImage::EImageFormat fmt :
         {CCImage::kFmtUnKnown, CCImage::kFmtPng, CCImage::kFmtJpg, CCImage::kFmtWebp}) {
        CCImage image;
        if (image.initWithImageData(bytes.data(), static_cast<int>(bytes.size()), fmt)) {
            volatile unsigned char sink = image.getData()[image.getDataLen() - 1];
            (void)sink;
        }
    }
    return 0;
}
