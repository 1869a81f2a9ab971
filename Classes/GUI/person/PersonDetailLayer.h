#pragma once
// The hero card: a floating panel over the current screen with one hero's server record
// (name, stars, texts, level and experience bar, fight power, stats with equipment
// bonuses, the skill line and icon) and its animated figure; the hero's voice plays as it
// opens. Opened from the hub it carries three growth buttons (upgrade, equipment,
// evolution) that open their screens and close the card; opened elsewhere it only shows.
// A touch that ends outside the card body closes it.
//
// It places itself in the root layer's tip container, so any RootLayer::removeTip closes it.
// The hero model it makes is handed to the growth screen a button opens, which owns it from
// then on; a card that opens nothing frees it. Main thread only.
#include "WzLayer.h"
#include "mesk.pb.h"

#include <memory>

class HeroModel;
class heros_heros;
namespace dragonBones {
class CCDragonBones;
}
namespace cocos2d {
namespace extension {
class CCControlButton;
}
}  // namespace cocos2d

class PersonDetailLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/person_detail.ccbi";
    static constexpr const char* kSheet = "person/person.plist";
    static constexpr int kTouchPriority = -129;
    static constexpr int kRootZ = 11;
    // Nodes of the card layout.
    enum Tag {
        kNameTag = 1,
        kQuoteTag = 2,
        kDescriptionTag = 3,
        kLevelTag = 4,
        kExpTag = 5,
        kExpBarHolderTag = 6,
        kHiddenTag = 7,
        kPowerTag = 8,
        kHpTag = 9,
        kAtkBonusTag = 10,
        kAtkTag = 11,
        kHpBonusTag = 12,
        kSpdTag = 13,
        kSpdBonusTag = 14,
        kSkillTextTag = 15,
        kSkillIconTag = 16,
        kBodyTag = 20
    };
    static constexpr float kButtonY = 74.3f;
    static constexpr const char* kTopFormTip = "当前进阶已达最高";

    // The hub's hero card with growth buttons, or the plain card. `row` is read during the
    // call only; `robot` is the hero's record (stored login, or a friend's hero). Already in
    // the tip container; null only when the layer cannot be made.
    static PersonDetailLayer* create(heros_heros* row, RobotF* robot, bool withButtons);
    PersonDetailLayer();
    ~PersonDetailLayer() override;
    bool initInfo(heros_heros* row, RobotF* robot, bool withButtons);

    void upgradeButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void evolutionButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void equipmentButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;

    // Rules of the card, without nodes.
    // The skill's damage number: (atk + bonus) x factor as an int, in single precision / 10000.
    static int skillDamage(int atk, int atkBonus, int factor);
    // The evolution button's frame: ready (level cap reached, the player's stage allowance
    // above the hero's stage, a next form) or not, in the normal or the top stage's look.
    static const char* evolutionFrame(int level, const heros_heros& row, int playerEvolveMax);
    // Whether every material pair of the hero's recipe is in the stored bag.
    static bool materialsHeld(int heroId);

    cocos2d::CCNode* getRoot() const { return root; }
    cocos2d::extension::CCControlButton* getUpgradeButton() const { return upgradeButton; }
    cocos2d::extension::CCControlButton* getEvolutionButton() const { return evolutionButton; }
    cocos2d::extension::CCControlButton* getEquipmentButton() const { return equipmentButton; }
    dragonBones::CCDragonBones* getFigure() const { return cardFigure; }
    HeroModel* getHeroModel() const { return heroModel.get(); }

private:
    void fill(heros_heros& row, RobotF* robot);
    void addButtons(heros_heros& row, RobotF* robot);
    void addFigure(heros_heros& row);
    // Hands the model to the screen and closes the card.
    template <typename Screen>
    void openGrowthScreen(int frameTag);

    cocos2d::CCNode* cardBody = nullptr;  // node of the layout
    cocos2d::CCNode* root = nullptr;      // child
    heros_heros* heroRow = nullptr;       // borrowed while the card is built
    RobotF* heroRobot = nullptr;          // borrowed while the card is built
    std::unique_ptr<HeroModel> heroModel;
    dragonBones::CCDragonBones* cardFigure = nullptr;  // child of root
    cocos2d::extension::CCControlButton* upgradeButton = nullptr;
    cocos2d::extension::CCControlButton* evolutionButton = nullptr;
    cocos2d::extension::CCControlButton* equipmentButton = nullptr;
};
