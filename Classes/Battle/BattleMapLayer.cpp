/*
 * Turns one map row into the backdrop of a fight and into the two lists of points where the
 * fighters stand, then answers distance questions on those lists. Creation runs the base init
 * first, then fills the lists, then adds the picture; a missing picture or a short list is
 * reported but does not stop creation. Later queries only read the lists and leave the geometry to
 * BattleGrid, so the layer's own part is to choose which side's points are measured from and which
 * to.
 */
#include "BattleMapLayer.h"

#include "BattleGrid.h"
#include "CCDirector.h"
#include "missingart.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdio>
#include <string>

using namespace cocos2d;

BattleMapLayer* BattleMapLayer::create(maps_maps& row) {
    BattleMapLayer* layer = new BattleMapLayer(row);
    if (!layer->init()) {
        // Nothing else holds the layer before autorelease, so a plain delete is enough here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

BattleMapLayer::BattleMapLayer(const maps_maps& row) : mapRecord(row) {}

BattleMapLayer::~BattleMapLayer() {
    CCLog("析构 BattleMapLayer");
}

bool BattleMapLayer::init() {
    if (!WzLayer::init()) return false;
    // Set before touch is enabled, because registerWithTouchDispatcher reads this field when the
    // layer is registered.
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);
    setTouchEnabled(true);
    initMapData();
    initMap();
    return true;
}

void BattleMapLayer::initMapData() {
    // The lists are created once but the loops below append, so a second call would put the same
    // points behind the first set.
    if (!leftPoints) leftPoints = std::make_unique<std::vector<CCPoint>>();
    if (!rightPoints) rightPoints = std::make_unique<std::vector<CCPoint>>();
    for (const CCPoint& p : maps_maps::parsePoints(mapRecord.left_points))
        leftPoints->push_back(maps_maps::toScreen(p, winSize, visibleOrigin));
    for (const CCPoint& p : maps_maps::parsePoints(mapRecord.right_points))
        rightPoints->push_back(maps_maps::toScreen(p, winSize, visibleOrigin));
    if (leftPoints->size() < BattleGrid::kHolesPerSide || rightPoints->size() < BattleGrid::kHolesPerSide)
        CCLog("maps_maps %d: %zu left and %zu right points, nine expected; the missing holes stand nowhere",
              mapRecord.id, leftPoints->size(), rightPoints->size());
}

void BattleMapLayer::initMap() {
    std::string path = mapRecord.backgroundPath();
    if (missingart::known(path)) return;
    CCSprite* background = CCSprite::create(path.c_str());
    if (!background) {
        missingart::note(path, "BattleMapLayer", "the fight has no background");
        return;
    }
    background->setPosition(visibleCenter);
    addChild(background);
}

void BattleMapLayer::onEnter() {
    WzLayer::onEnter();
}

std::vector<int> BattleMapLayer::attackOrder(const char* trace, int pointIndex,
                                             const std::vector<CCPoint>& origins,
                                             const std::vector<CCPoint>& targets,
                                             const std::vector<int>& holes) const {
    // Starts as the caller's order, so a missing origin still yields every hole, only unsorted.
    std::vector<int> result = holes;
    CCPoint origin;
    // pointIndex counts from 0 and holes from 1: index 0 asks for hole 1, index 6 for hole 7.
    if (BattleGrid::pointOfHole(origins, pointIndex + 1, origin))
        result = BattleGrid::targetOrder(origin, targets, holes);
    else
        CCLog("maps_maps %d: no point %d to measure a target list from; list left in team order",
              mapRecord.id, pointIndex);
#ifndef NDEBUG
    std::printf("%s %d:", trace, pointIndex + 1);
    for (int hole : result) std::printf(" |%d", hole);
    std::printf("\n");
#else
    (void)trace;
#endif
    return result;
}

std::vector<int> BattleMapLayer::getLeftAttackTargetVector(int pointIndex,
                                                           const std::vector<int>& heroHoles) const {
    // The attacker is an NPC, so the origin comes from the right list and the candidates from the
    // left.
    return attackOrder("npc attack", pointIndex, *rightPoints, *leftPoints, heroHoles);
}

std::vector<int> BattleMapLayer::getRightAttackTargetVector(int pointIndex,
                                                            const std::vector<int>& npcHoles) const {
    return attackOrder("hero attack", pointIndex, *leftPoints, *rightPoints, npcHoles);
}

void BattleMapLayer::getLeftNearbyBYHole(int hole, int count, std::vector<int>& out) const {
    BattleGrid::nearbyHoles(*leftPoints, hole, count, out);
}

void BattleMapLayer::getRightNearbyByHole(int hole, int count, std::vector<int>& out) const {
    BattleGrid::nearbyHoles(*rightPoints, hole, count, out);
}

bool BattleMapLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // Refusing the touch here means the dispatcher sends this layer no move, end or cancel for it,
    // which is why those handlers are empty.
    return false;
}

void BattleMapLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void BattleMapLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void BattleMapLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattleMapLayer::registerWithTouchDispatcher() {
    // The last argument turns swallowing off, so touches go on to the delegates behind this one.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, false);
}
