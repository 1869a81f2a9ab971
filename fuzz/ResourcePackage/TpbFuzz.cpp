// The binary sprite-sheet reader on arbitrary bytes.
#include <cstdint>
#include <string>

#include "RpTpbSheet.h"
#include "platform/CCCommon.h"

namespace {
void quiet(const std::string&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink(&quiet);
    cocos2d::RpTpbSheet sheet;
    if (sheet.initWithData(data, size, "fuzz/fuzz.tpb")) {
        sheet.texturePathFor("fuzz/fuzz.tpb");
        size_t names = 0;
        for (const cocos2d::RpTpbFrame& frame : sheet.getFrames()) names += frame.name.size();
        // The names of all frames together may not be longer than the input. A 100-byte input that
        // yields 101 bytes of names traps, which the fuzzer reports as a crash.
        if (names > size) __builtin_trap();
    }
    return 0;
}
