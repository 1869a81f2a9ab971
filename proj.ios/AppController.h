#pragma once
// The application shell: what the device starts, and what hands the program to the engine.
// At launch it makes the window and the engine's view, plays the intro movie on the first
// run, registers the two sharing clients, runs the engine's application (the delegate's
// start-up), and makes sure a device identifier is kept. Afterwards it forwards the
// device's lifecycle events, routes the URLs by which the sharing apps reopen the game, and
// receives their replies. One instance, owned by the program's entry; main thread only.
//
// Below the class: the sharing functions, which the launch installs for the screens in the
// client's ShareBridge (the keychain helpers of the microblog account are in KeychainStore.h).
#include "AppDelegate.h"
#include "ChatShareClient.h"
#include "KeychainStore.h"
#include "MicroblogClient.h"
#include "RootViewController.h"
#include "VideoPlayViewController.h"

#include <functional>
#include <memory>
#include <string>

// The window as the shell set it up, for what the device would show.
struct ShellWindow {
    float width = 0;
    float height = 0;
    const RootViewController* rootViewController = nullptr;
    // Older systems take the engine's view as a subview instead of a root controller.
    bool engineViewIsSubview = false;
    bool keyAndVisible = false;
};

class AppController : public wzplatform::MicroblogDelegate, public wzplatform::ChatShareDelegate {
public:
    // The first-run flag, shared with the application delegate.
    static constexpr const char* kMovieFlag = AppDelegate::kMovieFlag;
    // The intro movie in the application's resource folder.
    static constexpr const char* kMovieResource = "movie.mp4";
    // The title music that starts when the intro is over.
    static constexpr const char* kTitleMusic = "bg/start.mp3";
    // Systems before this major version add the engine's view as a subview.
    static constexpr int kRootControllerSystemVersion = 6;

    struct LaunchOptions {
        // The main screen in pixels, landscape.
        float screenWidth = 1136;
        float screenHeight = 640;
        int systemVersion = 7;
        // The application's resource folder; the intro movie is looked up there.
        std::string resourceFolder;
    };

    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The live controller, for the sharing functions; null when there is none.
    static AppController* shared();

    // The launch sequence; true.
    bool didFinishLaunching(const LaunchOptions& options);

    // Lifecycle events of the device. Becoming active resumes the director only when resigning
    // paused it: a pause of the game's own (the battle's pause dialog) holds until the game
    // lifts it.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate() {}
    void applicationDidReceiveMemoryWarning() {}

    // The end of the intro: title music, and on the first run the flag and the store
    // service. Runs during launch on every later run.
    void movieEnded();
    bool isIntroPlaying() const { return movieViewController && movieViewController->isPlaying(); }
    // A touch that ends while the intro lies over the engine's view; false when none does.
    bool touchEndedOnIntro();

    // Another app reopened the game with a URL: the chat app's own host first, then the
    // microblog app by its source application; anything else is refused.
    bool openURL(const std::string& url, const std::string& sourceApplication);

    // Replies of the sharing apps, from inside openURL.
    void microblogReceivedRequest(const wzplatform::MicroblogRequest& request) override;
    void microblogReceivedResponse(const wzplatform::MicroblogResponse& response) override;
    void chatReceivedRequest(const wzplatform::ChatRequest& request) override;
    void chatReceivedResponse(const wzplatform::ChatResponse& response) override;

    const ShellWindow& window() const { return m_window; }
    const RootViewController& viewController() const { return m_viewController; }

    // The microblog access token of the last successful authorisation, for this run only.
    std::string wbtoken;

private:
    // The end of the intro; `seen` stores the first-run flag (not when the movie is missing).
    void endIntro(bool seen);
    // A share reached its app: the game server hears of it.
    void reportShareFinished();
    // A microblog authorisation ended: the open account dialog takes the result.
    void reportAuthorisation();
    void showAlert(int tag, const std::string& title, const std::string& message);

    ShellWindow m_window;
    RootViewController m_viewController;
    std::unique_ptr<VideoPlayViewController> movieViewController;
    bool m_observingMovie = false;
    bool m_directorPausedHere = false;  // by applicationWillResignActive, not by the game
};

// The microblog message that shares path + "share.png"; null for an empty path.
std::unique_ptr<wzplatform::MicroblogMessage> messageToShare(const std::string& path);
// Sends that message to the microblog app; nothing for an empty path.
void shareWeiBoPressed(const std::string& path);
// Sends path + "share.png" to the chat app's timeline. False, sending nothing, when the chat
// app is missing or too old, or the image does not decode.
bool WXShare(const std::string& path);
