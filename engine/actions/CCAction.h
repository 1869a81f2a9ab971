#pragma once
// Actions change a node over time. An action is run on one node at a time through the
// action manager, which calls step(dt) every frame until isDone(). Subclasses override
// startWithTarget (capture the start state), update(t) (apply progress t in [0, 1]) and
// copyWithZone (a fresh, unstarted copy with the same parameters and tag).
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCNode;
class CCActionInterval;

enum {
    // Tag of an action that has none.
    kCCActionTagInvalid = -1,
};

class CCAction : public CCObject {
public:
    CCAction() = default;
    ~CCAction() override = default;

    static CCAction* create();

    virtual bool isDone();
    // Called when the action manager starts the action on a node (and by composite actions).
    virtual void startWithTarget(CCNode* target);
    // Called when the action finishes or is stopped; the action forgets its target.
    virtual void stop();
    // Once per frame with the frame's delta.
    virtual void step(float dt);
    // Applies progress: 0 at the start, 1 at the end (eases may leave [0, 1] in between).
    virtual void update(float time) override;

    CCNode* getTarget() const { return m_pTarget; }
    void setTarget(CCNode* target) { m_pTarget = target; }
    CCNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(CCNode* originalTarget) { m_pOriginalTarget = originalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

    CCObject* copyWithZone(CCZone* zone) override;

protected:
    // Copies what every action shares (the tag) into a fresh copy.
    void copyBaseInto(CCAction* copy) const { copy->m_nTag = m_nTag; }

    CCNode* m_pOriginalTarget = nullptr;  // borrowed: the action manager retains the node
    CCNode* m_pTarget = nullptr;
    int m_nTag = kCCActionTagInvalid;
};

// An action with a duration in seconds (instant actions have 0).
class CCFiniteTimeAction : public CCAction {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    // The opposite action, autoreleased; null (and a log line) for actions without one.
    virtual CCFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0;
};

// Runs an interval action at a different speed (2 = twice as fast).
class CCSpeed : public CCAction {
public:
    ~CCSpeed() override;
    static CCSpeed* create(CCActionInterval* action, float speed);
    bool initWithAction(CCActionInterval* action, float speed);

    float getSpeed() const { return m_fSpeed; }
    void setSpeed(float speed) { m_fSpeed = speed; }
    void setInnerAction(CCActionInterval* action);
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;
    // The inner action reversed, at the same speed; autoreleased, null without a reverse.
    virtual CCSpeed* reverse();
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fSpeed = 1;
    CCActionInterval* m_pInnerAction = nullptr;  // retained
};

// Keeps a followed node centred in the window by moving the target (usually a layer),
// optionally clamped to a world boundary.
class CCFollow : public CCAction {
public:
    ~CCFollow() override;
    static CCFollow* create(CCNode* followedNode, const CCRect& rect = CCRect());
    bool initWithTarget(CCNode* followedNode, const CCRect& rect = CCRect());

    bool isBoundarySet() const { return m_bBoundarySet; }
    void setBoudarySet(bool value) { m_bBoundarySet = value; }

    void step(float dt) override;
    bool isDone() override;
    void stop() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCNode* m_pobFollowedNode = nullptr;  // retained
    bool m_bBoundarySet = false;
    bool m_bBoundaryFullyCovered = false;
    CCRect m_worldRect;
    CCPoint m_obHalfScreenSize;
    CCPoint m_obFullScreenSize;
    float m_fLeftBoundary = 0, m_fRightBoundary = 0, m_fTopBoundary = 0, m_fBottomBoundary = 0;
};

}  // namespace cocos2d
