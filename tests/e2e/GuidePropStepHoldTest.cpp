// The prop pressed at a guide's prop step, in the props lesson and in the tutorial: the prop's
// hold on the fighters outlasts the step's own resume, for the prop's own time.
#include "GuideRoad.h"

namespace {

using namespace guiderun;

// The props lesson's prop, pressed at its step as a player presses it: the step's own end
// resumes the fight, and the prop's hold on the fighters must outlast that resume for the
// prop's own time, then end with it.
struct PropStepParam {
    float pace;
    unsigned seed;
};

class PropStepHoldTest : public GuideRoad, public ::testing::WithParamInterface<PropStepParam> {
protected:
    PropStepHoldTest() : GuideRoad(1136) {}

    // The fighters still in the fight (the prop holds both sides; the side that has won
    // stands celebrating) and whether each is held.
    static std::vector<bool> fightersHeld() {
        std::vector<bool> held;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (auto* f = dynamic_cast<BattleFighter*>(n))
                if (!f->life.dead && f->isVisible() && !f->isWined) held.push_back(f->getPropPause());
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        return held;
    }
    static std::vector<BattleFighter*> heroes() {
        std::vector<BattleFighter*> out;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (auto* f = dynamic_cast<BattleFighter*>(n))
                if (f->isHero() && !f->life.dead && f->isVisible() && !f->isWined) out.push_back(f);
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        return out;
    }
    // The prop's overlay on the fight: up for the prop's own time.
    static bool propUp() {
        BattleSceneLayer* scene = BattleSceneLayer::existing();
        BattleFightPort* fight = scene ? scene->getHeroLayer() : nullptr;
        return fight && fight->fightNode()->getChildByTag(BattleHeroLayer::kOverlayTag);
    }
};

TEST_P(PropStepHoldTest, TheFightersStayHeldUntilThePropsOwnEnd) {
    GameRandom::seed(GetParam().seed);
    prepare(5, *login());
    login()->mutable_characters()->set_guidestatus(5);
    ASSERT_NO_FATAL_FAILURE(start(Start::Stage));
    constexpr double kLook = 0.1;
    const double began = driver.elapsedSeconds();
    auto tap = [&](const CCPoint& at) {
        driver.tap(at);
        settle();
    };
    // Up to the prop step: the stage's talks and the three suns, where the rings point.
    NewbieguideLayer* step = nullptr;
    while (driver.elapsedSeconds() - began < 300) {
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(kLook);
        ASSERT_TRUE(BattleSceneLayer::existing()) << "the fight ended before the prop step";
        NewbieguideLayer* g = overlay();
        if ((!g || g->isConversationMode()) && onStage<BattleGuideLayer>() &&
            !(g && g->getTalkBox()->isVisible())) {
            tap(CCPoint(width() / 2, 320));
            driver.advanceSeconds(GetParam().pace);
            continue;
        }
        if (!g || g->isConversationMode() || !g->getRing()->isVisible()) continue;
        if (g == BattleSceneLayer::existing()->getGuideLayer() && g->getTag() == kPropStepTag) {
            step = g;
            break;
        }
        tap(g->convertToWorldSpace(g->getRing()->getPosition()));
        driver.advanceSeconds(GetParam().pace);
    }
    ASSERT_NE(step, nullptr) << "the prop step never came";
    ASSERT_FALSE(fightersHeld().empty());

    tap(step->convertToWorldSpace(step->getRing()->getPosition()));
    ASSERT_TRUE(propUp()) << "the press at the prop step fired no prop";
    ASSERT_EQ(BattleSceneLayer::existing()->getGuideLayer(), nullptr) << "the step is still up";
    // The clock runs on at the player's pace, and on until the prop has ended.
    double sincePress = 0;
    bool ended = false;
    while (sincePress < GetParam().pace || (!ended && sincePress < 20)) {
        driver.advanceSeconds(kLook);
        sincePress += kLook;
        if (!BattleSceneLayer::existing()) break;
        const std::vector<bool> held = fightersHeld();
        if (propUp()) {
            for (size_t i = 0; i < held.size(); ++i)
                ASSERT_TRUE(held[i]) << "fighter " << i << " let go " << sincePress
                                     << " s after the press, while the prop still holds";
        } else if (!ended) {
            ended = true;
            for (size_t i = 0; i < held.size(); ++i)
                EXPECT_FALSE(held[i]) << "fighter " << i << " still held after the prop's end";
        }
    }
    EXPECT_TRUE(ended) << "the prop never ended";
}

// The tutorial's prop step: the press comes while an earlier step still holds the fight, and
// the step's end resumes it. The prop's hold on both sides lasts its own time; then the
// heroes go on (the script keeps the enemies for its next volley).
TEST_P(PropStepHoldTest, TheTutorialsPropHoldsTheFightersForItsOwnTime) {
    GameRandom::seed(GetParam().seed);
    prepare(1, *login());
    login()->mutable_characters()->set_guidestatus(1);
    ASSERT_NO_FATAL_FAILURE(start(Start::Tutorial));
    const double began = driver.elapsedSeconds();
    NewbieguideLayer* step = nullptr;
    while (!step && driver.elapsedSeconds() - began < 300) {
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(0.1);
        ASSERT_TRUE(BattleSceneLayer::existing()) << "the fight ended before the prop step";
        NewbieguideLayer* g = overlay();
        if (!g) continue;
        if (g->isConversationMode()) {
            if (!g->getTalkBox()->isVisible()) continue;
            driver.tap(CCPoint(width() / 2, 600));
        } else {
            if (!g->getRing()->isVisible()) continue;
            const CCPoint at = g->convertToWorldSpace(g->getRing()->getPosition());
            if (propButton(2)().containsPoint(at)) {
                step = g;
                break;
            }
            driver.tap(at);
        }
        settle();
        driver.advanceSeconds(GetParam().pace);
    }
    ASSERT_NE(step, nullptr) << "the prop step never came";
    driver.tap(step->convertToWorldSpace(step->getRing()->getPosition()));
    settle();
    ASSERT_TRUE(propUp()) << "the press at the prop step fired no prop";
    double sincePress = 0;
    bool ended = false;
    while (sincePress < GetParam().pace || (!ended && sincePress < 20)) {
        const std::vector<bool> held = fightersHeld();
        if (propUp()) {
            for (size_t i = 0; i < held.size(); ++i)
                ASSERT_TRUE(held[i]) << "fighter " << i << " let go " << sincePress
                                     << " s after the press, while the prop still holds";
        } else if (!ended) {
            ended = true;
            for (BattleFighter* f : heroes())
                EXPECT_FALSE(f->getPropPause()) << "a hero still held after the prop's end";
        }
        driver.advanceSeconds(0.1);
        sincePress += 0.1;
        if (!BattleSceneLayer::existing()) break;
    }
    EXPECT_TRUE(ended) << "the prop never ended";
}

std::vector<PropStepParam> propStepParams() {
    std::vector<PropStepParam> all;
    for (float pace : {0.5f, 2.0f})
        for (unsigned seed = 1; seed <= 10; ++seed) all.push_back({pace, seed});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Paces, PropStepHoldTest, ::testing::ValuesIn(propStepParams()),
                         [](const ::testing::TestParamInfo<PropStepParam>& info) {
                             return std::string(info.param.pace < 1 ? "HalfASecond" : "TwoSeconds") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
