#pragma once
// A test's game data: "res/Wz.sqlite" in the resource folder, made by the wzdb tool from the
// schema and the test's rows with a random key that the key setting names, and opened.
// Header only: the tests that use it link the tool's runner (wzdb_testrun).
#include "DatabaseHelper.h"
#include "Settings.h"
#include "TempDir.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace clienttest {

// `extraArgs` go to the tool after the sources (e.g. {"--layout", "plain-header"}).
inline void shipGameData(const wztest::TempDir& dir, const std::string& rowsSql,
                         const std::vector<std::string>& extraArgs = {}) {
    // The environment would win over the setting.
    unsetenv("WZ_DB_KEY");
    const std::string key = wzdbtest::randomKey();
    wz::Settings::instance().set(DatabaseHelper::kKeySetting, key);
    const std::string rows = dir.write("rows.sql", rowsSql).string();
    std::filesystem::create_directories(dir.path() / "res");
    std::vector<std::string> args = {
        "--out", dir.str() + "/res/Wz.sqlite", "--sql", wzdbtest::schemaPath(), "--sql", rows};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    wzdbtest::ToolRun run = wzdbtest::runWzdb(args, key, dir.str());
    ASSERT_EQ(0, run.status) << run.output;
    DatabaseHelper::getSingleton()->reopen();
}

}  // namespace clienttest
