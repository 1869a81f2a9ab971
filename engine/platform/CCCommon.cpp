/*
 * Formats printf-style messages and passes each to the installed sink, or to standard error when
 * there is none.
 */
#include "platform/CCCommon.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace cocos2d {

namespace {
std::atomic<CCLogSink> g_sink{nullptr};
}

void CCLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures the length; it consumes its argument list, so the second pass needs
    // the untouched original.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    // Loaded once, so the pointer tested is the pointer called.
    if (CCLogSink sink = g_sink.load()) {
        sink(line);
    } else {
        std::fprintf(stderr, "cocos2d: %s\n", line.c_str());
    }
}

void CCSetLogSink(CCLogSink sink) { g_sink.store(sink); }

}  // namespace cocos2d
