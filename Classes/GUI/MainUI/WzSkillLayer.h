#pragma once
// The skills screen: the player's battle props in four battle slots and a horizontal list of
// prop cards. Slots are arranged by dragging a slot onto another (move or swap) and by a
// card's battle button (into the first free slot, or out); the arrangement is a working copy
// (SkillSlots) until the save ("props"/"save", tag 1002) succeeds, when the reply's lists are
// applied to the stored props and the screen closes. Back closes it and drops the edits.
//
// Entry point: WzSkillLayer::create(), shown with RootLayer::addDialog(screen, true, true, 0,
// true) (HubScreens::openSkills). A framed dialog at priority 1. Main thread only.
#include "SkillSlots.h"
#include "WzLayer.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <memory>

class props_props;
namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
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
    static constexpr int kBattleButtonTag = 100;
    static constexpr int kBattleMarkTag = 101;
    static constexpr int kSaveRequestTag = 1002;
    static constexpr const char* kSlotsFullTip = "技能栏已满";

    static WzSkillLayer* create();
    WzSkillLayer();
    ~WzSkillLayer() override;
    bool init() override;

    void updateSkillIcon();
    int getFreePos() const { return slots ? slots->freeSlot() : -1; }
    void onGoBattle(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    static props_props getpropsByID(int id);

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
    cocos2d::extension::CCTableViewCell* currentCell = nullptr;
    std::unique_ptr<SkillSlots> slots;
    int draggedSlotTag = 0;

private:
    cocos2d::CCNode* frame(int slot) const;
    cocos2d::CCNode* place(int slot) const;
    void colourFrame(cocos2d::CCNode* frame, const cocos2d::ccColor3B& colour, int z);
};
