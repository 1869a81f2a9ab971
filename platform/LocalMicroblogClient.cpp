/*
 * share() and authorize() build their complete answer at once from the message and the settings,
 * then pass it to reply(). That parks the answer in m_pending and queues the opening of a URL
 * holding only its number. handleOpenURL() later exchanges the number for the answer and calls the
 * delegate. Both calls need an earlier successful registerApp(), and their return value says only
 * that an answer is on its way, not that it is a success.
 */
#include "LocalMicroblogClient.h"

#include "MainLoop.h"
#include "PlatformSettings.h"
#include "replyid.h"
#include "Settings.h"
#include "Url.h"
#include "UrlOpener.h"
#include "platform/CCCommon.h"

#include <utility>

namespace wzplatform {

namespace {

const char kScheme[] = "wzmicroblog";
const char kSourceApplication[] = "local.microblog";

}  // namespace

LocalMicroblogClient::LocalMicroblogClient(std::string folder) : m_folder(std::move(folder)) {}

bool LocalMicroblogClient::registerApp(const std::string& appKey) {
    // An empty key is refused, but a key registered earlier stays in force.
    if (appKey.empty()) {
        cocos2d::CCLog("microblog: not registered: no application key (setting %s)",
                       setting::kMicroblogAppKey);
        return false;
    }
    m_appKey = appKey;
    if (m_debug) cocos2d::CCLog("microblog: registered");
    return true;
}

bool LocalMicroblogClient::share(const MicroblogMessage& message) {
    if (!isRegistered()) {
        cocos2d::CCLog("microblog: share refused: the client is not registered");
        return false;
    }
    // The kind depends on the image bytes alone: a message with an image path but no data is
    // recorded as "text" with size 0, its path kept.
    ShareRecord record{"microblog", message.imageData.empty() ? "text" : "image", message.text,
                       message.imagePath, message.imageData.size()};
    m_records.push_back(record);
    record.appendToLog(m_folder);

    MicroblogResponse response;
    response.kind = MicroblogResponse::Kind::Share;
    response.statusCode =
        wz::Settings::instance().getInt(setting::kMicroblogShareStatus, MicroblogResponse::kSuccess);
    // The caller's userInfo is handed back unchanged in the response.
    response.userInfo = message.userInfo;
    if (m_debug) cocos2d::CCLog("microblog: share sent (%zu image bytes)", message.imageData.size());
    reply(response);
    return true;
}

bool LocalMicroblogClient::authorize() {
    if (!isRegistered()) {
        cocos2d::CCLog("microblog: authorisation refused: the client is not registered");
        return false;
    }
    const wz::Settings& settings = wz::Settings::instance();
    MicroblogResponse response;
    response.kind = MicroblogResponse::Kind::Authorize;
    response.userId = settings.get(setting::kMicroblogUserId);
    response.accessToken = settings.get(setting::kMicroblogAccessToken);
    // Both the user id and the token are needed. If one is missing, the other is cleared too, so a
    // denied answer carries no half account. An empty refresh token does not cause a denial.
    if (response.userId.empty() || response.accessToken.empty()) {
        cocos2d::CCLog("microblog: authorisation denied: no account (settings %s, %s)",
                       setting::kMicroblogUserId, setting::kMicroblogAccessToken);
        response.userId.clear();
        response.accessToken.clear();
        response.statusCode = MicroblogResponse::kFailed;
    } else {
        response.refreshToken = settings.get(setting::kMicroblogRefreshToken);
        response.statusCode = MicroblogResponse::kSuccess;
    }
    if (m_debug) cocos2d::CCLog("microblog: authorisation asked");
    reply(response);
    // A denied authorisation also returns true; the denial reaches the delegate as kFailed in the
    // reply.
    return true;
}

// Shares and authorisations draw from one counter, so their numbers never collide within a client:
// a share followed by an authorisation gives id=1 and id=2. The answer is stored before the URL is
// queued, so it is there to be found when the URL opens.
void LocalMicroblogClient::reply(const MicroblogResponse& response) {
    int id = m_nextReply++;
    m_pending[id] = response;
    std::string url = Url::build(kScheme, "reply", "", {{"id", std::to_string(id)}});
    MainLoop::post([url] { UrlOpener::open(url, kSourceApplication); });
}

bool LocalMicroblogClient::handleOpenURL(const std::string& text, MicroblogDelegate* delegate) {
    std::optional<Url> url = Url::parse(text);
    // URLs are claimed by scheme; the host then tells a reply from a request.
    if (!url || url->scheme != kScheme) return false;
    if (url->host == "reply") {
        auto it = m_pending.find(parseReplyId(url->param("id")));
        if (it == m_pending.end()) {
            cocos2d::CCLog("microblog: reopened with an unknown reply");
            return false;
        }
        MicroblogResponse response = it->second;
        // Erased before the delegate is called, so each answer is delivered at most once and the
        // delegate may start another share from its callback.
        m_pending.erase(it);
        if (m_debug) cocos2d::CCLog("microblog: reply with status %d", response.statusCode);
        if (delegate) delegate->microblogReceivedResponse(response);
        return true;
    }
    if (url->host == "request") {
        // The kind is passed on as it stands, without a check; interpreting it is up to the
        // delegate.
        if (delegate) delegate->microblogReceivedRequest(MicroblogRequest{url->param("kind")});
        return true;
    }
    cocos2d::CCLog("microblog: reopened with a URL it does not know");
    return false;
}

std::string LocalMicroblogClient::sourceApplication() const {
    return kSourceApplication;
}

}  // namespace wzplatform
