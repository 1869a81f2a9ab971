/*
 * Starts the tool with posix_spawn, waits for it to end, and hands back its exit status with
 * everything it printed. The output goes through a file in workDir, so the child cannot block on a
 * full pipe. Each run truncates that file, so runs sharing a workDir must not overlap. Two small
 * helpers supply a random key and the path of the schema.
 */
#include "ToolRunner.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace wzdbtest {

ToolRun runWzdb(const std::vector<std::string>& args, const std::string& keyEnvironment,
                const std::string& workDir) {
    ToolRun run;
    std::string outputFile = workDir + "/wzdb-output.txt";
    std::vector<std::string> argStrings = {WZDB_EXECUTABLE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argStrings, which must stay unchanged until the spawn.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    // An inherited key would otherwise reach runs meant to have none.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "WZ_DB_KEY=", 10) != 0) envStrings.emplace_back(*e);
    if (!keyEnvironment.empty()) envStrings.push_back("WZ_DB_KEY=" + keyEnvironment);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 copies 1, so 1 must already be the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream in(outputFile, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string randomKey() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string key;
    for (int i = 0; i < 9; ++i) key += static_cast<char>('0' + digit(device));
    return key;
}

std::string schemaPath() {
    return std::string(WZ_SOURCE_DIR) + "/tools/wzdb/schema.sql";
}

}  // namespace wzdbtest
