#pragma once
// The microblog app's sharing client: shares a message with an image and authorises a
// microblog account. Outcomes come back when the microblog app reopens the game: the
// shell recognises the source application (sourceApplication()) and passes the URL to
// handleOpenURL with its delegate, which is called from inside that call, on the main
// thread. An authorisation carries the account's tokens: never log them.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wzplatform {

struct MicroblogMessage {
    std::string text;
    std::vector<unsigned char> imageData;
    // Where imageData was read from, for the share record; may be empty.
    std::string imagePath;
    // Handed back untouched by the microblog app.
    std::map<std::string, std::string> userInfo;
};

// Something the microblog app asks of the game.
struct MicroblogRequest {
    std::string kind;
};

struct MicroblogResponse {
    enum class Kind { Share, Authorize, Other };
    static constexpr int kSuccess = 0;
    static constexpr int kFailed = -1;

    Kind kind = Kind::Other;
    int statusCode = kFailed;
    // Of a successful authorisation.
    std::string userId;
    std::string accessToken;
    std::string refreshToken;
    std::map<std::string, std::string> userInfo;
};

class MicroblogDelegate {
public:
    virtual ~MicroblogDelegate() = default;
    virtual void microblogReceivedRequest(const MicroblogRequest& request) = 0;
    virtual void microblogReceivedResponse(const MicroblogResponse& response) = 0;
};

class MicroblogClient {
public:
    // The installed client; the local stand-in until install() gives another.
    static MicroblogClient& shared();
    static void install(std::unique_ptr<MicroblogClient> client);

    virtual ~MicroblogClient() = default;

    // Extra log lines about requests and replies (never their tokens).
    virtual void enableDebugMode(bool enabled) = 0;
    // The game's microblog key (a setting); false when it is empty.
    virtual bool registerApp(const std::string& appKey) = 0;
    // True when the request went to the microblog app; false when not registered.
    virtual bool share(const MicroblogMessage& message) = 0;
    virtual bool authorize() = 0;
    // Handles a URL by which the microblog app reopened the game; false when it is not one.
    virtual bool handleOpenURL(const std::string& url, MicroblogDelegate* delegate) = 0;
    // The source application by which the microblog app reopens the game.
    virtual std::string sourceApplication() const = 0;
};

}  // namespace wzplatform
