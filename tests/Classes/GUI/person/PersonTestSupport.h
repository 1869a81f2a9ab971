/*
 * Prepares a run in which hero and skill screens can be opened and driven without real assets or a
 * real server. SetUp() ships the fixture rows together with those a derived class returns from
 * extraRows(), then the sheets and scenes, and at last stores the login and points the request
 * centre at the local server. Tests read and change that stored login directly through login(), so
 * what a screen writes there can be checked at once. listen() fills heard with notification names
 * in the order they arrive, and TearDown() must take those listeners out again before they are
 * freed.
 */
#pragma once
// The hero screens' client run: the widget tests' run (engine on the manual clock, root
// layer, local game server, resource folder, captured logs) with a small game-data fixture,
// the screens' sprite sheets, their scene files compiled from tools/demo/scenes, and a
// stored login of one hero (robot id 11, hero row 1) with a bag and two pieces of equipment;
// the skills screen's scenes and art on request, and helpers that read a dialog's OK and count
// the labels that show a text.
#include "DatabaseHelper.h"
#include "GameDataSupport.h"
#include "RequestCenter.h"
#include "Settings.h"
#include "WidgetTestSupport.h"
#include "WzLoading.h"
#include "support/CCNotificationCenter.h"

#include <string>
#include <vector>

namespace persontest {

// The rows fit the numbers of demoLogin(). Its bag has 3 of item 3001 and 1 of 3002 but none of
// 3003, so the first heroEvolves row is covered for its first two items and not for the third.
// Player level 5 has a userLevels row of its own, with evolve_max 2. Mail has hero_lv_limit 5 and
// Robe 6, one at and one just above the level of hero 11. Changing a count, price or limit here
// shifts such edges for the tests that use them.
const char* const kRows = R"sql(
insert into heros_heros (id, next_id, name, star, level_begin, level_limit, evo_state, atk_initial, hp_initial, spd_initial, skill_id, flag_boss, img_atk, exp_id, sound_dubbing, race_desc, description) values
  (1, 2, 'Knight', 5, 1, 10, 1, 100, 1005, 61, 1, 0, '', 1, 'say.mp3', 'text three', 'text two'),
  (2, 3, 'Paladin', 4, 1, 20, 2, 150, 1500, 70, 1, 1, '', 1, '', '', ''),
  (3, 0, 'Saint', 5, 1, 30, 9, 200, 2000, 80, 1, 0, '', 1, '', '', ''),
  (4, 2, 'Rogue', 3, 1, 10, 1, 90, 900, 60, 1, 0, '', 1, '', '', '');
insert into skills_skills (id, damage_factor, icon, desc_prefix, desc_suffix) values (1, 15000, 'skill_1.png', 'hits ', ' damage');
insert into heroExps_heroExps (id, exp_id, level, exp, exp_total, need_gold) values
  (1, 1, 1, 100, 100, 10), (2, 1, 2, 100, 100, 20), (3, 1, 3, 100, 100, 30), (4, 1, 4, 100, 100, 40),
  (5, 1, 5, 100, 100, 50), (6, 1, 6, 100, 100, 60), (7, 1, 7, 100, 100, 70), (8, 1, 8, 100, 100, 80);
insert into items_items (id, name, type, star, race, provide_exp, buy_price, buy_currency, drop_scene_ids, icon) values
  (20002, 'Potion S', 2, 1, 0, 50, 100, 1, '1001', 'p.png'),
  (20005, 'Potion M', 2, 2, 0, 150, 100, 1, '1001,1002', 'p.png'),
  (20007, 'Potion L', 2, 3, 0, 350, 100, 2, '', 'p.png'),
  (20010, 'Potion X', 2, 4, 0, 1000, 100, 1, '1002', 'p.png'),
  (3001, 'Stone', 2, 2, 1, 0, 100, 1, '1001,1002', 'stone.png'),
  (3002, 'Gem', 2, 3, 2, 0, 50, 2, '1002', 'gem.png'),
  (3003, 'Feather', 2, 1, 3, 0, 10, 1, '1001', 'feather.png');
insert into heroEvolves_heroEvolves (id, need_gold, item_types, item1_id, item1_num, item2_id, item2_num, item3_id, item3_num) values
  (1, 500, 3, 3001, 3, 3002, 1, 3003, 2),
  (2, 800, 1, 3001, 1, 0, 0, 0, 0);
insert into userLevels_userLevels (id, level, evolve_max) values (1, 1, 1), (5, 5, 2), (9, 9, 3), (12, 12, 9);
insert into equips_equips (id, name, quality, slot, hero_lv_limit, icon) values
  (1001, 'Helm', 1, 1, 1, 'h.png'), (1002, 'Mail', 2, 2, 5, 'm.png'), (1003, 'Robe', 1, 2, 6, 'r.png'),
  (1004, 'Boots', 1, 3, 1, 'b.png');
insert into scenes_scenes (id, name, type, chapter, stage) values (1001, 'Forest', 1, 1, 2), (1002, 'Cave', 2, 2, 1);
)sql";

// A derived fixture that overrides SetUp() has to call this one first, because it creates the
// folder contents and the stored login that later additions build on. TearDown() likewise has to
// reach this class, or the listeners stay registered.
class PersonTest : public widgettest::WidgetTest {
protected:
    PersonTest() = default;
    // A run on another window.
    explicit PersonTest(const cocos2d::headless::TestDriver::Options& window) : WidgetTest(window) {}

    void SetUp() override {
        widgettest::WidgetTest::SetUp();
        // extraRows() is virtual and is called here, not in the constructor, so the derived
        // class's override is the one that runs. The rows are joined into one script, so extra
        // rows must be complete statements and must not reuse ids already taken in kRows. The
        // macro leaves SetUp() at once if shipping the data fails fatally.
        ASSERT_NO_FATAL_FAILURE(clienttest::shipGameData(dir, std::string(kRows) + extraRows()));
        using cocos2d::CCSize;
        // Each entry gives a frame name and its size. Screens and tests look frames up by these
        // names: up_btn.png and notup_btn.png are the two faces of a skill card's upgrade button,
        // and person_used.png is the mark on a material box. Renaming one breaks those checks.
        sheet("person/person.plist", "person/person.png",
              {{"person_card_bg.png", CCSize(600, 420)},
               {"person_skill_slot.png", CCSize(64, 64)},
               {"public_star.png", CCSize(24, 24)},
               {"up_btn.png", CCSize(148, 75)},
               {"notup_btn.png", CCSize(148, 75)},
               {"evolution_btn.png", CCSize(148, 75)},
               {"notevolution_btn.png", CCSize(148, 75)},
               {"hard_btn.png", CCSize(148, 75)},
               {"unhard_btn.png", CCSize(148, 75)},
               {"person_weapon_btn.png", CCSize(148, 75)},
               {"person_used.png", CCSize(30, 30)}});
        sheet("person/upgrade.plist", "person/upgrade.png",
              {{"shut_btn.png", CCSize(70, 70)},
               {"return_btn.png", CCSize(70, 70)},
               {"upgrade_sign.png", CCSize(120, 40)},
               {"weapon_sign.png", CCSize(120, 40)}});
        sheet("person/weapon.plist", "person/weapon.png",
              {{"box_smallbg.png", CCSize(94, 98)},
               {"box_smallbg2.png", CCSize(94, 98)},
               {"hat_btn.png", CCSize(60, 60)},
               {"hat2_btn.png", CCSize(60, 60)},
               {"clothes_btn.png", CCSize(60, 60)},
               {"clothes2_btn.png", CCSize(60, 60)},
               {"equip_panel.png", CCSize(520, 460)},
               {"equip_ok_btn.png", CCSize(148, 75)},
               {"equip_cancel_btn.png", CCSize(148, 75)},
               {"public_boxselect.png", CCSize(100, 104)}});
        sheet("person/evolution.plist", "person/evolution.png",
              {{"evolution_sign.png", CCSize(120, 40)},
               {"arrow.png", CCSize(80, 60)},
               {"evolution_text.png", CCSize(300, 200)},
               {"fragment.png", CCSize(60, 60)},
               {"whiteStar_box.png", CCSize(100, 104)},
               {"greenStar_box.png", CCSize(100, 104)},
               {"blueStar_box.png", CCSize(100, 104)}});
        sheet("person/person_grow.plist", "person/person_grow.png",
              {{"person_grow_1.png", CCSize(120, 200)}});
        sheet("person/show.plist", "person/show.png",
              {{"show_text.png", CCSize(300, 80)},
               {"show_text2.png", CCSize(300, 80)},
               {"show_name.png", CCSize(240, 50)},
               {"person_star.png", CCSize(24, 24)},
               {"battle_text.png", CCSize(80, 30)},
               {"life_icon.png", CCSize(30, 30)}});
        sheet("bag/bag.plist", "bag/bag.png",
              {{"bag_panel.png", CCSize(520, 340)},
               {"bag_icon_frame.png", CCSize(100, 104)},
               {"bag_link_btn.png", CCSize(200, 50)},
               {"bag_used_btn.png", CCSize(148, 75)},
               {"bag_noused_btn.png", CCSize(148, 75)},
               {"bag_back_btn.png", CCSize(148, 75)},
               {"bag_buy_btn.png", CCSize(148, 75)},
               {"bag_surebuy_btn.png", CCSize(148, 75)},
               {"bag_unbuy_btn.png", CCSize(148, 75)},
               {"blue.png", CCSize(40, 40)}});
        png("public/people_bg.jpg", 960, 440);
        png("public/people_bg_bottom.jpg", 960, 102);
        png("public/people_title_bg.png", 960, 90);
        installScene("person_detail");
        installScene("changeequip");
        installScene("all_dialogs");
        installScene("window");
        // The stored login is replaced by a fresh one for each test, so changes made by an earlier
        // test do not carry over.
        logIn(demoLogin());
        // The request centre is a singleton shared by the whole process, so it has to be pointed
        // at this test's own server.
        RequestCenter::getSingleton()->baseUrl = server.baseUrl();
    }
    // SQL appended to kRows; the empty default adds nothing.
    virtual std::string extraRows() const { return ""; }
    // The skills screen's scene files and art: its slots, its cards and their effects.
    void installSkillsScreen() {
        using cocos2d::CCSize;
        // Kept as a variable and not written inline, because the numbered frames are added by the
        // loop below before the sheet is made.
        std::vector<std::pair<std::string, CCSize>> card = {
            {"skill_card_bg.png", CCSize(331, 438)},    {"skill_icon_frame.png", CCSize(110, 110)},
            {"skill_consume_sign.png", CCSize(30, 30)}, {"skill_top_level.png", CCSize(200, 60)},
            {"skill_top_sign.png", CCSize(120, 40)},    {"skill_area_line.png", CCSize(300, 4)},
            {"skill_gold_sign.png", CCSize(30, 30)},    {"skill_placed_sign.png", CCSize(60, 20)},
            {"skill_lock.png", CCSize(50, 60)}};
        // Adds sheng_1.png up to and including sheng_12.png, all of one size.
        for (int k = 1; k <= 12; ++k) card.push_back({"sheng_" + std::to_string(k) + ".png", CCSize(60, 60)});
        sheet("skill/skill_item.plist", "skill/skill_item.png", card);
        sheet("skill/skill_ungrade.plist", "skill/skill_ungrade.png",
              {{"skill_upbg.png", CCSize(90, 90)},
               {"skill_back_btn.png", CCSize(120, 60)},
               {"skill_save_btn.png", CCSize(120, 60)},
               {"skill_battle_btn.png", CCSize(148, 75)},
               {"skill_inbattle.png", CCSize(60, 30)},
               {"bg_red.png", CCSize(90, 90)}});
        // fire.png and storm.png are the names that PropCardsTest's prop rows give as img_file.
        sheet(
            "fight/fight.plist", "fight/fight.png",
            {{"prop_cat.png", CCSize(80, 80)}, {"fire.png", CCSize(80, 80)}, {"storm.png", CCSize(80, 80)}});
        sheet("person/person_headimage.plist", "person/person_headimage.png",
              {{"person_headimage_1.png", CCSize(100, 100)}, {"person_headimage_2.png", CCSize(100, 100)}});
        sheet("icons/icons.plist", "icons/icons.png",
              {{"material_bg.png", CCSize(92, 92)}, {"text_person.png", CCSize(30, 30)}});
        png("public/levelNumber.png", 190, 25);
        png("public/bag_num_bg.png", 30, 24);
        // Carries the icon name of item 3001, the material placed in most upgrade tests.
        png("rolesmall/stone.png", 64, 64);
        installScene("skill");
        installScene("skill_item");
    }
    // The visible OK of an open dialog below `node` (the scene file's panel shown for its kind).
    static cocos2d::extension::CCControl* okOf(cocos2d::CCNode* node) {
        // A hidden node ends the search for its whole subtree. That is how the OK of a panel that
        // is not shown gets skipped even though the button's own visible flag may still be set.
        if (!node || !node->isVisible()) return nullptr;
        // Whether the control is enabled is not looked at, so a disabled OK is returned too.
        if (auto* c = dynamic_cast<cocos2d::extension::CCControl*>(node))
            if (c->getTag() == WzConfirmDialog::kOkTag) return c;
        // A node that never had a child has no child array at all, so the count is checked before
        // getChildren() is used.
        if (node->getChildrenCount() == 0) return nullptr;
        // Depth first in child order: the first match ends the search.
        for (cocos2d::CCObject* child : node->getChildren()->data())
            if (cocos2d::extension::CCControl* found = okOf(static_cast<cocos2d::CCNode*>(child)))
                return found;
        return nullptr;
    }
    // How many labels below `root` (or root itself) show `text`.
    static int countLabels(cocos2d::CCNode* root, const std::string& text) {
        // Unlike okOf(), this does not look at visibility, so labels inside hidden panels count as
        // well. The text must match as a whole; a label that merely contains it is not counted.
        if (!root) return 0;
        int n = widgettest::text(root) == text ? 1 : 0;
        if (root->getChildrenCount() == 0) return n;
        for (cocos2d::CCObject* child : root->getChildren()->data())
            n += countLabels(static_cast<cocos2d::CCNode*>(child), text);
        return n;
    }

    // Hero 11 (row 1) at level 5, exp 40 of 100; a bag; equipment 501 worn by it (hat),
    // 502 free (clothes, level 5), 503 free (clothes, level 6), 504 worn by hero 12.
    static LoginResp demoLogin() {
        // Built anew on each call and returned by value, so a test can alter its copy, or store it
        // as a second login, without touching the one in use.
        LoginResp login;
        Characters* c = login.mutable_characters();
        c->set_charid(4321);
        c->set_level(5);
        c->set_gold(1000);
        c->set_lancoin(80);
        c->set_viplevel(1);
        RobotF* hero = login.add_robotfs();
        Robot* r = hero->mutable_robot();
        // The id 11 names this hero's record, while robotid 1 is the row in heros_heros. Equipment
        // refers to the former.
        r->set_id(11);
        r->set_robotid(1);
        r->set_level(5);
        r->set_exp(40);
        r->set_expmax(100);
        r->set_atk(100);
        r->set_atkbyequips(20);
        r->set_hp(1000);
        r->set_spd(50);
        hero->set_fightpower(300);
        // Sets just the two ids; level, exp and the other values of hero 12 stay at the message's
        // defaults.
        RobotF* other = login.add_robotfs();
        other->mutable_robot()->set_id(12);
        other->mutable_robot()->set_robotid(2);
        // Status 0 matters: the material check of the skills screen passes over an entry with
        // another status.
        auto bag = [&](int id, int item, int count) {
            CharBag* b = login.add_bagitems();
            b->set_id(id);
            b->set_category(2);
            b->set_itemid(item);
            b->set_count(count);
            b->set_status(0);
        };
        // Tests reach these entries by position, so the order is part of the fixture: index 1 is
        // the stone 3001 and index 2 the gem 3002. Append new entries at the end.
        bag(1, 20002, 2);
        bag(2, 3001, 3);
        bag(3, 3002, 1);
        // The robot argument is the wearer's record id, 11 or 12, with 0 for a piece nobody wears.
        // It goes into robotid, which on an Equip does not hold the hero's row as it does on a
        // Robot.
        auto equip = [&](int id, int robot, int equipId, int hp, int atk, int spd) {
            Equip* e = login.add_equips();
            e->set_id(id);
            e->set_robotid(robot);
            e->set_equipid(equipId);
            e->set_hp(hp);
            e->set_atk(atk);
            e->set_spd(spd);
        };
        equip(501, 11, 1001, 0, 15, 0);
        equip(502, 0, 1002, 60, 0, 0);
        equip(503, 0, 1003, 80, 0, 0);
        equip(504, 12, 1004, 0, 0, 5);
        // Progress exists for chapter 1 alone, with two stage entries. The Cave scene lies in
        // chapter 2 and so has no status.
        login.add_chapterstatuslist()->set_chapterid(1);
        StagesOfChapterStatus* first = login.add_stagesstatuslist();
        first->set_chapterid(1);
        first->add_commonstatustypes(STAR_3);
        first->add_commonstatustypes(STAR_2);
        return login;
    }
    // Points at the stored login itself, not a copy; writes through it are seen by the screens.
    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    RobotF* heroRecord() { return login()->mutable_robotfs(0); }
    // Gives the count of the first entry for the item. An absent entry yields -1, which keeps
    // "removed from the bag" apart from "still there with count 0".
    int bagCount(int item) {
        for (const CharBag& b : login()->bagitems())
            if (b.itemid() == item) return b.count();
        return -1;
    }

    // Notifications heard, in order.
    std::vector<std::string> heard;
    // One listener is made per name, because the callback receives just the notification's object
    // and could not tell which name was posted. The null object means that the sender does not
    // matter.
    void listen(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The new object's first reference is owned by the listeners vector and given up in
            // TearDown().
            listeners.push_back(new NameListener(this, name));
            cocos2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
                listeners.back(), callfuncO_selector(NameListener::on), name.c_str(), nullptr);
        }
    }
    void TearDown() override {
        // The notification centre outlives the test and keeps plain pointers to its observers, so
        // each listener is unregistered before its release. Done the other way round, a later
        // notification would call into freed memory. The base tears down last, so nothing it posts
        // is recorded.
        for (NameListener* l : listeners) {
            cocos2d::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(l);
            l->release();
        }
        listeners.clear();
        widgettest::WidgetTest::TearDown();
    }

private:
    // Derives from CCObject because the notification centre calls back through a CCObject
    // selector. It points back to the test without owning it, which holds because TearDown()
    // removes it while the test still exists.
    struct NameListener : cocos2d::CCObject {
        NameListener(PersonTest* t, std::string n) : test(t), name(std::move(n)) {}
        void on(cocos2d::CCObject*) { test->heard.push_back(name); }
        PersonTest* test;
        std::string name;
    };
    std::vector<NameListener*> listeners;
};

}  // namespace persontest
