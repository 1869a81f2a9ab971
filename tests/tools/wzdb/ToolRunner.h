#pragma once
// Runs the wzdb executable in a child process, as a developer or the build would, and
// builds the game-data fixtures of the tests with it.
#include <string>
#include <vector>

namespace wzdbtest {

struct ToolRun {
    int status = -1;     // the exit status, or -1 when the tool did not run or exit normally
    std::string output;  // standard output and standard error together
};

// `keyEnvironment` empty: the child gets no WZ_DB_KEY at all.
ToolRun runWzdb(const std::vector<std::string>& args, const std::string& keyEnvironment,
                const std::string& workDir);

// Nine random ASCII digits, so no test key is ever written down.
std::string randomKey();

// The schema of the 27 tables (tools/wzdb/schema.sql).
std::string schemaPath();

}  // namespace wzdbtest
