// The overlay as the client runs it: the resource manager installed on the demo's packaged
// resources and folders, the demo's game data and art, nothing hand-placed.
#include "NewbieguideLayer.h"

#include "ClientTestSupport.h"
#include "DatabaseHelper.h"
#include "GuideScripts.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "WzModelCenter.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

#include <gtest/gtest.h>

namespace {

using namespace cocos2d;

// The packaged demo is expected in the build directory, so it has to be built before this test can
// run.
const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";

class GuideDemoArtTest : public clienttest::ClientTest {
protected:
    void SetUp() override {
        clienttest::ClientTest::SetUp();
        // Keeps the outcome independent of a key left in the shell that starts the test.
        unsetenv("WZ_DB_KEY");
        wz::Settings& settings = wz::Settings::instance();
        ASSERT_TRUE(settings.loadFile(kDemoFolder + "/demo.ini"));
        // Both paths are set after the file is loaded so that they win over its values. Writing
        // goes to the test's own directory, which leaves the packaged demo unchanged.
        settings.set("paths.resources", kDemoFolder + "/Resources");
        settings.set("paths.writable", dir.str() + "/writable/");
        CCFileUtils::sharedFileUtils()->setSearchPaths({"Wz"});
        RpResourceManager* resources = CCSingleton<RpResourceManager>::getSingleton();
        resources->setResourceScale(0.5f);
        resources->initialize();
        // The database comes last because it has to be opened again under the settings and
        // resource paths made above.
        DatabaseHelper::getSingleton()->reopen();
        ASSERT_TRUE(DatabaseHelper::getSingleton()->isUsable());
        logIn(4321);
    }
    void TearDown() override {
        // The guide leaves first and gets a frame to go, while the base fixture is still intact.
        RootLayer::getInstance()->removeGuide();
        driver.advanceFrames(1);
        clienttest::ClientTest::TearDown();
    }
};

TEST_F(GuideDemoArtTest, TheSummonGuideTalksAndPointsWithTheDemosArt) {
    NewbieguideLayer* layer = NewbieguideLayer::create(2, true, 0);
    ASSERT_NE(layer, nullptr);
    driver.advanceSeconds(0.35);
    EXPECT_FALSE(logged("newbie guide: ")) << allLogs();
    ASSERT_NE(layer->getPortrait(), nullptr);
    ASSERT_NE(layer->getTalkImage(), nullptr);
    EXPECT_TRUE(layer->getTalkBox()->isVisible());
    EXPECT_STREQ(layer->getTextLabel()->getString(), "去主城看看吧。");
    // A ring with a width shows that its picture was really found, not just that the node exists.
    EXPECT_GT(layer->getRing()->getContentSize().width, 0);

    driver.tap(CCPoint(480, 630));  // the next line starts another talk: on to step 1
    EXPECT_EQ(layer->getStep(), 1);
    driver.advanceSeconds(0.35);
    EXPECT_TRUE(layer->getRing()->isVisible());
    // The expected place is computed for the overlay's own frame, so the check holds whatever the
    // window size.
    EXPECT_TRUE(layer->getRing()->getPosition().equals(guidescript::kHubSummon.at(layer->frame())));
}

}  // namespace
