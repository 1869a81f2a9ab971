// Every newbie guide played to its end as a new player plays it: the client's resource manager
// on the demo's packed resources and game data, the local game server answering from
// tests/e2e/guides/scenario (over the demo's replies), the progress value as the client starts
// each guide, on 960 x 640 and 1136 x 640. The run taps only where the ring points (the talks
// anywhere, the hidden steps that let the whole screen be used where the screen waits for a
// touch), step after step, until the guide ends, and after each tap lets the clock run on as a
// player's hand would: half a second, and the whole table again with two seconds. A run that
// reaches a fight plays it under many seeds of the one random source. At each step it checks
// that the screen the step names is up and that the ring lies inside the control the step
// names; at every look, that no guide layer stands beside another and that the fight stands
// still while a sun step waits; at the end, the stored progress value; and that no step needed
// the overlay's ten-second give-up.
#include "BattleFighter.h"
#include "BattleFightPort.h"
#include "BattleGuideLayer.h"
#include "BattleHeroLayer.h"
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "CCNewHeroAniLayer.h"
#include "ClientProcessSupport.h"
#include "DatabaseHelper.h"
#include "DemoPackageSupport.h"
#include "GameRandom.h"
#include "FormationLayer.h"
#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "LevelUpPanel.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "NewFounctionLayer.h"
#include "NewbieguideLayer.h"
#include "NodeSearch.h"
#include "PipedClient.h"
#include "PersonLayer.h"
#include "RootLayer.h"
#include "Settings.h"
#include "SosLayer.h"
#include "SummonLayer.h"
#include "WzHeroSprite.h"
#include "UpgradeLayer.h"
#include "WzBagDialog.h"
#include "WzBagLayer.h"
#include "WzCampaignMapLayer.h"
#include "WzConfirmDialog.h"
#include "WzInviteFriendLayer.h"
#include "WzModelCenter.h"
#include "WzPassLayer.h"
#include "WzSkillCell.h"
#include "WzSkillLayer.h"
#include "CCRobLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "network/CCHttpClient.h"
#include "scenes_scenes.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;

const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/guides/scenario";
const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
// The first fight's guide as the guides before it leave a new player (over kScenario).
const std::string kFirstFightScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/guides/firstfight";

// ---------------------------------------------------------------------------
// Finding what a step names

CCScene* running() {
    return CCDirector::sharedDirector()->getRunningScene();
}

template <typename T>
T* onStage() {
    return clienttest::findNode<T>(running());
}

bool shown(CCNode* node) {
    for (CCNode* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// A visible node of that class anywhere in the running scene.
bool screenUp(CCNode* node, const std::string& type) {
    if (!node || !node->isVisible()) return false;
    if (node->typeName() == type) return true;
    if (node->getChildrenCount() == 0) return false;
    for (CCObject* child : node->getChildren()->data())
        if (screenUp(static_cast<CCNode*>(child), type)) return true;
    return false;
}

// The last node of that class below `node` (depth first), or null.
CCNode* named(CCNode* node, const std::string& type) {
    if (!node) return nullptr;
    CCNode* found = node->typeName() == type ? node : nullptr;
    if (node->getChildrenCount() == 0) return found;
    for (CCObject* child : node->getChildren()->data())
        if (CCNode* f = named(static_cast<CCNode*>(child), type)) found = f;
    return found;
}

// The guide's overlay on top, anywhere in the running scene.
NewbieguideLayer* topOverlay() {
    NewbieguideLayer* top = nullptr;
    std::function<void(CCNode*)> walk = [&](CCNode* n) {
        if (auto* g = dynamic_cast<NewbieguideLayer*>(n)) top = g;
        if (n->getChildrenCount() == 0) return;
        for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
    };
    if (running()) walk(running());
    return top;
}

// A rect of the node's parent's space in world space.
CCRect toWorld(CCNode* parent, const CCRect& r) {
    if (!parent) return r;
    const CCPoint a = parent->convertToWorldSpace(r.origin);
    const CCPoint b = parent->convertToWorldSpace(CCPoint(r.getMaxX(), r.getMaxY()));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The node's box in world space; an empty rect for no node (or one that is not shown).
CCRect box(CCNode* node) {
    if (!shown(node)) return CCRect();
    return toWorld(node->getParent(), node->boundingBox());
}

CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// The direct child control of `parent` farthest right (or left).
CCNode* sideButton(CCNode* parent, bool right) {
    CCNode* best = nullptr;
    if (!parent || parent->getChildrenCount() == 0) return nullptr;
    for (CCObject* c : parent->getChildren()->data()) {
        auto* button = dynamic_cast<CCControlButton*>(c);
        if (!button) continue;
        if (!best || (right ? button->getPositionX() > best->getPositionX()
                            : button->getPositionX() < best->getPositionX()))
            best = button;
    }
    return best;
}

CCNode* hubButton(int tag) {
    MainUILayer* hub = onStage<MainUILayer>();
    return hub ? child(hub->getSceneRoot(), tag) : nullptr;
}

// A table cell's box from its data source's size.
CCRect cellBox(CCTableView* table, unsigned idx) {
    CCTableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    if (!cell) return CCRect();
    const CCSize size = table->getDataSource()->tableCellSizeForIndex(table, idx);
    return toWorld(cell->getParent(),
                   CCRect(cell->getPositionX(), cell->getPositionY(), size.width, size.height));
}

using Box = std::function<CCRect()>;

Box hub(int tag) {
    return [tag] { return box(hubButton(tag)); };
}

Box summonFree() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(s->freeItem) : CCRect();
    };
}
Box summonFigure(int slot) {
    return [slot] {
        SummonLayer* s = onStage<SummonLayer>();
        if (!s || !s->heroFigures[slot]) return CCRect();
        return toWorld(s->background, SummonLayer::figureArea(s->heroFigures[slot]));
    };
}
Box summonBuy() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(child(s->detailRoot, SummonLayer::kBuyTag)) : CCRect();
    };
}
Box buyDialogOk() {
    return [] {
        WzConfirmDialog* d = onStage<WzConfirmDialog>();
        return d ? box(sideButton(d->getBackground(), true)) : CCRect();
    };
}
Box summonClose() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(s->closeButton) : CCRect();
    };
}

// The roster's carousel cell right of the centred one.
Box rosterNext() {
    return [] {
        PersonLayer* p = onStage<PersonLayer>();
        if (!p || p->selectedIndex < 0) return CCRect();
        const int e = static_cast<int>(p->winSize.width / 460);
        return cellBox(p->heroTable, static_cast<unsigned>(p->selectedIndex + e + 1));
    };
}
Box roster(CCControlButton* PersonLayer::*button) {
    return [button] {
        PersonLayer* p = onStage<PersonLayer>();
        return p ? box(p->*button) : CCRect();
    };
}
Box rosterClose() {
    return [] { return box(sideButton(onStage<PersonLayer>(), true)); };
}
// The exit button of a hero screen (the frame of the roster's growth screens).
template <typename Screen>
Box heroScreenExit() {
    return [] {
        Screen* s = onStage<Screen>();
        return s ? box(s->exitButton) : CCRect();
    };
}

Box mapChapter(int chapter) {
    return [chapter] {
        WzCampaignMapLayer* map = onStage<WzCampaignMapLayer>();
        return map ? box(child(map->getMapNode(), chapter)) : CCRect();
    };
}
Box mapSos() {
    return [] { return box(child(onStage<WzCampaignMapLayer>(), WzCampaignMapLayer::kSosTag)); };
}
Box mapRaid() {
    return [] {
        WzCampaignMapLayer* map = onStage<WzCampaignMapLayer>();
        return map ? box(child(map->getUiNode(), 8)) : CCRect();
    };
}
// The start button of the stage list's selected cell.
Box passStart() {
    return [] {
        WzPassLayer* list = onStage<WzPassLayer>();
        if (!list || list->getSelectedIndex() < 0) return CCRect();
        CCTableViewCell* cell =
            list->getTableView()->cellAtIndex(static_cast<unsigned>(list->getSelectedIndex()));
        CCNode* root = cell && cell->getChildrenCount() > 0
                           ? static_cast<CCNode*>(cell->getChildren()->objectAtIndex(0))
                           : nullptr;
        return box(child(child(root, 1), 16));
    };
}
// A row of the hired-friend picker's table (104 high from the top of its 435).
Box pickerRow(int row) {
    return [row] {
        WzInviteFriendLayer* picker = onStage<WzInviteFriendLayer>();
        if (!picker) return CCRect();
        CCTableView* table = picker->getTableView();
        return toWorld(table, CCRect(0, 435 - 104.0f * (row + 1), 960, 104));
    };
}

Box bag(int panel, int tag) {
    return [panel, tag] {
        WzBagLayer* b = onStage<WzBagLayer>();
        return b ? box(child(b->panel(panel), tag)) : CCRect();
    };
}
Box bagExit() {
    return [] {
        WzBagLayer* b = onStage<WzBagLayer>();
        return b ? box(child(b->sceneRoot(), 999)) : CCRect();
    };
}
// The grid's cell of the guide's fragment (the first composable one), or the first cell.
Box bagCell(bool fragment) {
    return [fragment] {
        WzBagLayer* b = onStage<WzBagLayer>();
        if (!b) return CCRect();
        const int index = fragment ? b->guideIndex() : 0;
        return index < 0 ? CCRect() : box(b->grid()->GetItemInCell(index));
    };
}

Box equipSlot(int tag) {
    return [tag] { return box(child(onStage<HeroEquipmentLayer>(), tag)); };
}
// The first piece of the equipment list: the first column of its first row, where a touch
// chooses it (columns are 100 wide from 12 inside the table).
Box equipListFirst() {
    return [] {
        HeroEquipmentLayer* e = onStage<HeroEquipmentLayer>();
        CCTableView* table = e ? e->getListTable() : nullptr;
        if (!table) return CCRect();
        const CCRect row = cellBox(table, 0);
        const float left = table->convertToWorldSpace(CCPointZero).x + 12;
        return CCRect(left, row.getMinY(), 100, row.size.height);
    };
}
Box equipListOk() {
    return [] {
        HeroEquipmentLayer* e = onStage<HeroEquipmentLayer>();
        return e ? box(child(e->getPanelFrame(), 2)) : CCRect();
    };
}

Box skillCard(unsigned card, int tag) {
    return [card, tag] {
        WzSkillLayer* s = onStage<WzSkillLayer>();
        auto* cell = s ? dynamic_cast<WzSkillCell*>(s->propTable->cellAtIndex(card)) : nullptr;
        return cell ? box(cell->node(tag)) : CCRect();
    };
}
Box popupUse() {
    return [] {
        WzBagDialog* d = onStage<WzBagDialog>();
        return d ? box(child(child(d->getRootNode(), WzBagDialog::kMaterialPanel), WzBagDialog::kUseTag))
                 : CCRect();
    };
}

Box robButton(int card) {
    return [card] {
        CCRobLayer* rob = onStage<CCRobLayer>();
        return rob ? box(child(child(rob->getSceneRoot(), card), 9)) : CCRect();
    };
}
Box sosKind(int tag) {
    return [tag] {
        SosLayer* s = onStage<SosLayer>();
        return s ? box(child(s->kindPanel(), tag)) : CCRect();
    };
}
Box sosHard(int tag) {
    return [tag] {
        SosLayer* s = onStage<SosLayer>();
        return s ? box(child(s->hardPanel(), tag)) : CCRect();
    };
}

Box upgradeItem(int tag) {
    return [tag] { return box(child(onStage<UpgradeLayer>(), tag)); };
}
Box evolutionSlot(int k) {
    return [k] { return box(child(onStage<HeroEvolutionLayer>(), k)); };
}
Box evolveButton() {
    return [] {
        HeroEvolutionLayer* e = onStage<HeroEvolutionLayer>();
        return e ? box(e->getEvolveButton()) : CCRect();
    };
}

Box formationStart() {
    return [] {
        FormationLayer* f = onStage<FormationLayer>();
        return f ? box(child(f->getSceneRoot(), FormationLayer::kStartTag)) : CCRect();
    };
}
Box formationHole(int cell) {
    return [cell] {
        FormationLayer* f = onStage<FormationLayer>();
        return f ? box(f->getPlayerCell(cell)) : CCRect();
    };
}
// The falling sun under the ring (the test checks the ring lies on one of them).
Box sunAt() {
    return [] {
        NewbieguideLayer* g = topOverlay();
        BattleSkillLayer* bar = onStage<BattleSkillLayer>();
        if (!g || !bar) return CCRect();
        const CCPoint at = g->convertToWorldSpace(g->getRing()->getPosition());
        for (CCSprite* sun : bar->getFallingSuns())
            if (box(sun).containsPoint(at)) return box(sun);
        return CCRect();
    };
}
// A prop button of the in-battle bar: slot 1 to 4 (tag slot + 4).
Box propButton(int slot) {
    return [slot] {
        std::function<CCNode*(CCNode*)> find = [&](CCNode* n) -> CCNode* {
            if (dynamic_cast<CCControlButton*>(n) && n->getTag() == slot + 4) return n;
            if (n->getChildrenCount() == 0) return nullptr;
            for (CCObject* c : n->getChildren()->data())
                if (CCNode* f = find(static_cast<CCNode*>(c))) return f;
            return nullptr;
        };
        BattleSkillLayer* bar = onStage<BattleSkillLayer>();
        return bar ? box(find(bar)) : CCRect();
    };
}
// The results' continue button: button 1 of the win screen's panel (its root's child 1).
Box resultsContinue() {
    return [] {
        CCNode* finish = named(running(), "BattleFinish");
        std::function<CCNode*(CCNode*)> find = [&](CCNode* n) -> CCNode* {
            if (!n) return nullptr;
            if (dynamic_cast<CCControlButton*>(n) && n->getTag() == 1 && n->getParent() &&
                n->getParent()->getTag() == 1)
                return n;
            if (n->getChildrenCount() == 0) return nullptr;
            for (CCObject* c : n->getChildren()->data())
                if (CCNode* f = find(static_cast<CCNode*>(c))) return f;
            return nullptr;
        };
        return box(find(finish));
    };
}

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

// Where a run starts: the hub; the formation screen of stage 1-1; the fight of stage 1-1
// (its formation's start tapped); the tutorial fight.
enum class Start { Hub, Formation, Stage, Tutorial };

struct GuideRun {
    const char* name;
    int progress;  // the stored progress value the run starts with
    Start start;
    std::vector<Stop> stops;
    int endProgress;                  // the stored progress value once the guide has ended
    const char* endScreen = nullptr;  // a screen up when it has ended
};

// The guides after the tutorial, walked by a player who has just created a role: the leader
// alone in hole 2 of the lineup and only stage 1-1 open.
// How far the new player has come: what each guide before the run's has left behind.
enum class Team {
    Leader,         // the leader alone in hole 2
    Summoned,       // and the two heroes the summon guide bought, outside the lineup
    LinedUp,        // and those two in holes 5 and 8, as the line-up guide put them
    AfterFormation  // and the leader moved to hole 1, as the formation guide dragged it
};

// The guides after the tutorial, walked by a player who has just created a role: only stage
// 1-1 open, and the team the guides so far have left.
void newPlayer(LoginResp& l, Team team) {
    RobotF leader = l.robotfs(0);
    l.clear_robotfs();
    *l.add_robotfs() = leader;
    l.clear_stagesstatuslist();
    StagesOfChapterStatus* stages = l.add_stagesstatuslist();
    stages->set_chapterid(1);
    stages->add_commonstatustypes(UNLOCK_STAGE);
    stages->add_difficultystatustypes(LOCK_STAGE);
    const bool linedUp = team == Team::LinedUp || team == Team::AfterFormation;
    if (team != Team::Leader) {
        // What the summon guide bought, as the summon replies bring them.
        for (int id : {21, 22}) {
            Robot* r = l.add_robotfs()->mutable_robot();
            r->set_id(id);
            r->set_charid(l.characters().charid());
            r->set_robotid(id == 21 ? 2 : 3);
            r->set_level(1);
            r->set_expmax(100);
            r->set_atk(150);
            r->set_hp(800);
            r->set_spd(60);
            r->set_fightable(linedUp ? 1 : 0);
        }
    }
    const int leaderId = leader.robot().id();
    std::vector<int> holes(9, 0);
    holes[team == Team::AfterFormation ? 0 : 1] = leaderId;
    if (linedUp) {
        holes[4] = 21;
        holes[7] = 22;
    }
    l.clear_formationarr();
    l.clear_fightqarr();
    for (int id : holes) {
        l.add_formationarr(id);
        if (id) l.add_fightqarr(id);
    }
}

Stop talk(int guide, int step, const char* screen) {
    return {guide, step, Kind::Talk, screen, nullptr};
}
Stop point(int guide, int step, const char* screen, Box control) {
    return {guide, step, Kind::Point, screen, std::move(control)};
}
Stop pass(int guide, int step, const char* screen) {
    return {guide, step, Kind::Pass, screen, nullptr};
}
Stop battle(int guide, int subStep, Kind kind, const char* screen, Box control = nullptr) {
    return {guide, -1, kind, screen, std::move(control), subStep};
}

const char* const kHub = "MainUILayer";

std::vector<Stop> summonStops() {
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
std::vector<Stop> lineUpStops() {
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
std::vector<Stop> firstFightStops() {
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
std::vector<Stop> formationStops() {
    return {
        talk(14, 0, "FormationLayer"),
        {14, -1, Kind::Drag, "FormationLayer", formationHole(1)},
        battle(1, 3, Kind::Point, "FormationLayer", formationStart()),
    };
}
// The props lesson of the first campaign fight: the three suns, the first prop, the results.
std::vector<Stop> propsLessonStops() {
    return {
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(5, 0, Kind::Point, "BattleSkillLayer", sunAt()),
        battle(1, 3, Kind::Point, "BattleSkillLayer", propButton(1)),
        battle(1, 3, Kind::Point, "BattleFinish", resultsContinue()),
    };
}
// From the formation guide through the fight it starts.
std::vector<Stop> formationToLesson() {
    std::vector<Stop> stops = formationStops();
    for (Stop& s : propsLessonStops()) stops.push_back(std::move(s));
    return stops;
}
std::vector<Stop> equipWearStops() {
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
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<GuideRun> runs() {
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

// What each run needs of the player beyond its progress value.
void prepare(int progress, LoginResp& l) {
    switch (progress) {
        case 2:
            newPlayer(l, Team::Leader);
            break;
        case 3:
            newPlayer(l, Team::Summoned);
            break;
        case 4:
        case 14:
            newPlayer(l, Team::LinedUp);
            break;
        case 5:
            newPlayer(l, Team::AfterFormation);
            break;
        case 12:
            // Enough of the swordsman's fragments to compose him.
            for (CharBag& item : *l.mutable_bagitems())
                if (item.itemid() == 2101) item.set_count(22);
            break;
        case 13:
            // The swordsman at his level cap: he can evolve with the bag's materials.
            l.mutable_robotfs(0)->mutable_robot()->set_level(30);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// The run

// Whether the run plays a fight (its stops name the in-battle bar).
bool fights(const GuideRun& run) {
    for (const Stop& stop : run.stops)
        if (std::string(stop.screen) == "BattleSkillLayer") return true;
    return false;
}

struct Param {
    int width;
    float pace;  // seconds the clock runs on after each tap
    GuideRun run;
    unsigned seed;  // of the one random source
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.run.name << " at " << p.width << ", " << p.pace << " s after each tap, seed " << p.seed;
}

headless::TestDriver::Options window(int width) {
    headless::TestDriver::Options o;
    o.frameSize = CCSize(static_cast<float>(width), 640);
    o.policy = width == 960 ? kResolutionShowAll : kResolutionFixedHeight;
    return o;
}

// A player's road on the demo client at one window width: the hub, the battle scene and the
// checks every look makes.
class GuideRoad : public clienttest::DemoPackageTest {
protected:
    explicit GuideRoad(int width) : DemoPackageTest(window(width)), windowWidth(width) {}

    void SetUp() override {
        DemoPackageTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useDemoClient());
        ASSERT_TRUE(wz::gameserver::Scenario::install(kDemoScenario, server, server.port()));
        ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
        RootLayer::getInstance()->setChooseRole(0);
        // The shared sheet the login screen leaves loaded (the dialogs' background).
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("public/public.plist");
    }
    void TearDown() override {
        leaveTheRun();
        DemoPackageTest::TearDown();
    }

    LoginResp* login() { return WzModelCenter::getSingleton()->getLoginInfo(); }
    std::string trace;  // the stops reached, for the failure messages
    const int windowWidth;
    float width() const { return static_cast<float>(windowWidth); }

    // Replies in flight are answered before the next look.
    void settle() {
        extension::CCHttpClient* http = extension::CCHttpClient::getInstance();
        for (int i = 0; i < 20 && http->pendingCount() > 0; ++i) {
            ASSERT_TRUE(http->waitForReady(http->pendingCount(), clienttest::kCap));
            driver.advanceFrames(1);
        }
    }
    NewbieguideLayer* overlay() { return topOverlay(); }
    CCSprite* dragHint() {
        FormationLayer* f = onStage<FormationLayer>();
        CCSprite* ring = f ? f->getHintRing() : nullptr;
        return shown(ring) ? ring : nullptr;
    }

    void start(Start how) {
        MainLayer* main = MainLayer::create();
        ASSERT_NE(main, nullptr);
        RootLayer::getInstance()->pushLayer(main, 5);
        driver.advanceFrames(1);
        if (how == Start::Hub) return;
        CCScene* scene = BattleSceneLayer::sharedBattleScene();
        BattleSceneLayer* battle = BattleSceneLayer::sharedBattleLayer();
        if (how == Start::Tutorial) {
            // As the login screen starts it for an account without a role.
            battle->startGuideBattle();
        } else {
            // As the hired-friend picker starts stage 1-1.
            scenes_scenes row = scenes_scenes::findStage(1, 1, 1);
            battle->initWithScenes(row, nullptr);
        }
        CCDirector::sharedDirector()->pushScene(scene);
        driver.advanceFrames(2);
        if (how == Start::Stage) {
            // The formation's start, pressed by the player (after the formation guide, or
            // without one).
            const CCRect go = formationStart()();
            ASSERT_GT(go.size.width, 0) << "the formation's start button";
            driver.tap(CCPoint(go.getMidX(), go.getMidY()));
        }
    }

    // No guide layer stands beside another.
    void checkOneOverlay(const char* name) {
        int count = 0;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (dynamic_cast<NewbieguideLayer*>(n)) ++count;
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        ASSERT_LE(count, 1) << name << ": " << count << " guide layers at once; " << trace;
    }
    // What moves while a fight runs: the bar's clock and every fighter's hit points, place,
    // death and whether it shows.
    static std::vector<float> fightNow() {
        std::vector<float> now;
        if (BattleSkillLayer* bar = onStage<BattleSkillLayer>())
            now.push_back(static_cast<float>(bar->getCountTime()));
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (auto* f = dynamic_cast<BattleFighter*>(n)) {
                now.push_back(f->life.hp);
                now.push_back(f->getPositionX());
                now.push_back(f->getPositionY());
                now.push_back(f->life.dead ? 1 : 0);
                now.push_back(f->isVisible() ? 1 : 0);
            }
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        return now;
    }
    // While a props-lesson step that pauses the fight is up, the fight stands still: from the
    // first sun step to the tap on the last (the taps hand one sun step to the next at once),
    // and under the prop step. `under` is the tag of the step up at the last look, 0 for none.
    void checkStandingStill(int& under, std::vector<float>& stood) {
        BattleSceneLayer* scene = BattleSceneLayer::existing();
        CCNode* g = scene ? scene->getGuideLayer() : nullptr;
        const int tag = g && (g->getTag() == kSunStepTag || g->getTag() == kPropStepTag) ? g->getTag() : 0;
        if (tag == 0 || tag != under) {
            under = tag;
            if (tag) stood = fightNow();
            return;
        }
        const std::vector<float> now = fightNow();
        std::string moved;
        for (size_t i = 0; i < std::max(now.size(), stood.size()); ++i)
            if (i >= now.size() || i >= stood.size() || now[i] != stood[i])
                moved += " [" + std::to_string(i) + "] " +
                         (i < stood.size() ? std::to_string(stood[i]) : std::string("-")) + " -> " +
                         (i < now.size() ? std::to_string(now[i]) : std::string("-"));
        ASSERT_EQ(moved, "") << "the fight moved under the guide step of tag " << tag
                             << " (the clock, then each fighter's hit points, x, y, death and showing); "
                             << trace;
    }
    static constexpr int kSunStepTag = 10;
    static constexpr int kPropStepTag = 100;
};

class GuideRunTest : public GuideRoad, public ::testing::WithParamInterface<Param> {
protected:
    GuideRunTest() : GuideRoad(GetParam().width) {}

    bool ended(const GuideRun& run, size_t reached) {
        // A run into a fight ends when the fight's scene has gone after its last stop.
        if (fights(run)) return reached == run.stops.size() && !BattleSceneLayer::existing();
        switch (run.start) {
            case Start::Hub:
                // A hub's guide lives in the root layer's guide slot until its script ends it.
                return !RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag);
            case Start::Formation:
                return !overlay() && !dragHint() && login()->characters().guidestatus() == run.endProgress;
            case Start::Stage:
            case Start::Tutorial:
                return !BattleSceneLayer::existing();
        }
        return false;
    }

    // Checks the stop the overlay has reached against the next one of the table.
    void arrive(const GuideRun& run, size_t index, NewbieguideLayer* g, CCSprite* hint) {
        trace += g ? "(" + std::to_string(g->getGuideId()) + "," + std::to_string(g->getStep()) + "," +
                         std::to_string(g->getSubStep()) + (g->isConversationMode() ? ",talk" : "") + ") "
                   : std::string("(drag) ");
        SCOPED_TRACE(trace);
        ASSERT_LT(index, run.stops.size()) << "a step beyond the table: guide " << (g ? g->getGuideId() : 14)
                                           << " step " << (g ? g->getStep() : -1);
        const Stop& stop = run.stops[index];
        std::string where = std::string(run.name) + " stop " + std::to_string(index);
        if (stop.kind == Kind::Drag) {
            ASSERT_NE(hint, nullptr) << where << ": the drag hint";
        } else {
            ASSERT_NE(g, nullptr) << where;
            where +=
                " (guide " + std::to_string(g->getGuideId()) + " step " + std::to_string(g->getStep()) + ")";
            EXPECT_EQ(g->getGuideId(), stop.guide) << where;
            if (stop.step >= 0) EXPECT_EQ(g->getStep(), stop.step) << where;
            if (stop.subStep >= 0) EXPECT_EQ(g->getSubStep(), stop.subStep) << where;
            const Kind kind = g->isConversationMode()      ? Kind::Talk
                              : g->letsEveryTouchThrough() ? Kind::Pass
                                                           : Kind::Point;
            EXPECT_EQ(static_cast<int>(kind), static_cast<int>(stop.kind)) << where;
        }
        if (stop.kind != Kind::Pass)
            EXPECT_TRUE(screenUp(running(), stop.screen)) << where << ": " << stop.screen;
        if (stop.control) {
            const CCPoint at = hint ? hint->getParent()->convertToWorldSpace(hint->getPosition())
                                    : g->convertToWorldSpace(g->getRing()->getPosition());
            const CCRect control = stop.control();
            EXPECT_GT(control.size.width, 0) << where << ": the control is missing";
            EXPECT_TRUE(control.containsPoint(at))
                << where << ": the ring at " << at.x << "," << at.y << ", the control from "
                << control.getMinX() << "," << control.getMinY() << " to " << control.getMaxX() << ","
                << control.getMaxY();
        }
    }
};

TEST_P(GuideRunTest, TappingWhereTheRingPointsPlaysTheGuideToItsEnd) {
    const GuideRun& run = GetParam().run;
    GameRandom::seed(GetParam().seed);
    prepare(run.progress, *login());
    login()->mutable_characters()->set_guidestatus(run.progress);
    ASSERT_NO_FATAL_FAILURE(start(run.start));

    size_t reached = 0;
    // Held, so that the next overlay cannot take its place in memory unnoticed.
    NewbieguideLayer* lastOverlay = nullptr;
    int lastGuide = -1;
    int lastStep = -1;
    int lastMode = -1;
    bool passTapped = false;
    int tapsHere = 0;  // taps on the ring of the stop reached last
    // The pausing guide step up at the last look, and how the fight stood when it came.
    int underStep = 0;
    std::vector<float> stood;
    constexpr double kLook = 0.1;        // seconds between two looks at the screen
    constexpr double kCapSeconds = 900;  // of play: far above any guide's length
    constexpr int kTapsOnOneRing = 4;    // a player tries a ring that often, then gives up
    const double began = driver.elapsedSeconds();
    // A player's tap, then the clock runs on at the player's pace.
    auto tap = [&](const CCPoint& at) {
        driver.tap(at);
        settle();
        driver.advanceSeconds(GetParam().pace);
    };
    while (driver.elapsedSeconds() - began < kCapSeconds && !ended(run, reached)) {
        ASSERT_NO_FATAL_FAILURE(settle());
        driver.advanceSeconds(kLook);
        ASSERT_NO_FATAL_FAILURE(checkOneOverlay(run.name));
        ASSERT_NO_FATAL_FAILURE(checkStandingStill(underStep, stood));
        if (CCSprite* hint = dragHint()) {
            ASSERT_NO_FATAL_FAILURE(arrive(run, reached++, nullptr, hint));
            CCNode* holeOne = onStage<FormationLayer>()->getPlayerCell(0);
            driver.drag(hint->getParent()->convertToWorldSpace(hint->getPosition()),
                        holeOne->getParent()->convertToWorldSpace(holeOne->getPosition()));
            driver.advanceSeconds(GetParam().pace);
            continue;
        }
        NewbieguideLayer* g = overlay();
        if (g) {
            ASSERT_FALSE(g->hasGivenUpWaiting()) << run.name << ": guide " << g->getGuideId() << " step "
                                                 << g->getStep() << " needed the give-up";
        }
        const bool pointing = g && !g->isConversationMode();
        // A stage's own talk (not the guide's) takes a touch anywhere.
        if ((!g || !pointing) && onStage<BattleGuideLayer>() && !(g && g->getTalkBox()->isVisible())) {
            tap(CCPoint(width() / 2, 320));
            continue;
        }
        if (!g) continue;
        const int mode = g->isConversationMode() ? 0 : g->letsEveryTouchThrough() ? 2 : 1;
        const bool ready = mode == 0 ? g->getTalkBox()->isVisible() : mode == 2 || g->getRing()->isVisible();
        if (!ready) continue;
        if (g != lastOverlay || g->getGuideId() != lastGuide || g->getStep() != lastStep ||
            mode != lastMode) {
            g->retain();
            if (lastOverlay) lastOverlay->release();
            lastOverlay = g;
            lastGuide = g->getGuideId();
            lastStep = g->getStep();
            lastMode = mode;
            passTapped = false;
            tapsHere = 0;
            ASSERT_NO_FATAL_FAILURE(arrive(run, reached++, g, nullptr));
        }
        SCOPED_TRACE(trace);
        if (mode == 0) {
            tap(CCPoint(width() / 2, 600));
        } else if (mode == 1) {
            ASSERT_LT(tapsHere++, kTapsOnOneRing)
                << run.name << ": guide " << g->getGuideId() << " step " << g->getStep()
                << ": the control under the ring takes no tap";
            BattleSkillLayer* bar = onStage<BattleSkillLayer>();
            const bool sunStep = g->getGuideId() == 5;
            const int sunBefore = bar ? bar->getSun() : 0;
            tap(g->convertToWorldSpace(g->getRing()->getPosition()));
            if (sunStep) {
                // The tap on a sun step's ring collects the sun under it.
                bar = onStage<BattleSkillLayer>();
                ASSERT_NE(bar, nullptr) << "the fight went on under the sun step and ended";
                EXPECT_GT(bar->getSun(), sunBefore) << "the tap on the sun step's ring collected no sun";
            }
        } else if (!passTapped && screenUp(running(), run.stops[reached - 1].screen)) {
            // The screen that waits for the touch is up: the player touches it.
            tap(CCPoint(width() / 2, 320));
            passTapped = true;
        }
    }
    if (lastOverlay) lastOverlay->release();
    ASSERT_NO_FATAL_FAILURE(settle());
    driver.advanceFrames(1);
    SCOPED_TRACE(trace);
    ASSERT_TRUE(ended(run, reached)) << run.name << ": the guide did not end; " << reached << " of "
                                     << run.stops.size() << " steps reached";
    EXPECT_EQ(reached, run.stops.size()) << run.name;
    EXPECT_EQ(login()->characters().guidestatus(), run.endProgress) << run.name;
    if (run.endScreen) {
        EXPECT_TRUE(screenUp(running(), run.endScreen)) << run.name << ": " << run.endScreen;
    }
    // The guide's own complaints: its art or lines missing, a control missing, the give-up.
    for (const std::string& line : logs) EXPECT_EQ(line.find("newbie guide: "), std::string::npos) << line;
}

// The demo's hub on the window: every control inside it, none over another.
class HubLayoutTest : public clienttest::DemoPackageTest, public ::testing::WithParamInterface<int> {
protected:
    HubLayoutTest() : DemoPackageTest(window(GetParam())) {}
    void TearDown() override {
        RootLayer::getInstance()->removeLayChild();
        driver.advanceFrames(1);
        DemoPackageTest::TearDown();
    }
};

TEST_P(HubLayoutTest, EveryControlLiesInsideTheWindowAndOverNoOther) {
    ASSERT_TRUE(wz::Settings::instance().loadFile(kDemoFolder + "/demo.ini"));
    ASSERT_NO_FATAL_FAILURE(useDemoResources());
    DatabaseHelper::getSingleton()->reopen();
    ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
    MainLayer* main = MainLayer::create();
    ASSERT_NE(main, nullptr);
    RootLayer::getInstance()->pushLayer(main, 5);
    driver.advanceFrames(1);
    std::vector<std::pair<int, CCRect>> controls;
    std::function<void(CCNode*)> walk = [&](CCNode* n) {
        if (dynamic_cast<CCControl*>(n) && shown(n)) controls.push_back({n->getTag(), box(n)});
        if (n->getChildrenCount() == 0) return;
        for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
    };
    walk(main->getHub()->getSceneRoot());
    ASSERT_GE(controls.size(), 14u) << "the hub's buttons";
    const CCRect window(0, 0, static_cast<float>(GetParam()), 640);
    for (size_t i = 0; i < controls.size(); ++i) {
        const CCRect& r = controls[i].second;
        EXPECT_TRUE(window.containsPoint(r.origin) && window.containsPoint(CCPoint(r.getMaxX(), r.getMaxY())))
            << "button " << controls[i].first << " from " << r.getMinX() << "," << r.getMinY() << " to "
            << r.getMaxX() << "," << r.getMaxY();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersectsRect(controls[j].second))
                << "buttons " << controls[i].first << " and " << controls[j].first << " overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, HubLayoutTest, ::testing::Values(960, 1136),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

// A run that reaches a fight plays it under this many seeds of the random source. The long
// roads from the summon and line-up guides reach the same first fight as the first-fight,
// formation and props-lesson runs, which play it under every seed; they play it under a few.
constexpr unsigned kFightSeeds = 20;
constexpr unsigned kLongRoadSeeds = 5;

unsigned seedsFor(const GuideRun& run) {
    if (!fights(run)) return 1;
    return run.progress == 2 || run.progress == 3 ? kLongRoadSeeds : kFightSeeds;
}

std::vector<Param> params(float pace) {
    std::vector<Param> all;
    for (int width : {960, 1136})
        for (const GuideRun& run : runs())
            for (unsigned seed = 1; seed <= seedsFor(run); ++seed) all.push_back({width, pace, run, seed});
    return all;
}

std::string paramName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(info.param.run.name) + "At" + std::to_string(info.param.width) + "Seed" +
           std::to_string(info.param.seed);
}

// After each tap the clock runs on half a second, and the whole table again with two.
// ---------------------------------------------------------------------------
// Guide 4 through the executable's pipe

// One node of a dump: its depth, its class, its line, whether it and every parent show, and
// its box in world points.
struct DumpNode {
    int depth = 0;
    std::string type;
    std::string line;
    bool shown = false;
    CCRect world;
};

std::vector<DumpNode> parseDump(const std::string& text) {
    std::vector<DumpNode> nodes;
    std::vector<bool> shownAt;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" world=(");
        const size_t start = line.find_first_not_of(' ');
        if (at == std::string::npos || start == std::string::npos) continue;
        DumpNode node;
        node.depth = static_cast<int>(start / 2);
        node.type = line.substr(start, line.find(' ', start) - start);
        node.line = line;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::sscanf(line.c_str() + at, " world=(%f,%f,%f,%f)", &x0, &y0, &x1, &y1);
        node.world = CCRect(x0, y0, x1 - x0, y1 - y0);
        shownAt.resize(static_cast<size_t>(node.depth));
        const bool visible = line.find(" visible=1 ") != std::string::npos;
        node.shown = visible;
        for (bool parent : shownAt) node.shown = node.shown && parent;
        shownAt.push_back(visible);
        nodes.push_back(node);
    }
    return nodes;
}

CCPoint centre(const CCRect& r) {
    return CCPoint(r.getMidX(), r.getMidY());
}

class GuidePipeTest : public e2echeck::ClientProcessTest {};

// A new player's first fight, as a program plays it through `wzclient --script -`: it logs in
// as the demo does, then reads each dump and taps only where the guide's ring points (the talks
// anywhere, the stage's own talk anywhere, the formation's hint dragged to hole 1), letting the
// clock run on half a second after each tap, from the hub through the props lesson and the
// results to the stage list. The seed makes the run one that can be replayed.
TEST_F(GuidePipeTest, TheFirstFightsGuidePlayedThroughThePipeEndsOnTheStageList) {
    constexpr int kSeed = 3;
    constexpr double kPace = 0.5;
    ASSERT_TRUE(wz::gameserver::Scenario::install(kDemoScenario, server, server.port()));
    ASSERT_TRUE(wz::gameserver::Scenario::install(kScenario, server, server.port()));
    ASSERT_TRUE(wz::gameserver::Scenario::install(kFirstFightScenario, server, server.port()));
    e2echeck::PipedClient client(
        {WZ_CLIENT_EXE, "--manual-clock", "--screen", "1136x640", "--resources", kDemoFolder + "/Resources",
         "--settings", kDemoFolder + "/demo.ini", "--writable", dir.str() + "/writable", "--script", "-"},
        {"WZ_SERVER_GATE_HOST=" + std::string(wz::gameserver::kLoopbackHost),
         "WZ_SERVER_GATE_PORT=" + std::to_string(server.port()), "WZ_DEBUG_SCENE_LOOKUPS=true",
         "WZ_DEBUG_RANDOM_SEED=" + std::to_string(kSeed)},
        dir.str() + "/client.log");
    ASSERT_TRUE(client.started());
    // The login as the demo's script does it: the server bar, its second row, the login button.
    client.send(
        "settle\nwait 1\ntap 568 146\nwait 0.5\ntap 568 290\nwait 0.5\ntap 568 80\nsettle\nwait 0.5\n"
        "echo logged in\n");
    ASSERT_NE(client.readUntil("logged in\n"), "") << clientLog();

    auto tap = [&](const CCPoint& at) {
        char line[96];
        std::snprintf(line, sizeof line, "tap %.1f %.1f\nsettle\nwait %g\n", at.x, at.y, kPace);
        client.send(line);
    };
    std::string trace;  // what the player did, for the failure messages
    bool fought = false;
    bool ended = false;
    constexpr int kLooks = 3000;  // 0.1 s each: far above the guide's length
    for (int look = 0; look < kLooks && !ended; ++look) {
        client.send("settle\nwait 0.1\ndump\n");
        const std::string dump = client.readUntil("\n---\n");
        ASSERT_NE(dump, "") << "the client stopped answering; " << trace << clientLog();
        const std::vector<DumpNode> nodes = parseDump(dump);
        auto up = [&](const char* type) {
            for (const DumpNode& n : nodes)
                if (n.type == type && n.shown) return true;
            return false;
        };
        bool battle = false;
        for (const DumpNode& n : nodes) battle = battle || n.type == "BattleSceneLayer";
        fought = fought || up("BattleSkillLayer");
        if (fought && !battle && up("WzPassLayer")) {
            ended = true;
            break;
        }
        // The guide on top: the last overlay in drawing order, its talk box and its ring.
        int guides = 0;
        const DumpNode* talkBox = nullptr;
        const DumpNode* ring = nullptr;
        const DumpNode* hint = nullptr;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].type != "NewbieguideLayer") continue;
            ++guides;
            talkBox = ring = nullptr;
            for (size_t k = i + 1; k < nodes.size() && nodes[k].depth > nodes[i].depth; ++k) {
                if (nodes[k].depth != nodes[i].depth + 1 || !nodes[k].shown) continue;
                if (nodes[k].line.find("texture=boot/boot_talk_bg.png") != std::string::npos)
                    talkBox = &nodes[k];
                if (nodes[k].line.find("frame=ydgx_") != std::string::npos) ring = &nodes[k];
            }
        }
        if (guides > 1) {
            std::string layers;
            for (const DumpNode& n : nodes)
                if (n.type == "NewbieguideLayer") layers += n.line + "\n";
            FAIL() << "seed " << kSeed << ": " << guides << " guide layers at once; " << trace << "\n"
                   << layers;
        }
        if (guides == 0) {
            // The formation guide's hint: its ring, outside any overlay.
            for (const DumpNode& n : nodes)
                if (n.shown && n.line.find("frame=ydgx_") != std::string::npos) hint = &n;
        }
        if (talkBox) {
            trace += "talk ";
            tap(CCPoint(568, 600));
        } else if (ring) {
            trace += "ring(" + std::to_string(static_cast<int>(ring->world.getMidX())) + "," +
                     std::to_string(static_cast<int>(ring->world.getMidY())) + ") ";
            tap(centre(ring->world));
        } else if (hint) {
            const DumpNode* holeOne = nullptr;
            for (const DumpNode& n : nodes)
                if (n.shown && n.line.find("frame=fight_cell.png") != std::string::npos &&
                    n.line.find(" tag=1 ") != std::string::npos)
                    holeOne = &n;
            ASSERT_NE(holeOne, nullptr) << "the formation's hole 1; " << dump;
            trace += "drag ";
            char line[128];
            const CCPoint from = centre(hint->world);
            const CCPoint to = centre(holeOne->world);
            std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f\nsettle\nwait %g\n", from.x, from.y,
                          to.x, to.y, kPace);
            client.send(line);
        } else if (up("BattleGuideLayer")) {
            trace += "stage-talk ";
            tap(CCPoint(568, 320));
        }
    }
    client.send("quit\n");
    EXPECT_EQ(client.wait(), 0);
    const std::string log = clientLog();
    ASSERT_TRUE(ended) << "seed " << kSeed << ": the player did not come back to the stage list; " << trace
                       << "\n"
                       << log;
    auto count = [&log](const std::string& text) {
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("battle scene: guide step 9\n"), 3)
        << "a sun step for each of the lesson's suns; " << trace;
    EXPECT_EQ(count("battle scene: guide step 11\n"), 1) << trace;
    EXPECT_EQ(count("battle scene: guide step 10\n"), 1) << trace;
    EXPECT_EQ(count("replaces the guide layer"), 0) << "no guide layer had to make room for another";
    // The suns, then the prop, then the fight won, then the results' step.
    const size_t prop = log.find("battle scene: guide step 11");
    const size_t won = log.find("battle scene: the fight ends, result 1");
    EXPECT_LT(log.rfind("battle scene: guide step 9"), prop);
    EXPECT_LT(prop, won);
    EXPECT_LT(won, log.find("battle scene: guide step 10"));
    std::vector<std::string> paths;
    for (const wz::gameserver::RecordedRequest& r : server.requests()) paths.push_back(r.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/meskw/scene/startFight"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/meskw/scene/endFight"), paths.end());
}

INSTANTIATE_TEST_SUITE_P(HalfASecond, GuideRunTest, ::testing::ValuesIn(params(0.5f)), paramName);
INSTANTIATE_TEST_SUITE_P(TwoSeconds, GuideRunTest, ::testing::ValuesIn(params(2.0f)), paramName);

// ---------------------------------------------------------------------------
// The new-function popup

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
    // A shown control button with this tag, in a panel with that tag, below `node`.
    static CCNode* button(CCNode* node, int panelTag, int tag) {
        if (!node) return nullptr;
        if (dynamic_cast<CCControlButton*>(node) && node->getTag() == tag && node->getParent() &&
            node->getParent()->getTag() == panelTag && shown(node))
            return node;
        if (node->getChildrenCount() == 0) return nullptr;
        for (CCObject* c : node->getChildren()->data())
            if (CCNode* found = button(static_cast<CCNode*>(c), panelTag, tag)) return found;
        return nullptr;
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
        if (CCNode* levelUp = button(finish, LevelUpPanel::kPanelTag, LevelUpPanel::kContinueTag)) {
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
