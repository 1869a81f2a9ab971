/*
 * Reads back the file that LogAnalyticsReporter writes and compares it as parsed rows, so the
 * tests do not depend on how a field is escaped on disk. One test sends a run of calls through a
 * reporter, one puts a plain file where the log folder should be, and one goes through the shared
 * reporter under a redirected writable folder. The first two also hold a LogCapture, because
 * trouble is told in the engine log and not in the analytics file.
 */
#include "LogAnalyticsReporter.h"

#include "PlatformSettings.h"
#include "PlatformTestSupport.h"
#include "RecordFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using wzplatform::AnalyticsReporter;
using wzplatform::LogAnalyticsReporter;
using Row = wzplatform::RecordFile::Row;

// A line that does not parse fails the test but is still added, so the number of rows stays the
// number of lines. Empty text gives no rows.
std::vector<Row> readLog(const std::string& path) {
    std::vector<Row> rows;
    std::string text = wztest::readFile(path);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        Row row;
        EXPECT_TRUE(wzplatform::RecordFile::parseRow(text.substr(start, nl - start), row));
        rows.push_back(row);
        start = nl + 1;
    }
    return rows;
}

TEST(AnalyticsReporterTest, EveryEventIsLoggedInOrderAndTheKeyNever) {
    // Clears the settings now and again on leaving, so the key set below does not reach another
    // test.
    platformtest::CleanPlatform clean;
    const std::string key = "0123456789ABCDEF0123456789ABCDEF";
    wz::Settings::instance().set(wzplatform::setting::kAnalyticsAppKey, key);
    wztest::TempDir dir;
    platformtest::LogCapture log;
    LogAnalyticsReporter reporter((dir.path() / "logs").string());
    reporter.start(wz::Settings::instance().get(wzplatform::setting::kAnalyticsAppKey), "pp");
    reporter.accountLogin("10086");
    reporter.playerLevel(12);
    reporter.gameServer("1");
    // 5000000000 is above 4294967295, so a balance cut to 32 bits would show as another number in
    // the row.
    reporter.coinBalance(5000000000LL, "兰钻");
    reporter.coinBalance(3200, "金币");
    reporter.currencyGained("满星奖励获得", 20, 100, "兰钻");
    reporter.currencySpent("精英关重置", 10, 120, "兰钻");
    reporter.itemGained("灵魂石", "合成与召唤", 3, "扫荡掉落");
    reporter.itemUsed("灵魂石", "合成与召唤", 1, "英雄进阶");
    reporter.levelBegin(3, "1002");
    reporter.levelComplete("1002");
    // Fields are separated by spaces, so the one inside "100 7" has to be escaped for the row to
    // come back with three fields.
    reporter.levelFail("100 7", "战斗退出");
    const std::vector<Row> expected = {
        {"start", "pp"},
        {"account_login", "10086"},
        {"player_level", "12"},
        {"game_server", "1"},
        {"coin_balance", "5000000000", "兰钻"},
        {"coin_balance", "3200", "金币"},
        {"currency_gained", "满星奖励获得", "20", "100", "兰钻"},
        {"currency_spent", "精英关重置", "10", "120", "兰钻"},
        {"item_gained", "灵魂石", "合成与召唤", "3", "扫荡掉落"},
        {"item_used", "灵魂石", "合成与召唤", "1", "英雄进阶"},
        {"level_begin", "3", "1002"},
        {"level_complete", "1002"},
        {"level_fail", "100 7", "战斗退出"},
    };
    EXPECT_EQ(expected, readLog(reporter.logPath()));
    EXPECT_EQ(std::string::npos, wztest::readFile(reporter.logPath()).find(key));
    EXPECT_FALSE(log.contains(key));
    EXPECT_EQ(0u, log.count());
}

TEST(AnalyticsReporterTest, ALogThatCannotBeWrittenIsReportedOnceAndEventsGoOn) {
    wztest::TempDir dir;
    // A plain file at the folder's path blocks the log for the superuser too, whom a read-only
    // folder would not stop.
    auto blocker = dir.write("logs", "a file where the folder should be");
    platformtest::LogCapture log;
    LogAnalyticsReporter reporter(blocker.string());
    reporter.start("", "pp");
    for (int i = 0; i < 5; ++i) reporter.levelComplete("1");
    // One line tells of the empty key and one of the first failed write; the failures after it add
    // nothing.
    EXPECT_EQ(2u, log.count());
    EXPECT_TRUE(log.contains("without an application key"));
    EXPECT_TRUE(log.contains("not recorded"));
    // Once the log can be written again, events are recorded and a new failure is told.
    std::filesystem::remove(blocker);
    reporter.levelComplete("2");
    // One row means that the events lost while the log was blocked are not written later.
    EXPECT_EQ(1u, readLog(blocker.string() + "/analytics.log").size());
    std::filesystem::remove_all(blocker);
    dir.write("logs", "blocked again");
    reporter.levelComplete("3");
    // The successful write in between makes the next failure count as new: 2 lines from before and
    // 1 now.
    EXPECT_EQ(3u, log.count());
}

TEST(AnalyticsReporterTest, SharedReporterLogsIntoTheEnginesWritableFolder) {
    wztest::TempDir dir;
    platformtest::WritableFolder writable(dir.str());
    AnalyticsReporter::install(nullptr);
    AnalyticsReporter::shared().levelBegin(1, "101");
    EXPECT_EQ((std::vector<Row>{{"level_begin", "1", "101"}}),
              readLog((dir.path() / "platform" / "analytics.log").string()));
}

}  // namespace
