#pragma once
// The bag screen: the equipment that no hero wears, hero fragments and materials of the
// stored login reply, in four tabs over a 4 x 4 grid; the selected entry's item panel on the
// right, and the sell, buy, compose and attribute-reset panels opened from it. All state is
// the stored login reply: a trade's reply changes it in place and "UPDATE_UIINFO" tells the
// hub. The lists and matching rules are BagModel's.
//
// Opened by openFromHub() as a framed dialog; closes itself with RootLayer::dismissDialog.
// Its panels belong to the scene file; the panel stack only borrows them. A reply that comes
// back after the screen left the scene still changes the stored login as the server did;
// only the panels are left alone. Main thread only.
#include "BagModel.h"
#include "DCGridScrollView.h"
#include "WzLayer.h"
#include "equips_equips.h"
#include "items_items.h"
#include "mesk.pb.h"

#include <list>
#include <string>
#include <vector>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class WzBagLayer : public WzLayer, public DCGridScrollViewDelegate {
public:
    // The scene file, its sheet and the tags of its root's children.
    static constexpr const char* kSceneFile = "ccb/bag_dialog.ccbi";
    static constexpr const char* kSheet = "bag/bag.plist";
    enum RootTag {
        kGridPlaceholder = 10,
        kExitButton = 999,
        kTabAllButton = 100,
        kTabSoulButton = 101,
        kTabEquipButton = 102,
        kTabMaterialButton = 103,
        kSoulPanel = 1,
        kBuyPanel = 2,
        kEquipPanel = 3,
        kMaterialPanel = 4,
        kSellPanel = 5,
        kComposePanel = 6,
        kResetPanel = 7,
    };
    // Tags inside the panels (each panel's own table).
    enum PanelTag {
        kPlaceholder = 1,
        kIconTag = 1000,
        kHeroIconTag = 1001,
        kSellIconTag = 100,
        kMaterialIconTag = 10,
        kNameLabel = 2,
    };
    // Request tags of the trades, as the reply handler tells them apart.
    static constexpr int kSellTag = 1001;
    static constexpr int kBuyTag = 1002;
    static constexpr int kComposeTag = 1003;
    static constexpr int kPremiumSellTag = 1006;
    // The compose show's timing and the tag of its action on the bag.
    static constexpr float kComposeArrival = 0.3f;
    static constexpr float kComposeLinger = 1.0f;
    static constexpr int kComposeShowTag = 7103;
    // The day's counter of fragment and material purchases.
    static constexpr int kBuyCounter = 5;
    // An attribute reset costs 2 premium coins, a client value.
    static constexpr int kResetCost = 2;
    // Guide status of the fragment guide, and the hand's layout.
    static constexpr int kFragmentGuideStatus = 12;
    static constexpr float kGuideRowHeight = 101.5f;
    static constexpr float kGuideCellWidth = 100;
    static constexpr float kGuideHandY = 476;

    // Texts.
    static constexpr const char* kNotEnoughGold = "金币不足!";
    static constexpr const char* kNotEnoughLan = "兰币不足!";
    static constexpr const char* kNotEnoughLanReset = "蓝币不足";
    static constexpr const char* kComposeRefused = "召唤条件不足!";
    static constexpr const char* kComposeDone = "召唤成功，已放入角色列表!";
    static constexpr const char* kComposeBusy = "正在召唤，请稍候";
    static constexpr const char* kRewardCaption = "出售所得的兰币";
    static constexpr const char* kRewardTaken = "奖励已领取";
    static constexpr const char* kTimesFormat = "今日购买剩余次数：%s";
    static constexpr const char* kSoulLine = "收集%d魂魄，可以召唤%s";
    static constexpr const char* kPremiumSaleAsk = "确定出售全部%d个%s吗？";
    static constexpr const char* kPremiumSaleWarn = "出售后无法找回";

    WzBagLayer();
    ~WzBagLayer() override;
    static WzBagLayer* create();
    // The hub's bag button: a new bag shown framed on the dialog list (tag 0).
    static WzBagLayer* openFromHub();

    bool init() override;
    // A compose whose show has not ended takes its pieces when the bag leaves.
    void onExit() override;
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // Grid owner.
    int NumberOfGridScrollView(DCGridScrollView* view) override;
    int GridScrollViewAtIndex(DCGridScrollView* view, int index, GridScrollViewItem** item) override;
    void GridScrollViewDidSelectedItem(DCGridScrollView* view, int index,
                                       DCGirdScrollViewActionType action) override;

    // Tabs and exit.
    void onAllBtn(cocos2d::CCObject* sender, unsigned int event);
    void onSoulBtn(cocos2d::CCObject* sender, unsigned int event);
    void onEquipBtn(cocos2d::CCObject* sender, unsigned int event);
    void onMaterialBtn(cocos2d::CCObject* sender, unsigned int event);
    void exitButtonCallBack(cocos2d::CCObject* sender, unsigned int event);

    // Lists, selection and the panel stack.
    void loadData();
    void initPanel();
    void loadPanel(int category);
    void dissmissDialogStatck();
    void onBack(cocos2d::CCObject* sender, unsigned int event);
    cocos2d::CCSprite* getItemIconByCategory(const CharBag& entry);

    // Item panels and stage links.
    void initEquip(const CharBag& entry);
    void initSoul(const CharBag& entry);
    void initMaterial(const CharBag& entry);
    void onGotoPass(cocos2d::CCObject* sender, unsigned int event);
    static bool ispassCharpter(int chapter, int stage, int type);
    void onSellWeap(cocos2d::CCObject* sender, unsigned int event);
    void onJoin(cocos2d::CCObject* sender, unsigned int event);
    void onBuy(cocos2d::CCObject* sender, unsigned int event);
    void onRefreshAttribute(cocos2d::CCObject* sender, unsigned int event);

    // Sell, buy and compose panels.
    void initSellPanel(const CharBag& entry);
    void initBuyPanel(const CharBag& entry);
    void initJoinPanel(const CharBag& entry);
    void onSellAdd(cocos2d::CCObject* sender, unsigned int event);
    void onSellSub(cocos2d::CCObject* sender, unsigned int event);
    void onSureSell(cocos2d::CCObject* sender, unsigned int event);
    // The premium sale of a whole stack: asks first, then onSurePremiumSale sends it.
    void onSureSellToLanbi(cocos2d::CCObject* sender, unsigned int event);
    void onSurePremiumSale(cocos2d::CCObject* sender, unsigned int event);
    void onSureBuy(cocos2d::CCObject* sender, unsigned int event);
    void onSureJoin(cocos2d::CCObject* sender, unsigned int event);

    // Attribute reset.
    void initRefreshAttributePanel(const CharBag& entry, int hp, int atk, int spd);
    void onSureRefreshAttribute(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRefreshResponse(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);
    void refreshAttributeBackCall(cocos2d::CCObject* sender, unsigned int event);

    // Trade replies and refresh.
    void onHttpResponse(cocos2d::extension::CCHttpClient* client,
                        cocos2d::extension::CCHttpResponse* response);
    // The compose show: a flying icon lands (callBack), the first landing shows the tip
    // (composeArrived, 0.3 s after the reply) and the show ends a second later (actionFinish).
    void callBack(cocos2d::CCObject* node);
    void composeArrived();
    void actionFinish(cocos2d::CCObject* node);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void updateUI();

    // State, for tests and diagnostics.
    const BagModel& model() const { return m_model; }
    const CharBag& current() const { return m_curCharBag; }
    int currentCategory() const { return m_curCategory; }
    int currentTab() const { return m_curTab; }
    int sellCount() const { return m_sellCount; }
    const std::list<cocos2d::CCNode*>& panelStack() const { return m_panelStack; }
    cocos2d::CCNode* sceneRoot() const { return m_rootNode; }
    cocos2d::CCNode* panel(int tag) const;
    DCGridScrollView* grid() const { return m_gridView; }
    int guideIndex() const { return m_iCallIndex; }

private:
    void selectTab(cocos2d::CCObject* sender, int tab);
    // Hides the front panel, shows the panel and puts it at the front.
    cocos2d::CCNode* openPanel(int tag);
    // Hides the front panel and shows the one below it, if any.
    void closeFrontPanel();
    void wire(cocos2d::CCNode* panel, int tag, cocos2d::extension::SEL_CCControlHandler handler);
    void setButtonLook(cocos2d::CCNode* panel, int tag, bool usable);
    void reskin(cocos2d::CCNode* panel, int tag, const char* frame);
    void fillDropButtons(cocos2d::CCNode* panel);
    void tipAtSender(cocos2d::CCObject* sender, const char* text);
    cocos2d::CCSprite* itemIcon(const items_items& row);
    const std::vector<CharBag>& currentList() const { return m_model.list(m_curTab); }
    // Index of the first hero fragment of the current tab's list; -1 for none.
    int firstFragment() const;
    // Sends one trade for the entry; the reply applies to that entry, whatever is selected.
    void sendTrade(int tag, int count);
    // Whether the stored stack of the entry on show holds another count than the panels
    // show (a quiet reply of another screen, such as a hero's feed, took from it). Then the
    // tip, the front panel closes and the panels and lists follow the stored count.
    bool stackChangedUnder();
    // A currency of the game data that replies are held to: 1 or 2, else 0 (any).
    static int knownCurrency(int currency);
    // The currency the entry of the trade out sells for (0: the data names none).
    int saleCurrency() const;
    // Whether a compose reply names its price and a new hero of the fragment's kind (the tip
    // when not).
    bool composeReplyFits(const ComposeResp& reply) const;
    // The entry that a trade reply applies to, with its new count.
    void applyTradeCount(int newCount);
    // Takes the pieces of a compose whose show was playing, from what the entry holds now.
    void settleCompose();
    // Writes the values of a reset (-1: left out) into the stored piece, without the panel.
    static void storeRoll(Equip* owned, int hp, int atk, int spd);

    cocos2d::CCNode* m_rootNode = nullptr;
    DCGridScrollView* m_gridView = nullptr;
    int m_curTab = BagModel::kTabAll;
    BagModel m_model;
    CharBag m_curCharBag;
    equips_equips m_equipRecord;
    items_items m_itemRecord;
    int m_curCategory = 0;
    std::vector<std::string> m_dropSceneIds;
    std::list<cocos2d::CCNode*> m_panelStack;  // front = the visible panel; nodes are the scene's
    int m_sellCount = 1;
    int m_pendingCurrency = 0;
    cocos2d::extension::CCControlButton* m_curTabButton = nullptr;
    cocos2d::CCPoint m_savedOffset;
    int m_iCallIndex = -1;
    bool m_composeDone = false;
    // The entry a trade was sent for, the count it named and the compose row of that entry.
    CharBag m_sentEntry;
    int m_sentCount = 0;
    items_items m_sentRecord;
    int m_sentCategory = 0;
    // A compose the server made whose pieces go at the end of its show.
    bool m_composePending = false;
    CharBag m_composeEntry;
    int m_composeTaken = 0;
};
