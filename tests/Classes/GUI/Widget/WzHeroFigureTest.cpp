// The animated hero figure: plate, marks and labels, the armature it loads (or the default
// one), its poses, the celebration and the idle cycle on the manual clock.
#include "WzHeroSprite.h"

#include "DatabaseHelper.h"
#include "GameRandom.h"
#include "HeroModel.h"
#include "Settings.h"
#include "GameDataSupport.h"
#include "WidgetTestSupport.h"
#include "dragonbones/Animation.h"
#include "dragonbones/CCDragonBones.h"
#include "heros_heros.h"

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using dragonBones::CCDragonBones;

// Each row takes the figure down another path. 101 names no art, so it falls back to the default
// armature, and its grade 12 is shown as "+3". 102 has no stars, hence no plate in the model form,
// and brings its own armature. 103 names an armature for which the fixture writes no files.
const char* const kRows = R"sql(
insert into heros_heros (id, name, race, star, evo_state, flag_boss, img_atk) values
  (101, 'Knight', 1, 3, 12, 0, ''),
  (102, 'Giant', 2, 0, 9, 1, 'giant'),
  (103, 'Ghost', 3, 4, 0, 0, 'ghost');
)sql";

// Hero armatures at 20 frames a second (one movement frame per engine frame).
std::string skeleton(const std::string& name) {
    // The length of a movement is dr over frameRate: "stand" 20 / 20 = 1 s, "win" 0.5 s, "anger"
    // 0.4 s, "attack" 0.6 s. The first two loop, so only a timer ends them; the other two
    // complete, which the idle cycle test waits for. Changing a number here shifts the moments
    // checked there.
    return "<dragonBones name=\"" + name + "\" frameRate=\"20\"><armature name=\"" + name +
           "\"><b name=\"body\"/></armature><animation name=\"" + name +
           "\">"
           "<mov name=\"stand\" dr=\"20\" lp=\"1\"><f dr=\"20\"/></mov>"
           "<mov name=\"win\" dr=\"10\" lp=\"1\"><f dr=\"10\"/></mov>"
           "<mov name=\"anger\" dr=\"8\"><f dr=\"8\"/></mov>"
           "<mov name=\"attack\" dr=\"12\"><f dr=\"6\"/><f dr=\"6\" evt=\"a\"/></mov>"
           "</animation></dragonBones>";
}

// A figure draws on the database, the cached sheet and the armature files, so SetUp puts all three
// in place before a test creates one. Random values come from picks, which makes the pose at a
// given moment predictable.
class WzHeroFigureTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        // Cleared so that a value inherited from the shell running the tests cannot compete with
        // the setting written next.
        unsetenv("WZ_ART_DEFAULT_HERO_ARMATURE");
        wz::Settings::instance().set(WzHeroSprite::kDefaultArmatureSetting, "knight_default");
        // A fatal failure inside a helper only leaves the helper; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(clienttest::shipGameData(dir, kRows));
        sheet("hero/figure.plist", "hero/figure.png",
              {{"1star_sign.png", CCSize(300, 80)},
               {"3star_sign.png", CCSize(300, 80)},
               {"4star_sign.png", CCSize(300, 80)},
               {"5star_sign.png", CCSize(300, 80)},
               {"text_person.png", CCSize(30, 30)},
               {"text_demon.png", CCSize(30, 30)},
               {"text_god.png", CCSize(30, 30)},
               {"leader.png", CCSize(40, 30)}});
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("hero/figure.plist");
        // Only these two armatures get files. The atlases list no pictures, which is enough here
        // because the tests look at movements and frames, not at drawn bones.
        for (const char* name : {"knight_default", "giant"}) {
            dir.write(std::string("res/effects/") + name + "_skeleton.xml", skeleton(name));
            dir.write(
                std::string("res/effects/") + name + "_texture.xml",
                std::string("<TextureAtlas name=\"") + name + "\" imagePath=\"" + name + "_texture.png\"/>");
        }
        // Counts each draw and hands out picks from the front; once the queue is empty the value
        // is 0. The count is what shows whether the idle cycle has fired.
        GameRandom::install([this] {
            ++draws;
            unsigned value = picks.empty() ? 0 : picks.front();
            if (!picks.empty()) picks.pop_front();
            return value;
        });
        record.mutable_robot()->set_id(1);
        record.mutable_robot()->set_level(7);
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address, so it has to go before the fixture
        // does.
        GameRandom::install(nullptr);
        widgettest::WidgetTest::TearDown();
    }
    WzHeroSprite* show(WzHeroSprite* figure) {
        // The figure needs a running parent for its actions and schedules to advance. Null passes
        // through, so the caller's own assertion reports it.
        if (figure) RootLayer::getInstance()->getLayerContainer()->addChild(figure);
        return figure;
    }
    // Reads through the armature without a check; use it only for a figure that has one.
    std::string movement(WzHeroSprite* figure) {
        return figure->getArmature()->getAnimation()->getMovementID();
    }
    bool playing(WzHeroSprite* figure) { return figure->getArmature()->getAnimation()->getIsPlaying(); }

    RobotF record;
    std::deque<unsigned> picks;
    int draws = 0;
};

TEST_F(WzHeroFigureTest, TheModelFormShowsPlateMarksLabelsAndTheDefaultArmatureStill) {
    record.mutable_robot()->set_isleader(1);
    HeroModel model(heros_heros::findDataById(101), &record);
    // The second argument asks for a still pose and the third for the celebration.
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(&model, true, false));
    ASSERT_NE(nullptr, figure);
    EXPECT_EQ("3star_sign.png", figure->getDisplayFrameName());
    EXPECT_EQ(&model, figure->getHeroModel());
    EXPECT_EQ(101, figure->getHeroId());
    // The row names no armature, so the file names in the log must come from the setting.
    EXPECT_TRUE(
        logged("effects/knight_default_skeleton.xml>>>>>>>>>>>>>>effects/knight_default_texture.xml"));
    CCDragonBones* armature = figure->getArmature();
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ(figure, armature->getParent());
    EXPECT_TRUE(armature->getPosition().equals(ccp(150, -160)));
    EXPECT_EQ(-1, armature->getScaleX());
    EXPECT_EQ("stand", movement(figure));
    // Two seconds are two full passes of the "stand" loop; a frame still at 0 shows the animation
    // is held, not merely back at its start by chance, as the playing flag confirms.
    driver.advanceSeconds(2);
    EXPECT_FALSE(playing(figure));
    EXPECT_EQ(0.0, armature->getAnimation()->getCurrentFrame());

    CCLabelTTF* name = widgettest::findLabel(figure, "Knight");
    ASSERT_NE(nullptr, name);
    // Half of the 300 x 80 plate plus a fixed offset: (172, 15).
    EXPECT_TRUE(name->getPosition().equals(ccp(150 + 22, 40 - 25)));
    CCLabelTTF* level = widgettest::findLabel(figure, "LV7");
    ASSERT_NE(nullptr, level);
    EXPECT_TRUE(level->getPosition().equals(ccp(22, 20)));
    bool leader = false;
    // Labels and the armature are children too, hence the cast. The flag stays false both when the
    // mark is absent and when it sits elsewhere, so one check covers both.
    for (CCObject* child : figure->getChildren()->data()) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (sprite && sprite->getDisplayFrameName() == "leader.png")
            leader = sprite->getPosition().equals(ccp(10, 0));
    }
    EXPECT_TRUE(leader);

    // Highlighted, then still again.
    figure->setStatusStandorStatic(false, false);
    EXPECT_TRUE(playing(figure));
    EXPECT_FLOAT_EQ(1.08f, figure->getScale());
    driver.advanceSeconds(0.5);
    // Half a second at 20 frames a second is about frame 10; the bound of 5 leaves room for the
    // frame in which playing starts.
    EXPECT_GT(armature->getAnimation()->getCurrentFrame(), 5.0);
    figure->setStatusStandorStatic(true, false);
    EXPECT_FALSE(playing(figure));
    EXPECT_FLOAT_EQ(1.0f, figure->getScale());
}

TEST_F(WzHeroFigureTest, GradeTwelveAlternatesWithTheRaceMarkInASixSecondCycle) {
    HeroModel model(heros_heros::findDataById(101), &record);
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(&model, false, false));
    // The number counts from grade 9: 12 - 9 = 3.
    CCLabelTTF* grade = widgettest::findLabel(figure, "+3");
    ASSERT_NE(nullptr, grade);
    EXPECT_TRUE(grade->getPosition().equals(ccp(13, 40 - 23)));
    CCSprite* race = nullptr;
    for (CCObject* child : figure->getChildren()->data()) {
        auto* sprite = dynamic_cast<CCSprite*>(child);
        if (sprite && sprite->getDisplayFrameName() == "text_person.png") race = sprite;
    }
    ASSERT_NE(nullptr, race);
    EXPECT_TRUE(race->getPosition().equals(ccp(13, 40 - 22)));
    double now = 0;
    // The race mark holds seconds 0 to 3 and the grade 3 to 6, then it starts over. The moments
    // are absolute and stay half a second clear of the switches at 3, 6 and 9, so a frame of
    // rounding cannot flip a result.
    for (auto [at, raceShown] : std::vector<std::pair<double, bool>>{
             {0.5, true}, {2.5, true}, {3.5, false}, {5.5, false}, {6.5, true}, {9.5, false}}) {
        driver.advanceSeconds(at - now);
        now = at;
        EXPECT_EQ(raceShown, race->isVisible()) << at;
        EXPECT_EQ(!raceShown, grade->isVisible()) << at;
    }
    // Grade 9: the race mark alone, without fading.
    HeroModel giant(heros_heros::findDataById(102), &record);
    WzHeroSprite* plain = show(WzHeroSprite::createHeroSprite(&giant, false, false));
    for (CCObject* child : plain->getChildren()->data()) {
        auto* node = static_cast<CCNode*>(child);
        // Fading would be an engine action on a child, so none may be running. The label check
        // then rules out the "+0" that 9 - 9 would give; children that are not labels pass it
        // trivially.
        EXPECT_EQ(0u, node->numberOfRunningActions());
        EXPECT_EQ(nullptr, dynamic_cast<CCLabelTTF*>(node) ? widgettest::findLabel(node, "+0") : nullptr);
    }
}

TEST_F(WzHeroFigureTest, AHalfSizeHeroWithoutAPlate) {
    HeroModel model(heros_heros::findDataById(102), &record);
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(&model, false, false));
    ASSERT_NE(nullptr, figure->getArmature());
    EXPECT_EQ("", figure->getDisplayFrameName());
    EXPECT_EQ(0, figure->getContentSize().width);
    // The negative x mirrors the hero, as at full size; only the amount is halved.
    EXPECT_EQ(-0.5f, figure->getArmature()->getScaleX());
    EXPECT_EQ(0.5f, figure->getArmature()->getScaleY());
    EXPECT_TRUE(playing(figure));
    figure->setStatusStandorStatic(false, false);
    // The highlight is smaller here than the 1.08 of the hero with a plate.
    EXPECT_FLOAT_EQ(1.06f, figure->getScale());
}

TEST_F(WzHeroFigureTest, ACelebrationPlaysWinThenStandsAfterTwoSeconds) {
    HeroModel model(heros_heros::findDataById(101), &record);
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(&model, false, true));
    EXPECT_EQ("win", movement(figure));
    // "win" loops every 0.5 s and would go on forever, so the change between 1.9 s and 2.1 s can
    // only come from the two second timer.
    driver.advanceSeconds(1.9);
    EXPECT_EQ("win", movement(figure));
    driver.advanceSeconds(0.2);
    EXPECT_EQ("stand", movement(figure));
    driver.advanceSeconds(3);
    EXPECT_EQ("stand", movement(figure));
}

TEST_F(WzHeroFigureTest, TheIdleCycleDrawsAnActionEveryThreeSeconds) {
    HeroModel model(heros_heros::findDataById(101), &record);
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(&model, false, false));
    // Each value is taken modulo 3: 0 is "attack", 1 "anger", 2 "win". Queued after creation, so
    // the first draw of the cycle gets the 2.
    picks = {2, 1, 0, 5};
    figure->FollowTimeAni(true);
    figure->FollowTimeAni(true);  // still one schedule
    driver.advanceSeconds(2.9);
    EXPECT_EQ(0, draws);
    EXPECT_EQ("stand", movement(figure));
    driver.advanceSeconds(0.2);
    EXPECT_EQ(1, draws);
    EXPECT_EQ("win", movement(figure));  // 2: "win", then "stand" 1 s later
    driver.advanceSeconds(0.9);
    EXPECT_EQ("win", movement(figure));
    driver.advanceSeconds(0.2);
    EXPECT_EQ("stand", movement(figure));
    driver.advanceSeconds(1.9);  // 6.1 s
    EXPECT_EQ(2, draws);
    EXPECT_EQ("anger", movement(figure));  // 1: "anger" until it completes (0.4 s)
    driver.advanceSeconds(0.5);
    EXPECT_EQ("stand", movement(figure));
    driver.advanceSeconds(2.5);  // 9.1 s
    EXPECT_EQ(3, draws);
    EXPECT_EQ("attack", movement(figure));  // 0: "attack" until it completes (0.6 s)
    driver.advanceSeconds(0.7);
    EXPECT_EQ("stand", movement(figure));
    driver.advanceSeconds(2.3);  // 12.1 s: 5 % 3 is 2
    EXPECT_EQ(4, draws);
    EXPECT_EQ("win", movement(figure));

    figure->FollowTimeAni(false);
    // Ten seconds would hold three more draws if the schedule were still there.
    driver.advanceSeconds(10);
    EXPECT_EQ(4, draws);

    // One step on demand, with the engine actions of the armature stopped first.
    picks = {1};
    // The delay changes nothing visible; it only gives the armature a running action, so that the
    // count of 0 below proves something was stopped.
    figure->getArmature()->runAction(CCDelayTime::create(5));
    figure->setStatusStandorStatic(true, true);
    EXPECT_EQ(0u, figure->getArmature()->numberOfRunningActions());
    EXPECT_EQ("anger", movement(figure));

    // A figure removed while its cycle runs takes the cycle with it.
    figure->FollowTimeAni(true);
    // The parent's hold on the figure ends here, so the pointer must not be used afterwards. Four
    // seconds pass the next due draw, and the count stays at the cycle's four plus the one on
    // demand.
    figure->removeFromParentAndCleanup(true);
    driver.advanceSeconds(4);
    EXPECT_EQ(5, draws);
}

TEST_F(WzHeroFigureTest, TheRowFormAndMissingArmatures) {
    heros_heros row = heros_heros::findDataById(102);
    // This form gets no model and no record, hence the hero id 0 and a level label other than the
    // record's 7. The same row that had no plate in the model form shows the five star one here.
    WzHeroSprite* figure = show(WzHeroSprite::createHeroSprite(row, 1));
    ASSERT_NE(nullptr, figure);
    EXPECT_EQ("5star_sign.png", figure->getDisplayFrameName());
    EXPECT_EQ(0, figure->getHeroId());
    ASSERT_NE(nullptr, figure->getArmature());
    EXPECT_TRUE(figure->getArmature()->getPosition().equals(ccp(150, -180)));
    EXPECT_EQ(-0.5f, figure->getArmature()->getScaleX());
    EXPECT_TRUE(playing(figure));
    CCLabelTTF* level = widgettest::findLabel(figure, "LV1");
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(24, level->getFontSize());
    EXPECT_EQ(nullptr, widgettest::findLabel(figure, "+0"));

    // No armature files: plate and labels only; every pose and idle call does nothing.
    HeroModel ghost(heros_heros::findDataById(103), &record);
    WzHeroSprite* bare = show(WzHeroSprite::createHeroSprite(&ghost, true, true));
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(nullptr, bare->getArmature());
    EXPECT_EQ("4star_sign.png", bare->getDisplayFrameName());
    EXPECT_NE(nullptr, widgettest::findLabel(bare, "Ghost"));
    EXPECT_TRUE(logged("skeleton effects/ghost_skeleton.xml: missing or empty"));
    bare->setStatusStandorStatic(false, false);
    bare->setStatusStandorStatic(true, true);
    bare->FollowTimeAni(true);
    // Long enough for two draws, had the cycle started without an armature.
    driver.advanceSeconds(7);
    EXPECT_EQ(0, draws);
    EXPECT_FLOAT_EQ(1.0f, bare->getScale());

    // A null model gives an empty figure.
    WzHeroSprite* empty = WzHeroSprite::createHeroSprite(nullptr, false, false);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getChildrenCount());
}

TEST_F(WzHeroFigureTest, TheDefaultArmatureIsASetting) {
    EXPECT_EQ("knight_default", WzHeroSprite::defaultArmatureName());
    // Drops the name SetUp stored, which uncovers the built-in one. The paths are only put
    // together from the name, so no such files need to exist.
    wz::Settings::instance().clear();
    EXPECT_EQ("hero_default", WzHeroSprite::defaultArmatureName());
    EXPECT_EQ("effects/hero_default_skeleton.xml",
              WzHeroSprite::skeletonFile(WzHeroSprite::defaultArmatureName()));
    EXPECT_EQ("effects/hero_default_texture.xml", WzHeroSprite::atlasFile("hero_default"));
}

}  // namespace
