/*
 * Builds the dialog that dresses one hero and carries a choice from a slot tap through to the
 * stored login. initEquipsData sorts the stored pieces into free and worn ones, initWeapon draws
 * the slot buttons from that, and a tap on a slot points currentList at its candidates and opens
 * the table. The table reports only a row, so tableCellTouched leaves it in touchedRow and
 * ccTouchEnded turns it into selectedIndex. Confirming sends the worn ids with one replaced; the
 * reply handler checks the answer, writes the store, then runs the two build steps again in the
 * same order.
 */
#include "HeroEquipmentLayer.h"

#include "CustomTableViewCell.h"
#include "GuideIds.h"
#include "HeroModel.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzHeroInfo.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaskLayer.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "missingart.h"
#include "personui.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
const char* const kWho = "HeroEquipmentLayer";
// Slot positions, x from the middle of the window and y from the bottom of the visible area. They
// form two columns, 250 and 380, so slot 0 sits top right and slot 4 alone in the lowest row.
const float kSlotDx[HeroEquipmentLayer::kSlots] = {380, 250, 380, 250, 250};
const float kSlotDy[HeroEquipmentLayer::kSlots] = {375, 375, 275, 275, 175};
// Children of the panel frame that appear only while a piece is chosen: the four value labels (6,
// 3, 4, 5) and nodes 13 to 15. The button tags 1 and 2 must stay out of this list, or the buttons
// would vanish with the details.
const int kDetailNodes[] = {6, 13, 3, 14, 4, 15, 5};
}  // namespace

// Indexed by slot, which is the table's 1-based slot number minus one; the order must match
// kSlotDx, kSlotDy and kSlotImagesLit.
const char* const HeroEquipmentLayer::kSlotImages[kSlots] = {
    "hat_btn.png", "clothes_btn.png", "shoes_btn.png", "weapon_btn.png", "others_btn.png"};
const char* const HeroEquipmentLayer::kSlotImagesLit[kSlots] = {
    "hat2_btn.png", "clothes2_btn.png", "shoes2_btn.png", "weapon2_btn.png", "others2_btn.png"};

// Returns an autoreleased screen, so the caller must add or retain it. When init fails, for
// example on a null hero, the half-built object is deleted and the result is nullptr.
HeroEquipmentLayer* HeroEquipmentLayer::create(HeroModel* hero) {
    auto* screen = new HeroEquipmentLayer(hero);
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

HeroEquipmentLayer::HeroEquipmentLayer(HeroModel* model) : hero(model) {}

// The frame cache is shared by the whole application, so the two sheets added in init are taken
// out again here. A sheet added there needs its line here too.
HeroEquipmentLayer::~HeroEquipmentLayer() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile("person/weapon.plist");
    cache->removeSpriteFramesFromFile("person/upgrade.plist");
}

// The touch priority is set before anything is built, because the buttons take theirs from
// getTouchPriority() - 1. initEquipsData has to come before initWeapon, which draws what it
// collected.
bool HeroEquipmentLayer::init() {
    if (!PersonBase::init() || !hero) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("person/weapon.plist");
    cache->addSpriteFramesWithFile("person/upgrade.plist");
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    initPersonBg();
    initBackExitBUtton();
    initUpTitleDes("equipment");
    infoPanel = WzHeroInfo::createSmallInfo(hero, 0, 0, false);
    if (infoPanel) {
        infoPanel->setPosition(CCPoint(visibleCenter.x - 30, visibleCenter.y - 52));
        addChild(infoPanel);
    }
    initEquipsData();
    initWeapon();
    if (WzHeroSprite* figure = WzHeroSprite::createHeroSprite(hero, false, false)) {
        // With the anchor at the top middle, y is the figure's upper edge, and adding half the
        // width puts its left edge 460 left of the window's middle. In a 960 wide window that edge
        // is at 20, whatever the figure's width.
        figure->setAnchorPoint(CCPoint(0.5f, 1));
        figure->setPosition(
            CCPoint(winSize.width / 2 - 460 + figure->getContentSize().width / 2, visibleOrigin.y + 433));
        addChild(figure);
    }
    return true;
}

void HeroEquipmentLayer::onExit() {
    closePanel();
    PersonBase::onExit();
}

// One pass over the stored pieces. Only the candidate lists are emptied here; wornRows and wornIds
// are merely filled, so a caller that runs this again must clear them first or a slot would go on
// showing its former piece. Without a login or a hero record the lists stay empty.
void HeroEquipmentLayer::initEquipsData() {
    for (auto& list : candidateLists) list.clear();
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const RobotF* robot = hero->getRobotNet();
    if (!login || !robot) return;
    const int heroId = robot->robot().id();
    const int level = robot->robot().level();
    for (const Equip& piece : login->equips()) {
        equips_equips row = equips_equips::findDataById(piece.equipid());
        // Table slots count from 1: slot 1 becomes index 0 and slot 5 index 4. A row with slot 0
        // or 6 falls outside the arrays and is skipped.
        const int slot = row.slot - 1;
        if (slot < 0 || slot >= kSlots) continue;
        // Wearer 0 marks a free piece. The level limit is tested for free pieces alone: a limit of
        // 20 hides the piece from a level 19 hero and offers it at level 20, while a piece already
        // worn is shown whatever its limit.
        if (piece.robotid() == 0) {
            if (row.hero_lv_limit > level) continue;
            // The row is a private copy of the table entry, and its sell_price is reused to carry
            // the id of the owned piece. That tells two pieces of one kind apart; setEquipInfo and
            // selectWeaponCallBack read the id back, so the field is no price from here on.
            row.sell_price = piece.id();
            candidateLists[slot].push_back(row);
        } else if (piece.robotid() == heroId) {
            wornRows[slot] = std::make_unique<equips_equips>(row);
            wornIds[slot] = piece.id();
        }
    }
}

// Can be run again at any time: a button is found by its tag and removed before its successor is
// added. Tags 1 to 5 on this layer therefore belong to the slots.
void HeroEquipmentLayer::initWeapon() {
    for (int i = 0; i < kSlots; ++i) {
        if (CCNode* old = getChildByTag(i + 1)) old->removeFromParentAndCleanup(true);
        CCControlButton* button = nullptr;
        CCNode* face = nullptr;
        // An empty slot is drawn lit when there is something to put in it and plain otherwise. A
        // filled slot shows the worn piece in the plain box even if other candidates exist.
        if (!wornRows[i]) {
            const bool lit = !candidateLists[i].empty();
            button = personui::frameButton(lit ? "box_smallbg2.png" : "box_smallbg.png", CCSize(94, 98),
                                           getTouchPriority() - 1, nullptr, nullptr, kWho);
            face = personui::frameSprite(lit ? kSlotImagesLit[i] : kSlotImages[i], kWho);
        } else {
            button = personui::frameButton("box_smallbg.png", CCSize(94, 98), getTouchPriority() - 1, nullptr,
                                           nullptr, kWho);
            face = WzWeaponSrpite::createWeaponIcon(wornRows[i].get(), false);
        }
        if (face) {
            face->setPosition(
                CCPoint(button->getContentSize().width / 2, button->getContentSize().height / 2));
            button->addChild(face, 1);
        }
        button->setPosition(CCPoint(winSize.width / 2 + kSlotDx[i], visibleOrigin.y + kSlotDy[i]));
        button->setAnchorPoint(CCPoint(0.5f, 0.5f));
        button->addTargetWithActionForControlEvents(
            this, cccontrol_selector(HeroEquipmentLayer::touchWeaponButtonCallBack),
            CCControlEventTouchUpInside);
        // touchWeaponButtonCallBack gets its slot back from this tag, so tag 4 means slot 3.
        button->setTag(i + 1);
        addChild(button);
    }
}

// Taps are ignored while an equip request is under way, since its reply will rebuild the lists and
// the sent values must not be replaced meanwhile. With a list open, a tap on whichever slot closes
// it instead of switching to another list.
void HeroEquipmentLayer::touchWeaponButtonCallBack(CCObject* sender, unsigned int*) {
    auto* button = dynamic_cast<CCNode*>(sender);
    if (!button || equipping) return;
    const int slot = button->getTag() - 1;
    if (slot < 0 || slot >= kSlots) return;
    currentSlot = slot;
    CCLog("currentTouchMenuItemIdx%d", slot);
    // Points into the member array, so it stays usable between taps. The reply handler drops it
    // before the lists are refilled.
    currentList = &candidateLists[slot];
    if (listPanel) {
        playTipSound();
        closePanel();
        if (exitButton) exitButton->setEnabled(true);
        return;
    }
    if (!currentList->empty()) {
        personui::guideClickBack();
        playButtonSound();
        playActive();
        initWeaponList();
    } else {
        playTipSound();
        RootLayer::getInstance()->BounchTip(this, kNoMatchTip, button->getPositionX(), button->getPositionY(),
                                            false);
        // The wear guide points next at the list's first piece.
        NewbieguideLayer::endForRefusal(guideid::kEquipWear, "the equipment slot", kNoMatchTip);
    }
}

// Balances the retain in initWeaponList and may be called with no panel open. The table, frame,
// marker and touched cell all live below the panel and are not retained here, so their pointers
// are dropped together with it. selectedIndex, currentSlot and currentList are left to the caller.
void HeroEquipmentLayer::closePanel() {
    if (listPanel) {
        listTable = nullptr;
        listPanel->removeFromParentAndCleanup(true);
        listPanel->release();
    }
    listPanel = nullptr;
    panelFrame = nullptr;
    selectionMarker = nullptr;
    touchedCell = nullptr;
}

// Expects currentList to be set, because the table asks this class for its counts and cells as it
// is built. Any open panel is closed first, so there is one panel at a time.
void HeroEquipmentLayer::initWeaponList() {
    closePanel();
    // A fresh list has nothing chosen; its marker went with the old panel.
    selectedIndex = -1;
    touchedRow = -1;
    // The exit button stays off while the list is open; the handlers that close the list turn it
    // on again.
    if (exitButton) exitButton->setEnabled(false);
    CCNode* root = nullptr;
    // A scene already known to be missing is not read again. When reading fails, a bare node takes
    // its place so that the table still has a parent; panelFrame is then null, which is why its
    // uses are guarded.
    if (!missingart::known(kPanelScene)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        root = reader->readNodeGraphFromFile(kPanelScene, this);
        reader->release();
        if (!root) missingart::note(kPanelScene, kWho, "the list shows without its frame");
    }
    if (!root) root = CCNode::create();
    root->setPosition(CCPointZero);
    RootLayer::getInstance()->addTipDialog(root, false, 0);
    listPanel = root;
    listPanel->retain();  // kept until closed, wherever the tip container's clearing leaves it
    panelFrame = root->getChildByTag(kFrameTag);
    WzMaskLayer* mask = WzMaskLayer::create();
    mask->setPosition(CCPointZero);
    // Order -1 draws the mask behind the frame and the table.
    root->addChild(mask, -1);
    if (panelFrame) {
        personui::wire(panelFrame->getChildByTag(kEquipTag), this,
                       cccontrol_selector(HeroEquipmentLayer::selectWeaponCallBack), getTouchPriority() - 1);
        personui::wire(panelFrame->getChildByTag(kCancelTag), this,
                       cccontrol_selector(HeroEquipmentLayer::CancleWeaponCallBack), getTouchPriority() - 1);
        // Nothing is chosen yet, so the detail labels start hidden.
        setEquipInfo(true);
    }
    listTable = CCTableView::create(this, CCSize(kTableWidth, kTableHeight));
    listTable->setDelegate(this);
    listTable->setTouchPriority(getTouchPriority() - 1);
    listTable->setDirection(kCCScrollViewDirectionVertical);
    listTable->setVerticalFillOrder(kCCTableViewFillTopDown);
    listTable->setPosition(CCPoint(kTableX, kTableY));
    root->addChild(listTable);
    // Comes last, after direction and fill order, so that the cells are laid out with the final
    // settings.
    listTable->reloadData();
}

// Looks a piece up by its own id, not by its kind. The pointer leads into the stored login, so use
// it at once and do not keep it across a change of that list; an unknown id gives nullptr.
const Equip* HeroEquipmentLayer::ownedPiece(int id) const {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    if (login)
        for (const Equip& piece : login->equips())
            if (piece.id() == id) return &piece;
    return nullptr;
}

// With hide set, the details only disappear. Otherwise they are shown and filled from
// selectedIndex, which must therefore be updated before the call. The name comes from the table
// row, the bonuses from the owned piece.
void HeroEquipmentLayer::setEquipInfo(bool hide) {
    if (!listPanel || !panelFrame) return;
    for (int tag : kDetailNodes)
        if (CCNode* node = panelFrame->getChildByTag(tag)) node->setVisible(!hide);
    if (hide || !currentList || selectedIndex < 0 || selectedIndex >= static_cast<int>(currentList->size()))
        return;
    const equips_equips& entry = (*currentList)[selectedIndex];
    static const Equip kNone = [] {
        Equip e;
        e.set_id(0);
        return e;
    }();
    // sell_price holds the piece's id here. If that piece has left the store, an empty one stands
    // in, so the labels are still written and no bonuses of an earlier choice remain.
    const Equip* piece = ownedPiece(entry.sell_price);
    if (!piece) piece = &kNone;
    // A node that is absent or is not a CCLabelTTF is passed over, so a changed scene costs a
    // label and not a crash.
    auto set = [this](int tag, const std::string& text) {
        if (auto* l = dynamic_cast<CCLabelTTF*>(panelFrame->getChildByTag(tag))) l->setString(text.c_str());
    };
    set(kNameTag, entry.name);
    set(kHpTag, StringUtil::Format("+%d", piece->hp()));
    set(kAtkTag, StringUtil::Format("+%d", piece->atk()));
    set(kSpdTag, StringUtil::Format("+%d", piece->spd()));
}

// A hat with id 101 and a weapon with id 205 give "101,0,0,205,0".
std::string HeroEquipmentLayer::equipBody(const std::array<int, kSlots>& ids) {
    return StringUtil::Format("%d,%d,%d,%d,%d", ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Confirms the choice. Without a valid selection the panel stays open and a tip appears at the
// button, in the coordinates of the button's parent.
void HeroEquipmentLayer::selectWeaponCallBack(CCObject* sender, unsigned int*) {
    if (selectedIndex == -1 || currentSlot == -1 || !currentList ||
        selectedIndex >= static_cast<int>(currentList->size())) {
        playTipSound();
        auto* button = dynamic_cast<CCNode*>(sender);
        const CCPoint at = button ? button->getPosition() : CCPointZero;
        RootLayer::getInstance()->BounchTip(button ? button->getParent() : listPanel, kChooseTip, at.x, at.y,
                                            false);
        return;
    }
    // Row and slot are copied first, so the request does not depend on selection state after the
    // panel has closed.
    const equips_equips chosen = (*currentList)[selectedIndex];
    const int slot = currentSlot;
    closePanel();
    personui::guideClickBack();
    if (exitButton) exitButton->setEnabled(true);
    playButtonSound();
    // The ids the hero is to wear; the slots change when the server agrees.
    std::array<int, kSlots> wanted = wornIds;
    // Only the tapped slot differs from what is worn. With worn ids {11,0,0,42,0}, choosing piece
    // 57 for slot 3 asks for {11,0,0,57,0}; wornIds itself keeps 42 until a reply is accepted.
    wanted[slot] = chosen.sell_price;
    const RobotF* robot = hero->getRobotNet();
    if (!robot) {
        CCLog("%s: the hero has no record in the stored login; nothing sent", kWho);
        return;
    }
    // Set before sending, because the reply is judged by these values and not by what the screen
    // shows when it arrives.
    equipping = true;
    sentRobotId = robot->robot().id();
    sentPieces = wanted;
    const std::string body = equipBody(wanted);
    RequestCenter::getSingleton()->sendequipHero(
        this, httpresponse_selector(HeroEquipmentLayer::onHttpRequestChangeEquip), "hero", "equip",
        robot->robot().id(), body.c_str());
}

void HeroEquipmentLayer::CancleWeaponCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    if (listPanel) {
        closePanel();
        touchedRow = -1;
        selectedIndex = -1;
        currentSlot = -1;
    }
    if (exitButton) exitButton->setEnabled(true);
}

// Handles the reply in three stages: check everything, write the store, refresh the screen. No
// write happens until all checks have passed, so a refused reply cannot leave half an exchange
// behind.
void HeroEquipmentLayer::onHttpRequestChangeEquip(CCHttpClient*, CCHttpResponse* response) {
    if (response) CCLog("resPonseCode: %d", response->getResponseCode());
    std::vector<char>* body = WzModel::replyBody(response);
    if (!response) return;
    if (!body) {
        if (response->getResponseCode() == 0) equipping = false;
        return;
    }
    equipping = false;
    // A body of a single byte is not parsed as a message; the loading display ends and nothing
    // else changes.
    if (body->size() == 1) {
        WzLoading::stopLoading();
        return;
    }
    EquipResp reply;
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // Equipping leaves the hero's form alone, so the reply must show the form that is stored now.
    // If the hero is no longer stored, 0 is passed as the expected form.
    const RobotF* dressed = personui::storedHero(sentRobotId);
    if (ok && !personui::acceptHeroRecord("hero/equip", sentRobotId, reply.has_robot(), reply.robot(),
                                          dressed ? dressed->robot().robotid() : 0, false))
        ok = false;
    if (ok && reply.equip_size() == 0) {
        // Without the pieces that changed hands they would stay free in the store: worn twice.
        WzModel::incompleteReply("hero/equip", "equip", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    // The loop ends at the first piece that does not fit, since ok is part of its condition.
    for (int k = 0; ok && login && k < reply.equip_size(); ++k)
        if (!pieceFits(reply.equip(k), *login)) ok = false;
    // The wear guide's talk is about the piece worn.
    if (!ok) NewbieguideLayer::endForRefusal(guideid::kEquipWear, "the equip", "the server refused it");
    // The hero the request named, in the stored login: the screen's model may have gone with
    // the roster when the screen has closed.
    RobotF* record = ok ? personui::storedHero(sentRobotId) : nullptr;
    // MergeFrom overwrites only the fields a changed piece carries and keeps the rest. pieceFits
    // has made sure that the wearer is among them, so a wearer explicitly sent as 0 does free the
    // piece.
    if (ok && login && record) {
        personui::storeHeroRecord(record, reply.robot());
        // A changed piece takes the values it carries.
        for (const Equip& changed : reply.equip())
            for (Equip& piece : *login->mutable_equips())
                if (piece.id() == changed.id()) piece.MergeFrom(changed);
    }
    // The hero model and the widgets are touched only while the screen is running; the store above
    // has been updated either way.
    if (ok && login && record && isRunning()) {
        playActive();
        if (infoPanel) {
            // The new panel is built before the old one is removed, so a failed build leaves the
            // old panel in place.
            WzHeroInfo* panel = WzHeroInfo::createSmallInfo(hero, 0, 0, false);
            if (panel) {
                panel->setPosition(infoPanel->getPosition());
                infoPanel->removeFromParentAndCleanup(true);
                infoPanel = panel;
                addChild(panel);
            }
        }
        // The selection refers to a list that is about to be refilled, so it is dropped first. The
        // worn slots are emptied as well, since initEquipsData does not clear them.
        currentSlot = -1;
        currentList = nullptr;
        selectedIndex = -1;
        touchedRow = -1;
        for (auto& row : wornRows) row.reset();
        wornIds.fill(0);
        initEquipsData();
        initWeapon();
    }
    WzLoading::stopLoading();
}

bool HeroEquipmentLayer::pieceFits(const Equip& piece, const LoginResp& login) const {
    const float x = WzLayer::kDesignCenterX;
    const float y = WzLayer::kDesignCenterY;
    const Equip* stored = nullptr;
    for (const Equip& e : login.equips())
        if (piece.has_id() && e.id() == piece.id()) stored = &e;
    // The piece must be in the store, and if the reply names its kind, that must be the stored
    // kind. A piece without an id matches nothing and is refused.
    if (!stored || (piece.has_equipid() && piece.equipid() != stored->equipid())) {
        WzModel::otherRecordReply("hero/equip", "piece", stored ? stored->equipid() : 0, piece.id(), nullptr,
                                  x, y);
        return false;
    }
    if (!piece.has_robotid()) {
        WzModel::incompleteReply("hero/equip", "wearer of a piece", nullptr, x, y);
        return false;
    }
    // A piece of the reply is one the request put on the hero, or one it took off the hero.
    const bool sent = std::find(sentPieces.begin(), sentPieces.end(), piece.id()) != sentPieces.end();
    // Say hero 9 was sent {11,0,0,57,0} and wore 42. Piece 57 must come back with wearer 9, and 42
    // with wearer 0. Piece 80, stored on hero 4, is refused even with wearer 0, because this
    // request could not have taken it off.
    const bool fits =
        sent ? piece.robotid() == sentRobotId : piece.robotid() == 0 && stored->robotid() == sentRobotId;
    if (!fits) {
        WzModel::otherRecordReply("hero/equip", "wearer of a piece", sent ? sentRobotId : 0, piece.robotid(),
                                  nullptr, x, y);
        return false;
    }
    return true;
}

// Claiming the touch, together with the swallow flag at registration, keeps it from layers below
// and makes ccTouchEnded arrive.
bool HeroEquipmentLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void HeroEquipmentLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

// First decides whether the touch ended outside the panel frame, which closes the list, and then
// whether it picks a piece. The table runs at an earlier priority, so touchedRow is already set
// when a cell was tapped.
void HeroEquipmentLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint at = touch->getLocation();
    // boundingBox is in the space of the frame's parent, so the touch is converted to that space
    // before the comparison.
    if (panelFrame && panelFrame->getParent() &&
        !panelFrame->boundingBox().containsPoint(panelFrame->getParent()->convertToNodeSpace(at))) {
        closePanel();
        if (exitButton) exitButton->setEnabled(true);
        touchedRow = selectedIndex = currentSlot = -1;
        return;
    }
    if (touchedRow == -1 || !listTable) return;
    const CCPoint inPanel = listTable->getParent() ? listTable->getParent()->convertToNodeSpace(at) : at;
    CCLog("fposx%f", inPanel.x);
    // The table starts at 30 and 12 more are left as margin, so columns are 100 wide from x 42. A
    // touch at x 150 gives 1.08, cut to 1, hence column 2. In row 1 that is position 1 * 3 + 2 =
    // 5, counted from 1, and index 4.
    const int column = static_cast<int>((inPanel.x - (listTable->getPositionX() + 12)) / 100) + 1;
    const int position = touchedRow * 3 + column;
    // Also rejects the empty places of the last row: with four pieces, position 5 does not exist.
    // The earlier choice stays as it was.
    if (column < 1 || column > 3 || (currentList && position > static_cast<int>(currentList->size()))) {
        touchedRow = -1;
        return;
    }
    if (selectionMarker) {
        selectionMarker->removeFromParentAndCleanup(true);
        selectionMarker = nullptr;
    }
    // A second tap on the chosen piece takes the choice back; its marker has just been removed.
    if (selectedIndex == position - 1) {
        setEquipInfo(true);
        selectedIndex = -1;
        touchedRow = -1;
        return;
    }
    selectedIndex = position - 1;
    selectionMarker = personui::frameSprite("public_boxselect.png", kWho);
    // The marker becomes a child of the cell and so scrolls with it. The icon is found by its
    // column, which tableCellAtIndex set as its tag.
    if (selectionMarker && touchedCell) {
        selectionMarker->setAnchorPoint(CCPointZero);
        CCNode* icon = touchedCell->getChildByTag(column);
        const CCPoint p = icon ? CCPoint(icon->getPositionX() - 1, icon->getPositionY() + 6) : CCPointZero;
        selectionMarker->setPosition(p);
        touchedCell->addChild(selectionMarker);
    }
    setEquipInfo(false);
    // The row is used up. Left set, the next touch that ends inside the frame but on no cell would
    // count as a pick.
    touchedRow = -1;
    personui::guideClickBack();
}

void HeroEquipmentLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void HeroEquipmentLayer::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow the touches it claims.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void HeroEquipmentLayer::scrollViewDidScroll(CCScrollView*) {}

void HeroEquipmentLayer::scrollViewDidZoom(CCScrollView*) {}

// Only notes the row and its cell; the column follows from the touch position, which this callback
// is not given.
void HeroEquipmentLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (!cell) return;
    touchedRow = static_cast<int>(cell->getIdx());
    CCLog("previousIdx%d", touchedRow);
    touchedCell = cell;
}

CCSize HeroEquipmentLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kCellWidth, kCellHeight);
}

// Row r shows entries 3r to 3r + 2. With five pieces, row 1 draws entries 3 and 4 and stops at 5.
// Icon tags run from 1 to 3, matching the columns in ccTouchEnded.
CCTableViewCell* HeroEquipmentLayer::tableCellAtIndex(CCTableView* table, unsigned int row) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    const int n = currentList ? static_cast<int>(currentList->size()) : 0;
    for (int j = 0; j < 3; ++j) {
        const int k = static_cast<int>(row) * 3 + j;
        if (k >= n) break;
        if (WzWeaponSrpite* icon = WzWeaponSrpite::createWeaponIcon(&(*currentList)[k], false)) {
            icon->setAnchorPoint(CCPointZero);
            icon->setPosition(CCPoint(3 + 100 * j, 0));
            icon->setTag(j + 1);
            cell->addChild(icon);
        }
    }
    cell->setTag(static_cast<int>(row));
    return cell;
}

unsigned int HeroEquipmentLayer::numberOfCellsInTableView(CCTableView*) {
    const unsigned int n = currentList ? static_cast<unsigned int>(currentList->size()) : 0;
    // Rounds up to whole rows: 0 pieces need 0 rows, 3 need 1 and 4 need 2.
    return (n + 2) / 3;
}
