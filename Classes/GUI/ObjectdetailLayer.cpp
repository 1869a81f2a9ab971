/*
 * Builds one of three detail views and runs it until it closes. create hands over to initInfo,
 * which checks the type, enters the tip container, loads the scene and passes on to initRole,
 * initEquip or initEvolution. Each of these looks its row up in the game data and fills scene
 * nodes by tag, passing over nodes the scene lacks. The equipment and item views share m_sceneIds:
 * setUpGotoButton labels the link buttons from it, and onGotoPass reads the same list back through
 * sceneIdOf when one is tapped. A touch that ends outside m_closeArea leads to close, which
 * empties the layer but does not take it out of the container.
 */
#include "ObjectdetailLayer.h"

#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzBagDialog.h"
#include "WzHeroSprite.h"
#include "WzMaskLayer.h"
#include "WzModelCenter.h"
#include "WzWeaponSrpite.h"
#include "heros_heros.h"
#include "missingart.h"
#include "personui.h"
#include "scenes_scenes.h"
#include "skills_skills.h"
#include "stagelink.h"
#include "stageprogress.h"
#include "CCDirector.h"
#include "cocoa/CCString.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdlib>

using namespace cocos2d;
using namespace cocos2d::extension;
using dragonBones::CCDragonBones;

namespace {
const char* const kWho = "ObjectdetailLayer";

CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// A missing node, or one that is not a CCLabelTTF, is passed over silently, so a changed scene
// file loses a text instead of crashing.
void setText(CCNode* parent, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelTTF*>(child(parent, tag))) label->setString(text.c_str());
}

void hide(CCNode* node) {
    if (node) node->setVisible(false);
}

CCControlButton* buttonOf(CCNode* parent, int tag) {
    return dynamic_cast<CCControlButton*>(child(parent, tag));
}

// The stage a drop link names, or none for an empty or unknown id.
scenes_scenes stageOf(int sceneId) {
    // Both failures come back as a default row, so callers need a single test, id == 0, and never
    // see kRecordNotFound.
    if (sceneId <= 0) return scenes_scenes();
    scenes_scenes row = scenes_scenes::findDataById(sceneId);
    return row.id == kRecordNotFound ? scenes_scenes() : row;
}
}  // namespace

ObjectdetailLayer* ObjectdetailLayer::create(int type, int id, int need, CCObject* target,
                                             SEL_CCControlHandler handler) {
    auto* popup = new ObjectdetailLayer();
    if (popup->initInfo(type, id, need, target, handler)) {
        popup->autorelease();
        return popup;
    }
    // Deleting directly is possible because initInfo only fails before it adds the layer to the
    // tip container; a failing step placed after addTipDialog would leave the container holding a
    // deleted popup.
    delete popup;
    return nullptr;
}

ObjectdetailLayer::ObjectdetailLayer() = default;

ObjectdetailLayer::~ObjectdetailLayer() {
    // The figure is still alive here: it hangs under the scene root, and the child nodes are
    // released by the base destructor, which runs after this body. After close the pointer is
    // null, so dispose is not called twice.
    if (m_figure) m_figure->dispose();
}

bool ObjectdetailLayer::initInfo(int type, int id, int need, CCObject* target, SEL_CCControlHandler handler) {
    // An invalid type falls through to the evolution scene here, but the range check below rejects
    // it before the name is used.
    const char* scene = type == kHero ? kHeroScene : type == kEquip ? kEquipScene : kEvolutionScene;
    if (type < kHero || type > kEvolutionItem) {
        CCLog("%s: no view of type %d (object %d); nothing opens", kWho, type, id);
        return false;
    }
    if (!WzLayer::init()) return false;
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    setTouchEnabled(true);
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    initMaskColorLayer();

    m_rootNode = missingart::readScene(scene, this, kWho, "the popup is empty; a touch closes it");
    if (!m_rootNode) {
        m_sceneMissing = true;
        // The empty node stands in for the scene, so the view code runs unchanged: its tag lookups
        // find nothing and its setters do nothing.
        m_rootNode = CCNode::create();
    }
    m_rootNode->setPosition(designOffset);
    addChild(m_rootNode);
    // The hero scene must stay out of this branch: its name label has tag 1 like kFrameTag, so
    // hiding the frame would hide the name. In the other two scenes both frames start hidden and
    // the view turns on the one it fills.
    if (type != kHero) {
        m_equipFrame = child(m_rootNode, kEquipFrameTag);
        m_closeArea = child(m_rootNode, kFrameTag);
        hide(m_equipFrame);
        hide(m_closeArea);
    }
    m_caller = target;
    m_type = type;
    if (type == kHero)
        initRole(id);
    else if (type == kEquip)
        initEquip(id);
    else
        initEvolution(id, need, target, handler);
    return true;
}

void ObjectdetailLayer::initMaskColorLayer() {
    if (WzMaskLayer* mask = WzMaskLayer::create()) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
}

// The hero view

int ObjectdetailLayer::fightPower(int atk, int hp, int spd) {
    // The sum is cut once, at the end, so fractions of the parts add up first: atk 100, hp 505 and
    // spd 10 give 100 + 50.5 + 16.67 = 167.17, shown as 167.
    const float power =
        static_cast<float>(atk) + static_cast<float>(hp) / 10.0f + static_cast<float>(spd) / 0.6f;
    return static_cast<int>(power);
}

int ObjectdetailLayer::skillDamage(int atk, int factor) {
    // The factor counts in ten-thousandths, so 10000 means damage equal to atk. With atk 123 and
    // factor 12500 the product is 1537500, the quotient 153.75 and the result 153. The 64-bit
    // multiplication avoids signed overflow in the product itself; the cast then narrows it to int
    // before the division.
    const int product = static_cast<int>(static_cast<long long>(atk) * factor);
    return static_cast<int>(static_cast<float>(product) / 10000);
}

void ObjectdetailLayer::initRole(int id) {
    heros_heros row = heros_heros::findDataById(id);
    if (row._id == kRecordNotFound)
        CCLog("%s: no hero %d in the game data; the view shows empty texts", kWho, id);
    if (!row._sound_dubbing.empty()) playHeroSaySound(row._sound_dubbing.c_str(), false);
    CCNode* root = m_rootNode;
    // The hero scene has its own node for the touch test, since the frame lookup in initInfo is
    // skipped for this type.
    m_closeArea = child(root, kHeroBodyTag);

    if (CCNode* name = child(root, kNameTag)) {
        setText(root, kNameTag, row._name);
        // Stars run from right to left at the height of the name: three stars land at x 696, 671
        // and 646. The cap of 100 bounds the loop against a bad row, and one failed frame ends it
        // because each star uses the same frame.
        for (int i = 0; i < row._star && i < 100; ++i) {
            CCSprite* star = personui::frameSprite(kStarFrame, kWho);
            if (!star) break;
            star->setPosition(CCPoint(kFirstStarX - kStarPitch * i, name->getPositionY()));
            root->addChild(star, 1);
        }
    }
    setText(root, kQuoteTag, StringUtil::Format("“%s”", row._description.c_str()));
    setText(root, kTextTag, row._race_desc);
    setText(root, kLevelTag, "LV1");
    hide(child(root, kExpTag));
    hide(child(root, kHiddenTag));
    setText(root, kPowerTag,
            StringUtil::Format("%d", fightPower(row._atk_initial, row._hp_initial, row._spd_initial)));
    setText(root, kHpTag, StringUtil::Format("%d", row._hp_initial));
    setText(root, kAtkTag, StringUtil::Format("%d", row._atk_initial));
    setText(root, kSpdTag, StringUtil::Format("%d", row._spd_initial));

    skills_skills skill = skills_skills::findDataById(row._skill_id);
    // An unknown skill becomes a default record, so the text and icon steps below need no separate
    // branch.
    if (skill._id == kRecordNotFound) skill = skills_skills();
    setText(
        root, kSkillTextTag,
        StringUtil::Format("%s%d%s", skill._desc_prefix.c_str(),
                           skillDamage(row._atk_initial, skill._damage_factor), skill._desc_suffix.c_str()));
    if (auto* icon = dynamic_cast<CCSprite*>(child(root, kSkillIconTag))) {
        const std::string path = "skill_icon/" + skill._icon;
        // A path missingart already knows is not loaded again, and a failed load is noted there.
        // setTexture keeps the sprite's texture rect from the scene, so a skill icon has to match
        // the size of the layout's icon.
        if (!skill._icon.empty() && !missingart::known(path)) {
            if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str()))
                icon->setTexture(texture);
            else
                missingart::note(path, kWho, "the skill keeps the layout's icon");
        }
    }

    // The armature name decides both file names and is also passed to create, so a row without one
    // falls back to the default figure as a whole.
    const std::string armature = row._img_atk.empty() ? WzHeroSprite::defaultArmatureName() : row._img_atk;
    const std::string skeleton = WzHeroSprite::skeletonFile(armature);
    const std::string atlas = WzHeroSprite::atlasFile(armature);
    CCLog("%s>>>>>>>>>>>>>>%s", skeleton.c_str(), atlas.c_str());
    m_figure = CCDragonBones::create(skeleton, atlas, armature, armature, "");
    if (!m_figure) return;
    m_figure->setPosition(CCPoint(kFigureX, kFigureY));
    // A negative x scale mirrors the figure. The boss branch below must repeat the minus sign, as
    // it overwrites this value while halving the size.
    m_figure->setScaleX(-1);
    m_figure->gotoAndPlay(WzHeroSprite::kStand);
    if (row._flag_boss == 1) {
        m_figure->setScaleX(-0.5f);
        m_figure->setScaleY(0.5f);
    }
    root->addChild(m_figure);
}

// The equipment view

int ObjectdetailLayer::ownedPieces(int equipId) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    int count = 0;
    // Each list entry is one piece, so the count is the number of entries with this id; without a
    // stored login it is 0.
    if (login)
        for (const Equip& e : login->equips()) count += e.equipid() == equipId ? 1 : 0;
    return count;
}

void ObjectdetailLayer::initEquip(int id) {
    // The row is kept as a member, so the address passed to the icon below stays valid for as long
    // as the popup lives.
    m_equipRow = equips_equips::findDataById(id);
    if (m_equipRow.id == kRecordNotFound)
        CCLog("%s: no equipment %d in the game data; the view shows empty texts", kWho, id);
    CCNode* frame = m_equipFrame;
    if (!frame) return;
    frame->setVisible(true);
    if (CCNode* holder = child(frame, kEquipIconTag)) {
        if (WzWeaponSrpite* icon = WzWeaponSrpite::createWeaponIcon(&m_equipRow, false)) {
            icon->setAnchorPoint(CCPointZero);
            icon->setPosition(CCPointZero);
            holder->addChild(icon);
        }
    }
    setText(frame, kEquipNameTag, m_equipRow.name);
    setText(frame, kEquipCountTag, StringUtil::Format("+%d", ownedPieces(id)));
    setText(frame, kHpRangeTag, StringUtil::Format("+%d～%d", m_equipRow.hp_min, m_equipRow.hp_max));
    setText(frame, kAtkRangeTag, StringUtil::Format("+%d～%d", m_equipRow.atk_min, m_equipRow.atk_max));
    setText(frame, kSpdRangeTag, StringUtil::Format("+%d～%d", m_equipRow.spd_min, m_equipRow.spd_max));
    // The order of the list decides which button leads where: from "1203,1210" the first button
    // gets 1203 and the second 1210. This has to come before the setUpGotoButton calls, which read
    // m_sceneIds.
    StringUtil::Split(m_sceneIds, m_equipRow.get_info_arr, ',');
    setUpGotoButton(frame, kFirstDropTag, 0);
    setUpGotoButton(frame, kSecondDropTag, 1);
}

// The evolution-item view

int ObjectdetailLayer::ownedItems(int itemId) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    int owned = 0;
    if (login)
        for (const CharBag& bag : login->bagitems())
            if (bag.itemid() == itemId) owned = bag.count();
    return owned;
}

void ObjectdetailLayer::initEvolution(int id, int need, CCObject* target, SEL_CCControlHandler handler) {
    m_itemRow = items_items::findDataById(id);
    if (m_itemRow.id == kRecordNotFound)
        CCLog("%s: no item %d in the game data; the view shows empty texts", kWho, id);
    CCNode* frame = child(m_rootNode, kFrameTag);
    if (!frame) return;
    frame->setVisible(true);
    // Only items of type 1 get an icon drawn here; for others the holder stays as the scene made
    // it.
    if (m_itemRow.type == 1) {
        if (CCNode* holder = child(frame, kItemIconTag)) {
            if (CCNode* icon = WzHeroSprite::createFragmentHeroIcon(&m_itemRow, 0, false)) {
                icon->setAnchorPoint(CCPointZero);
                holder->addChild(icon);
            }
        }
    }
    const int owned = ownedItems(id);
    setText(frame, kItemNameTag, m_itemRow.name);
    setText(frame, kItemCountTag, StringUtil::Format("%d/%d", owned, need));
    setText(frame, kNeedTextTag, StringUtil::Format("需要收集%d个%s", need, m_itemRow.name.c_str()));
    StringUtil::Split(m_sceneIds, m_itemRow.drop_scene_ids, ',');
    setUpGotoButton(frame, kItemFirstDropTag, 0);
    setUpGotoButton(frame, kItemSecondDropTag, 1);
    if (CCControlButton* action = buttonOf(frame, kActionTag)) {
        // Lower numbers are served first in cocos2d, so the button must rank ahead of this layer,
        // which would otherwise swallow the touch.
        action->setTouchPriority(kButtonPriority);
        if (target && handler)
            action->addTargetWithActionForControlEvents(target, handler, CCControlEventTouchUpInside);
        // Owning 3 of 5 shows "3/5" and leaves the button off; 5 of 5 turns it on, as does a need
        // of 0.
        action->setEnabled(owned >= need);
    }
    personui::wire(child(frame, kBuyTag), this, cccontrol_selector(ObjectdetailLayer::BuyBtnCall),
                   kButtonPriority);
}

// Drop links

void ObjectdetailLayer::setUpGotoButton(CCNode* parent, int tag, std::size_t index) {
    CCControlButton* button = buttonOf(parent, tag);
    if (!button) return;
    // atoi yields 0 for text that is not a number, so a malformed entry is treated like a missing
    // one and its button is hidden.
    const int sceneId = index < m_sceneIds.size() ? std::atoi(m_sceneIds[index].c_str()) : 0;
    if (sceneId <= 0) {
        // A drop list shorter than the buttons: the spare link leads nowhere and is not shown.
        button->setEnabled(false);
        button->setVisible(false);
        return;
    }
    personui::wire(button, this, cccontrol_selector(ObjectdetailLayer::onGotoPass), kButtonPriority);
    const scenes_scenes stage = stageOf(sceneId);
    if (stage.id == 0) CCLog("%s: drop stage %d is not in the game data; its link stays off", kWho, sceneId);
    const std::string title = StringUtil::Format("%s%s%d-%d", stage.type == 2 ? "精英" : "普通",
                                                 stage.name.c_str(), stage.chapter, stage.stage);
    button->setTitleForState(CCString::create(title), CCControlStateNormal);
    const bool reached = ispassCharpter(stage.chapter, stage.stage, stage.type);
    // A stage not yet reached keeps its title visible but is grey and cannot be tapped, so the
    // player still learns where the item drops.
    button->setEnabled(reached);
    button->setColor(reached ? ccWHITE : ccGRAY);
}

bool ObjectdetailLayer::ispassCharpter(int chapter, int stage, int type) {
    return ::ispassCharpter(chapter, stage, type);
}

// Mirrors the tag and index pairs given to setUpGotoButton, so a new link button needs an entry in
// both places. The type is tested too because the views reuse tags: 5 is a link in the equipment
// view but a text in the item view.
int ObjectdetailLayer::sceneIdOf(int tag) const {
    std::size_t index = 0;
    if (m_type == kEquip && (tag == kFirstDropTag || tag == kSecondDropTag))
        index = tag == kFirstDropTag ? 0 : 1;
    else if (m_type == kEvolutionItem && (tag == kItemFirstDropTag || tag == kItemSecondDropTag))
        index = tag == kItemFirstDropTag ? 0 : 1;
    else
        return -1;
    return index < m_sceneIds.size() ? std::atoi(m_sceneIds[index].c_str()) : -1;
}

void ObjectdetailLayer::onGotoPass(CCObject* sender, unsigned int*) {
    playButtonSound();
    auto* node = dynamic_cast<CCNode*>(sender);
    const int sceneId = node ? sceneIdOf(node->getTag()) : -1;
    const scenes_scenes stage = stageOf(sceneId);
    // A link to a stage not reached (or not known) stays off; a stray call opens nothing.
    if (stage.id == 0 || !ispassCharpter(stage.chapter, stage.stage, stage.type)) {
        CCLog("%s: drop stage %d is not open to the player; no stage list", kWho, sceneId);
        return;
    }
    // The pair keeps this object alive until the current autorelease pool drains, so the method
    // can finish after the container lets go of it. The stage row is a local copy for use in the
    // calls below.
    retain();
    autorelease();  // emptying the tip container below drops the popup
    RootLayer* root = RootLayer::getInstance();
    root->dismissDialog(nullptr, true);
    // The list takes the stage type raised by one: an elite stage, type 2, is passed as 3.
    openStageList(stage.chapter, stage.type + 1, stage.stage);
    root->removeTip();
}

// Buying

void ObjectdetailLayer::BuyBtnCall(CCObject*, unsigned int*) {
    playButtonSound();
    auto* dialog = new WzBagDialog();
    dialog->init(this, kBuyItemId, kDialogBuy, 1, kSourceObjectDetail, 0);
    // Gives up the reference from new, so init must already have placed the dialog in the
    // container; otherwise this would destroy it.
    dialog->release();  // the tip container keeps it
}

// Touches

bool ObjectdetailLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // Claiming the touch is what makes ccTouchEnded arrive, and with the swallowing registration
    // it keeps the touch from delegates of later priority.
    return true;
}

void ObjectdetailLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void ObjectdetailLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // The dispatcher defers removals while it is delivering, so a second finger lifted in the same
    // event can still arrive after close.
    if (m_closed) return;
    if (m_sceneMissing) {
        close();
        return;
    }
    if (!m_closeArea || !m_closeArea->getParent()) return;
    // boundingBox is expressed in the parent's coordinates, so the touch is converted to the
    // parent's space, not the node's own. Visibility plays no part in the box.
    const CCPoint at = m_closeArea->getParent()->convertTouchToNodeSpace(touch);
    if (!m_closeArea->boundingBox().containsPoint(at)) close();
}

void ObjectdetailLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void ObjectdetailLayer::registerWithTouchDispatcher() {
    // Uses the constant instead of the stored priority, so a registration triggered by
    // setTouchEnabled in initInfo is right even before the priority is set.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Unregistering lets touches through to what lies below, although the layer stays in its
// container. The figure is disposed while its node still exists, and the pointers are cleared
// because removing the children may free what they point to.
void ObjectdetailLayer::close() {
    m_closed = true;
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    if (m_figure) m_figure->dispose();
    m_figure = nullptr;
    m_closeArea = nullptr;
    m_equipFrame = nullptr;
    m_rootNode = nullptr;
    removeAllChildrenWithCleanup(true);
}
