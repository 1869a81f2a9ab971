#pragma once
// Captures the engine's log lines for the lifetime of the object (one per test at a time).
#include "platform/CCCommon.h"

#include <string>
#include <vector>

namespace visualtest {

class LogCapture {
public:
    LogCapture() {
        lines().clear();
        cocos2d::CCSetLogSink(&LogCapture::sink);
    }
    ~LogCapture() { cocos2d::CCSetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count() const { return lines().size(); }
    const std::vector<std::string>& all() const { return lines(); }
    std::string last() const { return lines().empty() ? "" : lines().back(); }
    void clear() { lines().clear(); }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    static void sink(const std::string& line) { lines().push_back(line); }
};

}  // namespace visualtest
