#pragma once
// Eases: wrap an interval action and remap its progress t through a curve. The wrapper
// has the inner action's duration; the inner action is retained.
#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCActionEase : public CCActionInterval {
public:
    ~CCActionEase() override;
    static CCActionEase* create(CCActionInterval* action);
    virtual bool initWithAction(CCActionInterval* action);

    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

protected:
    // For reverse: an autoreleased R around the reversed inner action, created with args after
    // the action; null when the inner action has no reverse.
    template <typename R, typename... Args>
    CCActionInterval* reverseAs(Args... args) const;

    CCActionInterval* m_pInner = nullptr;  // retained
};

// Eases with a rate (power) parameter.
class CCEaseRateAction : public CCActionEase {
public:
    static CCEaseRateAction* create(CCActionInterval* action, float rate);
    virtual bool initWithAction(CCActionInterval* action, float rate);
    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    using CCActionEase::initWithAction;
    float m_fRate = 2;
};

// A concrete ease: its curve over the inner action's progress, its reverse and its copy.
// Family is the ease it specialises; the rest are the parameters of create.
#define CC_EASE_CLASS(Name, Family, ...)               \
    class Name : public Family {                       \
    public:                                            \
        static Name* create(__VA_ARGS__);              \
        void update(float time) override;              \
        CCActionInterval* reverse() override;          \
        CCObject* copyWithZone(CCZone* zone) override; \
    };

// t^rate
CC_EASE_CLASS(CCEaseIn, CCEaseRateAction, CCActionInterval* action, float rate)
// t^(1/rate)
CC_EASE_CLASS(CCEaseOut, CCEaseRateAction, CCActionInterval* action, float rate)
// rate-power in the first half, mirrored in the second
CC_EASE_CLASS(CCEaseInOut, CCEaseRateAction, CCActionInterval* action, float rate)

CC_EASE_CLASS(CCEaseExponentialIn, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseExponentialOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseExponentialInOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseSineIn, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseSineOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseSineInOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseBounceIn, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseBounceOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseBounceInOut, CCActionEase, CCActionInterval* action)
// Back eases overshoot by the engine's constant 1.70158.
CC_EASE_CLASS(CCEaseBackIn, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseBackOut, CCActionEase, CCActionInterval* action)
CC_EASE_CLASS(CCEaseBackInOut, CCActionEase, CCActionInterval* action)

// Elastic eases with a period (0.3 by default).
class CCEaseElastic : public CCActionEase {
public:
    static CCEaseElastic* create(CCActionInterval* action, float fPeriod = 0.3f);
    virtual bool initWithAction(CCActionInterval* action, float fPeriod);
    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    using CCActionEase::initWithAction;
    float m_fPeriod = 0.3f;
};

CC_EASE_CLASS(CCEaseElasticIn, CCEaseElastic, CCActionInterval* action, float fPeriod = 0.3f)
CC_EASE_CLASS(CCEaseElasticOut, CCEaseElastic, CCActionInterval* action, float fPeriod = 0.3f)
CC_EASE_CLASS(CCEaseElasticInOut, CCEaseElastic, CCActionInterval* action, float fPeriod = 0.3f)
#undef CC_EASE_CLASS

template <typename R, typename... Args>
CCActionInterval* CCActionEase::reverseAs(Args... args) const {
    CCActionInterval* reversed = m_pInner ? m_pInner->reverse() : nullptr;
    return reversed ? R::create(reversed, args...) : nullptr;
}

}  // namespace cocos2d
