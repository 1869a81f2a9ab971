/*
 * Shows the player's bag as a tabbed grid with a stack of detail panels, and sells, buys, composes
 * heroes and resets equipment attributes through the server. A tap on a cell copies that entry
 * into m_curCharBag and opens the panel of its category, whose buttons push further panels. A
 * trade is sent together with a snapshot of the entry, record, category and count, and its reply
 * is applied from that snapshot, whatever is selected by then. A compose adds the hero at once but
 * takes the pieces only when its show ends or the bag leaves the scene. After an applied trade
 * updateUI refills panels and grid.
 */
#include "WzBagLayer.h"

#include "AnalyticsReporter.h"
#include "CCNewHeroAniLayer.h"
#include "GuideIds.h"
#include "RequestCenter.h"
#include "NewHeroRecord.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzBagItem.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "heros_heros.h"
#include "NewbieguideLayer.h"
#include "missingart.h"
#include "sGuideHandPos.h"
#include "stagelink.h"
#include "scenes_scenes.h"
#include "CCDirector.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <strings.h>

#include <cstdlib>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
constexpr const char* kClickGuideBack = "ClickGuideBack";
constexpr const char* kPosGuideHand = "PosGuideHand";
constexpr const char* kGoldFrame = "gold.png";
constexpr const char* kBlueFrame = "blue.png";
constexpr const char* kCoinName = "兰钻";
constexpr const char* kFragmentItem = "灵魂石";
constexpr const char* kFragmentKind = "合成与召唤";
constexpr int kGold = 1;
constexpr int kLancoin = 2;
// Values of m_pendingCurrency between the reply to a whole-stack sale and the OK of its reward
// dialog; 0 means nothing is waiting.
constexpr int kPendingGold = 4;
constexpr int kPendingLancoin = 5;
constexpr ccColor3B kBrown = {130, 84, 12};
constexpr ccColor3B kGreyButton = {166, 166, 166};
constexpr ccColor3B kRise = {142, 222, 65};

// A missing panel, a missing tag or a node that is no label is passed over, so a scene without
// some label still works.
void setText(CCNode* parent, int tag, const std::string& text) {
    if (!parent) return;
    if (auto* label = dynamic_cast<CCLabelTTF*>(parent->getChildByTag(tag))) label->setString(text.c_str());
}

void post(const char* name, CCObject* object = nullptr) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

void guideTap() {
    if (WzModelCenter::getSingleton()->guideEnabled) post(kClickGuideBack);
}

// Points into the stored login, so a change made through it is a change of the stored data. Null
// while there is no login.
Characters* player() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    return login ? login->mutable_characters() : nullptr;
}

// Money of a reply in its currency (1 gold, 2 premium coin; another is logged and left alone).
void addMoney(Characters* c, int currency, int amount, UserInfoParam* param) {
    // The amount may be negative: a purchase passes -cost. The flags set on param travel with the
    // "UPDATE_UIINFO" notification and name the balance that changed.
    if (currency == kLancoin) {
        c->set_lancoin(c->lancoin() + amount);
        param->lancoinChanged = true;
    } else if (currency == kGold) {
        c->set_gold(c->gold() + amount);
        param->goldChanged = true;
    } else {
        CCLog("bag: a reply in the unknown currency %d; the balances stay", currency);
    }
}

CCSprite* frameSprite(const char* frame) {
    // Looked up first because createWithSpriteFrameName asserts in debug builds when the cache
    // does not hold the frame.
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame)) {
        missingart::note(frame, "bag", "the currency mark is not shown");
        return nullptr;
    }
    return CCSprite::createWithSpriteFrameName(frame);
}

void setFrame(CCNode* node, const char* frame) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
    if (sprite && f) sprite->setDisplayFrame(f);
}

// Puts an icon at the placeholder's position in place of the earlier one of that tag.
void placeIcon(CCNode* panel, int placeholderTag, int iconTag, CCSprite* icon) {
    if (!panel) return;
    if (CCNode* old = panel->getChildByTag(iconTag)) old->removeFromParentAndCleanup(true);
    CCNode* placeholder = panel->getChildByTag(placeholderTag);
    // Only hidden, not removed: its position is read again each time the panel is filled.
    if (placeholder) placeholder->setVisible(false);
    // The earlier icon is gone by now, so an item without a picture does not show the picture of
    // the item before it.
    if (!icon) return;
    if (placeholder) icon->setPosition(placeholder->getPosition());
    icon->setTag(iconTag);
    panel->addChild(icon);
}

}  // namespace

WzBagLayer::WzBagLayer() {
    // An entry with id 0 stands for nothing selected and nothing sent, as in initPanel for an
    // empty list.
    m_curCharBag.set_id(0);
    m_sentEntry.set_id(0);
    // Loaded here so that the frames are in the cache before init reads the scene and selectTab or
    // reskin ask for them by name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

WzBagLayer::~WzBagLayer() {
    // Takes the frames out of the shared cache. Sprites that already exist keep their texture, but
    // a later lookup by name fails until the sheet is loaded again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

WzBagLayer* WzBagLayer::create() {
    auto* layer = new WzBagLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WzBagLayer* WzBagLayer::openFromHub() {
    WzBagLayer* bag = create();
    if (bag) RootLayer::getInstance()->addDialog(bag, true, true, 0, true);
    return bag;
}

bool WzBagLayer::init() {
    if (!WzLayer::init()) return false;
    // Read by registerWithTouchDispatcher, so it has to be set before the layer registers for
    // touches.
    touchPriority = 1;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    m_rootNode = reader->readNodeGraphFromFile(kSceneFile, this);
    reader->release();
    if (m_rootNode) {
        addChild(m_rootNode);
    } else {
        missingart::note(kSceneFile, "bag", "the bag shows no cells or panels");
        // With an empty root the rest of init can run: lookups by tag then find nothing, and the
        // helpers that take a missing node pass over it.
        m_rootNode = CCNode::create();
        addChild(m_rootNode);
    }
    CCNode* placeholder = m_rootNode->getChildByTag(kGridPlaceholder);
    auto* view = dynamic_cast<CCScrollView*>(placeholder);
    // The scene's scroll view only marks where the grid goes and how large it is; without one the
    // grid gets 400 by 406.
    CCSize size = view ? view->getViewSize() : CCSize(400, 406);
    m_gridView = DCGridScrollView::create(this, size);
    m_gridView->Init(DCGridScrollViewScrollVertical, 4, BagModel::kColumns);
    if (placeholder) {
        // Position and parent are read from the placeholder before it is removed, because the
        // removal may free it.
        m_gridView->setPosition(placeholder->getPosition());
        placeholder->getParent()->addChild(m_gridView);
        placeholder->removeFromParentAndCleanup(true);
    } else {
        m_rootNode->addChild(m_gridView);
    }
    wire(m_rootNode, kExitButton, cccontrol_selector(WzBagLayer::exitButtonCallBack));
    wire(m_rootNode, kTabAllButton, cccontrol_selector(WzBagLayer::onAllBtn));
    wire(m_rootNode, kTabSoulButton, cccontrol_selector(WzBagLayer::onSoulBtn));
    wire(m_rootNode, kTabEquipButton, cccontrol_selector(WzBagLayer::onEquipBtn));
    wire(m_rootNode, kTabMaterialButton, cccontrol_selector(WzBagLayer::onMaterialBtn));
    m_curTabButton = dynamic_cast<CCControlButton*>(m_rootNode->getChildByTag(kTabAllButton));
    // Comes after the grid is made, since initPanel ends by reloading it, and before the guide
    // steps below, which read the list built here.
    loadData();

    const Characters* c = player();
    // The attribute guide points at the first entry, then at that piece's reset.
    if (c && c->guidestatus() == guideid::kEquipAttribute &&
        (currentList().empty() || currentList().front().category() != BagModel::kEquipment))
        NewbieguideLayer::endForMissingControl("an equipment first in the bag");
    if (c && c->guidestatus() == kFragmentGuideStatus) {
        // From the list as it is now, not from whichever cells the grid happened to build.
        m_iCallIndex = BagModel::firstComposable(currentList());
        // Without a fragment that can be composed the guide still shows the first fragment
        // (its compose then says what is missing), never an empty cell.
        if (m_iCallIndex < 0) m_iCallIndex = firstFragment();
        CCLog("m_iCallIndex%d", m_iCallIndex);
        if (m_iCallIndex < 0) NewbieguideLayer::endForMissingControl("a hero fragment in the bag");
        if (m_iCallIndex >= 0) {
            const int row = m_iCallIndex / BagModel::kColumns;
            m_savedOffset = m_gridView->getContentOffset();
            // The offset moves by kGuideRowHeight for each row above the fragment, less 10, and
            // the hand's x by kGuideCellWidth for each column. Index kColumns + 1, for example, is
            // row 1, column 1: one row height less 10, and one cell width to the right of the
            // first column.
            m_gridView->setScrollOffset(CCPoint(0, m_savedOffset.y + row * kGuideRowHeight - 10));
            const float x =
                winSize.width * 0.505f + 50 + (m_iCallIndex % BagModel::kColumns) * kGuideCellWidth;
            post(kPosGuideHand, sGuideHandPos::create(x, kGuideHandY));
        }
    }
    return true;
}

void WzBagLayer::onExit() {
    // The show's end is an action of this layer and does not come once the bag has gone. Without
    // this call the hero of an accepted compose would be stored while its pieces stayed in the
    // bag. It does nothing when no compose is pending.
    settleCompose();
    WzLayer::onExit();
}

int WzBagLayer::firstFragment() const {
    const std::vector<CharBag>& list = currentList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].category() == BagModel::kSoul) return static_cast<int>(i);
    return -1;
}

// Claims every touch offered. Together with the swallowing asked for in
// registerWithTouchDispatcher this keeps taps from targeted delegates with a larger priority
// number, such as those of a screen underneath.
bool WzBagLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void WzBagLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// ---------------------------------------------------------------------------
// Lists and grid

int WzBagLayer::NumberOfGridScrollView(DCGridScrollView*) {
    return BagModel::cellCount(static_cast<int>(currentList().size()));
}

int WzBagLayer::GridScrollViewAtIndex(DCGridScrollView*, int index, GridScrollViewItem** item) {
    // A place that already holds a cell is left as it is; only an empty one gets a new cell.
    if (!item || *item) return 0;
    WzBagItem* cell = WzBagItem::create();
    *item = cell;
    if (!cell) return 0;
    const std::vector<CharBag>& list = currentList();
    CharBag entry;
    // An index past the end of the list keeps this blank entry, and the cell then shows only its
    // empty decoration.
    entry.set_id(0);
    if (index >= 0 && index < static_cast<int>(list.size())) entry = list[index];
    CCNode* root = cell->m_itemRoot;
    if (entry.itemid() >= 1) {
        if (CCSprite* icon = getItemIconByCategory(entry)) {
            icon->setAnchorPoint(CCPoint(0, 0));
            root->addChild(icon);
            // The empty decoration is hidden only once an icon exists, so an entry without a
            // picture still looks like a cell.
            if (CCNode* empty = root->getChildByTag(WzBagItem::kEmptyTag)) empty->setVisible(false);
        }
    }
    // The badge appears from two pieces up. The icon is added after the scene's own children, so
    // the badge (10), its number (11) and the compose mark (12) are raised to stay above it.
    if (entry.count() > 1) {
        if (CCNode* back = root->getChildByTag(WzBagItem::kCountBackTag)) {
            back->setVisible(true);
            back->setZOrder(10);
        }
        if (CCNode* label = root->getChildByTag(WzBagItem::kCountLabelTag)) {
            setText(root, WzBagItem::kCountLabelTag, std::to_string(entry.count()));
            label->setVisible(true);
            label->setZOrder(11);
        }
    }
    if (entry.category() == BagModel::kSoul) {
        const items_items row = items_items::findDataById(entry.itemid());
        // A record with compose_num 0 cannot be composed and must not get the mark, although any
        // count would reach 0. With compose_num 10 the mark shows at 10 pieces and not at 9.
        if (row.compose_num > 0 && entry.count() >= row.compose_num)
            if (CCNode* mark = root->getChildByTag(WzBagItem::kComposeMarkTag)) {
                mark->setVisible(true);
                mark->setZOrder(12);
            }
    }
    return 0;
}

void WzBagLayer::GridScrollViewDidSelectedItem(DCGridScrollView*, int index, DCGirdScrollViewActionType) {
    const std::vector<CharBag>& list = currentList();
    // A tap on an empty cell or on the entry already selected changes nothing, so panels opened
    // for that entry stay open. The guide is told of the tap in either case.
    if (index >= 0 && index < static_cast<int>(list.size()) &&
        !BagModel::sameEntry(list[index], m_curCharBag)) {
        CCLog("bag: entry %d of tab %d selected", index, m_curTab);
        // Cleared before loadPanel pushes the new panel; otherwise closing that one would lead
        // back to a panel of the former entry.
        dissmissDialogStatck();
        // A copy, not a reference: whoever changes the count in the lists has to change it here
        // too, as applyTradeCount, settleCompose and stackChangedUnder do.
        m_curCharBag = list[index];
        loadPanel(m_curCharBag.category());
        playTabeffect();
    }
    guideTap();
}

void WzBagLayer::onAllBtn(CCObject* sender, unsigned int) {
    selectTab(sender, BagModel::kTabAll);
}
void WzBagLayer::onEquipBtn(CCObject* sender, unsigned int) {
    selectTab(sender, BagModel::kTabEquip);
}
void WzBagLayer::onSoulBtn(CCObject* sender, unsigned int) {
    selectTab(sender, BagModel::kTabSoul);
}
void WzBagLayer::onMaterialBtn(CCObject* sender, unsigned int) {
    selectTab(sender, BagModel::kTabMaterial);
}

void WzBagLayer::selectTab(CCObject* sender, int tab) {
    playTabeffect();
    // The current tab only plays its sound; selection, open panels and scroll position stay.
    if (sender == m_curTabButton) return;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (m_curTabButton) {
        if (CCSpriteFrame* f = frames->spriteFrameByName("tab.png"))
            m_curTabButton->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
        m_curTabButton->setTitleColorForState(kBrown, CCControlStateNormal);
    }
    auto* button = dynamic_cast<CCControlButton*>(sender);
    if (button) {
        if (CCSpriteFrame* f = frames->spriteFrameByName("tab_press.png"))
            button->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
        button->setTitleColorForState(ccWHITE, CCControlStateNormal);
    }
    // Null when the sender is no control button; the next change of tab then has no old button to
    // restore.
    m_curTabButton = button;
    m_curTab = tab;
    // The old panels go before initPanel opens the first entry's panel, so that nothing of the
    // former tab is left underneath it.
    dissmissDialogStatck();
    initPanel();
}

void WzBagLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    guideTap();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

void WzBagLayer::loadData() {
    if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) m_model.build(*login);
    initPanel();
}

// Selects the first entry and pushes its panel without clearing the stack, so a caller with panels
// open calls dissmissDialogStatck first.
void WzBagLayer::initPanel() {
    const std::vector<CharBag>& list = currentList();
    if (!list.empty()) {
        m_curCharBag = list.front();
    } else {
        m_curCharBag = CharBag();
        m_curCharBag.set_id(0);
    }
    // Category 0 matches no case in loadPanel: an empty list opens no panel.
    loadPanel(list.empty() ? 0 : m_curCharBag.category());
    m_gridView->reloadData();
}

void WzBagLayer::loadPanel(int category) {
    // Kept because initSellPanel, the count buttons and sendTrade go by it later. Equipment uses
    // m_equipRecord and the other categories m_itemRecord, which the init call below loads.
    m_curCategory = category;
    switch (category) {
        case BagModel::kSoul:
            initSoul(m_curCharBag);
            break;
        case BagModel::kMaterial:
            initMaterial(m_curCharBag);
            break;
        case BagModel::kEquipment:
            initEquip(m_curCharBag);
            break;
        default:
            break;
    }
}

void WzBagLayer::dissmissDialogStatck() {
    // The panels are nodes of the scene and are opened again by tag, so they are hidden and not
    // removed. The stack only points to them.
    for (CCNode* panel : m_panelStack) panel->setVisible(false);
    m_panelStack.clear();
}

void WzBagLayer::onBack(CCObject*, unsigned int) {
    playButtonSound();
    closeFrontPanel();
}

// The counterpart of openPanel: hides the front panel and shows the one it had covered, if there
// is one.
void WzBagLayer::closeFrontPanel() {
    if (m_panelStack.empty()) return;
    m_panelStack.front()->setVisible(false);
    m_panelStack.pop_front();
    if (!m_panelStack.empty()) m_panelStack.front()->setVisible(true);
}

CCSprite* WzBagLayer::getItemIconByCategory(const CharBag& entry) {
    if (entry.category() == BagModel::kSoul || entry.category() == BagModel::kMaterial)
        return itemIcon(items_items::findDataById(entry.itemid()));
    if (entry.category() == BagModel::kEquipment) {
        const equips_equips row = equips_equips::findDataById(entry.itemid());
        return WzWeaponSrpite::createWeaponIcon(&row, false);
    }
    return nullptr;
}

CCSprite* WzBagLayer::itemIcon(const items_items& row) {
    // The icon makers get a pointer to this copy, so they cannot change the caller's record, which
    // is often the member m_itemRecord or m_sentRecord.
    items_items copy = row;
    if (row.type == items_items::kHeroFragment) return WzHeroSprite::createFragmentHeroIcon(&copy, 0, false);
    if (row.type == items_items::kMaterial) return WzMaterialSrpite::createMaterialIcon(&copy, false);
    return nullptr;
}

CCNode* WzBagLayer::panel(int tag) const {
    return m_rootNode ? m_rootNode->getChildByTag(tag) : nullptr;
}

// The front of the stack is the panel on show. Opening the sell panel from the material panel
// hides the latter and leaves the order sell, material. When the scene lacks the panel, the stack
// and the visible panel stay as they were and the caller gets null.
CCNode* WzBagLayer::openPanel(int tag) {
    CCNode* node = panel(tag);
    if (!node) {
        CCLog("bag: %s has no panel %d", kSceneFile, tag);
        return nullptr;
    }
    if (!m_panelStack.empty()) m_panelStack.front()->setVisible(false);
    node->setVisible(true);
    m_panelStack.push_front(node);
    return node;
}

void WzBagLayer::wire(CCNode* parent, int tag, SEL_CCControlHandler handler) {
    auto* button = parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
    if (!button) return;
    // Panels are wired anew each time they are filled, and a control keeps every handler added to
    // it. Without the removal, a panel filled three times would run its handler three times for
    // one tap.
    button->removeTargetWithActionForControlEvents(this, handler, CCControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(this, handler, CCControlEventTouchUpInside);
}

void WzBagLayer::setButtonLook(CCNode* parent, int tag, bool usable) {
    auto* button = parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
    if (!button) return;
    // A disabled button takes no tap, so this is for cases that need no explanation. Where the
    // player should learn the reason, the panels change the skin with reskin and leave the button
    // enabled.
    button->setEnabled(usable);
    button->setColor(usable ? ccWHITE : kGreyButton);
}

void WzBagLayer::reskin(CCNode* parent, int tag, const char* frame) {
    auto* button = parent ? dynamic_cast<CCControlButton*>(parent->getChildByTag(tag)) : nullptr;
    CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
    if (!button) return;
    if (!f) {
        missingart::note(frame, "bag", "the button keeps its look");
        return;
    }
    // Both states get the frame, or the button would show its former picture while pressed.
    button->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
    button->setBackgroundSpriteFrameForState(f, CCControlStateHighlighted);
}

void WzBagLayer::tipAtSender(CCObject* sender, const char* text) {
    auto* node = dynamic_cast<CCNode*>(sender);
    CCNode* parent = node ? node->getParent() : nullptr;
    // Without a parent there is no panel to place the tip in, so it appears in the middle of the
    // screen. Otherwise it is placed in the parent's coordinates, centred across the panel and one
    // button height above the button's position.
    if (!parent) {
        RootLayer::getInstance()->BounchTip(nullptr, text, winSize.width / 2, winSize.height / 2, false);
        return;
    }
    RootLayer::getInstance()->BounchTip(parent, text, parent->getContentSize().width / 2,
                                        node->getPositionY() + node->getContentSize().height, false);
}

// ---------------------------------------------------------------------------
// Item panels and stage links

void WzBagLayer::initEquip(const CharBag& entry) {
    // Kept in a member because the sell and reset panels opened from this one take the name, icon
    // and price from here.
    m_equipRecord = equips_equips::findDataById(entry.itemid());
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    Equip owned;
    owned.set_id(0);
    // A copy, for display only. When the stored login does not hold the piece, the blank one
    // supplies the numbers.
    if (Equip* e = login ? BagModel::findEquip(*login, entry.equipid()) : nullptr) owned = *e;
    CCNode* p = openPanel(kEquipPanel);
    if (!p) return;
    placeIcon(p, kPlaceholder, kIconTag, WzWeaponSrpite::createWeaponIcon(&m_equipRecord, false));
    setText(p, 2, m_equipRecord.name);
    setText(p, 3, std::to_string(m_equipRecord.hero_lv_limit));
    setText(p, 4, StringUtil::Format("+%d", owned.hp()));
    setText(p, 7, StringUtil::Format("+%d", owned.atk()));
    setText(p, 8, StringUtil::Format("+%d", owned.spd()));
    // The list belongs to the item panel filled last; onGotoPass picks from it by the tag of the
    // tapped button.
    m_dropSceneIds.clear();
    StringUtil::Split(m_dropSceneIds, m_equipRecord.get_info_arr, ',');
    fillDropButtons(p);
    wire(p, 6, cccontrol_selector(WzBagLayer::onSellWeap));
    wire(p, 16, cccontrol_selector(WzBagLayer::onRefreshAttribute));
}

void WzBagLayer::initSoul(const CharBag& entry) {
    // The sell, buy and compose panels opened from here read this member, and sendTrade copies it
    // for the reply.
    m_itemRecord = items_items::findDataById(entry.itemid());
    CCNode* p = openPanel(kSoulPanel);
    if (!p) return;
    placeIcon(p, kPlaceholder, kIconTag, itemIcon(m_itemRecord));
    setText(p, 2, m_itemRecord.name);
    setText(p, 3, StringUtil::Format("%d/%d", entry.count(), m_itemRecord.compose_num));
    if (entry.count() < m_itemRecord.compose_num)
        if (auto* label = dynamic_cast<CCLabelTTF*>(p->getChildByTag(3))) label->setColor(ccWHITE);
    const heros_heros hero = heros_heros::findDataById(m_itemRecord.robot_id);
    setText(p, 4, StringUtil::Format(kSoulLine, m_itemRecord.compose_num, hero._name.c_str()));
    m_dropSceneIds.clear();
    StringUtil::Split(m_dropSceneIds, m_itemRecord.drop_scene_ids, ',');
    fillDropButtons(p);
    wire(p, 8, cccontrol_selector(WzBagLayer::onSellWeap));
    wire(p, 6, cccontrol_selector(WzBagLayer::onJoin));
    wire(p, 7, cccontrol_selector(WzBagLayer::onBuy));
}

void WzBagLayer::initMaterial(const CharBag& entry) {
    m_itemRecord = items_items::findDataById(entry.itemid());
    CCNode* p = openPanel(kMaterialPanel);
    if (!p) return;
    if (CCNode* frame = p->getChildByTag(1)) {
        // This panel's icon hangs inside the frame node and not beside a placeholder, so placeIcon
        // does not fit and the old icon is removed by hand.
        if (CCNode* old = frame->getChildByTag(kMaterialIconTag)) old->removeFromParentAndCleanup(true);
        if (CCSprite* icon = itemIcon(m_itemRecord)) {
            icon->setAnchorPoint(CCPoint(0, 0));
            icon->setTag(kMaterialIconTag);
            frame->addChild(icon);
        }
    }
    setFrame(p->getChildByTag(15), m_itemRecord.sell_currency == kGold ? kGoldFrame : kBlueFrame);
    setText(p, 2, m_itemRecord.name);
    setText(p, 3, std::to_string(entry.count()));
    setText(p, 4, m_itemRecord.description);
    // Such an item shows "?" instead of a price, and its sell button goes straight to the question
    // about the whole stack, without the sell panel and its counter.
    const bool premium = m_itemRecord.sub_type == items_items::kPremiumSaleSubType;
    setText(p, 5, premium ? "?" : std::to_string(m_itemRecord.sell_price));
    m_dropSceneIds.clear();
    StringUtil::Split(m_dropSceneIds, m_itemRecord.drop_scene_ids, ',');
    if (auto* sell = dynamic_cast<CCControlButton*>(p->getChildByTag(6))) {
        // One button serves both kinds of item, and wire would remove only the handler it is about
        // to add. Both are taken off here, so that a handler left from the item shown before does
        // not run as well.
        sell->removeTargetWithActionForControlEvents(this, cccontrol_selector(WzBagLayer::onSureSellToLanbi),
                                                     CCControlEventTouchUpInside);
        sell->removeTargetWithActionForControlEvents(this, cccontrol_selector(WzBagLayer::onSellWeap),
                                                     CCControlEventTouchUpInside);
        sell->addTargetWithActionForControlEvents(this,
                                                  premium ? cccontrol_selector(WzBagLayer::onSureSellToLanbi)
                                                          : cccontrol_selector(WzBagLayer::onSellWeap),
                                                  CCControlEventTouchUpInside);
    }
    wire(p, 7, cccontrol_selector(WzBagLayer::onBuy));
}

void WzBagLayer::fillDropButtons(CCNode* p) {
    // The button with tag 5 stands for the first stage id and tag 9 for the second; further ids
    // get no button. With one id, tag 5 shows its stage and tag 9 is hidden.
    const int tags[2] = {5, 9};
    for (int i = 0; i < 2; ++i) {
        auto* button = dynamic_cast<CCControlButton*>(p->getChildByTag(tags[i]));
        if (!button) continue;
        if (i >= static_cast<int>(m_dropSceneIds.size())) {
            button->setEnabled(false);
            button->setVisible(false);
            continue;
        }
        // Undoes the hiding done for an earlier item with fewer stages; setButtonLook below sets
        // the enabled state again as well.
        button->setVisible(true);
        wire(p, tags[i], cccontrol_selector(WzBagLayer::onGotoPass));
        const scenes_scenes stage = scenes_scenes::findDataById(std::atoi(m_dropSceneIds[i].c_str()));
        const std::string title = StringUtil::Format("%s%s%d-%d", stage.type == 2 ? "精英" : "普通",
                                                     stage.name.c_str(), stage.chapter, stage.stage);
        button->setTitleForState(CCString::create(title), CCControlStateNormal);
        setButtonLook(p, tags[i], ispassCharpter(stage.chapter, stage.stage, stage.type));
    }
}

bool WzBagLayer::ispassCharpter(int chapter, int stage, int type) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Chapters count from 1 while the lists are indexed from 0, so a chapter below 1 is refused
    // before chapter - 1 is used as an index.
    if (!login || chapter < 1 || login->chapterstatuslist_size() < chapter) return false;
    CCLog("charpter%d", chapter);
    if (login->stagesstatuslist_size() < chapter) return false;
    const StagesOfChapterStatus& status = login->stagesstatuslist(chapter - 1);
    // The number of status entries tells how far the player has come in the chapter: type 1 counts
    // the common list, any other type the difficulty list. With 5 entries stage 5 can be opened
    // and stage 6 cannot.
    const int reached = type == 1 ? status.commonstatustypes_size() : status.difficultystatustypes_size();
    return reached >= stage;
}

void WzBagLayer::onGotoPass(CCObject* sender, unsigned int) {
    playButtonSound();
    // Where the player is taken when the sender is neither drop button or has no stage id: chapter
    // 1, stage 1, type 1.
    int chapter = 1, stage = 1, type = 1;
    auto* node = dynamic_cast<CCNode*>(sender);
    // Tag 9 is index 1 and tag 5 index 0, the same order as in fillDropButtons.
    const int which = node && node->getTag() == 9 ? 1 : 0;
    if (node && (node->getTag() == 5 || node->getTag() == 9) &&
        which < static_cast<int>(m_dropSceneIds.size())) {
        const scenes_scenes row = scenes_scenes::findDataById(std::atoi(m_dropSceneIds[which].c_str()));
        chapter = row.chapter;
        stage = row.stage;
        type = row.type;
    }
    ::openStageList(chapter, type + 1, stage);
    RootLayer::getInstance()->dismissDialog(this, true);
}

void WzBagLayer::onSellWeap(CCObject*, unsigned int) {
    playButtonSound();
    initSellPanel(m_curCharBag);
}

void WzBagLayer::onJoin(CCObject*, unsigned int) {
    playButtonSound();
    // The fragment guide points here, then at the compose panel's button.
    guideTap();
    initJoinPanel(m_curCharBag);
}

void WzBagLayer::onBuy(CCObject*, unsigned int) {
    playButtonSound();
    initBuyPanel(m_curCharBag);
}

void WzBagLayer::onRefreshAttribute(CCObject*, unsigned int) {
    playButtonSound();
    guideTap();
    // Three times -1 means that there is no roll to show and the panel is being opened.
    initRefreshAttributePanel(m_curCharBag, -1, -1, -1);
}

// ---------------------------------------------------------------------------
// Sell, buy and compose panels

void WzBagLayer::initSellPanel(const CharBag& entry) {
    CCNode* p = openPanel(kSellPanel);
    if (!p) return;
    // Starts at 1 each time the panel is filled, also when updateUI fills it again after a sale.
    m_sellCount = 1;
    int price = 0;
    CCSprite* icon = nullptr;
    std::string name;
    // Stays null for a currency that is neither gold nor premium coin; the two marks then keep the
    // picture they have.
    const char* currency = nullptr;
    if (m_curCategory == BagModel::kEquipment) {
        icon = WzWeaponSrpite::createWeaponIcon(&m_equipRecord, false);
        name = m_equipRecord.name;
        price = m_equipRecord.sell_price;
        // Equipment is sold for gold whatever its record says; saleCurrency holds the reply to the
        // same rule.
        currency = kGoldFrame;
    } else {
        icon = itemIcon(m_itemRecord);
        name = m_itemRecord.name;
        price = m_itemRecord.sell_price;
        if (m_itemRecord.sell_currency == kGold) currency = kGoldFrame;
        if (m_itemRecord.sell_currency == kLancoin) currency = kBlueFrame;
    }
    placeIcon(p, kPlaceholder, kSellIconTag, icon);
    setText(p, 2, name);
    if (currency) {
        setFrame(p->getChildByTag(15), currency);
        setFrame(p->getChildByTag(16), currency);
    }
    setText(p, 3, std::to_string(entry.count()));
    // Tag 4 is the price of one piece and tag 5 the total, which are equal while the count is 1.
    setText(p, 4, std::to_string(price));
    setText(p, 5, std::to_string(price));
    setText(p, 7, std::to_string(m_sellCount));
    wire(p, 9, cccontrol_selector(WzBagLayer::onSellAdd));
    wire(p, 8, cccontrol_selector(WzBagLayer::onSellSub));
    // With a single piece there is nothing to choose, so both count buttons are greyed.
    setButtonLook(p, 9, entry.count() > 1);
    setButtonLook(p, 8, entry.count() > 1);
    wire(p, 10, cccontrol_selector(WzBagLayer::onSureSell));
    wire(p, 11, cccontrol_selector(WzBagLayer::onBack));
}

void WzBagLayer::onSellAdd(CCObject* sender, unsigned int) {
    playButtonSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    CCNode* p = node ? node->getParent() : nullptr;
    const int unit =
        m_curCategory == BagModel::kEquipment ? m_equipRecord.sell_price : m_itemRecord.sell_price;
    // The count never passes the pieces held. With 3 pieces at 50 each the taps show 2 and 100,
    // then 3 and 150, and the last one greys this button.
    if (m_sellCount < m_curCharBag.count()) {
        ++m_sellCount;
        setText(p, 7, std::to_string(m_sellCount));
        setText(p, 5, std::to_string(unit * m_sellCount));
        // After a step up there is something to take back, so the minus button becomes usable
        // again.
        setButtonLook(p, 8, true);
    }
    // A non-null p was reached through node, so node needs no check of its own here.
    if (m_sellCount >= m_curCharBag.count() && p) setButtonLook(p, node->getTag(), false);
}

void WzBagLayer::onSellSub(CCObject* sender, unsigned int) {
    playButtonSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    CCNode* p = node ? node->getParent() : nullptr;
    const int unit =
        m_curCategory == BagModel::kEquipment ? m_equipRecord.sell_price : m_itemRecord.sell_price;
    // The count never falls below 1. From 3 pieces at 50 each a tap shows 2 and 100 and makes the
    // plus button usable again; on reaching 1 this button greys itself.
    if (m_sellCount > 1) {
        --m_sellCount;
        setText(p, 7, std::to_string(m_sellCount));
        setText(p, 5, std::to_string(unit * m_sellCount));
        setButtonLook(p, 9, true);
    }
    if (m_sellCount <= 1 && p) setButtonLook(p, node->getTag(), false);
}

void WzBagLayer::onSureSell(CCObject*, unsigned int) {
    // The stored count is compared with the shown one before anything goes out, because
    // m_sellCount was chosen against the shown number.
    if (stackChangedUnder()) return;
    playButtonSound();
    sendTrade(kSellTag, m_sellCount);
}

void WzBagLayer::onSureSellToLanbi(CCObject*, unsigned int) {
    // A whole stack goes at once and cannot be bought back: the player confirms first.
    const std::string ask =
        StringUtil::Format(kPremiumSaleAsk, m_curCharBag.count(), m_itemRecord.name.c_str());
    // Nothing is sent from here; only the dialog's OK leads on to onSurePremiumSale.
    WzConfirmDialog::createMainUIDialog(kMainUITwoTexts, true, this, nullptr, nullptr, ask.c_str(),
                                        kPremiumSaleWarn, cccontrol_selector(WzBagLayer::onSurePremiumSale),
                                        nullptr, nullptr);
}

void WzBagLayer::onSurePremiumSale(CCObject*, unsigned int) {
    RootLayer::getInstance()->removeTip();
    // The whole stack goes, so the count is the entry's own and m_sellCount plays no part.
    sendTrade(kPremiumSellTag, m_curCharBag.count());
}

void WzBagLayer::initBuyPanel(const CharBag& entry) {
    CCNode* p = openPanel(kBuyPanel);
    if (!p) return;
    placeIcon(p, kPlaceholder, kIconTag, itemIcon(m_itemRecord));
    setText(p, 2, m_itemRecord.name);
    setText(p, 3, std::to_string(entry.count()));
    setFrame(p->getChildByTag(5), m_itemRecord.buy_currency == kGold ? kGoldFrame : kBlueFrame);
    setText(p, 4, std::to_string(m_itemRecord.buy_price));
    setText(p, 8, StringUtil::Format(kTimesFormat, BagModel::timesEveryDay(kBuyCounter).c_str()));
    wire(p, 10, cccontrol_selector(WzBagLayer::onSureBuy));
    const Characters* c = player();
    const int price = m_itemRecord.buy_price;
    // A purchase needs one of the day's remaining times and, in the record's currency, a balance
    // of at least the price. A balance equal to the price is enough.
    bool possible = c && BagModel::timesLeft(kBuyCounter) >= 1;
    if (possible && m_itemRecord.buy_currency == kLancoin) possible = c->lancoin() >= price;
    if (possible && m_itemRecord.buy_currency == kGold) possible = c->gold() >= price;
    if (possible) {
        reskin(p, 10, "bag_surebuy_btn.png");
        setButtonLook(p, 10, true);
    } else {
        // The button changes its skin but is not disabled, so that a tap still reaches onSureBuy,
        // which tells the player what is missing.
        reskin(p, 10, "bag_unbuy_btn.png");
    }
    wire(p, 11, cccontrol_selector(WzBagLayer::onBack));
}

void WzBagLayer::onSureBuy(CCObject* sender, unsigned int) {
    const Characters* c = player();
    if (!c) return;
    const int price = m_itemRecord.buy_price;
    // The conditions are checked again at the tap, since balance and remaining times may have
    // changed after the panel was filled. The times come first: with none left the player sees the
    // VIP dialog for the next level, even when the money is short too.
    if (BagModel::timesLeft(kBuyCounter) <= 0) {
        playTipSound();
        WzConfirmDialog::createVipDialog(this, c->viplevel() + 1, nullptr, nullptr);
        return;
    }
    if (c->gold() < price && m_itemRecord.buy_currency == kGold) {
        playTipSound();
        tipAtSender(sender, kNotEnoughGold);
        return;
    }
    if (c->lancoin() < price && m_itemRecord.buy_currency == kLancoin) {
        playTipSound();
        tipAtSender(sender, kNotEnoughLan);
        return;
    }
    playButtonSound();
    sendTrade(kBuyTag, 1);
}

void WzBagLayer::initJoinPanel(const CharBag& entry) {
    CCNode* p = openPanel(kComposePanel);
    if (!p) return;
    // Both icons go before the category is looked at, so that no picture of an earlier fragment or
    // hero can stay behind.
    if (CCNode* old = p->getChildByTag(kIconTag)) old->removeFromParentAndCleanup(true);
    if (CCNode* old = p->getChildByTag(kHeroIconTag)) old->removeFromParentAndCleanup(true);
    if (m_curCategory == BagModel::kSoul) {
        placeIcon(p, kPlaceholder, kIconTag, itemIcon(m_itemRecord));
        setText(p, 5, StringUtil::Format("%d/%d", entry.count(), m_itemRecord.compose_num));
        heros_heros hero = heros_heros::findDataById(m_itemRecord.robot_id);
        placeIcon(p, 2, kHeroIconTag, WzHeroSprite::createHeroIcon(&hero, false, 0, false));
        setText(p, 3, hero._name);
        setText(p, 4, std::to_string(m_itemRecord.compose_gold));
    }
    wire(p, 10, cccontrol_selector(WzBagLayer::onSureJoin));
    const Characters* c = player();
    // Exactly compose_num pieces and exactly compose_gold are enough; onSureJoin applies the same
    // limits when the button is tapped.
    const bool possible =
        c && entry.count() >= m_itemRecord.compose_num && c->gold() >= m_itemRecord.compose_gold;
    if (possible) {
        reskin(p, 10, "bag_suretogether_btn.png");
        setButtonLook(p, 10, true);
    } else {
        // As in the buy panel the button still takes taps, and onSureJoin answers them with a tip.
        reskin(p, 10, "bag_untogether_btn.png");
    }
    wire(p, 11, cccontrol_selector(WzBagLayer::onBack));
}

void WzBagLayer::onSureJoin(CCObject* sender, unsigned int) {
    if (m_composePending) {
        // The pieces of the compose on show are not taken yet: its count is not the real one.
        CCLog("bag: a compose is on show; the tap is refused until its end");
        playTipSound();
        tipAtSender(sender, kComposeBusy);
        return;
    }
    // Cleared for the new attempt; composeArrived shows its tip only while this is false.
    m_composeDone = false;
    const Characters* c = player();
    if (c && m_curCategory == BagModel::kSoul && m_curCharBag.count() >= m_itemRecord.compose_num &&
        c->gold() >= m_itemRecord.compose_gold) {
        playButtonSound();
        guideTap();
        sendTrade(kComposeTag, 0);
        return;
    }
    playTipSound();
    tipAtSender(sender, kComposeRefused);
    // The fragment guide's last point: refused, the guide ends and leaves the tip to be read.
    NewbieguideLayer::endForRefusal(kFragmentGuideStatus, "the compose button", kComposeRefused);
}

void WzBagLayer::sendTrade(int tag, int count) {
    // The player may select another entry before the reply comes, and that replaces m_curCharBag,
    // m_itemRecord and m_curCategory. onHttpResponse therefore works from these copies.
    m_sentEntry = m_curCharBag;
    m_sentCount = count;
    m_sentRecord = m_itemRecord;
    m_sentCategory = m_curCategory;
    RequestCenter* requests = RequestCenter::getSingleton();
    const SEL_HttpResponse handler = httpresponse_selector(WzBagLayer::onHttpResponse);
    const CharBag& e = m_sentEntry;
    switch (tag) {
        // Both sales use the same request and differ by the tag, from which onHttpResponse knows
        // whether to take off the chosen count or to empty the entry and show the reward dialog.
        case kSellTag:
        case kPremiumSellTag:
            requests->sendSellGoods(this, handler, "bag", "sell", m_curCategory, e.itemid(), e.equipid(),
                                    count, tag);
            break;
        case kBuyTag:
            requests->sendBuyGoods(this, handler, "bag", "buy", m_curCategory, e.itemid(), 1, tag);
            break;
        case kComposeTag:
            requests->sendJoinSoul(this, handler, "bag", "compose", m_curCategory, e.itemid(), tag);
            break;
        default:
            break;
    }
}

// Catches a stack that changed in the stored login while its panel was open. Shown with 5 pieces
// but stored with 3, it corrects the lists and the selected copy to 3, shows a tip and returns
// true, and the caller sends nothing.
bool WzBagLayer::stackChangedUnder() {
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const CharBag* stored = login ? BagModel::findStored(*login, m_curCharBag) : nullptr;
    // An entry that is no longer stored counts as 0 pieces.
    const int now = stored ? stored->count() : 0;
    if (!login || now == m_curCharBag.count()) return false;
    CCLog("bag: entry %d (item %d) was shown with %d pieces and now holds %d; nothing is sent",
          m_curCharBag.id(), m_curCharBag.itemid(), m_curCharBag.count(), now);
    playTipSound();
    RootLayer::getInstance()->BounchTip(nullptr, WzConfirmDialog::kShownChangedTip, winSize.width / 2,
                                        winSize.height / 2, false);
    CharBag entry = m_curCharBag;
    entry.set_count(now);
    m_model.applyCount(*login, entry);
    m_curCharBag.set_count(now);
    // The sell panel is taken off the stack before updateUI runs, which would otherwise fill and
    // show it again. If no piece is left, updateUI goes on to the first entry of the list.
    closeFrontPanel();
    updateUI();
    return true;
}

int WzBagLayer::knownCurrency(int currency) {
    return currency == kGold || currency == kLancoin ? currency : 0;
}

int WzBagLayer::saleCurrency() const {
    // Judged by the category and record that were sent, not by those on show when the reply
    // arrives.
    return m_sentCategory == BagModel::kEquipment ? kGold : knownCurrency(m_sentRecord.sell_currency);
}

bool WzBagLayer::composeReplyFits(const ComposeResp& reply) const {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // No hero or no price, no compose: nothing is taken.
    if (!reply.has_newrobot() || !reply.has_cost()) {
        // Names the field that is absent; with both absent it names the cost.
        WzModel::incompleteReply("bag/compose", reply.has_cost() ? "newRobot" : "cost", nullptr, 480, 320);
        return false;
    }
    // A new hero of the fragment's kind, with an id no stored hero has.
    return login && NewHeroRecord::accepted("bag/compose", reply.newrobot(), *login, m_sentRecord.robot_id,
                                            nullptr, 480, 320);
}

// ---------------------------------------------------------------------------
// Attribute reset

void WzBagLayer::initRefreshAttributePanel(const CharBag& entry, int hp, int atk, int spd) {
    // The method has two uses. Three times -1 opens the panel: icon, current values, buttons.
    // Otherwise it shows a roll on the panel that is already open, which must not be pushed on the
    // stack a second time.
    const bool opening = hp == -1 && atk == -1 && spd == -1;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // Points at the piece inside the stored login, so the setters called in the loop below store
    // the roll as well as prepare it for display.
    Equip* owned = login ? BagModel::findEquip(*login, entry.equipid()) : nullptr;
    CCNode* p = panel(kResetPanel);
    if (!p) {
        CCLog("bag: %s has no panel %d", kSceneFile, kResetPanel);
        return;
    }
    if (opening) {
        openPanel(kResetPanel);
        if (CCNode* frame = p->getChildByTag(1)) {
            frame->removeAllChildrenWithCleanup(true);
            if (WzWeaponSrpite* icon = WzWeaponSrpite::createWeaponIcon(&m_equipRecord, false)) {
                icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
                frame->addChild(icon);
            }
        }
    }
    p->setVisible(true);
    setText(p, 2, m_equipRecord.name);
    setText(p, 3, "1");
    // Colours and arrows of the roll before are cleared first, since the loop below only switches
    // on what applies to the new one.
    for (int tag = 4; tag <= 6; ++tag)
        if (auto* label = dynamic_cast<CCLabelTTF*>(p->getChildByTag(tag))) label->setColor(ccWHITE);
    for (int tag = 7; tag <= 12; ++tag)
        if (CCNode* arrow = p->getChildByTag(tag)) arrow->setVisible(false);
    // One attribute: the rolled value or -1, the tag of its label, the tag of its up arrow (the
    // down arrow has the next tag), and the accessors of Equip that read and write it.
    struct Value {
        int fresh;
        int label;
        int rise;
        int (Equip::*get)() const;
        void (Equip::*set)(int);
    };
    const Value values[3] = {{hp, 4, 7, &Equip::hp, &Equip::set_hp},
                             {atk, 5, 9, &Equip::atk, &Equip::set_atk},
                             {spd, 6, 11, &Equip::spd, &Equip::set_spd}};
    for (const Value& v : values) {
        // An attribute the reply left out keeps its value, and its label shows neither arrow nor
        // pulse.
        if (v.fresh == -1 || !owned) continue;
        // Read before the setter runs, or there would be nothing to compare. An attack going from
        // 20 to 25 shows arrow 9 and the rise colour; from 20 to 15 it shows arrow 10 in white. An
        // equal value shows no arrow, but the label still pulses.
        const int old = (owned->*v.get)();
        auto* label = dynamic_cast<CCLabelTTF*>(p->getChildByTag(v.label));
        if (old < v.fresh) {
            if (CCNode* arrow = p->getChildByTag(v.rise)) arrow->setVisible(true);
            if (label) label->setColor(kRise);
        } else if (old > v.fresh) {
            if (CCNode* arrow = p->getChildByTag(v.rise + 1)) arrow->setVisible(true);
            if (label) label->setColor(ccWHITE);
        }
        if (label)
            label->runAction(
                CCSequence::create(CCScaleTo::create(0.3f, 1.5f), CCScaleTo::create(0.3f, 1.0f), nullptr));
        (owned->*v.set)(v.fresh);
    }
    // Written after the loop, so the labels show the values just stored.
    setText(p, 4, StringUtil::Format("+%d", owned ? owned->hp() : 0));
    setText(p, 5, StringUtil::Format("+%d", owned ? owned->atk() : 0));
    setText(p, 6, StringUtil::Format("+%d", owned ? owned->spd() : 0));
    setText(p, 13, std::to_string(kResetCost));
    if (opening) {
        wire(p, 15, cccontrol_selector(WzBagLayer::onSureRefreshAttribute));
        wire(p, 14, cccontrol_selector(WzBagLayer::refreshAttributeBackCall));
    }
}

void WzBagLayer::onSureRefreshAttribute(CCObject* sender, unsigned int) {
    playButtonSound();
    const Characters* c = player();
    if (c && c->lancoin() >= kResetCost) {
        guideTap();
        // The reply is applied to this piece even if another one is selected by then. The price is
        // taken when the reply comes, not here.
        m_sentEntry = m_curCharBag;
        RequestCenter::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(WzBagLayer::onHttpRefreshResponse), "equip", "resetAttr",
            m_curCharBag.equipid());
        return;
    }
    playTipSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    RootLayer::getInstance()->BounchTip(this, kNotEnoughLanReset, node ? node->getPositionX() : 0,
                                        node ? node->getPositionY() : 0, false);
    NewbieguideLayer::endForRefusal(guideid::kEquipAttribute, "the reset", kNotEnoughLanReset);
}

void WzBagLayer::onHttpRefreshResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    EquipResetAttrResp reply;
    // Set for a reply that is turned down, lacks the values or names another piece. In these cases
    // nothing is charged or stored, and the attribute guide is ended further down.
    bool refused = !WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    if (!refused) {
        const Equip& piece = reply.equip();
        if (!reply.has_equip() || !(piece.has_hp() || piece.has_atk() || piece.has_spd())) {
            // Without the rolled values nothing is known to have changed: nothing is charged.
            WzModel::incompleteReply("equip/resetAttr", "equip values", nullptr, 480, 320);
            refused = true;
        } else if (piece.has_id() && piece.id() != m_sentEntry.equipid()) {
            WzModel::otherRecordReply("equip/resetAttr", "equip", m_sentEntry.equipid(), piece.id(), nullptr,
                                      480, 320);
            refused = true;
        } else {
            if (Characters* c = player()) {
                // Reported before the charge, so the balance passed along is the one the player
                // had before paying.
                wzplatform::AnalyticsReporter::shared().currencySpent("装备洗练", kResetCost, c->lancoin(),
                                                                      kCoinName);
                c->set_lancoin(c->lancoin() - kResetCost);
            }
            // The values the reply carries (-1: left out, kept), on the piece the request named.
            const Equip& rolled = reply.equip();
            const int hp = rolled.has_hp() ? rolled.hp() : -1;
            const int atk = rolled.has_atk() ? rolled.atk() : -1;
            const int spd = rolled.has_spd() ? rolled.spd() : -1;
            // While the bag is up, the panel's method both shows and stores the roll; otherwise
            // storeRoll only writes it to the stored piece. One of the two has to run, because the
            // price has already been taken.
            if (isRunning()) {
                initRefreshAttributePanel(m_sentEntry, hp, atk, spd);
                playSound("ui/xilian.mp3", false);
            } else if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo()) {
                storeRoll(BagModel::findEquip(*login, m_sentEntry.equipid()), hp, atk, spd);
            }
            post(kUpdateUiInfo);
        }
    }
    // The attribute guide's talk is about the new values.
    if (refused)
        NewbieguideLayer::endForRefusal(guideid::kEquipAttribute, "the reset", "the server refused it");
    WzModelCenter::getSingleton()->SetGuideShow();
    WzLoading::stopLoading();
}

void WzBagLayer::storeRoll(Equip* owned, int hp, int atk, int spd) {
    // The piece may no longer be in the stored login when the reply arrives.
    if (!owned) return;
    if (hp != -1) owned->set_hp(hp);
    if (atk != -1) owned->set_atk(atk);
    if (spd != -1) owned->set_spd(spd);
}

void WzBagLayer::refreshAttributeBackCall(CCObject*, unsigned int) {
    playButtonSound();
    if (!m_panelStack.empty()) {
        m_panelStack.front()->setVisible(false);
        m_panelStack.pop_front();
    }
    if (!m_panelStack.empty()) m_panelStack.front()->setVisible(true);
    // The equipment panel underneath was filled before the rolls, so its three values are written
    // again from the stored piece; the rest of that panel does not change with a roll.
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const Equip* owned = login ? BagModel::findEquip(*login, m_curCharBag.equipid()) : nullptr;
    CCNode* p = panel(kEquipPanel);
    setText(p, 4, StringUtil::Format("+%d", owned ? owned->hp() : 0));
    setText(p, 7, StringUtil::Format("+%d", owned ? owned->atk() : 0));
    setText(p, 8, StringUtil::Format("+%d", owned ? owned->spd() : 0));
}

// ---------------------------------------------------------------------------
// Trade replies and refresh

void WzBagLayer::applyTradeCount(int newCount) {
    // The new count goes to the snapshot, then to the stored login and the lists, and to the copy
    // on show only if that is still the same entry. Another entry selected meanwhile keeps its own
    // count.
    m_sentEntry.set_count(newCount);
    if (LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo())
        m_model.applyCount(*login, m_sentEntry);
    if (BagModel::sameEntry(m_sentEntry, m_curCharBag)) m_curCharBag.set_count(newCount);
}

void WzBagLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    // The stored login takes what the server did even when the bag has closed meanwhile;
    // panels, shows and dialogs only while it is up.
    const bool shown = isRunning();
    // The request's tag tells which trade is answered: 1001 a sale, 1002 a purchase, 1003 a
    // compose, 1006 the sale of a whole stack.
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    // Collects which balances changed and is posted below even when no trade was applied; no flag
    // has been set here in that case.
    UserInfoParam* param = UserInfoParam::create();
    Characters* c = player();
    bool done = false;
    if (c && strcasecmp(tag, "1001") == 0) {
        SellItemResp reply;
        // Without the money, or in another currency than the entry sells for, nothing is
        // known to have been sold: the pieces stay.
        done = WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
               WzModel::moneyCarried("bag/sell", reply.has_gainmoney() && reply.has_currency(),
                                     reply.currency(), saleCurrency(), nullptr, 480, 320);
        if (done) {
            addMoney(c, reply.currency(), reply.gainmoney(), param);
            // Counted from the snapshot: 5 pieces held and 2 sold leave 3.
            applyTradeCount(m_sentEntry.count() - m_sentCount);
        }
    } else if (c && strcasecmp(tag, "1002") == 0) {
        BuyItemResp reply;
        // Without its price nothing is known to have been bought: no piece, no purchase counted.
        done = WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
               WzModel::moneyCarried("bag/buy", reply.has_cost() && reply.has_currency(), reply.currency(),
                                     knownCurrency(m_sentRecord.buy_currency), nullptr, 480, 320);
        if (done) {
            // The reply gives the cost as a positive number, so it is negated for addMoney.
            addMoney(c, reply.currency(), -reply.cost(), param);
            wzplatform::AnalyticsReporter::shared().itemGained(kFragmentItem, kFragmentKind, 1,
                                                               "商店购买获得");
            applyTradeCount(m_sentEntry.count() + 1);
            BagModel::useOneTime(kBuyCounter);
            if (shown && !m_panelStack.empty())
                if (CCNode* owned = m_panelStack.front()->getChildByTag(3))
                    owned->runAction(CCSequence::create(CCEaseIn::create(CCScaleTo::create(0.3f, 1.5f), 0.5f),
                                                        CCEaseIn::create(CCScaleTo::create(0.3f, 1.0f), 0.5f),
                                                        nullptr));
        }
    } else if (c && strcasecmp(tag, "1003") == 0) {
        ComposeResp reply;
        done = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && composeReplyFits(reply);
        if (done) {
            addMoney(c, kGold, -reply.cost(), param);
            // The hero is stored at once, while the pieces wait for settleCompose. The closing of
            // the bag in between is covered by onExit.
            RewardMerge::addHero(*WzModelCenter::getSingleton()->getLoginInfo(), reply.newrobot());
            // The pieces go at the end of the show; with no show (the bag has gone), now.
            m_composeEntry = m_sentEntry;
            m_composeTaken = m_sentRecord.compose_num;
            // Until settleCompose clears this, onSureJoin refuses another compose, because the
            // stored count still includes the pieces already spent.
            m_composePending = true;
            if (!shown) settleCompose();
            CCNode* p = shown ? panel(kComposePanel) : nullptr;
            if (shown) {
                // The show's end is the bag's own, so that it comes even when no icon can fly.
                m_composeDone = false;
                // Runs on the layer: after kComposeArrival the tip appears, and after
                // kComposeLinger actionFinish reveals the hero, takes the pieces and refills the
                // panels.
                CCAction* show = CCSequence::create(
                    CCDelayTime::create(kComposeArrival),
                    CCCallFunc::create(this, callfunc_selector(WzBagLayer::composeArrived)),
                    CCDelayTime::create(kComposeLinger),
                    CCCallFuncN::create(this, callfuncN_selector(WzBagLayer::actionFinish)), nullptr);
                show->setTag(kComposeShowTag);
                runAction(show);
            }
            if (p) {
                CCNode* from = p->getChildByTag(kIconTag);
                CCNode* to = p->getChildByTag(kHeroIconTag);
                const CCPoint a = from ? from->getPosition() : CCPointZero;
                const CCPoint b = to ? to->getPosition() : CCPointZero;
                // The icons start 5, 10 and 15 to the right of the fragment icon. The farthest (i
                // = 2) leaves first, the others follow after 0.15 and 0.3 seconds; each flies 0.3,
                // so the last arrives after 0.6. Counting down adds the nearest last, which puts
                // it on top.
                const float delays[3] = {0.3f, 0.15f, 0.0f};
                for (int i = 2; i >= 0; --i) {
                    CCSprite* icon = itemIcon(m_sentRecord);
                    if (!icon) continue;
                    icon->setPosition(CCPoint(a.x + 5 * i + 5, a.y));
                    icon->runAction(CCSequence::create(
                        CCDelayTime::create(delays[i]),
                        CCSpawn::create(CCMoveTo::create(0.3f, b), CCFadeOut::create(0.3f), nullptr),
                        CCCallFuncN::create(this, callfuncN_selector(WzBagLayer::callBack)), nullptr));
                    p->addChild(icon);
                }
            }
            wzplatform::AnalyticsReporter::shared().itemUsed(kFragmentItem, kFragmentKind,
                                                             m_sentRecord.compose_num, "召唤");
            if (shown) playSound("ui/person_together.mp3", false);
        }
    } else if (c && strcasecmp(tag, "1006") == 0) {
        SellItemResp reply;
        done = WzModel::acceptReply(&reply, body, nullptr, 480, 320) &&
               WzModel::moneyCarried("bag/sell", reply.has_gainmoney() && reply.has_currency(),
                                     reply.currency(), saleCurrency(), nullptr, 480, 320);
        if (done) {
            // The report comes before addMoney, so it carries the balance from before the gain.
            if (reply.currency() == kLancoin)
                wzplatform::AnalyticsReporter::shared().currencyGained("物品兑换兰钻", reply.gainmoney(),
                                                                       c->lancoin(), kCoinName);
            addMoney(c, reply.currency(), reply.gainmoney(), param);
            // The sale took the whole stack, so the entry is emptied whatever its count was.
            applyTradeCount(0);
            if (shown) {
                // The reward dialog's OK announces the money once more.
                if (param->lancoinChanged) m_pendingCurrency = kPendingLancoin;
                if (param->goldChanged) m_pendingCurrency = kPendingGold;
                WzConfirmDialog::createCheckRewardDialog(this, frameSprite(kBlueFrame), kRewardCaption,
                                                         reply.gainmoney(),
                                                         cccontrol_selector(WzBagLayer::oKButtonCallBack));
            }
        }
    } else {
        CCLog("bag: a reply with the unknown tag \"%s\"", tag);
    }
    post(kUpdateUiInfo, param);
    WzLoading::stopLoading();
    // A refused trade leaves the panels as they are. After a compose this refill still shows the
    // old piece count; actionFinish calls updateUI again once the pieces are taken.
    if (done && shown) updateUI();
}

// Last step of a flying icon: it has faded out by now and is taken off the panel.
void WzBagLayer::callBack(CCObject* node) {
    if (auto* n = dynamic_cast<CCNode*>(node)) n->removeFromParentAndCleanup(true);
}

void WzBagLayer::composeArrived() {
    CCLog("%d", m_composeDone ? 1 : 0);
    if (m_composeDone) return;
    // Set even when the button is missing and no tip can be placed, so that the arrival is handled
    // once for each compose.
    m_composeDone = true;
    CCNode* p = panel(kComposePanel);
    CCNode* button = p ? p->getChildByTag(10) : nullptr;
    if (button)
        RootLayer::getInstance()->BounchTip(p, kComposeDone, p->getContentSize().width / 2,
                                            button->getPositionY() + button->getContentSize().height, false);
}

void WzBagLayer::actionFinish(CCObject*) {
    CCLog("bag: new hero %d revealed", m_sentRecord.robot_id);
    CCNewHeroAniLayer::create(m_sentRecord.robot_id, CCNewHeroAniLayer::kNewHeroKind);
    // Comes before updateUI, which goes by the selected entry's count. If the compose used 10 of
    // 10 pieces, the count is 0 by then and the bag moves on to its first entry.
    settleCompose();
    updateUI();
}

void WzBagLayer::settleCompose() {
    // Both the show's end and onExit call this. The flag is cleared on the first call, so the
    // pieces are taken once.
    if (!m_composePending) return;
    m_composePending = false;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const CharBag* stored = login ? BagModel::findStored(*login, m_composeEntry) : nullptr;
    CharBag entry = m_composeEntry;
    // Starts from the count stored now, which may have changed during the show. With 12 pieces at
    // the compose, 10 of them used and one bought meanwhile, 13 - 10 leaves 3; the old count would
    // give 2 and lose the purchase.
    entry.set_count((stored ? stored->count() : entry.count()) - m_composeTaken);
    if (login) m_model.applyCount(*login, entry);
    if (BagModel::sameEntry(entry, m_curCharBag)) m_curCharBag.set_count(entry.count());
}

void WzBagLayer::oKButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    if (m_pendingCurrency != 0) {
        UserInfoParam* param = UserInfoParam::create();
        param->goldChanged = m_pendingCurrency == kPendingGold;
        param->lancoinChanged = m_pendingCurrency == kPendingLancoin;
        post(kUpdateUiInfo, param);
        // Cleared so that the same gain is announced once by this button.
        m_pendingCurrency = 0;
    }
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    RootLayer::getInstance()->BounchTip(nullptr, kRewardTaken, win.width / 2, win.height / 2, false);
    RootLayer::getInstance()->removeTip();
}

void WzBagLayer::updateUI() {
    // The lists and the stored reply took the count when the reply came (applyTradeCount);
    // here the panels and the grid follow.
    if (m_curCharBag.count() <= 0) {
        // Nothing is left of the selected entry, so its panels close and the first entry of the
        // list is selected.
        dissmissDialogStatck();
        initPanel();
    } else {
        std::vector<int> tags;
        // Collected from the panel opened first to the one on show. With the buy panel over the
        // fragment panel this gives fragment, then buy; opening them again in that order puts buy
        // on top and loads m_itemRecord before the buy panel reads it.
        for (auto it = m_panelStack.rbegin(); it != m_panelStack.rend(); ++it)
            tags.push_back((*it)->getTag());
        // The init methods push their panels again through openPanel, so the old entries have to
        // go first or each panel would be on the stack twice.
        m_panelStack.clear();
        for (int tag : tags) {
            switch (tag) {
                case kSoulPanel:
                    initSoul(m_curCharBag);
                    break;
                case kBuyPanel:
                    initBuyPanel(m_curCharBag);
                    break;
                case kEquipPanel:
                    initEquip(m_curCharBag);
                    break;
                case kMaterialPanel:
                    initMaterial(m_curCharBag);
                    break;
                case kSellPanel:
                    initSellPanel(m_curCharBag);
                    break;
                case kComposePanel:
                    initJoinPanel(m_curCharBag);
                    break;
                default:
                    break;
            }
        }
    }
    // Read before the reload and set again after it, so that the player stays at the same place in
    // the grid.
    m_savedOffset = m_gridView->getContentOffset();
    m_gridView->reloadData();
    m_gridView->setScrollOffset(m_savedOffset);
}
