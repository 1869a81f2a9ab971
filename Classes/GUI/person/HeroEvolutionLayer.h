#pragma once
// Hero evolution: the hero in its present form beside a preview of its next form, the
// recipe's material slots, the gold cost and the evolve button. Each slot box opens the
// item popup on its material; using the item there fills the box (nothing is sent). The
// evolve button checks, in order, the hero's level, the gold, the filled boxes against the
// recipe and the player level's stage allowance, then sends "hero"/"evolve"; the reply
// replaces the hero's record, takes the gold, sets the counts of the stacks it names, plays
// the evolution effects, opens the reveal of the new form and rebuilds the screen for the
// following form. A reply is an evolution only with the hero sent in its next form, its cost
// and its used stacks (stored stacks of the recipe's materials, told apart by id); any other
// is a failure with the tip. A hero whose recipe row is missing is refused locally.
//
// A framed dialog (PersonBase), modal at -10, its buttons at -11. Observes
// "RefreshEatButton" from the item popup. The hero model is borrowed from the opener (or
// adopted from the hero card). A reply after the screen has closed still reaches the stored
// login (the hero, the gold, the items); only the screen and its model are left alone.
// Main thread only.
#include "PersonBase.h"
#include "heroEvolves_heroEvolves.h"
#include "mesk.pb.h"

#include <array>
#include <string>
#include <vector>

class HeroModel;
class WzHeroInfo;
class WzHeroSprite;
namespace cocos2d {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
class CCScale9Sprite;
}  // namespace extension
}  // namespace cocos2d

class HeroEvolutionLayer : public PersonBase {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kMaxSlots = 6;
    static constexpr int kCurrentPanelTag = 100;
    static constexpr int kNextPanelTag = 101;
    static constexpr int kCurrentTipTag = 102;
    static constexpr int kNextTipTag = 103;
    static constexpr int kTopStage = 9;
    static constexpr float kRevealDelay = 1.2f;
    static constexpr const char* kLevelTip = "达到%d级可进阶";
    static constexpr const char* kGoldTip = "金币不足，无法进阶";
    static constexpr const char* kSlotsTip = "进阶条件不足";
    static constexpr const char* kPlayerLevelTip = "需要玩家等级达到%d";
    static constexpr const char* kStagesTip = "强化等级已满";

    // What the evolve button is checked against.
    struct Facts {
        bool hasRecipe = false;
        int level = 0;
        int levelCap = 0;
        int gold = 0;
        int cost = 0;
        int placed = 0;
        int slots = 0;
        int stage = 0;
        int playerEvolveMax = 0;
    };

    static HeroEvolutionLayer* create(HeroModel* hero);
    explicit HeroEvolutionLayer(HeroModel* hero);
    ~HeroEvolutionLayer() override;
    bool init() override;
    void initDownButton();
    void initEvolutionHeroInfo();

    void evolutionButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpEvoHeroCallBack(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);
    // A used stack of the reply into the stored bag: the stack with the entry's id takes its
    // count, or goes at 0 (the last stack taking its place).
    void changeItemInBag(const CharBag& item);
    // Whether every used stack of an evolution reply is one the evolution can have used: a
    // stored stack (by id) of one of `materials`, of the item the entry names, with the count
    // it is left with. The first that is not is logged and given the tip.
    static bool usedStacksFit(const google::protobuf::RepeatedPtrField<CharBag>& used,
                              const std::vector<int>& materials);
    void RefreshEvolutionAni();
    void RefreshEffect(int slot);
    void RemoveNode(cocos2d::CCNode* node);
    void RemoveNodeThenAni(cocos2d::CCNode* node);

    // Material slots.
    void initEatButton();
    void touchEatHeroItemButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void UserCallBtnCall(int count);
    void RefreshEatTouchButton(cocos2d::CCObject* object);
    void setEatButton();
    cocos2d::extension::CCScale9Sprite* getNoAddHeroBoxSprite(int itemId, int count);
    cocos2d::extension::CCScale9Sprite* getItemBoxSprite(int itemId, int count);
    static bool isHaveInBag(int itemId, int count);

    // The refusal tip, in the order of the checks, or "" to send.
    static std::string checkEvolve(const Facts& facts);
    // Fight power of the preview: (int)((float)(atk + hp / 10) + (float)spd / 0.6f).
    static int previewPower(int atk, int hp, int spd);
    // The button's idle look for a stage.
    static const char* idleFrame(int stage);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // What the screen holds (tests).
    HeroModel* getHero() const { return hero; }
    const heroEvolves_heroEvolves& getRecipe() const { return recipe; }
    bool hasRecipe() const { return recipe._id != kRecordNotFound && recipe._id != 0; }
    // The filled boxes; never above the recipe's slot count.
    int getPlacedCount() const;
    int getSelectedSlot() const { return selectedSlot; }
    cocos2d::extension::CCControlButton* getEvolveButton() const { return evolveButton; }
    cocos2d::CCLabelTTF* getCostLabel() const { return costLabel; }
    WzHeroSprite* getCurrentFigure() const { return currentFigure; }
    WzHeroSprite* getNextFigure() const { return nextFigure; }
    cocos2d::CCNode* getNextPanel() const { return nextPanel; }
    int slotCount() const;
    // Whether slot k (0 to 5) holds its material.
    bool slotFilled(int k) const { return k >= 0 && k < kMaxSlots && filled[k]; }

private:
    heroEvolves_heroEvolves::ItemSlot slotAt(int k) const;
    cocos2d::extension::CCScale9Sprite* boxFace(int itemId, int count, bool empty);
    void placeBox(int k, bool empty);
    void showEvolveLookIfReady();
    cocos2d::CCRect skillIconRect(cocos2d::CCNode* panel) const;
    void showSkillTip(int tag, const cocos2d::CCRect& at, const std::string& text);

    HeroModel* hero = nullptr;  // borrowed
    heroEvolves_heroEvolves recipe;
    cocos2d::CCLabelTTF* costLabel = nullptr;  // child of the gold icon
    cocos2d::extension::CCControlButton* evolveButton = nullptr;
    cocos2d::CCSprite* arrow = nullptr;
    WzHeroInfo* currentPanel = nullptr;
    cocos2d::CCNode* nextPanel = nullptr;
    WzHeroSprite* currentFigure = nullptr;
    WzHeroSprite* nextFigure = nullptr;
    int selectedSlot = -1;
    int sentRobotId = 0;             // the hero the evolution in flight names
    int sentNextForm = 0;            // the form it is to take (heros_heros id)
    std::vector<int> sentMaterials;  // the item ids its recipe uses
    cocos2d::extension::CCControlButton* currentSlotBox = nullptr;
    std::array<bool, kMaxSlots> filled{};
};
