#pragma once
// Chat-sharing stand-in. A share is recorded (ShareRecord, service "chat") and answered
// from the main loop by reopening the game (UrlOpener) with a URL "wzchat://<host>/reply
// ?id=N"; the reply itself stays here until handleOpenURL collects it. Its error code is
// the setting "chat.share_error" (0, success, by default). The chat app counts as
// installed unless the setting "chat.installed" is false. The chat app's own requests
// are URLs "wzchat://<host>/request?kind=get|show|launch" (show also takes title,
// description, ext and thumb, the thumbnail size).
#include "ChatShareClient.h"
#include "ShareRecord.h"

#include <map>
#include <string>
#include <vector>

namespace wzplatform {

class LocalChatShareClient : public ChatShareClient {
public:
    // folder: where "shares.log" goes; empty means platformFolder().
    explicit LocalChatShareClient(std::string folder = "");

    bool registerApp(const std::string& appId) override;
    bool isAppInstalled() const override;
    bool isApiSupported() const override;
    bool send(const ChatMessage& message) override;
    bool handleOpenURL(const std::string& url, ChatShareDelegate* delegate) override;
    std::string callbackHost() const override;

    bool isRegistered() const { return !m_appId.empty(); }
    const std::vector<ShareRecord>& records() const { return m_records; }

private:
    std::string m_folder;
    std::string m_appId;
    std::vector<ShareRecord> m_records;
    std::map<int, ChatResponse> m_pending;
    int m_nextReply = 1;
};

}  // namespace wzplatform
