#pragma once
// Actions that run over a duration. Timing, as the game relies on it: an action started
// in frame N gets its first step in the action manager's next update, which applies
// progress 0 without counting that frame's delta; every later step adds the frame's delta,
// and the step whose elapsed time reaches the duration applies progress 1 and ends the
// action. A 1 s action started by a touch therefore ends 21 frames of 0.05 s later.
//
// Composite actions (sequence, spawn, repeat) retain their inner actions and drive them
// through update(t); inner actions are never stepped by the action manager themselves.
// Factories return autoreleased actions; a factory given a null inner action logs and
// returns null.
#include "actions/CCAction.h"
#include "cocoa/CCArray.h"
#include "include/ccTypes.h"

namespace cocos2d {

class CCActionInterval : public CCFiniteTimeAction {
public:
    static CCActionInterval* create(float d);
    // A duration of 0 is stored as a tiny positive one, as the engine does.
    bool initWithDuration(float d);

    float getElapsed() const { return static_cast<float>(m_elapsed); }
    bool isDone() override;
    void step(float dt) override;
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

    // Used by eases that scale an amplitude; no effect by default.
    virtual void setAmplitudeRate(float amp) { (void)amp; }
    virtual float getAmplitudeRate() { return 0; }

protected:
    // For factories: a new T made by T::initWithDuration(args...) or T::initWithAction(args...),
    // autoreleased; null when init fails.
    template <typename T, typename... Args>
    static T* createWithDuration(Args... args);
    template <typename T, typename... Args>
    static T* createWithAction(Args... args);
    // For copyWithZone: a new T made by T::initWithDuration(args...) and given the shared
    // fields; one reference, owned by the caller.
    template <typename T, typename... Args>
    T* copyWithDuration(Args... args) const;
    // For the copies of actions that wrap another: a new T around a copy of inner, made by
    // T::initWithAction(copy, args...) and given the shared fields; one reference, owned by
    // the caller.
    template <typename T, typename Inner, typename... Args>
    T* copyAround(Inner* inner, Args... args) const;

    double m_elapsed = 0;
    bool m_bFirstTick = true;
};

template <typename T, typename... Args>
T* CCActionInterval::createWithDuration(Args... args) {
    T* made = new T();
    return ccAutoreleaseIfInit(made, made->initWithDuration(args...));
}

template <typename T, typename... Args>
T* CCActionInterval::createWithAction(Args... args) {
    T* made = new T();
    return ccAutoreleaseIfInit(made, made->initWithAction(args...));
}

template <typename T, typename... Args>
T* CCActionInterval::copyWithDuration(Args... args) const {
    T* made = new T();
    made->initWithDuration(args...);
    copyBaseInto(made);
    return made;
}

template <typename T, typename Inner, typename... Args>
T* CCActionInterval::copyAround(Inner* inner, Args... args) const {
    Inner* innerCopy = ccCopyOf(inner);
    T* made = new T();
    made->initWithAction(innerCopy, args...);
    CC_SAFE_RELEASE(innerCopy);
    copyBaseInto(made);
    return made;
}

// Runs actions one after the other. Built from two actions; longer lists nest to the left.
// A one-element list is padded with an empty instant action.
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    // A null-terminated list.
    static CCSequence* create(CCFiniteTimeAction* action1, ...);
    static CCSequence* create(CCArray* arrayOfActions);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* actionOne, CCFiniteTimeAction* actionTwo);
    bool initWithTwoActions(CCFiniteTimeAction* actionOne, CCFiniteTimeAction* actionTwo);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};  // retained
    float m_split = 0;
    int m_last = -1;
};

// Runs an action a number of times.
class CCRepeat : public CCActionInterval {
public:
    ~CCRepeat() override;
    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float dt) override;
    bool isDone() override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    CCFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }

protected:
    unsigned int m_uTimes = 0;
    unsigned int m_uTotal = 0;
    float m_fNextDt = 0;
    bool m_bActionInstant = false;
    CCFiniteTimeAction* m_pInnerAction = nullptr;  // retained
};

// Runs an interval action again and again; never done. Time past the end of one run
// counts towards the next.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override { return false; }
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }
    void setInnerAction(CCActionInterval* action);

protected:
    CCActionInterval* m_pInnerAction = nullptr;  // retained
};

// Runs actions together; the shorter one is padded with a delay.
class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;
    // A null-terminated list.
    static CCSpawn* create(CCFiniteTimeAction* action1, ...);
    static CCSpawn* create(CCArray* arrayOfActions);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2);
    bool initWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCFiniteTimeAction* m_pOne = nullptr;  // retained
    CCFiniteTimeAction* m_pTwo = nullptr;  // retained
};

// Rotates to an angle in degrees (clockwise positive) the short way round.
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fDstAngle = 0;
    float m_fStartAngle = 0;
    float m_fDiffAngle = 0;
};

// Rotates by an angle in degrees.
class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fAngle = 0;
    float m_fStartAngle = 0;
};

// Moves by a delta. Moves stack: a position change made by someone else while the action
// runs (another move, a direct setPosition) is kept and the delta is applied on top.
class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// Moves to a position (the delta is taken when the action starts).
class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);
    void startWithTarget(CCNode* target) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_endPosition;
};

// Skews to the given angles in degrees.
class CCSkewTo : public CCActionInterval {
public:
    static CCSkewTo* create(float t, float sx, float sy);
    bool initWithDuration(float t, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fSkewX = 0, m_fSkewY = 0;
    float m_fStartSkewX = 0, m_fStartSkewY = 0;
    float m_fEndSkewX = 0, m_fEndSkewY = 0;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Skews by the given angles in degrees.
class CCSkewBy : public CCSkewTo {
public:
    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float t, float deltaSkewX, float deltaSkewY);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Jumps by a delta in a number of parabolic hops of the given height (stacks like moves).
class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
    CCPoint m_previousPos;
};

// Jumps to a position.
class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* create(float duration, const CCPoint& position, float height, int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);
    void startWithTarget(CCNode* target) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_endPosition;
};

// A cubic Bezier path: the start is the node's position, then two control points and the end.
struct ccBezierConfig {
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
};

// Moves along a Bezier path given relative to the start position (stacks like moves).
class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    ccBezierConfig m_sConfig;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

// Moves along a Bezier path given in the parent's coordinates.
class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);
    void startWithTarget(CCNode* target) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    ccBezierConfig m_sToConfig;
};

// Scales to a factor (x and y separately).
class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float s);
    bool initWithDuration(float duration, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fScaleX = 1, m_fScaleY = 1;
    float m_fStartScaleX = 1, m_fStartScaleY = 1;
    float m_fEndScaleX = 1, m_fEndScaleY = 1;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Scales by a factor of the scale at the start.
class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(CCNode* target) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Toggles visibility a number of times; restores the visibility it found when it stops.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* create(float duration, unsigned int uBlinks);
    bool initWithDuration(float duration, unsigned int uBlinks);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    unsigned int m_nTimes = 0;
    bool m_bOriginalState = true;
};

// Opacity from 0 to 255; a target without colour is left alone.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Opacity from 255 to 0.
class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Opacity from the value at the start to a given one.
class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, GLubyte opacity);
    bool initWithDuration(float duration, GLubyte opacity);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    GLubyte m_toOpacity = 0;
    GLubyte m_fromOpacity = 0;
};

// Colour from the value at the start to a given one.
class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    ccColor3B m_to = {0, 0, 0};
    ccColor3B m_from = {0, 0, 0};
};

// Colour changed by signed deltas.
class CCTintBy : public CCActionInterval {
public:
    static CCTintBy* create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    bool initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue);
    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    GLshort m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    GLshort m_fromR = 0, m_fromG = 0, m_fromB = 0;
};

// Waits.
class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float d);
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Runs an action backwards in time.
class CCReverseTime : public CCActionInterval {
public:
    ~CCReverseTime() override;
    static CCReverseTime* create(CCFiniteTimeAction* action);
    bool initWithAction(CCFiniteTimeAction* action);
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCFiniteTimeAction* m_pOther = nullptr;  // retained
};

}  // namespace cocos2d
