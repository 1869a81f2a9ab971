#pragma once
// The usage-analytics reporter: the application delegate starts it, the screens report
// to it; nothing is read back. Amounts and balances are 64-bit; level ids and account
// ids are decimal texts. The application key is handed to start() and never logged.
#include <cstdint>
#include <memory>
#include <string>

namespace wzplatform {

class AnalyticsReporter {
public:
    // The installed reporter; the log-file stand-in until install() gives another.
    static AnalyticsReporter& shared();
    static void install(std::unique_ptr<AnalyticsReporter> reporter);

    virtual ~AnalyticsReporter() = default;

    // Start-up, with the application's key and the distribution channel.
    virtual void start(const std::string& appKey, const std::string& channel) = 0;

    // The account at every hub start: its id, level, game server and coin balances.
    virtual void accountLogin(const std::string& accountId) = 0;
    virtual void playerLevel(int level) = 0;
    virtual void gameServer(const std::string& server) = 0;
    virtual void coinBalance(std::int64_t amount, const std::string& coinName) = 0;

    // Currency moves: the reason, the amount, the balance before the change, the currency.
    virtual void currencyGained(const std::string& reason, std::int64_t amount, std::int64_t balance,
                                const std::string& currency) = 0;
    virtual void currencySpent(const std::string& reason, std::int64_t amount, std::int64_t balance,
                               const std::string& currency) = 0;

    // Item moves: the item's name, its kind, the count and the reason.
    virtual void itemGained(const std::string& item, const std::string& kind, int count,
                            const std::string& reason) = 0;
    virtual void itemUsed(const std::string& item, const std::string& kind, int count,
                          const std::string& reason) = 0;

    // Fights: begun (a number and the level id), completed, failed with a reason.
    virtual void levelBegin(int number, const std::string& levelId) = 0;
    virtual void levelComplete(const std::string& levelId) = 0;
    virtual void levelFail(const std::string& levelId, const std::string& reason) = 0;
};

}  // namespace wzplatform
