#pragma once
// One row of scenes_scenes. A campaign stage of one chapter and mode: costs, rounds, drops, map and
// pictures. Read with findDataById, findDataByCondition, queryTableByCondition.
#include "DataBaseTable.h"

#include <sqlite3.h>

#include <array>
#include <string>
#include <tuple>

// What a stage drop slot shows.
enum class DropKind { None, HeroFragment, Material, Equipment };
struct DropSlot {
    DropKind kind = DropKind::None;
    int id = 0;  // items_items id (fragment, material) or equips_equips id
};

class scenes_scenes final : public DataBaseTable<scenes_scenes> {
public:
    // The table template's contract (DataBaseTable.h).
    static constexpr unsigned kReaders = kReadById | kReadFirst | kReadAll;
    static const char* tableName() { return "scenes_scenes"; }
    void parseStatement(sqlite3_stmt* stmt) override;
    auto columns() {
        return std::tie(id, scene_id, name, type, chapter, stage, next_scene_id, open_elite_id, need_energy,
                        round_total, times_max, sun_drop_id, item1_category, item1_id, item1_prob,
                        item2_category, item2_id, item2_prob, item3_category, item3_id, item3_prob,
                        item4_category, item4_id, item4_prob, map_id, bg_file_big, bg_file_small, plist_file,
                        description);
    }

    // Columns, in table order.
    int id = 0;
    int scene_id = 0;
    std::string name;
    int type = 0;
    int chapter = 0;
    int stage = 0;
    int next_scene_id = 0;
    int open_elite_id = 0;
    int need_energy = 0;
    int round_total = 0;
    int times_max = 0;
    int sun_drop_id = 0;
    int item1_category = 0;
    int item1_id = 0;
    int item1_prob = 0;
    int item2_category = 0;
    int item2_id = 0;
    int item2_prob = 0;
    int item3_category = 0;
    int item3_id = 0;
    int item3_prob = 0;
    int item4_category = 0;
    int item4_id = 0;
    int item4_prob = 0;
    int map_id = 0;
    std::string bg_file_big;
    std::string bg_file_small;
    std::string plist_file;
    std::string description;

    static constexpr int kNormalType = 1;
    static constexpr int kEliteType = 2;
    // Stage-list modes: 3 lists elite stages, any other mode normal ones.
    static constexpr int kEliteListMode = 3;
    static constexpr int kNormalReturnMode = 1;

    // The stage type a stage-list mode lists.
    static int typeForListMode(int listMode);
    // One stage of a chapter in a mode ("type=%d and chapter=%d and stage=%d "); stage 0 asks
    // for stage 1. A default record when there is none.
    static scenes_scenes findStage(int type, int chapter, int stage);
    // How many stages a chapter has in a mode (" chapter=%d and type=%d").
    static int stageCount(int chapter, int type);

    // Drop slots 1 to 4: empty when the id is below 1 or the category is not 1 to 3.
    std::array<DropSlot, 4> dropSlots() const;
    // "普通" for normal stages, "精英" for elite ones, empty otherwise.
    const char* modeWord() const;
    // The drop-source line of the bag and hero screens: mode word, name, "chapter-stage".
    std::string dropSourceLine() const;
    // Elite stages have no conversation before or after the fight.
    bool hasStageTalk() const { return type != kEliteType; }
    // The stage-list mode the results and formation screens go back to.
    int returnListMode() const { return type == kEliteType ? kEliteListMode : kNormalReturnMode; }
};
