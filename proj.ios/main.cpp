// wzclient: the game client, headless. Runs the application shell and the engine's frames,
// driven by an input script in place of a touch screen (ClientRunner.h, InputScript.h).
// See ClientOptions.h for the command line.
#include "AppDelegate.h"
#include "ClientOptions.h"
#include "ClientRunner.h"
#include "ClientSession.h"
#include "InputScript.h"
#include "RequestRecord.h"
#include "Settings.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "cocos2d.h"

#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// The one application delegate, made when the program is loaded.
AppDelegate s_application;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Reports, at the end of the run, the nodes that screens looked for in their scene files
// and did not find (off unless set).
constexpr const char kSceneLookupSetting[] = "debug.scene_lookups";

std::mutex s_logMutex;
// The requests sent, for the script's "requests" command.
RequestRecord s_requests;

// Every log line still goes to standard error; request lines are also kept.
void logSink(const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(s_logMutex);
        std::cerr << line << '\n';
    }
    s_requests.note(line);
}

std::vector<std::string> requestLog() {
    return s_requests.lines();
}

// A script on standard input ("-") is read as it runs; a file is read whole first.
constexpr const char kStandardInput[] = "-";

bool readScript(const std::string& source, std::string& text) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CCSetLogSink(&logSink);
    ClientOptions options;
    std::string error;
    bool help = false;
    if (!ClientOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error, help)) {
        std::cerr << "wzclient: " << error << '\n' << ClientOptions::usage();
        return kExitUsage;
    }
    if (help) {
        std::cout << ClientOptions::usage();
        return 0;
    }

    if (!ClientSession::prepare(options, std::cerr)) return kExitFailed;

    const bool streamed = options.script == kStandardInput;
    std::vector<InputCommand> script;
    if (!streamed) {
        std::string scriptText;
        if (!readScript(options.script, scriptText)) {
            std::cerr << "wzclient: cannot read the script " << options.script << '\n';
            return kExitFailed;
        }
        if (!InputScript::parse(scriptText, script, error)) {
            std::cerr << "wzclient: " << options.script << ": " << error << '\n';
            return kExitUsage;
        }
    }

    if (wz::Settings::instance().getBool(kSceneLookupSetting, false)) {
        scenelookup::setWatcher([](const scenelookup::Miss& miss) {
            CCLog("scene lookup: %s has no node %d below node %d", miss.file.c_str(), miss.tag,
                  miss.parentTag);
        });
    }

    int status = 0;
    {
        ClientSession session(options, std::cout, &requestLog);
        status = streamed ? session.runner().runStream(std::cin, std::cerr) : session.runner().run(script);
        scenelookup::report();
    }
    scenelookup::setWatcher(nullptr);
    std::cout.flush();
    CCSetLogSink(nullptr);
    return status;
}
