// wzclient: the game client, headless. Runs the application shell and the engine's frames,
// driven by an input script in place of a touch screen (ClientRunner.h, InputScript.h).
// See ClientOptions.h for the command line.
#include "AppController.h"
#include "AppDelegate.h"
#include "ClientOptions.h"
#include "ClientRunner.h"
#include "InputScript.h"
#include "Settings.h"
#include "base_nodes/CCSceneLookupAudit.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

using namespace cocos2d;

namespace {

// The one application delegate, made when the program is loaded.
AppDelegate s_application;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Log lines that record a request sent, kept for the script's "requests" command.
constexpr const char kRequestPrefix[] = "request: ";
// Reports, at the end of the run, the nodes that screens looked for in their scene files
// and did not find (off unless set).
constexpr const char kSceneLookupSetting[] = "debug.scene_lookups";

std::mutex s_logMutex;
std::vector<std::string> s_requests;

// Every log line still goes to standard error; request lines are also kept.
void logSink(const std::string& line) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    std::cerr << line << '\n';
    if (line.compare(0, sizeof kRequestPrefix - 1, kRequestPrefix) == 0)
        s_requests.push_back(line.substr(sizeof kRequestPrefix - 1));
}

std::vector<std::string> requestLog() {
    std::lock_guard<std::mutex> lock(s_logMutex);
    return s_requests;
}

bool readScript(const std::string& source, std::string& text) {
    std::stringstream buffer;
    if (source == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    text = buffer.str();
    return true;
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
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

    wz::Settings& settings = wz::Settings::instance();
    std::string settingsFile =
        options.settingsGiven ? options.settingsFile : ClientOptions::defaultSettingsFile();
    std::error_code ec;
    if (options.settingsGiven || std::filesystem::exists(settingsFile, ec)) {
        if (!settings.loadFile(settingsFile)) return kExitFailed;
    }

    // The folders go into the settings the resource manager reads, and the writable one
    // into the engine at once: the platform's stores live there and the shell reads them
    // before the engine starts.
    std::string resources = !options.resources.empty() ? options.resources : settings.get("paths.resources");
    if (resources.empty()) resources = ClientOptions::executableFolder() + "/Resources";
    std::string writable = !options.writable.empty() ? options.writable : settings.get("paths.writable");
    if (writable.empty()) writable = ClientOptions::defaultWritableFolder();
    resources = absolute(resources);
    writable = absolute(writable);
    if (writable.back() != '/') writable += '/';
    settings.set("paths.resources", resources);
    settings.set("paths.writable", writable);
    std::filesystem::create_directories(writable, ec);
    if (ec) {
        std::cerr << "wzclient: cannot make the writable folder " << writable << ": " << ec.message() << '\n';
        return kExitFailed;
    }
    CCFileUtils::sharedFileUtils()->setWritablePath(writable);

    std::string scriptText;
    if (!readScript(options.script, scriptText)) {
        std::cerr << "wzclient: cannot read the script " << options.script << '\n';
        return kExitFailed;
    }
    std::vector<InputCommand> script;
    if (!InputScript::parse(scriptText, script, error)) {
        std::cerr << "wzclient: " << options.script << ": " << error << '\n';
        return kExitUsage;
    }

    if (settings.getBool(kSceneLookupSetting, false)) {
        scenelookup::setWatcher([](const scenelookup::Miss& miss) {
            CCLog("scene lookup: %s has no node %d below node %d", miss.file.c_str(), miss.tag,
                  miss.parentTag);
        });
    }

    int status = 0;
    {
        AppController controller;
        AppController::LaunchOptions launch;
        launch.screenWidth = options.screenWidth;
        launch.screenHeight = options.screenHeight;
        launch.systemVersion = options.systemVersion;
        launch.resourceFolder = resources;
        controller.didFinishLaunching(launch);

        ClientRunner::Hooks hooks;
        hooks.shellTakesTouch = [&controller] { return controller.touchEndedOnIntro(); };
        hooks.enterBackground = [&controller] {
            controller.applicationWillResignActive();
            controller.applicationDidEnterBackground();
        };
        hooks.enterForeground = [&controller] {
            controller.applicationWillEnterForeground();
            controller.applicationDidBecomeActive();
        };
        hooks.pendingRequests = [] { return extension::CCHttpClient::getInstance()->pendingCount(); };
        hooks.waitForReply = [](std::chrono::milliseconds cap) {
            return extension::CCHttpClient::getInstance()->waitForReady(1, cap);
        };
        hooks.requestLog = &requestLog;
        ClientRunner runner({options.manualClock}, hooks, std::cout);
        status = runner.run(script);
        scenelookup::report();
    }
    scenelookup::setWatcher(nullptr);
    extension::CCHttpClient::destroyInstance();
    // What the last frame autoreleased (a screen's clean-up may autorelease more) goes too.
    for (int i = 0; i < 4 && CCAutoreleasePool::sharedPool()->count() > 0; ++i)
        CCAutoreleasePool::sharedPool()->clear();
    std::cout.flush();
    CCSetLogSink(nullptr);
    return status;
}
