// Property lists: any bytes read to a tree or to null; a tree that reads must write and read
// back to the same text.
#include "platform/CCCommon.h"
#include "textures/CCPlistXml.h"

#include <cstdlib>
#include <string>

using cocos2d::CCPlistValue;
using cocos2d::CCPlistXml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink([](const std::string&) {});
    CCPlistValue value;
    if (!CCPlistXml::parse(reinterpret_cast<const char*>(data), size, value, "fuzz")) return 0;
    std::string text = CCPlistXml::write(value);
    CCPlistValue back;
    // A null-free tree always has a written form; a tree whose root is null cannot come back.
    if (!CCPlistXml::parse(text.data(), text.size(), back, "rewritten")) std::abort();
    if (CCPlistXml::write(back) != text) std::abort();
    return 0;
}
