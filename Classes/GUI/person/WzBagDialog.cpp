/*
 * Runs an item popup with two panels from one scene file, one showing a material with its use and
 * drop stages, the other selling the item. The opening call copies the player's bag entry and
 * fills the first panel; further panels go on a stack whose front is the visible one, and Back
 * takes them off again. A purchase locks the popup until its reply, which changes the copied
 * entry, writes it back to the stored login and rebuilds the open panels. Button handlers, the
 * Back path and outside taps all test the same buying flag.
 */
#include "WzBagDialog.h"

#include "AnalyticsReporter.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "messagelog.h"
#include "missingart.h"
#include "personui.h"
#include "scenes_scenes.h"
#include "stagelink.h"
#include "stageprogress.h"
#include "CCDirector.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCString.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <strings.h>

#include <cstdlib>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
const char* const kWho = "WzBagDialog";

// Gives null for a missing panel, a missing child or a child of another class, so callers can test
// one pointer.
CCControlButton* buttonOf(CCNode* panel, int tag) {
    return panel ? dynamic_cast<CCControlButton*>(panel->getChildByTag(tag)) : nullptr;
}

// A panel without this label is passed over silently, so a scene that lacks one still opens.
void setText(CCNode* panel, int tag, const std::string& text) {
    if (auto* l = panel ? dynamic_cast<CCLabelTTF*>(panel->getChildByTag(tag)) : nullptr)
        l->setString(text.c_str());
}

// Changes a button's art but keeps its size: the preferred size is read before the swap and set
// again afterwards.
void setFrames(CCControlButton* button, const char* frame, bool highlighted) {
    if (!button) return;
    const CCSize size = button->getPreferredSize();
    button->setBackgroundSpriteForState(personui::frameScale9(frame, kWho), CCControlStateNormal);
    if (highlighted)
        button->setBackgroundSpriteForState(personui::frameScale9(frame, kWho), CCControlStateHighlighted);
    button->setPreferredSize(size);
}
}  // namespace

// The sheet is loaded on construction, before init builds panels that look up frames by name, and
// is dropped again by the destructor.
WzBagDialog::WzBagDialog() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

WzBagDialog::~WzBagDialog() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

// Sets up the state, loads the scene, fills the first panel and then hands the popup to the root
// layer. The first parameter is not used.
bool WzBagDialog::init(CCNode*, int itemId, _dialogType type, int category, _dialogSourceType source,
                       int needCount) {
    if (!WzLayer::init()) return false;
    m_curPanel = nullptr;
    m_sourceType = source;
    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, 150), winSize.width, winSize.height);
    addChild(dim, -100);
    m_needCount = needCount;
    m_curCharBag.Clear();
    m_curCharBag.set_id(0);
    m_curCharBag.set_category(category);
    m_curCharBag.set_itemid(itemId);
    m_itemId = itemId;
    m_dialogType = type;
    m_category = category;
    setZOrder(kZOrder);
    touchPriority = kPriority;
    // Needed before loadData, because the panels wire their buttons relative to this priority.
    setTouchPriority(kPriority);
    // A scene file already noted as missing is not read again. Without a scene the popup still
    // opens as a dimmed layer, and the first tap on it closes it.
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        m_rootNode = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!m_rootNode) missingart::note(kSceneFile, kWho, "the popup shows no panel");
    }
    if (m_rootNode) {
        addChild(m_rootNode);
        setContentSize(m_rootNode->getContentSize());
    }
    loadData();
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    return true;
}

// Takes the first entry of the item with status 0 and at least one piece. It is a copy, so later
// changes to it reach the stored login through storeCount.
void WzBagDialog::loadData() {
    if (const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) {
        for (const CharBag& bag : login->bagitems()) {
            if (bag.status() == 0 && bag.count() >= 1 && bag.itemid() == m_itemId) {
                m_curCharBag.CopyFrom(bag);
                break;
            }
        }
    }
    initPanel();
}

void WzBagDialog::initPanel() {
    // The buy panel relies on an item record looked up beforehand, which happens here for
    // categories 1 and 2; the material panel looks up its own.
    if (m_dialogType == kDialogBuy) {
        if (m_category == 1 || m_category == 2) m_itemRecord = getItemItemInfo(m_itemId);
        initBuyPanel(m_curCharBag);
    } else if (m_dialogType == kDialogMaterial) {
        initMaterial(m_curCharBag);
    }
}

// Hides the panel in front and puts the requested one before it. When the scene lacks the panel,
// stack and current panel stay unchanged. The same panel must not be pushed twice, which is why
// updateUI empties the stack before it reopens anything.
void WzBagDialog::openPanel(int tag) {
    CCNode* panel = m_rootNode ? m_rootNode->getChildByTag(tag) : nullptr;
    if (!panel) {
        CCLog("%s: the scene has no panel %d", kWho, tag);
        return;
    }
    if (!m_panelStack.empty()) m_panelStack.front()->setVisible(false);
    panel->setVisible(true);
    m_panelStack.push_front(panel);
    m_curPanel = panel;
}

// Picks the icon by the item's own type, not by the category the opener passed. Other types give
// null, and both panels then go without an icon.
CCNode* WzBagDialog::itemIcon() {
    if (m_itemRecord.type == items_items::kHeroFragment)
        return WzHeroSprite::createFragmentHeroIcon(&m_itemRecord, 0, false);
    if (m_itemRecord.type == items_items::kMaterial)
        return WzMaterialSrpite::createMaterialIcon(&m_itemRecord, false);
    return nullptr;
}

// Opens and fills the material panel. It runs again after a purchase, so each step replaces what
// the last run left.
void WzBagDialog::initMaterial(CharBag& bag) {
    m_itemRecord = getItemItemInfo(m_itemId);
    openPanel(kMaterialPanel);
    CCNode* panel = m_rootNode ? m_rootNode->getChildByTag(kMaterialPanel) : nullptr;
    if (!panel) return;
    if (CCNode* frame = panel->getChildByTag(kIconFrameTag)) {
        // Clears the icon of an earlier run, which would otherwise stay underneath the new one.
        frame->removeAllChildren();
        if (CCNode* icon = itemIcon()) {
            icon->setAnchorPoint(CCPointZero);
            frame->addChild(icon);
        }
    }
    setText(panel, kNameTag, m_itemRecord.name);
    setText(panel, kOwnedTag, StringUtil::Format("%d", bag.count()));
    // For any other source the label keeps the text it already has.
    if (m_sourceType == kSourceSkill)
        setText(panel, kNeedTag,
                StringUtil::Format("道具升级需要%d个%s", m_needCount, m_itemRecord.name.c_str()));
    else if (m_sourceType == kSourceEvolution)
        setText(panel, kNeedTag,
                StringUtil::Format("进阶需要%d个%s", m_needCount, m_itemRecord.name.c_str()));
    StringUtil::Split(m_dropSceneIds, m_itemRecord.drop_scene_ids, ',');
    // The first button is filled even for an empty list, and fillDropButton then switches it off.
    // The second is hidden unless there are two ids; ids after the second are not shown.
    fillDropButton(panel, kFirstDropTag, m_dropSceneIds.empty() ? std::string() : m_dropSceneIds[0]);
    if (m_dropSceneIds.size() >= 2) {
        fillDropButton(panel, kSecondDropTag, m_dropSceneIds[1]);
    } else if (CCControlButton* second = buttonOf(panel, kSecondDropTag)) {
        second->setEnabled(false);
        second->setVisible(false);
    }
    CCControlButton* use = buttonOf(panel, kUseTag);
    if (use) {
        personui::wire(use, this, cccontrol_selector(WzBagDialog::onUse), getTouchPriority() - 1);
        // Needing 5 with 3 owned turns the button off. After two purchases the count equals the
        // need, and the rebuild of the panel enables it.
        if (m_needCount > bag.count()) {
            use->setBackgroundSpriteForState(personui::frameScale9("bag_noused_btn.png", kWho),
                                             CCControlStateDisabled);
            use->setEnabled(false);
        } else {
            setFrames(use, "bag_used_btn.png", true);
            use->setEnabled(true);
        }
    }
    personui::wire(panel->getChildByTag(kBackTag), this, cccontrol_selector(WzBagDialog::onBack),
                   getTouchPriority() - 1);
    personui::wire(panel->getChildByTag(kBuyButtonTag), this, cccontrol_selector(WzBagDialog::onBuy),
                   getTouchPriority() - 1);
}

// Labels one drop link and enables it if ispassCharpter accepts the stage. The handler is wired in
// any case, so onGotoPass repeats the test.
void WzBagDialog::fillDropButton(CCNode* panel, int tag, const std::string& id) {
    CCControlButton* button = buttonOf(panel, tag);
    if (!button) return;
    personui::wire(button, this, cccontrol_selector(WzBagDialog::onGotoPass), getTouchPriority() - 1);
    // Text that is empty or not a number becomes 0, which is treated as no stage and spares the
    // lookup.
    const int sceneId = std::atoi(id.c_str());
    scenes_scenes stage = sceneId > 0 ? getScenescenesInfo(sceneId) : scenes_scenes();
    if (stage.id == kRecordNotFound || sceneId <= 0) {
        // An empty drop list or an unknown stage: a link that leads nowhere stays off.
        CCLog("%s: item %d has no drop stage \"%s\"", kWho, m_itemId, id.c_str());
        stage = scenes_scenes();
    }
    // Type 2 gets the elite prefix, any other type the normal one. Chapter 3, stage 5 ends the
    // title with "3-5".
    const std::string title = StringUtil::Format("%s%s%d-%d", stage.type == 2 ? "精英" : "普通",
                                                 stage.name.c_str(), stage.chapter, stage.stage);
    button->setTitleForState(CCString::create(title), CCControlStateNormal);
    const bool reached = ispassCharpter(stage.chapter, stage.stage, stage.type);
    button->setEnabled(reached);
    button->setColor(reached ? ccWHITE : ccGRAY);
}

// Fills the buy panel from the copied bag entry and the current item record. It is reached from
// the first opening, from the material panel and from the rebuild after a purchase.
void WzBagDialog::initBuyPanel(CharBag& bag) {
    openPanel(kBuyPanel);
    CCNode* panel = m_rootNode ? m_rootNode->getChildByTag(kBuyPanel) : nullptr;
    if (!panel) return;
    CCPoint at = CCPointZero;
    // The scene's placeholder just marks the spot: it is hidden and its position goes to the real
    // icon. Without one the icon lands at the panel's origin.
    if (CCNode* placeholder = panel->getChildByTag(kPlaceholderTag)) {
        placeholder->setVisible(false);
        at = placeholder->getPosition();
    }
    // On a refill the icon of the last run is found by its tag and removed, so icons do not pile
    // up.
    if (CCNode* old = panel->getChildByTag(kBuyIconTag)) old->removeFromParentAndCleanup(true);
    if (CCNode* icon = itemIcon()) {
        icon->setTag(kBuyIconTag);
        icon->setPosition(at);
        panel->addChild(icon);
    }
    setText(panel, kNameTag, m_itemRecord.name);
    if (auto* mark = dynamic_cast<CCSprite*>(panel->getChildByTag(kCurrencyTag))) {
        const char* frame = goldPrice() ? "gold.png" : "blue.png";
        if (CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame))
            mark->setDisplayFrame(f);
    }
    setText(panel, kOwnedTag, StringUtil::Format("%d", bag.count()));
    setText(panel, kPriceTag, StringUtil::Format("%d", price()));
    setText(panel, kTimesTag, "今日购买剩余次数：" + getTimesEveryDay(kBuyCounterType));
    CCControlButton* sure = buttonOf(panel, kSureBuyTag);
    if (sure) {
        personui::wire(sure, this, cccontrol_selector(WzBagDialog::onSureBuy), getTouchPriority() - 1);
        const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        const CharDailyCounter* counter = getCharDailyCounter(kBuyCounterType);
        const int gold = login ? login->characters().gold() : 0;
        const int lan = login ? login->characters().lancoin() : 0;
        // Blocked when the daily counter is used up or the money of the price's currency falls
        // short: a price of 100 gold with 80 held is blocked, with 100 held it is not. A missing
        // counter does not block.
        const bool blocked = (counter && counter->value() <= 0) || (!goldPrice() && lan < price()) ||
                             (goldPrice() && gold < price());
        // The blocked case changes the art without disabling the button, so that a tap still
        // reaches onSureBuy, which tells the player the reason.
        if (blocked) {
            setFrames(sure, "bag_unbuy_btn.png", true);
        } else {
            setFrames(sure, "bag_surebuy_btn.png", true);
            sure->setEnabled(true);
            sure->setColor(ccWHITE);
        }
    }
    personui::wire(panel->getChildByTag(kBackTag), this, cccontrol_selector(WzBagDialog::onBack),
                   getTouchPriority() - 1);
}

void WzBagDialog::onGotoPass(CCObject* sender, unsigned int*) {
    if (m_buying) return;
    playButtonSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    // Any sender other than the second button counts as the first link.
    const std::size_t index = node && node->getTag() == kSecondDropTag ? 1 : 0;
    if (index >= m_dropSceneIds.size()) return;
    scenes_scenes stage = getScenescenesInfo(std::atoi(m_dropSceneIds[index].c_str()));
    // Tested again because the button's state was set when the panel was filled.
    if (stage.id == kRecordNotFound || !ispassCharpter(stage.chapter, stage.stage, stage.type)) return;
    openStageList(stage.chapter, stage.type + 1, stage.stage);
    close(false);
}

void WzBagDialog::onUse(CCObject*, unsigned int*) {
    if (m_buying) return;
    playButtonSound();
    // Holds a reference of its own: the delegate runs outside code that may remove the popup, and
    // close is still called on it afterwards.
    retain();
    m_useDelegate(m_curCharBag.count());
    close(false);
    release();
}

// Goes from the material panel to the buy panel. The material panel stays on the stack beneath it,
// so Back leads there again.
void WzBagDialog::onBuy(CCObject*, unsigned int*) {
    if (m_buying) return;
    playButtonSound();
    if (!m_panelStack.empty()) m_panelStack.front()->setVisible(false);
    m_itemRecord = getItemItemInfo(m_itemId);
    initBuyPanel(m_curCharBag);
}

void WzBagDialog::onBack(CCObject*, unsigned int*) {
    if (m_buying) return;
    playButtonSound();
    // The last panel closes the popup. With buy in front of material, Back removes buy and shows
    // material.
    if (m_panelStack.size() <= 1) {
        close(false);
        return;
    }
    m_panelStack.front()->setVisible(false);
    m_panelStack.pop_front();
    m_curPanel = m_panelStack.front();
    m_curPanel->setVisible(true);
}

// Fragments and materials go by their own type; for other items the opener's category is used.
int WzBagDialog::buyCategory() const {
    const int kind = m_itemRecord.type;
    return kind == items_items::kHeroFragment || kind == items_items::kMaterial ? kind : m_category;
}

// Places a tip in the space of the sender's parent: centred across it and one sender height above
// the sender's position. Without a sender the design centre is used.
void WzBagDialog::tipAtSender(CCObject* sender, const char* text) {
    auto* node = dynamic_cast<CCNode*>(sender);
    CCNode* parent = node ? node->getParent() : nullptr;
    const float x = parent ? parent->getContentSize().width / 2 : WzLayer::kDesignCenterX;
    const float y = node ? node->getPositionY() + node->getContentSize().height : WzLayer::kDesignCenterY;
    RootLayer::getInstance()->BounchTip(parent, text, x, y, false);
}

// Repeats the checks of the panel against the current login before sending. The daily counter
// comes first, so a player who is out of purchases gets the VIP dialog even when the money is
// short too.
void WzBagDialog::onSureBuy(CCObject* sender, unsigned int*) {
    if (m_buying) return;
    playButtonSound();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    const CharDailyCounter* counter = getCharDailyCounter(kBuyCounterType);
    if (counter && counter->value() <= 0) {
        playTipSound();
        WzConfirmDialog::createVipDialog(this, login->characters().viplevel() + 1, nullptr, nullptr);
        return;
    }
    if (login->characters().gold() < price() && goldPrice()) {
        playTipSound();
        tipAtSender(sender, "金币不足!");
        return;
    }
    if (login->characters().lancoin() < price() && !goldPrice()) {
        playTipSound();
        tipAtSender(sender, "兰币不足!");
        return;
    }
    // Set before the request goes out. From here the button handlers return at once and taps
    // outside do not close the popup, until the reply handler clears the flag.
    m_buying = true;
    RequestCenter::getSingleton()->sendBuyGoods(this, httpresponse_selector(WzBagDialog::onHttpResponse),
                                                "bag", "buy", buyCategory(), m_curCharBag.itemid(), 1, 1002);
}

// Books a purchase in the stored login and then refreshes the panels. The booking does not depend
// on the popup being open, but the animation and the rebuild do.
void WzBagDialog::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!response) return;
    if (!body) {
        // A failed transfer ends the buy; after an empty body the network dialog's retry
        // answers here again, so the popup keeps waiting for it.
        if (response->getResponseCode() == 0) m_buying = false;
        return;
    }
    m_buying = false;
    // The stored login takes a buy the server made also when the popup has closed meanwhile;
    // the panels only while it is up.
    const bool open = isRunning();
    bool bought = false;
    // A response without a request gives an empty tag, so that the comparison below never gets a
    // null pointer.
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    if (!strcasecmp(tag, kBuyTag)) {
        BuyItemResp reply;
        LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
        // Without its price, in the currency the panel showed, nothing is known to have been
        // bought: no piece, no purchase counted.
        const bool accepted = WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
                              WzModel::moneyCarried("bag/buy", reply.has_cost() && reply.has_currency(),
                                                    reply.currency(), goldPrice() ? 1 : 2, nullptr, 480, 320);
        if (accepted && login) {
            messagelog::logMessage("reply", reply, body->size());
            Characters* c = login->mutable_characters();
            if (reply.currency() == 1) {
                c->set_gold(c->gold() - reply.cost());
            } else if (reply.currency() == 2) {
                // Reported before the balance is lowered, so the amount passed along is the one
                // held before the purchase.
                wzplatform::AnalyticsReporter::shared().currencySpent("背包购买", reply.cost(), c->lancoin(),
                                                                      "兰钻");
                c->set_lancoin(c->lancoin() - reply.cost());
            }
            wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", 1, "背包购买获得");
            // The copy is raised first, because storeCount writes its count into the stored login.
            m_curCharBag.set_count(m_curCharBag.count() + 1);
            insertBuyTimes(kBuyCounterType);
            storeCount();
            if (open && !m_panelStack.empty())
                if (CCNode* owned = m_panelStack.front()->getChildByTag(kOwnedTag))
                    owned->runAction(CCSequence::create(CCEaseIn::create(CCScaleTo::create(0.3f, 1.5f), 0.5f),
                                                        CCEaseIn::create(CCScaleTo::create(0.3f, 1.0f), 0.5f),
                                                        nullptr));
            bought = true;
        }
    }
    // Sent for refused replies as well as for purchases, and after the booking, so that listeners
    // find the new balances.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO");
    WzLoading::stopLoading();
    if (bought && open) updateUI();
}

// Writes the copied entry's count back to the first stored entry of the same item. A missing entry
// is added and one whose count has dropped to 0 is removed.
void WzBagDialog::storeCount() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (!login) return;
    auto* bag = login->mutable_bagitems();
    int found = -1;
    for (int i = 0; i < bag->size(); ++i) {
        if (bag->Get(i).itemid() == m_curCharBag.itemid()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // The openers pass category 1 whatever the item; a new entry takes the item's own kind.
        CharBag* added = bag->Add();
        added->CopyFrom(m_curCharBag);
        added->set_category(buyCategory());
    } else if (m_curCharBag.count() > 0) {
        bag->Mutable(found)->set_count(m_curCharBag.count());
    } else {
        // Swapping with the last entry makes the removal cheap but changes the order of the bag,
        // so indexes held from before are no longer valid.
        bag->SwapElements(found, bag->size() - 1);
        bag->RemoveLast();
    }
}

// Rebuilds the open panels after the count has changed. With nothing left it starts over with the
// panel the popup was opened for.
void WzBagDialog::updateUI() {
    if (m_curCharBag.count() <= 0) {
        dissmissDialogStatck();
        initPanel();
        return;
    }
    std::vector<int> tags;
    // Collected from the bottom of the stack up, since each reopened panel goes to the front:
    // material then buy leaves buy in front again, with Back still leading to material.
    for (auto it = m_panelStack.rbegin(); it != m_panelStack.rend(); ++it) tags.push_back((*it)->getTag());
    dissmissDialogStatck();
    for (int tag : tags) {
        if (tag == kBuyPanel) {
            m_itemRecord = getItemItemInfo(m_itemId);
            initBuyPanel(m_curCharBag);
        } else if (tag == kMaterialPanel) {
            initMaterial(m_curCharBag);
        }
    }
}

// Hides the panels without removing them from the scene, so they can be opened again by tag.
void WzBagDialog::dissmissDialogStatck() {
    for (CCNode* panel : m_panelStack) panel->setVisible(false);
    m_panelStack.clear();
}

// Formats what is left of the daily allowance, such as "3/10". Without a counter the text is empty
// and the label shows just its caption.
std::string WzBagDialog::getTimesEveryDay(int counterType) {
    const CharDailyCounter* counter = getCharDailyCounter(counterType);
    return counter ? StringUtil::Format("%d/%d", counter->value(), counter->maxvalue()) : std::string();
}

CharDailyCounter* WzBagDialog::getCharDailyCounter(int counterType) {
    return WzModelCenter::getSingleton()->getDailyCounter(counterType);
}

// Counts down, as the value is the number of purchases left: 3 becomes 2, and at 0 the buy panel
// is blocked.
void WzBagDialog::insertBuyTimes(int counterType) {
    if (CharDailyCounter* counter = getCharDailyCounter(counterType))
        counter->set_value(counter->value() - 1);
}

items_items WzBagDialog::getItemItemInfo(int id) {
    return items_items::findDataById(id);
}

scenes_scenes WzBagDialog::getScenescenesInfo(int id) {
    CCLog("%d>>>>>>>>>>>>>>>>>>>", id);
    return scenes_scenes::findDataById(id);
}

// Removes the popup and, if asked, first tells the opener to refresh. The extra reference keeps
// the object alive through the removal, which may drop the last other one.
void WzBagDialog::close(bool tellOpener) {
    retain();
    if (tellOpener) CCNotificationCenter::sharedNotificationCenter()->postNotification(kRefreshNotification);
    removeFromParentAndCleanup(true);
    release();
}

// Claims each touch. One on the visible panel does nothing more, one elsewhere closes the popup
// and notifies the opener, and during a purchase neither happens.
bool WzBagDialog::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (m_buying) return true;
    if (m_curPanel && m_curPanel->isVisible()) {
        const CCPoint at = convertTouchToNodeSpace(touch);
        CCNode* parent = m_curPanel->getParent();
        // The panel's bounding box is in its parent's space, while the touch was converted to the
        // popup's. When the two differ, the point goes through world space before the comparison.
        const CCPoint local =
            parent && parent != this ? parent->convertToNodeSpace(convertToWorldSpace(at)) : at;
        if (m_curPanel->boundingBox().containsPoint(local)) return true;
    }
    close(true);
    return true;
}

void WzBagDialog::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzBagDialog::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzBagDialog::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Registers one step ahead of the popup's own priority and swallows what it claims, so touches do
// not reach layers served later.
void WzBagDialog::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority() - 1,
                                                                            true);
}
