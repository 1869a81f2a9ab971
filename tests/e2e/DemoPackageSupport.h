#pragma once
// The client's own code in this process on the demo's packed resources: the resource folders
// as the executable sets them up, and the local game server answering from a scenario folder
// whose login reply is stored as the demo player's login. Each test ends with the checks of
// every run on the demo's data (DemoRunChecks.h).
#include "AppDelegate.h"
#include "BattleSceneLayer.h"
#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "DemoRunChecks.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Scenario.h"
#include "Settings.h"
#include "WzModelCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clienttest {

class DemoPackageTest : public ClientTest {
protected:
    using ClientTest::ClientTest;

    inline static const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";

    void TearDown() override {
        checks.finish(server, [this] { return allLogs(); });
        cocos2d::CCFileUtils::sharedFileUtils()->setFileSource(nullptr);
        ClientTest::TearDown();
    }
    // What a played run leaves behind, taken down before the test's end: a pushed fight, the
    // guide, tips, dialogs, the map and the screens, and the guide's flag.
    void leaveTheRun() {
        cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
        director->resume();
        for (int i = 0; i < 4 && BattleSceneLayer::existing(); ++i) {
            director->popScene();
            driver.advanceFrames(2);
        }
        RootLayer* root = RootLayer::getInstance();
        root->removeGuide();
        root->removeTip();
        root->dismissAllDialog();
        root->removeCampainMapLayer();
        root->removeLayChild();
        WzModelCenter::getSingleton()->guideEnabled = false;
        driver.advanceFrames(2);
    }
    // The resource folders as the executable sets them up, with the resource manager installed,
    // and the sheets the hub holds.
    void useDemoResources() {
        wz::Settings& settings = wz::Settings::instance();
        settings.set("paths.resources", kDemoFolder + "/Resources");
        settings.set("paths.writable", dir.str() + "/writable");
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({AppDelegate::kSearchPath});
        cocos2d::RpResourceManager* resources =
            cocos2d::CCSingleton<cocos2d::RpResourceManager>::getSingleton();
        resources->setResourceScale(AppDelegate::kResourceScale);
        resources->initialize();
        ASSERT_EQ(cocos2d::CCFileUtils::sharedFileUtils()->getFileSource(), resources);
        e2echeck::loadHubSheets();
    }
    // The demo client as the executable starts it: the demo's settings (they hold the data
    // key), its resources through the resource manager and its game data.
    void useDemoClient() {
        ASSERT_TRUE(wz::Settings::instance().loadFile(kDemoFolder + "/demo.ini"))
            << "the demo's settings hold the data key";
        ASSERT_NO_FATAL_FAILURE(useDemoResources());
        DatabaseHelper::getSingleton()->reopen();
    }
    // The server answers from `scenario`; its login reply is stored as the player's login.
    void serveScenario(const std::string& scenario) {
        ASSERT_TRUE(wz::gameserver::Scenario::install(scenario, server, server.port()));
        wz::gameserver::Reply reply = wz::gameserver::Reply::emptyBody();
        std::string error;
        ASSERT_TRUE(wz::gameserver::Scenario::parseReply(
            wztest::readFile(scenario + "/user/loginByPPToken.txt"), server.port(), &reply, &error))
            << error;
        std::vector<char> body(reply.body().begin(), reply.body().end());
        WzModelCenter::getSingleton()->initLoginInfo(&body);
        ASSERT_NE(WzModelCenter::getSingleton()->getLoginInfo(), nullptr);
    }

    e2echeck::InProcessChecks checks;
};

}  // namespace clienttest
