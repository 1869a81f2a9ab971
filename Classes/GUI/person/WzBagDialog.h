#pragma once
// The item popup that hero screens open over themselves for one item: the material panel
// (icon, name, owned and needed counts, two drop-stage links, use and buy buttons) and the
// buy panel (one piece for gold or premium coin, limited per day by the daily counter of
// type 5). Use calls the opener's one-int delegate with the owned count; a touch outside the
// visible panel closes the popup and posts "RefreshEatButton". A buy changes the stored
// login reply (currency, bag entry, daily counter) only after a successful reply, also when
// the popup has closed meanwhile.
//
// Lives in the root layer's tip container from init until it closes; the opener allocates
// it, calls init, sets m_useDelegate and drops its reference. Its handler at -9999 comes
// before the waiting overlay's, so while its buy is in flight it swallows every touch and
// its buttons do nothing. Main thread only.
#include "WzLayer.h"
#include "items_items.h"
#include "mesk.pb.h"
#include "support/CDelegate.h"

#include <list>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class scenes_scenes;

enum _dialogType { kDialogMaterial = 0, kDialogBuy = 2 };
enum _dialogSourceType { kSourceObjectDetail = 0, kSourceSkill = 1, kSourceEvolution = 2 };

class WzBagDialog : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/all_dialogs.ccbi";
    static constexpr const char* kSheet = "bag/bag.plist";
    static constexpr const char* kRefreshNotification = "RefreshEatButton";
    static constexpr int kZOrder = 1000;
    static constexpr int kPriority = -9998;
    static constexpr int kBuyCounterType = 5;
    static constexpr const char* kBuyTag = "1002";
    // Panels under the scene root.
    enum PanelTag { kBuyPanel = 2, kMaterialPanel = 4 };
    // Material panel nodes.
    enum MaterialTag {
        kIconFrameTag = 1,
        kNameTag = 2,
        kOwnedTag = 3,
        kNeedTag = 4,
        kFirstDropTag = 5,
        kUseTag = 6,
        kBuyButtonTag = 7,
        kSecondDropTag = 9,
        kBackTag = 11
    };
    // Buy panel nodes.
    enum BuyTag {
        kPlaceholderTag = 1,
        kPriceTag = 4,
        kCurrencyTag = 5,
        kTimesTag = 8,
        kSureBuyTag = 10,
        kBuyIconTag = 1000
    };

    WzBagDialog();
    ~WzBagDialog() override;

    bool init(cocos2d::CCNode* owner, int itemId, _dialogType type, int category, _dialogSourceType source,
              int needCount);
    void loadData();
    void initPanel();
    void initMaterial(CharBag& bag);
    void initBuyPanel(CharBag& bag);

    void onGotoPass(cocos2d::CCObject* sender, unsigned int* event);
    void onUse(cocos2d::CCObject* sender, unsigned int* event);
    void onBuy(cocos2d::CCObject* sender, unsigned int* event);
    void onBack(cocos2d::CCObject* sender, unsigned int* event);
    void onSureBuy(cocos2d::CCObject* sender, unsigned int* event);
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    // Writes the owned count into the stored bag and rebuilds the panels.
    // The stored bag entry of the item takes the popup's count (added, changed or removed).
    void storeCount();
    // The panels follow the popup's count.
    void updateUI();
    void dissmissDialogStatck();

    // "%d/%d" of the daily counter of the type; "" without one.
    static std::string getTimesEveryDay(int counterType);
    static CharDailyCounter* getCharDailyCounter(int counterType);
    static void insertBuyTimes(int counterType);
    static items_items getItemItemInfo(int id);
    static scenes_scenes getScenescenesInfo(int id);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Called by use with the owned count.
    cocos2d::CDelegate1<int> m_useDelegate;

    // What the popup shows (tests).
    cocos2d::CCNode* getRootNode() const { return m_rootNode; }
    cocos2d::CCNode* getCurPanel() const { return m_curPanel; }
    const CharBag& getCurCharBag() const { return m_curCharBag; }
    std::size_t panelDepth() const { return m_panelStack.size(); }
    bool isBuying() const { return m_buying; }
    // The category the buy request sends: the item's own kind when it is a fragment or a
    // material, else the opener's.
    int buyCategory() const;

private:
    void openPanel(int tag);
    void fillDropButton(cocos2d::CCNode* panel, int tag, const std::string& id);
    cocos2d::CCNode* itemIcon();
    void close(bool tellOpener);
    void tipAtSender(cocos2d::CCObject* sender, const char* text);
    int price() const { return m_itemRecord.buy_price; }
    bool goldPrice() const { return m_itemRecord.buy_currency == 1; }

    cocos2d::CCNode* m_rootNode = nullptr;  // child
    CharBag m_curCharBag;
    items_items m_itemRecord;
    int m_category = 0;
    std::vector<std::string> m_dropSceneIds;
    std::list<cocos2d::CCNode*> m_panelStack;  // children of the scene root; front is visible
    int m_itemId = 0;
    int m_dialogType = 0;
    int m_needCount = 0;
    cocos2d::CCNode* m_curPanel = nullptr;
    int m_sourceType = 0;
    bool m_buying = false;
};
