// The formation's back (user/energyCD) against the local game server: the reply's two stamina
// countdowns are stored field by field; one the reply leaves out keeps its stored value, and a
// refused or empty reply stores nothing. Tapped at a player's two paces.
#include "SceneTestSupport.h"

#include "FormationLayer.h"
#include "Reply.h"
#include "WzModelCenter.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

class FormationBackRepliesScreenTest : public SceneTest {};

TEST_F(FormationBackRepliesScreenTest, TheCountdownsAreStoredAsTheReplyCarriesThem) {
    CharEnergyCDResp both;
    both.set_energycounter(100);
    both.set_robenergycounter(500);
    CharEnergyCDResp onlyEnergy;
    onlyEnergy.set_energycounter(100);
    CharEnergyCDResp onlyRobEnergy;
    onlyRobEnergy.set_robenergycounter(500);
    struct Case {
        const char* what;
        Reply reply;
        int energyCounter;  // stored after the reply
        int robEnergyCounter;
    } cases[] = {
        {"both countdowns", Reply::ok(both), 100, 500},
        {"without the energy countdown", Reply::ok(onlyRobEnergy), 111, 500},
        {"without the rob-energy countdown", Reply::ok(onlyEnergy), 100, 0},
        {"empty", Reply::ok(CharEnergyCDResp()), 111, 0},
        {"refused", Reply::failure(500, "busy"), 111, 0},
    };
    for (double pace : {0.5, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (pace < 1 ? ", quick" : ", slow"));
            LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
            login->set_energycounter(111);
            login->set_robenergycounter(0);
            server.on("user", "energyCD", c.reply);
            FormationLayer* formation = openStage(309)->getFormationLayer();
            ASSERT_NE(formation, nullptr);
            driver.advanceSeconds(pace);
            auto* back = dynamic_cast<extension::CCControl*>(
                formation->getSceneRoot()->getChildByTag(FormationLayer::kBackTag));
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(headless::tapControl(driver, back));
            ASSERT_TRUE(server.waitForRequests(1));
            deliver();
            driver.advanceSeconds(pace);
            EXPECT_EQ(login->energycounter(), c.energyCounter);
            EXPECT_EQ(login->robenergycounter(), c.robEnergyCounter);
            popToRoot();
            server.clearRequests();
        }
    }
}

}  // namespace
