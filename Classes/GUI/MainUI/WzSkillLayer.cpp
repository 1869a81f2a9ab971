#include "WzSkillLayer.h"

#include "CustomTableViewCell.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "personui.h"
#include "props_props.h"
#include "CCDirector.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstring>
#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kWho = "skills screen";
const char* const kSheets[] = {"person/person_headimage.plist", "skill/skill_ungrade.plist",
                               "fight/lineup.plist", "bag/bag.plist"};

LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

void showFrame(CCNode* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<CCSprite*>(node);
    if (!sprite || frameName.empty()) return;
    if (CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str()))
        sprite->setDisplayFrame(f);
    else
        missingart::note(frameName, kWho, "the slot keeps its last picture");
}

}  // namespace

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
    for (const char* sheet : kSheets)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet);
}

bool WzSkillLayer::init() {
    if (!WzLayer::init()) return false;
    currentCell = nullptr;
    touchPriority = 1;
    setTouchPriority(1);
    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot) missingart::note(kSceneFile, kWho, "the screen shows no slots");
    }
    if (sceneRoot) addChild(sceneRoot);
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
        personui::wire(sceneRoot->getChildByTag(kSaveTag), this,
                       cccontrol_selector(WzSkillLayer::exitButtonCallBack), touchPriority - 1);
        personui::wire(sceneRoot->getChildByTag(kBackTag), this, cccontrol_selector(WzSkillLayer::onBack),
                       touchPriority - 1);
    }
    LoginResp* l = login();
    slots =
        std::make_unique<SkillSlots>(l ? l->props() : google::protobuf::RepeatedPtrField<CharPropsStatus>());
    if (propTable) propTable->reloadData();
    updateSkillIcon();
    return true;
}

CCNode* WzSkillLayer::frame(int slot) const {
    return sceneRoot ? sceneRoot->getChildByTag(kFirstFrameTag + slot) : nullptr;
}

CCNode* WzSkillLayer::place(int slot) const {
    return sceneRoot ? sceneRoot->getChildByTag(kFirstPlaceTag + slot) : nullptr;
}

props_props WzSkillLayer::getpropsByID(int id) {
    return props_props::findDataById(id);
}

void WzSkillLayer::updateSkillIcon() {
    for (int i = 0; i < SkillSlots::kSlots; ++i) {
        CCNode* f = frame(i);
        if (!f) continue;
        if (CCNode* home = place(i)) f->setPosition(home->getPosition());
        CCNode* icon = f->getChildByTag(kIconTag);
        const int k = slots->propInSlot(i);
        CCLog("i>>>>>%dm_skillFormationList[i].first%d", i, slots->slot(i));
        if (k < 0) {
            if (icon) icon->setVisible(false);
            showFrame(f, "skill_upbg.png");
            continue;
        }
        const props_props row = getpropsByID(slots->props()[k].prop().propxmlid());
        CCLog("props._icon_bg.c_str()%s", row._icon_bg.c_str());
        showFrame(f, row._icon_bg);
        if (icon) {
            icon->setVisible(true);
            showFrame(icon, row._img_file);
        }
    }
}

unsigned int WzSkillLayer::numberOfCellsInTableView(CCTableView*) {
    return slots ? static_cast<unsigned int>(slots->props().size()) : 0;
}

CCSize WzSkillLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(331, 438);
}

CCTableViewCell* WzSkillLayer::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    cell->setTag(static_cast<int>(idx));
    if (idx >= slots->props().size()) return cell;
    const CharPropsStatus& entry = slots->props()[idx];
    const props_props row = getpropsByID(entry.prop().propxmlid());
    if (CCSprite* icon = personui::frameSprite(row._img_file.c_str(), kWho)) {
        icon->setPosition(CCPoint(165, 300));
        cell->addChild(icon);
    }
    CCLabelTTF* name = personui::label(row._name, personui::kFont, 24);
    name->setPosition(CCPoint(165, 380));
    cell->addChild(name);
    CCControlButton* battle =
        personui::frameButton("skill_battle_btn.png", CCSize(148, 75), touchPriority - 2, this,
                              cccontrol_selector(WzSkillLayer::onGoBattle), kWho);
    battle->setPosition(CCPoint(165, 60));
    cell->addChild(battle, 1, kBattleButtonTag);
    CCNode* mark = personui::frameSprite("skill_inbattle.png", kWho);
    if (!mark) mark = CCNode::create();
    mark->setPosition(CCPoint(165, 200));
    mark->setVisible(entry.position() != 0);
    cell->addChild(mark, 1, kBattleMarkTag);
    return cell;
}

void WzSkillLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    currentCell = cell;
}

void WzSkillLayer::onGoBattle(CCObject* sender, unsigned int) {
    playButtonSound();
    personui::guideClickBack();
    auto* button = dynamic_cast<CCNode*>(sender);
    // The card of the pressed button, whatever card was touched before.
    CCNode* card = button ? button->getParent() : nullptr;
    if (auto* cell = dynamic_cast<CCTableViewCell*>(card)) currentCell = cell;
    if (!currentCell) return;
    if (button) {
        button->stopAllActions();
        button->setScale(0.8f);
    }
    const int index = currentCell->getTag();
    if (!slots->toggleBattle(index)) {
        playTipSound();
        const CCPoint at =
            button ? button->getParent()->convertToWorldSpace(button->getPosition()) : CCPoint(480, 320);
        RootLayer::getInstance()->BounchTip(this, kSlotsFullTip, at.x, at.y, false);
        return;
    }
    if (CCNode* mark = currentCell->getChildByTag(kBattleMarkTag))
        mark->setVisible(slots->props()[index].position() != 0);
    updateSkillIcon();
}

void WzSkillLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    const std::string text = slots->saveText();
    RequestCenter::getSingleton()->sendSkillSave(this, httpresponse_selector(WzSkillLayer::onHttpResponse),
                                                 "props", "save", text.c_str(), kSaveRequestTag);
}

void WzSkillLayer::onBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(this, true);
}

void WzSkillLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    const char* tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    if (std::strcmp(tag, "1002") == 0) {
        PropsSaveResp reply;
        if (WzModel::parseMessage(&reply, body, nullptr, 480, 320)) {
            // The server's arrangement is stored even when the screen has gone meanwhile.
            if (LoginResp* l = login()) SkillSlots::applySaved(reply, l->mutable_props());
            if (isRunning()) RootLayer::getInstance()->dismissDialog(this, true);
        }
    }
    WzLoading::stopLoading();
}

bool WzSkillLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    draggedSlotTag = 0;
    for (int i = 0; i < SkillSlots::kSlots; ++i) {
        CCNode* f = frame(i);
        if (!f || !f->getParent()) continue;
        if (!f->boundingBox().containsPoint(f->getParent()->convertToNodeSpace(touch->getLocation())))
            continue;
        colourFrame(f, ccGRAY, 10);
        draggedSlotTag = kFirstFrameTag + i;
    }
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
    for (int j = 0; j < SkillSlots::kSlots; ++j) {
        CCNode* p = place(j);
        if (!p || !p->getParent()) continue;
        if (!p->boundingBox().containsPoint(p->getParent()->convertToNodeSpace(touch->getLocation())))
            continue;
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
