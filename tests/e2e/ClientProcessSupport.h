#pragma once
// The headless client run as its own process: wzclient with a script on the manual clock and
// the demo's resources and settings, its gate at this test's local game server, its log in a
// file of the test's folder. Each test ends with the checks of every run on the demo's data
// (DemoRunChecks.h); the client reports the scene nodes it missed at the end of its run.
#include "DemoRunChecks.h"
#include "GameServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace e2echeck {

struct ClientRun {
    int status = -1;
    std::string out;
};

inline std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The part of a run's output between its "== name" line and the next.
inline std::string section(const std::string& out, const std::string& name) {
    const std::string start = "== " + name + "\n";
    const size_t from = out.find(start);
    if (from == std::string::npos) return "";
    const size_t to = out.find("\n== ", from + start.size());
    return out.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

class ClientProcessTest : public ::testing::Test {
protected:
    inline static const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";

    void SetUp() override { ASSERT_TRUE(server.start()); }
    void TearDown() override {
        expectNothingMissing(clientLog());
        expectEveryRequestAnswered(server);
        server.stop();
    }

    // Runs the client with a script file; the log is appended to the test's client log.
    ClientRun runClient(const std::string& scriptFile, const std::string& writable) {
        const std::string command =
            "WZ_SERVER_GATE_HOST=" + quoted(wz::gameserver::kLoopbackHost) +
            " WZ_SERVER_GATE_PORT=" + std::to_string(server.port()) + " WZ_DEBUG_SCENE_LOOKUPS=true " +
            quoted(WZ_CLIENT_EXE) + " --manual-clock --resources " + quoted(kDemoFolder + "/Resources") +
            " --settings " + quoted(kDemoFolder + "/demo.ini") + " --writable " + quoted(writable) +
            " --script " + quoted(scriptFile) + " 2>>" + quoted(dir.str() + "/client.log");
        ClientRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    ClientRun runClient(const std::string& scriptFile) {
        return runClient(scriptFile, dir.str() + "/writable");
    }
    std::string clientLog() const { return wztest::readFile(dir.path() / "client.log"); }

    wztest::TempDir dir;
    wz::gameserver::GameServer server;
};

}  // namespace e2echeck
