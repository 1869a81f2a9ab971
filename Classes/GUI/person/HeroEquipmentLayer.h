#pragma once
// Hero equipment: dresses one hero with up to five pieces (hat, clothes, shoes, weapon,
// others). A slot tap opens a list panel of the player's free pieces for that slot that the
// hero's level allows; the player picks one, sees its bonuses and confirms, and the screen
// sends "hero"/"equip" with the ids of the five pieces the hero is to wear. Nothing moves
// before the reply: a successful reply replaces the hero's record and the changed pieces in
// the stored login reply and the slots are rebuilt from it; a refused one, or one about
// another hero, kind or piece than the request moved, leaves both as they were. A worn piece
// is only ever replaced.
//
// A framed dialog (PersonBase), modal at -19; the slot buttons, the panel's buttons and its
// table at -20. The list panel lives in the root layer's tip container and closes with the
// screen. The hero model is borrowed from the opener (or adopted from the hero card). A reply
// after the screen has closed still reaches the stored login; only the screen is left alone.
// Main thread only.
#include "PersonBase.h"
#include "equips_equips.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "mesk.pb.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class HeroModel;
class WzHeroInfo;
namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class HeroEquipmentLayer : public PersonBase,
                           public cocos2d::extension::CCTableViewDataSource,
                           public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr int kSlots = 5;
    static constexpr const char* kPanelScene = "ccb/changeequip.ccbi";
    // Nodes of the list panel's frame (node 1 of the panel root).
    enum PanelTag {
        kFrameTag = 1,
        kCancelTag = 1,
        kEquipTag = 2,
        kHpTag = 3,
        kAtkTag = 4,
        kSpdTag = 5,
        kNameTag = 6
    };
    static constexpr float kTableX = 30;
    static constexpr float kTableY = 230;
    static constexpr float kTableWidth = 450;
    static constexpr float kTableHeight = 339;
    static constexpr float kCellWidth = 300;
    static constexpr float kCellHeight = 110;
    static constexpr const char* kNoMatchTip = "无匹配的装备";
    static constexpr const char* kChooseTip = "请选择一件装备";

    static HeroEquipmentLayer* create(HeroModel* hero);
    explicit HeroEquipmentLayer(HeroModel* hero);
    ~HeroEquipmentLayer() override;
    bool init() override;
    // The panel lives outside the screen: it goes when the screen goes.
    void onExit() override;

    void initEquipsData();
    void initWeapon();
    void initWeaponList();
    void setEquipInfo(bool hide);

    void touchWeaponButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void selectWeaponCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void CancleWeaponCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpRequestChangeEquip(cocos2d::extension::CCHttpClient* client,
                                  cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    // The body of an equip request: the five worn ids in slot order, 0 for an empty slot.
    static std::string equipBody(const std::array<int, kSlots>& wornIds);

    // What the screen holds (tests).
    const std::vector<equips_equips>& candidates(int slot) const { return candidateLists[slot]; }
    int wornId(int slot) const { return wornIds[slot]; }
    const equips_equips* wornRow(int slot) const { return wornRows[slot].get(); }
    HeroModel* getHero() const { return hero; }
    cocos2d::CCNode* getListPanel() const { return listPanel; }
    cocos2d::extension::CCTableView* getListTable() const { return listTable; }
    cocos2d::CCNode* getPanelFrame() const { return panelFrame; }
    int getSelectedIndex() const { return selectedIndex; }
    int getCurrentSlot() const { return currentSlot; }
    cocos2d::CCSprite* getSelectionMarker() const { return selectionMarker; }

private:
    void closePanel();
    // Whether a piece of an equip reply is one the request moved: a stored piece of the same
    // kind, now on the hero when the request put it on, free when the request took it off the
    // hero. The tip otherwise.
    bool pieceFits(const Equip& piece, const LoginResp& login) const;
    const Equip* ownedPiece(int id) const;

    static const char* const kSlotImages[kSlots];
    static const char* const kSlotImagesLit[kSlots];
    HeroModel* hero = nullptr;             // borrowed
    cocos2d::CCNode* listPanel = nullptr;  // in the tip container while open
    cocos2d::extension::CCTableView* listTable = nullptr;
    WzHeroInfo* infoPanel = nullptr;  // child
    int touchedRow = -1;
    std::array<std::vector<equips_equips>, kSlots> candidateLists;
    std::array<std::unique_ptr<equips_equips>, kSlots> wornRows;
    std::array<int, kSlots> wornIds{};
    int currentSlot = -1;
    int selectedIndex = -1;
    std::vector<equips_equips>* currentList = nullptr;
    cocos2d::CCSprite* selectionMarker = nullptr;
    cocos2d::CCNode* panelFrame = nullptr;
    cocos2d::extension::CCTableViewCell* touchedCell = nullptr;
    bool equipping = false;
    int sentRobotId = 0;                   // the hero the request in flight dresses
    std::array<int, kSlots> sentPieces{};  // the Equip ids it is to wear, by slot
};
