#pragma once
// Helpers of the shell tests: captured log lines, and the platform's stores (keychain,
// user defaults) pointed at a fresh folder, with a device-identifier provider that counts.
#include "DeviceIdProvider.h"
#include "FileKeychain.h"
#include "FileUserDefaults.h"
#include "Keychain.h"
#include "MainLoop.h"
#include "Settings.h"
#include "TempDir.h"
#include "UserDefaults.h"
#include "platform/CCCommon.h"

#include <memory>
#include <string>
#include <vector>

namespace shelltest {

class LogCapture {
public:
    LogCapture() {
        lines().clear();
        cocos2d::CCSetLogSink(&sink);
    }
    ~LogCapture() { cocos2d::CCSetLogSink(nullptr); }
    const std::vector<std::string>& all() const { return lines(); }
    bool contains(const std::string& text) const {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    static void sink(const std::string& line) { lines().push_back(line); }
};

// Hands out a fixed identifier and counts how often it was asked.
class CountingIdProvider : public wzplatform::DeviceIdProvider {
public:
    CountingIdProvider(std::string id, int* asked) : m_id(std::move(id)), m_asked(asked) {}
    std::string identifier() override {
        ++*m_asked;
        return m_id;
    }

private:
    std::string m_id;
    int* m_asked;
};

// Fresh platform stores in a temporary folder for the life of the object.
class PlatformStores {
public:
    PlatformStores() {
        wzplatform::MainLoop::clear();
        wz::Settings::instance().clear();
        wzplatform::Keychain::install(std::make_unique<wzplatform::FileKeychain>(m_dir.str() + "/keychain/"));
        wzplatform::UserDefaults::install(std::make_unique<wzplatform::FileUserDefaults>(m_dir.str() + "/"));
    }
    ~PlatformStores() {
        wzplatform::Keychain::install(nullptr);
        wzplatform::UserDefaults::install(nullptr);
        wzplatform::DeviceIdProvider::install(nullptr);
        wzplatform::MainLoop::clear();
        wz::Settings::instance().clear();
    }
    // A device whose provider answers `id`; `asked` counts the questions.
    void provideDeviceId(const std::string& id, int* asked) {
        wzplatform::DeviceIdProvider::install(std::make_unique<CountingIdProvider>(id, asked));
    }
    const wztest::TempDir& dir() const { return m_dir; }

private:
    wztest::TempDir m_dir;
};

}  // namespace shelltest
