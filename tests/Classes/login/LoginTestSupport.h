#pragma once
// The login screen's tests: the shared client run (engine, root layer, local game server,
// temporary writable folder, captured logs) with the gate pointed at the local server, the
// platform's stores in the temporary folder, the local store service, and helpers to read
// what the screen shows.
#include "ClientTestSupport.h"
#include "DemoScenes.h"
#include "FileKeychain.h"
#include "FileUserDefaults.h"
#include "GameServer.h"
#include "Keychain.h"
#include "LocalStoreAccountService.h"
#include "LoginLayer.h"
#include "MainLoop.h"
#include "NodeSearch.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "Settings.h"
#include "StoreAccountService.h"
#include "StorePlatformBridge.h"
#include "UserDefaults.h"
#include "WzModelCenter.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"

#include <memory>
#include <string>

namespace logintest {

// A server entry of a list reply.
inline void addServer(GetServersResp& list, int id, const std::string& name, const std::string& ip, int port,
                      int status) {
    Server* server = list.add_server();
    server->set_id(id);
    server->set_name(name);
    server->set_ip(ip);
    server->set_port(port);
    server->set_status(status);
}

using clienttest::findLabel;

class LoginTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        wz::Settings& settings = wz::Settings::instance();
        settings.set(RequestCenter::kGateHostSetting, wz::gameserver::kLoopbackHost);
        settings.set(RequestCenter::kGatePortSetting, std::to_string(server.port()));
        // Elsewhere the base address names whatever server a test chose last.
        RequestCenter::getSingleton()->baseUrl = LoginLayer::gateAddress();
        wzplatform::MainLoop::clear();
        wzplatform::Keychain::install(std::make_unique<wzplatform::FileKeychain>(dir.str() + "/keychain/"));
        wzplatform::UserDefaults::install(std::make_unique<wzplatform::FileUserDefaults>(dir.str() + "/"));
        StorePlatformBridge::destroyForTesting();
        auto store = std::make_unique<wzplatform::LocalStoreAccountService>();
        this->store = store.get();
        wzplatform::StoreAccountService::install(std::move(store));
        WzModelCenter::getSingleton()->setLoginInfo(nullptr);

        addServer(servers, 1, "一服", wz::gameserver::kLoopbackHost, server.port(), 1);
        addServer(servers, 2, "二服", wz::gameserver::kLoopbackHost, server.port(), 2);
        servers.set_result(0);
        server.on("gate", "servers", wz::gameserver::Reply::headless(servers));
    }
    void TearDown() override {
        StorePlatformBridge::destroyForTesting();
        wzplatform::StoreAccountService::install(nullptr);
        wzplatform::Keychain::install(nullptr);
        wzplatform::UserDefaults::install(nullptr);
        wzplatform::MainLoop::clear();
        WzModelCenter::getSingleton()->setLoginInfo(nullptr);
        clienttest::ClientTest::TearDown();
    }

    // A login screen pushed into the root layer, as the game scene does.
    LoginLayer* pushLoginScreen(bool afterLogout = false) {
        LoginLayer* screen = LoginLayer::create(afterLogout);
        RootLayer::getInstance()->pushLayer(screen, 0);
        return screen;
    }
    // Runs frames until every request has been answered and every platform reply delivered.
    void settle() {
        auto* http = cocos2d::extension::CCHttpClient::getInstance();
        for (int i = 0; i < 100; ++i) {
            // The client's frame drains the platform's replies before the engine's frame.
            if (wzplatform::MainLoop::pending() > 0) {
                wzplatform::MainLoop::drain();
                driver.advanceFrames(1);
                continue;
            }
            if (http->pendingCount() == 0) return;
            ASSERT_TRUE(http->waitForReady(1, clienttest::kCap));
            driver.advanceFrames(1);
        }
        FAIL() << "still busy after 100 frames";
    }
    // Whether a floating tip stands on the root layer (tips rise above every container).
    bool tipShown() const {
        cocos2d::CCNode* root = RootLayer::getInstance();
        if (root->getChildrenCount() == 0) return false;
        for (cocos2d::CCObject* child : root->getChildren()->data()) {
            if (static_cast<cocos2d::CCNode*>(child)->getZOrder() == RootLayer::kTipZ) return true;
        }
        return false;
    }
    // The demo's description of a scene file, compiled to "ccb/<name>.ccbi" in the resources.
    void installScene(const std::string& name) { clienttest::installDemoScene(dir, name); }

    GetServersResp servers;
    wzplatform::LocalStoreAccountService* store = nullptr;
};

}  // namespace logintest
