// wz_gameserver: serves a scenario folder of text-format replies on the loopback
// address until SIGTERM or SIGINT. See README.md.
#include "GameServer.h"
#include "Scenario.h"
#include "ServerLog.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include <pthread.h>

namespace {

const char* const kUsage =
    "usage: wz_gameserver --scenario DIR [--port N] [--log FILE]\n"
    "                     [--hostile refuse|empty|other|unknown|nocharge]\n"
    "  --port N      port on 127.0.0.1; 0 (the default) lets the system choose\n"
    "  --scenario D  folder of <module>/<action>[.<n>].txt reply files\n"
    "  --log FILE    append one line per request: path and decoded values\n"
    "  --hostile M   after the log-in, every success says no in its message (refuse),\n"
    "                carries no message (empty), names the next record (other) or one\n"
    "                nobody holds (unknown), or leaves out what it charges (nocharge)\n";

struct Options {
    int port = 0;
    std::string scenario;
    std::string log;
    wz::gameserver::Hostility hostility = wz::gameserver::Hostility::kNone;
};

// Accepts plain decimal digits only, so signs and spaces are refused. The limit of five characters
// keeps std::stoi within int, and the empty check keeps it from throwing: "65535" passes, while
// "65536" gets as far as the range check and fails there.
bool parsePort(const std::string& text, int* port) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(text);
    if (value > 0xffff) return false;
    *port = value;
    return true;
}

// A flag counts as an option only when a value follows it, so a trailing "--port" ends in the last
// branch as an unexpected argument. When an option is repeated, the later value wins.
bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!parsePort(argv[++i], &options->port)) {
                std::cerr << "wz_gameserver: --port needs a number from 0 to 65535\n";
                return false;
            }
        } else if (arg == "--scenario" && hasValue) {
            options->scenario = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options->log = argv[++i];
        } else if (arg == "--hostile" && hasValue) {
            if (!wz::gameserver::parseHostility(argv[++i], &options->hostility)) {
                std::cerr << "wz_gameserver: --hostile takes refuse, empty, other, unknown or nocharge\n";
                return false;
            }
        } else {
            std::cerr << "wz_gameserver: unexpected argument " << arg << "\n";
            return false;
        }
    }
    if (options->scenario.empty()) {
        std::cerr << "wz_gameserver: --scenario is required\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::cerr << kUsage;
        return 2;
    }

    // Block the stop signals before any thread exists, so every thread inherits
    // the mask and the main thread alone receives them through sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The stream and its mutex are declared before the server because the observer holds
    // references to them; being destroyed in reverse order, the server goes first.
    std::ofstream log;
    std::mutex logMutex;
    if (!options.log.empty()) {
        log.open(options.log, std::ios::app);
        if (!log) {
            std::cerr << "wz_gameserver: cannot open log file " << options.log << "\n";
            return 1;
        }
    }

    wz::gameserver::GameServer server;
    if (log.is_open()) {
        server.setObserver([&](const wz::gameserver::RecordedRequest& request) {
            // Keeps the lines of two requests from mixing if the observer is called on several
            // threads.
            std::lock_guard<std::mutex> lock(logMutex);
            log << request.logLine() << std::endl;
        });
    }
    // The server list and the log-in stay friendly, so a player reaches the rest.
    server.setHostility(options.hostility, [](const wz::gameserver::RecordedRequest& r) {
        return wz::gameserver::afterLogIn(r.module, r.action);
    });
    // The server starts before the scenario is installed because replies may contain the port
    // number. With --port 0 that number is known only once the system has chosen it, hence
    // server.port() below rather than options.port.
    if (!server.start(options.port)) return 1;
    if (!wz::gameserver::Scenario::install(options.scenario, server, server.port())) {
        server.stop();
        return 1;
    }
    // Printed only after the replies are installed, and flushed at once, so a program that
    // launched this one can read the port here and begin sending requests.
    std::cout << "listening on " << wz::gameserver::kLoopbackHost << ":" << server.port() << std::endl;

    int received = 0;
    // Blocks the main thread until a stop signal arrives. One sent during start-up stays pending
    // because of the mask and is taken here at once.
    sigwait(&stopSignals, &received);
    wz::gameserver::serverLog(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    server.stop();
    return 0;
}
