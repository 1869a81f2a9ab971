#pragma once
// Engine log: one line per call on standard error, no levels.
#include <string>

namespace cocos2d {

void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines here; null restores standard error.
using CCLogSink = void (*)(const std::string& line);
void CCSetLogSink(CCLogSink sink);

}  // namespace cocos2d
