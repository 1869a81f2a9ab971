#pragma once
// A new player's road through the guides on the demo client in this process: where each control
// a guide step names lies on the screen (world boxes read from the running scene), what the
// guides before a run leave behind, and the fixture that starts a run at the hub, the formation,
// a stage fight or the tutorial fight and makes the checks of every look.
#include "BattleFighter.h"
#include "BattleFightPort.h"
#include "BattleGuideLayer.h"
#include "BattleHeroLayer.h"
#include "BattleSceneLayer.h"
#include "BattleSkillLayer.h"
#include "CCNewHeroAniLayer.h"
#include "DatabaseHelper.h"
#include "DemoPackageSupport.h"
#include "GameRandom.h"
#include "FormationLayer.h"
#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "MainLayer.h"
#include "MainUILayer.h"
#include "NewbieguideLayer.h"
#include "NodeSearch.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace guiderun {

using namespace cocos2d;
using namespace cocos2d::extension;

inline const std::string kScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/guides/scenario";
inline const std::string kDemoScenario = std::string(WZ_SOURCE_DIR) + "/tools/demo/scenario";
// The first fight's guide as the guides before it leave a new player (over kScenario).
inline const std::string kFirstFightScenario = std::string(WZ_SOURCE_DIR) + "/tests/e2e/guides/firstfight";

// ---------------------------------------------------------------------------
// Finding what a step names

inline CCScene* running() {
    return CCDirector::sharedDirector()->getRunningScene();
}

template <typename T>
inline T* onStage() {
    return clienttest::findNode<T>(running());
}

using clienttest::panelButton;
using clienttest::shown;
using clienttest::window;

// A visible node of that class anywhere in the running scene.
inline bool screenUp(CCNode* node, const std::string& type) {
    if (!node || !node->isVisible()) return false;
    if (node->typeName() == type) return true;
    if (node->getChildrenCount() == 0) return false;
    for (CCObject* child : node->getChildren()->data())
        if (screenUp(static_cast<CCNode*>(child), type)) return true;
    return false;
}

// The last node of that class below `node` (depth first), or null.
inline CCNode* named(CCNode* node, const std::string& type) {
    if (!node) return nullptr;
    CCNode* found = node->typeName() == type ? node : nullptr;
    if (node->getChildrenCount() == 0) return found;
    for (CCObject* child : node->getChildren()->data())
        if (CCNode* f = named(static_cast<CCNode*>(child), type)) found = f;
    return found;
}

// The guide's overlay on top, anywhere in the running scene.
inline NewbieguideLayer* topOverlay() {
    return clienttest::lastNode<NewbieguideLayer>(running());
}

// A rect of the node's parent's space in world space.
inline CCRect toWorld(CCNode* parent, const CCRect& r) {
    if (!parent) return r;
    const CCPoint a = parent->convertToWorldSpace(r.origin);
    const CCPoint b = parent->convertToWorldSpace(CCPoint(r.getMaxX(), r.getMaxY()));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The node's box in world space; an empty rect for no node (or one that is not shown).
inline CCRect box(CCNode* node) {
    if (!shown(node)) return CCRect();
    return toWorld(node->getParent(), node->boundingBox());
}

inline CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// The direct child control of `parent` farthest right (or left).
inline CCNode* sideButton(CCNode* parent, bool right) {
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

inline CCNode* hubButton(int tag) {
    MainUILayer* hub = onStage<MainUILayer>();
    return hub ? child(hub->getSceneRoot(), tag) : nullptr;
}

// A table cell's box from its data source's size.
inline CCRect cellBox(CCTableView* table, unsigned idx) {
    CCTableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    if (!cell) return CCRect();
    const CCSize size = table->getDataSource()->tableCellSizeForIndex(table, idx);
    return toWorld(cell->getParent(),
                   CCRect(cell->getPositionX(), cell->getPositionY(), size.width, size.height));
}

using Box = std::function<CCRect()>;

inline Box hub(int tag) {
    return [tag] { return box(hubButton(tag)); };
}

inline Box summonFree() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(s->freeItem) : CCRect();
    };
}
inline Box summonFigure(int slot) {
    return [slot] {
        SummonLayer* s = onStage<SummonLayer>();
        if (!s || !s->heroFigures[slot]) return CCRect();
        return toWorld(s->background, SummonLayer::figureArea(s->heroFigures[slot]));
    };
}
inline Box summonBuy() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(child(s->detailRoot, SummonLayer::kBuyTag)) : CCRect();
    };
}
inline Box buyDialogOk() {
    return [] {
        WzConfirmDialog* d = onStage<WzConfirmDialog>();
        return d ? box(sideButton(d->getBackground(), true)) : CCRect();
    };
}
inline Box summonClose() {
    return [] {
        SummonLayer* s = onStage<SummonLayer>();
        return s ? box(s->closeButton) : CCRect();
    };
}

// The roster's carousel cell right of the centred one.
inline Box rosterNext() {
    return [] {
        PersonLayer* p = onStage<PersonLayer>();
        if (!p || p->selectedIndex < 0) return CCRect();
        const int e = static_cast<int>(p->winSize.width / 460);
        return cellBox(p->heroTable, static_cast<unsigned>(p->selectedIndex + e + 1));
    };
}
inline Box roster(CCControlButton* PersonLayer::*button) {
    return [button] {
        PersonLayer* p = onStage<PersonLayer>();
        return p ? box(p->*button) : CCRect();
    };
}
inline Box rosterClose() {
    return [] { return box(sideButton(onStage<PersonLayer>(), true)); };
}
// The exit button of a hero screen (the frame of the roster's growth screens).
template <typename Screen>
inline Box heroScreenExit() {
    return [] {
        Screen* s = onStage<Screen>();
        return s ? box(s->exitButton) : CCRect();
    };
}

inline Box mapChapter(int chapter) {
    return [chapter] {
        WzCampaignMapLayer* map = onStage<WzCampaignMapLayer>();
        return map ? box(child(map->getMapNode(), chapter)) : CCRect();
    };
}
inline Box mapSos() {
    return [] { return box(child(onStage<WzCampaignMapLayer>(), WzCampaignMapLayer::kSosTag)); };
}
inline Box mapRaid() {
    return [] {
        WzCampaignMapLayer* map = onStage<WzCampaignMapLayer>();
        return map ? box(child(map->getUiNode(), 8)) : CCRect();
    };
}
// The start button of the stage list's selected cell.
inline Box passStart() {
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
inline Box pickerRow(int row) {
    return [row] {
        WzInviteFriendLayer* picker = onStage<WzInviteFriendLayer>();
        if (!picker) return CCRect();
        CCTableView* table = picker->getTableView();
        return toWorld(table, CCRect(0, 435 - 104.0f * (row + 1), 960, 104));
    };
}

inline Box bag(int panel, int tag) {
    return [panel, tag] {
        WzBagLayer* b = onStage<WzBagLayer>();
        return b ? box(child(b->panel(panel), tag)) : CCRect();
    };
}
inline Box bagExit() {
    return [] {
        WzBagLayer* b = onStage<WzBagLayer>();
        return b ? box(child(b->sceneRoot(), 999)) : CCRect();
    };
}
// The grid's cell of the guide's fragment (the first composable one), or the first cell.
inline Box bagCell(bool fragment) {
    return [fragment] {
        WzBagLayer* b = onStage<WzBagLayer>();
        if (!b) return CCRect();
        const int index = fragment ? b->guideIndex() : 0;
        return index < 0 ? CCRect() : box(b->grid()->GetItemInCell(index));
    };
}

inline Box equipSlot(int tag) {
    return [tag] { return box(child(onStage<HeroEquipmentLayer>(), tag)); };
}
// The first piece of the equipment list: the first column of its first row, where a touch
// chooses it (columns are 100 wide from 12 inside the table).
inline Box equipListFirst() {
    return [] {
        HeroEquipmentLayer* e = onStage<HeroEquipmentLayer>();
        CCTableView* table = e ? e->getListTable() : nullptr;
        if (!table) return CCRect();
        const CCRect row = cellBox(table, 0);
        const float left = table->convertToWorldSpace(CCPointZero).x + 12;
        return CCRect(left, row.getMinY(), 100, row.size.height);
    };
}
inline Box equipListOk() {
    return [] {
        HeroEquipmentLayer* e = onStage<HeroEquipmentLayer>();
        return e ? box(child(e->getPanelFrame(), 2)) : CCRect();
    };
}

inline Box skillCard(unsigned card, int tag) {
    return [card, tag] {
        WzSkillLayer* s = onStage<WzSkillLayer>();
        auto* cell = s ? dynamic_cast<WzSkillCell*>(s->propTable->cellAtIndex(card)) : nullptr;
        return cell ? box(cell->node(tag)) : CCRect();
    };
}
inline Box popupUse() {
    return [] {
        WzBagDialog* d = onStage<WzBagDialog>();
        return d ? box(child(child(d->getRootNode(), WzBagDialog::kMaterialPanel), WzBagDialog::kUseTag))
                 : CCRect();
    };
}

inline Box robButton(int card) {
    return [card] {
        CCRobLayer* rob = onStage<CCRobLayer>();
        return rob ? box(child(child(rob->getSceneRoot(), card), 9)) : CCRect();
    };
}
inline Box sosKind(int tag) {
    return [tag] {
        SosLayer* s = onStage<SosLayer>();
        return s ? box(child(s->kindPanel(), tag)) : CCRect();
    };
}
inline Box sosHard(int tag) {
    return [tag] {
        SosLayer* s = onStage<SosLayer>();
        return s ? box(child(s->hardPanel(), tag)) : CCRect();
    };
}

inline Box upgradeItem(int tag) {
    return [tag] { return box(child(onStage<UpgradeLayer>(), tag)); };
}
inline Box evolutionSlot(int k) {
    return [k] { return box(child(onStage<HeroEvolutionLayer>(), k)); };
}
inline Box evolveButton() {
    return [] {
        HeroEvolutionLayer* e = onStage<HeroEvolutionLayer>();
        return e ? box(e->getEvolveButton()) : CCRect();
    };
}

inline Box formationStart() {
    return [] {
        FormationLayer* f = onStage<FormationLayer>();
        return f ? box(child(f->getSceneRoot(), FormationLayer::kStartTag)) : CCRect();
    };
}
inline Box formationHole(int cell) {
    return [cell] {
        FormationLayer* f = onStage<FormationLayer>();
        return f ? box(f->getPlayerCell(cell)) : CCRect();
    };
}
// The falling sun under the ring (the test checks the ring lies on one of them).
inline Box sunAt() {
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
inline Box propButton(int slot) {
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
inline Box resultsContinue() {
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

// Where a run starts: the hub; the formation screen of stage 1-1; the fight of stage 1-1
// (its formation's start tapped); the tutorial fight.
enum class Start { Hub, Formation, Stage, Tutorial };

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
inline void newPlayer(LoginResp& l, Team team) {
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

// What each run needs of the player beyond its progress value.
inline void prepare(int progress, LoginResp& l) {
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

// What the guide on top asks of the player: a touch on its talk, on its ring, or (the ring
// hidden) one the waiting screen takes.
enum Mode { kTalkMode = 0, kRingMode = 1, kPassMode = 2 };
inline int modeOf(NewbieguideLayer* g) {
    return g->isConversationMode() ? kTalkMode : g->letsEveryTouchThrough() ? kPassMode : kRingMode;
}
// Whether what the mode asks for shows yet (the talk box, the ring; a waiting screen always).
inline bool readyFor(NewbieguideLayer* g, int mode) {
    return mode == kTalkMode ? g->getTalkBox()->isVisible() : mode == kPassMode || g->getRing()->isVisible();
}

// The stop a player met last: its overlay, held so that the next one cannot take its place in
// memory unnoticed (let go with the stop), and the overlay's guide, step and mode then.
class LastStop {
public:
    LastStop() = default;
    LastStop(const LastStop&) = delete;
    LastStop& operator=(const LastStop&) = delete;
    ~LastStop() {
        if (overlay) overlay->release();
    }
    // True, and `g` the last stop, when it shows another stop than the last one.
    bool moveTo(NewbieguideLayer* g, int now) {
        if (g == overlay && g->getGuideId() == guide && g->getStep() == step && now == mode) return false;
        g->retain();
        if (overlay) overlay->release();
        overlay = g;
        guide = g->getGuideId();
        step = g->getStep();
        mode = now;
        return true;
    }
    int guide = -1;
    int step = -1;
    int mode = -1;

private:
    NewbieguideLayer* overlay = nullptr;
};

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

    // No guide layer stands beside another, and the guide flag is set exactly while one is up.
    void checkOneOverlay(const char* name) {
        int count = 0;
        std::function<void(CCNode*)> walk = [&](CCNode* n) {
            if (dynamic_cast<NewbieguideLayer*>(n)) ++count;
            if (n->getChildrenCount() == 0) return;
            for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
        };
        if (running()) walk(running());
        ASSERT_LE(count, 1) << name << ": " << count << " guide layers at once; " << trace;
        // The screens test the guide flag to count a guided tap or to end a guide: set with no
        // guide layer up, they act for a guide that is not there.
        const bool up = count > 0 || RootLayer::getInstance()->getChildByTag(RootLayer::kGuideTag);
        ASSERT_EQ(WzModelCenter::getSingleton()->guideEnabled, up)
            << name << ": the guide flag against " << (up ? "a guide layer up" : "no guide layer up") << "; "
            << trace;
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

}  // namespace guiderun
