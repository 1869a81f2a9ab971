/*
 * Sets up what a test needs to play a start of the application. SetUp points the process-wide
 * settings, file paths and log sink at the test's own folders, key and log list, and TearDown
 * takes the sink and the settings away again. Between them ship() builds the bundled database with
 * the test's key, and start() reopens the helper with an empty log.
 */
#include "GameDataFixture.h"

#include "DatabaseHelper.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "Settings.h"
#include "ToolRunner.h"

#include <cstdlib>
#include <filesystem>

namespace dbtest {

std::vector<std::string> GameDataFixture::logs;

void GameDataFixture::SetUp() {
    // The environment would win over the settings the tests set.
    unsetenv("WZ_DB_KEY");
    key = wzdbtest::randomKey();
    wz::Settings::instance().clear();
    wz::Settings::instance().set(DatabaseHelper::kKeySetting, key);
    std::filesystem::create_directories(dir.path() / "bundle");
    cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
    files->removeAllPaths();
    files->setDefaultResourceRootPath(dir.str() + "/bundle");
    files->setWritablePath(dir.str() + "/writable");
    logs.clear();
    cocos2d::CCSetLogSink([](const std::string& line) { logs.push_back(line); });
}

void GameDataFixture::TearDown() {
    cocos2d::CCSetLogSink(nullptr);
    wz::Settings::instance().clear();
}

// The schema goes to the tool before the rows, since the inserts need its tables. A failing tool
// run fails the test, but ASSERT_EQ leaves just this method, so the calling test body goes on.
void GameDataFixture::ship(const std::string& rowsSql, const std::string& layout) {
    std::string rows = dir.write("rows.sql", rowsSql).string();
    wzdbtest::ToolRun run = wzdbtest::runWzdb(
        {"--out", bundlePath(), "--sql", wzdbtest::schemaPath(), "--sql", rows, "--layout", layout}, key,
        dir.str());
    ASSERT_EQ(0, run.status) << run.output;
}

void GameDataFixture::start() {
    logs.clear();
    DatabaseHelper::getSingleton()->reopen();
}

bool GameDataFixture::logged(const std::string& line) const {
    for (const std::string& l : logs)
        if (l == line) return true;
    return false;
}

bool GameDataFixture::anyLogContains(const std::string& text) const {
    for (const std::string& l : logs)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace dbtest
