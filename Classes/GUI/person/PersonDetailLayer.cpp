/*
 * Shows one hero's card as a tip dialog: texts, stats, skill, an animated figure and, on request,
 * three buttons leading to the growth screens. initInfo first makes the hero model, because the
 * skill text is read from it, then loads the layout and fills it by child tags. A growth button
 * passes the model on to the screen it opens and closes the card. A touch that ends outside the
 * card's body closes it as well.
 */
#include "PersonDetailLayer.h"

#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "HeroModel.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UpgradeLayer.h"
#include "WzHeroSprite.h"
#include "WzMaskLayer.h"
#include "WzModelCenter.h"
#include "heroEvolves_heroEvolves.h"
#include "heros_heros.h"
#include "missingart.h"
#include "personui.h"
#include "skills_skills.h"
#include "userLevels_userLevels.h"
#include "CCDirector.h"
#include "dragonbones/CCDragonBones.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using dragonBones::CCDragonBones;

namespace {
const char* const kWho = "PersonDetailLayer";

// A tag that is absent or belongs to something other than a label is passed over, so the layout
// may omit a text.
void setText(CCNode* root, int tag, const std::string& text) {
    if (auto* l = dynamic_cast<CCLabelTTF*>(root->getChildByTag(tag))) l->setString(text.c_str());
}

// A bonus of 12 shows as "(+12)"; zero or less leaves the label as the layout has it.
void setBonus(CCNode* root, int tag, int bonus) {
    if (bonus < 1) return;
    if (auto* l = dynamic_cast<CCLabelTTF*>(root->getChildByTag(tag))) {
        l->setString(StringUtil::Format("(%+d)", bonus).c_str());
        l->setVisible(true);
    }
}
}  // namespace

// The result is already on the root layer, since initInfo passes the card to addTipDialog. Null
// comes back only when the base layer's init fails; a layout that fails to load still gives a
// card, though an empty one.
PersonDetailLayer* PersonDetailLayer::create(heros_heros* row, RobotF* robot, bool withButtons) {
    auto* card = new PersonDetailLayer();
    if (card->initInfo(row, robot, withButtons)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

// The sheet is loaded here so that its frames are in the shared cache before initInfo creates
// sprites and buttons by frame name.
PersonDetailLayer::PersonDetailLayer() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
}

PersonDetailLayer::~PersonDetailLayer() {
    if (cardFigure) cardFigure->dispose();
}

// The factor counts in ten-thousandths, and the result is cut to a whole number: attack 200 with
// bonus 50 and factor 15000 gives 3750000 / 10000 = 375, while 101 with factor 12500 gives 126.25,
// shown as 126.
int PersonDetailLayer::skillDamage(int atk, int atkBonus, int factor) {
    const long long product = static_cast<long long>(atk + atkBonus) * factor;
    const int whole = static_cast<int>(product);
    return static_cast<int>(static_cast<float>(whole) / 10000);
}

const char* PersonDetailLayer::evolutionFrame(int level, const heros_heros& row, int playerEvolveMax) {
    const int stage = row._evo_state;
    // All three conditions must hold, and the allowance must exceed the stage: at stage 3 an
    // allowance of 3 is not enough, 4 is. The frame affects only the look, as the button's
    // callback tests nothing but the next form.
    const bool ready = level >= row._level_limit && playerEvolveMax > stage && row._next_id != 0;
    if (ready) return stage < 9 ? "evolution_btn.png" : "hard_btn.png";
    return stage < 9 ? "notevolution_btn.png" : "unhard_btn.png";
}

// False when the hero has no recipe; true when the recipe has no slot with both an item and a
// count, even without login data.
bool PersonDetailLayer::materialsHeld(int heroId) {
    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    heroEvolves_heroEvolves recipe = heroEvolves_heroEvolves::findDataById(heroId);
    if (recipe._id == kRecordNotFound) return false;
    const int pairs[6][2] = {{recipe._item1_id, recipe._item1_num}, {recipe._item2_id, recipe._item2_num},
                             {recipe._item3_id, recipe._item3_num}, {recipe._item4_id, recipe._item4_num},
                             {recipe._item5_id, recipe._item5_num}, {recipe._item6_id, recipe._item6_num}};
    for (int i = 0; i < recipe._item_types; ++i) {
        // Only six slots exist, so a larger _item_types yields empty pairs, which are skipped.
        const int item = i < 6 ? pairs[i][0] : 0;
        const int count = i < 6 ? pairs[i][1] : 0;
        if (item == 0 || count == 0) continue;
        bool held = false;
        if (login)
            for (const CharBag& bag : login->bagitems())
                held = held || (bag.itemid() == item && bag.count() >= count);
        if (!held) return false;
    }
    return true;
}

bool PersonDetailLayer::initInfo(heros_heros* row, RobotF* robot, bool withButtons) {
    if (!WzLayer::init()) return false;
    RootLayer::getInstance()->addTipDialog(this, false, 0);
    setTouchEnabled(true);
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    // The card works on its own copy, so a null row gives a blank hero and the default figure name
    // set in addFigure never reaches the caller's row.
    heros_heros copy = row ? *row : heros_heros();
    heroModel = std::make_unique<HeroModel>(copy, robot);
    heroRow = row;
    heroRobot = robot;
    playHeroSaySound(copy._sound_dubbing.c_str(), false);
    root = missingart::readScene(kSceneFile, this, kWho, "the card is empty");
    if (root) {
        root->setPosition(designOffset);
        addChild(root, kRootZ);
        WzMaskLayer* mask = WzMaskLayer::create();
        mask->setPosition(CCPoint(-designOffset.x, designOffset.y));
        root->addChild(mask, -1);
        // ccTouchEnded measures against this node; without it, touches do not close the card.
        cardBody = root->getChildByTag(kBodyTag);
        fill(copy, robot);
        if (withButtons) addButtons(copy, robot);
        addFigure(copy);
    }
    // Both pointers belong to the caller and are kept only while the card is being built.
    heroRow = nullptr;
    heroRobot = nullptr;
    return true;
}

void PersonDetailLayer::fill(heros_heros& row, RobotF* robot) {
    // Without a robot the default record stands in, so the card reads LV0 and 0/0 instead of
    // dereferencing null.
    static const RobotF kNoRecord;
    const RobotF& record = robot ? *robot : kNoRecord;
    const Robot& r = record.robot();
    if (CCNode* name = root->getChildByTag(kNameTag)) {
        setText(root, kNameTag, row._name);
        // Stars run leftwards from x 696 in steps of 25, so three stand at 696, 671 and 646. A
        // missing frame ends the row.
        for (int k = 0; k < row._star && k < 100; ++k) {
            CCSprite* star = personui::frameSprite("public_star.png", kWho);
            if (!star) break;
            star->setPosition(CCPoint(696 - 25 * k, name->getPositionY()));
            root->addChild(star, 1);
        }
    }
    setText(root, kQuoteTag, StringUtil::Format("“%s”", row._description.c_str()));
    setText(root, kDescriptionTag, row._race_desc);
    setText(root, kLevelTag, StringUtil::Format("LV%d", r.level()));
    setText(root, kExpTag, StringUtil::Format("%d/%d", r.exp(), r.expmax()));
    CCLog("robot->expmax%d", r.expmax());
    if (CCNode* hidden = root->getChildByTag(kHiddenTag)) {
        CCNode* holder = root->getChildByTag(kExpBarHolderTag);
        // A zero maximum would divide by zero below, so no bar is made then.
        if (r.expmax() != 0 && holder) {
            if (CCSprite* fill = personui::fileSprite("main/experience.png", kWho)) {
                CCProgressTimer* bar = CCProgressTimer::create(fill);
                bar->setType(kCCProgressTimerTypeBar);
                // Midpoint and change rate together make the bar grow from left to right only. The
                // float casts keep the fraction: 30 of 120 gives 25 percent, where integer
                // division would give 0.
                bar->setMidpoint(CCPoint(0, 0));
                bar->setBarChangeRate(CCPoint(1, 0));
                bar->setPercentage(static_cast<float>(r.exp()) / static_cast<float>(r.expmax()) * 100);
                bar->setAnchorPoint(CCPoint(0, 0.5f));
                bar->setPosition(CCPoint(0, 20));
                holder->addChild(bar);
            }
        }
        hidden->setVisible(false);
    }
    setText(root, kPowerTag, StringUtil::Format("%d", record.fightpower()));
    setText(root, kHpTag, StringUtil::Format("%d", r.hp()));
    setBonus(root, kHpBonusTag, r.hpbyequips());
    setText(root, kAtkTag, StringUtil::Format("%d", r.atk()));
    setBonus(root, kAtkBonusTag, r.atkbyequips());
    setText(root, kSpdTag, StringUtil::Format("%d", r.spd()));
    setBonus(root, kSpdBonusTag, r.spdbyequips());
    const skills_skills& skill = heroModel->getSkillItem();
    setText(root, kSkillTextTag,
            StringUtil::Format("%s%d%s", skill._desc_prefix.c_str(),
                               skillDamage(r.atk(), r.atkbyequips(), skill._damage_factor),
                               skill._desc_suffix.c_str()));
    if (auto* icon = dynamic_cast<CCSprite*>(root->getChildByTag(kSkillIconTag))) {
        const std::string path = "skill_icon/" + skill._icon;
        if (!missingart::known(path)) {
            if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str()))
                icon->setTexture(texture);
            else
                missingart::note(path, kWho, "the skill keeps the layout's icon");
        }
    }
}

void PersonDetailLayer::addButtons(heros_heros& row, RobotF* robot) {
    const int level = robot ? robot->robot().level() : 0;
    const float w = winSize.width;
    const float dx = designOffset.x;
    const CCSize size(148, 75);
    upgradeButton = personui::frameButton(level >= row._level_limit ? "notup_btn.png" : "up_btn.png", size,
                                          kTouchPriority - 1, this,
                                          cccontrol_selector(PersonDetailLayer::upgradeButtonCallBack), kWho);
    // root is shifted by designOffset, so dx is taken off to centre the row on the window. With a
    // width of 1136 and dx 88, x is 568 - 150 - 88 = 330 in root, which is 418 on screen.
    upgradeButton->setPosition(CCPoint(w / 2 - 150 - dx, kButtonY));
    root->addChild(upgradeButton);

    const LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    const int playerLevel = login ? login->characters().level() : 0;
    const int allowance = userLevels_userLevels::findDataById(playerLevel).evolve_max;
    evolutionButton =
        personui::frameButton(evolutionFrame(level, row, allowance), size, kTouchPriority - 1, this,
                              cccontrol_selector(PersonDetailLayer::evolutionButtonCallBack), kWho);
    evolutionButton->setPosition(CCPoint(w / 2 + 150 - dx, kButtonY));
    root->addChild(evolutionButton);
    // The badge depends on materials alone, so it can also sit on a button drawn as not ready.
    if (materialsHeld(row._id)) {
        if (CCSprite* badge = personui::frameSprite("person_used.png", kWho)) {
            badge->setPosition(CCPoint(120, 60));
            evolutionButton->addChild(badge);
        }
    }
    equipmentButton =
        personui::frameButton("person_weapon_btn.png", size, kTouchPriority - 3, this,
                              cccontrol_selector(PersonDetailLayer::equipmentButtonCallBack), kWho);
    equipmentButton->setPosition(CCPoint(w / 2 - dx, kButtonY));
    root->addChild(equipmentButton);
}

void PersonDetailLayer::addFigure(heros_heros& row) {
    if (row._img_atk.empty()) row._img_atk = WzHeroSprite::defaultArmatureName();
    const std::string skeleton = WzHeroSprite::skeletonFile(row._img_atk);
    const std::string atlas = WzHeroSprite::atlasFile(row._img_atk);
    CCLog("%s>>>>>>>>>>>>>>%s", skeleton.c_str(), atlas.c_str());
    cardFigure = CCDragonBones::create(skeleton, atlas, row._img_atk, row._img_atk, "");
    if (!cardFigure) return;
    cardFigure->setPosition(CCPoint(360, 446));
    // A negative x scale mirrors the figure. The boss case below halves both axes and must keep
    // the minus sign to stay mirrored.
    cardFigure->setScaleX(-1);
    cardFigure->gotoAndPlay(WzHeroSprite::kStand);
    root->addChild(cardFigure);
    if (row._flag_boss == 1) {
        cardFigure->setScaleX(-0.5f);
        cardFigure->setScaleY(0.5f);
    }
}

// The screen is created on a borrowed pointer and takes ownership afterwards, leaving heroModel
// null here; a further call then opens nothing. If creation fails, the model stays with the card.
// The card closes in either case.
template <typename Screen>
void PersonDetailLayer::openGrowthScreen(int frameTag) {
    Screen* screen = heroModel ? Screen::create(heroModel.get()) : nullptr;
    if (screen) {
        screen->adoptHero(std::move(heroModel));
        RootLayer::getInstance()->addDialog(screen, true, true, frameTag, true);
    }
    retain();  // emptying the tip container drops the card
    RootLayer::getInstance()->removeTip();
    release();
}

void PersonDetailLayer::upgradeButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    openGrowthScreen<UpgradeLayer>(2);
}

void PersonDetailLayer::evolutionButtonCallBack(CCObject* sender, unsigned int*) {
    playButtonSound();
    // A hero without a next form, or a card whose model has already been handed over, gets the tip
    // instead of the screen.
    if (heroModel && heroModel->getHeroRecord()._next_id != 0) {
        openGrowthScreen<HeroEvolutionLayer>(0);
        return;
    }
    auto* button = dynamic_cast<CCNode*>(sender);
    const CCPoint at = button ? button->getPosition() : CCPointZero;
    RootLayer::getInstance()->BounchTip(this, kTopFormTip, at.x, at.y, false);
}

void PersonDetailLayer::equipmentButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    openGrowthScreen<HeroEquipmentLayer>(2);
}

// Claiming the touch is what makes the dispatcher deliver its end, where the card decides whether
// to close.
bool PersonDetailLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    CCLog("ccTouchBegan");
    return true;
}

void PersonDetailLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void PersonDetailLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    CCLog("ccTouchEnded");
    if (!cardBody || !cardBody->getParent()) return;
    // boundingBox is expressed in the parent's coordinates, so the touch is converted to the
    // parent's space, not the body's own.
    const CCPoint at = cardBody->getParent()->convertTouchToNodeSpace(touch);
    if (!cardBody->boundingBox().containsPoint(at)) {
        // removeTip may release the last reference while this handler is still running.
        retain();
        RootLayer::getInstance()->removeTip();
        release();
    }
}

void PersonDetailLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void PersonDetailLayer::registerWithTouchDispatcher() {
    // The buttons sit at lower priorities and so get a touch before the card; whatever reaches the
    // card is swallowed and goes no further.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void PersonDetailLayer::onExit() {
    CCLayer::onExit();
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}
