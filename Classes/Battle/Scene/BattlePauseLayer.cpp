/*
 * Builds the two-button dialog over a paused fight from its scene file and turns a press into a
 * call on the living battle scene. It reaches that scene through existing(), so a press without
 * one does nothing. The dialog does not remove itself; the scene takes it down in goOnBattle.
 */
#include "BattlePauseLayer.h"

#include "BattleSceneLayer.h"
#include "SceneFiles.h"
#include "WzMaskLayer.h"
#include "CCDirector.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

BattlePauseLayer* BattlePauseLayer::create() {
    BattlePauseLayer* layer = new BattlePauseLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BattlePauseLayer::init() {
    if (!WzLayer::init()) return false;
    // Set before touches are enabled, because registerWithTouchDispatcher and the button
    // priorities below read touchPriority.
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (WzMaskLayer* mask = WzMaskLayer::createMaskWithColor(ccc4(0, 0, 0, 125))) {
        mask->setPosition(CCPointZero);
        addChild(mask);
    }
    sceneRoot = scenefiles::read(kSceneFile, this);
    if (!sceneRoot) return true;
    sceneRoot->setPosition(designOffset);
    addChild(sceneRoot);
    // Lower numbers are asked first: at -19 - 1 = -20 the buttons get a touch before the dialog
    // swallows it.
    resumeButton = scenefiles::button(sceneRoot, kResumeTag, touchPriority - 1, this,
                                      cccontrol_selector(BattlePauseLayer::resumeButtonCallBack));
    scenefiles::button(sceneRoot, kQuitTag, touchPriority - 1, this,
                       cccontrol_selector(BattlePauseLayer::cancelButtonCallBack));
    return true;
}

void BattlePauseLayer::resumeButtonCallBack(CCObject*, unsigned int*) {
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) {
        retain();  // the scene removes this dialog during the call
        scene->goOnBattle();
        release();
    }
}

void BattlePauseLayer::cancelButtonCallBack(CCObject*, unsigned int*) {
    if (BattleSceneLayer* scene = BattleSceneLayer::existing()) scene->cancelGame();
}

bool BattlePauseLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void BattlePauseLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void BattlePauseLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void BattlePauseLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void BattlePauseLayer::registerWithTouchDispatcher() {
    // The true swallows each touch that ccTouchBegan claims, so layers with a higher number do not
    // see it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}
