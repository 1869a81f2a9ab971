#pragma once
// The guide table: every newbie guide as the steps a new player meets on the way, each with the
// screen it names and the control its ring must lie on, the progress value a run starts with and
// the one the guide leaves.
#include "GuideRoad.h"

#include <string>
#include <vector>

namespace guiderun {

// ---------------------------------------------------------------------------
// The table

enum class Kind {
    Talk,   // the talk box: any touch moves on
    Point,  // the ring over a control: the touch goes there
    Pass,   // the ring hidden, the whole screen usable: the touch goes to the screen that waits
    Drag,   // the formation's drag hint: from hole 2 to hole 1
};

struct Stop {
    int guide;
    int step;  // the overlay's step; -1 for any (the battle's overlays count no steps)
    Kind kind;
    const char* screen;  // the screen the step names: a class on stage
    Box control;         // Point and Drag: where the ring must lie
    int subStep = -1;    // the overlay's entry point, when it tells the battle's overlays apart
};

struct GuideRun {
    const char* name;
    int progress;  // the stored progress value the run starts with
    Start start;
    std::vector<Stop> stops;
    int endProgress;                  // the stored progress value once the guide has ended
    const char* endScreen = nullptr;  // a screen up when it has ended
};

inline Stop talk(int guide, int step, const char* screen) {
    return {guide, step, Kind::Talk, screen, nullptr};
}
inline Stop point(int guide, int step, const char* screen, Box control) {
    return {guide, step, Kind::Point, screen, std::move(control)};
}
inline Stop pass(int guide, int step, const char* screen) {
    return {guide, step, Kind::Pass, screen, nullptr};
}
inline Stop battle(int guide, int subStep, Kind kind, const char* screen, Box control = nullptr) {
    return {guide, -1, kind, screen, std::move(control), subStep};
}

const char* const kHub = "MainUILayer";

inline std::vector<Stop> summonStops() {
    return {
        talk(2, 0, kHub),
        point(2, 1, kHub, hub(MainUILayer::kSummonButton)),
        point(2, 2, "SummonLayer", summonFree()),
        point(2, 3, "SummonLayer", summonFigure(0)),
        point(2, 4, "SummonLayer", summonBuy()),
        point(2, 5, "WzConfirmDialog", buyDialogOk()),
        pass(2, 6, "CCNewHeroAniLayer"),
        point(2, 7, "SummonLayer", summonFigure(1)),
        point(2, 8, "SummonLayer", summonBuy()),
        point(2, 9, "WzConfirmDialog", buyDialogOk()),
        pass(2, 10, "CCNewHeroAniLayer"),
        talk(2, 11, "SummonLayer"),
        point(2, 12, "SummonLayer", summonClose()),
    };
}
inline std::vector<Stop> lineUpStops() {
    return {
        point(3, 1, kHub, hub(MainUILayer::kHeroesButton)),
        talk(3, 2, "PersonLayer"),
        point(3, 3, "PersonLayer", rosterNext()),
        point(3, 4, "PersonLayer", roster(&PersonLayer::joinButton)),
        point(3, 5, "PersonLayer", rosterNext()),
        point(3, 6, "PersonLayer", roster(&PersonLayer::joinButton)),
        point(3, 7, "PersonLayer", rosterClose()),
    };
}
inline std::vector<Stop> firstFightStops() {
    return {
        talk(4, 1, kHub),
        point(4, 2, kHub, hub(MainUILayer::kMapButton)),
        point(4, 3, "WzCampaignMapLayer", mapChapter(1)),
        point(4, 4, "WzPassLayer", passStart()),
        talk(4, 5, "WzInviteFriendLayer"),
        // The demo's two friends leave the third row empty: the touch there starts the fight.
        point(4, 6, "WzInviteFriendLayer", pickerRow(2)),
    };
}
inline std::vector<Stop> formationStops() {
    return {
        talk(14, 0, "FormationLayer"),
        {14, -1, Kind::Drag, "FormationLayer", formationHole(1)},
        battle(1, 3, Kind::Point, "FormationLayer", formationStart()),
    };
}
// The props lesson of the first campaign fight: the three suns, the first prop, the results.
inline std::vector<Stop> propsLessonStops() {
    return {
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(1, 3, Kind::Point, "BattleSkillLayer", propButton(1)),
        battle(1, 3, Kind::Point, "BattleFinish", resultsContinue()),
    };
}
// From the formation guide through the fight it starts.
inline std::vector<Stop> formationToLesson() {
    std::vector<Stop> stops = formationStops();
    for (Stop& s : propsLessonStops()) stops.push_back(std::move(s));
    return stops;
}
inline std::vector<Stop> equipWearStops() {
    return {
        talk(7, 0, kHub),
        point(7, 1, kHub, hub(MainUILayer::kHeroesButton)),
        point(7, 2, "PersonLayer", roster(&PersonLayer::equipmentButton)),
        point(7, 3, "HeroEquipmentLayer", equipSlot(2)),  // the clothes, where the free armour goes
        point(7, 4, "HeroEquipmentLayer", equipListFirst()),
        point(7, 5, "HeroEquipmentLayer", equipListOk()),
        talk(7, 6, "HeroEquipmentLayer"),
        point(7, 7, "HeroEquipmentLayer", heroScreenExit<HeroEquipmentLayer>()),
        point(7, 8, kHub, hub(MainUILayer::kMapButton)),
        point(7, 9, "WzCampaignMapLayer", mapChapter(1)),
    };
}

template <typename T>
inline std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<GuideRun> runs() {
    std::vector<Stop> equipAttribute = {
        talk(6, 0, kHub),
        point(6, 1, kHub, hub(MainUILayer::kBagButton)),
        point(6, 2, "WzBagLayer", bagCell(false)),
        point(6, 3, "WzBagLayer", bag(WzBagLayer::kEquipPanel, 16)),
        point(6, 4, "WzBagLayer", bag(WzBagLayer::kResetPanel, 15)),
        talk(6, 5, "WzBagLayer"),
        point(6, 6, "WzBagLayer", bagExit()),
    };
    return {
        {"Tutorial",
         1,
         Start::Tutorial,
         {
             battle(1, 1, Kind::Talk, "BattleSkillLayer"),
             battle(1, 2, Kind::Point, "BattleSkillLayer", sunAt()),
             battle(1, 4, Kind::Talk, "BattleSkillLayer"),
             battle(1, 3, Kind::Point, "BattleSkillLayer", propButton(2)),
             battle(1, 2, Kind::Point, "BattleSkillLayer", sunAt()),
             battle(1, 3, Kind::Point, "BattleSkillLayer", propButton(4)),
             battle(1, 5, Kind::Talk, "BattleSkillLayer"),
         },
         1},
        // Guides 2 to 4 lead into the first campaign fight: the formation guide, the props
        // lesson, the results and back on the stage list.
        {"Summon", 2, Start::Hub,
         joined(joined(joined(summonStops(), lineUpStops()), firstFightStops()), formationToLesson()), 0,
         "WzPassLayer"},
        {"LineUp", 3, Start::Hub, joined(joined(lineUpStops(), firstFightStops()), formationToLesson()), 0,
         "WzPassLayer"},
        {"FirstFight", 4, Start::Hub, joined(firstFightStops(), formationToLesson()), 0, "WzPassLayer"},
        {"PropsLesson", 5, Start::Stage, propsLessonStops(), 0, kHub},
        {"EquipAttribute", 6, Start::Hub, joined(equipAttribute, equipWearStops()), 0},
        {"EquipWear", 7, Start::Hub, equipWearStops(), 0},
        {"Props",
         8,
         Start::Hub,
         {
             talk(8, 0, kHub),
             point(8, 1, kHub, hub(MainUILayer::kSkillsButton)),
             point(8, 2, "WzSkillLayer", skillCard(1, WzSkillCell::kMaterialButton)),
             point(8, 3, "WzBagDialog", popupUse()),
             point(8, 4, "WzSkillLayer", skillCard(1, WzSkillCell::kUpgradeButton)),
             point(8, 5, "WzSkillLayer", skillCard(1, WzSkillCell::kBattleButton)),
         },
         0},
        {"Rob",
         9,
         Start::Hub,
         {
             talk(9, 0, kHub),
             point(9, 1, kHub, hub(MainUILayer::kMapButton)),
             point(9, 2, "WzCampaignMapLayer", mapRaid()),
             talk(9, 3, "CCRobLayer"),
             point(9, 4, "CCRobLayer", robButton(19)),
         },
         0},
        {"Challenge",
         10,
         Start::Hub,
         {
             talk(10, 0, kHub),
             point(10, 1, kHub, hub(MainUILayer::kMapButton)),
             point(10, 2, "WzCampaignMapLayer", mapSos()),
             point(10, 3, "SosLayer", sosKind(1)),
             point(10, 4, "SosLayer", sosHard(SosLayer::kHardButtons[0])),
         },
         0},
        {"HeroUpgrade",
         11,
         Start::Hub,
         {
             talk(11, 0, kHub),
             point(11, 1, kHub, hub(MainUILayer::kHeroesButton)),
             point(11, 2, "PersonLayer", roster(&PersonLayer::upgradeButton)),
             point(11, 3, "UpgradeLayer", upgradeItem(2)),
             talk(11, 8, "UpgradeLayer"),  // the hero has reached level 5
             point(11, 9, "UpgradeLayer", heroScreenExit<UpgradeLayer>()),
         },
         0,
         "CheckLayer"},
        {"HeroSoul",
         12,
         Start::Hub,
         {
             talk(12, 0, kHub),
             point(12, 1, kHub, hub(MainUILayer::kBagButton)),
             point(12, 2, "WzBagLayer", bagCell(true)),
             point(12, 3, "WzBagLayer", bag(WzBagLayer::kSoulPanel, 6)),
             point(12, 4, "WzBagLayer", bag(WzBagLayer::kComposePanel, 10)),
         },
         0},
        {"HeroEvolution",
         13,
         Start::Hub,
         {
             talk(13, 0, kHub),
             point(13, 1, kHub, hub(MainUILayer::kHeroesButton)),
             point(13, 2, "PersonLayer", roster(&PersonLayer::evolutionButton)),
             point(13, 3, "HeroEvolutionLayer", evolutionSlot(1)),
             point(13, 4, "WzBagDialog", popupUse()),
             point(13, 5, "HeroEvolutionLayer", evolutionSlot(2)),
             point(13, 14, "WzBagDialog", popupUse()),  // the recipe's two materials are in
             point(13, 15, "HeroEvolutionLayer", evolveButton()),
             pass(13, 16, "CCNewHeroAniLayer"),
             talk(13, 17, "HeroEvolutionLayer"),
         },
         0},
        {"Formation", 14, Start::Formation, formationToLesson(), 0, kHub},
    };
}

// Whether the run plays a fight (its stops name the in-battle bar).
inline bool fights(const GuideRun& run) {
    for (const Stop& stop : run.stops)
        if (std::string(stop.screen) == "BattleSkillLayer") return true;
    return false;
}

}  // namespace guiderun
