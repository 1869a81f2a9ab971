/*
 * Turns each analytics call into one line of text appended to a log file. The event methods only
 * convert their values to strings, event name first, and hand the list to record(). That method
 * works out the path, creates the folder and writes the escaped row. m_failing carries the outcome
 * of one write to the next, which keeps a lasting failure from filling the console.
 */
#include "LogAnalyticsReporter.h"

#include "privatefiles.h"
#include "RecordFile.h"
#include "platform/CCCommon.h"

#include <utility>

namespace wzplatform {

namespace {

const char kFileName[] = "analytics.log";

}  // namespace

LogAnalyticsReporter::LogAnalyticsReporter(std::string folder) : m_folder(std::move(folder)) {}

std::string LogAnalyticsReporter::logPath() const {
    std::string folder = m_folder.empty() ? platformFolder() : m_folder;
    // The slash is added only when missing: "/tmp/a" and "/tmp/a/" both lead to
    // "/tmp/a/analytics.log".
    if (folder.back() != '/') folder += '/';
    return folder + kFileName;
}

void LogAnalyticsReporter::record(const std::vector<std::string>& fields) {
    std::string path = logPath();
    std::string error;
    // sizeof counts the terminating zero, hence the minus 1: 13 characters come off
    // "/tmp/a/analytics.log", leaving "/tmp/a/". Cutting the path avoids a second folder lookup
    // that might differ from the first.
    std::string folder = path.substr(0, path.size() - (sizeof kFileName - 1));
    // The append is skipped when the folder cannot be made, so error still tells of the step that
    // failed.
    bool ok = makePrivateFolder(folder, &error) && appendLine(path, RecordFile::formatRow(fields), &error);
    if (!ok && !m_failing) cocos2d::CCLog("analytics: events are not recorded (%s)", error.c_str());
    // A successful write clears the flag, so a later failure is reported again.
    m_failing = !ok;
}

void LogAnalyticsReporter::start(const std::string& appKey, const std::string& channel) {
    // An empty key is only remarked on; the start row is still written.
    if (appKey.empty()) cocos2d::CCLog("analytics: started without an application key");
    record({"start", channel});
}

void LogAnalyticsReporter::accountLogin(const std::string& accountId) {
    record({"account_login", accountId});
}

void LogAnalyticsReporter::playerLevel(int level) {
    record({"player_level", std::to_string(level)});
}

void LogAnalyticsReporter::gameServer(const std::string& server) {
    record({"game_server", server});
}

void LogAnalyticsReporter::coinBalance(std::int64_t amount, const std::string& coinName) {
    // Amounts become decimal text, and a blank in the name is escaped: 1500 of "gold coin" is
    // logged as "coin_balance 1500 gold%20coin".
    record({"coin_balance", std::to_string(amount), coinName});
}

void LogAnalyticsReporter::currencyGained(const std::string& reason, std::int64_t amount,
                                          std::int64_t balance, const std::string& currency) {
    record({"currency_gained", reason, std::to_string(amount), std::to_string(balance), currency});
}

void LogAnalyticsReporter::currencySpent(const std::string& reason, std::int64_t amount, std::int64_t balance,
                                         const std::string& currency) {
    record({"currency_spent", reason, std::to_string(amount), std::to_string(balance), currency});
}

void LogAnalyticsReporter::itemGained(const std::string& item, const std::string& kind, int count,
                                      const std::string& reason) {
    record({"item_gained", item, kind, std::to_string(count), reason});
}

void LogAnalyticsReporter::itemUsed(const std::string& item, const std::string& kind, int count,
                                    const std::string& reason) {
    record({"item_used", item, kind, std::to_string(count), reason});
}

void LogAnalyticsReporter::levelBegin(int number, const std::string& levelId) {
    record({"level_begin", std::to_string(number), levelId});
}

void LogAnalyticsReporter::levelComplete(const std::string& levelId) {
    record({"level_complete", levelId});
}

void LogAnalyticsReporter::levelFail(const std::string& levelId, const std::string& reason) {
    record({"level_fail", levelId, reason});
}

}  // namespace wzplatform
