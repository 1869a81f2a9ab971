#pragma once
// The skills screen: the player's battle props in four battle slots and a horizontal list of
// prop cards. Slots are arranged by dragging a slot onto another (move or swap) and by a
// card's battle button (into the first free slot, or out); the arrangement is a working copy
// (SkillSlots) until the save ("props"/"save", tag 1002) succeeds, when the arrangement sent
// is stored and the screen closes (a reply whose lists name another arrangement or props not
// stored is a failure). Back closes it and leaves the arrangement, saved or not, in the stored
// props.
//
// Each card (WzSkillCell) can upgrade its prop: the material button opens the item popup on
// the material, whose use button places it; the upgrade button sends "props"/"evolve" (tag
// 1001). A successful reply plays the card's effects and hands the change, captured then, to
// a PropUpgrade that applies it to the stored login one second later, also when the screen
// has closed meanwhile; a screen still there then rebuilds its list.
//
// Entry point: WzSkillLayer::create(), shown with RootLayer::addDialog(screen, true, true, 0,
// true) (HubScreens::openSkills). A framed dialog at priority 1. Main thread only.
#include "PropUpgrade.h"
#include "SkillSlots.h"
#include "WzLayer.h"
#include "WzSkillCell.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <memory>
#include <vector>

class items_items;
class props_props;
namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
class CCScale9Sprite;
}  // namespace extension
}  // namespace cocos2d

class WzSkillLayer : public WzLayer,
                     public cocos2d::extension::CCTableViewDataSource,
                     public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr const char* kSceneFile = "ccb/skill.ccbi";
    static constexpr int kTablePlaceTag = 10;
    static constexpr int kBackTag = 11;
    static constexpr int kSaveTag = 999;
    static constexpr int kFirstFrameTag = 100;
    static constexpr int kFirstPlaceTag = 105;
    static constexpr int kIconTag = 1;
    static constexpr int kUpgradeRequestTag = 1001;
    static constexpr int kSaveRequestTag = 1002;
    static constexpr const char* kSlotsFullTip = "技能栏已满";
    static constexpr const char* kLockedText = "玩家等级%d级解锁";
    static constexpr int kEffectTag = 1000;
    static constexpr float kCardWidth = 331;
    static constexpr float kCardHeight = 438;

    static WzSkillLayer* create();
    WzSkillLayer();
    ~WzSkillLayer() override;
    bool init() override;
    // Puts the props guide's card in place once the screen stands where it is shown.
    void onEnter() override;

    void updateSkillIcon();
    int getFreePos() const { return slots ? slots->freeSlot() : -1; }
    void onGoBattle(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    static props_props getpropsByID(int id);
    static items_items getItemItemInfo(int id);

    // Prop cards and their upgrade.
    void updateCell(WzSkillCell* card, unsigned char index);
    cocos2d::extension::CCScale9Sprite* getNoAddHeroBoxSprite(int itemId, int count);
    // One bag entry with status 0 holds at least `count` of the item.
    static bool isExistInBag(int itemId, int count);
    void onOpenM(cocos2d::CCObject* sender, unsigned int event);
    // The item popup's use button, with the count of the material the player holds.
    void onUpdateCell(int owned);
    void onUpdateM(WzSkillCell* card);
    void RefreshEatTouchButton(cocos2d::CCObject*);
    void onUpgrade(cocos2d::CCObject* sender, unsigned int event);
    void RefreshEffect(WzSkillCell* card);
    void spawnUpdateCell(cocos2d::CCNode* node);
    void RemoveNode(cocos2d::CCNode* node);
    // An accepted upgrade has reached the stored login: the working copy follows, the list is
    // rebuilt and no card is current.
    void onUpgradeAfterUpdateCell(const PropUpgrade::Change& change);
    // The card touched or acted on last, while the list shows it; null otherwise.
    WzSkillCell* currentCell() const;
    bool materialPlacedAt(int index) const;
    // Expires when the screen is destroyed.
    std::weak_ptr<void> lifetime() const { return aliveToken; }

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView*) override {}
    void scrollViewDidZoom(cocos2d::extension::CCScrollView*) override {}
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    cocos2d::CCNode* sceneRoot = nullptr;
    cocos2d::extension::CCTableView* propTable = nullptr;
    // Index in the list of the current card; -1 for none. Kept as an index: the list builds
    // new cards on every reload.
    int currentIndex = -1;
    std::unique_ptr<SkillSlots> slots;
    // The arrangement the save in flight sends; null when none is out.
    std::unique_ptr<SkillSlots> sentSlots;
    // Per list entry: the material has been placed on its card.
    std::vector<bool> materialFlags;
    // The new row of the last accepted upgrade until it lands; 0 for none.
    int upgradedPropId = 0;
    int draggedSlotTag = 0;

private:
    cocos2d::CCNode* frame(int slot) const;
    cocos2d::CCNode* place(int slot) const;
    void colourFrame(cocos2d::CCNode* frame, const cocos2d::ccColor3B& colour, int z);
    void upgradeReplied(cocos2d::extension::CCHttpResponse* response, std::vector<char>* body);
    static WzSkillCell* cardOf(cocos2d::CCNode* node);
    WzSkillCell* shownCard(int index) const;
    // While the props guide runs: the list scrolls so that the card it upgrades (the first one
    // that can be) has its material button under the guide's point, where the guide's later
    // points then fall on the same card; with no such card the guide ends.
    void placeGuidedCard();
    bool propsGuideRuns() const;

    // The card the props guide upgrades; -1 before it is chosen.
    int guidedIndex = -1;

    // Expires with the screen: accepted upgrades still landing check it.
    std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
};
