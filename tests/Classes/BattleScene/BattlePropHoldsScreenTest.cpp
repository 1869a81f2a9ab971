// Props pressed through the in-battle bar at every moment of a real two-round fight: the battle
// scene started from its formation, its bar and the engine's battle layer, played to the end
// under several seeds of the one random source. Whatever holds a fighter when it dies, and
// whatever else was fired, the fight is decided once and its end request carries the result.
// Between round 1 and the boss round no prop can be pressed.
#include "BattleFighter.h"
#include "BattleHeroLayer.h"
#include "BattleSkillLayer.h"
#include "FighterBody.h"
#include "FormationLayer.h"
#include "NpcBattleSprite.h"
#include "SceneTestSupport.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

#include <random>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

// Stage 330: three archers against a grunt (hole 2) and a chief (hole 6), then the chief's
// boss. The props cost nothing; each kind has a row that cools for 0.1 s and one that cools for
// 6 s. The paw and the whistle hit for 2000 (three heroes of fight power 1000, factor 60000),
// more than any enemy's 1500 hit points; their weak rows hit for 100.
const char* kHoldRows = R"sql(
insert into heros_heros (id, name, skill_id, atk_type, long_rang_atk_type, atk_cd, skill_threshold, flag_boss,
  img_atk, img_weapon) values
  (501, 'grunt', 602, 0, 0, 1200, 3, 0, 'grunt', ''), (502, 'chief', 602, 1, 2, 1500, 4, 0, 'chief', 'rock.png'),
  (503, 'archer', 601, 1, 1, 1000, 3, 0, 'archer', 'arrow.png'), (504, 'monk', 603, 0, 0, 1100, 2, 0, '', '');
insert into skills_skills (id, name, target_obj, target_num, target_area, effect_type, delivery_type,
  poison_time, poison_interval, damage_factor, weapon_effect) values
  (601, 'venom', 2, 1, 7, 3, 2, 2000, 1000, 15000, 'venom_skill_weapon'),
  (602, 'sweep', 2, 3, 1, 1, 1, 0, 0, 10000, ''), (603, 'mend', 1, 1, 8, 2, 1, 0, 0, 5000, '');
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, round_total, sun_drop_id, map_id)
  values (330, 3030, 'holds', 1, 3, 30, 2, 2, 5);
insert into maps_maps values (5,
  '300,450;300,320;300,190;200,450;200,320;200,190;100,450;100,320;100,190',
  '660,450;660,320;660,190;760,450;760,320;760,190;860,450;860,320;860,190', 'field.jpg');
insert into sunDrops_sunDrops values (2, 600000, 600000, 1, 1);
insert into sceneNpcs_sceneNpcs values (30, 3030, 1, 2, 501, 1, 40, 1500, 0, 3),
  (31, 3030, 1, 6, 502, 1, 30, 1500, 0, 2), (32, 3030, 2, 2, 502, 5, 80, 1500, 100, 4);
insert into props_props (id, name, type, target_obj, consume_num, rand_obj, cd, effect_attack_factor,
  effect_control, img_file, icon_bg) values
  (11, 'paw', 1, 2, 0, '', 100, 60000, 0, 'prop_cat.png', 'prop_bg.png'),
  (12, 'paw', 1, 2, 0, '', 6000, 60000, 0, 'prop_cat.png', 'prop_bg.png'),
  (13, 'paw', 1, 2, 0, '', 100, 3000, 0, 'prop_cat.png', 'prop_bg.png'),
  (14, 'paw', 1, 2, 0, '', 6000, 3000, 0, 'prop_cat.png', 'prop_bg.png'),
  (21, 'sheep', 2, 2, 0, '', 100, 0, 2500, 'prop_sheep.png', 'prop_bg.png'),
  (22, 'sheep', 2, 2, 0, '', 6000, 0, 2500, 'prop_sheep.png', 'prop_bg.png'),
  (31, 'blood', 3, 1, 0, '', 100, 3000, 0, 'prop_treat.png', 'prop_bg.png'),
  (32, 'blood', 3, 1, 0, '', 6000, 3000, 0, 'prop_treat.png', 'prop_bg.png'),
  (41, 'whistle', 4, 2, 0, '503,504', 100, 60000, 0, 'prop_whistle.png', 'prop_bg.png'),
  (42, 'whistle', 4, 2, 0, '503,504', 6000, 60000, 0, 'prop_whistle.png', 'prop_bg.png'),
  (45, 'whistle', 4, 2, 0, '503,504', 100, 3000, 0, 'prop_whistle.png', 'prop_bg.png'),
  (46, 'whistle', 4, 2, 0, '503,504', 6000, 3000, 0, 'prop_whistle.png', 'prop_bg.png');
)sql";

constexpr int kStage = 330;
// The props_props rows: the kind's quick row; its slow row is one more.
constexpr int kPaw = 11, kWeakPaw = 13, kSheep = 21, kBlood = 31, kWhistle = 41, kWeakWhistle = 45;

std::string kindName(int row) {
    const std::string weak = row == kWeakPaw || row == kWeakWhistle ? "weak " : "";
    const char* kinds[] = {"paw", "sheep", "blood", "whistle"};
    return weak + kinds[row / 10 - 1];
}

class PropHoldsTest : public SceneTest {
protected:
    std::string rows() const override {
        std::string sql = std::string(scenetest::kRows) + kHoldRows;
        for (int side = 1; side <= 2; ++side)
            for (int hole = 1; hole <= 9; ++hole)
                sql += "insert into atkTimes_atkTimes values (" + std::to_string(side * 10 + hole) + ", " +
                       std::to_string(side) + ", " + std::to_string(hole) + ", 1000);\n";
        return sql;
    }

    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        BattleFightPort::installFactory(nullptr);  // the engine's own battle layer
        StartFightResp start;
        start.set_result(0);
        start.set_fightid(77);
        start.set_countdown(300);
        start.set_energy(29);
        start.set_elitestagefighttimes(-1);
        server.on("scene", "startFight", Reply::ok(start));
        EndFightResp end;
        end.set_fighttype(FIGHT_SCENE);
        server.on("scene", "endFight", Reply::ok(end));
        GameRandom::install([this] { return static_cast<unsigned>(generator()); });
    }

    // The player with three archers and the props in slots 1 to 4 (0 leaves a slot empty).
    void logInWith(const std::vector<int>& slots) {
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(kCharId);
        c->set_sex(2);
        c->set_energy(30);
        c->set_guidestatus(20);
        c->set_level(6);
        for (int i = 0; i < 9; ++i) login.add_formationarr(i < 3 ? 11 + i : 0);
        for (int i = 0; i < 3; ++i) {
            RobotF* r = login.add_robotfs();
            r->mutable_robot()->set_id(11 + i);
            r->mutable_robot()->set_robotid(503);
            r->mutable_robot()->set_atk(60);
            r->mutable_robot()->set_hp(8000);
            r->set_fightpower(1000);
        }
        for (size_t slot = 1; slot <= slots.size(); ++slot) {
            if (!slots[slot - 1]) continue;
            CharPropsStatus* p = login.add_props();
            p->mutable_prop()->set_id(static_cast<int>(slot));
            p->mutable_prop()->set_propxmlid(slots[slot - 1]);
            p->set_position(static_cast<int>(slot));
        }
        logIn(login);
    }

    // The stage opened from its formation and started with the formation's button; returns
    // once round 1 runs.
    BattleSceneLayer* startFight(const std::vector<int>& slots, unsigned seed) {
        generator.seed(seed);
        server.clearRequests();
        logInWith(slots);
        BattleSceneLayer* layer = openStage(kStage);
        FormationLayer* formation = layer->getFormationLayer();
        if (!formation) return nullptr;
        auto* start = dynamic_cast<extension::CCControl*>(
            formation->getSceneRoot()->getChildByTag(FormationLayer::kStartTag));
        if (!start || !headless::tapControl(driver, start) || !server.waitForRequests(1)) return nullptr;
        deliver();
        for (int frame = 0;
             frame < 40 && !(layer->getSkillLayer() && layer->getSkillLayer()->getRound() == 1); ++frame)
            driver.advanceFrames(1);
        return layer->getSkillLayer() && layer->getSkillLayer()->getRound() == 1 ? layer : nullptr;
    }

    BattleHeroLayer* engine(BattleSceneLayer* layer) {
        return static_cast<BattleHeroLayer*>(layer->getHeroLayer()->fightNode());
    }

    std::vector<BattleFighter*> livingNpcs(BattleSceneLayer* layer) {
        std::vector<BattleFighter*> out;
        CCArray* npcs = engine(layer)->npcArray;
        for (unsigned i = 0; i < npcs->count(); ++i) {
            auto* f = static_cast<BattleFighter*>(npcs->objectAtIndex(i));
            if (f->isActive()) out.push_back(f);
        }
        return out;
    }

    // The living fighters that a prop holds, by side and hole ("npc 2 hero 1 "), while round 1
    // runs.
    std::string held(BattleSceneLayer* layer) {
        std::string out;
        BattleHeroLayer* fight = engine(layer);
        if (fight->referee.currentRound != 1) return out;
        for (CCArray* side : {fight->heroArray, fight->npcArray})
            for (unsigned i = 0; i < side->count(); ++i) {
                auto* f = static_cast<BattleFighter*>(side->objectAtIndex(i));
                if (f->isActive() && f->getPropPause())
                    out += (f->isHero() ? "hero " : "npc ") + std::to_string(f->getHolePostion()) + " ";
            }
        return out;
    }

    // Frames until an enemy of round 1 shows the moment, at most `seconds`.
    bool waitFor(BattleSceneLayer* layer, const std::string& moment, double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            for (BattleFighter* f : livingNpcs(layer)) {
                const bool attacking = f->actionName == "attack" || f->actionName == "ready";
                const bool casting = f->getArmature() && f->getArmature()->movement() == "skill";
                if ((moment == "attack" && attacking) || (moment == "skill" && casting) ||
                    (moment == "hit" && f->actionName == "attacked"))
                    return true;
            }
            driver.advanceFrames(1);
        }
        return false;
    }

    // The prop button of the slot, pressed as a finger does; false when it does not take it.
    bool press(BattleSceneLayer* layer, int slot) {
        extension::CCControlButton* button = layer->getSkillLayer()->getPropButton(slot);
        if (!button || !button->isEnabled()) return false;
        return headless::tapControl(driver, button);
    }

    // Plays on as the player would (reading the boss talk, then touching it away) until the
    // scene has sent its end, at most `seconds`.
    void playToTheEnd(BattleSceneLayer* layer, double seconds = 400) {
        const double until = driver.elapsedSeconds() + seconds;
        while (driver.elapsedSeconds() < until && !layer->isFightClosed()) {
            if (layer->getTalkLayer()) {
                driver.advanceSeconds(0.5);
                driver.tap(CCPoint(480, 320));
            }
            driver.advanceFrames(1);
        }
    }

    // The end of the case: the end request and the engine's reports, then out of the scene.
    void expectWonOnce(BattleSceneLayer* layer) {
        ASSERT_TRUE(layer->isFightClosed()) << "the fight was never decided";
        ASSERT_TRUE(server.waitForRequests(2));
        deliver();
        driver.advanceSeconds(2);
        auto ends = requestsFor("scene", "endFight");
        ASSERT_EQ(ends.size(), 1u);
        const std::string& body = ends[0].params[2];
        EXPECT_NE(body.find("result:1"), std::string::npos) << body;
        EXPECT_EQ(body.find("battleTime:300"), std::string::npos) << "not the clock's time-out: " << body;
        EXPECT_EQ(engine(layer)->referee.reports, 1) << "decided once";
        EXPECT_TRUE(engine(layer)->referee.isBattleOver);
    }

    void leave() {
        popToRoot();
        ASSERT_EQ(BattleSceneLayer::existing(), nullptr);
    }

    std::mt19937 generator;
    const std::vector<unsigned> seeds = {1, 7, 20261227};
};

// One prop of each kind at each moment of an enemy of round 1.
TEST_F(PropHoldsTest, EachPropAtEachMomentOfAnEnemyEndsInOneWin) {
    for (const char* moment : {"entrance", "attack", "skill", "hit"})
        for (int kind : {kPaw, kSheep, kBlood, kWhistle})
            for (unsigned seed : seeds) {
                SCOPED_TRACE(kindName(kind) + " at the " + moment + ", seed " + std::to_string(seed));
                BattleSceneLayer* layer = startFight({kind}, seed);
                ASSERT_NE(layer, nullptr);
                if (std::string(moment) == "entrance") {
                    driver.advanceSeconds(0.2);
                    ASSERT_FALSE(livingNpcs(layer).front()->getArmature()->isVisible()) << "still coming in";
                } else {
                    ASSERT_TRUE(waitFor(layer, moment, 30));
                }
                ASSERT_TRUE(press(layer, 1));
                playToTheEnd(layer);
                expectWonOnce(layer);
                leave();
            }
}

// A sheep, then in the 0.6 s of its wake-up's puff a second prop; and two props 0, 0.5 and 2 s
// apart (the second one's slot, still cooling, is freed by the first one's press).
TEST_F(PropHoldsTest, PropsCloseTogetherAndAtTheSheepsWakeUpEndInOneWin) {
    struct Case {
        int first;
        int second;
        double gap;  // seconds after the first, or -1: in the sheep's wake-up
    };
    std::vector<Case> cases;
    for (int second : {kPaw, kSheep, kBlood, kWhistle}) cases.push_back({kSheep, second, -1});
    const int pairs[][2] = {{kSheep, kPaw},         {kPaw, kSheep},         {kSheep, kWhistle},
                            {kWhistle, kSheep},     {kSheep, kWeakPaw},     {kWeakPaw, kSheep},
                            {kSheep, kWeakWhistle}, {kWeakWhistle, kSheep}, {kSheep, kBlood},
                            {kBlood, kSheep},       {kPaw, kWhistle},       {kWhistle, kPaw}};
    for (const auto& pair : pairs)
        for (double gap : {0.0, 0.5, 2.0}) cases.push_back({pair[0], pair[1], gap});
    for (const Case& c : cases)
        for (unsigned seed : seeds) {
            SCOPED_TRACE(
                kindName(c.first) + " then " + kindName(c.second) +
                (c.gap < 0 ? std::string(" in the wake-up") : " " + std::to_string(c.gap) + " s later") +
                ", seed " + std::to_string(seed));
            BattleSceneLayer* layer = startFight({c.first, c.second + 1}, seed);
            ASSERT_NE(layer, nullptr);
            driver.advanceSeconds(0.2);
            ASSERT_TRUE(press(layer, 1));
            if (c.gap < 0) {
                BattleHeroLayer* fight = engine(layer);
                for (int frame = 0; frame < 100 && fight->sheepSleeping; ++frame) driver.advanceFrames(1);
                ASSERT_FALSE(fight->sheepSleeping);
                driver.advanceSeconds(0.1);
            } else {
                driver.advanceSeconds(c.gap);
            }
            // A paw that has already ended round 1 leaves nothing to press until the boss round.
            const bool roundOne = engine(layer)->referee.currentRound == 1;
            EXPECT_EQ(roundOne, press(layer, 2));
            // Each prop's hold ends with its own time, whatever else was fired: the sheep's
            // 2.95 s is the longest, and a paw, which holds the layer, does not lengthen it.
            driver.advanceSeconds(3.1);
            EXPECT_EQ(held(layer), "") << "held after every prop's time";
            playToTheEnd(layer);
            expectWonOnce(layer);
            leave();
        }
}

// The end of round 1 while a lock and a cooldown still run: through the boss talk and the
// boss's drop no button comes back and no press reaches the fight; the boss round gives them
// back and the fight is won once.
TEST_F(PropHoldsTest, NoPropCanBePressedBetweenRoundOneAndTheBossRound) {
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BattleSceneLayer* layer = startFight({kPaw + 1, kBlood}, seed);
        ASSERT_NE(layer, nullptr);
        BattleSkillLayer* bar = layer->getSkillLayer();
        BattleHeroLayer* fight = engine(layer);
        driver.advanceSeconds(6.2);  // the slow paw's first cooldown
        ASSERT_TRUE(press(layer, 1)) << "the paw ends round 1";
        for (int frame = 0; frame < 60 && !layer->getTalkLayer(); ++frame) driver.advanceFrames(1);
        ASSERT_NE(layer->getTalkLayer(), nullptr) << "the boss talk";
        // The blood's lock ends 2 s after the press, the paw's cooldown 6 s after it.
        for (int half = 0; half < 14; ++half) {
            driver.advanceSeconds(0.5);
            for (int slot : {1, 2}) EXPECT_FALSE(bar->getPropButton(slot)->isEnabled()) << "slot " << slot;
        }
        driver.tap(CCPoint(480, 320));
        ASSERT_EQ(layer->getTalkLayer(), nullptr);
        // The boss falls.
        const float bossHp = fight->bossSprite->life.hp;
        for (int slot : {1, 2}) {
            EXPECT_FALSE(bar->getPropButton(slot)->isEnabled()) << "slot " << slot;
            headless::tapControl(driver, bar->getPropButton(slot));
        }
        EXPECT_EQ(fight->getChildByTag(BattleHeroLayer::kOverlayTag), nullptr) << "no prop reached the fight";
        EXPECT_FLOAT_EQ(bossHp, fight->bossSprite->life.hp);
        for (int frame = 0; frame < 40 && bar->getRound() != 2; ++frame) driver.advanceFrames(1);
        ASSERT_EQ(bar->getRound(), 2);
        EXPECT_TRUE(press(layer, 2)) << "the boss round gives the props back";
        playToTheEnd(layer);
        expectWonOnce(layer);
        leave();
    }
}

}  // namespace
