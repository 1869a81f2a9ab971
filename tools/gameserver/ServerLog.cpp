/*
 * Sends each line to the current sink, or to stderr when none is set. One non-recursive mutex
 * covers both the call and the swap, so a sink must not log or replace itself.
 */
#include "ServerLog.h"

#include <iostream>
#include <mutex>

namespace wz::gameserver {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void serverLog(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (currentSink())
        currentSink()(line);
    else
        std::cerr << "gameserver: " << line << std::endl;
}

LogSink setServerLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

}  // namespace wz::gameserver
