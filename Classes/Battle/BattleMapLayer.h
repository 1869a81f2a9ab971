#pragma once
// The background of a fight and the keeper of both sides' standing points: hole h of a side
// stands at entry h − 1 of its list (heroes left, NPCs right; the boss at right entry 7). The
// battle scene creates it from a maps_maps row before the battle layer, which places the
// fighters on these points and asks for their target lists. Never claims a touch. Main thread.
#include "WzLayer.h"
#include "maps_maps.h"

#include <memory>
#include <vector>

class BattleMapLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -9;

    // Copies the row; null when init fails.
    static BattleMapLayer* create(maps_maps& row);
    ~BattleMapLayer() override;

    bool init() override;
    // Both point lists from the row, moved by the window's margin around the 960 × 640 design.
    void initMapData();
    // The background "fight/maps/<file>" at the visible centre; none when it cannot be loaded.
    void initMap();
    void onEnter() override;

    // The lists themselves; entry = hole − 1.
    std::vector<cocos2d::CCPoint>* getLeftMapPoints() { return leftPoints.get(); }
    std::vector<cocos2d::CCPoint>* getRightMapPoints() { return rightPoints.get(); }

    // The given hero holes nearest first as seen from right entry `pointIndex` (an NPC's
    // point); the NPCs' and the boss's target lists. An entry that is not there leaves the
    // holes in the given order (logged).
    std::vector<int> getLeftAttackTargetVector(int pointIndex, const std::vector<int>& heroHoles) const;
    // The mirror: NPC holes nearest first from left entry `pointIndex`; the heroes' lists.
    std::vector<int> getRightAttackTargetVector(int pointIndex, const std::vector<int>& npcHoles) const;
    // Append the `count` holes of a side nearest to `hole` (BattleGrid::nearbyHoles).
    void getLeftNearbyBYHole(int hole, int count, std::vector<int>& out) const;
    void getRightNearbyByHole(int hole, int count, std::vector<int>& out) const;

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    maps_maps mapRecord;

private:
    explicit BattleMapLayer(const maps_maps& row);
    std::vector<int> attackOrder(const char* trace, int pointIndex,
                                 const std::vector<cocos2d::CCPoint>& origins,
                                 const std::vector<cocos2d::CCPoint>& targets,
                                 const std::vector<int>& holes) const;

    std::unique_ptr<std::vector<cocos2d::CCPoint>> leftPoints;
    std::unique_ptr<std::vector<cocos2d::CCPoint>> rightPoints;
};
