#pragma once
// What a touch handler implements. A targeted delegate gets touches one at a time and
// claims a touch by returning true from ccTouchBegan; only claimed touches come back to it
// as moved, ended or cancelled. A standard delegate gets every unswallowed touch as a set.
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCEvent.h"
#include "touch_dispatcher/CCTouch.h"

namespace cocos2d {

class CCTouchDelegate {
public:
    CCTouchDelegate() = default;
    virtual ~CCTouchDelegate() = default;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
        return false;
    }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }

    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
};

class CCTargetedTouchDelegate : public CCTouchDelegate {};

class CCStandardTouchDelegate : public CCTouchDelegate {};

}  // namespace cocos2d
