/*
 * Screens a start-rob reply and hands rob and challenge fights to the shared battle scene. robFits
 * should pass a reply before startRob gets it, because startRob does not repeat those checks. Both
 * start functions count and log the request first, then stop if a battle scene exists; otherwise
 * they fill the battle layer from a local copy of the reply and push its scene. The counters
 * therefore also include requests that were turned away.
 */
#include "FriendFight.h"

#include "BattleSceneLayer.h"
#include "CCDirector.h"
#include "WzModel.h"
#include "heros_heros.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"

namespace FriendFight {
namespace {
int started = 0;
int sosStarted = 0;

// A fight already on screen keeps it; a second battle scene would share its one layer.
bool battleSceneFree(const char* what) {
    if (!BattleSceneLayer::existing()) return true;
    cocos2d::CCLog("friends: a battle scene is still up; the %s is not started", what);
    return false;
}

constexpr const char* kRobAction = "social/startRob";
constexpr int kGridCells = 9;

// The defenders the fight can place: holes of the grid naming a hero the reply carries.
int defendersOnGrid(const StartRobResp& reply) {
    int placed = 0;
    // A zero is an empty hole and cells past the ninth are ignored. A formation of 0, 5, 7 whose
    // heroes 5 and 7 are both carried, but where only 5 has a game-data row, gives 1.
    for (int i = 0; i < reply.formation_size() && i < kGridCells; ++i) {
        const int id = reply.formation(i);
        if (id == 0) continue;
        for (const RobotF& r : reply.robots()) {
            // The grid names a hero by its own id, while robotid is the key of the game-data row.
            // The first hero with the id settles the cell, row or no row.
            if (r.robot().id() != id) continue;
            if (heros_heros::findDataById(r.robot().robotid())._id != kRecordNotFound) ++placed;
            break;
        }
    }
    return placed;
}
}  // namespace

bool robFits(const StartRobResp& reply, int sentCharId) {
    // Presence is tested first: an absent field would read as 0 and be reported as another
    // player's reply.
    if (!reply.has_friendcharid()) {
        WzModel::incompleteReply(kRobAction, "friendCharId", nullptr, 480, 320);
        return false;
    }
    if (reply.friendcharid() != sentCharId) {
        WzModel::otherRecordReply(kRobAction, "player", sentCharId, reply.friendcharid(), nullptr, 480, 320);
        return false;
    }
    if (defendersOnGrid(reply) == 0) {
        WzModel::incompleteReply(kRobAction, "defenders on the grid", nullptr, 480, 320);
        return false;
    }
    return true;
}

void startRob(const StartRobResp& reply) {
    ++started;
    cocos2d::CCLog("battle hand-over: rob of %d on map %d (%d heroes)", reply.friendcharid(), kRobMapId,
                   reply.robots_size());
    if (!battleSceneFree("rob fight")) return;
    cocos2d::CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* battle = BattleSceneLayer::sharedBattleLayer();
    if (!battle) return;
    // The battle side copies the reply; this copy only outlives the call.
    StartRobResp copy = reply;
    // The layer is filled before its scene is pushed, so the scene does not come up without its
    // fight.
    battle->initPVPWithScens(kRobMapId, &copy);
    cocos2d::CCDirector::sharedDirector()->pushScene(scene);
}

int robFightsStarted() {
    return started;
}

void startSos(int sosId, const GetNpcResp& reply) {
    ++sosStarted;
    cocos2d::CCLog("battle hand-over: challenge %d (%d opponents)", sosId, reply.robotxmlid_size());
    if (!battleSceneFree("challenge fight")) return;
    cocos2d::CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* battle = BattleSceneLayer::sharedBattleLayer();
    if (!battle) return;
    GetNpcResp copy = reply;
    battle->initSosWithScens(sosId, &copy);
    cocos2d::CCDirector::sharedDirector()->pushScene(scene);
}

int sosFightsStarted() {
    return sosStarted;
}

}  // namespace FriendFight
