#pragma once
// A full-window node that can take touches. With touches enabled, the layer registers with
// the touch dispatcher through the virtual registerWithTouchDispatcher() when it enters the
// running scene (or at once when it already runs), and unregisters when it exits. init()
// sizes the layer to the window and switches touches off again, whatever came before.
#include "base_nodes/CCNode.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cocos2d {

enum ccTouchesMode {
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
};

class CCLayer : public CCNode, public CCTouchDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    bool init() override;
    static CCLayer* create();

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Registers as a standard handler (all at once) at priority 0, or as a swallowing
    // targeted handler at the layer's priority (one by one). Subclasses override it to
    // register their own way.
    virtual void registerWithTouchDispatcher();

    // The default claims nothing; layers that take touches override these.
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;

    virtual bool isTouchEnabled();
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode();
    // A new priority re-registers a registered layer.
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority();

    // No accelerometer or keypad headless; the flags are kept.
    virtual bool isAccelerometerEnabled() { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value) { m_bAccelerometerEnabled = value; }
    virtual void setAccelerometerInterval(double interval) { (void)interval; }
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value) { m_bKeypadEnabled = value; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

protected:
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;

private:
    // Registers again, with the current mode and priority, when touches are on.
    void reregisterTouches();

    int m_nTouchPriority = 0;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
};

}  // namespace cocos2d
