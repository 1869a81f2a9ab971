#pragma once
// A fixture with a game server started on the loopback address for each test, and the
// server's log lines captured for the length of the test.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "GameServer.h"

namespace gstest {

class RunningServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The lines logged so far.
    std::vector<std::string> log();
    // Whether any line logged so far holds part.
    bool logged(const std::string& part);

    wz::gameserver::GameServer server_;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace gstest
