#pragma once
// The summon screen: up to four offered heroes as figures, and three summons that ask the
// server for a new offer ("lab"/"refreshHero"): free (a few a day, with a cool-down between
// them), gold (5000) and premium coin (300). Those two prices are the client's own: the
// replies carry no cost, so they are checked before the request and taken from the stored
// balances after a successful reply. Tapping an offered hero opens its card with a buy
// button; buying ("lab"/"produce") adds the new hero to the stored login, sets the gold the
// reply names and shows the new-hero reveal. An offer of a hero the game data lacks, a bought
// hero that is not new (NewHeroRecord) or not of the kind bought, or a purchase without the
// balance is a failure with the tip.
//
// A reply fills the four slots from its first four offered heroes and empties the slots it
// leaves out. What the server did (the summon's price, the bought hero and the gold) reaches
// the stored login also when the screen has gone; the rest only while it runs. A framed
// dialog at -9, its controls at -10; the card at -129 in the tip container. Main thread only.
#include "WzLayer.h"
#include "mesk.pb.h"

#include <array>

class WzConfirmDialog;
class WzHeroSprite;
class heros_heros;
namespace cocos2d {
class CCLabelTTF;
class CCMenu;
class CCMenuItemSprite;
class CCSprite;
class CCSpriteFrameCache;
namespace extension {
class CCControlButton;
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class SummonLayer : public WzLayer {
public:
    static constexpr int kSlots = 4;
    static constexpr int kTouchPriority = -9;
    static constexpr int kCardPriority = -129;
    static constexpr int kGoldPrice = 5000;
    static constexpr int kPremiumPrice = 300;
    static constexpr int kGuideSummonStatus = 2;
    static constexpr int kGuideBuyStatus = 3;
    static constexpr const char* kSheet = "summon/summon.plist";
    static constexpr const char* kSceneFile = "ccb/person_detail.ccbi";
    static constexpr const char* kGoldTip = "金币不足，无法制造";
    static constexpr const char* kPremiumTip = "兰币不足，无法制造";
    static constexpr const char* kCapTip = "角色数量已达上限";
    static constexpr const char* kFirstHint = "首次制造必出5星级角色";
    static constexpr const char* kPremiumHint = "必出3-5星级角色";
    static constexpr int kBodyTag = 20;
    static constexpr int kBuyTag = 21;
    // An offered figure is touched in its box stretched this far left and down, and a figure
    // without art stands in a box of this size.
    static constexpr float kFigureReachX = 80;
    static constexpr float kFigureReachY = 190;
    static constexpr float kFigureStandInWidth = 160;
    static constexpr float kFigureStandInHeight = 380;

    static SummonLayer* create(const PreviousRefreshResp& reply);
    ~SummonLayer() override;
    bool initInfo(const PreviousRefreshResp& reply);
    void initHttpInfo(const PreviousRefreshResp& reply);
    void initBtnInfo();
    void initTextInfo();
    void GetMakeHero(heros_heros& row, int slot);
    void setInfo();
    void TimeUpdate(float dt);
    void OnSynchroTime(cocos2d::CCObject* seconds);

    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void FreeMakeBtnCallBack(cocos2d::CCObject* sender);
    void PayMakeBtnCallBack(cocos2d::CCObject* sender, unsigned int event);
    void MorePayMakeBtnCallBack(cocos2d::CCObject* sender, unsigned int event);
    void SendRefreshHero(int kind);
    void DetailCallBack(int slot);
    // Where a touch opens the card of this offered figure, in the background's space.
    static cocos2d::CCRect figureArea(cocos2d::CCNode* figure);
    void closeCard();
    void BuyHeroButton(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestRefreshHeroInfo(cocos2d::extension::CCHttpClient* client,
                                      cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestBuyHero(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);
    void RefreshEffect(int slot);
    void RemoveNode(cocos2d::CCNode* node);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    cocos2d::CCSprite* background = nullptr;
    cocos2d::CCSprite* timeSign = nullptr;
    cocos2d::extension::CCControlButton* goldButton = nullptr;
    cocos2d::extension::CCControlButton* premiumButton = nullptr;
    cocos2d::extension::CCControlButton* closeButton = nullptr;
    cocos2d::CCMenuItemSprite* freeItem = nullptr;
    cocos2d::CCMenu* freeMenu = nullptr;
    std::array<WzHeroSprite*, kSlots> heroFigures{};
    cocos2d::CCLabelTTF* freeTitleLabel = nullptr;
    cocos2d::CCLabelTTF* countLabel = nullptr;
    cocos2d::CCLabelTTF* countCaptionLabel = nullptr;
    cocos2d::CCLabelTTF* goldHintLabel = nullptr;
    cocos2d::CCLabelTTF* premiumHintLabel = nullptr;
    cocos2d::CCLabelTTF* goldPriceLabel = nullptr;
    cocos2d::CCLabelTTF* premiumPriceLabel = nullptr;
    WzConfirmDialog* buyDialog = nullptr;
    cocos2d::CCNode* detailBody = nullptr;
    cocos2d::CCNode* detailRoot = nullptr;
    std::array<int, kSlots> offeredHeroIds{};
    int selectedIndex = kSlots;
    int times = 0;
    int maxTimes = 0;
    int m_iColdTimes = 0;
    int nextStar4 = 0;
    int selectedHeroId = 0;
    int refreshKind = 0;
    // The kind (heros_heros id) of the hero the produce request in flight buys; 0 for none.
    int buyingKind = 0;
    bool restartCountdown = true;
    cocos2d::CCNode* detailFigure = nullptr;

private:
    // Puts the offered heroes of a reply into the slots (the first four only); the slots it
    // leaves out lose their figure and their hero.
    template <typename Reply>
    void offer(const Reply& reply, bool flash);
    void fillCard(const heros_heros& row);
};
