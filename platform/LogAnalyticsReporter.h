#pragma once
// Analytics stand-in: every event becomes one line of "analytics.log", a row of the
// record format (fields separated by blanks, escaped): the event name, then its values
// in the order of the call. "start <channel>" records the start-up without the key.
// Event names: start, account_login, player_level, game_server, coin_balance,
// currency_gained, currency_spent, item_gained, item_used, level_begin, level_complete,
// level_fail.
#include "AnalyticsReporter.h"

#include <string>
#include <vector>

namespace wzplatform {

class LogAnalyticsReporter : public AnalyticsReporter {
public:
    // An empty folder means platformFolder(), looked up at every event.
    explicit LogAnalyticsReporter(std::string folder = "");

    void start(const std::string& appKey, const std::string& channel) override;
    void accountLogin(const std::string& accountId) override;
    void playerLevel(int level) override;
    void gameServer(const std::string& server) override;
    void coinBalance(std::int64_t amount, const std::string& coinName) override;
    void currencyGained(const std::string& reason, std::int64_t amount, std::int64_t balance,
                        const std::string& currency) override;
    void currencySpent(const std::string& reason, std::int64_t amount, std::int64_t balance,
                       const std::string& currency) override;
    void itemGained(const std::string& item, const std::string& kind, int count,
                    const std::string& reason) override;
    void itemUsed(const std::string& item, const std::string& kind, int count,
                  const std::string& reason) override;
    void levelBegin(int number, const std::string& levelId) override;
    void levelComplete(const std::string& levelId) override;
    void levelFail(const std::string& levelId, const std::string& reason) override;

    std::string logPath() const;

private:
    void record(const std::vector<std::string>& fields);

    std::string m_folder;
    // A failing log is reported once, not at every event.
    bool m_failing = false;
};

}  // namespace wzplatform
