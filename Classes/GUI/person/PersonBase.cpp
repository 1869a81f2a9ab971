/*
 * Builds the frame shared by the hero screens and handles its two buttons. A subclass's init runs
 * this init first, because the button row's height is set there, and then calls the builders it
 * wants. The title hints need the band that the background builder leaves in titleBackground. Both
 * buttons dismiss the screen and inform other screens by notification. An adopted model stays here
 * until the destructor.
 */
#include "PersonBase.h"

#include "HeroModel.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "personui.h"
#include "CCDirector.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cmath>
#include <cstring>

using namespace cocos2d;
using namespace cocos2d::extension;

const ccColor3B ccPEOPLE_TITLE_COLOR = {98, 45, 6};

// The CCNode base would release the children only after this class's members are destroyed, hence
// the explicit removal.
PersonBase::~PersonBase() {
    // Figures and panels borrow the adopted model: they go first.
    removeAllChildrenWithCleanup(true);
    adoptedHero.reset();
}

// A second call destroys the model held before, so nothing on the screen may still borrow that
// one.
void PersonBase::adoptHero(std::unique_ptr<HeroModel> hero) {
    adoptedHero = std::move(hero);
}

bool PersonBase::init() {
    if (!WzLayer::init()) return false;
    buttonRowY = visibleOrigin.y + kButtonRowRise;
    return true;
}

// If either background picture fails to load, nothing is added; if only the title picture fails,
// titleBackground stays null and initUpTitleDes does nothing.
void PersonBase::initPersonBg() {
    CCSprite* background = personui::fileSprite(kBackground, "PersonBase");
    if (!background) return;
    CCSprite* bottom = personui::fileSprite(kBackgroundBottom, "PersonBase");
    if (!bottom) return;
    const CCSize size = background->getContentSize();
    bottom->setAnchorPoint(CCPoint(0.5f, 1));
    bottom->setPosition(CCPoint(size.width / 2, 0));
    background->addChild(bottom);
    background->setAnchorPoint(CCPoint(0.5f, 0));
    background->setPosition(CCPoint(visibleCenter.x, kBackgroundY));
    addChild(background);
    titleBackground = personui::fileSprite(kTitleBackground, "PersonBase");
    if (!titleBackground) return;
    titleBackground->setAnchorPoint(CCPoint(0.5f, 0));
    // With a strip 102 high and a background 800 high, the band's lower edge is at 102 + 800 - 135
    // = 767.
    titleBackground->setPosition(
        CCPoint(visibleCenter.x, bottom->getContentSize().height + size.height - kTitleDrop));
    addChild(titleBackground, kTitleZ);
}

void PersonBase::initBackExitBUtton() {
    const CCSize size(kButtonSize, kButtonSize);
    // Lower priorities are served first, so the buttons come before the screen itself: a screen at
    // -9 gets buttons at -10. The screen's priority must therefore be set before this call.
    exitButton = personui::frameButton(kExitFrame, size, getTouchPriority() - 1, this,
                                       cccontrol_selector(PersonBase::exitButtonCallBack), "PersonBase");
    exitButton->setPosition(CCPoint(visibleSize.width - 55, buttonRowY));
    addChild(exitButton, 0);
    backButton = personui::frameButton(kBackFrame, size, getTouchPriority() - 1, this,
                                       cccontrol_selector(PersonBase::backButtonCallBack), "PersonBase");
    backButton->setPosition(CCPoint(visibleOrigin.x + 70, buttonRowY));
    addChild(backButton, 0);
}

void PersonBase::initUpTitleDes(const char* kind) {
    if (!kind || !titleBackground) return;
    const char* sign = nullptr;
    const char* hint = nullptr;
    if (!std::strcmp(kind, "upgrade")) {
        sign = "upgrade_sign.png";
        hint = "点击材料直接升级";
    } else if (!std::strcmp(kind, "equipment")) {
        sign = "weapon_sign.png";
        hint = "选择可用装备,提升战斗力！";
    } else if (!std::strcmp(kind, "evolution")) {
        sign = "evolution_sign.png";
    } else {
        return;
    }
    const float h = std::floor(titleBackground->getContentSize().height / 2);
    if (CCSprite* s = personui::frameSprite(sign, "PersonBase")) {
        s->setAnchorPoint(CCPoint(0, 0.5f));
        // The sign is a child of the band, so h is used as it is; the hint below is a child of the
        // screen and adds the band's y.
        s->setPosition(CCPoint(visibleOrigin.x + 100, h));
        titleBackground->addChild(s, kTitleHintZ);
    }
    if (hint) {
        CCLabelTTF* l = personui::label(hint, personui::kFont, 24);
        l->setAnchorPoint(CCPoint(1, 0.5f));
        l->setPosition(CCPoint(visibleOrigin.x + 928, titleBackground->getPositionY() + h));
        l->setColor(ccPEOPLE_TITLE_COLOR);
        addChild(l, kTitleHintZ);
    }
}

void PersonBase::backButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    retain();  // the frame may hold the last reference
    RootLayer::getInstance()->dismissDialog(this, true);
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kReloadNotification);
    release();
}

void PersonBase::exitButtonCallBack(CCObject*, unsigned int*) {
    playButtonSound();
    personui::guideClickBack();
    // Observers of the notification may drop the screen too, so it is held until the last
    // statement.
    retain();
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kRemoveSelfNotification);
    RootLayer::getInstance()->dismissDialog(this, true);
    release();
}

bool PersonBase::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void PersonBase::ccTouchMoved(CCTouch*, CCEvent*) {}

void PersonBase::ccTouchEnded(CCTouch*, CCEvent*) {}

void PersonBase::ccTouchCancelled(CCTouch*, CCEvent*) {}

void PersonBase::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kFrameTouchPriority, true);
}
