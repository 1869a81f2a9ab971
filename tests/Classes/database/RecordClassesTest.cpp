// Every record class reads its table's columns in order into the members named after them,
// with the column types the tables list; tools/wzdb/schema.sql declares the same columns.
#include "atkTimes_atkTimes.h"
#include "bossSays_bossSays.h"
#include "buffs_buffs.h"
#include "dailyMissions_dailyMissions.h"
#include "equips_equips.h"
#include "guideFights_guideFights.h"
#include "guideSays_guideSays.h"
#include "heroDecomposes_heroDecomposes.h"
#include "heroEvolves_heroEvolves.h"
#include "heroExps_heroExps.h"
#include "heros_heros.h"
#include "items_items.h"
#include "maps_maps.h"
#include "missions_missions.h"
#include "props_props.h"
#include "sceneNpcs_sceneNpcs.h"
#include "scenes_scenes.h"
#include "sceneSays_sceneSays.h"
#include "sceneStarsAwards_sceneStarsAwards.h"
#include "skills_skills.h"
#include "sosNpcs_sosNpcs.h"
#include "soss_soss.h"
#include "sunDrops_sunDrops.h"
#include "systemTipss_systemTipss.h"
#include "userLevels_userLevels.h"
#include "vipDescs_vipDescs.h"
#include "vips_vips.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Column {
    std::string name;
    char type;  // 'i' or 's'
};

// One table: its columns as the test knows them (names and types from the member list) and
// what a record made from a row shows, member by member in that order.
struct TableCase {
    std::string table;
    std::string listedTypes;  // "i3 s i20": a letter per run, a number counting the run
    // What the class itself reports as its table; the test compares it with the name written in
    // the table list.
    std::string recordName;
    std::vector<Column> columns;
    std::function<std::vector<std::string>(sqlite3_stmt*)> parse;
    std::function<bool()> copiesAreIndependent;
    // Compares addresses, so it tells whether columns() begins with the member that the list names
    // first.
    std::function<bool()> firstColumnIsFirstMember;
};

// The two overloads let one pack expansion turn integer and text members alike into strings for
// comparison.
std::string text(int v) {
    return std::to_string(v);
}
// Hands back a reference to the argument, so the result must be copied before the record it came
// from goes away. The vector built in parse does that at once.
const std::string& text(const std::string& v) {
    return v;
}
// Just the type of the argument matters here; overload resolution turns it into the letter and the
// value is ignored.
char typeOf(int) {
    return 'i';
}
char typeOf(const std::string&) {
    return 's';
}

// Takes column names from the source text of a member list: "&BF::_id, &BF::_name" gives "id" and
// "name". Each entry must contain "::". Without it, rfind() returns npos, adding 2 wraps the
// position around to 1, and the entry merely loses its first character.
std::vector<std::string> memberNames(const std::string& list) {
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::string name = item.substr(item.rfind("::") + 2);
        // Some classes put an underscore before their members while the columns have none, so one
        // leading underscore is dropped. Those inside a name, as in "_param_1", stay.
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        names.push_back(name);
    }
    return names;
}

// Builds one table's case from the member pointers and from the same list as text. The two are
// matched by position, so they must come from one argument list, as the RECORD macro makes sure.
// The pack M lets integer and text members stand side by side.
template <typename R, typename... M>
TableCase makeCase(const char* table, const char* types, const char* list, M R::*... members) {
    TableCase c;
    c.table = table;
    c.listedTypes = types;
    c.recordName = R::tableName();
    std::vector<std::string> names = memberNames(list);
    R probe;
    // The letters come from the members' real C++ types, with the probe serving just to name them.
    // Braces evaluate from left to right, so kinds[i] belongs to names[i].
    std::vector<char> kinds = {typeOf(probe.*members)...};
    for (size_t i = 0; i < names.size(); ++i) c.columns.push_back({names[i], kinds[i]});
    // The pointers are captured by value because this function's parameters are gone by the time
    // the test calls the lambda.
    c.parse = [members...](sqlite3_stmt* stmt) {
        // A new record for each call, so that nothing read from an earlier row can pass for a
        // value of this one. The NULL row depends on that.
        R record;
        record.parseStatement(stmt);
        return std::vector<std::string>{text(record.*members)...};
    };
    // Copies own their texts: changing a copy leaves the original; moves and assignments keep values.
    c.copiesAreIndependent = [members...] {
        // Writes the value into the text members and skips the integers, for which the body of the
        // inner lambda is empty.
        auto setTexts = [](R& record, const std::string& value, auto... fields) {
            auto one = [&](auto& field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) field = value;
            };
            (one(record.*fields), ...);
        };
        // Integer members count as matching, so the fold depends on the texts alone. For a record
        // without texts, such as atkTimes_atkTimes, it is true without comparing anything.
        auto textsAre = [](const R& record, const std::string& value, auto... fields) {
            auto one = [&](const auto& field) {
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>)
                    return field == value;
                return true;
            };
            return (one(record.*fields) && ...);
        };
        R original;
        setTexts(original, "original", members...);
        R copy = original;
        // Changing the copy before looking at the original is the point: texts shared between the
        // two would now read "changed" in both.
        setTexts(copy, "changed", members...);
        // The moved-from copy is not read again, as the standard leaves its texts valid but
        // unspecified. The values are looked for in the new record.
        R moved = std::move(copy);
        R assigned;
        assigned = original;
        return textsAre(original, "original", members...) && textsAre(moved, "changed", members...) &&
               textsAre(assigned, "original", members...);
    };
    // Picks the first pointer out of the pack. The tuple holds references and lives for this
    // statement alone, and auto makes the copy that the lambda below keeps.
    auto first = std::get<0>(std::forward_as_tuple(members...));
    c.firstColumnIsFirstMember = [first] {
        R record;
        // Equal values would prove little in an untouched record, so the addresses are compared.
        // This holds only if columns() hands out references to the record's own members. The casts
        // to a plain pointer let the two sides have different types.
        return static_cast<const void*>(&std::get<0>(record.columns())) ==
               static_cast<const void*>(&(record.*first));
    };
    return c;
}

// Passes the class name and the member list twice, as code and as text. A column is thus spelled
// once, and its expected name cannot drift from the member that is read. The alias before "::" is
// cut off in memberNames(), so its spelling does not matter, but the class name has to be written
// out in full because it doubles as the table name.
#define RECORD(Class, types, ...) makeCase<Class>(#Class, types, #__VA_ARGS__, __VA_ARGS__)

// The expected layout of all tables. Members stand in column order, because parsing goes by
// position. The type string beside them is written by hand, so a member whose type changes no
// longer agrees with it. A new table needs an entry here and a higher count in the test below.
std::vector<TableCase> allTables() {
    using AT = atkTimes_atkTimes;
    using BS = bossSays_bossSays;
    using BF = buffs_buffs;
    using DM = dailyMissions_dailyMissions;
    using EQ = equips_equips;
    using GF = guideFights_guideFights;
    using GS = guideSays_guideSays;
    using HD = heroDecomposes_heroDecomposes;
    using HE = heroEvolves_heroEvolves;
    using HX = heroExps_heroExps;
    using HR = heros_heros;
    using IT = items_items;
    using MP = maps_maps;
    using MS = missions_missions;
    using PR = props_props;
    using SN = sceneNpcs_sceneNpcs;
    using SS = sceneSays_sceneSays;
    using SA = sceneStarsAwards_sceneStarsAwards;
    using SC = scenes_scenes;
    using SK = skills_skills;
    using ON = sosNpcs_sosNpcs;
    using SO = soss_soss;
    using SD = sunDrops_sunDrops;
    using ST = systemTipss_systemTipss;
    using UL = userLevels_userLevels;
    using VD = vipDescs_vipDescs;
    using VP = vips_vips;
    return {
        RECORD(atkTimes_atkTimes, "i4", &AT::id, &AT::side, &AT::position, &AT::first_atk_delay),
        RECORD(bossSays_bossSays, "i3 s4", &BS::id, &BS::scene_xml_id, &BS::speaker_side, &BS::content,
               &BS::speaker_image, &BS::name_image, &BS::listener_image),
        RECORD(buffs_buffs, "i s i5 s", &BF::_id, &BF::_name, &BF::_param_1, &BF::_param_2, &BF::_param_3,
               &BF::_param_4, &BF::_param_5, &BF::_description),
        RECORD(dailyMissions_dailyMissions, "i s2 i11 s", &DM::id, &DM::title, &DM::description, &DM::type,
               &DM::task_num, &DM::repeated_times, &DM::award_total, &DM::award1_type, &DM::award1_xml_id,
               &DM::award1_num, &DM::award2_type, &DM::award2_xml_id, &DM::award2_num, &DM::is_init,
               &DM::title_file),
        RECORD(equips_equips, "i s i9 s i s i s", &EQ::id, &EQ::name, &EQ::quality, &EQ::slot,
               &EQ::hero_lv_limit, &EQ::hp_min, &EQ::hp_max, &EQ::atk_min, &EQ::atk_max, &EQ::spd_min,
               &EQ::spd_max, &EQ::attr_random_arr, &EQ::get_type_id, &EQ::get_info_arr, &EQ::sell_price,
               &EQ::icon),
        RECORD(guideFights_guideFights, "i7", &GF::id, &GF::army_id, &GF::position, &GF::hero_id, &GF::atk,
               &GF::hp, &GF::guide_order),
        RECORD(guideSays_guideSays, "i4 s4", &GS::id, &GS::guide_id, &GS::talk_group, &GS::speaker_side,
               &GS::content, &GS::speaker_image, &GS::name_image, &GS::listener_image),
        RECORD(heroDecomposes_heroDecomposes, "i4", &HD::_id, &HD::_hero_star, &HD::_need_gold,
               &HD::_decompose_num),
        RECORD(heroEvolves_heroEvolves, "i2 s i14", &HE::_id, &HE::_robot_id, &HE::_robot_name,
               &HE::_need_gold, &HE::_item_types, &HE::_item1_id, &HE::_item1_num, &HE::_item2_id,
               &HE::_item2_num, &HE::_item3_id, &HE::_item3_num, &HE::_item4_id, &HE::_item4_num,
               &HE::_item5_id, &HE::_item5_num, &HE::_item6_id, &HE::_item6_num),
        RECORD(heroExps_heroExps, "i7", &HX::_id, &HX::_exp_id, &HX::_level, &HX::_exp, &HX::_exp_total,
               &HX::_need_gold, &HX::_need_total_gold),
        RECORD(heros_heros, "i3 s i20 s4 i3 s6", &HR::_id, &HR::_next_id, &HR::_race, &HR::_name,
               &HR::_hero_role, &HR::_star, &HR::_level_begin, &HR::_level_limit, &HR::_evo_state,
               &HR::_item_xml_id, &HR::_atk_initial, &HR::_atk_grow, &HR::_hp_initial, &HR::_hp_grow,
               &HR::_spd_initial, &HR::_spd_grow, &HR::_atk_id, &HR::_skill_id, &HR::_atk_type,
               &HR::_long_rang_atk_type, &HR::_atk_cd, &HR::_skill_threshold, &HR::_flag_boss, &HR::_buff_id,
               &HR::_img_head, &HR::_img_file, &HR::_img_atk, &HR::_img_weapon, &HR::_exp_id, &HR::_sell_id,
               &HR::_buy_gold, &HR::_sound_atk_before, &HR::_sound_atk_after, &HR::_sound_dead,
               &HR::_sound_dubbing, &HR::_race_desc, &HR::_description),
        RECORD(items_items, "i s i13 s3", &IT::id, &IT::name, &IT::type, &IT::sub_type, &IT::robot_id,
               &IT::star, &IT::race, &IT::compose_num, &IT::compose_gold, &IT::provide_exp, &IT::buy_price,
               &IT::buy_currency, &IT::sell_currency, &IT::sell_price, &IT::sell_price_max,
               &IT::drop_scene_ids, &IT::icon, &IT::description),
        RECORD(maps_maps, "i s3", &MP::id, &MP::left_points, &MP::right_points, &MP::map_file),
        RECORD(missions_missions, "i s2 i6 s i s", &MS::id, &MS::title, &MS::description, &MS::type,
               &MS::next_id, &MS::task_num, &MS::is_acc, &MS::award1_type, &MS::award1_xml_id,
               &MS::award1_num, &MS::is_init, &MS::title_file),
        RECORD(props_props, "i s i6 s i7 s4", &PR::_id, &PR::_name, &PR::_type, &PR::_unlock_lv, &PR::_level,
               &PR::_next_id, &PR::_target_obj, &PR::_consume_num, &PR::_rand_obj, &PR::_cd,
               &PR::_effect_attack_factor, &PR::_effect_control, &PR::_effect_gold, &PR::_evo_item_id,
               &PR::_evo_item_num, &PR::_evo_need_gold, &PR::_description, &PR::_next_desc, &PR::_img_file,
               &PR::_icon_bg),
        RECORD(sceneNpcs_sceneNpcs, "i10", &SN::id, &SN::scene_id, &SN::round, &SN::position,
               &SN::npc_hero_id, &SN::npc_hero_lv, &SN::atk, &SN::hp, &SN::spd, &SN::skill_threshold),
        RECORD(sceneSays_sceneSays, "i5 s4", &SS::id, &SS::chapter, &SS::stage, &SS::before_after,
               &SS::speaker_side, &SS::content, &SS::speaker_image, &SS::name_image, &SS::listener_image),
        RECORD(sceneStarsAwards_sceneStarsAwards, "i6", &SA::id, &SA::chapter, &SA::type, &SA::award_type,
               &SA::award_xml_id, &SA::award_num),
        RECORD(scenes_scenes, "i2 s i22 s4", &SC::id, &SC::scene_id, &SC::name, &SC::type, &SC::chapter,
               &SC::stage, &SC::next_scene_id, &SC::open_elite_id, &SC::need_energy, &SC::round_total,
               &SC::times_max, &SC::sun_drop_id, &SC::item1_category, &SC::item1_id, &SC::item1_prob,
               &SC::item2_category, &SC::item2_id, &SC::item2_prob, &SC::item3_category, &SC::item3_id,
               &SC::item3_prob, &SC::item4_category, &SC::item4_id, &SC::item4_prob, &SC::map_id,
               &SC::bg_file_big, &SC::bg_file_small, &SC::plist_file, &SC::description),
        RECORD(skills_skills, "i s i8 s11", &SK::_id, &SK::_name, &SK::_target_obj, &SK::_target_num,
               &SK::_target_area, &SK::_effect_type, &SK::_delivery_type, &SK::_poison_time,
               &SK::_poison_interval, &SK::_damage_factor, &SK::_cast_effect, &SK::_cast_effect_2,
               &SK::_hit_effect, &SK::_hit_effect_2, &SK::_weapon_effect, &SK::_icon, &SK::_sound_hero,
               &SK::_sound_skill, &SK::_sound_hit, &SK::_desc_prefix, &SK::_desc_suffix),
        RECORD(sosNpcs_sosNpcs, "i9", &ON::id, &ON::sos_id, &ON::round, &ON::position, &ON::npc_hero_id,
               &ON::npc_hero_lv, &ON::atk, &ON::hp, &ON::spd),
        RECORD(soss_soss, "i2 s i18", &SO::id, &SO::sos_id, &SO::name, &SO::type, &SO::difficult_lv,
               &SO::need_user_lv, &SO::need_energy, &SO::round_total, &SO::times_max, &SO::open_cd,
               &SO::reset_need_lan, &SO::npc_num, &SO::produce_num_min, &SO::produce_num_max,
               &SO::sun_drop_id, &SO::award_gold, &SO::award_lan_min, &SO::award_lan_max, &SO::award_exp,
               &SO::drop_id, &SO::map_id),
        RECORD(sunDrops_sunDrops, "i5", &SD::id, &SD::first_drop_delay, &SD::next_drop_delay,
               &SD::drop_num_min, &SD::drop_num_max),
        RECORD(systemTipss_systemTipss, "i s", &ST::id, &ST::content),
        RECORD(userLevels_userLevels, "i11", &UL::id, &UL::level, &UL::exp, &UL::robots_max, &UL::fightq_max,
               &UL::friends_max, &UL::energy_max, &UL::rob_energy_max, &UL::evolve_max, &UL::props_xml_id,
               &UL::func_max),
        RECORD(vipDescs_vipDescs, "i3 s", &VD::id, &VD::vip_lv, &VD::value, &VD::description),
        RECORD(vips_vips, "i14 s", &VP::id, &VP::vip_lv, &VP::recharge_to_next, &VP::next_lv,
               &VP::max_wipe_out, &VP::max_buy_gold, &VP::max_buy_energy, &VP::max_buy_rob_energy,
               &VP::max_buy_robot_fragment, &VP::max_rob_friend, &VP::max_reset_pve_elite, &VP::max_reset_sos,
               &VP::max_fight_dual_sun, &VP::award_bag_xml_id, &VP::description),
    };
}

// Writes the runs out letter by letter: "i2 s i3" becomes "iisiii". A letter without a number
// stands for one column.
std::string expandTypes(const std::string& listed) {
    std::string out;
    std::stringstream in(listed);
    std::string run;
    while (in >> run) out.append(run.size() > 1 ? std::stoi(run.substr(1)) : 1, run[0]);
    return out;
}

// A private in-memory database that lasts as long as the object. It owns the handle, so it is not
// to be copied, or the handle would be closed twice. Statements have to be finalized before it
// goes away, since sqlite3_close() refuses to close a connection that still has some.
struct Memory {
    sqlite3* db = nullptr;
    Memory() { sqlite3_open(":memory:", &db); }
    ~Memory() { sqlite3_close(db); }
    // Runs all the statements in the text one after another and stops at the first that fails,
    // which makes the result false.
    bool exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
};

// A distinct value per column: 1000 + i for integers, "text<i>" for texts.
std::string valueOf(const Column& c, size_t i) {
    // Since no two columns of a row share a value, two columns read in the wrong order cannot go
    // unnoticed, even if they have the same type.
    return c.type == 'i' ? std::to_string(1000 + i) : "text" + std::to_string(i);
}

}  // namespace

TEST(RecordClassesTest, EveryTableParsesItsColumnsInOrder) {
    std::vector<TableCase> tables = allTables();
    // Guards against an entry that is dropped from the list, which the loop alone would not
    // notice.
    ASSERT_EQ(27u, tables.size());
    for (const TableCase& t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(t.table, t.recordName);
        std::string types;
        for (const Column& c : t.columns) types += c.type;
        // The hand-written type string is checked against the letters taken from the members.
        EXPECT_EQ(expandTypes(t.listedTypes), types);
        // The row of NULLs below puts the number 2 into the first column, so that column has to be
        // an integer.
        EXPECT_EQ('i', types.at(0));
        EXPECT_TRUE(t.firstColumnIsFirstMember());
        EXPECT_TRUE(t.copiesAreIndependent());

        // A new database for each table, closed at the end of the round.
        Memory memory;
        std::string create = "create table " + t.table + " (";
        std::string insert = "insert into " + t.table + " values (";
        // The second row has a value in the first column alone and NULL in the others.
        std::string nulls = "insert into " + t.table + " values (";
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Column& c = t.columns[i];
            std::string sep = i ? ", " : "";
            create += sep + c.name + (c.type == 'i' ? " integer" : " text");
            // Texts are put in quotes without escaping, which is enough because valueOf() produces
            // letters and digits alone.
            insert += sep + (c.type == 'i' ? valueOf(c, i) : "'" + valueOf(c, i) + "'");
            nulls += sep + (i ? "null" : "2");
        }
        ASSERT_TRUE(memory.exec(create + "); " + insert + "); " + nulls + ");"));

        sqlite3_stmt* stmt = nullptr;
        // "select *" returns the columns in the order in which the table declares them, here the
        // order of the member list, so a record that reads by position is put to the test.
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(memory.db, ("select * from " + t.table + ";").c_str(), -1,
                                                &stmt, nullptr));
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(stmt));
        std::vector<std::string> parsed = t.parse(stmt);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // vectors.
        ASSERT_EQ(t.columns.size(), parsed.size());
        for (size_t i = 0; i < parsed.size(); ++i)
            EXPECT_EQ(valueOf(t.columns[i], i), parsed[i]) << "column " << i << " " << t.columns[i].name;

        // NULL reads 0 in an integer column and leaves a text empty.
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(stmt));
        // Reads the second row through the same statement, which the step above has moved on.
        parsed = t.parse(stmt);
        // Starts at 1, as the first column holds 2 and not NULL.
        for (size_t i = 1; i < parsed.size(); ++i)
            EXPECT_EQ(t.columns[i].type == 'i' ? "0" : "", parsed[i]) << "column " << i;
        // Finalized before the round ends, so that the database can be closed.
        sqlite3_finalize(stmt);
    }
}

TEST(RecordClassesTest, SchemaFileDeclaresTheSameColumns) {
    // A schema file that cannot be opened gives an empty text, and running an empty text succeeds.
    // The error then shows up further down, where the first table is found to have no columns.
    std::ifstream in(std::string(WZ_SOURCE_DIR) + "/tools/wzdb/schema.sql");
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Memory memory;
    ASSERT_TRUE(memory.exec(schema)) << sqlite3_errmsg(memory.db);
    for (const TableCase& t : allTables()) {
        SCOPED_TRACE(t.table);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(memory.db, ("pragma table_info(" + t.table + ")").c_str(), -1,
                                                &stmt, nullptr));
        std::vector<Column> declared;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text is copied into a string because SQLite's pointer is valid only until the
            // next step.
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // "integer" matches in any letter case, and each other declared type counts as text.
            declared.push_back({name, sqlite3_stricmp(type.c_str(), "integer") == 0 ? 'i' : 's'});
        }
        // Comes before the checks, because a failing ASSERT_EQ leaves the test at once and the
        // database could not be closed with the statement still open.
        sqlite3_finalize(stmt);
        // Catches a column that is missing or added on either side, and keeps the index below
        // within both lists.
        ASSERT_EQ(t.columns.size(), declared.size());
        for (size_t i = 0; i < declared.size(); ++i) {
            EXPECT_EQ(t.columns[i].name, declared[i].name);
            EXPECT_EQ(t.columns[i].type, declared[i].type) << declared[i].name;
        }
    }
}
