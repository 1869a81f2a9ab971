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

#define CC_EASE_RATE_CLASS(Name)                                   \
    class Name : public CCEaseRateAction {                         \
    public:                                                        \
        static Name* create(CCActionInterval* action, float rate); \
        void update(float time) override;                          \
        CCActionInterval* reverse() override;                      \
        CCObject* copyWithZone(CCZone* zone) override;             \
    };

// t^rate
CC_EASE_RATE_CLASS(CCEaseIn)
// t^(1/rate)
CC_EASE_RATE_CLASS(CCEaseOut)
// rate-power in the first half, mirrored in the second
CC_EASE_RATE_CLASS(CCEaseInOut)
#undef CC_EASE_RATE_CLASS

#define CC_EASE_SIMPLE_CLASS(Name)                     \
    class Name : public CCActionEase {                 \
    public:                                            \
        static Name* create(CCActionInterval* action); \
        void update(float time) override;              \
        CCActionInterval* reverse() override;          \
        CCObject* copyWithZone(CCZone* zone) override; \
    };

CC_EASE_SIMPLE_CLASS(CCEaseExponentialIn)
CC_EASE_SIMPLE_CLASS(CCEaseExponentialOut)
CC_EASE_SIMPLE_CLASS(CCEaseExponentialInOut)
CC_EASE_SIMPLE_CLASS(CCEaseSineIn)
CC_EASE_SIMPLE_CLASS(CCEaseSineOut)
CC_EASE_SIMPLE_CLASS(CCEaseSineInOut)
CC_EASE_SIMPLE_CLASS(CCEaseBounceIn)
CC_EASE_SIMPLE_CLASS(CCEaseBounceOut)
CC_EASE_SIMPLE_CLASS(CCEaseBounceInOut)
// Back eases overshoot by the engine's constant 1.70158.
CC_EASE_SIMPLE_CLASS(CCEaseBackIn)
CC_EASE_SIMPLE_CLASS(CCEaseBackOut)
CC_EASE_SIMPLE_CLASS(CCEaseBackInOut)
#undef CC_EASE_SIMPLE_CLASS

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

#define CC_EASE_ELASTIC_CLASS(Name)                                          \
    class Name : public CCEaseElastic {                                      \
    public:                                                                  \
        static Name* create(CCActionInterval* action, float fPeriod = 0.3f); \
        void update(float time) override;                                    \
        CCActionInterval* reverse() override;                                \
        CCObject* copyWithZone(CCZone* zone) override;                       \
    };

CC_EASE_ELASTIC_CLASS(CCEaseElasticIn)
CC_EASE_ELASTIC_CLASS(CCEaseElasticOut)
CC_EASE_ELASTIC_CLASS(CCEaseElasticInOut)
#undef CC_EASE_ELASTIC_CLASS

}  // namespace cocos2d
