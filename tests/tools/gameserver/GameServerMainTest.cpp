// The wz_gameserver executable: command line, scenario, log file and clean exit.
#include "GameServerTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace {

// A child wz_gameserver with its stdout on a pipe.
class ServerProcess {
public:
    // A failed pipe or spawn does not throw: pid_ stays at or returns to -1, and the test has to
    // ask started() before it uses the child.
    explicit ServerProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the pipe's write end becomes stdout and the read end is closed, so that
        // only the parent reads from the pipe.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> all = {WZ_GAMESERVER_EXE};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so that vector must not change between this
        // loop and the spawn. The null entry at the end marks the end of the argument list.
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and leaves the pid unspecified on failure, hence the
        // reset to -1.
        if (posix_spawn(&pid_, WZ_GAMESERVER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent has closed its own write end by now. Were it still open, readLine() would
        // block forever after the child's exit instead of reaching the end of the stream.
        out_ = ::fdopen(fds[0], "r");
    }
    // A failed ASSERT leaves the test early with the child still running, so it is killed and
    // reaped here. After wait() this is skipped, because the system may have given the pid to
    // another process.
    ~ServerProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_) ::fclose(out_);
    }
    // The next line of the child's stdout; empty at its end. Blocks until it comes.
    std::string readLine() {
        std::string line;
        if (!out_) return line;
        // The newline is consumed but not returned, so a blank line and the end of the output look
        // the same to the caller.
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_))
            line.push_back(static_cast<char>(c));
        return line;
    }
    // Sends the signal and returns the exit status (-1 when killed by a signal).
    int stopWith(int signal) {
        ::kill(pid_, signal);
        return wait();
    }
    // Blocks until the child exits, and marks it as reaped so that the destructor leaves the pid
    // alone.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    FILE* out_ = nullptr;
};

int portFromBanner(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.compare(0, prefix.size(), prefix) != 0) return 0;
    return std::stoi(line.substr(prefix.size()));
}

TEST(GameServerMain, ServesScenarioLogsRequestsAndStopsCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        wztest::TempDir dir;
        // The number before ".txt" sets the turn: the first log-in gets the characters, the second
        // the header with result 500 and its prompt. Nothing is written for bag/sell, so that
        // request is answered with result 404.
        dir.write("scenario/user/loginByPPToken.1.txt", "# type: LoginResp\ncharacters { charId: 77 }\n");
        dir.write("scenario/user/loginByPPToken.2.txt", "# head: result: 500 prompt: \"again\"\n");
        const std::string logFile = (dir.path() / "requests.log").string();
        ServerProcess server(
            {"--port", "0", "--scenario", (dir.path() / "scenario").string(), "--log", logFile});
        ASSERT_TRUE(server.started());
        // With port 0 the system picks a free port, and the banner is where the test learns which
        // one. Reading it also makes the test wait for the server to come up.
        const int port = portFromBanner(server.readLine());
        ASSERT_GT(port, 0);

        RespHead head;
        LoginResp login;
        ASSERT_TRUE(gstest::decode(gstest::post(port, "/meskw/user/loginByPPToken", "p0=1&p1=tok%2Ben").body,
                                   &head, &login));
        EXPECT_EQ(login.characters().charid(), 77);
        ASSERT_TRUE(gstest::decode(gstest::post(port, "/meskw/user/loginByPPToken", "p0=1&p1=t").body, &head,
                                   nullptr));
        EXPECT_EQ(head.prompt(), "again");
        ASSERT_TRUE(gstest::decode(gstest::post(port, "/meskw/bag/sell", "p0=1&p1=\xe5\xb0\x8f").body, &head,
                                   nullptr));
        EXPECT_EQ(head.result(), 404);

        // The log is compared only after the child has exited, when nothing more can be written to
        // it. Both log-in lines show p1 as ***, whatever the token was.
        EXPECT_EQ(server.stopWith(signal), 0);
        EXPECT_EQ(wztest::readFile(logFile),
                  "POST /meskw/user/loginByPPToken p0=1 p1=***\n"
                  "POST /meskw/user/loginByPPToken p0=1 p1=***\n"
                  "POST /meskw/bag/sell p0=1 p1=\xe5\xb0\x8f\n");
    }
}

TEST(GameServerMain, AHostileServerLetsThePlayerLogInAndThenAnswersInItsMode) {
    wztest::TempDir dir;
    dir.write("scenario/user/loginByPPToken.txt", "# type: LoginResp\ncharacters { charId: 77 }\n");
    dir.write("scenario/bag/sell.txt", "# type: SellItemResp\ngainMoney: 40\n");
    dir.write("scenario/hero/upgrade.txt", "# type: UpgradeResp\nrobotF { robot { id: 11 } }\ncost: 200\n");
    // The scenario files give gainMoney 40, hero 11 and cost 200, and each row lists what is left
    // of them. "other" moves the hero id to 12 and "unknown" to 900011, "nocharge" drops the money
    // and the cost, and "empty" leaves no fields, so that all getters return 0.
    struct Case {
        const char* mode;
        int result;     // of the sale
        int gainMoney;  // of the sale
        int hero;       // the upgrade names
        int cost;       // the upgrade charges
    } cases[] = {
        {"refuse", 7, 40, 11, 200},      {"empty", 0, 0, 0, 0},     {"other", 0, 40, 12, 200},
        {"unknown", 0, 40, 900011, 200}, {"nocharge", 0, 0, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode is fixed on the command line, so each row needs a server process of its own;
        // the scenario directory is shared.
        ServerProcess server(
            {"--port", "0", "--scenario", (dir.path() / "scenario").string(), "--hostile", c.mode});
        ASSERT_TRUE(server.started());
        const int port = portFromBanner(server.readLine());
        ASSERT_GT(port, 0);
        RespHead head;
        LoginResp login;
        ASSERT_TRUE(gstest::decode(gstest::post(port, "/meskw/user/loginByPPToken", "p0=1&p1=t").body, &head,
                                   &login));
        EXPECT_EQ(login.characters().charid(), 77) << "the log-in stays friendly";
        SellItemResp sale;
        ASSERT_TRUE(gstest::decode(gstest::post(port, "/meskw/bag/sell", "p0=77").body, &head, &sale));
        // Even a refused sale has 200 in the header; the refusal is the 7 in the message's own
        // result field.
        EXPECT_EQ(head.result(), 200);
        EXPECT_EQ(sale.result(), c.result);
        EXPECT_EQ(sale.gainmoney(), c.gainMoney);
        UpgradeResp upgrade;
        ASSERT_TRUE(
            gstest::decode(gstest::post(port, "/meskw/hero/upgrade", "p0=77&p1=11").body, &head, &upgrade));
        EXPECT_EQ(upgrade.robotf().robot().id(), c.hero);
        EXPECT_EQ(upgrade.cost(), c.cost);
        EXPECT_EQ(server.stopWith(SIGTERM), 0);
    }
}

TEST(GameServerMain, BadCommandLinesExitWithoutServing) {
    wztest::TempDir dir;
    // Exit code 2 stands for arguments that cannot be used, such as port 65536, one above the
    // highest; 1 stands for well-formed arguments whose scenario directory or log file cannot be
    // opened.
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{}, 2},
        {{"--port", "x", "--scenario", dir.str()}, 2},
        {{"--port", "65536", "--scenario", dir.str()}, 2},
        {{"--scenario"}, 2},
        {{"--scenario", dir.str(), "--verbose"}, 2},
        {{"--scenario", dir.str(), "--hostile", "nice"}, 2},
        {{"--scenario", (dir.path() / "absent").string()}, 1},
        {{"--scenario", dir.str(), "--log", (dir.path() / "no" / "such" / "dir.log").string()}, 1},
    };
    for (const auto& [args, code] : cases) {
        ServerProcess server(args);
        ASSERT_TRUE(server.started());
        // The empty line means that stdout ended without a banner, so the server never announced a
        // port.
        EXPECT_EQ(server.readLine(), "");
        EXPECT_EQ(server.wait(), code);
    }
}

}  // namespace
