/*
 * Runs the application's start, its pauses and the replies of the sharing apps.
 * didFinishLaunching() prepares the window, plays or skips the intro movie, connects the sharing
 * clients and then starts the cocos2d-x application. The movie's end arrives as a notification and
 * leads to endIntro(), which also starts the platform set-up while the movie flag is unset.
 * Reopening URLs go through openURL() to one of the two clients, which gets this object as its
 * delegate and answers through the received-request and received-response methods; these inform
 * the screens.
 */
#include "AppController.h"

#include "Accessplatform.h"
#include "GameRandom.h"
#include "KeychainStore.h"
#include "NotificationCenter.h"
#include "PlatformSettings.h"
#include "RootLayer.h"
#include "ShareLayer.h"
#include "RpFileData.h"
#include "RpResourceManager.h"
#include "ShareBridge.h"
#include "SoundUtil.h"
#include "Settings.h"
#include "Url.h"
#include "UrlOpener.h"
#include "UserDefaults.h"
#include "cocos2d.h"
#include "textures/CCImage.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

using namespace cocos2d;

namespace {

// Borrowed, not owned: the constructor sets it and the destructor clears it.
AppController* s_controller = nullptr;

// Alert tag of the chat app's request for content.
constexpr int kChatContentAlertTag = 1000;

// The image every share sends, in the engine's writable folder (and the thumbnail of the
// chat share, among the application's own resources).
constexpr const char* kShareImage = "share.png";

// The three lines of a microblog share.
const char* const kShareLines[] = {
    "来和我一起闯荡吧，英雄们都在等你！",
    "弹幕游戏你玩了么？没玩你就out了！",
    "致：不再青涩的你，愿你还能找到童年那份容易满足的快乐！",
};

// Reads in pieces of 16384 bytes; ferror after the loop tells a read error from the end of the
// file. An empty file gives true with no bytes, so callers that need content must check for it.
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[16384];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

const char* microblogKind(wzplatform::MicroblogResponse::Kind kind) {
    switch (kind) {
        case wzplatform::MicroblogResponse::Kind::Share:
            return "share";
        case wzplatform::MicroblogResponse::Kind::Authorize:
            return "authorisation";
        default:
            return "other";
    }
}

// Re-encodes decoded pixels as PNG through a scratch file beside the shared image.
bool encodePng(CCImage* image, const std::string& folder, std::vector<unsigned char>& out) {
    std::string scratch = folder + "share.chat.png";
    // The false keeps the alpha channel instead of reducing the image to RGB. The scratch name
    // differs from the shared image's, so the screenshot is not overwritten.
    bool ok = image->saveToFile(scratch.c_str(), false) && readFile(scratch, out);
    std::remove(scratch.c_str());
    return ok && !out.empty();
}

// One of the application's own resources, never the file of the same name that the game
// wrote into the writable folder (the screenshot "share.png" lies there).
bool readApplicationResource(const char* name, std::vector<unsigned char>& out) {
    out.clear();
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // The cast gives null when the engine uses another kind of file source; its ordinary resource
    // lookup then answers.
    auto* resources = dynamic_cast<RpResourceManager*>(files->getFileSource());
    if (!resources) return files->getResourceData(name, out);
    // The pointer takes ownership, so the bytes are copied out before it frees the data on return.
    std::unique_ptr<RpFileData> data(resources->getApplicationFileData(name));
    if (!data) return false;
    out.assign(data->getBytes(), data->getBytes() + data->getSize());
    return !out.empty();
}

}  // namespace

AppController::AppController() {
    if (s_controller) CCLog("a second application controller replaces the first");
    s_controller = this;
}

AppController::~AppController() {
    // The observer and the URL handler both capture this, so neither may outlive the controller.
    if (m_observingMovie) wzplatform::NotificationCenter::defaultCenter().removeObserver(this);
    wzplatform::UrlOpener::setHandler(nullptr);
    ShareBridge::install({});
    // A newer controller may have taken the pointer already, and then it stays.
    if (s_controller == this) s_controller = nullptr;
}

AppController* AppController::shared() {
    return s_controller;
}

bool AppController::didFinishLaunching(const LaunchOptions& options) {
    CCLog("data44");
    m_window.width = options.screenWidth;
    m_window.height = options.screenHeight;
    CCEGLView::sharedOpenGLView()->setFrameSize(options.screenWidth, options.screenHeight);
    // Below the limit the engine's view hangs directly in the window; from the limit on, the root
    // view controller carries it.
    if (options.systemVersion < kRootControllerSystemVersion) {
        m_window.engineViewIsSubview = true;
    } else {
        m_window.rootViewController = &m_viewController;
    }
    m_window.keyAndVisible = true;

    // The movie was seen on an earlier start, so its end is handled at once: endIntro() starts the
    // title music and returns when it finds the flag set.
    if (wzplatform::UserDefaults::standard().getBool(kMovieFlag, false)) {
        movieEnded();
    } else {
        std::string movie =
            options.resourceFolder.empty() ? std::string() : options.resourceFolder + "/" + kMovieResource;
        // With an error code the check does not throw; a path that cannot be examined counts as a
        // missing movie.
        std::error_code ec;
        if (!movie.empty() && std::filesystem::is_regular_file(movie, ec)) {
            // Registered before playMovies(), so that the end of the movie cannot come before
            // anyone listens.
            wzplatform::NotificationCenter::defaultCenter().addObserver(
                this, wzplatform::MoviePlayer::kEndedNotification,
                [this](const wzplatform::Notification&) { movieEnded(); });
            // Tells endIntro() and the destructor that there is an observer to remove.
            m_observingMovie = true;
            movieViewController = std::make_unique<VideoPlayViewController>(movie);
            movieViewController->playMovies();
        } else {
            // Without the movie the intro is over before it began; waiting for its end would
            // leave the store service unstarted for good.
            // The flag stays unset, so a later start with the movie installed plays it.
            CCLog("intro movie %s missing; the intro ends for this start", kMovieResource);
            endIntro(false);
        }
    }
    RootViewController::setStatusBarHidden(true);

    const wz::Settings& settings = wz::Settings::instance();
    wzplatform::MicroblogClient& microblog = wzplatform::MicroblogClient::shared();
    microblog.enableDebugMode(settings.getBool(wzplatform::setting::kMicroblogDebug, false));
    microblog.registerApp(settings.get(wzplatform::setting::kMicroblogAppKey));
    wzplatform::ChatShareClient::shared().registerApp(settings.get(wzplatform::setting::kChatAppId));
    wzplatform::UrlOpener::setHandler(
        [this](const std::string& url, const std::string& source) { return openURL(url, source); });
    // The screens reach the sharing functions through the client's own door.
    ShareBridge::install({shareWeiBoPressed, WXShare});

    // The game starts only now, when the clients are registered and the URL handler and sharing
    // functions are installed, so its first screens can already use them.
    if (CCApplication* application = CCApplication::sharedApplication()) {
        application->applicationDidFinishLaunching();
    } else {
        CCLog("no application object to run");
    }

    ensureDeviceId();
    return true;
}

// Must alternate with applicationDidBecomeActive(): a second call in a row would find the director
// paused by the first and take that pause for the game's own.
void AppController::applicationWillResignActive() {
    CCDirector* director = CCDirector::sharedDirector();
    // A director the game paused itself (a fight under its pause dialog) is the game's to
    // resume, not the shell's.
    m_directorPausedHere = !director->isPaused();
    director->pause();
}

void AppController::applicationDidBecomeActive() {
    // The flag is false when the game was already paused on leaving; the director is then left
    // alone.
    if (!m_directorPausedHere) {
        if (CCDirector::sharedDirector()->isPaused()) CCLog("back in front: the game keeps its own pause");
        return;
    }
    // Cleared so that one pause by the shell allows one resume.
    m_directorPausedHere = false;
    CCDirector::sharedDirector()->resume();
}

void AppController::applicationDidEnterBackground() {
    if (CCApplication* application = CCApplication::sharedApplication())
        application->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground() {
    if (CCApplication* application = CCApplication::sharedApplication())
        application->applicationWillEnterForeground();
}

void AppController::movieEnded() {
    endIntro(true);
}

// Common end of the intro, whether the movie finished, was seen on an earlier start or is missing;
// seen is false only for the missing movie.
void AppController::endIntro(bool seen) {
    if (m_observingMovie) {
        // Removed first, so a further end notification cannot run these steps again.
        wzplatform::NotificationCenter::defaultCenter().removeObserver(
            this, wzplatform::MoviePlayer::kEndedNotification);
        m_observingMovie = false;
    }
    movieViewController.reset();
    playBGSound(kTitleMusic);
    wzplatform::UserDefaults& defaults = wzplatform::UserDefaults::standard();
    // Read before it is set, so a first run gets past this line: with the movie the flag is stored
    // and the platform set-up follows; without it the set-up follows and the flag stays unset. A
    // start that finds the flag set leaves here.
    if (defaults.getBool(kMovieFlag, false)) return;
    if (seen) defaults.setBool(kMovieFlag, true);
    Accessplatform::InitPlatformInfo();
}

bool AppController::touchEndedOnIntro() {
    // Returning false leaves the touch to the caller when no intro is running.
    if (!isIntroPlaying()) return false;
    movieViewController->touchesEnded();
    return true;
}

// The chat client is recognised by the URL's host, the microblog client by the application that
// sent the URL. A URL that cannot be parsed can therefore still reach the microblog client. Each
// client receives the original text, not the parsed parts, and false means that neither one
// matched or that the chosen one declined.
bool AppController::openURL(const std::string& url, const std::string& sourceApplication) {
    std::optional<wzplatform::Url> parsed = wzplatform::Url::parse(url);
    wzplatform::ChatShareClient& chat = wzplatform::ChatShareClient::shared();
    if (parsed && parsed->host == chat.callbackHost()) return chat.handleOpenURL(url, this);
    wzplatform::MicroblogClient& microblog = wzplatform::MicroblogClient::shared();
    if (sourceApplication == microblog.sourceApplication()) return microblog.handleOpenURL(url, this);
    return false;
}

void AppController::microblogReceivedRequest(const wzplatform::MicroblogRequest& request) {
    CCLog("microblog request: %s", request.kind.c_str());
}

void AppController::microblogReceivedResponse(const wzplatform::MicroblogResponse& response) {
    CCLog("microblog response: %s, status %d", microblogKind(response.kind), response.statusCode);
    using Kind = wzplatform::MicroblogResponse::Kind;
    if (response.kind == Kind::Share) {
        // Any other status ends with the log line above; the root layer hears only of a successful
        // share.
        if (response.statusCode == wzplatform::MicroblogResponse::kSuccess) reportShareFinished();
    } else if (response.kind == Kind::Authorize) {
        if (response.statusCode == wzplatform::MicroblogResponse::kSuccess) {
            wbtoken = response.accessToken;
            saveWeiBoInfo(response.userId, response.accessToken, "0");
        } else {
            // The account of an earlier success stays; only the outcome changes.
            KeychainStore::saveText(KEY_WEIBORT, "-1");
        }
        // Runs after success and failure alike, once the outcome is stored, so the root layer is
        // called back in both cases.
        reportAuthorisation();
    }
}

void AppController::chatReceivedRequest(const wzplatform::ChatRequest& request) {
    using Kind = wzplatform::ChatRequest::Kind;
    switch (request.kind) {
        case Kind::GetContent:
            showAlert(kChatContentAlertTag, "聊天应用请求游戏提供内容", "游戏需要回复一条内容给聊天应用。");
            break;
        case Kind::ShowContent: {
            char message[1024];
            // snprintf cuts the text to 1023 bytes and a terminating zero, so a long description
            // can push the later fields out.
            std::snprintf(message, sizeof message,
                          "标题：%s \n内容：%s \n附带信息：%s \n缩略图:%zu bytes\n\n", request.title.c_str(),
                          request.description.c_str(), request.extInfo.c_str(), request.thumbnailBytes);
            showAlert(0, "聊天应用请求游戏显示内容", message);
            break;
        }
        case Kind::Launch:
            showAlert(0, "从聊天应用启动", "游戏由聊天应用启动。");
            break;
        default:
            break;
    }
}

// Only answers to a share matter here. Code 0 takes the same path as a microblog success; any
// other code goes to ShareLayer.
void AppController::chatReceivedResponse(const wzplatform::ChatResponse& response) {
    if (response.kind != wzplatform::ChatResponse::Kind::Share) return;
    if (response.errorCode == 0)
        reportShareFinished();
    else
        ShareLayer::chatShareFailed(response.errorCode);
}

void AppController::reportShareFinished() {
    RootLayer::getInstance()->sendShareFinish();
}

void AppController::reportAuthorisation() {
    RootLayer::getInstance()->TipCallBack();
}

void AppController::showAlert(int tag, const std::string& title, const std::string& message) {
    // Headless, an alert is its log line; its one button "OK" closes it.
    CCLog("alert %d: %s | %s | OK", tag, title.c_str(), message.c_str());
}

// Returns null for an empty path. The path must end in "/", since the file name is added directly:
// "/data/" gives "/data/share.png".
std::unique_ptr<wzplatform::MicroblogMessage> messageToShare(const std::string& path) {
    if (path.empty()) return nullptr;
    auto message = std::make_unique<wzplatform::MicroblogMessage>();
    // The 3 is the number of entries in kShareLines and must change with them; a draw of 7 picks
    // entry 1, the second line.
    message->text = kShareLines[GameRandom::next() % 3];
    message->imagePath = path + kShareImage;
    CCLog("filepath :%s》》》", path.c_str());
    // An unreadable image is only logged: the message is still returned with its text and image
    // path, unlike WXShare(), which gives up.
    if (!readFile(message->imagePath, message->imageData))
        CCLog("share image %s cannot be read", kShareImage);
    message->userInfo = {
        {"ShareMessageFrom", "share"}, {"Other_Info_1", "1"}, {"Other_Info_2", "2"}, {"Other_Info_3", "3"}};
    return message;
}

void shareWeiBoPressed(const std::string& path) {
    std::unique_ptr<wzplatform::MicroblogMessage> message = messageToShare(path);
    if (!message) {
        CCLog("microblog share: no folder for the image; nothing sent");
        return;
    }
    wzplatform::MicroblogClient::shared().share(*message);
}

bool WXShare(const std::string& path) {
    wzplatform::ChatShareClient& chat = wzplatform::ChatShareClient::shared();
    // Checked before any file work, so without a usable chat app nothing is read or written.
    if (!chat.isAppInstalled() || !chat.isApiSupported()) {
        CCLog("chat share: the chat app is missing or too old");
        return false;
    }
    wzplatform::ChatMessage message;
    message.scene = wzplatform::ChatMessage::kTimeline;
    std::vector<unsigned char> thumbnail;
    // The thumbnail is optional, and the share goes on without it; the image itself is not.
    if (readApplicationResource(kShareImage, thumbnail)) {
        message.thumbnail = thumbnail;
    } else {
        CCLog("chat share: no thumbnail %s among the resources", kShareImage);
    }
    message.imagePath = path + kShareImage;
    std::vector<unsigned char> bytes;
    CCImage* image = new CCImage();
    // The order matters: an empty file must not reach the decoder, which needs at least one byte
    // to look at.
    bool decoded = readFile(message.imagePath, bytes) && !bytes.empty() &&
                   image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()));
    // The message carries the decoded pixels saved again as PNG, not the file's own bytes, so a
    // file that does not decode is never sent.
    bool encoded = decoded && encodePng(image, path, message.imageData);
    // new gave the image one reference. Releasing it before the check below frees it on both
    // paths; imageData holds its own bytes by then.
    image->release();
    if (!encoded) {
        CCLog("chat share: %s is missing or not an image; nothing sent", kShareImage);
        return false;
    }
    return chat.send(message);
}
