#pragma once
// The goods shop: three shops (gold, premium coin, rob coin; the last from level 12), six
// goods each, chosen by the server, each bought once until the shop's goods are renewed by
// its countdown or a paid refresh. Made from a goods list its opener fetched; from then on
// it asks the server itself (shop/goodslist, shop/resetCD, shop/buy) and writes every change
// into the stored login reply, announced with "UPDATE_UIINFO". The rules are
// GoodsShopState's; the countdowns also count time spent in the background ("synchroTime").
//
// Shown as a dialog; closes itself with RootLayer::dismissDialog. A reply that arrives after
// it left the scene still reaches the stored login (a charge, a bought award); only the
// cells are left alone. While a buy is out the countdowns ask for no new goods. Main thread
// only.
#include "GoodsShopState.h"
#include "WzLayer.h"
#include "mesk.pb.h"

#include <string>

namespace cocos2d {
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class ShoppingLayer : public WzLayer {
public:
    static constexpr const char* kSceneFile = "ccb/shop_duihuan.ccbi";
    enum RootTag {
        kFirstTab = 5,  // tabs 5, 6, 7 for shops 1, 2, 3
        kCoinPlaceholder = 12,
        kBalanceLabel = 13,
        kAddButton = 14,
        kRefreshButton = 16,
        kCountdownLabel = 17,
        kFirstCell = 18,  // cells 18 to 23
        kCloseButton = 999,
    };
    enum CellTag {
        kCurrencyPlaceholder = 1,
        kPriceLabel = 2,
        kNameLabel = 4,
        kIconPlaceholder = 6,
        kSoldMark = 7,
        kCurrencySprite = 15,
        kIcon = 16,
    };
    static constexpr int kTouchPriority = -9;
    static constexpr int kRobShopLevel = 12;
    static constexpr float kCellWidth = 157;
    static constexpr float kCellHeight = 170;
    static constexpr const char* kLevelTip = "12级开启";
    static constexpr const char* kBuyAsk = "确定要购买该物品么？";
    static constexpr const char* kBought = "购买成功";
    // The goods a buy confirmation showed were renewed under it.
    static constexpr const char* kGoodsChangedTip = "商品已刷新，请重新选择";

    ShoppingLayer();
    ~ShoppingLayer() override;
    // Null when init fails. The reply stays the caller's.
    static ShoppingLayer* create(const GoodsShopResp* reply, int firstShop);
    // The openers' entry: the shop made from their goods list, shown on the dialog list
    // (framed, tag 12, without the top bar's currencies: the shop shows its own balance).
    static ShoppingLayer* open(const GoodsShopResp* reply, int firstShop);

    bool init(const GoodsShopResp* reply, int firstShop);
    void initData(const GoodsShopResp* reply);
    void initlabel();
    void initBtn();
    void initSpr();
    void showBtnInfo();
    void updateCdTime(float dt);
    // "synchroTime": the seconds spent in the background travel as the object's value.
    void onSynchroTime(cocos2d::CCObject* seconds);

    void onCoinBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onChangeItemBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onAddBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onCloseBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void oKChangeItemsBack(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void oKCancleCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onBtnStatus(int tag);
    void SureBuyAgain();
    void onSenderbuy();
    void updateCost(int amount, int shop);
    void updateUIInfo(cocos2d::CCObject* object);
    // The renewal's goods list (shop/goodslist) and the paid refresh (shop/resetCD).
    void onHttpRequestUpdateShopping(cocos2d::extension::CCHttpClient* client,
                                     cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestRefresh(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestBuyItem(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void registerWithTouchDispatcher() override;

    // State, for tests and diagnostics.
    GoodsShopState& state() { return m_state; }
    int chosenShop() const { return m_iChooseBtn; }
    int countdown() const { return m_curCountdown; }
    int selectedCell() const { return m_selectedCell; }
    void selectCell(int tag) { m_selectedCell = tag; }
    cocos2d::CCNode* sceneRoot() const { return m_rootNode; }
    // The chosen shop's balance in the stored reply.
    int balance(int shop) const;

private:
    bool cellHit(cocos2d::CCNode* cell, cocos2d::CCTouch* touch) const;
    cocos2d::CCSprite* currencySprite(int shop) const;
    cocos2d::CCSprite* goodsIcon(const sGoodsInfo& goods, bool grey, std::string* name) const;
    const char* shortOfMoneyTip() const;
    // What the refresh dialog of the shop shows, as a text to compare.
    std::string refreshShown(int shop) const;

    // The buy in flight: its shop, slot and goods id; shop 0 when none.
    struct PendingBuy {
        int shop = 0;
        int slot = -1;
        int id = 0;
    };

    cocos2d::CCNode* m_rootNode = nullptr;
    cocos2d::CCSprite* m_coinSprite = nullptr;  // child of the root
    int m_iChooseBtn = 1;
    int m_curCountdown = 0;
    GoodsShopState m_state;
    int m_selectedCell = -1;
    cocos2d::CCNode* m_refreshDialog = nullptr;  // the tip container's
    PendingBuy m_buyPending;
    // The paid refresh in flight: its shop and the cost its dialog showed; shop 0 when none.
    struct PendingRefresh {
        int shop = 0;
        int cost = 0;
    };
    PendingRefresh m_refreshPending;
    // What the open buy confirmation shows: its shop, slot and goods; shop 0 when none is open.
    // Its OK buys these goods or, when the slot holds others by then, nothing.
    struct ShownGoods {
        int shop = 0;
        int slot = -1;
        sGoodsInfo goods;
    };
    ShownGoods m_confirmed;
};
