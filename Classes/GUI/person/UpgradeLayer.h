#pragma once
// Hero upgrade: feeds one hero experience items, one per tap, from four fixed item slots.
// Each tap is checked against the stored login reply and the experience curve, then sent as
// "hero"/"upgrade" without the waiting overlay; the reply replaces the hero's record in the
// stored login reply, takes the gold, lowers the item's count and redraws panel, figure,
// cost line and button; one about another hero or kind, or without its cost, is a failure
// with the tip. One upgrade at a time: a tap while one is pending does nothing.
//
// A framed dialog over the roster or the hub (PersonBase), modal at -19, its item buttons
// at -20. The hero model is borrowed from the opener (or adopted from the hero card). A
// reply that arrives after the screen has closed still reaches the stored login (the hero,
// the gold, the item); only the screen's nodes are left alone. Main thread only.
#include "PersonBase.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <string>

class HeroModel;
class WzHeroInfo;
class WzHeroSprite;
class items_items;
namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class UpgradeLayer : public PersonBase,
                     public cocos2d::extension::CCTableViewDataSource,
                     public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -19;
    static constexpr int kSlots = 4;
    static constexpr int kItemIds[kSlots] = {20002, 20005, 20007, 20010};
    static constexpr int kGoldLabelTag = 12;
    static constexpr int kButtonZ = 20;
    static constexpr int kGuideLevel = 5;
    static constexpr const char* kGoldTip = "金币不足，无法升级";
    static constexpr const char* kFullTip = "等级已满，无法升级";
    static constexpr const char* kNoItemTip = "无材料可用";
    static constexpr const char* kChainGoldTip = "连续升级，金币数量不足";

    // What a tap is checked against.
    struct Facts {
        int level = 0;
        int exp = 0;
        int expMax = 0;
        int levelCap = 0;
        int expId = 0;
        int itemExp = 0;
        int count = 0;
        int gold = 0;
        int nextGold = 0;
    };

    static UpgradeLayer* create(HeroModel* hero);
    explicit UpgradeLayer(HeroModel* hero);
    ~UpgradeLayer() override;
    bool init() override;
    void initUpgradeSwallowPart();
    void initCost();
    void initDownButton();

    void upgradeNeedHeroButtonCallBack(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpUpgradeHeroCallBack(cocos2d::extension::CCHttpClient* client,
                                   cocos2d::extension::CCHttpResponse* response);
    void RemoveNode(cocos2d::CCNode* node);

    // The tap's refusal tip in the order of the checks, or null to send.
    static const char* checkUpgrade(const Facts& facts);
    // The gold of an upgrade whose experience passes the current level by `surplus`: the
    // current level's gold plus the gold of each further level the surplus passes. The walk
    // stops at the level cap and at a level without a usable curve row.
    static int continuousCost(int expId, int level, int levelCap, int surplus, int nextGold);
    // The player's count of an item: the last bag entry of it wins; 0 without one.
    static int bagCount(int itemId);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // The screen creates no table; these are never called.
    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView* view) override;
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table,
                                          unsigned int index) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int index) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    HeroModel* getHero() const { return hero; }
    int getPendingSlot() const { return pendingSlot; }
    int getNextLevelGold() const { return nextLevelGold; }
    WzHeroInfo* getInfoPanel() const { return heroInfo; }
    WzHeroSprite* getFigure() const { return heroFigure; }

private:
    void refuse(cocos2d::CCNode* button, const char* tip);
    void showNextGold();
    void settle();

    WzHeroInfo* heroInfo = nullptr;      // child
    WzHeroSprite* heroFigure = nullptr;  // child
    HeroModel* hero = nullptr;           // borrowed
    int pendingSlot = -1;
    int nextLevelGold = 0;
    // The item the request in flight feeds; 0 when none.
    int sentItemId = 0;
    int sentRobotId = 0;  // the hero the feed in flight names
};
