/*
 * Starts a program with its standard input and output joined to two pipes and lets a test talk to
 * it in turns. The constructor spawns the process and keeps one end of each pipe; send writes
 * commands, and readUntil collects output in a buffer that carries over between calls. Check
 * started before sending, and have the program told to quit or its input closed before wait, which
 * has no time limit.
 */
#pragma once
// The client on the other end of two pipes: the test writes a command, reads what it printed,
// and only then decides on the next one. The client's standard error goes to a log file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace e2echeck {

class PipedClient {
public:
    PipedClient(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const std::string& logFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // The child drops the original pipe descriptors once 0 and 1 are duplicated from them; a
        // write end left open in it would keep its own input from ever reaching end of file.
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) envText.push_back(*e);
        envText.insert(envText.end(), env.begin(), env.end());
        std::vector<char*> envp;
        // These pointers reach into envText's strings, so envText must be complete before this
        // loop and unchanged until the spawn.
        for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // No PATH search takes place, so the first argument has to be a path to the executable.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toClient_ = in[1];
        fromClient_ = out[0];
    }
    // A client that wait has not reaped is killed, then collected so that no zombie remains.
    ~PipedClient() {
        closeInput();
        if (fromClient_ >= 0) ::close(fromClient_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    void send(const std::string& lines) {
        ASSERT_EQ(::write(toClient_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    void closeInput() {
        if (toClient_ >= 0) ::close(toClient_);
        toClient_ = -1;
    }
    // What the client printed up to and including `marker`; empty when it did not come
    // within the cap (the cap only keeps a broken client from hanging the test).
    std::string readUntil(const std::string& marker) {
        // One deadline covers the whole call, however many chunks arrive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            // Searching the whole buffer finds a marker split across two reads. With "a==
            // shown\nb" buffered, "== shown\n" returns "a== shown\n" and leaves "b" for the next
            // call.
            const std::size_t at = buffer_.find(marker);
            if (at != std::string::npos) {
                std::string text = buffer_.substr(0, at + marker.size());
                buffer_.erase(0, at + marker.size());
                return text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return "";
            pollfd p{fromClient_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
            char chunk[4096];
            const ssize_t n = ::read(fromClient_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    int wait() {
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_) return -1;
        // The process is reaped, so the destructor must not signal this id, which the system may
        // reuse.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toClient_ = -1;
    int fromClient_ = -1;
    std::string buffer_;
};

}  // namespace e2echeck
