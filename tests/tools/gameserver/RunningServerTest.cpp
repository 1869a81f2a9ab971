/*
 * Starts a server before each test and stops it afterwards, while a log sink gathers its lines in
 * log_. The sink and the readers share that list under logMutex_.
 */
#include "RunningServerTest.h"

#include "ServerLog.h"

namespace gstest {

void RunningServerTest::SetUp() {
    // Installed before start(), so that lines logged during startup are captured too.
    wz::gameserver::setServerLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
    });
    ASSERT_TRUE(server_.start());
    ASSERT_GT(server_.port(), 0);
}

void RunningServerTest::TearDown() {
    // The sink holds a pointer to this fixture, so it is removed here, after the server has
    // stopped and while log_ still exists.
    server_.stop();
    wz::gameserver::setServerLogSink(nullptr);
}

std::vector<std::string> RunningServerTest::log() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

bool RunningServerTest::logged(const std::string& part) {
    for (const std::string& line : log())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace gstest
