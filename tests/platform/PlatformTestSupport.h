#pragma once
// Helpers of the platform tests: captured log lines, a writable folder of the engine
// pointed at a temporary folder, and ways to make file writes fail for real.
#include "MainLoop.h"
#include "Settings.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

#include <string>
#include <vector>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace platformtest {

// Captures every engine log line while it lives.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        cocos2d::CCSetLogSink(&sink);
    }
    ~LogCapture() { cocos2d::CCSetLogSink(nullptr); }
    const std::vector<std::string>& all() const { return lines(); }
    std::size_t count() const { return lines().size(); }
    bool contains(const std::string& text) const {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    void clear() { lines().clear(); }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    static void sink(const std::string& line) { lines().push_back(line); }
};

// Points the engine's writable folder somewhere else while it lives.
class WritableFolder {
public:
    explicit WritableFolder(const std::string& path)
        : m_previous(cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath()) {
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(path);
    }
    ~WritableFolder() { cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_previous); }

private:
    std::string m_previous;
};

// Makes writes fail while it lives, in one of several real ways. ReadOnlyFolder does not
// stop the superuser; isEffective() says whether the way works for this process.
class FailingWrites {
public:
    enum Mode { FileSizeLimit, NoFreeDescriptor, ReadOnlyFolder };
    static const char* name(Mode mode) {
        static const char* const names[] = {"file-size limit", "no free descriptor", "read-only folder"};
        return names[mode];
    }
    static bool isEffective(Mode mode) { return mode != ReadOnlyFolder || ::geteuid() != 0; }

    FailingWrites(Mode mode, const std::string& folder, rlim_t maxFileSize) : m_mode(mode), m_folder(folder) {
        switch (mode) {
            case FileSizeLimit:
                m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
                setLimit(RLIMIT_FSIZE, maxFileSize);
                break;
            case NoFreeDescriptor:
                setLimit(RLIMIT_NOFILE, 0);
                break;
            case ReadOnlyFolder:
                ::chmod(folder.c_str(), 0500);
                break;
        }
    }
    ~FailingWrites() {
        switch (m_mode) {
            case FileSizeLimit:
                ::setrlimit(RLIMIT_FSIZE, &m_old);
                ::signal(SIGXFSZ, m_oldSignal);
                break;
            case NoFreeDescriptor:
                ::setrlimit(RLIMIT_NOFILE, &m_old);
                break;
            case ReadOnlyFolder:
                ::chmod(m_folder.c_str(), 0700);
                break;
        }
    }

private:
    void setLimit(int resource, rlim_t soft) {
        ::getrlimit(resource, &m_old);
        struct rlimit limit = m_old;
        limit.rlim_cur = soft;
        ::setrlimit(resource, &limit);
    }

    Mode m_mode;
    std::string m_folder;
    struct rlimit m_old {};
    sighandler_t m_oldSignal = SIG_DFL;
};

// A clean main loop and settings around each test.
class CleanPlatform {
public:
    CleanPlatform() {
        wzplatform::MainLoop::clear();
        wz::Settings::instance().clear();
    }
    ~CleanPlatform() {
        wzplatform::MainLoop::clear();
        wz::Settings::instance().clear();
    }
};

}  // namespace platformtest
