// The hero stat panel: its three forms, the values each shows, the experience bar and its
// runs after an upgrade on the manual clock, and what a missing record or picture does.
#include "WzHeroInfo.h"

#include "DatabaseHelper.h"
#include "HeroModel.h"
#include "Settings.h"
#include "ToolRunner.h"
#include "WidgetTestSupport.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace cocos2d;
using widgettest::findLabel;
using Plan = WzHeroInfo::BarPlan;

// The plan finishes the current level, adds a full run for each level passed on the way and ends
// with a run from 0 to the new percentage. From 80 % of level 5 to 40 % of level 7 that is 20
// points in 0.4 s, 100 in 2 s and 40 in 0.8 s.
TEST(WzHeroInfoRulesTest, TheBarRunsAtFiftyPointsASecondAcrossLevelUps) {
    struct Case {
        const char* what;
        float start;
        int oldLevel, level;
        float percent;
        // Where the bar stands before its first run. It equals start whenever an old level is
        // given, and the target percentage when start and old level are both 0.
        float shown;
        std::vector<std::vector<float>> runs;  // from, to, seconds
        // Set only for plans that cross a level; a run within one level stays linear.
        bool eased;
    } cases[] = {
        {"no animation asked", 0, 0, 5, 25, 25, {}, false},
        {"same level", 50, 5, 5, 60, 50, {{50, 60, 0.2f}}, false},
        {"one level up", 80, 5, 6, 40, 80, {{80, 100, 0.4f}, {0, 40, 0.8f}}, true},
        {"two levels up", 80, 5, 7, 40, 80, {{80, 100, 0.4f}, {0, 100, 2}, {0, 40, 0.8f}}, true},
        {"three levels up, to 0",
         20,
         1,
         4,
         0,
         20,
         {{20, 100, 1.6f}, {0, 100, 2}, {0, 100, 2}, {0, 0, 0}},
         true},
        {"level went down", 70, 6, 4, 10, 70, {}, false},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure below, which would otherwise only give a line
        // shared by all cases.
        SCOPED_TRACE(c.what);
        Plan plan = WzHeroInfo::planBar(c.start, c.oldLevel, c.level, c.percent);
        EXPECT_FLOAT_EQ(plan.shown, c.shown);
        EXPECT_EQ(plan.eased, c.eased);
        // Fatal on purpose: the loop below indexes the plan by the expected runs, so the counts
        // have to match first. A last run from 0 to 0 still counts as one.
        ASSERT_EQ(plan.runs.size(), c.runs.size());
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_FLOAT_EQ(plan.runs[i].from, c.runs[i][0]);
            EXPECT_FLOAT_EQ(plan.runs[i].to, c.runs[i][1]);
            EXPECT_NEAR(plan.runs[i].seconds, c.runs[i][2], 1e-5);
        }
    }
}

TEST(WzHeroInfoRulesTest, ExperienceAndFightPower) {
    EXPECT_FLOAT_EQ(WzHeroInfo::experiencePercent(30, 120), 25);
    EXPECT_FLOAT_EQ(WzHeroInfo::experiencePercent(0, 400), 0);
    EXPECT_FLOAT_EQ(WzHeroInfo::experiencePercent(0, 0), 100) << "no allowance: a full bar, no division";
    EXPECT_FLOAT_EQ(WzHeroInfo::experiencePercent(15, 0), 100);
    // All three results fit attack + life / 10 + speed * 5 / 3: 100 + 100 + 50 = 250. The fraction
    // is cut, not rounded.
    EXPECT_EQ(WzHeroInfo::midFightPower(100, 1000, 30), 250);
    EXPECT_EQ(WzHeroInfo::midFightPower(152, 1060, 54), 348);  // 258 + 90
    EXPECT_EQ(WzHeroInfo::midFightPower(0, 0, 1), 1);          // 1.666… truncated
}

// Panels take their pictures from the sheet and from single files, their level limit from row and
// the live values from record. The tests change record before creating the panel that should show
// the change.
class WzHeroInfoTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        // The sizes feed the expected positions: the 300 wide weapons_bg.png gives the small form
        // its width, while detail_bg.png (200 high) and the 30 high icons place the medium form's
        // rows.
        sheet("hero/info.plist", "hero/info.png",
              {{"weapons_bg.png", CCSize(300, 220)},
               {"evolution_bg.png", CCSize(400, 500)},
               {"evolution_bg2.png", CCSize(300, 200)},
               {"life_icon.png", CCSize(30, 30)},
               {"attack_icon.png", CCSize(30, 30)},
               {"speed_icon.png", CCSize(30, 30)},
               {"battle_text.png", CCSize(80, 30)},
               {"detail_text.png", CCSize(100, 30)},
               {"detail_line.png", CCSize(300, 4)},
               {"detail_bg.png", CCSize(300, 200)}});
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("hero/info.plist");
        // These are loaded as files of their own, not as frames, so emptying the frame cache does
        // not remove them.
        png("main/experience_bg.png", 200, 20);
        png("main/experience.png", 200, 20);
        png("person/detail.png", 400, 600);
        row._level_limit = 30;
        // Differs on purpose from the 250 that the stats below work out to, so a test can tell the
        // server's value from the computed one.
        record.set_fightpower(320);
        Robot* robot = record.mutable_robot();
        robot->set_level(5);
        robot->set_exp(30);
        // 30 of 120 gives the 25 % that the bar tests expect.
        robot->set_expmax(120);
        robot->set_hp(1000);
        robot->set_hpbyequips(60);
        robot->set_atk(100);
        // Zero on purpose: the small form has to show this bonus too.
        robot->set_atkbyequips(0);
        robot->set_spd(30);
    }
    // The panel placed on the root layer, so its actions run.
    WzHeroInfo* show(WzHeroInfo* panel) {
        if (panel) RootLayer::getInstance()->getLayerContainer()->addChild(panel);
        return panel;
    }
    // Needs a form with an experience bar; the medium form has none, and its pointer is null.
    float bar(WzHeroInfo* panel) { return panel->getExpBar()->getPercentage(); }

    heros_heros row;
    RobotF record;
};

TEST_F(WzHeroInfoTest, TheSmallFormShowsTheServerValuesBonusesAndLevel) {
    HeroModel model(row, &record);
    // A start of 0 and an old level of 0 mean there is nothing to run from, so the bar opens at
    // its final value.
    WzHeroInfo* panel = show(WzHeroInfo::createSmallInfo(&model, 0, 0, false));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(panel->getBackground()->getPositionX(), 0) << "centred on the panel's origin";
    EXPECT_EQ(panel->getStatsBox(), nullptr);
    CCNode* bg = panel->getBackground();
    EXPECT_NE(findLabel(bg, "1000"), nullptr);
    CCLabelTTF* hpBonus = findLabel(bg, "(+60)");
    ASSERT_NE(hpBonus, nullptr);
    CCLabelTTF* atkBonus = findLabel(bg, "(+0)");
    ASSERT_NE(atkBonus, nullptr) << "a bonus of 0 still shows";
    EXPECT_EQ(atkBonus->getColor().r, 171);
    EXPECT_EQ(atkBonus->getColor().g, 226);
    CCLabelTTF* attack = findLabel(bg, "100");
    ASSERT_NE(attack, nullptr);
    // The bonus follows the value, so its place depends on how wide the font makes "100"; the
    // expected position is therefore measured instead of fixed.
    EXPECT_FLOAT_EQ(atkBonus->getPositionX(), 30 + 20 + attack->getContentSize().width);
    EXPECT_FLOAT_EQ(attack->getParent()->getPositionY(), 100);
    EXPECT_EQ(panel->getFightPowerLabel()->getString(), std::string("320"));
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("LV5/30"));
    EXPECT_FLOAT_EQ(bar(panel), 25) << "exp 30 of 120, no animation";
    // A second would be enough to see any run; the bar must not have moved.
    driver.advanceSeconds(1);
    EXPECT_FLOAT_EQ(bar(panel), 25);
}

TEST_F(WzHeroInfoTest, AfterAnUpgradeTheBarRunsOnTheClock) {
    // Now level 7 at 40 %, from 80 % of level 5: 0.4 s + 2 s + 0.8 s, the whole run eased.
    record.mutable_robot()->set_level(7);
    // 48 of 120 is 40 %.
    record.mutable_robot()->set_exp(48);
    HeroModel model(row, &record);
    WzHeroInfo* panel = show(WzHeroInfo::createSmallInfo(&model, 80, 5, true));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(bar(panel), 80);
    driver.advanceFrames(1);  // the frame the run starts in moves nothing
    EXPECT_FLOAT_EQ(bar(panel), 80);
    driver.advanceSeconds(1.6);  // half the 3.2 s: sin(pi/4) of the run, 2.263 s in, inside the full level
    // Halfway through, the ease has covered sin(pi/4) = 0.7071 of 3.2 s, which is 2.263 s. Less
    // the 0.4 s of the first run, that is 1.863 s into the 2 s run from 0 to 100: about 93.1 %.
    EXPECT_NEAR(bar(panel), (3.2 * std::sin(M_PI / 4) - 0.4) / 2 * 100, 0.01);
    // Makes 3.3 s in all, just past the end of the run.
    driver.advanceSeconds(1.7);
    EXPECT_FLOAT_EQ(bar(panel), 40);
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("LV7/30"));

    // The same level: linear, 50 → 60 in 0.2 s.
    record.mutable_robot()->set_level(5);
    // The model was built before this change, and the next panel is expected to show 72 of 120 =
    // 60 %. The test therefore relies on the model reading through to the record instead of
    // keeping values.
    record.mutable_robot()->set_exp(72);
    WzHeroInfo* same = show(WzHeroInfo::createSmallInfo(&model, 50, 5, false));
    driver.advanceFrames(1);
    // Half of the 0.2 s run, without easing: 5 of the 10 points.
    driver.advanceSeconds(0.1);
    EXPECT_NEAR(bar(same), 55, 0.01);
    driver.advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(bar(same), 60);

    // A lower level than before: the bar stays where it started.
    WzHeroInfo* lower = show(WzHeroInfo::createSmallInfo(&model, 70, 6, false));
    driver.advanceSeconds(1);
    EXPECT_FLOAT_EQ(bar(lower), 70);
}

TEST_F(WzHeroInfoTest, ARecordWithoutAnAllowanceShowsAFullBar) {
    record.mutable_robot()->set_expmax(0);
    HeroModel model(row, &record);
    WzHeroInfo* panel = show(WzHeroInfo::createSmallInfo(&model, 0, 0, false));
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(bar(panel), 100);
    // Same level, so a single run from 60 to 100: 40 points in 0.8 s, finished well within the two
    // seconds.
    WzHeroInfo* after = show(WzHeroInfo::createSmallInfo(&model, 60, 5, true));
    driver.advanceSeconds(2);
    EXPECT_FLOAT_EQ(bar(after), 100);
    EXPECT_FALSE(std::isnan(bar(after)));
}

TEST_F(WzHeroInfoTest, TheMediumFormComputesItsFightPowerAndShowsTheBaseStats) {
    HeroModel model(row, &record);
    WzHeroInfo* panel = show(WzHeroInfo::createMidInfo(&model));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackground()->getTag(), WzHeroInfo::kMidBackgroundTag);
    // 100 + 1000 / 10 + 30 * 5 / 3 = 250, although the record says 320.
    EXPECT_EQ(panel->getFightPowerLabel()->getString(), std::string("250"));
    CCNode* box = panel->getStatsBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), panel->getBackground());
    CCLabelTTF* life = findLabel(box, "1000");
    ASSERT_NE(life, nullptr);
    EXPECT_FLOAT_EQ(life->getParent()->getPositionY(), 100 + 30) << "box height / 2 + icon height";
    // The record does carry a life bonus of 60; this form leaves it out.
    EXPECT_EQ(findLabel(box, "(+60)"), nullptr) << "no bonuses here";
    EXPECT_NE(findLabel(panel->getBackground(), WzHeroInfo::kSkillCaption), nullptr);
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("LV5/30"));
    EXPECT_EQ(panel->getBackground()->getChildByTag(WzHeroInfo::kSkillIconTag), nullptr)
        << "no skill icon named";
    EXPECT_EQ(panel->getExpBar(), nullptr);
}

TEST_F(WzHeroInfoTest, TheMediumFormShowsTheIconOfItsHerosSkill) {
    const std::string key = wzdbtest::randomKey();
    // The helper must open the database with the key the tool writes it with, so the same random
    // key goes to both.
    wz::Settings::instance().set(DatabaseHelper::kKeySetting, key);
    const std::string rows =
        dir.write(
               "rows.sql",
               "insert into skills_skills (id, name, icon) values (501, 'Fire', 'fire.png');\n"
               "insert into heros_heros (id, name, level_limit, skill_id) values (1, 'Knight', 40, 501);\n")
            .string();
    // The schema comes before the rows, since the inserts need its tables.
    wzdbtest::ToolRun run = wzdbtest::runWzdb(
        {"--out", dir.str() + "/res/Wz.sqlite", "--sql", wzdbtest::schemaPath(), "--sql", rows}, key,
        dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    // The helper is shared and outlives a single query, so it has to be told to open the file just
    // written.
    DatabaseHelper::getSingleton()->reopen();
    png("skill_icon/fire.png", 48, 48);

    HeroModel model(heros_heros::findDataById(1), &record);
    WzHeroInfo* panel = show(WzHeroInfo::createMidInfo(&model));
    ASSERT_NE(panel, nullptr);
    CCNode* icon = panel->getBackground()->getChildByTag(WzHeroInfo::kSkillIconTag);
    // The icon depends on a chain: the hero's skill_id finds skill 501, whose icon names the
    // picture in skill_icon. The log tells which link broke.
    ASSERT_NE(icon, nullptr) << allLogs();
    EXPECT_FLOAT_EQ(icon->getPositionX(), 130);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 48);
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("LV5/40"));
}

TEST_F(WzHeroInfoTest, TheDetailFormCarriesItsSampleTextsAndTheExperience) {
    HeroModel model(row, &record);
    // Built by hand in the engine's usual order: construct, init, then autorelease. Adding it to
    // the layer then keeps it alive past the pool.
    WzHeroInfo* panel = new WzHeroInfo(&model);
    ASSERT_TRUE(panel->init());
    panel->autorelease();
    show(panel);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 600);
    // The fight power is a fixed sample text here, not the record's 320, while the experience is
    // live.
    EXPECT_EQ(panel->getFightPowerLabel()->getString(), std::string(WzHeroInfo::kDetailFightPower));
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("EXP:30"));
    EXPECT_FLOAT_EQ(bar(panel), 25);
    EXPECT_NE(findLabel(panel->getBackground(), WzHeroInfo::kDetailDescription), nullptr);
    EXPECT_NE(findLabel(panel->getStatsBox(), "1000"), nullptr);
}

TEST_F(WzHeroInfoTest, WithoutAModelNothingIsBuilt) {
    EXPECT_EQ(WzHeroInfo::createSmallInfo(nullptr, 50, 1, false), nullptr);
    EXPECT_EQ(WzHeroInfo::createMidInfo(nullptr), nullptr);
    // A stack object is enough because init refuses before anything could retain the panel.
    WzHeroInfo detail(nullptr);
    EXPECT_FALSE(detail.init());
}

TEST_F(WzHeroInfoTest, MissingPicturesCostOnlyThemselves) {
    // Undoes what SetUp loaded, so each frame lookup misses while the experience background is
    // still on disk.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    std::filesystem::remove(dir.path() / "res/main/experience.png");
    // No record at all: the level and the fight power read as 0, but the limit of 30 still comes
    // from the row.
    HeroModel model(row, nullptr);
    WzHeroInfo* panel = show(WzHeroInfo::createSmallInfo(&model, 0, 0, false));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(findLabel(panel->getBackground(), WzHeroInfo::kLifeCaption), nullptr);
    EXPECT_EQ(panel->getFightPowerLabel()->getString(), std::string("0")) << "no server record";
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::string("LV0/30"));
    EXPECT_TRUE(logged("weapons_bg.png is missing"));
    EXPECT_TRUE(logged("main/experience.png is missing"));
    // Asks for the same pictures again, so that the count below can show the note is not repeated.
    ASSERT_NE(WzHeroInfo::createSmallInfo(&model, 0, 0, false), nullptr);
    EXPECT_EQ(loggedCount("life_icon.png is missing"), 1) << "noted once";
}

}  // namespace
