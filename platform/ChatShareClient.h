#pragma once
// The chat app's sharing client. A share is handed to the chat app; its outcome, and any
// request the chat app makes of the game, come back when the chat app reopens the game
// with a URL whose host is callbackHost(): the shell passes that URL to handleOpenURL
// with its delegate, which is called from inside that call, on the main thread.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace wzplatform {

struct ChatMessage {
    enum Scene { kSession = 0, kTimeline = 1 };
    int scene = kTimeline;
    // A text message carries text only; otherwise an image with its thumbnail.
    bool textOnly = false;
    std::string text;
    std::string title;
    std::string description;
    std::vector<unsigned char> thumbnail;
    std::vector<unsigned char> imageData;
    // Where imageData was read from, for the share record; may be empty.
    std::string imagePath;
};

// Something the chat app asks of the game.
struct ChatRequest {
    enum class Kind { GetContent, ShowContent, Launch, Other };
    Kind kind = Kind::Other;
    // Of the message to show (ShowContent).
    std::string title;
    std::string description;
    std::string extInfo;
    std::size_t thumbnailBytes = 0;
};

// The chat app's answer to a share.
struct ChatResponse {
    enum class Kind { Share, Other };
    Kind kind = Kind::Other;
    int errorCode = 0;  // 0: shared
};

class ChatShareDelegate {
public:
    virtual ~ChatShareDelegate() = default;
    virtual void chatReceivedRequest(const ChatRequest& request) = 0;
    virtual void chatReceivedResponse(const ChatResponse& response) = 0;
};

class ChatShareClient {
public:
    // The installed client; the local stand-in until install() gives another.
    static ChatShareClient& shared();
    static void install(std::unique_ptr<ChatShareClient> client);

    virtual ~ChatShareClient() = default;

    // The game's chat-app id (a setting); false when it is empty.
    virtual bool registerApp(const std::string& appId) = 0;
    virtual bool isAppInstalled() const = 0;
    virtual bool isApiSupported() const = 0;
    // True when the message went to the chat app; false, sending nothing, when the client
    // is not registered or the chat app is missing.
    virtual bool send(const ChatMessage& message) = 0;
    // Handles a URL by which the chat app reopened the game; false when it is not one.
    virtual bool handleOpenURL(const std::string& url, ChatShareDelegate* delegate) = 0;
    // The host of the chat app's URLs, by which the shell tells them from others.
    virtual std::string callbackHost() const = 0;
};

}  // namespace wzplatform
