#pragma once
// Collects the engine's log lines while it lives, so a test can see that bad input was
// reported.
#include <string>
#include <vector>

#include "platform/CCCommon.h"

namespace utilstest {

class LogCapture {
public:
    LogCapture() {
        lines().clear();
        cocos2d::CCSetLogSink(&LogCapture::collect);
    }
    ~LogCapture() { cocos2d::CCSetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void collect(const std::string& line) { lines().push_back(line); }
};

}  // namespace utilstest
