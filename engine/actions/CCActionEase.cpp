/*
 * Bends the progress of an inner interval action: an ease takes over the inner action's duration,
 * and its update sends the time through a curve and hands the result to the inner update. The
 * inner action is started and stopped along with the ease but is driven by progress alone, not by
 * its own step. The curves are plain functions of t, and macros generate the create, update,
 * reverse and copy of the concrete eases around them. An ease must have been initialised with an
 * inner action before it is started, updated or stopped, since those use the pointer unchecked.
 */
#include "actions/CCActionEase.h"

#include <cmath>

#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kPi2 = kPi / 2;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same steepness, each shifted to its own stretch of t and raised so that
// neighbours meet at 1. The second, for example, has its low point 0.75 at t = 1.5 / 2.75 and is
// back at 0.75 + 0.25 = 1 at t = 2 / 2.75, where the third takes over.
float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

// CCActionEase

CCActionEase::~CCActionEase() {
    CC_SAFE_RELEASE(m_pInner);
}

CCActionEase* CCActionEase::create(CCActionInterval* action) {
    return createWithAction<CCActionEase>(action);
}

bool CCActionEase::initWithAction(CCActionInterval* action) {
    if (!action) {
        CCLog("CCActionEase: null inner action");
        return false;
    }
    // The duration is copied at this moment; changing the inner action's duration afterwards does
    // not change the ease's.
    CCActionInterval::initWithDuration(action->getDuration());
    ccSetRetained(m_pInner, action);
    return true;
}

void CCActionEase::startWithTarget(CCNode* target) {
    // Must come first: it sets m_pTarget, which the next line passes on.
    CCActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float time) {
    m_pInner->update(time);
}

CCActionInterval* CCActionEase::reverse() {
    return reverseAs<CCActionEase>();
}

CCObject* CCActionEase::copyWithZone(CCZone*) {
    return copyAround<CCActionEase>(m_pInner);
}

// CCEaseRateAction

CCEaseRateAction* CCEaseRateAction::create(CCActionInterval* action, float rate) {
    return createWithAction<CCEaseRateAction>(action, rate);
}

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate) {
    // The base init rejects a null action, so the rate is only stored for a usable ease.
    if (!CCActionEase::initWithAction(action)) return false;
    m_fRate = rate;
    return true;
}

CCActionInterval* CCEaseRateAction::reverse() {
    return reverseAs<CCEaseRateAction>(1 / m_fRate);
}

CCObject* CCEaseRateAction::copyWithZone(CCZone*) {
    return copyAround<CCEaseRateAction>(m_pInner, m_fRate);
}

// The body every concrete ease shares: its curve over the inner action's progress, and a
// reverse and a copy that rewrap the inner action. CopyArgs (the inner action and the ease's
// parameters) and ReverseArgs (the parameters after the reversed inner action), each in
// parentheses, are what the copy and the reverse are made with.
#define CC_EASE_BODY(Name, Reverse, Curve, CopyArgs, ReverseArgs) \
    void Name::update(float t) {                                  \
        m_pInner->update(Curve);                                  \
    }                                                             \
    CCActionInterval* Name::reverse() {                           \
        return reverseAs<Reverse> ReverseArgs;                    \
    }                                                             \
    CCObject* Name::copyWithZone(CCZone*) {                       \
        return copyAround<Name> CopyArgs;                         \
    }

// Rate eases keep their rate; the reverse has the inverse rate.
#define CC_EASE_RATE_IMPL(Name, Reverse, Curve)                \
    Name* Name::create(CCActionInterval* action, float rate) { \
        return createWithAction<Name>(action, rate);           \
    }                                                          \
    CC_EASE_BODY(Name, Reverse, Curve, (m_pInner, m_fRate), (1 / m_fRate))

namespace {
// Doubling t lets each half run a full power curve at half height, the second one mirrored. At
// rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}
}  // namespace

// The curve argument is pasted as text into the generated update, which is why it can use that
// method's t and the member m_fRate. At rate 2 and t = 0.5, CCEaseIn yields 0.25 and CCEaseOut
// about 0.707.
CC_EASE_RATE_IMPL(CCEaseIn, CCEaseIn, std::pow(t, m_fRate))
CC_EASE_RATE_IMPL(CCEaseOut, CCEaseOut, std::pow(t, 1 / m_fRate))
CC_EASE_RATE_IMPL(CCEaseInOut, CCEaseInOut, easeInOut(t, m_fRate))
#undef CC_EASE_RATE_IMPL

// Simple eases have no parameter.
#define CC_EASE_SIMPLE_IMPL(Name, Reverse, Curve)  \
    Name* Name::create(CCActionInterval* action) { \
        return createWithAction<Name>(action);     \
    }                                              \
    CC_EASE_BODY(Name, Reverse, Curve, (m_pInner), ())

namespace {

float expoIn(float t) {
    // The start needs its own case because the formula gives about -0.00002 at t = 0, and the
    // inner action should begin exactly at its start state.
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}
float expoOut(float t) {
    // Here the end is the special case: the formula stops at 1 - 2^-10, about 0.999, which would
    // leave the inner action just short of its final state.
    return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1;
}
float expoInOut(float t) {
    t /= 0.5f;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
}
float sineIn(float t) {
    // A quarter of a cosine wave: slow at first, about 0.293 at t = 0.5, where sineOut is already
    // at 0.707.
    return -1 * std::cos(t * kPi2) + 1;
}
float sineOut(float t) {
    return std::sin(t * kPi2);
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1);
}
float bounceIn(float t) {
    // The bounce curve turned round in both time and value, so the small bounces come first.
    return 1 - bounceTime(1 - t);
}
float bounceOut(float t) {
    return bounceTime(t);
}
float bounceInOut(float t) {
    // The first half is bounceIn and the second bounceOut, each squeezed into half the time and
    // half the height; they join at 0.5.
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}
float backIn(float t) {
    // The bracket is negative for small t, so progress first drops below 0: t = 0.5 gives about
    // -0.088, and backOut gives 1.088 there. The inner action's update has to cope with values
    // outside 0 to 1.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float backOut(float t) {
    t = t - 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backInOut(float t) {
    // Each half is scaled down by 2, so a larger overshoot is needed to keep the swing at about
    // 0.1 beyond either end, as in backIn.
    const float overshoot = kBackOvershoot * 1.525f;
    t = t * 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t = t - 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

}  // namespace

// The second name is the ease that wraps the reversed inner action. In and Out are paired since,
// for the sine, bounce and back curves, Out(t) equals 1 - In(1 - t), so the reverse runs back
// through the same values.
CC_EASE_SIMPLE_IMPL(CCEaseExponentialIn, CCEaseExponentialOut, expoIn(t))
CC_EASE_SIMPLE_IMPL(CCEaseExponentialOut, CCEaseExponentialIn, expoOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseExponentialInOut, CCEaseExponentialInOut, expoInOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseSineIn, CCEaseSineOut, sineIn(t))
CC_EASE_SIMPLE_IMPL(CCEaseSineOut, CCEaseSineIn, sineOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseSineInOut, CCEaseSineInOut, sineInOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseBounceIn, CCEaseBounceOut, bounceIn(t))
CC_EASE_SIMPLE_IMPL(CCEaseBounceOut, CCEaseBounceIn, bounceOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseBounceInOut, CCEaseBounceInOut, bounceInOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseBackIn, CCEaseBackOut, backIn(t))
CC_EASE_SIMPLE_IMPL(CCEaseBackOut, CCEaseBackIn, backOut(t))
CC_EASE_SIMPLE_IMPL(CCEaseBackInOut, CCEaseBackInOut, backInOut(t))
#undef CC_EASE_SIMPLE_IMPL

// CCEaseElastic

CCEaseElastic* CCEaseElastic::create(CCActionInterval* action, float fPeriod) {
    return createWithAction<CCEaseElastic>(action, fPeriod);
}

bool CCEaseElastic::initWithAction(CCActionInterval* action, float fPeriod) {
    if (!CCActionEase::initWithAction(action)) return false;
    m_fPeriod = fPeriod;
    return true;
}

CCActionInterval* CCEaseElastic::reverse() {
    CCLog("CCEaseElastic: reverse of an abstract elastic ease");
    // Only the concrete elastic eases have a reverse, so a caller holding this type must be ready
    // for null.
    return nullptr;
}

CCObject* CCEaseElastic::copyWithZone(CCZone*) {
    return copyAround<CCEaseElastic>(m_pInner, m_fPeriod);
}

namespace {

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A quarter period of shift puts the sine at -1 when t reaches 1, so the negated curve swings
    // into exactly 1. elasticOut uses the same shift to begin at 0.
    float s = period / 4;
    t = t - 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    t = t * 2;
    // The sine divides by the period, so 0 is replaced by 0.45. elasticIn and elasticOut have no
    // such default and need a non-zero period.
    if (period == 0) period = 0.3f * 1.5f;
    float s = period / 4;
    // From here t runs from -1 to 1, with 0 as the middle of the action; both branches give 0.5
    // there, so the swing passes on without a jump.
    t = t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

}  // namespace

// Elastic eases keep their period, also in the reverse.
#define CC_EASE_ELASTIC_IMPL(Name, Reverse, Curve)                \
    Name* Name::create(CCActionInterval* action, float fPeriod) { \
        return createWithAction<Name>(action, fPeriod);           \
    }                                                             \
    CC_EASE_BODY(Name, Reverse, Curve, (m_pInner, m_fPeriod), (m_fPeriod))

// In and Out mirror each other only for equal periods, which is why the reverse gets m_fPeriod
// unchanged where the rate eases pass on 1 / m_fRate.
CC_EASE_ELASTIC_IMPL(CCEaseElasticIn, CCEaseElasticOut, elasticIn(t, m_fPeriod))
CC_EASE_ELASTIC_IMPL(CCEaseElasticOut, CCEaseElasticIn, elasticOut(t, m_fPeriod))
CC_EASE_ELASTIC_IMPL(CCEaseElasticInOut, CCEaseElasticInOut, elasticInOut(t, m_fPeriod))
#undef CC_EASE_ELASTIC_IMPL
#undef CC_EASE_BODY

}  // namespace cocos2d
