#pragma once
// What the battle scene, its bar and its results screen call on the battle layer of a fight
// (the engine's BattleHeroLayer), and the factory that makes one for a battle type: the
// engine's layer (BattleHeroFight) unless another factory is installed, as tests install a
// recording stand-in. The layer is a node of the scene's
// tree; the scene holds it through this interface without owning it.
#include "mesk.pb.h"
#include "props_props.h"
#include "scenes_scenes.h"

#include <functional>

namespace cocos2d {
class CCNode;
class CCObject;
}  // namespace cocos2d

class BattleMapLayer;
class BattleSceneDelegate;

class BattleFightPort {
public:
    virtual ~BattleFightPort() = default;
    // The layer itself, for adding, pausing and removing.
    virtual cocos2d::CCNode* fightNode() = 0;

    // Running the fight.
    virtual void startRoundBattle(float unused) = 0;
    virtual void startBattleBeforeSay() = 0;
    virtual void startSecondBossSayFinish() = 0;
    virtual void startBattleAfterSay() = 0;
    virtual void guidePauseAllChild() = 0;
    virtual void guideResumeAllChild() = 0;
    virtual void startFistRoundAttack(cocos2d::CCObject* guide) = 0;
    virtual void startSecondRoundAttack(cocos2d::CCObject* guide) = 0;
    virtual void timeOutHeroDeal() = 0;
    // The raid's reply kept by a raid fight, else null.
    virtual StartRobResp* getPvpResp() = 0;

    // Props, acting on the living fighters.
    virtual void propCatAttack(int power) = 0;
    virtual void propSheepSkill(int sleepMs) = 0;
    virtual void propTreat(int power) = 0;
    virtual void propWhistleSkill(props_props& row) = 0;

    // What a factory gets: the battle type (1 campaign, 2 challenge, 3 raid, 4 tutorial),
    // the replies of that type (borrowed for the call), the map layer and the scene to call.
    struct Request {
        int battleType = 0;
        StartFightResp* reply = nullptr;
        const scenes_scenes* scene = nullptr;
        RobotF* hiredFriend = nullptr;
        GetNpcResp* npcs = nullptr;
        StartRobResp* rob = nullptr;
        BattleMapLayer* map = nullptr;
        BattleSceneDelegate* delegate = nullptr;
    };
    // A new autoreleased layer, or null when it cannot be made.
    using Factory = std::function<BattleFightPort*(const Request& request)>;
    // An empty factory puts the engine's back.
    static void installFactory(Factory factory);
    static BattleFightPort* create(const Request& request);
};
