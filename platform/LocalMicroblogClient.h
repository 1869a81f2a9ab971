#pragma once
// Microblog stand-in. A share is recorded (ShareRecord, service "microblog") and answered
// with the status of the setting "microblog.share_status" (0, success, by default). An
// authorisation succeeds with the account of the settings "microblog.user_id",
// "microblog.access_token" and "microblog.refresh_token", and fails when the user id or
// the access token is empty. Replies come back from the main loop by reopening the game
// (UrlOpener) with a URL "wzmicroblog://reply?id=N" from sourceApplication(); the reply
// stays here until handleOpenURL collects it, so no token travels in a URL. The
// microblog app's own requests are URLs "wzmicroblog://request?kind=...".
#include "MicroblogClient.h"
#include "ShareRecord.h"

#include <map>
#include <string>
#include <vector>

namespace wzplatform {

class LocalMicroblogClient : public MicroblogClient {
public:
    // folder: where "shares.log" goes; empty means platformFolder().
    explicit LocalMicroblogClient(std::string folder = "");

    void enableDebugMode(bool enabled) override { m_debug = enabled; }
    bool registerApp(const std::string& appKey) override;
    bool share(const MicroblogMessage& message) override;
    bool authorize() override;
    bool handleOpenURL(const std::string& url, MicroblogDelegate* delegate) override;
    std::string sourceApplication() const override;

    bool isRegistered() const { return !m_appKey.empty(); }
    bool debugMode() const { return m_debug; }
    const std::vector<ShareRecord>& records() const { return m_records; }

private:
    void reply(const MicroblogResponse& response);

    std::string m_folder;
    std::string m_appKey;
    bool m_debug = false;
    std::vector<ShareRecord> m_records;
    std::map<int, MicroblogResponse> m_pending;
    int m_nextReply = 1;
};

}  // namespace wzplatform
