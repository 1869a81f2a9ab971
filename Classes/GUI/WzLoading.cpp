/*
 * Keeps one waiting overlay up for any number of overlapping requests. startLoading and
 * stopLoading move a shared count, and only its steps away from and back to 0 build or remove the
 * overlay, so the calls must come in pairs. Both createLoading forms go through build, which
 * assembles background, optional text, running figure and caption on a bare touch-blocking layer.
 * Pictures found missing are remembered through missingart, so later overlays skip them.
 */
#include "WzLoading.h"

#include "CCDirector.h"
#include "RootLayer.h"
#include "platform/CCCommon.h"
#include "label_nodes/CCLabelTTF.h"
#include "missingart.h"
#include "platform/CCEGLView.h"
#include "actions/CCActionInterval.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdio>

using namespace cocos2d;

int WzLoading::count = 0;

void WzLoading::startLoading() {
    // The test sees the count before the raise: of three starts in a row only the first builds,
    // and the third stop removes. The empty text leaves out the extra line.
    if (count++ == 0) createLoading("");
}

void WzLoading::stopLoading() {
    // A surplus stop must not take the count to -1, or the next start would find it nonzero and
    // show nothing.
    if (count <= 0) return;
    if (--count == 0) RootLayer::getInstance()->removeLoading();
}

void WzLoading::createLoading(const char* text) {
    build(true, text);
}

WzLoading* WzLoading::createLoading() {
    return build(false, nullptr);
}

WzLoading* WzLoading::build(bool intoRoot, const char* text) {
    WzLoading* overlay = create();
    if (!overlay) return nullptr;
    overlay->setZOrder(kZOrder);
    if (intoRoot) RootLayer::getInstance()->addLoading(overlay);

    // Placed on the view's visible size alone, as the overlay always was.
    const CCSize size = CCEGLView::sharedOpenGLView()->getVisibleSize();
    // For a visible size of 960x640 the centre is (480, 320), which puts the text at (480, 420),
    // the figure at (465, 330) and the caption at (480, 260).
    const float cx = size.width / 2, cy = size.height / 2;

    if (!missingart::known(kBackgroundImage)) {
        if (CCSprite* background = CCSprite::create(kBackgroundImage)) {
            background->setPosition(CCPoint(cx, cy));
            background->setAnchorPoint(CCPoint(0.5f, 0.5f));
            overlay->addChild(background);
        } else {
            missingart::note(kBackgroundImage, "WzLoading", "the overlay goes without its background");
        }
    }

    // Null comes from the uncounted createLoading(), so the pointer is tested before its first
    // character.
    if (text && text[0]) {
        CCLabelTTF* line = CCLabelTTF::create(text, kFont, kTextFontSize);
        line->setPosition(CCPoint(cx, cy + kTextRise));
        overlay->addChild(line);
    }

    if (CCSprite* figure = runningFigure()) {
        // Order 1 keeps the figure above the caption, which is added later but at order 0.
        overlay->addChild(figure, 1);
        figure->setPosition(CCPoint(cx + kFigureDx, cy + kFigureDy));
    }

    CCLabelTTF* caption = CCLabelTTF::create(kCaption, kFont, kCaptionFontSize);
    caption->setColor(ccWHITE);
    caption->setAnchorPoint(CCPoint(0.5f, 0.5f));
    caption->setPosition(CCPoint(cx, cy + kCaptionDy));
    overlay->addChild(caption);
    return overlay;
}

CCSprite* WzLoading::runningFigure() {
    if (missingart::known(kRunningSheet)) return nullptr;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kRunningSheet);
    char name[32];
    std::snprintf(name, sizeof name, kRunningFrameFormat, 1);
    // The sheet may have been read under its binary twin's name: the frame decides.
    CCSprite* figure = frames->findSpriteFrame(name) ? CCSprite::createWithSpriteFrameName(name) : nullptr;
    if (!figure) {
        missingart::note(kRunningSheet, "WzLoading", "the overlay goes without its running figure");
        return nullptr;
    }
    CCAnimation* run = CCAnimation::create();
    for (int i = 1; i <= kRunningFrames; ++i) {
        std::snprintf(name, sizeof name, kRunningFrameFormat, i);
        // A frame absent from the sheet is skipped and shortens the loop; with all eight, one lap
        // takes 8/12, about 0.67 s.
        if (CCSpriteFrame* frame = frames->spriteFrameByName(name)) run->addSpriteFrame(frame);
    }
    run->setDelayPerUnit(kRunningFrameDelay);
    figure->runAction(CCRepeatForever::create(CCAnimate::create(run)));
    return figure;
}

WzLoading* WzLoading::create() {
    WzLoading* overlay = new WzLoading();
    if (overlay->init()) {
        overlay->autorelease();
        return overlay;
    }
    // Not yet autoreleased, the layer still belongs to this function alone, so it is deleted
    // directly.
    delete overlay;
    return nullptr;
}

WzLoading::~WzLoading() = default;

bool WzLoading::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    return true;
}

bool WzLoading::ccTouchBegan(CCTouch*, CCEvent*) {
    // Claiming the touch is what makes the swallowing registration take effect; handlers with a
    // higher priority number then never see it.
    return true;
}

void WzLoading::ccTouchMoved(CCTouch*, CCEvent*) {}

void WzLoading::ccTouchEnded(CCTouch*, CCEvent*) {}

void WzLoading::ccTouchCancelled(CCTouch*, CCEvent*) {}

void WzLoading::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}
