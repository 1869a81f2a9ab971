/*
 * Shows three shops, one per currency, on a single set of goods cells and carries a purchase or a
 * paid refresh from tap to reply. The goods lists live in m_state and m_iChooseBtn picks the one
 * drawn, so initlabel can redraw the cells after a tab change or a reply. A tap selects a cell,
 * the confirmation keeps a copy of its goods, and onSenderbuy compares that copy with the current
 * list before it sends. What was sent is kept in m_buyPending or m_refreshPending until the reply,
 * which then changes the stored login and posts UPDATE_UIINFO.
 */
#include "ShoppingLayer.h"

#include "AnalyticsReporter.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "equips_equips.h"
#include "items_items.h"
#include "messagelog.h"
#include "missingart.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdint>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
constexpr const char* kSynchroTime = "synchroTime";
constexpr const char* kCoinName = "兰钻";
// Indexed by shop number minus one, like kShortTips below: shop 2 takes blue.png. The order has to
// match the cases in balance.
constexpr const char* kCurrencyFrames[3] = {"gold.png", "blue.png", "heart_coin.png"};
constexpr const char* kShortTips[3] = {"金币不足", "兰币不足", "打劫币不足"};

// A missing parent, a missing child or a child that is not a label is skipped silently, so callers
// need not check the scene's layout first.
void setText(CCNode* parent, int tag, const std::string& text) {
    if (!parent) return;
    if (auto* label = dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag))) label->setString(text.c_str());
}

// Null while there is no stored login; callers have to test for it.
Characters* player() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    return login ? login->mutable_characters() : nullptr;
}

}  // namespace

ShoppingLayer::ShoppingLayer() = default;

ShoppingLayer::~ShoppingLayer() {
    // The notification center keeps a plain pointer to its observer, so a layer left registered
    // would be called after its deletion.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kUpdateUiInfo);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kSynchroTime);
    unschedule(schedule_selector(ShoppingLayer::updateCdTime));
}

// The layer comes back autoreleased: a caller that wants to keep it has to add it to a parent or
// retain it.
ShoppingLayer* ShoppingLayer::create(const GoodsShopResp* reply, int firstShop) {
    auto* layer = new ShoppingLayer();
    if (!layer->init(reply, firstShop)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShoppingLayer* ShoppingLayer::open(const GoodsShopResp* reply, int firstShop) {
    ShoppingLayer* shop = create(reply, firstShop);
    if (shop) RootLayer::getInstance()->addDialog(shop, true, true, 12, false);
    return shop;
}

bool ShoppingLayer::init(const GoodsShopResp* reply, int firstShop) {
    if (!WzLayer::init()) return false;
    // Set before touch is enabled, because registerWithTouchDispatcher passes this value on;
    // initBtn derives the buttons' priority from it too.
    touchPriority = kTouchPriority;
    setTouchEnabled(true);
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    m_rootNode = reader->readNodeGraphFromFile(kSceneFile, this);
    reader->release();
    if (!m_rootNode) {
        missingart::note(kSceneFile, "goods shop", "the shop shows no goods");
        // An empty node stands in for the scene, so the later child lookups find nothing instead
        // of going through a null root.
        m_rootNode = CCNode::create();
    }
    m_rootNode->setPosition(designOffset);
    addChild(m_rootNode);
    // The list and the chosen shop both have to be in place before initlabel, initBtn and initSpr,
    // which draw from them. A shop number out of range opens shop 1.
    initData(reply);
    m_iChooseBtn = GoodsShopState::validShop(firstShop) ? firstShop : 1;
    CCLog("m_iChooseBtn>>>>>>>>>>>>>>%d", m_iChooseBtn);
    initlabel();
    initBtn();
    initSpr();
    schedule(schedule_selector(ShoppingLayer::updateCdTime), 1.0f);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ShoppingLayer::updateUIInfo), kUpdateUiInfo, nullptr);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ShoppingLayer::onSynchroTime), kSynchroTime, nullptr);
    return true;
}

void ShoppingLayer::initData(const GoodsShopResp* reply) {
    // Without a reply the layer still opens, with m_state as it was constructed.
    if (!reply) return;
    // The opener's list charges nothing: only a paid refresh is charged, by its own reply.
    if (!m_state.apply(*reply).empty())
        CCLog("shop: the goods list says it was paid for; nothing is charged");
}

// Reads the stored login afresh on each call, so the result follows a charge at once. No login and
// an unknown shop both give 0, which makes goods with a price unaffordable.
int ShoppingLayer::balance(int shop) const {
    const Characters* c = player();
    if (!c) return 0;
    switch (shop) {
        case 1:
            return c->gold();
        case 2:
            return c->lancoin();
        case 3:
            return c->robcoin();
        default:
            return 0;
    }
}

CCSprite* ShoppingLayer::currencySprite(int shop) const {
    const char* frame = kCurrencyFrames[GoodsShopState::validShop(shop) ? shop - 1 : 0];
    // The frame is looked up first because createWithSpriteFrameName asserts on a name the cache
    // does not hold. Callers have to cope with null.
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame)) {
        missingart::note(frame, "goods shop", "the currency mark is not shown");
        return nullptr;
    }
    return CCSprite::createWithSpriteFrameName(frame);
}

// Types 1 and 2 are looked up in items_items and type 3 in equips_equips. Any other type returns
// null and leaves name untouched; SureBuyAgain picks a currency picture for types 4 and up itself.
CCSprite* ShoppingLayer::goodsIcon(const sGoodsInfo& goods, bool grey, std::string* name) const {
    if (goods.itemType == 1 || goods.itemType == 2) {
        items_items row = items_items::findDataById(goods.itemXmlId);
        if (name) *name = row.name;
        if (goods.itemType == 1) return WzHeroSprite::createFragmentHeroIcon(&row, 0, grey);
        return WzMaterialSrpite::createMaterialIcon(&row, grey);
    }
    if (goods.itemType == 3) {
        const equips_equips row = equips_equips::findDataById(goods.itemXmlId);
        if (name) *name = row.name;
        return WzWeaponSrpite::createWeaponIcon(&row, grey);
    }
    return nullptr;
}

void ShoppingLayer::initlabel() {
    const int coins = balance(m_iChooseBtn);
    setText(m_rootNode, kBalanceLabel, std::to_string(coins));
    CCLog("icoinNum%d", coins);
    const sShopInfo& shop = m_state.shop(m_iChooseBtn);
    m_curCountdown = shop.resetCD;
    // Clamped so that a negative countdown reads 00:00:00. A value of 3725 seconds gives 1 hour,
    // 125 / 60 = 2 minutes and 5 seconds, shown as 01:02:05.
    const int t = m_curCountdown > 0 ? m_curCountdown : 0;
    setText(m_rootNode, kCountdownLabel,
            StringUtil::Format("%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 3600 % 60));
    for (int i = 0; i < GoodsShopState::kGoodsPerShop; ++i) {
        CCNode* cell = m_rootNode->getChildByTag(kFirstCell + i);
        if (!cell) continue;
        const sGoodsInfo& goods = shop.goods[i];
        // A slot the last list left empty shows nothing and cannot be bought.
        cell->setVisible(goods.id != 0);
        const bool bought = goods.isBuy;
        const ccColor3B colour = bought ? ccGRAY : ccc3(255, 255, 255);
        // The cells are reused on each redraw, so the sprite added last time has to go first, or
        // sprites would pile up under the same tag. The icon below is treated the same way.
        if (CCNode* old = cell->getChildByTag(kCurrencySprite)) old->removeFromParentAndCleanup(true);
        CCNode* placeholder = cell->getChildByTag(kCurrencyPlaceholder);
        if (placeholder) placeholder->setVisible(false);
        if (CCSprite* coin = currencySprite(m_iChooseBtn)) {
            // The placeholder stays in the scene, hidden, purely to supply the position; without
            // one the sprite stays at the cell's origin.
            if (placeholder) coin->setPosition(placeholder->getPosition());
            coin->setTag(kCurrencySprite);
            coin->setColor(colour);
            cell->addChild(coin);
        }
        setText(cell, kPriceLabel, std::to_string(goods.price));
        if (auto* price = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(kPriceLabel)))
            price->setColor(colour);
        if (CCNode* old = cell->getChildByTag(kIcon)) old->removeFromParentAndCleanup(true);
        std::string name;
        // The bought flag is passed on as the grey argument, so the icon matches the grey price
        // and name.
        CCSprite* icon = goodsIcon(goods, bought, &name);
        if (goods.itemType >= 1 && goods.itemType <= 3) {
            setText(cell, kNameLabel, StringUtil::Format("%s x%d", name.c_str(), goods.itemNum));
            if (auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(kNameLabel)))
                label->setColor(colour);
        }
        CCNode* iconPlace = cell->getChildByTag(kIconPlaceholder);
        if (iconPlace) iconPlace->setVisible(false);
        if (icon) {
            if (iconPlace) icon->setPosition(iconPlace->getPosition());
            icon->setTag(kIcon);
            // The second argument is the drawing order, here the same number as the tag; the tag
            // set on the line above is what later lookups use.
            cell->addChild(icon, kIcon);
        }
        // More than decoration: ccTouchBegan reads this mark's visibility to decide whether the
        // cell can still be bought.
        if (CCNode* sold = cell->getChildByTag(kSoldMark)) sold->setVisible(bought);
    }
}

void ShoppingLayer::initBtn() {
    struct Wiring {
        int tag;
        SEL_CCControlHandler handler;
        bool removeFirst;
    };
    const Wiring wiring[] = {{kFirstTab, cccontrol_selector(ShoppingLayer::onCoinBtnCall), true},
                             {kFirstTab + 1, cccontrol_selector(ShoppingLayer::onCoinBtnCall), true},
                             {kFirstTab + 2, cccontrol_selector(ShoppingLayer::onCoinBtnCall), true},
                             {kRefreshButton, cccontrol_selector(ShoppingLayer::onChangeItemBtnCall), true},
                             {kAddButton, cccontrol_selector(ShoppingLayer::onAddBtnCall), true},
                             {kCloseButton, cccontrol_selector(ShoppingLayer::onCloseBtnCall), false}};
    for (const Wiring& w : wiring) {
        auto* button = dynamic_cast<CCControlButton*>(m_rootNode->getChildByTag(w.tag));
        if (!button) continue;
        // Removing the same target and handler before adding them keeps a button from calling the
        // handler twice if it was wired already.
        if (w.removeFirst)
            button->removeTargetWithActionForControlEvents(this, w.handler, CCControlEventTouchUpInside);
        button->addTargetWithActionForControlEvents(this, w.handler, CCControlEventTouchUpInside);
        // A lower number is served earlier. The layer itself claims and swallows touches, so its
        // buttons have to come before it or they would never see a tap.
        button->setTouchPriority(touchPriority - 1);
    }
    // The root node is already shifted by designOffset, so the shift is taken off again to place
    // the button 50 from the right edge. With a width of 1000 and an offset of 20 it gets x 930,
    // which lands at 950 on screen.
    if (CCNode* close = m_rootNode->getChildByTag(kCloseButton))
        close->setPositionX(winSize.width - 50 - designOffset.x);
    onBtnStatus(kFirstTab + m_iChooseBtn - 1);
}

void ShoppingLayer::initSpr() {
    CCNode* place = m_rootNode->getChildByTag(kCoinPlaceholder);
    if (place) place->setVisible(false);
    // m_coinSprite still points at the mark of the previous shop. It is then overwritten even with
    // null, so a missing frame leaves no pointer to a removed sprite.
    if (m_coinSprite) m_coinSprite->removeFromParentAndCleanup(true);
    m_coinSprite = currencySprite(m_iChooseBtn);
    if (!m_coinSprite) return;
    if (place) m_coinSprite->setPosition(place->getPosition());
    m_rootNode->addChild(m_coinSprite);
}

// Redraws everything that depends on the chosen shop; the tab handler and the list replies call it
// after changing m_iChooseBtn or m_state. The add button is hidden for shop 3.
void ShoppingLayer::showBtnInfo() {
    initSpr();
    initlabel();
    if (CCNode* add = m_rootNode->getChildByTag(kAddButton)) add->setVisible(m_iChooseBtn != 3);
}

void ShoppingLayer::updateCdTime(float) {
    // A list that lands before the buy's reply would put other goods under the bought slot.
    for (int shop : m_state.tick(m_buyPending.shop != 0))
        RequestCenter::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(ShoppingLayer::onHttpRequestUpdateShopping), "shop", "goodslist",
            shop);
    // This counter serves the label of the chosen shop alone and stops at 0; initlabel reloads it
    // from the shop's resetCD when the cells are redrawn.
    m_curCountdown = m_curCountdown > 0 ? m_curCountdown - 1 : 0;
    const int t = m_curCountdown;
    setText(m_rootNode, kCountdownLabel,
            StringUtil::Format("%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 3600 % 60));
}

void ShoppingLayer::onSynchroTime(CCObject* seconds) {
    // The notification carries a number of seconds in the pointer itself, not an object, so it
    // must be converted and never dereferenced.
    const int passed = static_cast<int>(reinterpret_cast<std::intptr_t>(seconds));
    if (passed <= 0) return;
    m_state.passTime(passed);
    // Both the shops' own timers and the label's counter have to move, or they would drift apart.
    // With 90 left, 30 passed gives 60 and 100 passed gives 0; the label shows it at the next
    // updateCdTime.
    m_curCountdown = m_curCountdown > passed ? m_curCountdown - passed : 0;
}

void ShoppingLayer::onCoinBtnCall(CCObject* sender, unsigned int) {
    playButtonSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    if (!node) return;
    // The tab tags run in shop order, so tag 6 is shop 2. A sender whose tag gives no valid shop
    // is ignored.
    const int shop = node->getTag() - 4;
    if (!GoodsShopState::validShop(shop)) return;
    const Characters* c = player();
    // Without a stored login the level is unknown and the tab is refused too. The test comes
    // before onBtnStatus, so a refused tap leaves the current tab and its goods as they were.
    if (shop == 3 && (!c || c->level() < kRobShopLevel)) {
        RootLayer::getInstance()->BounchTip(this, kLevelTip, node->getPositionX() + designOffset.x,
                                            node->getPositionY() + designOffset.y, false);
        return;
    }
    onBtnStatus(node->getTag());
    m_iChooseBtn = shop;
    showBtnInfo();
}

// The tab with the given tag is disabled and the others enabled, which both marks the chosen shop
// and stops it from being tapped again.
void ShoppingLayer::onBtnStatus(int tag) {
    for (int t = kFirstTab; t < kFirstTab + GoodsShopState::kShops; ++t)
        if (auto* button = dynamic_cast<CCControlButton*>(m_rootNode->getChildByTag(t)))
            button->setEnabled(t != tag);
}

bool ShoppingLayer::cellHit(CCNode* cell, CCTouch* touch) const {
    // Empty slots are hidden by initlabel, so this test is what keeps them from being selected.
    if (!cell || !cell->isVisible()) return false;
    const CCRect box = cell->boundingBox();
    // Only the origin comes from the node; the size is the fixed kCellWidth by kCellHeight. The
    // box is in the root's coordinates while the touch is in screen coordinates, hence the shift
    // in x.
    const CCRect area(box.origin.x + designOffset.x, box.origin.y, kCellWidth, kCellHeight);
    return area.containsPoint(touch->getLocation());
}

bool ShoppingLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    for (int tag = kFirstCell; tag < kFirstCell + GoodsShopState::kGoodsPerShop; ++tag) {
        CCNode* cell = m_rootNode->getChildByTag(tag);
        if (!cellHit(cell, touch)) continue;
        CCNode* sold = cell->getChildByTag(kSoldMark);
        // The mark on screen decides when the cell has one; the stored flag is used only for a
        // cell without it. The cell's tag minus kFirstCell is the slot in the goods array.
        const bool bought =
            sold ? sold->isVisible() : m_state.shop(m_iChooseBtn).goods[tag - kFirstCell].isBuy;
        if (!bought) {
            m_selectedCell = tag;
            if (CCNode* icon = cell->getChildByTag(kIcon)) icon->setScale(1.1f);
        }
        break;
    }
    // The touch is claimed even when it hits no cell, and since the layer registers as swallowing,
    // touches do not reach delegates of later priority behind the shop.
    return true;
}

// Sliding off the cell drops the selection for good: sliding back does not restore it, because
// only ccTouchBegan selects.
void ShoppingLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (m_selectedCell < kFirstCell) return;
    CCNode* cell = m_rootNode->getChildByTag(m_selectedCell);
    if (cellHit(cell, touch)) return;
    if (cell)
        if (CCNode* icon = cell->getChildByTag(kIcon)) icon->setScale(1.0f);
    m_selectedCell = -1;
}

void ShoppingLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    if (m_selectedCell < kFirstCell) return;
    CCNode* cell = m_rootNode->getChildByTag(m_selectedCell);
    if (!cell) return;
    if (CCNode* icon = cell->getChildByTag(kIcon)) icon->setScale(1.0f);
    // The selection is kept at this point, since SureBuyAgain needs it to find the goods.
    SureBuyAgain();
}

void ShoppingLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void ShoppingLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// Opens the confirmation for the selected cell; nothing is sent until its OK button reaches
// onSenderbuy.
void ShoppingLayer::SureBuyAgain() {
    if (m_selectedCell < kFirstCell) return;
    const sGoodsInfo& goods = m_state.shop(m_iChooseBtn).goods[m_selectedCell - kFirstCell];
    CCSprite* coin = currencySprite(m_iChooseBtn);
    CCSprite* picture = goodsIcon(goods, false, nullptr);
    // Goods of type 4 and up are shown by a currency frame. If the frame is not cached, the dialog
    // gets a null picture.
    if (!picture && goods.itemType >= 4) {
        const char* frame = goods.itemType == 4 ? "gold.png" : "blue.png";
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame))
            picture = CCSprite::createWithSpriteFrameName(frame);
    }
    RootLayer::getInstance()->removeTip();
    // The goods are copied, not referenced, because a renewal may overwrite the slot while the
    // dialog is up; the copy is what onSenderbuy compares against.
    m_confirmed = {m_iChooseBtn, m_selectedCell - kFirstCell, goods};
    WzConfirmDialog::createSureBuyItemDialog(this, picture, coin, kBuyAsk, goods.price,
                                             cccontrol_selector(ShoppingLayer::oKButtonCallBack),
                                             cccontrol_selector(ShoppingLayer::oKCancleCallBack));
}

void ShoppingLayer::oKCancleCallBack(CCObject*, unsigned int) {
    RootLayer::getInstance()->removeTip();
    m_selectedCell = -1;
    m_confirmed = ShownGoods();
}

void ShoppingLayer::oKButtonCallBack(CCObject*, unsigned int) {
    onSenderbuy();
}

const char* ShoppingLayer::shortOfMoneyTip() const {
    return kShortTips[GoodsShopState::validShop(m_iChooseBtn) ? m_iChooseBtn - 1 : 0];
}

namespace {

// The bought flag counts as well, so goods that were marked bought under the confirmation no
// longer match and are not requested again.
bool sameGoods(const sGoodsInfo& a, const sGoodsInfo& b) {
    return a.id == b.id && a.itemType == b.itemType && a.itemXmlId == b.itemXmlId && a.itemNum == b.itemNum &&
           a.price == b.price && a.isBuy == b.isBuy;
}

}  // namespace

void ShoppingLayer::onSenderbuy() {
    RootLayer::getInstance()->removeTip();
    const ShownGoods shown = m_confirmed;
    // Taken and cleared before any check, so one confirmation serves one attempt whichever way
    // this method returns.
    m_confirmed = ShownGoods();
    if (!GoodsShopState::validShop(shown.shop) || shown.slot < 0 ||
        shown.slot >= GoodsShopState::kGoodsPerShop)
        return;
    // The goods bought are the ones the confirmation showed; a renewal that landed under it
    // put others in the slot (or emptied it): nothing is bought.
    const sGoodsInfo& goods = m_state.shop(shown.shop).goods[shown.slot];
    if (!sameGoods(goods, shown.goods) || shown.goods.id == 0) {
        CCLog("shop: goods %d of shop %d slot %d changed under the confirmation; nothing bought",
              shown.goods.id, shown.shop, shown.slot);
        m_selectedCell = -1;
        playTipSound();
        RootLayer::getInstance()->BounchTip(this, kGoodsChangedTip, winSize.width / 2, winSize.height / 2,
                                            false);
        return;
    }
    // A balance equal to the price is enough: 100 buys goods at 100, and 99 does not. This only
    // spares a hopeless request; the charge itself waits for the reply.
    if (goods.price > balance(shown.shop)) {
        CCNode* cell = m_rootNode->getChildByTag(kFirstCell + shown.slot);
        const CCPoint at = cell ? cell->getPosition() : CCPointZero;
        RootLayer::getInstance()->BounchTip(m_rootNode, shortOfMoneyTip(), at.x, at.y, false);
        m_selectedCell = -1;
        playTipSound();
        return;
    }
    playButtonSound();
    // Recorded before sending, because the reply handler needs to know the shop, slot and id. A
    // shop other than 0 here also tells updateCdTime that a buy is under way.
    m_buyPending = {shown.shop, shown.slot, goods.id};
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(ShoppingLayer::onHttpRequestBuyItem), "shop", "buy", goods.id);
}

// Builds a text that differs whenever the shop, cost, goods or bought flags do. Shop 2 at cost 50
// with goods 11 (bought) and 12 in its first slots starts as "2:50,11b,12".
std::string ShoppingLayer::refreshShown(int shop) const {
    // The shop, its refresh cost and the goods it re-rolls.
    const sShopInfo& s = m_state.shop(shop);
    std::string shown = std::to_string(shop) + ":" + std::to_string(s.resetNeedCost);
    for (const sGoodsInfo& g : s.goods) shown += "," + std::to_string(g.id) + (g.isBuy ? "b" : "");
    return shown;
}

void ShoppingLayer::onChangeItemBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // Copied into a local so that the check below captures it by value and keeps watching the shop
    // the dialog was opened for.
    const int shop = m_iChooseBtn;
    const std::string cost = std::to_string(m_state.shop(shop).resetNeedCost);
    auto* dialog = WzConfirmDialog::createMainUIDialog(
        kMainUIPictureAndTexts, true, this, currencySprite(shop), nullptr, cost.c_str(), nullptr,
        cccontrol_selector(ShoppingLayer::oKChangeItemsBack), nullptr, nullptr);
    m_refreshDialog = dialog;
    // A renewal under the dialog puts other goods and perhaps another cost in the shop: the
    // player agreed to re-roll the goods shown at the cost shown, or nothing.
    if (dialog)
        dialog->keepShown([this, shop] { return refreshShown(shop); }, "shop's goods and refresh cost",
                          kGoodsChangedTip);
}

void ShoppingLayer::oKChangeItemsBack(CCObject* sender, unsigned int) {
    if (m_state.shop(m_iChooseBtn).resetNeedCost > balance(m_iChooseBtn)) {
        auto* node = dynamic_cast<CCNode*>(sender);
        RootLayer::getInstance()->BounchTip(m_refreshDialog, shortOfMoneyTip(),
                                            node ? node->getPositionX() : 0, node ? node->getPositionY() : 0,
                                            false);
        // The dialog pointer is kept on this path, as the tip hangs on that dialog and a later
        // press needs it again.
        return;
    }
    RootLayer::getInstance()->removeTip();
    m_refreshDialog = nullptr;
    // Charged at the cost the dialog showed, whatever a list says by the time the reply comes.
    m_refreshPending = {m_iChooseBtn, m_state.shop(m_iChooseBtn).resetNeedCost};
    // The shop and cost are already in m_refreshPending, because the reply says whether it was
    // paid for and the charge is then taken from that record.
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(ShoppingLayer::onHttpRequestRefresh), "shop", "resetCD", m_iChooseBtn);
}

// Takes the amount from the stored balance of the given shop's currency. The notification goes out
// in each case, and this layer listens to it, so its own balance label follows through
// updateUIInfo.
void ShoppingLayer::updateCost(int amount, int shop) {
    Characters* c = player();
    UserInfoParam* param = UserInfoParam::create();
    if (c) {
        if (shop == 1) {
            c->set_gold(c->gold() - amount);
            param->goldChanged = true;
        } else if (shop == 2) {
            // Reported before the deduction, so the balance passed along is the one held before
            // spending.
            wzplatform::AnalyticsReporter::shared().currencySpent("商铺兰钻购买", amount, c->lancoin(),
                                                                  kCoinName);
            c->set_lancoin(c->lancoin() - amount);
            param->lancoinChanged = true;
        } else if (shop == 3) {
            // No flag is raised for this currency; updateUIInfo ignores the flags and rereads the
            // balance anyway.
            c->set_robcoin(c->robcoin() - amount);
        }
    }
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
}

void ShoppingLayer::updateUIInfo(CCObject*) {
    const int coins = balance(m_iChooseBtn);
    setText(m_rootNode, kBalanceLabel, std::to_string(coins));
    CCLog("icoinNum%d", coins);
}

void ShoppingLayer::onHttpRequestUpdateShopping(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GoodsShopResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        CCLog("shop: %s", reply.ShortDebugString().c_str());
        // True when the reply lists at least one shop that is waiting for goods. It is settled
        // before apply, so a list nobody waited for leaves the stored goods alone.
        bool asked = false;
        for (int shop = 1; shop <= GoodsShopState::kShops; ++shop)
            asked = asked || (m_state.awaitsGoods(shop) && GoodsShopState::lists(reply, shop));
        if (reply.iscost()) {
            // A renewal is free: a list that says it was paid for is not the renewal asked.
            WzModel::otherRecordReply("shop/goodslist", "charge", 0, 1, nullptr, 480, 320);
        } else if (!asked) {
            WzModel::otherRecordReply("shop/goodslist", "shop (none that asked)", 0,
                                      reply.shoplist_size() > 0 ? reply.shoplist(0).currency() : 0, nullptr,
                                      480, 320);
        } else {
            m_state.apply(reply);
            // The state is updated either way; only the drawing depends on the layer being on
            // stage.
            if (isRunning()) showBtnInfo();
        }
    }
    WzLoading::stopLoading();
}

void ShoppingLayer::onHttpRequestRefresh(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) {
        // After an empty body the network dialog may send the refresh again: it stays out.
        if (response && response->getResponseCode() == 0) m_refreshPending = PendingRefresh();
        return;
    }
    // Copied and cleared before the reply is judged, so a refused reply leaves no cost behind for
    // a later one to charge.
    const PendingRefresh sent = m_refreshPending;
    m_refreshPending = PendingRefresh();
    GoodsShopResp reply;
    // A paid refresh is charged also when the shop has closed meanwhile; the cells only while
    // it is up.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        CCLog("shop: %s", reply.ShortDebugString().c_str());
        // A missing flag is not read as false, since it would then be unknown whether the refresh
        // has to be charged.
        if (!reply.has_iscost()) {
            WzModel::incompleteReply("shop/resetCD", "isCost", nullptr, 480, 320);
        } else if (!GoodsShopState::lists(reply, sent.shop)) {
            WzModel::otherRecordReply("shop/resetCD", "shop", sent.shop,
                                      reply.shoplist_size() > 0 ? reply.shoplist(0).currency() : 0, nullptr,
                                      480, 320);
        } else {
            m_state.apply(reply);
            // The shop refreshed, at the cost its dialog showed; no other shop pays for it.
            if (reply.iscost()) updateCost(sent.cost, sent.shop);
            if (isRunning()) showBtnInfo();
        }
    }
    WzLoading::stopLoading();
}

void ShoppingLayer::onHttpRequestBuyItem(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) {
        // After an empty body the network dialog may send the buy again: it stays out.
        if (response && response->getResponseCode() == 0) m_buyPending = PendingBuy();
        return;
    }
    // The record is cleared here, which also lets updateCdTime stop reporting a pending buy to
    // tick.
    const PendingBuy sent = m_buyPending;
    m_buyPending = PendingBuy();
    BuyGoodsResp reply;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Without its price in the shop's currency, or without what was bought, nothing is known
    // to have been bought: nothing is charged or added.
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && login &&
              WzModel::moneyCarried("shop/buy", reply.has_price() && reply.has_currency(), reply.currency(),
                                    sent.shop, nullptr, 480, 320);
    // The award is checked before the charge below, so a reply whose award cannot be used does not
    // take the money first.
    if (ok &&
        !(reply.has_award() && reply.award().has_awardtype() && RewardMerge::usable(*login, reply.award()))) {
        WzModel::incompleteReply("shop/buy", "usable award", nullptr, 480, 320);
        ok = false;
    }
    if (ok) {
        // The goods bought is the one the request named, wherever the lists have put it since.
        if (GoodsShopState::validShop(sent.shop)) {
            // The slot is tried first and the whole list searched by id only if other goods stand
            // there now. If the id is gone, nothing is marked, but the charge and the award still
            // go ahead.
            auto& goods = m_state.shop(sent.shop).goods;
            if (sent.slot >= 0 && sent.slot < GoodsShopState::kGoodsPerShop &&
                goods[sent.slot].id == sent.id) {
                goods[sent.slot].isBuy = true;
            } else {
                for (sGoodsInfo& g : goods)
                    if (g.id == sent.id) g.isBuy = true;
            }
        }
        m_selectedCell = -1;
        // The amount comes from the reply, not from the price on the cell.
        updateCost(reply.price(), reply.currency());
        const Award& award = reply.award();
        // Read after the charge and before the award. With 500 lancoin, a price of 100 and an
        // award of 50 lancoin, the gain is reported against 400.
        const int balanceBefore = login->characters().lancoin();
        const int applied = GoodsShopState::mergeAward(*login, award);
        if (applied == 1)
            wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", award.awardnum(),
                                                               "商铺购买获得");
        // updateCost has posted already, but before the award was merged, so a second notification
        // is needed for the listeners to see the new balance.
        if (applied == 4 || applied == 5) {
            UserInfoParam* param = UserInfoParam::create();
            param->goldChanged = applied == 4;
            param->lancoinChanged = applied == 5;
            if (applied == 5)
                wzplatform::AnalyticsReporter::shared().currencyGained("商铺兰钻购买", award.awardnum(),
                                                                       balanceBefore, kCoinName);
            CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
        }
        // By now the login and the goods are up to date; a shop that has left the stage skips just
        // the redraw, the sound and the tip.
        if (isRunning()) {
            initlabel();
            playSound("ui/receie.wav", false);
            RootLayer::getInstance()->BounchTip(this, kBought, winSize.width / 2, winSize.height / 2, false);
        }
    }
    WzLoading::stopLoading();
}

// Only shop 1 opens the exchange dialog; for the other shops a tap just plays the sound.
void ShoppingLayer::onAddBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    if (m_iChooseBtn == 1)
        WzConfirmDialog::createMainUIDialog(kMainUILanToGold, false, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
}

void ShoppingLayer::onCloseBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(this, true);
}
