/*
 * Builds the pre-fight screen from the fight type and data given to a create function, then lets
 * the player rearrange icons before the start request goes out. FormationGrid holds the robot ids
 * while the node tree holds the icons; init fills both and finishDrop changes both together, so
 * the two must stay in step. Start and back each send a request, and the battle scene is driven
 * from the reply handler, not from the button press. During the formation guide, guideStage gates
 * the touches and buttons: 1 accepts only the taught drag, 2 gives the buttons back. Stage energy,
 * balances and guide status are written to the cached LoginResp that the rest of the client reads.
 */
#include "FormationLayer.h"

#include "AnalyticsReporter.h"
#include "BattleReplies.h"
#include "BattleSceneLayer.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "ResultRouting.h"
#include "SceneFiles.h"
#include "SoundUtil.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "heros_heros.h"
#include "sceneNpcs_sceneNpcs.h"
#include "sosNpcs_sosNpcs.h"
#include "CCDirector.h"
#include "support/CCPointExtension.h"
#include "actions/CCActionInterval.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The fight type picks the lineup in init, goes out unchanged in the start request and is handed
// to ResultRouting on the way back, so renumbering these changes what is sent.
constexpr int kCampaign = 1;
constexpr int kChallenge = 2;
constexpr int kRaid = 3;
// Compared with the stage's round_total: a campaign stage of exactly two rounds gets the boss
// button and the boss figure, any other count gets neither.
constexpr int kBossRounds = 2;
// Added to the vertical middle of a cell, so an icon sits three points above the true centre.
constexpr float kIconRise = 3;
constexpr float kBossWidth = 320;
constexpr float kBossHeight = 432;
constexpr GLubyte kDragOpacity = 150;
// The formation guide's hint, design points.
constexpr float kHintX = 194;
constexpr float kHintY = 426;
constexpr float kGuideX = 480;
constexpr float kGuideY = 342;

// An icon of a hero row at a level; a missing row gives an icon of the empty record.
CCNode* battleIcon(int heroId, int level) {
    heros_heros hero = heros_heros::findDataById(heroId);
    return WzHeroSprite::createBattleHeroIcon(&hero, level);
}

}  // namespace

// Takes the type alone; the create functions fill in the remaining inputs before they call init,
// which already reads them.
FormationLayer::FormationLayer(int type) : fightType(type) {}

FormationLayer::~FormationLayer() = default;

// The stage record is copied, but the hired friend is kept as a bare pointer and must outlive this
// layer. A failed init deletes the layer and returns null. A good one comes back autoreleased, so
// the caller has to add it to a parent or retain it within the frame.
FormationLayer* FormationLayer::create(scenes_scenes& scene, RobotF* hired) {
    FormationLayer* layer = new FormationLayer(kCampaign);
    layer->sceneRecord = scene;
    layer->hiredFriend = hired;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The reply is copied, so the caller may drop its own. A null reply is accepted: npcReply then
// stays null, and that null is what the battle scene receives when the fight starts. The enemy
// lineup does not depend on it, since it is looked up by sosId.
FormationLayer* FormationLayer::createSOS(int id, GetNpcResp* npcs) {
    FormationLayer* layer = new FormationLayer(kChallenge);
    layer->sosId = id;
    if (npcs) {
        layer->npcReply = std::make_unique<GetNpcResp>(*npcs);
        // The challenge asked for is the fight's, also when the reply leaves its id out.
        if (npcs->has_sosid() && npcs->sosid() != id)
            CCLog("formation: the challenge reply names %d, challenge %d was asked for", npcs->sosid(), id);
        layer->npcReply->set_sosid(id);
    }
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Copies the raid reply. With a null one the enemy side stays empty, the name label keeps "NPC"
// and the start request carries 0 as the raided player's id.
FormationLayer* FormationLayer::createPVP(StartRobResp* rob) {
    FormationLayer* layer = new FormationLayer(kRaid);
    if (rob) layer->robReply = std::make_unique<StartRobResp>(*rob);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Read afresh from the cache at each call, because startBattleButtonCallBack changes the value
// while this screen is up. Without login data it is 0, which matches neither guide status used
// here.
int FormationLayer::guideStatus() const {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    return login ? login->characters().guidestatus() : 0;
}

// The order matters: touchPriority is set before the buttons take priorities from it, the cells
// are looked up before a lineup is placed in them, and the guide comes last because its drag needs
// the icons.
bool FormationLayer::init() {
    if (!WzLayer::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (WzMaskLayer* mask = WzMaskLayer::create()) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    sceneRoot = scenefiles::read(kSceneFile, this);
    if (sceneRoot) {
        // Everything under sceneRoot is therefore shifted by designOffset, which is why cellAt and
        // ccTouchBegan add the same offset to bounding boxes before comparing them with a touch.
        sceneRoot->setPosition(designOffset);
        addChild(sceneRoot);
    } else {
        // Without its scene file the screen still has its rules and a root to hang icons on.
        sceneRoot = CCNode::create();
        addChild(sceneRoot);
    }
    // One below the layer's own priority, -20 against -19. Cocos2d serves lower numbers first, so
    // a button sees the touch before this layer swallows it.
    backButton = scenefiles::button(sceneRoot, kBackTag, touchPriority - 1, this,
                                    cccontrol_selector(FormationLayer::cancelButtonCallBack));
    startButton = scenefiles::button(sceneRoot, kStartTag, touchPriority - 1, this,
                                     cccontrol_selector(FormationLayer::startBattleButtonCallBack));
    if (fightType == kCampaign && sceneRecord.round_total == kBossRounds) {
        bossButton = dynamic_cast<CCControlButton*>(sceneRoot->getChildByTag(kBossTag));
        if (bossButton) {
            // The frame is looked up first because createWithSpriteFrameName asserts on a name the
            // cache does not hold; without it the button keeps the look from the scene file.
            if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kBossFrame))
                bossButton->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrameName(kBossFrame),
                                                        CCControlStateNormal);
            bossButton->setTouchPriority(touchPriority - 1);
            bossButton->addTargetWithActionForControlEvents(
                this, cccontrol_selector(FormationLayer::otherButtonCallBack), CCControlEventTouchUpInside);
        }
        // 1 means the first round's lineup is showing, 2 the boss; 0 remains for fights that have
        // no boss view.
        bossView = 1;
    } else {
        sceneRoot->removeChildByTag(kBossTag, true);
    }
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    scenefiles::setText(sceneRoot->getChildByTag(kPlayerNameTag),
                        login ? login->characters().nickname() : "");
    scenefiles::setText(sceneRoot->getChildByTag(kEnemyNameTag), "NPC");
    // Both power labels start as placeholder words. showPowers replaces them later, though an
    // enemy total of 0 leaves the enemy's words standing.
    scenefiles::setText(sceneRoot->getChildByTag(kPlayerPowerTag), "玩家战斗力");
    scenefiles::setText(sceneRoot->getChildByTag(kEnemyPowerTag), "npc战斗力");
    area = sceneRoot->getChildByTag(kAreaTag);
    // Player cells carry tags 1 to 9 and enemy cells 10 to 18, so index 4 is tag 5 on the left and
    // tag 14 on the right. Tag 10 is also kIconTag, but player icons are children of their cell,
    // not of sceneRoot, so the lookups do not meet. A cell the scene lacks stays null, and the
    // users of these arrays test for that.
    for (int i = 0; i < FormationGrid::kCells; ++i) {
        playerCells[static_cast<size_t>(i)] = sceneRoot->getChildByTag(i + 1);
        enemyCells[static_cast<size_t>(i)] = sceneRoot->getChildByTag(kFirstEnemyTag + i);
    }
    if (fightType == kCampaign) {
        initEmbattleByData();
    } else if (fightType == kRaid) {
        initPVPEmbattleByData();
        if (robReply) scenefiles::setText(sceneRoot->getChildByTag(kEnemyNameTag), robReply->friendname());
    } else {
        initSOSEmbattleByData();
    }
    if (guideStatus() == kFormationGuide) {
        // Start and back stay dead until the taught drag succeeds or is skipped;
        // startFormationGuideFight turns them on again.
        setButtonsEnabled(false);
        guideStage = 1;
        if (NewbieguideLayer* guide = NewbieguideLayer::create(kFormationGuide, false, 0)) {
            addChild(guide);
            guide->setSunGuidePosition(kGuideX + designOffset.x, kGuideY + designOffset.y);
            // removeGuideLayer reads this tag to tell the opening talk from the later start
            // pointer, and shows the drag hint only after the talk.
            guide->setTag(kFormationGuide);
            guide->setCallBack(this, callfuncO_selector(FormationLayer::removeGuideLayer));
            guideLayer = guide;
        } else {
            // With no talk to wait for, the drag hint comes up at once; otherwise nothing would
            // lead on from stage 1 and the buttons would stay disabled.
            initFormationGuide();
        }
    }
    return true;
}

void FormationLayer::setButtonsEnabled(bool enabled) {
    for (CCControlButton* button : {backButton, startButton, bossButton})
        if (button) button->setEnabled(enabled);
}

// The hired friend is checked before the cached robots, so it wins if ids coincide. Id 0 marks an
// empty cell and gives null, and so does an empty robot list, even for the friend's id. The result
// is borrowed from the login cache or the battle scene and is not to be kept across changes to
// either.
RobotF* FormationLayer::getRecordIdByNetId(int robotId) {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (robotId == 0 || !login || login->robotfs_size() == 0) return nullptr;
    if (hiredFriend && hiredFriend->robot().id() == robotId) return hiredFriend;
    for (RobotF& robot : *login->mutable_robotfs())
        if (robot.robot().id() == robotId) return &robot;
    return nullptr;
}

// In the cell's own coordinates, since player icons are its children: a 100 by 100 cell gives (50,
// 53).
CCPoint FormationLayer::cellCentre(CCNode* cell) const {
    const CCSize size = cell->getContentSize();
    return CCPoint(size.width / 2, size.height / 2 + kIconRise);
}

// kIconTag is how cellAt and finishDrop later recognise an occupied cell, so an icon added under
// another tag could not be dragged or swapped.
void FormationLayer::putIcon(int cell, CCNode* icon) {
    CCNode* node = playerCells[static_cast<size_t>(cell)];
    if (!node || !icon) return;
    icon->setPosition(cellCentre(node));
    node->addChild(icon, 0, kIconTag);
}

// load must run before placeFriend, which takes the first cell the saved lineup left empty. The
// friend joins in campaign fights only, and its fight power then counts towards the player's total
// through getRecordIdByNetId. An id with no known robot keeps its place in the grid but adds no
// power and shows no icon.
void FormationLayer::initHeroIconByData() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    grid.load(*login);
    if (fightType == kCampaign && hiredFriend && hiredFriend->robot().robotid() != 0)
        friendCell = grid.placeFriend(hiredFriend->robot().id());
    for (int i = 0; i < FormationGrid::kCells; ++i) {
        const int id = grid.at(i);
        if (id == 0) continue;
        RobotF* robot = getRecordIdByNetId(id);
        if (!robot) continue;
        playerPower += robot->fightpower();
        putIcon(i, battleIcon(robot->robot().robotid(), robot->robot().level()));
    }
}

// A player total of 0 is printed as a number, while an enemy total of 0 leaves the label as init
// set it.
void FormationLayer::showPowers() {
    if (playerPower >= 0)
        scenefiles::setText(sceneRoot->getChildByTag(kPlayerPowerTag), scenefiles::number(playerPower));
    if (enemyPower != 0)
        scenefiles::setText(sceneRoot->getChildByTag(kEnemyPowerTag), scenefiles::number(enemyPower));
}

// Unlike a player icon, which sits inside its cell, an enemy icon replaces the cell under
// sceneRoot. A null node or icon leaves the cell as it was.
void FormationLayer::placeEnemy(int cell, int heroId, int level) {
    CCNode* node = enemyCells[static_cast<size_t>(cell)];
    CCNode* icon = battleIcon(heroId, level);
    if (!node || !icon) return;
    // Negating the horizontal scale mirrors the icon, so the enemy faces the player's side.
    icon->setScaleX(-icon->getScaleX());
    icon->setPosition(node->getPosition());
    // Position and tag are taken before removeChild, which may free the node. Keeping the tag lets
    // a later getChildByTag, such as the one for the boss cell, still find something at this
    // place.
    const int tag = node->getTag();
    sceneRoot->removeChild(node, true);
    sceneRoot->addChild(icon, 0, tag);
    // The array has to follow the swap, because otherButtonCallBack hides and shows the enemies
    // through it.
    enemyCells[static_cast<size_t>(cell)] = icon;
}

// Campaign enemies come from the stage's round 1 lineup, with the boss taken from round 2. Table
// positions count from 1, so a row with position 3 goes to index 2. If two rows share a position,
// the first one is shown and counted.
void FormationLayer::initEmbattleByData() {
    initHeroIconByData();
    const std::vector<sceneNpcs_sceneNpcs> first = sceneNpcs_sceneNpcs::lineup(sceneRecord.scene_id, 1);
    for (int i = 0; i < FormationGrid::kCells; ++i) {
        if (!enemyCells[static_cast<size_t>(i)]) continue;
        for (const sceneNpcs_sceneNpcs& row : first) {
            if (row.position != i + 1) continue;
            enemyPower +=
                FormationGrid::npcPower(heros_heros::findDataById(row.npc_hero_id), row.npc_hero_lv);
            placeEnemy(i, row.npc_hero_id, row.npc_hero_lv);
            break;
        }
    }
    // Tag 17 is enemy index 7, so this may find the icon placeEnemy has just put there; its
    // position is the same as the cell's. The boss is the first row of round 2 alone, and its
    // power joins the total shown on screen even while its figure is hidden.
    if (sceneRecord.round_total == kBossRounds && sceneRoot->getChildByTag(kBossCellTag)) {
        const std::vector<sceneNpcs_sceneNpcs> boss = sceneNpcs_sceneNpcs::lineup(sceneRecord.scene_id, 2);
        if (!boss.empty()) {
            const heros_heros hero = heros_heros::findDataById(boss.front().npc_hero_id);
            enemyPower += FormationGrid::npcPower(hero, boss.front().npc_hero_lv);
            const std::string name = hero._img_atk;
            // The hero's _img_atk names both files and the armature: a value of "abc" loads
            // effects/abc_skeleton.xml and effects/abc_texture.xml.
            bossFigure = dragonBones::CCDragonBones::create(
                "effects/" + name + "_skeleton.xml", "effects/" + name + "_texture.xml", name, name, "");
            if (bossFigure) {
                bossFigure->setContentSize(CCSize(kBossWidth, kBossHeight));
                bossFigure->setPosition(sceneRoot->getChildByTag(kBossCellTag)->getPosition());
                // Hidden until the boss button is pressed, to match bossView starting at 1.
                bossFigure->setVisible(false);
                sceneRoot->addChild(bossFigure);
            }
        }
    }
    showPowers();
}

// Same cell matching as the campaign, but the rows come from the challenge table by sosId and
// there is no boss view.
void FormationLayer::initSOSEmbattleByData() {
    initHeroIconByData();
    const std::vector<sosNpcs_sosNpcs> rows = sosNpcs_sosNpcs::lineup(sosId, 1);
    for (int i = 0; i < FormationGrid::kCells; ++i) {
        if (!enemyCells[static_cast<size_t>(i)]) continue;
        for (const sosNpcs_sosNpcs& row : rows) {
            if (row.position != i + 1) continue;
            enemyPower +=
                FormationGrid::npcPower(heros_heros::findDataById(row.npc_hero_id), row.npc_hero_lv);
            placeEnemy(i, row.npc_hero_id, row.npc_hero_lv);
            break;
        }
    }
    showPowers();
}

// The raided player's formation lists robot ids by cell, 0 for an empty one, with entries past the
// ninth ignored. Each id is matched against the reply's robots, and the power is the one the reply
// carries, not one worked out from the hero table.
void FormationLayer::initPVPEmbattleByData() {
    initHeroIconByData();
    if (robReply) {
        for (int i = 0; i < robReply->formation_size() && i < FormationGrid::kCells; ++i) {
            const int id = robReply->formation(i);
            if (id == 0 || !enemyCells[static_cast<size_t>(i)]) continue;
            for (const RobotF& robot : robReply->robots()) {
                if (robot.robot().id() != id) continue;
                enemyPower += robot.fightpower();
                placeEnemy(i, robot.robot().robotid(), robot.robot().level());
                break;
            }
        }
    }
    showPowers();
}

// Flips between the two views: from bossView 1 a press hides the lineup, shows the boss and sets
// 2, and the next press goes back. The button's picture names the view the next press leads to, so
// it shows the "others" frame while the boss is up.
void FormationLayer::otherButtonCallBack(CCObject*, unsigned int*) {
    const bool showBoss = bossView == 1;
    if (bossButton) {
        const char* frame = showBoss ? kOthersFrame : kBossFrame;
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame))
            bossButton->setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrameName(frame),
                                                    CCControlStateNormal);
    }
    for (CCNode* cell : enemyCells)
        if (cell) cell->setVisible(!showBoss);
    // A stage whose boss has no figure toggles only the lineup.
    if (bossFigure) {
        bossFigure->setVisible(showBoss);
        if (showBoss) bossFigure->gotoAndPlay("stand");
    }
    bossView = showBoss ? 2 : 1;
}

// Dragging.

int FormationLayer::cellAt(const CCPoint& world, bool needIcon) const {
    for (int i = 0; i < FormationGrid::kCells; ++i) {
        CCNode* cell = playerCells[static_cast<size_t>(i)];
        if (!cell) continue;
        CCRect box = cell->boundingBox();
        box.origin = ccpAdd(box.origin, designOffset);
        if (!box.containsPoint(world)) continue;
        if (needIcon && !cell->getChildByTag(kIconTag)) continue;
        return i;
    }
    return -1;
}

// Returns true on every path, so the layer claims even touches that start no drag and nothing
// beneath it reacts. A drag begins by noting the source cell and its icon; the grid itself stays
// untouched until finishDrop.
bool FormationLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    const CCPoint at = touch->getLocation();
    if (guideStage == 1) {
        // In guide stage 1 the ring is the only place that starts a drag. While the talk is still
        // up there is no ring yet, and touches are simply swallowed.
        if (!hintRing ||
            !hintRing->boundingBox().containsPoint(hintRing->getParent()->convertToNodeSpace(at)))
            return true;
        if (hintContainer) hintContainer->setVisible(false);
        // Index 1 is hole 2, the hero the guide teaches to move; finishDrop accepts only index 0
        // as its goal.
        CCNode* cell = playerCells[1];
        if (cell && cell->getChildByTag(kIconTag)) {
            dragSource = 1;
            cell->getParent()->reorderChild(cell, kDragZ);
            draggedIcon = cell->getChildByTag(kIconTag);
            dragging = true;
        }
        return true;
    }
    // When the scene has an area node, touches outside it are ignored; without one, the cells' own
    // boxes decide.
    if (area) {
        CCRect box = area->boundingBox();
        box.origin = ccpAdd(box.origin, designOffset);
        if (!box.containsPoint(at)) return true;
    }
    const int cell = cellAt(at, true);
    if (cell < 0) return true;
    dragSource = cell;
    CCNode* node = playerCells[static_cast<size_t>(cell)];
    // The icon is a child of its cell, so the whole cell must rise for the icon to draw over its
    // neighbours. The cell keeps this z afterwards; a later drag from another cell still ends up
    // on top, because reorderChild also makes that cell the newest at the same z.
    node->getParent()->reorderChild(node, kDragZ);
    draggedIcon = node->getChildByTag(kIconTag);
    dragging = true;
    return true;
}

void FormationLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!dragging || !draggedIcon) return;
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(draggedIcon)) {
        if (rgba->getOpacity() != kDragOpacity) rgba->setOpacity(kDragOpacity);
    }
    // The icon still belongs to its source cell during the drag, so the touch point is converted
    // into that cell's space.
    draggedIcon->setPosition(draggedIcon->getParent()->convertToNodeSpace(touch->getLocation()));
}

void FormationLayer::ccTouchCancelled(CCTouch* touch, CCEvent*) {
    if (!dragging || !draggedIcon) return;
    draggedIcon->setPosition(draggedIcon->getParent()->convertToNodeSpace(touch->getLocation()));
}

void FormationLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (!dragging) return;
    finishDrop(touch->getLocation());
}

// Grid first, then nodes: grid.drop decides between Back, Swap and Move, and the icons are moved
// to match. It relies on dragging being true, which guarantees a valid dragSource. The power
// totals need no update, as the same heroes remain in the lineup.
void FormationLayer::finishDrop(const CCPoint& world) {
    int target = cellAt(world, false);
    if (guideStage == 1 && target != 0) target = -1;  // the guide takes only cell 0
    CCNode* source = playerCells[static_cast<size_t>(dragSource)];
    CCNode* icon = draggedIcon;
    CCNode* targetNode = target >= 0 ? playerCells[static_cast<size_t>(target)] : nullptr;
    // Stays null when the icon is let go over its own cell, so the icon is not taken for another
    // hero to swap with.
    CCNode* other = targetNode && target != dragSource ? targetNode->getChildByTag(kIconTag) : nullptr;
    const FormationGrid::Drop drop = grid.drop(dragSource, target, other != nullptr);
    // friendCell follows the hired friend, dragged or displaced. With the friend in cell 2, moving
    // it to 5 gives 5; swapping the hero of cell 4 into cell 2 gives 4.
    if (friendCell == dragSource && drop != FormationGrid::Drop::Back) {
        friendCell = target;
    } else if (friendCell == target && drop == FormationGrid::Drop::Swap) {
        friendCell = dragSource;
    }
    // removeChild drops the parent's reference, which may be the last one. The extra reference
    // keeps the icon alive between its two parents, and the displaced icon is held the same way
    // below.
    icon->retain();
    if (drop == FormationGrid::Drop::Back) {
        icon->setPosition(cellCentre(source));
    } else {
        source->removeChild(icon, false);
        if (other) {
            other->retain();
            targetNode->removeChild(other, false);
            other->setPosition(cellCentre(source));
            source->addChild(other, 0, kIconTag);
            other->release();
        }
        icon->setPosition(cellCentre(targetNode));
        targetNode->addChild(icon, 0, kIconTag);
    }
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(icon)) rgba->setOpacity(255);
    icon->release();
    dragging = false;
    draggedIcon = nullptr;
    if (drop != FormationGrid::Drop::Back || guideStage != 1) dragSource = -1;
    if (guideStage != 1) return;
    // A failed guide drag brings the hint back so the player can try again; stage 1 and the
    // disabled buttons remain.
    if (drop == FormationGrid::Drop::Back) {
        if (hintContainer) hintContainer->setVisible(true);
        return;
    }
    if (hintContainer) hintContainer->removeFromParentAndCleanup(true);
    hintContainer = nullptr;
    // The ring is a child of the container just removed, so its pointer has to go with it;
    // ccTouchBegan reads a null ring as no hint.
    hintRing = nullptr;
    startFormationGuideFight();
}

// Reached after the taught drag or when there is nothing to drag. The pointer layer made here is
// not given the kFormationGuide tag, so closing it does not bring the drag hint back.
void FormationLayer::startFormationGuideFight() {
    guideStage = 2;
    setButtonsEnabled(true);
    if (!startButton) {
        CCLog("formation: no start button to guide to; the formation guide ends here");
        return;
    }
    if (NewbieguideLayer* guide = NewbieguideLayer::create(1, false, 3)) {
        // Added before the conversion below, because convertToNodeSpace works through the guide's
        // parents.
        addChild(guide);
        // The guide points at the control this stage asks for: start.
        const CCPoint start = guide->convertToNodeSpace(
            startButton->getParent()->convertToWorldSpace(startButton->getPosition()));
        guide->setSunGuidePosition(start.x, start.y);
        guide->setCallBack(this, callfuncO_selector(FormationLayer::removeGuideLayer));
        guideLayer = guide;
    }
}

// Registers as a targeted, swallowing delegate: once ccTouchBegan returns true, delegates with a
// higher priority number do not receive that touch.
void FormationLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// The formation guide.

void FormationLayer::removeGuideLayer(CCObject* guide) {
    // The tag is read before the removal, since the object passed in may be the very layer that is
    // about to be freed.
    const int tag = guide ? static_cast<CCNode*>(guide)->getTag() : 0;
    if (guideLayer) guideLayer->removeFromParentAndCleanup(true);
    guideLayer = nullptr;
    if (tag == kFormationGuide) initFormationGuide();
}

// Does nothing outside stage 1 or when a hint is already up, so a repeated call cannot stack a
// second one.
void FormationLayer::initFormationGuide() {
    if (guideStatus() != kFormationGuide || guideStage != 1 || hintContainer) return;
    CCNode* source = playerCells[1];
    if (!source || !source->getChildByTag(kIconTag) || !playerCells[0]) {
        // Nothing to drag, or nowhere to drop it: the guide goes on to the start.
        CCLog("formation: the guide's drag from hole 2 to hole 1 has nothing to move; skipped");
        startFormationGuideFight();
        return;
    }
    // Loaded before the ring's frame is looked up below, as that frame is expected in the shared
    // cache.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("boot/yindao.plist");
    hintContainer = CCNode::create();
    addChild(hintContainer);
    hintContainer->addChild(CCLayerColor::create(ccc4(0, 0, 0, 110)));
    // A fixed design point, not read from the cell. Since ccTouchBegan tests the ring's box and
    // then takes the icon of hole 2, a changed layout means changing these constants too.
    const CCPoint at(kHintX + designOffset.x, kHintY + designOffset.y);
    if (CCSprite* hand = CCSprite::create("boot/boot_hand.png")) {
        hand->setAnchorPoint(CCPoint(0, 1));
        hand->setPosition(at);
        // Half a second to move 100 points right, half a second of rest, half a second back: a
        // loop of 1.5 seconds. The closing nullptr ends the variadic argument list of
        // CCSequence::create.
        hand->runAction(CCRepeatForever::create(
            CCSequence::create(CCMoveBy::create(0.5f, CCPoint(100, 0)), CCDelayTime::create(0.5f),
                               CCMoveBy::create(0.5f, CCPoint(-100, 0)), nullptr)));
        hintContainer->addChild(hand, 14);
    }
    hintRing = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ydgx_1.png")
                   ? CCSprite::createWithSpriteFrameName("ydgx_1.png")
                   : nullptr;
    if (!hintRing) {
        // The ring's picture is missing: its place still takes the guided touch.
        hintRing = CCSprite::create();
        // An empty sprite has no size and would catch no touch. With 84 points a side, centred on
        // (194, 426), it covers x 152 to 236 and y 384 to 468 before designOffset.
        hintRing->setContentSize(CCSize(84, 84));
        hintRing->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    hintRing->setPosition(at);
    hintContainer->addChild(hintRing, 13);
}

// Start and back.

void FormationLayer::startBattleButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login || login->formationarr_size() == 0) return;
    // Moves the cached guide status from the formation step to the next lesson before sending. The
    // check after the request reads the new value, so a campaign start can post ClickGuideBack in
    // this same call.
    if (guideStatus() == kFormationGuide && guideStage == 2)
        login->mutable_characters()->set_guidestatus(kPropsLesson);
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->addLoading();
    // More than formatting: this also writes the arrangement into the cached formation and the
    // friend's cell into its Robot, so it has to run even if the text were not needed. The friend
    // is passed for campaign fights only.
    const std::string formation = grid.formationText(*login, fightType == kCampaign ? hiredFriend : nullptr);
    std::string body = "{}";
    // The id that names the fight depends on its type: the stage row's id, the raided player's
    // character id, or the challenge id.
    int p1 = 0;
    if (fightType == kCampaign) {
        p1 = sceneRecord.id;
        if (hiredFriend) body = "{hiredFriendCharId:" + std::to_string(hiredFriend->robot().charid()) + "}";
    } else if (fightType == kRaid) {
        p1 = robReply ? robReply->friendcharid() : 0;
    } else {
        p1 = sosId;
    }
    RequestCenter::getSingleton()->sendStartBattle(
        this, httpresponse_selector(FormationLayer::onHttpRequestStartBattle), "scene", "startFight", p1,
        fightType, body.c_str(), formation.c_str(), 0);
    if (fightType == kCampaign && guideStatus() == kPropsLesson &&
        WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack", nullptr);
}

// Ends in one of three ways: the fight starts, it is opened and withdrawn for want of a round
// length, or the reply is refused and the player stays here with the loading cover removed.
void FormationLayer::onHttpRequestStartBattle(CCHttpClient*, CCHttpResponse* response) {
    BattleSceneLayer* scene = BattleSceneLayer::existing();
    std::vector<char>* body = BattleReplies::body(response, scene);
    if (!body) return;
    StartFightResp reply;
    const float tipX = visibleOrigin.x + winSize.width / 2;
    const float tipY = visibleOrigin.y + winSize.height / 2;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, tipX, tipY);
    // Without a round length the clock would lose the fight a second later. The server has
    // opened the fight and charged for it all the same: what it carries is kept, and the
    // fight is withdrawn at once. Without its fight id there is no fight to withdraw: the
    // reply is a failure and the formation stays.
    if (ok && reply.countdown() <= 0 && !reply.has_fightid()) {
        WzModel::incompleteReply("startFight", "fightId", nullptr, tipX, tipY);
        ok = false;
    }
    if (ok && fightType == kCampaign) ok = startUsable(reply, tipX, tipY);
    const bool withoutClock = ok && reply.countdown() <= 0;
    if (withoutClock)
        CCLog("formation: the start reply has no positive countDown (%d); the fight is withdrawn",
              reply.countdown());
    // This screen is removed by the start operations below; what it needs afterwards is copied.
    const int type = fightType;
    const int chapter = sceneRecord.chapter;
    const int stageNumber = sceneRecord.stage;
    const int stageId = sceneRecord.id;
    const int challenge = sosId;
    const int raided = robReply ? robReply->friendcharid() : 0;
    // Starting the fight can remove this layer from the tree, and with it the npcReply and
    // robReply being passed in. The extra reference keeps them valid until release, which must
    // stay the last statement to touch the object.
    retain();
    if (ok) {
        if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) {
            Characters* c = login->mutable_characters();
            // Balances are copied only when the reply carries them; reading an absent field would
            // give its default and overwrite the cached amount.
            if (reply.has_energy()) c->set_energy(reply.energy());
            if (reply.has_robenergy()) c->set_robenergy(reply.robenergy());
            if (reply.has_usergold()) c->set_gold(reply.usergold());
            if (reply.has_userlancoin()) c->set_lancoin(reply.userlancoin());
        }
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", nullptr);
        // An attempt count of -1 is treated like an absent one, leaving the stored elite count
        // alone.
        if (type == kCampaign && reply.has_elitestagefighttimes() && reply.elitestagefighttimes() != -1)
            WzModelCenter::getSingleton()->setEliteTimesInfo(chapter, stageNumber,
                                                             reply.elitestagefighttimes());
        if (scene && withoutClock) {
            const int id = type == kCampaign ? stageId : type == kChallenge ? challenge : raided;
            scene->withdrawUnstarted(type, id, reply, WzModel::kUnreadableReplyTip);
        } else if (scene) {
            if (type == kCampaign) {
                scene->startBattle(&reply, hiredFriend);
            } else if (type == kChallenge) {
                scene->startBattleSOS(&reply, npcReply.get());
            } else {
                scene->startBattlePVP(&reply, robReply.get());
            }
        }
    } else if (scene) {
        scene->removeLoadingOther();
    }
    WzLoading::stopLoading();
    if (type == kCampaign) {
        wzplatform::AnalyticsReporter::shared().levelBegin(chapter, std::to_string(stageId));
    } else if (type == kChallenge) {
        wzplatform::AnalyticsReporter::shared().levelBegin(100, std::to_string(challenge));
    } else {
        wzplatform::AnalyticsReporter::shared().levelBegin(101, std::to_string(raided));
    }
    release();
}

// Checks run in order and a later gap replaces an earlier one, so a reply lacking both energy and
// userGold is reported as lacking userGold. A reply that names no friend passes the friend check;
// only a different name is refused.
bool FormationLayer::startUsable(const StartFightResp& reply, float x, float y) const {
    constexpr const char* kAction = "startFight";
    if (hiredFriend && reply.has_friendcharid() && reply.friendcharid() != hiredFriend->robot().charid()) {
        WzModel::otherRecordReply(kAction, "hired friend", hiredFriend->robot().charid(),
                                  reply.friendcharid(), nullptr, x, y);
        return false;
    }
    const char* missing = nullptr;
    if (sceneRecord.need_energy > 0 && !reply.has_energy()) missing = "energy";
    if (sceneRecord.type == scenes_scenes::kEliteType && !reply.has_elitestagefighttimes())
        missing = "eliteStageFightTimes";
    BattleSceneLayer* scene = BattleSceneLayer::existing();
    // 0 when nobody was hired or there is no battle scene to ask, so the balance checks apply to a
    // paid hire.
    const int currency = hiredFriend && scene ? scene->getHireCurrency() : 0;
    if (currency == GOLD && !reply.has_usergold()) missing = "userGold";
    if (currency == LAN_COIN && !reply.has_userlancoin()) missing = "userLancoin";
    if (!missing) return true;
    WzModel::incompleteReply(kAction, missing, nullptr, x, y);
    return false;
}

// Leaving waits for the reply; until it arrives the loading cover is up and the screen stays.
void FormationLayer::cancelButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->addLoading();
    RequestCenter::getSingleton()->sendQuitFormation(
        this, httpresponse_selector(FormationLayer::onHttpRequestQuitFormation), "user", "energyCD");
}

// Once there is a body the player leaves the battle scene, whether or not the reply is accepted;
// acceptance decides only if the energy counters are updated. The route is worked out first and
// posted last, after the scene has been popped.
void FormationLayer::onHttpRequestQuitFormation(CCHttpClient*, CCHttpResponse* response) {
    BattleSceneLayer* scene = BattleSceneLayer::existing();
    std::vector<char>* body = BattleReplies::body(response, scene);
    if (!body) return;
    ResultRouting::Fight fight;
    fight.fightType = fightType;
    fight.stageType = sceneRecord.type;
    fight.chapter = sceneRecord.chapter;
    fight.stage = sceneRecord.stage;
    fight.raidReply = robReply != nullptr;
    const ResultRouting::Route route = ResultRouting::withdraw(fight);
    // clearBattleScene may drop this layer, so it is held until the handler is done.
    retain();
    // The scene goes first, so that a refusal's prompt shows where the player lands.
    if (scene) {
        scene->removeLoadingOther();
        // popScene only schedules the change for the next frame and the director still holds the
        // running scene, so scene can be used on the next line.
        CCDirector::sharedDirector()->popScene();
        scene->clearBattleScene();
    }
    CharEnergyCDResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) {
            if (reply.has_energycounter()) login->set_energycounter(reply.energycounter());
            if (reply.has_robenergycounter()) login->set_robenergycounter(reply.robenergycounter());
        }
    }
    stopBGSound(true);
    playBGSound("bg/map_fight.mp3");
    ResultRouting::post(route);
    WzLoading::stopLoading();
    release();
}
