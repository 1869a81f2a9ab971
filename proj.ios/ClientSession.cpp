/*
 * Sets up and tears down one run of the client. prepare must come first: it settles the two
 * folders and puts them in the settings, from which the constructor reads the resource folder
 * back. The constructor launches the controller, then gives the runner hooks through which it
 * reaches the controller, the HTTP client and the store service.
 */
#include "ClientSession.h"

#include "Settings.h"
#include "StoreAccountService.h"
#include "cocos2d.h"
#include "network/CCHttpClient.h"

#include <filesystem>
#include <system_error>

using namespace cocos2d;

namespace {

// Resolves against the working directory at the time of the call; on an error the path comes back
// as given and nothing is thrown.
std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
}

}  // namespace

bool ClientSession::prepare(const ClientOptions& options, std::ostream& errors) {
    wz::Settings& settings = wz::Settings::instance();
    std::string settingsFile =
        options.settingsGiven ? options.settingsFile : ClientOptions::defaultSettingsFile();
    std::error_code ec;
    // A file named in the options is tried even if it does not exist, and a failed load ends the
    // start; the default one is tried only when it exists.
    if (options.settingsGiven || std::filesystem::exists(settingsFile, ec)) {
        if (!settings.loadFile(settingsFile)) return false;
    }

    // The folders go into the settings the resource manager reads, and the writable one
    // into the engine at once: the platform's stores live there and the shell reads them
    // before the engine starts.
    std::string resources = !options.resources.empty() ? options.resources : settings.get("paths.resources");
    // The last resort, after the option and then the setting; the writable folder follows the same
    // order.
    if (resources.empty()) resources = ClientOptions::executableFolder() + "/Resources";
    std::string writable = !options.writable.empty() ? options.writable : settings.get("paths.writable");
    if (writable.empty()) writable = ClientOptions::defaultWritableFolder();
    resources = absolute(resources);
    writable = absolute(writable);
    // File names are joined straight onto this path, so "/tmp/wz" has to become "/tmp/wz/".
    if (writable.back() != '/') writable += '/';
    settings.set("paths.resources", resources);
    settings.set("paths.writable", writable);
    // Folders that already exist are no error. The call also resets ec, which the exists check
    // above may have set.
    std::filesystem::create_directories(writable, ec);
    if (ec) {
        errors << "wzclient: cannot make the writable folder " << writable << ": " << ec.message() << '\n';
        return false;
    }
    CCFileUtils::sharedFileUtils()->setWritablePath(writable);
    return true;
}

ClientSession::ClientSession(const ClientOptions& options, std::ostream& out,
                             std::function<std::vector<std::string>()> requestLog)
    : m_controller(std::make_unique<AppController>()) {
    AppController::LaunchOptions launch;
    launch.screenWidth = options.screenWidth;
    launch.screenHeight = options.screenHeight;
    launch.systemVersion = options.systemVersion;
    launch.resourceFolder = wz::Settings::instance().get("paths.resources");
    m_controller->didFinishLaunching(launch);

    ClientRunner::Hooks hooks;
    hooks.shellTakesTouch = [this] { return m_controller->touchEndedOnIntro(); };
    // One script event becomes two delegate calls, in the order iOS makes them: inactive before
    // background, foreground before active.
    hooks.enterBackground = [this] {
        m_controller->applicationWillResignActive();
        m_controller->applicationDidEnterBackground();
    };
    hooks.enterForeground = [this] {
        m_controller->applicationWillEnterForeground();
        m_controller->applicationDidBecomeActive();
    };
    hooks.pendingRequests = [] { return extension::CCHttpClient::getInstance()->pendingCount(); };
    hooks.waitForReply = [](std::chrono::milliseconds cap) {
        return extension::CCHttpClient::getInstance()->waitForReady(1, cap);
    };
    hooks.requestLog = std::move(requestLog);
    hooks.openUserCentre = [] { wzplatform::StoreAccountService::shared().showUserCenter(); };
    m_runner = std::make_unique<ClientRunner>(ClientRunner::Options{options.manualClock}, hooks, out);
}

ClientSession::~ClientSession() {
    // The runner goes first because its hooks call into m_controller through this.
    m_runner.reset();
    m_controller.reset();
    extension::CCHttpClient::destroyInstance();
    // What the last frame autoreleased (a screen's clean-up may autorelease more) goes too.
    for (int i = 0; i < 4 && CCAutoreleasePool::sharedPool()->count() > 0; ++i)
        CCAutoreleasePool::sharedPool()->clear();
}
