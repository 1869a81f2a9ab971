// The new-function popup after a level-up: a fight of stage 1-1 whose end raises the player to
// 7, 14 or 24, played through the results and the level-up panel to the function the popup opens.
#include "GuideRoad.h"
#include "LevelUpPanel.h"
#include "NewFounctionLayer.h"

namespace {

using namespace guiderun;

// A fight of stage 1-1 won at one level below 7, 14 or 24, whose end reply raises the player
// to it; the player taps the results' continue and the level-up panel's, and the hub's popup
// leads with its one button to the function the level opens.
struct NewFunctionParam {
    int width;
    float pace;
    int level;
    unsigned seed;
};

void PrintTo(const NewFunctionParam& p, std::ostream* os) {
    *os << "level " << p.level << " at " << p.width << ", " << p.pace << " s after each tap, seed " << p.seed;
}

class NewFunctionRunTest : public GuideRoad, public ::testing::WithParamInterface<NewFunctionParam> {
protected:
    NewFunctionRunTest() : GuideRoad(GetParam().width) {}

    // The demo's end of stage 1-1, raising the player from the level below to `level`.
    void serveLevelUp(int level) {
        std::string reply = wztest::readFile(kDemoScenario + "/scene/endFight.txt");
        const std::string demoLevel = "level: 12";
        const size_t at = reply.find(demoLevel);
        ASSERT_NE(at, std::string::npos) << "the demo's end reply names the player's level";
        reply.replace(at, demoLevel.size(), "level: " + std::to_string(level));
        reply += "isUpgrade: true\nupgradeInfo { userId: 10001 previousLv: " + std::to_string(level - 1) +
                 " upgradedLv: " + std::to_string(level) + " upgradedExp: 0 }\n";
        dir.write("levelup/scene/endFight.txt", reply);
        ASSERT_TRUE(wz::gameserver::Scenario::install(dir.str() + "/levelup", server, server.port()));
    }
};

TEST_P(NewFunctionRunTest, TheLevelUpsContinueOpensThePopupWhoseButtonLeadsToTheFunction) {
    const NewFunctionParam& param = GetParam();
    GameRandom::seed(param.seed);
    ASSERT_NO_FATAL_FAILURE(serveLevelUp(param.level));
    login()->mutable_characters()->set_level(param.level - 1);
    login()->mutable_characters()->set_guidestatus(0);
    ASSERT_NO_FATAL_FAILURE(start(Start::Stage));

    const char* const target = param.level == 7 ? "ShoppingLayer" : "WzSkillLayer";
    auto tap = [&](const CCRect& at, const char* what) {
        trace += std::string(what) + " ";
        driver.tap(CCPoint(at.getMidX(), at.getMidY()));
        settle();
        driver.advanceSeconds(param.pace);
    };
    bool popupSeen = false;
    const double began = driver.elapsedSeconds();
    while (driver.elapsedSeconds() - began < 600 && !screenUp(running(), target)) {
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(0.1);
        ASSERT_NO_FATAL_FAILURE(checkOneOverlay("new function"));
        SCOPED_TRACE(trace);
        if (NewFounctionLayer* popup = onStage<NewFounctionLayer>()) {
            popupSeen = true;
            const int type = param.level == 7 ? 1 : param.level == 14 ? 2 : 3;
            EXPECT_EQ(popup->getType(), type);
            CCNode* panels = child(popup->getSceneRoot(), NewFounctionLayer::kPanelTag);
            EXPECT_TRUE(shown(child(panels, NewFounctionLayer::panelTagFor(type))))
                << "the panel of its function";
            const CCRect go = box(popup->getGoButton());
            ASSERT_GT(go.size.width, 0) << "the popup's go button";
            tap(go, "go");
            continue;
        }
        if (onStage<BattleGuideLayer>()) {
            tap(CCRect(width() / 2, 320, 0, 0), "stage-talk");
            continue;
        }
        CCNode* finish = named(running(), "BattleFinish");
        if (!finish) continue;
        if (CCNode* levelUp = panelButton(finish, LevelUpPanel::kPanelTag, LevelUpPanel::kContinueTag)) {
            tap(box(levelUp), "level-up");
            continue;
        }
        const CCRect won = resultsContinue()();
        if (won.size.width > 0) tap(won, "results");
    }
    SCOPED_TRACE(trace);
    EXPECT_TRUE(popupSeen) << "level " << param.level << ": the popup";
    EXPECT_TRUE(screenUp(running(), target)) << "level " << param.level << ": " << target;
    EXPECT_FALSE(BattleSceneLayer::existing()) << "the fight's scene has gone";
    EXPECT_EQ(login()->characters().level(), param.level);
}

// The popup's fight is stage 1-1 without a guide, the fight the guide runs play under every
// seed; here a few seeds each.
constexpr unsigned kPopupSeeds = 5;

std::vector<NewFunctionParam> newFunctionParams() {
    std::vector<NewFunctionParam> all;
    for (float pace : {0.5f, 2.0f})
        for (int width : {960, 1136})
            for (int level : {7, 14, 24})
                for (unsigned seed = 1; seed <= kPopupSeeds; ++seed)
                    all.push_back({width, pace, level, seed});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, NewFunctionRunTest, ::testing::ValuesIn(newFunctionParams()),
                         [](const ::testing::TestParamInfo<NewFunctionParam>& info) {
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(info.param.width) +
                                    (info.param.pace < 1 ? "HalfASecond" : "TwoSeconds") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
