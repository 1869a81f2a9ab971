#pragma once
// The screen between choosing a fight and the fight: the player's lineup on a three-by-three
// grid, the enemy lineup and both sides' fight power. The player drags hero icons between
// cells; start sends "scene"/"startFight" with the arrangement and hands the fight to the
// battle scene on the reply; back sends "user"/"energyCD" and leaves the battle scene. Under
// guide status 14 it runs the formation step of the newbie guide.
//
// The battle scene's first child for the three server fights; owned by the node tree. The
// hired friend is the battle scene's copy (borrowed); the challenge and raid replies are
// copied. The lineup rules live in FormationGrid. Swallows every touch at -19, buttons -20.
#include "FormationGrid.h"
#include "WzLayer.h"
#include "mesk.pb.h"
#include "scenes_scenes.h"

#include <array>
#include <memory>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

namespace dragonBones {
class CCDragonBones;
}

class FormationLayer : public WzLayer {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr const char* kSceneFile = "ccb/fight.ccbi";
    static constexpr int kBackTag = 20;
    static constexpr int kStartTag = 21;
    static constexpr int kBossTag = 22;
    static constexpr int kPlayerNameTag = 24;
    static constexpr int kEnemyNameTag = 25;
    static constexpr int kPlayerPowerTag = 26;
    static constexpr int kEnemyPowerTag = 27;
    static constexpr int kAreaTag = 50;
    static constexpr int kFirstEnemyTag = 10;
    static constexpr int kBossCellTag = 17;
    static constexpr int kIconTag = 10;
    static constexpr int kDragZ = 5;
    static constexpr const char* kBossFrame = "lineup_boss_btn.png";
    static constexpr const char* kOthersFrame = "lineup_others_btn.png";
    static constexpr int kFormationGuide = 14;
    static constexpr int kPropsLesson = 5;

    static FormationLayer* create(scenes_scenes& scene, RobotF* hired);
    static FormationLayer* createSOS(int sosId, GetNpcResp* npcs);
    static FormationLayer* createPVP(StartRobResp* rob);
    ~FormationLayer() override;
    bool init() override;

    void cancelButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void startBattleButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void otherButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpRequestStartBattle(cocos2d::extension::CCHttpClient* client,
                                  cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestQuitFormation(cocos2d::extension::CCHttpClient* client,
                                    cocos2d::extension::CCHttpResponse* response);
    // The RobotF of a robot id: the hired friend's, the cached one, or null.
    RobotF* getRecordIdByNetId(int robotId);
    void initFormationGuide();
    void removeGuideLayer(cocos2d::CCObject* guide);

    const FormationGrid& getGrid() const { return grid; }
    int getPlayerPower() const { return playerPower; }
    int getEnemyPower() const { return enemyPower; }
    int getBossView() const { return bossView; }
    cocos2d::CCNode* getPlayerCell(int i) const { return playerCells[static_cast<size_t>(i)]; }
    cocos2d::CCNode* getEnemyCell(int i) const { return enemyCells[static_cast<size_t>(i)]; }
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    dragonBones::CCDragonBones* getBossFigure() const { return bossFigure; }
    int getFriendCell() const { return friendCell; }
    // The formation guide: its stage (0 none, 1 talk and drag, 2 start), its overlay and the
    // drag hint's ring (null when none shows).
    int getGuideStage() const { return guideStage; }
    cocos2d::CCNode* getGuideLayer() const { return guideLayer; }
    cocos2d::CCSprite* getHintRing() const { return hintRing; }
    // The challenge reply's copy, carrying the id of the challenge asked for; null otherwise.
    const GetNpcResp* getChallengeReply() const { return npcReply.get(); }

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

private:
    FormationLayer(int fightType);
    void initEmbattleByData();
    void initSOSEmbattleByData();
    void initPVPEmbattleByData();
    void initHeroIconByData();
    // The flipped icon of an enemy takes the place and tag of its cell.
    void placeEnemy(int cell, int heroId, int level);
    void showPowers();
    int cellAt(const cocos2d::CCPoint& world, bool needIcon) const;
    cocos2d::CCPoint cellCentre(cocos2d::CCNode* cell) const;
    void putIcon(int cell, cocos2d::CCNode* icon);
    void finishDrop(const cocos2d::CCPoint& world);
    void setButtonsEnabled(bool enabled);
    // Whether an accepted start reply of a campaign stage may be applied: the friend it names
    // is the one hired, and it carries what the start took (the stage's energy, the hire's
    // balance, an elite stage's attempts). Otherwise logged with the tip at (x, y).
    bool startUsable(const StartFightResp& reply, float x, float y) const;
    int guideStatus() const;
    // The formation guide's last stage: the buttons work and the guide points at start.
    void startFormationGuideFight();

    int fightType = 0;
    scenes_scenes sceneRecord;
    RobotF* hiredFriend = nullptr;  // the battle scene's copy
    std::unique_ptr<GetNpcResp> npcReply;
    std::unique_ptr<StartRobResp> robReply;
    int sosId = 0;
    FormationGrid grid;
    int friendCell = -1;
    int playerPower = 0;
    int enemyPower = 0;
    int bossView = 0;
    bool dragging = false;
    int dragSource = -1;
    int guideStage = 0;
    // Children, owned by the node tree.
    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::extension::CCControlButton* backButton = nullptr;
    cocos2d::extension::CCControlButton* startButton = nullptr;
    cocos2d::extension::CCControlButton* bossButton = nullptr;
    cocos2d::CCNode* area = nullptr;
    std::array<cocos2d::CCNode*, FormationGrid::kCells> playerCells{};
    std::array<cocos2d::CCNode*, FormationGrid::kCells> enemyCells{};
    dragonBones::CCDragonBones* bossFigure = nullptr;
    cocos2d::CCNode* draggedIcon = nullptr;
    cocos2d::CCNode* guideLayer = nullptr;
    cocos2d::CCNode* hintContainer = nullptr;
    cocos2d::CCSprite* hintRing = nullptr;
};
