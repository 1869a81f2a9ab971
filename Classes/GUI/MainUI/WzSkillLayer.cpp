/*
 * Runs the screen where props are arranged in battle slots and upgraded with material and gold.
 * slots holds the prop list and its arrangement, and both the slot frames and the table's cards
 * are redrawn from it after a change. Drags and battle buttons edit slots; saving sends it to the
 * server, while leaving copies it into the stored login. An upgrade goes from placing material
 * (onOpenM, onUpdateCell) through onUpgrade to the reply, and lands later in
 * onUpgradeAfterUpdateCell. Cards come and go with scrolling, so lasting state is kept by list
 * index in materialFlags and currentIndex.
 */
#include "WzSkillLayer.h"

#include "AnalyticsReporter.h"
#include "GuideIds.h"
#include "GuideScripts.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzBagDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzMaterialSrpite.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "items_items.h"
#include "missingart.h"
#include "personui.h"
#include "props_props.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kWho = "skills screen";
// Loaded by the constructor, before init builds any node that looks up a frame, and removed again
// by the destructor.
const char* const kSheets[] = {"person/person_headimage.plist", "skill/skill_ungrade.plist",
                               "fight/lineup.plist", "bag/bag.plist"};

// Can be null. Callers check it and mostly go on with level 0, gold 0 or an empty list.
LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// An empty name is passed over silently, while a name the cache lacks is noted; either way the
// sprite keeps what it showed.
void showFrame(CCNode* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    if (!sprite || frameName.empty()) return;
    if (CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str()))
        sprite->setDisplayFrame(f);
    else
        missingart::note(frameName, kWho, "the slot keeps its last picture");
}

void setText(CCNode* node, const std::string& text) {
    if (auto* l = dynamic_cast<CCLabelProtocol*>(node)) l->setString(text.c_str());
}

void show(CCNode* node, bool visible) {
    if (node) node->setVisible(visible);
}

void grey(CCNode* node) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setColor(ccGRAY);
}

CCControlButton* buttonOf(CCNode* node) {
    return dynamic_cast<CCControlButton*>(node);
}

// The button's disabled look "notup_btn.png", and off.
void disableUpgrade(CCControlButton* button) {
    if (!button) return;
    // The size is read before the background changes and set again after, so the button keeps its
    // size whatever the new picture measures.
    const CCSize size = button->getPreferredSize();
    button->setBackgroundSpriteForState(personui::frameScale9("notup_btn.png", kWho), CCControlStateDisabled);
    button->setPreferredSize(size);
    button->setEnabled(false);
}

// Needs two separate sprites: each becomes a child of the button, and a node can have only one
// parent. That is why callers build the same face twice.
void setBoxFaces(CCControlButton* button, CCScale9Sprite* normal, CCScale9Sprite* highlighted) {
    if (!button) return;
    const CCSize size = button->getPreferredSize();
    button->setBackgroundSpriteForState(normal, CCControlStateNormal);
    button->setBackgroundSpriteForState(highlighted, CCControlStateHighlighted);
    button->setPreferredSize(size);
}

// The value of p<index> in a request's form body ("p0=4321&p1=12"); -1 when absent.
int requestValue(CCHttpRequest* request, int index) {
    if (!request || !request->getRequestData()) return -1;
    // Copied with its stated length, as request data need not end in a zero byte.
    const std::string body(request->getRequestData(),
                           static_cast<std::size_t>(request->getRequestDataSize()));
    const std::string key = "p" + std::to_string(index) + "=";
    // The key counts only at the very start or right after an ampersand, so the same letters at
    // the end of a longer key do not match.
    std::size_t at = body.rfind(key, 0) == 0 ? 0 : body.find("&" + key);
    if (at == std::string::npos) return -1;
    // Steps over the key, and over the ampersand when there is one. In "p0=4321&p1=12", p1 is
    // found at 7 with its ampersand, 4 is added, and reading starts at 11 with 12. p0 is found at
    // 0, 3 is added, and 4321 is read.
    at += body.compare(at, 1, "&") == 0 ? key.size() + 1 : key.size();
    char* end = nullptr;
    const long value = std::strtol(body.c_str() + at, &end, 10);
    // strtol leaves end where it started when there are no digits; that counts as absent.
    return end == body.c_str() + at ? -1 : static_cast<int>(value);
}

}  // namespace

// The result is autoreleased, so the caller must add or retain it. A screen whose init failed was
// never autoreleased and is deleted directly.
WzSkillLayer* WzSkillLayer::create() {
    auto* screen = new WzSkillLayer();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

WzSkillLayer::WzSkillLayer() {
    for (const char* sheet : kSheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
}

WzSkillLayer::~WzSkillLayer() {
    // The notification centre does not retain its observers, so a registration left behind would
    // call a destroyed screen.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    for (const char* sheet : kSheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
}

// Builds in a fixed order: scene, table, buttons, then slots and materialFlags, and only then the
// first fill of table and frames, which read both.
bool WzSkillLayer::init() {
    if (!WzLayer::init()) return false;
    // -1 means that no card is current; shownCard then gives null.
    currentIndex = -1;
    touchPriority = 1;
    setTouchPriority(1);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(WzSkillLayer::RefreshEatTouchButton), WzBagDialog::kRefreshNotification,
        nullptr);
    // A scene already known to be missing is not read again. sceneRoot is then tested before each
    // use, and the screen comes up without slots and without a table.
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, kWho, "the screen shows no slots");
    }
    if (sceneRoot) addChild(sceneRoot);
    // This node only marks where the table goes. Its size, position and parent are read before it
    // is removed, because removal can destroy it.
    if (CCNode* holder = sceneRoot ? sceneRoot->getChildByTag(kTablePlaceTag) : nullptr) {
        holder->setVisible(false);
        const CCSize size = holder->getContentSize();
        propTable = CCTableView::create(this, size);
        propTable->setDirection(kCCScrollViewDirectionHorizontal);
        propTable->setPosition(CCPoint(holder->getPositionX(), holder->getPositionY() + 20));
        propTable->setDelegate(this);
        holder->getParent()->addChild(propTable, 10000);
        holder->removeFromParentAndCleanup(true);
    }
    if (sceneRoot) {
        // Lower numbers are asked first. The screen listens at 1 and swallows what it claims, so
        // its buttons need 0 to get their touches, and the cards' buttons use -1.
        personui::wire(sceneRoot->getChildByTag(kSaveTag), this,
                       cccontrol_selector(WzSkillLayer::exitButtonCallBack), touchPriority - 1);
        personui::wire(sceneRoot->getChildByTag(kBackTag), this, cccontrol_selector(WzSkillLayer::onBack),
                       touchPriority - 1);
    }
    LoginResp* l = login();
    // Without a login reply the list is empty, but slots itself exists from here on, which most
    // methods rely on.
    slots =
        std::make_unique<SkillSlots>(l ? l->props() : google::protobuf::RepeatedPtrField<CharPropsStatus>());
    // One flag per list entry, under the same index as slots->props().
    materialFlags.assign(slots->props().size(), false);
    if (propTable) propTable->reloadData();
    updateSkillIcon();
    return true;
}

void WzSkillLayer::onEnter() {
    WzLayer::onEnter();
    // Placed once the screen stands where it shows, so world points are the guide's.
    placeGuidedCard();
}

// True only while guides are enabled and the player's guide status is the props step.
bool WzSkillLayer::propsGuideRuns() const {
    const LoginResp* l = login();
    return l && WzModelCenter::getSingleton()->guideEnabled &&
           l->characters().guidestatus() == guideid::kProps;
}

// Scrolls the table so that the guided card's material button lies under the point the guide
// shows. It does nothing outside that guide.
void WzSkillLayer::placeGuidedCard() {
    if (!propTable || !slots || !propsGuideRuns()) return;
    // The card is chosen once and kept, so the guide stays with the same entry when the list is
    // reloaded after an upgrade.
    if (guidedIndex < 0) {
        const int level = login()->characters().level();
        const auto& props = slots->props();
        for (int i = 0; i < static_cast<int>(props.size()) && guidedIndex < 0; ++i) {
            const props_props row = getpropsByID(props[i].prop().propxmlid());
            // The first prop that has a next level and whose unlock level the player has reached.
            if (row._next_id != 0 && level >= row._unlock_lv) guidedIndex = i;
        }
        // With no such prop, the guide could not be followed, so it is ended.
        if (guidedIndex < 0) {
            NewbieguideLayer::endForMissingControl("a prop card that can be upgraded");
            return;
        }
    }
    // Where a card's material button stands in the card, read from a card of the scene file.
    WzSkillCell* probe = WzSkillCell::create();
    probe->initCell();
    CCNode* material = probe->node(WzSkillCell::kMaterialButton);
    if (!material || !material->getParent()) {
        NewbieguideLayer::endForMissingControl("the prop card's material button");
        return;
    }
    // The probe has no parent and stands at the origin, so this world position is the button's
    // position inside a card. Being autoreleased and never added, the probe goes away by itself.
    const float inCard = material->getParent()->convertToWorldSpace(material->getPosition()).x;
    const CCPoint point = guidescript::kPropsMaterial.at(
        GuideFrame{winSize.width, winSize.height, designOffset.x, visibleOrigin.y});
    const float tableX = propTable->convertToWorldSpace(CCPointZero).x;
    // Takes from the guide's point everything that lies left of the button. If a card were 300
    // wide, with the point at 600, the table at 100, index 1 and the button at 80 in the card, the
    // offset is 600 - 100 - 300 - 80 = 120.
    const float offset = point.x - tableX - static_cast<float>(guidedIndex) * kCardWidth - inCard;
    propTable->setContentOffset(CCPoint(offset, propTable->getContentOffset().y));
}

// The frame is the picture that a drag moves; place gives the fixed node marking its home. Both
// count tags upwards from slot 0.
CCNode* WzSkillLayer::frame(int slot) const {
    return sceneRoot ? sceneRoot->getChildByTag(kFirstFrameTag + slot) : nullptr;
}

CCNode* WzSkillLayer::place(int slot) const {
    return sceneRoot ? sceneRoot->getChildByTag(kFirstPlaceTag + slot) : nullptr;
}

props_props WzSkillLayer::getpropsByID(int id) {
    return props_props::findDataById(id);
}

items_items WzSkillLayer::getItemItemInfo(int id) {
    return items_items::findDataById(id);
}

// Redraws every slot from slots and puts its frame back at its home. Each end of a drag therefore
// calls this, whether or not the arrangement changed.
void WzSkillLayer::updateSkillIcon() {
    for (int i = 0; i < SkillSlots::kSlots; ++i) {
        CCNode* f = frame(i);
        if (!f) continue;
        if (CCNode* home = place(i)) f->setPosition(home->getPosition());
        CCNode* icon = f->getChildByTag(kIconTag);
        const int k = slots->propInSlot(i);
        CCLog("i>>>>>%dm_skillFormationList[i].first%d", i, slots->slot(i));
        // A negative list index means an empty slot: the icon is hidden and the frame shows the
        // empty picture.
        if (k < 0) {
            if (icon) icon->setVisible(false);
            showFrame(f, "skill_upbg.png");
            continue;
        }
        const props_props row = getpropsByID(slots->props()[k].prop().propxmlid());
        CCLog("props._icon_bg.c_str()%s", row._icon_bg.c_str());
        // The frame's own picture is the prop's background, and the prop's image goes on the icon
        // child.
        showFrame(f, row._icon_bg);
        if (icon) {
            icon->setVisible(true);
            showFrame(icon, row._img_file);
        }
    }
}

// The table is created in init before slots exists and may ask at once, so the answer is 0 until
// then.
unsigned int WzSkillLayer::numberOfCellsInTableView(CCTableView*) {
    return slots ? static_cast<unsigned int>(slots->props().size()) : 0;
}

CCSize WzSkillLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kCardWidth, kCardHeight);
}

CCTableViewCell* WzSkillLayer::tableCellAtIndex(CCTableView*, unsigned int idx) {
    WzSkillCell* card = WzSkillCell::create();
    card->initCell();
    card->setTag(static_cast<int>(idx));
    // Set even for a card that is not filled below, so that a touch on it still gives a usable
    // index.
    card->index = static_cast<int>(idx);
    // The list index goes through an 8-bit parameter; a longer list would fill the wrong card.
    if (idx < slots->props().size() && idx <= 0xFF && slots->props()[idx].prop().propxmlid() != 0)
        updateCell(card, static_cast<unsigned char>(idx));
    return card;
}

// Only remembers the card; the buttons do the work.
void WzSkillLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (auto* card = dynamic_cast<WzSkillCell*>(cell)) currentIndex = card->index;
}

// Climbs from a node to the card around it. For a card button the way is button, body, cellRoot,
// card. Null when the node is in no card.
WzSkillCell* WzSkillLayer::cardOf(CCNode* node) {
    for (; node; node = node->getParent())
        if (auto* card = dynamic_cast<WzSkillCell*>(node)) return card;
    return nullptr;
}

// The table holds cards only for the indexes it currently shows, so this is null for a card that
// has been scrolled out of sight.
WzSkillCell* WzSkillLayer::shownCard(int index) const {
    if (!propTable || index < 0) return nullptr;
    return dynamic_cast<WzSkillCell*>(propTable->cellAtIndex(static_cast<unsigned int>(index)));
}

WzSkillCell* WzSkillLayer::currentCell() const {
    return shownCard(currentIndex);
}

bool WzSkillLayer::materialPlacedAt(int index) const {
    return index >= 0 && index < static_cast<int>(materialFlags.size()) && materialFlags[index];
}

// Puts the card's prop into a battle slot or takes it out, then redraws mark and slots. The change
// stays local until it is saved or the screen is left.
void WzSkillLayer::onGoBattle(CCObject* sender, unsigned int) {
    playButtonSound();
    personui::guideClickBack();
    auto* button = dynamic_cast<CCNode*>(sender);
    // The card of the pressed button, whatever card was touched before.
    if (WzSkillCell* card = cardOf(button)) currentIndex = card->index;
    WzSkillCell* card = currentCell();
    if (!card) return;
    if (button) {
        // Running actions are stopped first, as a scale action still at work would overwrite the
        // 0.8.
        button->stopAllActions();
        button->setScale(0.8f);
    }
    const int index = card->index;
    // False means that the prop found no slot. The tip appears at the button, or at (480, 320)
    // when the button's place is not known.
    if (!slots->toggleBattle(index)) {
        playTipSound();
        const CCPoint at = button && button->getParent()
                               ? button->getParent()->convertToWorldSpace(button->getPosition())
                               : CCPoint(480, 320);
        RootLayer::getInstance()->BounchTip(this, kSlotsFullTip, at.x, at.y, false);
        return;
    }
    // The position is read after the toggle; anything but 0 means that the prop is in a slot.
    show(card->node(WzSkillCell::kBattleMark), slots->props()[index].position() != 0);
    updateSkillIcon();
}

// Sends the arrangement but does not close the screen; that waits for an accepted reply.
void WzSkillLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    const std::string text = slots->saveText();
    // The reply is judged against this copy, not against slots, which the player may change before
    // it arrives.
    sentSlots = std::make_unique<SkillSlots>(*slots);
    RequestCenter::getSingleton()->sendSkillSave(this, httpresponse_selector(WzSkillLayer::onHttpResponse),
                                                 "props", "save", text.c_str(), kSaveRequestTag);
}

void WzSkillLayer::onBack(CCObject*, unsigned int) {
    playButtonSound();
    // The arrangement the player made stays in the stored login, saved or not.
    if (LoginResp* l = login()) slots->keepIn(l->mutable_props());
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Handles both requests of the screen and tells them apart by their tag.
void WzSkillLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    if (std::strcmp(tag, "1001") == 0) {
        upgradeReplied(response, body);
    } else if (std::strcmp(tag, "1002") == 0) {
        PropsSaveResp reply;
        LoginResp* l = login();
        // acceptReply stands first so that it always runs and fills the reply before the other
        // conditions are looked at.
        bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320) && sentSlots && l;
        // An accepted reply must also agree with the arrangement that was sent; otherwise nothing
        // is stored and the screen stays open.
        if (ok && !sentSlots->savedReplyFits(reply, l->props())) {
            WzModel::otherRecordReply("props/save", "arrangement", 0, 0, nullptr, WzLayer::kDesignCenterX,
                                      WzLayer::kDesignCenterY);
            ok = false;
        }
        if (ok) {
            // The arrangement the player made and the server accepted is stored, even when the
            // screen has gone meanwhile (a reply need not repeat it in its lists).
            sentSlots->keepIn(l->mutable_props());
            if (isRunning()) RootLayer::getInstance()->dismissDialog(this, true);
        }
        // The copy serves one reply, successful or not. Until the next save there is none, and a
        // save reply would then store nothing.
        sentSlots.reset();
    }
    WzLoading::stopLoading();
}

bool WzSkillLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // 0 means that no frame is being dragged; the move and end handlers test it first.
    draggedSlotTag = 0;
    for (int i = 0; i < SkillSlots::kSlots; ++i) {
        CCNode* f = frame(i);
        if (!f || !f->getParent()) continue;
        // A bounding box is measured in the parent's space, so the touch is converted to that
        // space and not to the frame's own.
        if (!f->boundingBox().containsPoint(f->getParent()->convertToNodeSpace(touch->getLocation())))
            continue;
        // Grey marks the frame in the player's hand, and z 10 lifts it over its neighbours; ending
        // or cancelling the drag resets both.
        colourFrame(f, ccGRAY, 10);
        draggedSlotTag = kFirstFrameTag + i;
    }
    // Claims the touch even when no frame was hit, so nothing behind the screen reacts to it.
    return true;
}

void WzSkillLayer::colourFrame(CCNode* f, const ccColor3B& colour, int z) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(f)) rgba->setColor(colour);
    if (auto* icon = dynamic_cast<CCRGBAProtocol*>(f->getChildByTag(kIconTag))) icon->setColor(colour);
    f->setZOrder(z);
}

void WzSkillLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!draggedSlotTag) return;
    CCNode* f = frame(draggedSlotTag - kFirstFrameTag);
    if (f && f->getParent()) f->setPosition(f->getParent()->convertToNodeSpace(touch->getLocation()));
}

void WzSkillLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (!draggedSlotTag) return;
    const int from = draggedSlotTag - kFirstFrameTag;
    draggedSlotTag = 0;
    CCNode* f = frame(from);
    if (f) colourFrame(f, ccc3(255, 255, 255), 0);
    // The drop is tested against the fixed places, because the dragged frame itself has moved.
    // Released outside all of them, it changes nothing and updateSkillIcon sends the frame home.
    for (int j = 0; j < SkillSlots::kSlots; ++j) {
        CCNode* p = place(j);
        if (!p || !p->getParent()) continue;
        if (!p->boundingBox().containsPoint(p->getParent()->convertToNodeSpace(touch->getLocation())))
            continue;
        // From and target can be the same slot; slots decides what a drop means.
        slots->drop(from, j);
        break;
    }
    updateSkillIcon();
}

void WzSkillLayer::ccTouchCancelled(CCTouch*, CCEvent*) {
    // A cancelled drag moves nothing: the frame goes home.
    if (!draggedSlotTag) return;
    if (CCNode* f = frame(draggedSlotTag - kFirstFrameTag)) colourFrame(f, ccc3(255, 255, 255), 0);
    draggedSlotTag = 0;
    updateSkillIcon();
}

void WzSkillLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// ---------------------------------------------------------------------------
// Prop cards and their upgrade

void WzSkillLayer::updateCell(WzSkillCell* card, unsigned char index) {
    // Fills a card in steps: what every card shows, then the locked look or a live battle button,
    // then the last-level signs, and finally the upgrade area. It can run twice on one card, since
    // the upgrade effect refills the card in place.
    CCNode* b = card ? card->body() : nullptr;
    if (!b || index >= slots->props().size()) return;
    const CharPropsStatus& entry = slots->props()[index];
    card->listEntry = &entry;
    card->index = index;
    card->propXmlId = entry.prop().propxmlid();
    const props_props row = getpropsByID(card->propXmlId);
    const LoginResp* l = login();
    // Without a login reply both values are 0, so any prop with an unlock level above 0 is shown
    // as locked.
    const int level = l ? l->characters().level() : 0;
    const int gold = l ? l->characters().gold() : 0;
    // Reaching the level is enough: with an unlock level of 10, level 9 is locked and level 10 is
    // open.
    const bool locked = level < row._unlock_lv;
    const bool lastLevel = row._next_id == 0;

    showFrame(card->node(WzSkillCell::kIcon), row._img_file);
    const std::string levelText = StringUtil::Format("%d", row._level);
    // A number that is already there, from the scene or from an earlier fill, only gets new text;
    // creating another would put two on top of each other.
    if (CCNode* number = card->node(WzSkillCell::kLevelNumber)) {
        setText(number, levelText);
    } else if (!missingart::known("public/levelNumber.png")) {
        if (CCLabelAtlas* atlas =
                CCLabelAtlas::create(levelText.c_str(), "public/levelNumber.png", 19, 25, '0')) {
            atlas->setAnchorPoint(CCPoint(0, 0.5f));
            CCNode* place = card->node(WzSkillCell::kLevelPlace);
            const CCPoint at = place ? place->getPosition() : CCPoint(40, 400);
            atlas->setPosition(CCPoint(at.x, at.y + 12));
            b->addChild(atlas, 1, WzSkillCell::kLevelNumber);
        } else {
            missingart::note("public/levelNumber.png", kWho, "cards show no level number");
        }
    }
    // This node only marks where the number goes, so it is hidden once its position has been read.
    show(card->node(WzSkillCell::kLevelPlace), false);
    setText(card->node(WzSkillCell::kName), row._name);
    setText(card->node(WzSkillCell::kDescription), row.descriptionText());
    setText(card->node(WzSkillCell::kNextDescription), row._next_desc);

    if (locked) {
        // Replaces the description set just above, so it has to come after it.
        setText(card->node(WzSkillCell::kDescription), StringUtil::Format(kLockedText, row._unlock_lv));
        // The level number is in this list, which works because it has been created by now.
        for (int tag :
             {WzSkillCell::kDescription, WzSkillCell::kIcon, WzSkillCell::kLockSign, WzSkillCell::kBattleMark,
              WzSkillCell::kBattleButton, WzSkillCell::kGreyWhenLocked2, WzSkillCell::kGreyWhenLocked1,
              WzSkillCell::kLevelNumber, WzSkillCell::kName, WzSkillCell::kConsumeNumber})
            grey(card->node(tag));
        grey(b);
        if (CCControlButton* battle = buttonOf(card->node(WzSkillCell::kBattleButton)))
            battle->setEnabled(false);
        show(card->node(WzSkillCell::kLockSign), true);
        if (CCNode* next = card->node(WzSkillCell::kNextDescription))
            next->setPositionX(next->getPositionX() + 14);
    } else {
        personui::wire(card->node(WzSkillCell::kBattleButton), this,
                       cccontrol_selector(WzSkillLayer::onGoBattle), touchPriority - 2);
    }
    setText(card->node(WzSkillCell::kConsumeNumber), StringUtil::Format("%d", row._consume_num));
    if (entry.position() != 0) show(card->node(WzSkillCell::kBattleMark), true);
    if (lastLevel) {
        show(card->node(WzSkillCell::kDescription), false);
        show(card->node(WzSkillCell::kLastLevelSign1), true);
        show(card->node(WzSkillCell::kLastLevelSign2), true);
    }
    // Such a card has nothing to upgrade. The return leaves its material and cost fields as they
    // were and its upgrade button unwired by this call.
    if (lastLevel || locked) {
        for (int tag : {WzSkillCell::kGoldCost, WzSkillCell::kMaterialButton, WzSkillCell::kUpgradeButton,
                        WzSkillCell::kUpgradeArea1, WzSkillCell::kUpgradeArea2, WzSkillCell::kUpgradeArea3,
                        WzSkillCell::kMaterialHolder, WzSkillCell::kPlacedShown, WzSkillCell::kPlacedHidden,
                        WzSkillCell::kPlacedCount})
            show(card->node(tag), false);
        return;
    }
    // Starts from the look without placed material; onUpdateM below brings the placed look back
    // when the flag says so.
    for (int tag : {WzSkillCell::kPlacedHidden, WzSkillCell::kPlacedShown, WzSkillCell::kPlacedCount})
        show(card->node(tag), false);
    setText(card->node(WzSkillCell::kGoldCost), StringUtil::Format("%d", row._evo_need_gold));
    card->materialItemId = row._evo_item_id;
    card->materialCount = row._evo_item_num;
    card->goldCost = row._evo_need_gold;

    CCControlButton* material = buttonOf(card->node(WzSkillCell::kMaterialButton));
    CCControlButton* upgrade = buttonOf(card->node(WzSkillCell::kUpgradeButton));
    personui::wire(material, this, cccontrol_selector(WzSkillLayer::onOpenM), touchPriority - 2);
    // The upgrade button has to pass two tests, and failing either turns it off: enough gold here,
    // and placed material further down. With a cost of 500 and 300 gold, it is off even with the
    // material placed.
    if (gold < card->goldCost)
        disableUpgrade(upgrade);
    else
        personui::wire(upgrade, this, cccontrol_selector(WzSkillLayer::onUpgrade), touchPriority - 2);
    if (material) {
        material->setEnabled(true);
        setBoxFaces(material, getNoAddHeroBoxSprite(card->materialItemId, card->materialCount),
                    getNoAddHeroBoxSprite(card->materialItemId, card->materialCount));
    }
    CCLog("===%d==%d", card->materialItemId, card->materialCount);
    if (!materialPlacedAt(index)) {
        disableUpgrade(upgrade);
    } else {
        // The card may be newly built, so it takes the state over from the screen's flag.
        card->materialPlaced = true;
        onUpdateM(card);
    }
}

// The box looks different depending on whether the bag holds enough of the item, so it has to be
// built anew after the bag changes.
CCScale9Sprite* WzSkillLayer::getNoAddHeroBoxSprite(int itemId, int count) {
    return personui::materialBox(itemId, count, true, isExistInBag(itemId, count), kWho);
}

// One bag entry must cover the whole count; entries are not added up, so two entries of 3 do not
// satisfy a need of 5. Entries whose status is not 0 are left out, and even a need of 0 asks for
// at least one piece.
bool WzSkillLayer::isExistInBag(int itemId, int count) {
    const LoginResp* l = login();
    if (!l) return false;
    for (const CharBag& bag : l->bagitems())
        if (bag.status() == 0 && bag.count() >= 1 && bag.itemid() == itemId && bag.count() >= count)
            return true;
    return false;
}

void WzSkillLayer::onOpenM(CCObject* sender, unsigned int) {
    playButtonSound();
    personui::guideClickBack();
    WzSkillCell* card = cardOf(dynamic_cast<CCNode*>(sender));
    if (!card) return;
    // onUpdateCell gets only a number from the dialog and finds its card through this index.
    currentIndex = card->index;
    auto* popup = new WzBagDialog();
    // The callback is set only on a dialog that came up; when init fails, the release below frees
    // the dialog.
    if (popup->init(this, card->materialItemId, kDialogMaterial, 1, kSourceSkill, card->materialCount))
        popup->m_useDelegate = newDelegate(this, &WzSkillLayer::onUpdateCell);
    popup->release();  // the tip container holds it while it is open
}

// Called by the material dialog. owned is compared with the material one upgrade needs.
void WzSkillLayer::onUpdateCell(int owned) {
    personui::guideClickBack();
    WzSkillCell* card = currentCell();
    // The card may be gone from the table by now, and then no flag is set either.
    if (!card) {
        CCLog("%s: a material was placed with no card current; nothing changes", kWho);
        return;
    }
    // Kept in the screen as well as on the card, so a card rebuilt after scrolling still shows its
    // material as placed.
    if (card->index >= 0 && card->index < static_cast<int>(materialFlags.size()))
        materialFlags[card->index] = true;
    card->materialPlaced = true;
    onUpdateM(card);
    CCControlButton* upgrade = buttonOf(card->node(WzSkillCell::kUpgradeButton));
    const LoginResp* l = login();
    const int gold = l ? l->characters().gold() : 0;
    // Material and gold are tested now, with the current balance: needing 3 with 5 owned, and 800
    // gold against a cost of 500, switches the button on.
    if (card->materialCount <= owned && gold > card->goldCost) {
        if (upgrade) {
            personui::setNormalFrame(upgrade, "up_btn.png", kWho);
            upgrade->setEnabled(true);
            personui::wire(upgrade, this, cccontrol_selector(WzSkillLayer::onUpgrade), touchPriority - 2);
        }
    } else {
        disableUpgrade(upgrade);
        // The guided card can no longer be upgraded, so the guide is ended rather than left
        // pointing at a disabled button.
        if (card->index == guidedIndex)
            NewbieguideLayer::endForRefusal(guideid::kProps, "the upgrade button",
                                            "too little gold or material");
    }
}

// Draws the card as holding its material. It changes neither materialFlags nor the upgrade button,
// which are the callers' part.
void WzSkillLayer::onUpdateM(WzSkillCell* card) {
    if (!card) return;
    CCNode* holder = card->node(WzSkillCell::kMaterialHolder);
    if (holder) {
        holder->setVisible(true);
        // Takes out the icon of an earlier call, so that icons do not pile up in the holder.
        holder->removeChildByTag(kIconTag, true);
        items_items row = getItemItemInfo(card->materialItemId);
        CCNode* icon = nullptr;
        if (row.type == 1)
            icon = WzHeroSprite::createFragmentHeroIcon(&row, 0, false);
        else if (row.type == 2)
            icon = WzMaterialSrpite::createMaterialIcon(&row, false);
        else
            CCLog("%s: material %d is of item type %d; the card shows no icon for it", kWho,
                  card->materialItemId, row.type);
        if (icon) {
            icon->setAnchorPoint(CCPoint(0, 0));
            holder->addChild(icon, 0, kIconTag);
        }
    }
    show(card->node(WzSkillCell::kPlacedShown), true);
    show(card->node(WzSkillCell::kPlacedHidden), false);
    show(card->node(WzSkillCell::kPlacedCount), true);
    setText(card->node(WzSkillCell::kPlacedCount), StringUtil::Format("%d", card->materialCount));
    // Off while the material is placed, so the dialog is not opened again for it.
    if (CCControlButton* material = buttonOf(card->node(WzSkillCell::kMaterialButton)))
        material->setEnabled(false);
}

// Runs on the bag dialog's refresh notification, registered in init. It redraws only the current
// card's box; other cards get theirs when they are built.
void WzSkillLayer::RefreshEatTouchButton(CCObject*) {
    WzSkillCell* card = currentCell();
    if (!card) return;
    CCControlButton* material = buttonOf(card->node(WzSkillCell::kMaterialButton));
    if (!material) return;
    setBoxFaces(material, getNoAddHeroBoxSprite(card->materialItemId, card->materialCount),
                getNoAddHeroBoxSprite(card->materialItemId, card->materialCount));
    material->setEnabled(true);
}

void WzSkillLayer::onUpgrade(CCObject* sender, unsigned int) {
    playButtonSound();
    // The card of the pressed button: the table does not see a touch that a button takes.
    WzSkillCell* card = cardOf(dynamic_cast<CCNode*>(sender));
    if (!card) card = currentCell();
    // The screen's flag decides, not the card's, so a tap without placed material sends nothing.
    if (!card || !materialPlacedAt(card->index)) return;
    personui::guideClickBack();
    currentIndex = card->index;
    // Cleared when the request is sent, so a second tap before the reply stops at the check above
    // and the upgrade is not sent twice.
    materialFlags[card->index] = false;
    card->materialPlaced = false;
    RequestCenter::getSingleton()->sendSkillUpgrade(
        this, httpresponse_selector(WzSkillLayer::onHttpResponse), "props", "evolve",
        slots->props()[card->index].prop().id(), kUpgradeRequestTag);
}

// The change is read from the request and the list entry now, never from the current card
// later: another tap or a rebuilt list within the second must not change what lands.
void WzSkillLayer::upgradeReplied(CCHttpResponse* response, std::vector<char>* body) {
    // Works as a row of gates: each failed check returns before anything is changed. Only when all
    // have passed is the change described, the effect shown and the upgrade handed on.
    playSound("ui/get_material.mp3", false);
    EvolvePropsResp reply;
    if (!WzModel::acceptReply(&reply, body, nullptr, 480, 320)) return;
    if (!reply.has_propsxmlid() || reply.propsxmlid() == 0) {
        // Without the new row the upgrade cannot be shown or stored: nothing is taken.
        WzModel::incompleteReply("props/evolve", "propsXmlId", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        return;
    }
    // The prop is identified by p1 of the request that was sent, as the reply is read here only
    // for the new row and the cost.
    const int propId = requestValue(response->getHttpRequest(), 1);
    const int index = slots->indexOf(propId);
    if (index < 0) {
        CCLog("%s: the upgrade reply is for prop %d, which the list does not hold; nothing applied", kWho,
              propId);
        return;
    }
    // The level this upgrade started from: the row of an upgrade of the prop still landing,
    // else the stored one.
    const int pendingRow = PropUpgrade::pendingRow(propId);
    // With row 101 stored and an upgrade to 102 still landing, the next reply has to be measured
    // from 102, or its correct result would be refused.
    const props_props row = getpropsByID(pendingRow ? pendingRow : slots->props()[index].prop().propxmlid());
    // An upgrade takes the prop to its next level's row: another prop's row, the same level or
    // a row the game data does not hold is not this upgrade.
    if (reply.propsxmlid() != row._next_id || getpropsByID(reply.propsxmlid())._id == kRecordNotFound) {
        WzModel::otherRecordReply("props/evolve", "props_props row", row._next_id, reply.propsxmlid(),
                                  nullptr, WzLayer::kDesignCenterX, WzLayer::kDesignCenterY);
        return;
    }
    if (!reply.has_cost()) {
        // An upgrade is paid for: without its cost nothing is known to have been taken.
        WzModel::incompleteReply("props/evolve", "cost", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        return;
    }
    PropUpgrade::Change change;
    change.propId = propId;
    change.newPropXmlId = reply.propsxmlid();
    // Material comes from the row the upgrade started from, since the new row names the needs of
    // the following level. The gold is what the reply says was charged.
    change.materialItemId = row._evo_item_id;
    change.materialCount = row._evo_item_num;
    change.goldCost = reply.cost();
    // The effect is for show only. Off screen, or with the card scrolled away, it is left out and
    // the upgrade lands all the same.
    if (isRunning()) RefreshEffect(shownCard(index));
    // Holds the id of the new row, not of the prop, until the change has landed.
    upgradedPropId = change.newPropXmlId;
    wzplatform::AnalyticsReporter::shared().itemUsed("灵魂石", "合成与召唤", 1, "道具升级");
    // The callback holds a bare this, which does not keep the screen alive, so it may run only
    // while the screen exists; aliveToken is handed over with it.
    PropUpgrade::start(change, aliveToken,
                       [this](const PropUpgrade::Change& landed) { onUpgradeAfterUpdateCell(landed); });
}

// Plays a flash over the material button and a sparkle over the icon. Both are children of the
// card's body, so they disappear with it if the table is reloaded meanwhile.
void WzSkillLayer::RefreshEffect(WzSkillCell* card) {
    CCNode* b = card ? card->body() : nullptr;
    if (!b) return;
    if (CCSprite* flash = personui::frameSprite("person_headimage_1.png", kWho)) {
        if (CCNode* material = card->node(WzSkillCell::kMaterialButton))
            flash->setPosition(material->getPosition());
        flash->setScale(49.0f / 47.0f);
        b->addChild(flash, 100, kEffectTag);
        // Ten pictures at 0.1 s, up to the fifth and back, after which RemoveNode takes the sprite
        // out.
        personui::playFrames(flash, "person_headimage_%d.png", {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}, 0.1f, this,
                             callfuncN_selector(WzSkillLayer::RemoveNode));
    }
    // The sparkle carries the card's refill at 0.2 s; without its art a bare node does.
    CCSprite* sparkle = personui::frameSprite("sheng_1.png", kWho);
    CCNode* carrier = sparkle ? static_cast<CCNode*>(sparkle) : CCNode::create();
    if (CCNode* icon = card->node(WzSkillCell::kIcon)) carrier->setPosition(icon->getPosition());
    b->addChild(carrier, 100);
    carrier->runAction(CCSequence::create(
        CCDelayTime::create(0.2f),
        CCCallFuncN::create(this, callfuncN_selector(WzSkillLayer::spawnUpdateCell)), nullptr));
    std::vector<int> frames;
    // Twelve pictures at 0.1 s make 1.2 s, the same time the bare node waits before it is removed.
    for (int k = 1; k <= 12; ++k) frames.push_back(k);
    if (sparkle) {
        personui::playFrames(sparkle, "sheng_%d.png", frames, 0.1f, this,
                             callfuncN_selector(WzSkillLayer::RemoveNode));
    } else {
        carrier->runAction(CCSequence::create(
            CCDelayTime::create(1.2f),
            CCCallFuncN::create(this, callfuncN_selector(WzSkillLayer::RemoveNode)), nullptr));
    }
}

// The action passes only its node, so the card is found by climbing from it. onUpgrade has cleared
// the flag, so the refill shows the card without material unless some was placed again since.
void WzSkillLayer::spawnUpdateCell(CCNode* node) {
    WzSkillCell* card = cardOf(node);
    if (!card || card->index < 0) return;
    // Emptied here because updateCell hides the holder only on locked and last-level cards.
    if (CCNode* holder = card->node(WzSkillCell::kMaterialHolder)) {
        holder->setVisible(false);
        holder->removeChildByTag(kIconTag, true);
    }
    if (CCControlButton* material = buttonOf(card->node(WzSkillCell::kMaterialButton))) {
        const char* frame =
            isExistInBag(card->materialItemId, card->materialCount) ? "box_smallbg2.png" : "box_smallbg.png";
        setBoxFaces(material, personui::frameScale9(frame, kWho), personui::frameScale9(frame, kWho));
    }
    if (card->index <= 0xFF) updateCell(card, static_cast<unsigned char>(card->index));
}

void WzSkillLayer::RemoveNode(CCNode* node) {
    // The cleanup also stops the actions still running on the node.
    if (node) node->removeFromParentAndCleanup(true);
}

// The last step of an upgrade. The new row goes into slots and the flag is cleared before
// reloadData, because the rebuilt cards read both.
void WzSkillLayer::onUpgradeAfterUpdateCell(const PropUpgrade::Change& change) {
    if (change.newPropXmlId != 0) slots->setPropRow(change.propId, change.newPropXmlId);
    const int index = slots->indexOf(change.propId);
    // Looked up by prop id now, since an index remembered from the request might no longer fit.
    if (index >= 0) materialFlags[index] = false;
    upgradedPropId = 0;
    if (propTable) propTable->reloadData();
    // Follows the reload so that a guided card is brought back under the guide's point.
    placeGuidedCard();
    // The former cards have been replaced, so none counts as current until the player touches one.
    currentIndex = -1;
}
