/*
 * Runs the social screen: friends, gifts, visitors and player search, each a table fed from its
 * own row list. A reply handler copies the reply into rows and reloads the table, which then asks
 * back through the data source methods, where the table's tag picks the list. The screen starts
 * either from a ranking reply on the friends tab, or from a search reply in search mode, where the
 * back button closes the screen instead of returning to the tabs. Setup order counts: rows come
 * before tables, and buttons and tables before a view is chosen.
 */
#include "FrendLayer.h"

#include "CCDirector.h"
#include "AnalyticsReporter.h"
#include "CellTouchGuard.h"
#include "FriendItemCell.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzConfirmDialog.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "friendui.h"
#include "missingart.h"
#include "userLevels_userLevels.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kTextFont = "FZLTHJW--GB1-0";

// Falls back to an empty sprite when the picture cannot be loaded, so callers can place and
// measure the result without a null test. A file that missingart already knows is not tried again.
CCSprite* picture(const char* file, const char* who) {
    CCSprite* sprite = nullptr;
    if (!missingart::known(file)) {
        sprite = CCSprite::create(file);
        if (!sprite) missingart::note(file, who, "the screen stands without that picture");
    }
    return sprite ? sprite : CCSprite::create();
}

// Callers test the result for null: without login data the cells use character id 0, the friend
// limit is looked up for level 0, and an accepted gift is not applied.
LoginResp* loginInfo() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

}  // namespace

// The notification centre keeps a plain pointer to its observer and does not retain it. Each
// addObserver here therefore needs its removeObserver in the destructor, which also runs when
// create deletes a layer whose init failed.
FrendLayer::FrendLayer() {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(FrendLayer::GiftAccessCall), friendnote::kGiftlistID,
                        nullptr);
    center->addObserver(this, callfuncO_selector(FrendLayer::reloadinfo), friendnote::kFriendReload, nullptr);
}

FrendLayer::~FrendLayer() {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->removeObserver(this, friendnote::kGiftlistID);
    center->removeObserver(this, friendnote::kFriendReload);
    // Counterpart of the load in initBase. Sprites that already use one of these frames hold their
    // own reference to the texture.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
}

// The reply is read only during init: its fields are copied into rows, and no pointer to it is
// kept. On a null reply or a failed init the layer is deleted directly, which is right only
// because it has not been autoreleased yet.
FrendLayer* FrendLayer::create(GetRankingResp* reply) {
    auto* layer = new FrendLayer();
    if (!reply || !layer->initInfo(reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Same ownership as the ranking version, but the layer opens in search mode and stays in it.
FrendLayer* FrendLayer::create(GetSearchResp* reply) {
    auto* layer = new FrendLayer();
    if (!reply || !layer->initInfo(reply)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Shared start of both initInfo versions. The sheet is loaded before the buttons and the counter
// look up their pictures by frame name.
bool FrendLayer::initBase() {
    if (!WzLayer::init()) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    return true;
}

// The order is fixed by what each step reads. initTables and initCounter need the rows and the
// friend count, the buttons and tables need the height set by initBackgrounds, and ShowTableCell
// needs the buttons and tables themselves.
bool FrendLayer::initInfo(GetRankingResp* reply) {
    if (!initBase()) return false;
    initFriendData(*reply);
    initBackgrounds();
    initButtons();
    initTables();
    initCounter();
    ShowTableCell(kFriendsTab);
    initNoResult();
    return true;
}

bool FrendLayer::initInfo(GetSearchResp* reply) {
    if (!initBase()) return false;
    // Set before initTables, which derives the row and guard priorities from it, and before the
    // layer registers for touches with the same value.
    touchPriority = kSearchModePriority;
    setTouchEnabled(true);
    initNoResult();
    m_bSearchMode = true;
    initBackgrounds();
    initButtons();
    m_iCurTab = kSearchTab;
    // Only the search list is filled in this mode. The other three tables are still built, but
    // with no rows, and showSearchView keeps them hidden.
    initSearchData(*reply);
    initTables();
    initCounter();
    showSearchView();
    return true;
}

// The height of the bottom picture becomes the base line for the later steps: buttons are centred
// at half of it, and the main picture and the tables start at its top edge. A bar 90 high puts the
// buttons at y 45 and the tables at y 90.
void FrendLayer::initBackgrounds() {
    const float w = winSize.width;
    CCSprite* bottom = picture("public/people_bg_bottom.jpg", "FrendLayer");
    bottom->setAnchorPoint(CCPoint(0.5f, 0));
    bottom->setPosition(CCPoint(w / 2, 0));
    addChild(bottom);
    m_fBottomHeight = bottom->getContentSize().height;
    CCSprite* main = picture("public/friend_bg.jpg", "FrendLayer");
    main->setAnchorPoint(CCPoint(0.5f, 0));
    main->setPosition(CCPoint(w / 2, m_fBottomHeight));
    addChild(main);
    CCSprite* title = picture("public/friend_title_bg.png", "FrendLayer");
    title->setAnchorPoint(CCPoint(0.5f, 0));
    title->setPosition(CCPoint(w / 2, 525));
    addChild(title);
}

// Builds a button, hooks its handler to a touch released inside it and adds it to the screen. A
// null frame or one that cannot be found gives a blank background, so the button still has its
// size and its action.
CCControlButton* FrendLayer::makeButton(const char* title, const char* frame, const CCPoint& at,
                                        const CCSize& size, SEL_CCControlHandler handler) {
    CCScale9Sprite* background = frame ? CCScale9Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (!background) background = CCScale9Sprite::create();
    CCControlButton* button = CCControlButton::create(background);
    // The disabled state serves as the selected look of a tab. ShowTableCell disables the button
    // of the shown tab, which then turns to the white title and the pressed picture and cannot be
    // tapped again.
    if (title) {
        button->setTitleForState(CCString::create(title), CCControlStateNormal);
        button->setTitleTTFForState(kTextFont, CCControlStateNormal);
        button->setTitleTTFSizeForState(30, CCControlStateNormal);
        button->setTitleColorForState(ccc3(125, 65, 1), CCControlStateNormal);
        button->setTitleColorForState(ccc3(255, 255, 255), CCControlStateDisabled);
        if (CCScale9Sprite* pressed = CCScale9Sprite::createWithSpriteFrameName("tab_press.png"))
            button->setBackgroundSpriteForState(pressed, CCControlStateDisabled);
    }
    button->setPreferredSize(size);
    button->setPosition(at);
    button->setTouchPriority(kButtonPriority);
    button->addTargetWithActionForControlEvents(this, handler, CCControlEventTouchUpInside);
    addChild(button, 5);
    return button;
}

// Tabs and search controls share one bar and are all built here. The search controls start hidden
// and disabled; showSearchView swaps them in and AddFriendBackBtnCall swaps them out, so neither
// has to create anything.
void FrendLayer::initButtons() {
    const float w = winSize.width;
    const float y0 = m_fBottomHeight / 2;
    m_pButtons[kFriendsButton] = makeButton("萌友", "tab.png", CCPoint(93, y0), CCSize(146, 65),
                                            cccontrol_selector(FrendLayer::FriendBtnCall));
    m_pButtons[kGiftsButton] = makeButton("礼物", "tab.png", CCPoint(248, y0), CCSize(146, 65),
                                          cccontrol_selector(FrendLayer::GiftBtnCall));
    m_pButtons[kVisitorsButton] = makeButton("访客", "tab.png", CCPoint(403, y0), CCSize(146, 65),
                                             cccontrol_selector(FrendLayer::VisitBtnCall));
    m_pButtons[kAddButton] = makeButton(nullptr, "friend_add_btn.png", CCPoint(w * 0.75f, y0),
                                        CCSize(148, 75), cccontrol_selector(FrendLayer::AddFriendBtnCall));
    m_pButtons[kReturnButton] = makeButton(nullptr, "return_btn.png", CCPoint(20, y0), CCSize(75, 73),
                                           cccontrol_selector(FrendLayer::AddFriendBackBtnCall));
    // Anchored at its left edge, so x 20 is the margin itself and does not depend on the button's
    // width. The close button mirrors this with its right edge at w - 30.
    m_pButtons[kReturnButton]->setAnchorPoint(CCPoint(0, 0.5f));
    m_pButtons[kReturnButton]->setVisible(false);
    m_pButtons[kReturnButton]->setEnabled(false);

    CCScale9Sprite* fieldBg = CCScale9Sprite::createWithSpriteFrameName("friend_search_bg.png");
    // A plain node takes the place of a missing background, so the calls below and the later show
    // calls still have a node to work on.
    m_pSearchBg = fieldBg ? static_cast<CCNode*>(fieldBg) : CCNode::create();
    if (fieldBg) fieldBg->setPreferredSize(CCSize(307, 69));
    m_pSearchBg->setPosition(CCPoint(w / 2, y0));
    m_pSearchBg->setVisible(false);
    addChild(m_pSearchBg, 4);

    // The box gets an empty background because m_pSearchBg draws the visible field. It is added at
    // order 5, over that field at 4.
    m_pEditBox = CCEditBox::create(CCSize(307, 69), CCScale9Sprite::create());
    m_pEditBox->setPosition(CCPoint(w / 2 + 30, y0));
    m_pEditBox->setPlaceHolder("搜索玩家ID");
    m_pEditBox->setMaxLength(20);
    m_pEditBox->setFont(kTextFont, 24);
    m_pEditBox->setReturnType(kKeyboardReturnTypeDone);
    m_pEditBox->setFontColor(ccc3(255, 255, 255));
    m_pEditBox->setInputFlag(kEditBoxInputFlagSensitive);
    m_pEditBox->setTouchPriority(kButtonPriority);
    m_pEditBox->setDelegate(this);
    m_pEditBox->setVisible(false);
    m_pEditBox->setEnabled(false);
    addChild(m_pEditBox, 5);

    m_pButtons[kSearchButton] =
        makeButton(nullptr, "friend_search_btn.png", CCPoint(w / 2 + 30 + 140, y0), CCSize(75, 73),
                   cccontrol_selector(FrendLayer::SearchFriendBackBtnCall));
    m_pButtons[kSearchButton]->setVisible(false);
    m_pButtons[kSearchButton]->setEnabled(false);
    m_pButtons[kCloseButton] = makeButton(nullptr, "shut_btn.png", CCPoint(w - 30, y0), CCSize(70, 70),
                                          cccontrol_selector(FrendLayer::shutButtonCallBack));
    m_pButtons[kCloseButton]->setAnchorPoint(CCPoint(1, 0.5f));
}

void FrendLayer::initTables() {
    // Rows are served before the screen's own handler; the guard just before the rows.
    const int rowPriority = touchPriority - 1;
    // cocos2d-x serves lower priority numbers first. With touchPriority at -10 the rows get -11
    // and the guard -12, so the guard can claim a touch before a row sees it.
    m_pGuard = CellTouchGuard::create(rowPriority - 1);
    addChild(m_pGuard);
    for (int tab = kFriendsTab; tab <= kSearchTab; ++tab) {
        CCTableView* table = CCTableView::create(this, CCSize(kRowWidth, tab == kFriendsTab ? 434 : 430));
        // The tag ties the table to its list. It has to be set before reloadData, since
        // numberOfCellsInTableView reports 0 rows for a tag it does not know.
        table->setTag(tab);
        table->setDelegate(this);
        table->setDirection(kCCScrollViewDirectionVertical);
        table->setVerticalFillOrder(kCCTableViewFillTopDown);
        table->setAnchorPoint(CCPointZero);
        // Centres an area 960 wide: in a window 1136 wide x is (1136 - 960) / 2 = 88.
        table->setPosition(CCPoint((winSize.width - 960) / 2, m_fBottomHeight));
        table->setTouchPriority(rowPriority);
        addChild(table, 3);
        table->reloadData();
        // Every table starts hidden; ShowTableCell or showSearchView reveals the one that is
        // wanted and points the guard at it.
        table->setVisible(false);
        m_pTables[tab - 1] = table;
    }
}

// Places the counter 10 below the top of the bottom bar, so the two overlap. The text is centred
// on the background's own size, which is why the background has to exist first.
void FrendLayer::initCounter() {
    CCSprite* bg = CCSprite::createWithSpriteFrameName("person_number_bg.png");
    m_pCounter = bg ? static_cast<CCNode*>(bg) : CCNode::create();
    m_pCounter->setAnchorPoint(CCPoint(0.5f, 0));
    m_pCounter->setPosition(CCPoint(winSize.width * 0.9f, m_fBottomHeight - 10));
    addChild(m_pCounter, 4);
    m_pCounterLabel = CCLabelTTF::create("", "Arial-BoldMT", 20);
    m_pCounterLabel->setPosition(
        CCPoint(m_pCounter->getContentSize().width / 2, m_pCounter->getContentSize().height / 2));
    m_pCounter->addChild(m_pCounterLabel);
    updateCounter();
}

// Does nothing until initCounter has made the label. With 12 friends and a limit of 50 it shows
// "12/50".
void FrendLayer::updateCounter() {
    if (m_pCounterLabel)
        m_pCounterLabel->setString(StringUtil::Format("%d/%d", m_iFriendCount, m_iFriendMax).c_str());
}

// Order 6 keeps the text over the tables and buttons no matter when it is added: search mode makes
// it before the backgrounds, the friends version makes it last.
void FrendLayer::initNoResult() {
    m_pNoResult = CCLabelTTF::create(kNoResult, kTextFont, 36);
    m_pNoResult->setColor(ccc3(168, 131, 119));
    m_pNoResult->setPosition(visibleCenter);
    m_pNoResult->setVisible(false);
    addChild(m_pNoResult, 6);
}

// A tab's table is stored at index tab - 1. A number outside the tab range gives null instead of
// reading past the array.
CCTableView* FrendLayer::table(int tab) const {
    return tab >= kFriendsTab && tab <= kSearchTab ? m_pTables[tab - 1] : nullptr;
}

CCControlButton* FrendLayer::button(int which) const {
    return which >= 0 && which < kButtonCount ? m_pButtons[which] : nullptr;
}

// Switches between the three main tabs by first resetting all tables, the counter and the tab
// buttons, then turning on what belongs to the chosen one. Given kSearchTab it only does the reset
// and returns, because showSearchView reveals the search table.
void FrendLayer::ShowTableCell(int tab) {
    for (CCTableView* t : m_pTables)
        if (t) t->setVisible(false);
    friendui::show(m_pCounter, false);
    for (int b : {kFriendsButton, kGiftsButton, kVisitorsButton})
        if (m_pButtons[b]) m_pButtons[b]->setEnabled(true);
    int shownButton = -1;
    if (tab == kFriendsTab) {
        shownButton = kFriendsButton;
        friendui::show(m_pCounter, true);
    } else if (tab == kGiftsTab) {
        shownButton = kGiftsButton;
    } else if (tab == kVisitorsTab) {
        shownButton = kVisitorsButton;
    }
    if (shownButton < 0) return;
    if (m_pButtons[shownButton]) m_pButtons[shownButton]->setEnabled(false);
    if (CCTableView* t = table(tab)) t->setVisible(true);
    // The guard has to follow every switch: it claims all touches while the table it knows is
    // hidden, which would leave the new rows dead.
    if (m_pGuard) m_pGuard->setTable(table(tab));
}

// Swaps the tab buttons for the search controls and shows the search table. The tab buttons are
// hidden but keep their enabled state, which is why reloadinfo tests visibility as well.
void FrendLayer::showSearchView() {
    friendui::show(m_pNoResult, false);
    for (int tab = kFriendsTab; tab <= kVisitorsTab; ++tab) friendui::show(table(tab), false);
    friendui::show(table(kSearchTab), true);
    if (m_pGuard) m_pGuard->setTable(table(kSearchTab));
    for (int b : {kFriendsButton, kGiftsButton, kVisitorsButton}) friendui::show(m_pButtons[b], false);
    friendui::show(m_pButtons[kAddButton], false);
    friendui::enable(m_pButtons[kAddButton], false);
    // These controls are used without a null test, so initButtons must have run before this
    // method.
    for (CCControl* c :
         {static_cast<CCControl*>(m_pButtons[kReturnButton]), static_cast<CCControl*>(m_pEditBox),
          static_cast<CCControl*>(m_pButtons[kSearchButton])}) {
        c->setVisible(true);
        c->setEnabled(true);
    }
    friendui::show(m_pSearchBg, true);
    friendui::show(m_pCounter, false);
}

// Claims whatever touch gets this far. As the layer registers with swallowing on, a touch that no
// row or button took does not go on to handlers with a higher priority number.
bool FrendLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    CCLog("ccTouchBegan");
    return true;
}

void FrendLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// One data source serves all four tables, so the row count depends on the tag that initTables gave
// the asking table.
unsigned int FrendLayer::numberOfCellsInTableView(CCTableView* t) {
    switch (t->getTag()) {
        case kFriendsTab:
            return static_cast<unsigned int>(m_pFriendInfo.size());
        case kGiftsTab:
            return static_cast<unsigned int>(m_pGiftInfo.size());
        case kVisitorsTab:
            return static_cast<unsigned int>(m_pVisitorInfo.size());
        case kSearchTab:
            return static_cast<unsigned int>(m_pSearchInfo.size());
        default:
            return 0;
    }
}

CCSize FrendLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

// Called by the table for a row that comes into view. A recycled cell may last have shown another
// row, so it is filled from the list again each time.
CCTableViewCell* FrendLayer::tableCellAtIndex(CCTableView* t, unsigned int index) {
    // A table's cells all hold its tab's kind of row: a freed one is filled again.
    auto* cell = dynamic_cast<FriendItemCell*>(t->dequeueCell());
    // The same priority as initTables gives the tables, so the guard at touchPriority - 2 is asked
    // before the cell's own controls.
    if (!cell) cell = FriendItemCell::create(touchPriority - 1);
    if (!cell) return nullptr;
    // Compared with each friend's id to tell the cell whether the row is the player's own.
    const int self = loginInfo() ? loginInfo()->characters().charid() : 0;
    // Every tab checks its bounds: a table asks only within its list, but a list replaced
    // between two layouts must never be read past its end.
    switch (t->getTag()) {
        case kFriendsTab:
            if (index < m_pFriendInfo.size()) {
                const sFriendInfo& r = m_pFriendInfo[index];
                cell->initFriendCell(r.iRank, r.iLeaderXmlId, r.sNickName.c_str(), r.iLevel, r.iScore,
                                     r.bSendRobEnergy, r.bSendEnergy, r.iCharId == self, r.iCharId,
                                     m_bFriendFull, r.bIsMale);
                // The callback holds a plain this, which would dangle if the cell called it after
                // the screen was gone. The token belongs to the screen and expires with it, and a
                // weak pointer to it does not keep it alive.
                std::weak_ptr<int> alive = aliveToken;
                cell->giftSent = [this, alive](int charId, int kind) {
                    if (!alive.expired()) markGiftSent(charId, kind);
                };
            }
            break;
        case kGiftsTab:
            if (index < m_pGiftInfo.size()) {
                const sGiftInfo& r = m_pGiftInfo[index];
                cell->initGiftCell(r.iLeaderXmlId, r.sNickName.c_str(), r.iLevel, r.iType, r.iFightTimes,
                                   r.iAmount, r.iCharId, r.iGiftlistID, m_bFriendFull, r.bIsMale);
            }
            break;
        case kVisitorsTab:
            if (index < m_pVisitorInfo.size()) {
                const sVisitorInfo& r = m_pVisitorInfo[index];
                cell->initVisitorCell(r.iLeaderXmlId, r.sNickName.c_str(), r.iLevel, r.iItemType, r.iCharId,
                                      r.bIsMale, r.iItemId, m_bFriendFull);
            }
            break;
        case kSearchTab:
            if (index < m_pSearchInfo.size()) {
                const sSearchInfo& r = m_pSearchInfo[index];
                cell->initSearchCell(r.iLeaderXmlId, r.sNickName.c_str(), r.iLevel, r.iCharId, r.bIsFriend,
                                     m_bFriendFull, r.bIsMale);
            }
            break;
        default:
            break;
    }
    // The tag carries the row index to tableCellTouched, which has only the cell to go by.
    cell->setTag(static_cast<int>(index));
    return cell;
}

void FrendLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (!cell) return;
    CCLog("CCTableViewCell%d", cell->getTag());
    m_iChooseCell = cell->getTag();
}

// The answer arrives later in onHttpRequestFriend, which replaces the rows and refreshes the
// counter.
void FrendLayer::sendFriends() {
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestFriend), "social", "friends");
}

// Writes the sent gift back into the row list. Cells are refilled from that list when they scroll
// into view, so without this a recycled row would be drawn with the old flags.
void FrendLayer::markGiftSent(int charId, int kind) {
    for (sFriendInfo& row : m_pFriendInfo) {
        if (row.iCharId != charId) continue;
        if (kind == FriendItemCell::kGiftEnergy) row.bSendEnergy = true;
        if (kind == FriendItemCell::kGiftRobEnergy) row.bSendRobEnergy = true;
    }
}

// The rows already held are shown at once and replaced when the reply comes. The gift and visitor
// tabs follow the same pattern with their own requests.
void FrendLayer::FriendBtnCall(CCObject*, unsigned int) {
    playTabeffect();
    m_iCurTab = kFriendsTab;
    ShowTableCell(kFriendsTab);
    friendui::show(m_pNoResult, false);
    sendFriends();
}

void FrendLayer::GiftBtnCall(CCObject*, unsigned int) {
    playTabeffect();
    m_iCurTab = kGiftsTab;
    friendui::show(m_pNoResult, false);
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestGift), "social", "listGifts");
    ShowTableCell(kGiftsTab);
}

void FrendLayer::VisitBtnCall(CCObject*, unsigned int) {
    playTabeffect();
    m_iCurTab = kVisitorsTab;
    friendui::show(m_pNoResult, false);
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestVisit), "social", "listVisits");
    ShowTableCell(kVisitorsTab);
}

void FrendLayer::AddFriendBtnCall(CCObject*, unsigned int) {
    m_iCurTab = kSearchTab;
    showSearchView();
    // This request and a typed search share onHttpRequestSearch, so either reply replaces the same
    // list.
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestSearch), "social", "references");
}

// Drops leading spaces and tabs only; blanks inside or at the end stay. "  42 7 " becomes "42 7 ".
std::string FrendLayer::searchText(const std::string& typed) {
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return typed;  // only blanks: sent unchanged
    return typed.substr(first);
}

// An empty box sends nothing and leaves the current rows in place.
void FrendLayer::SearchFriendBackBtnCall(CCObject*, unsigned int) {
    const std::string text = searchText(m_pEditBox ? m_pEditBox->getText() : "");
    if (text.empty()) return;
    // The request centre writes "&", "=", "%" and "+" of a value as %XX, so they stay inside p1.
    RequestCenter::getSingleton()->sendOneStrLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestSearch), "social", "search", text.c_str());
}

// Has two meanings: in search mode there are no tabs to return to, so the screen closes; otherwise
// the tab view is put back and the friends are asked for again.
void FrendLayer::AddFriendBackBtnCall(CCObject*, unsigned int) {
    if (m_bSearchMode) {
        // Closing frees the screen; it must outlive this handler.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
        RootLayer::getInstance()->dismissDialog(nullptr, true);
        return;
    }
    friendui::show(m_pNoResult, false);
    friendui::show(m_pButtons[kAddButton], true);
    friendui::enable(m_pButtons[kAddButton], true);
    for (int b : {kFriendsButton, kGiftsButton, kVisitorsButton}) friendui::show(m_pButtons[b], true);
    m_iCurTab = kFriendsTab;
    // This also hides the search table and moves the guard from it to the friends table.
    ShowTableCell(kFriendsTab);
    for (CCControl* c :
         {static_cast<CCControl*>(m_pEditBox), static_cast<CCControl*>(m_pButtons[kReturnButton]),
          static_cast<CCControl*>(m_pButtons[kSearchButton])}) {
        c->setEnabled(false);
        c->setVisible(false);
    }
    friendui::show(m_pSearchBg, false);
    friendui::show(m_pCounter, true);
    sendFriends();
}

void FrendLayer::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    // Dismissing can drop the last reference to the screen while this handler is still running.
    // The extra retain holds it until the autorelease pool is drained.
    retain();
    autorelease();
    // Opened in search mode from the hired-friend picker: closing goes back to the picker.
    if (m_bSearchMode) {
        RootLayer::getInstance()->dismissDialog(this, true);
        return;
    }
    RootLayer::getInstance()->dismissAllDialog();
}

namespace {

// A row whose reply leaves out what its actions name is left out of its list.
bool carries(bool has, const char* row, const char* field) {
    if (!has) CCLog("friend list: a %s row without %s; left out", row, field);
    return has;
}

}  // namespace

// Rebuilds the friend rows, the count and the full flag together, up to the limit for the player's
// level. With a limit of 2 and three valid entries, two rows are kept and the third only sets the
// flag and ends the loop. Callers reload the table and the counter afterwards.
void FrendLayer::initFriendData(const GetRankingResp& reply) {
    m_pFriendInfo.clear();
    m_iFriendCount = 0;
    m_bFriendFull = false;
    const int level = loginInfo() ? loginInfo()->characters().level() : 0;
    m_iFriendMax = userLevels_userLevels::findDataById(level).friends_max;
    for (int i = 0; i < reply.rank_size(); ++i) {
        if (m_iFriendCount >= m_iFriendMax) {
            m_bFriendFull = true;
            break;
        }
        const Rank& rank = reply.rank(i);
        const Friend& f = rank.friend_();
        if (!carries(f.has_charid(), "friend", "charId")) continue;
        sFriendInfo row;
        row.bSendRobEnergy = f.sendrobenergy();
        row.bSendEnergy = f.sendenergy();
        // The rank is the position in the reply, not in the list. If the second entry is left out
        // for lack of an id, the rows show ranks 1 and 3.
        row.iRank = i + 1;
        row.iLeaderXmlId = f.leaderxmlid();
        row.iLevel = f.level();
        row.iScore = rank.score();
        row.iCharId = f.charid();
        row.bIsMale = f.ismale();
        row.sNickName = f.nickname();
        m_pFriendInfo.push_back(row);
        ++m_iFriendCount;
    }
    // Covers a reply that fills the list exactly: with a limit of 2 and two entries the loop ends
    // before its own check can set the flag.
    if (m_iFriendCount >= m_iFriendMax) m_bFriendFull = true;
}

// Accepting a gift depends on these fields: the visit id names the gift in the request, while the
// item type and amount decide which balance grows and by how much. A row lacking one of them could
// not be carried through.
void FrendLayer::initGiftData(const VisitsResp& reply) {
    m_pGiftInfo.clear();
    for (const Friend& f : reply.friends()) {
        if (!carries(f.has_charid(), "gift", "charId") || !carries(f.has_visitid(), "gift", "visitId") ||
            !carries(f.has_itemtype(), "gift", "itemType") || !carries(f.has_amount(), "gift", "amount"))
            continue;
        sGiftInfo row;
        row.iGiftlistID = f.visitid();
        row.iLeaderXmlId = f.leaderxmlid();
        row.iLevel = f.level();
        row.sNickName = f.nickname();
        const int type = static_cast<int>(f.itemtype());
        // Keeps the four kinds that onHttpRequestAcceptGift can add to a balance and turns the
        // rest into 0. A gift of type 6 is stored as 0, is still listed, and changes no balance
        // when accepted.
        row.iType = type == 5 || type == 7 || type == 8 || type == 9 ? type : 0;
        row.iFightTimes = 1;
        row.iAmount = f.amount();
        row.iCharId = f.charid();
        row.bIsMale = f.ismale();
        m_pGiftInfo.push_back(row);
    }
}

// Only the character id is required here; the item type and id are copied as they come, with the
// message's defaults when absent.
void FrendLayer::initVisitorData(const VisitsResp& reply) {
    m_pVisitorInfo.clear();
    for (const Friend& f : reply.friends()) {
        if (!carries(f.has_charid(), "visitor", "charId")) continue;
        sVisitorInfo row;
        row.iLeaderXmlId = f.leaderxmlid();
        row.iLevel = f.level();
        row.sNickName = f.nickname();
        row.iItemType = static_cast<int>(f.itemtype());
        row.iItemId = f.itemid();
        row.iCharId = f.charid();
        row.bIsMale = f.ismale();
        m_pVisitorInfo.push_back(row);
    }
}

void FrendLayer::initSearchData(const GetSearchResp& reply) {
    m_pSearchInfo.clear();
    for (const Friend& f : reply.players()) {
        if (!carries(f.has_charid(), "player", "charId")) continue;
        sSearchInfo row;
        // Any status other than NOT_FRIEND counts as a friend in the row.
        row.bIsFriend = f.status() != NOT_FRIEND;
        row.iLeaderXmlId = f.leaderxmlid();
        row.iLevel = f.level();
        row.iCharId = f.charid();
        row.bIsMale = f.ismale();
        row.sNickName = f.nickname();
        m_pSearchInfo.push_back(row);
    }
}

namespace {

// The list replies' pattern: an accepted reply is applied; every reply ends its wait.
template <typename Reply, typename Apply>
void applyListReply(CCHttpResponse* response, Apply apply) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    Reply reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) apply(reply);
    WzLoading::stopLoading();
}

}  // namespace

// The rows are replaced first, as both the reload and the counter read what initFriendData has
// just set.
void FrendLayer::onHttpRequestFriend(CCHttpClient*, CCHttpResponse* response) {
    applyListReply<GetRankingResp>(response, [this](const GetRankingResp& reply) {
        initFriendData(reply);
        if (CCTableView* t = table(kFriendsTab)) t->reloadData();
        updateCounter();
    });
}

void FrendLayer::onHttpRequestGift(CCHttpClient*, CCHttpResponse* response) {
    applyListReply<VisitsResp>(response, [this](const VisitsResp& reply) {
        initGiftData(reply);
        if (CCTableView* t = table(kGiftsTab)) t->reloadData();
    });
}

void FrendLayer::onHttpRequestVisit(CCHttpClient*, CCHttpResponse* response) {
    applyListReply<VisitsResp>(response, [this](const VisitsResp& reply) {
        initVisitorData(reply);
        if (CCTableView* t = table(kVisitorsTab)) t->reloadData();
    });
}

void FrendLayer::onHttpRequestSearch(CCHttpClient*, CCHttpResponse* response) {
    applyListReply<GetSearchResp>(response, [this](const GetSearchResp& reply) {
        initSearchData(reply);
        // Set on each accepted reply both ways, so a search that finds players hides the text left
        // by one that found none.
        friendui::show(m_pNoResult, reply.players_size() == 0);
        if (CCTableView* t = table(kSearchTab)) t->reloadData();
    });
}

// Answers the notification for one gift by asking the player to confirm it. An object of another
// type, or an id that is no longer in the list, is ignored.
void FrendLayer::GiftAccessCall(CCObject* object) {
    auto* id = dynamic_cast<sGiftlistID*>(object);
    if (!id) return;
    auto row = std::find_if(m_pGiftInfo.begin(), m_pGiftInfo.end(),
                            [id](const sGiftInfo& g) { return g.iGiftlistID == id->iGiftlistID; });
    if (row == m_pGiftInfo.end()) return;
    // The id is remembered, not the row's position: the list can be rebuilt or shortened before
    // the OK button and the reply need the gift again.
    m_iChooseGiftId = row->iGiftlistID;
    CCLog("m_pGiftInfo->at(m_iChooseCell).iGiftlistID%d", m_iChooseGiftId);
    // A gift of a kind of its own still gets a picture: the gold icon, as its row shows.
    CCSprite* icon = CCSprite::createWithSpriteFrameName(FriendItemCell::giftIconFrame(row->iType));
    if (!icon) {
        missingart::note(FriendItemCell::giftIconFrame(row->iType), "FrendLayer",
                         "the gift shows a blank icon");
        icon = CCSprite::create();
    }
    WzConfirmDialog::createFriendGiftDialog(this, icon, kGiftText, row->iAmount,
                                            cccontrol_selector(FrendLayer::oKButtonCallBack));
}

// Sends the request for the gift that GiftAccessCall remembered. The row stays in the list until
// onHttpRequestAcceptGift has an accepted reply.
void FrendLayer::oKButtonCallBack(CCObject* sender, unsigned int) {
    playButtonSound();
    CCLog("m_pGiftInfo->at(m_iChooseCell).iGiftlistID%d", m_iChooseCell);
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FrendLayer::onHttpRequestAcceptGift), "social", "receive",
        m_iChooseGiftId);
    // The OK button lies on the dialog: close that dialog only.
    for (CCNode* node = dynamic_cast<CCNode*>(sender); node; node = node->getParent()) {
        if (auto* dialog = dynamic_cast<WzConfirmDialog*>(node)) {
            dialog->removeDialog();
            break;
        }
    }
}

// Books an accepted gift on the local character. The kind and amount come from the stored row,
// found again by its id, since nothing in the reply's own fields is read here.
void FrendLayer::onHttpRequestAcceptGift(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    ReceiveGiftResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && loginInfo()) {
        // The gift's popups go; a screen closed meanwhile leaves the container to what stands now.
        if (isRunning()) RootLayer::getInstance()->removeTip();
        UserInfoParam* param = UserInfoParam::create();
        auto row = std::find_if(m_pGiftInfo.begin(), m_pGiftInfo.end(),
                                [this](const sGiftInfo& g) { return g.iGiftlistID == m_iChooseGiftId; });
        if (row != m_pGiftInfo.end()) {
            Characters* c = loginInfo()->mutable_characters();
            // Copied out first, because the erase below ends the life of the row.
            const int amount = row->iAmount;
            switch (row->iType) {
                case 5:
                    // The sum may pass the maximum, but by no more than the gift itself: 98 of 100
                    // with a gift of 5 gives min(103, 105) = 103. The other energy below follows
                    // the same rule.
                    c->set_energy(std::min(c->energy() + amount, c->maxenergy() + amount));
                    param->energyChanged = true;
                    break;
                case 7:
                    c->set_robenergy(std::min(c->robenergy() + amount, c->maxrobenergy() + amount));
                    param->robEnergyChanged = true;
                    break;
                case 8:
                    c->set_gold(c->gold() + amount);
                    param->goldChanged = true;
                    break;
                case 9:
                    c->set_lancoin(c->lancoin() + amount);
                    // Reported after the balance is set, so the total includes the gift: 40 plus
                    // 10 reports a gain of 10 and a total of 50.
                    wzplatform::AnalyticsReporter::shared().currencyGained(kLanGainReason, amount,
                                                                           c->lancoin(), kLanName);
                    param->lancoinChanged = true;
                    break;
                default:
                    break;
            }
            // Removed before the reload further down, which asks for the number of rows again.
            m_pGiftInfo.erase(row);
        }
        playSound(kReceiveSound, false);
        // Posted once the balances are written, so that listeners read the new values; the flags
        // in param tell them which one changed.
        CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kUpdateUiInfo, param);
        if (CCTableView* t = table(kGiftsTab)) t->reloadData();
    }
    WzLoading::stopLoading();
}

// Asks for the friends again only while their tab is the one on show. A disabled friends button
// marks the selected tab, but it stays disabled behind the search view, so the button must be
// visible too.
void FrendLayer::reloadinfo(CCObject*) {
    CCControlButton* tab = m_pButtons[kFriendsButton];
    if (tab && !tab->isEnabled() && tab->isVisible()) sendFriends();
}
