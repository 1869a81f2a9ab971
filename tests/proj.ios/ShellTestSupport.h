#pragma once
// Helpers of the shell tests: captured log lines, and the platform's stores (keychain,
// user defaults) pointed at a fresh folder, with a device-identifier provider that counts.
#include "ChatShareClient.h"
#include "DeviceIdProvider.h"
#include "FileKeychain.h"
#include "FileUserDefaults.h"
#include "Keychain.h"
#include "LocalChatShareClient.h"
#include "LocalMicroblogClient.h"
#include "LocalStoreAccountService.h"
#include "MainLoop.h"
#include "MicroblogClient.h"
#include "StoreAccountService.h"
#include "StorePlatformBridge.h"
#include "UrlOpener.h"
#include "Settings.h"
#include "TempDir.h"
#include "UserDefaults.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "testing/TestDriver.h"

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

// Everything the shell talks to, fresh for one test: the engine (reset, with its writable
// folder in a temporary folder), the platform's stores and local services, the settings
// and the store bridge.
class ShellFixture {
public:
    ShellFixture() : m_writable(cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath()) {
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_stores.dir().str() + "/");
        StorePlatformBridge::destroyForTesting();
        auto store = std::make_unique<wzplatform::LocalStoreAccountService>();
        store_ = store.get();
        wzplatform::StoreAccountService::install(std::move(store));
        auto microblog = std::make_unique<wzplatform::LocalMicroblogClient>(m_stores.dir().str() + "/");
        microblog_ = microblog.get();
        wzplatform::MicroblogClient::install(std::move(microblog));
        auto chat = std::make_unique<wzplatform::LocalChatShareClient>(m_stores.dir().str() + "/");
        chat_ = chat.get();
        wzplatform::ChatShareClient::install(std::move(chat));
    }
    ~ShellFixture() {
        StorePlatformBridge::destroyForTesting();
        wzplatform::StoreAccountService::install(nullptr);
        wzplatform::MicroblogClient::install(nullptr);
        wzplatform::ChatShareClient::install(nullptr);
        wzplatform::UrlOpener::setHandler(nullptr);
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(m_writable);
    }
    PlatformStores& stores() { return m_stores; }
    std::string folder() const { return m_stores.dir().str() + "/"; }
    wzplatform::LocalStoreAccountService* store_ = nullptr;
    wzplatform::LocalMicroblogClient* microblog_ = nullptr;
    wzplatform::LocalChatShareClient* chat_ = nullptr;

private:
    cocos2d::headless::TestDriver m_driver;
    PlatformStores m_stores;
    std::string m_writable;
};

}  // namespace shelltest
