/*
 * A share is simulated as a round trip. send() records the message, parks a finished response
 * under a new number and queues the opening of a URL that carries only that number. When the URL
 * arrives in handleOpenURL(), the response is taken out of m_pending and handed to the delegate.
 * Request URLs need no parked state and are turned directly into a ChatRequest. registerApp() must
 * have succeeded before send() accepts anything.
 */
#include "LocalChatShareClient.h"

#include "MainLoop.h"
#include "PlatformSettings.h"
#include "replyid.h"
#include "Settings.h"
#include "Url.h"
#include "UrlOpener.h"
#include "platform/CCCommon.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace wzplatform {

namespace {

const char kScheme[] = "wzchat";
const char kHost[] = "chatshare";
const char kSourceApplication[] = "local.chat";

// The first character must be a digit because strtoull would also accept a sign and turn "-1" into
// a huge value. "2048" gives 2048; "64k", an empty text and an overflow give 0.
std::size_t parseSize(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE ? static_cast<std::size_t>(value) : 0;
}

}  // namespace

LocalChatShareClient::LocalChatShareClient(std::string folder) : m_folder(std::move(folder)) {}

// An empty id is refused without clearing an id registered earlier.
bool LocalChatShareClient::registerApp(const std::string& appId) {
    if (appId.empty()) {
        cocos2d::CCLog("chat: not registered: no application id (setting %s)", setting::kChatAppId);
        return false;
    }
    m_appId = appId;
    return true;
}

bool LocalChatShareClient::isAppInstalled() const {
    return wz::Settings::instance().getBool(setting::kChatInstalled, true);
}

bool LocalChatShareClient::isApiSupported() const {
    return isAppInstalled();
}

bool LocalChatShareClient::send(const ChatMessage& message) {
    if (!isRegistered()) {
        cocos2d::CCLog("chat: share refused: the client is not registered");
        return false;
    }
    if (!isAppInstalled()) {
        cocos2d::CCLog("chat: share refused: the chat app is not installed");
        return false;
    }
    // A text-only message is recorded with size 0 even if it carries image data.
    ShareRecord record{"chat", message.textOnly ? "text" : "image", message.text, message.imagePath,
                       message.textOnly ? 0 : message.imageData.size()};
    m_records.push_back(record);
    record.appendToLog(m_folder);

    int id = m_nextReply++;
    ChatResponse response;
    response.kind = ChatResponse::Kind::Share;
    // The result is fixed at the time of sending; changing the setting afterwards does not affect
    // a reply already parked.
    response.errorCode = wz::Settings::instance().getInt(setting::kChatShareError, 0);
    m_pending[id] = response;
    std::string url = Url::build(kScheme, kHost, "/reply", {{"id", std::to_string(id)}});
    // The queued call holds a copy of the URL and not this client, so it does not depend on the
    // client's lifetime.
    MainLoop::post([url] { UrlOpener::open(url, kSourceApplication); });
    return true;
}

// Returns true when the URL was consumed, even with a null delegate. A URL with another host gives
// false without a log line.
bool LocalChatShareClient::handleOpenURL(const std::string& text, ChatShareDelegate* delegate) {
    std::optional<Url> url = Url::parse(text);
    if (!url || url->host != kHost) return false;
    if (url->path == "/reply") {
        auto it = m_pending.find(parseReplyId(url->param("id")));
        if (it == m_pending.end()) {
            cocos2d::CCLog("chat: reopened with an unknown reply");
            return false;
        }
        // The response is copied and erased before the delegate runs, so the delegate may call
        // send() again, and opening the same URL twice reports an unknown reply the second time.
        ChatResponse response = it->second;
        m_pending.erase(it);
        if (delegate) delegate->chatReceivedResponse(response);
        return true;
    }
    if (url->path == "/request") {
        ChatRequest request;
        // An unrecognised kind leaves request.kind at its default, and the request is still
        // delivered.
        std::string kind = url->param("kind");
        if (kind == "get") {
            request.kind = ChatRequest::Kind::GetContent;
        } else if (kind == "show") {
            request.kind = ChatRequest::Kind::ShowContent;
            request.title = url->param("title");
            request.description = url->param("description");
            request.extInfo = url->param("ext");
            request.thumbnailBytes = parseSize(url->param("thumb"));
        } else if (kind == "launch") {
            request.kind = ChatRequest::Kind::Launch;
        }
        if (delegate) delegate->chatReceivedRequest(request);
        return true;
    }
    cocos2d::CCLog("chat: reopened with a URL it does not know");
    return false;
}

std::string LocalChatShareClient::callbackHost() const {
    return kHost;
}

}  // namespace wzplatform
