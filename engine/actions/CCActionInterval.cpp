/*
 * Plays actions that take time, by turning elapsed seconds into a progress t from 0 to 1 and
 * handing it to update. Only a top-level action counts time in step; sequences, spawns, repeats
 * and reversals rescale t and pass it to their inner actions through update, with CCRepeatForever
 * the exception that steps its inner action. startWithTarget must come before the first update,
 * because it records the values the change is measured from, and running it again restarts the
 * action. The "By" types apply a fixed offset or factor, while the "To" types work out their
 * change from the target's state at the start. Containers retain their inner actions and copy them
 * when copied, since an action carries the state of its own run.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

#include "actions/CCActionInstant.h"
#include "base_nodes/CCNode.h"
#include "include/CCProtocols.h"
#include "include/ccTime.h"
#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

// Pads a one-action sequence or spawn.
class ExtraAction : public CCActionInstant {
public:
    // Autoreleased like the other actions' create, so the pair that retains it becomes its lasting
    // owner.
    static ExtraAction* create() {
        ExtraAction* a = new ExtraAction();
        a->autorelease();
        return a;
    }
    void update(float) override {}
    // Never null: CCSequence::reverse and CCSpawn::reverse give up when either half has no
    // reverse, so the padding must always supply one.
    CCFiniteTimeAction* reverse() override { return create(); }
    CCObject* copyWithZone(CCZone*) override { return new ExtraAction(); }
};

// Clamping comes before the cast because converting a float outside the byte range is undefined.
// Fractions are cut off, so 127.5 becomes 127.
GLubyte toByte(float v) {
    return static_cast<GLubyte>(std::max(0.0f, std::min(255.0f, v)));
}

// One coordinate of a cubic Bezier curve from a to d, with b and c as control values. At t 0.5 the
// weights are 1/8, 3/8, 3/8 and 1/8, so 0, 0, 100, 100 gives 50.
float bezierAt(float a, float b, float c, float d, float t) {
    return std::pow(1 - t, 3) * a + 3 * t * std::pow(1 - t, 2) * b + 3 * std::pow(t, 2) * (1 - t) * c +
           std::pow(t, 3) * d;
}

// A sequence or spawn of a null-terminated list: pairs nest to the left and a lone action
// is padded; null when the list is empty or a pair cannot be made. name heads the log lines.
template <typename T>
T* chainList(const char* name, CCFiniteTimeAction* first, va_list params) {
    if (!first) {
        CCLog("%s: empty list", name);
        return nullptr;
    }
    CCFiniteTimeAction* prev = first;
    bool oneAction = true;
    // The null terminator is what ends the loop, so the caller must supply one. Actions a, b, c
    // build up as (a, b) and then ((a, b), c).
    while (CCFiniteTimeAction* now = va_arg(params, CCFiniteTimeAction*)) {
        prev = T::createWithTwoActions(prev, now);
        oneAction = false;
        // The failed pair has already been logged by its init; the null falls through to the
        // return.
        if (!prev) break;
    }
    // The padding also makes the cast below valid: from here on prev is always something
    // createWithTwoActions returned, never the caller's bare action.
    if (oneAction) prev = T::createWithTwoActions(prev, ExtraAction::create());
    return static_cast<T*>(prev);
}

// The same for an array of actions.
template <typename T>
T* chainArray(const char* name, CCArray* actions) {
    if (!actions || actions->count() == 0) {
        CCLog("%s: empty array", name);
        return nullptr;
    }
    unsigned int count = actions->count();
    // An object of another type becomes null here. With one entry the pair's init then refuses it,
    // and with more the loop is not entered, so both ways the result is null.
    CCFiniteTimeAction* prev = dynamic_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0));
    if (count == 1) return T::createWithTwoActions(prev, ExtraAction::create());
    for (unsigned int i = 1; i < count && prev; ++i) {
        prev = T::createWithTwoActions(prev, dynamic_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i)));
    }
    return static_cast<T*>(prev);
}

// A new T made of copies of one and two by initWithTwoActions; one reference, owned by the caller.
template <typename T>
T* newOfCopies(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    // The copies arrive with a reference owned here. The new object retains them in its init, so
    // the two releases below leave it as their only owner.
    CCFiniteTimeAction* oneCopy = ccCopyOf(one);
    CCFiniteTimeAction* twoCopy = ccCopyOf(two);
    T* made = new T();
    made->initWithTwoActions(oneCopy, twoCopy);
    CC_SAFE_RELEASE(oneCopy);
    CC_SAFE_RELEASE(twoCopy);
    return made;
}

// Moves stack: whatever moved the target since the previous step is kept (start follows it)
// and offset, the action's own progress from its start, is applied on top.
inline void moveStacked(CCNode* target, CCPoint& start, CCPoint& previous, const CCPoint& offset) {
    // For example, with start 0 and previous 10, a target now found at 13 was pushed by 3 from
    // elsewhere. start becomes 3, and an offset of 20 puts the target at 23. Callers must set
    // start and previous to the same position when the action starts, or the first step would see
    // a push that never happened.
    start = start + (target->getPosition() - previous);
    CCPoint newPos = start + offset;
    target->setPosition(newPos);
    previous = newPos;
}

// The turn from one angle to another the short way round, in degrees.
float shortTurn(float from, float to) {
    // From 350 to 10 the plain difference is -340, which becomes a turn of 20. A difference of
    // exactly 180 or -180 keeps its direction. A single correction suffices for angles up to 540
    // apart.
    float turn = to - from;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

// The target's colour side; null for a target without colour, which colour actions leave alone.
CCRGBAProtocol* colourOf(CCNode* target) {
    // A null target also gives null, so the update methods that use this need no check of their
    // own.
    return dynamic_cast<CCRGBAProtocol*>(target);
}

// A channel moved by delta * t from its start, clamped to a byte.
GLubyte channelAt(int from, int delta, float t) {
    // A start of 200 with a delta of 100 gives 250 at t 0.5 and stops at 255 from there on.
    return toByte(from + delta * t);
}

}  // namespace

// CCActionInterval

CCActionInterval* CCActionInterval::create(float d) {
    return createWithDuration<CCActionInterval>(d);
}

// The duration stored here is always positive, which the shares worked out in CCSequence and
// CCRepeat rely on when they divide by it.
bool CCActionInterval::initWithDuration(float d) {
    m_fDuration = d;
    // A zero duration would divide by zero; the engine stores the smallest positive step.
    if (m_fDuration <= 0) m_fDuration = FLT_EPSILON;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

// The tolerance lets a sum of steps that falls just short through rounding count as finished. step
// uses the same test, so an action that reports done here has been given t exactly 1.
bool CCActionInterval::isDone() {
    return m_elapsed + kCCTimeEpsilon >= m_fDuration;
}

// The first step after a start counts no time, whatever its dt, and so shows the target the
// beginning of the action. With a duration of 2 and steps of 0.5, t goes 0, 0.25, 0.5, 0.75, 1.
void CCActionInterval::step(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    float t;
    if (m_elapsed + kCCTimeEpsilon >= m_fDuration) {
        t = 1.0f;
    } else {
        // The lower bound keeps a negative dt from driving t below 0.
        t = static_cast<float>(std::max(0.0, m_elapsed / std::max<double>(m_fDuration, FLT_EPSILON)));
    }
    update(t);
}

// Clearing the clock and the first-tick flag is what lets one object be run again, as
// CCRepeatForever does with its inner action.
void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_bFirstTick = true;
}

// Reached by types that define no reverse. Callers have to expect the null: sequences, spawns and
// repeats check for it and return null in turn.
CCActionInterval* CCActionInterval::reverse() {
    CCLog("cocos2d: CCIntervalAction: reverse not implemented.");
    return nullptr;
}

CCObject* CCActionInterval::copyWithZone(CCZone*) {
    return copyWithDuration<CCActionInterval>(m_fDuration);
}

// CCSequence

CCSequence::~CCSequence() {
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* actionOne, CCFiniteTimeAction* actionTwo) {
    CCSequence* seq = new CCSequence();
    return ccAutoreleaseIfInit(seq, seq->initWithTwoActions(actionOne, actionTwo));
}

CCSequence* CCSequence::create(CCFiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    CCSequence* made = chainList<CCSequence>("CCSequence", action1, params);
    va_end(params);
    return made;
}

CCSequence* CCSequence::create(CCArray* arrayOfActions) {
    return chainArray<CCSequence>("CCSequence", arrayOfActions);
}

// Both actions are checked before anything is stored, so a refused sequence holds no references.
// Durations add up, and two instant actions leave the tiny minimum set by initWithDuration.
bool CCSequence::initWithTwoActions(CCFiniteTimeAction* actionOne, CCFiniteTimeAction* actionTwo) {
    if (!actionOne || !actionTwo) {
        CCLog("CCSequence: null action in a sequence");
        return false;
    }
    CCActionInterval::initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    ccSetRetained(m_pActions[0], actionOne);
    ccSetRetained(m_pActions[1], actionTwo);
    return true;
}

// m_split is the share of the whole that belongs to the first action: 1 second followed by 3 gives
// 0.25. m_last is the index of the action now running, and -1 means neither has been started;
// update starts them when their part is reached.
void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // The running inner action only; one that already finished was stopped then.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

// Finds the half that t falls in and rescales t to that half's own 0 to 1. With a split of 0.25, a
// t of 0.1 gives the first action 0.4, and a t of 0.5 gives the second 1/3. Any action being left
// is brought to its end value and stopped before the other one starts, so the second starts from
// where the first really finished.
void CCSequence::update(float t) {
    int found = 0;
    float newT = 0.0f;
    if (t < m_split) {
        found = 0;
        newT = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        // A split of 1 means the second action takes no time. It is reached only at the very end,
        // and the test avoids dividing by zero.
        newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }
    if (found == 1) {
        if (m_last == -1) {
            // The first action was skipped over in one step: it still runs to its end.
            m_pActions[0]->startWithTarget(m_pTarget);
            // start, update and stop are all needed here: an instant first action has a split of
            // 0, so t is never below it and this branch is the one place where it takes effect.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The previous step usually stopped short of the boundary, so the first action still
            // needs its exact end value.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Going backwards (a reversed time line).
        m_pActions[1]->update(0);
        // m_last still names the second action, so the code below sees a change and starts the
        // first one again.
        m_pActions[1]->stop();
    }
    // An instant action that already ran is not run again.
    if (found == m_last && m_pActions[found]->isDone()) return;
    // Starting only on a change of half matters, because a start records the target's current
    // state afresh; doing it on each step would lose the progress made so far.
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
}

// Both the order and the actions are reversed: A then B becomes B reversed, then A reversed. If
// either has no reverse, there is none for the whole.
CCActionInterval* CCSequence::reverse() {
    CCFiniteTimeAction* two = m_pActions[1]->reverse();
    CCFiniteTimeAction* one = m_pActions[0]->reverse();
    if (!one || !two) return nullptr;
    return createWithTwoActions(two, one);
}

// The inner actions are copied rather than shared, since they hold the target and start values of
// one particular run.
CCObject* CCSequence::copyWithZone(CCZone*) {
    CCSequence* copy = newOfCopies<CCSequence>(m_pActions[0], m_pActions[1]);
    copyBaseInto(copy);
    return copy;
}

// CCRepeat

CCRepeat::~CCRepeat() {
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times) {
    return createWithAction<CCRepeat>(action, times);
}

// The total length covers all the runs, so 1 second repeated 4 times lasts 4 seconds.
bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times) {
    if (!action) {
        CCLog("CCRepeat: null inner action");
        return false;
    }
    float d = action->getDuration() * times;
    CCActionInterval::initWithDuration(d);
    m_uTimes = times;
    ccSetRetained(m_pInnerAction, action);
    // An instant action repeated n times runs n times in the repeat's one step.
    m_bActionInstant = dynamic_cast<CCActionInstant*>(action) != nullptr;
    m_uTotal = 0;
    return true;
}

// m_fNextDt is the progress at which the current run ends. For 4 runs of 1 second it starts at
// 0.25 and grows by 0.25 with each finished run.
void CCRepeat::startWithTarget(CCNode* target) {
    m_uTotal = 0;
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

// After a complete repeat, update has already stopped the inner action, so its stop can be reached
// twice and has to tolerate that.
void CCRepeat::stop() {
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

// Maps the overall progress to runs of the inner action. m_uTotal counts the finished runs and
// m_fNextDt marks the end of the current one; both move forward only, so this update expects dt
// not to decrease.
void CCRepeat::update(float dt) {
    // The share of the whole that one run takes.
    const float run = m_pInnerAction->getDuration() / m_fDuration;
    // Progress within the current run, as a share of that run, measured from the run's start
    // so a step just short of a boundary never wraps back (which would replay a sequence
    // backwards).
    auto intoRun = [&] {
        return run > 0 ? std::min(1.0f, std::max(0.0f, (dt - (m_fNextDt - run)) / run)) : 1.0f;
    };
    // The sum of the run shares can round past 1; the end of the whole is the end of the last run.
    if (dt >= m_fNextDt || dt >= 1.0f) {
        // Runs that this step passed over end here, including one that ends exactly on this
        // step (the manual clock lands on run boundaries); the last run ends only at dt 1,
        // below, whatever rounding did to m_fNextDt.
        while ((dt > m_fNextDt || (!m_bActionInstant && dt == m_fNextDt)) && m_uTotal + 1 < m_uTimes) {
            // Take 4 runs of 1 second and a step from 0.2 to 0.6. The loop ends the runs at 0.25
            // and 0.5, leaving m_uTotal at 2 and m_fNextDt at 0.75, and the inner action then gets
            // (0.6 - 0.5) / 0.25, which is 0.4.
            m_pInnerAction->update(1.0f);
            ++m_uTotal;
            m_pInnerAction->stop();
            // The restart takes the target as the finished run left it, which is why a repeated
            // CCMoveBy travels further each time instead of jumping back.
            m_pInnerAction->startWithTarget(m_pTarget);
            m_fNextDt += run;
        }
        // The last run ends exactly at the end.
        if (dt >= 1.0f && m_uTotal < m_uTimes) ++m_uTotal;
        if (!m_bActionInstant) {
            if (m_uTotal == m_uTimes) {
                // The final run gets exactly 1 rather than a computed share, so rounding cannot
                // leave the target short of its end.
                m_pInnerAction->update(1);
                m_pInnerAction->stop();
            } else {
                // A new run has just been started by the loop, and this gives it the part of the
                // step that lies beyond the boundary.
                m_pInnerAction->update(intoRun());
            }
        }
    } else if (run > 0) {
        m_pInnerAction->update(intoRun());
    } else {
        m_pInnerAction->update(std::fmod(dt * m_uTimes, 1.0f));
    }
}

// Goes by finished runs and not by the clock. The last run is counted only when progress reaches
// 1, so the inner action has had its end value by then.
bool CCRepeat::isDone() {
    return m_uTotal == m_uTimes;
}

// Reversing each run is enough, because the runs are all alike and their order makes no
// difference.
CCActionInterval* CCRepeat::reverse() {
    CCFiniteTimeAction* inner = m_pInnerAction->reverse();
    if (!inner) return nullptr;
    return create(inner, m_uTimes);
}

CCObject* CCRepeat::copyWithZone(CCZone*) {
    return copyAround<CCRepeat>(m_pInnerAction, m_uTimes);
}

// CCRepeatForever

CCRepeatForever::~CCRepeatForever() {
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
    return createWithAction<CCRepeatForever>(action);
}

// No duration is set, because the overridden step leaves timing entirely to the inner action's
// clock.
bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    if (!action) {
        CCLog("CCRepeatForever: null inner action");
        return false;
    }
    ccSetRetained(m_pInnerAction, action);
    return true;
}

// Does not start the new action. One put in while the repeat is running has no target from here,
// so set it before startWithTarget.
void CCRepeatForever::setInnerAction(CCActionInterval* action) {
    ccSetRetained(m_pInnerAction, action);
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (m_pInnerAction) m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::stop() {
    if (m_pInnerAction) m_pInnerAction->stop();
    CCActionInterval::stop();
}

// Steps the inner action and restarts it once done, keeping surplus time so the loop does not
// drift. With a duration of 1, 0.9 elapsed and a dt of 0.3, the surplus is 0.2 and the new run
// continues from there. There is at most one restart per step; a surplus longer than a whole run
// stays in the inner clock, and the next step carries it on.
void CCRepeatForever::step(float dt) {
    if (!m_pInnerAction) return;
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        float diff = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // Consumes the first tick, then carries the overshoot into the new run.
        m_pInnerAction->step(0.0f);
        // isDone has a tolerance, so the inner action can finish slightly early and make diff
        // negative; that must not turn its clock back.
        m_pInnerAction->step(std::max(0.0f, diff));
    }
}

CCActionInterval* CCRepeatForever::reverse() {
    CCActionInterval* inner = m_pInnerAction ? m_pInnerAction->reverse() : nullptr;
    return inner ? create(inner) : nullptr;
}

CCObject* CCRepeatForever::copyWithZone(CCZone*) {
    return copyAround<CCRepeatForever>(m_pInnerAction);
}

// CCSpawn

CCSpawn::~CCSpawn() {
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2) {
    CCSpawn* spawn = new CCSpawn();
    return ccAutoreleaseIfInit(spawn, spawn->initWithTwoActions(action1, action2));
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    CCSpawn* made = chainList<CCSpawn>("CCSpawn", action1, params);
    va_end(params);
    return made;
}

CCSpawn* CCSpawn::create(CCArray* arrayOfActions) {
    return chainArray<CCSpawn>("CCSpawn", arrayOfActions);
}

// Both halves must last equally long, since update gives them the same t. The shorter one is
// therefore wrapped in a sequence with a delay for the difference: 3 seconds beside 1 second turns
// the second into 1 second plus a delay of 2, which finishes its real part at t 1/3.
bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* action1, CCFiniteTimeAction* action2) {
    if (!action1 || !action2) {
        CCLog("CCSpawn: null action in a spawn");
        return false;
    }
    float d1 = action1->getDuration();
    float d2 = action2->getDuration();
    CCActionInterval::initWithDuration(std::max(d1, d2));
    CCFiniteTimeAction* one = action1;
    CCFiniteTimeAction* two = action2;
    if (d1 > d2) {
        two = CCSequence::createWithTwoActions(action2, CCDelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::createWithTwoActions(action1, CCDelayTime::create(d2 - d1));
    }
    ccSetRetained(m_pOne, one);
    ccSetRetained(m_pTwo, two);
    return true;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

// The halves run in a fixed order, so when both set the same property outright, the second one's
// value stays. Moves add up instead, because moveStacked takes the other half's shift as outside
// movement.
void CCSpawn::update(float time) {
    if (m_pOne) m_pOne->update(time);
    if (m_pTwo) m_pTwo->update(time);
}

// The padding is reversed along with its action, so the delay comes first. The shorter action then
// plays at the end, mirroring the forward run.
CCActionInterval* CCSpawn::reverse() {
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two) return nullptr;
    return createWithTwoActions(one, two);
}

CCObject* CCSpawn::copyWithZone(CCZone*) {
    CCSpawn* copy = newOfCopies<CCSpawn>(m_pOne, m_pTwo);
    copyBaseInto(copy);
    return copy;
}

// CCRotateTo

CCRotateTo* CCRotateTo::create(float duration, float deltaAngle) {
    return createWithDuration<CCRotateTo>(duration, deltaAngle);
}

// Despite its name, deltaAngle is the absolute angle to finish at; the turn itself is worked out
// at the start.
bool CCRotateTo::initWithDuration(float duration, float deltaAngle) {
    CCActionInterval::initWithDuration(duration);
    m_fDstAngle = deltaAngle;
    return true;
}

void CCRotateTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Within one turn of zero, keeping its sign.
    m_fStartAngle = std::fmod(target->getRotation(), 360.0f);
    // A target at 370 starts from 10. Sent to 350, it turns by -20 and finishes at -10, the same
    // direction as 350 though not the same number.
    m_fDiffAngle = shortTurn(m_fStartAngle, m_fDstAngle);
}

void CCRotateTo::update(float time) {
    if (m_pTarget) m_pTarget->setRotation(m_fStartAngle + m_fDiffAngle * time);
}

CCObject* CCRotateTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCRotateTo>(m_fDuration, m_fDstAngle);
}

// CCRotateBy

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle) {
    return createWithDuration<CCRotateBy>(duration, deltaAngle);
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle) {
    CCActionInterval::initWithDuration(duration);
    m_fAngle = deltaAngle;
    return true;
}

// The start angle is kept whole and the turn is not shortened, so an angle of 720 makes two full
// turns.
void CCRotateBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartAngle = target->getRotation();
}

void CCRotateBy::update(float time) {
    if (m_pTarget) m_pTarget->setRotation(m_fStartAngle + m_fAngle * time);
}

CCActionInterval* CCRotateBy::reverse() {
    return create(m_fDuration, -m_fAngle);
}

CCObject* CCRotateBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCRotateBy>(m_fDuration, m_fAngle);
}

// CCMoveBy / CCMoveTo

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
    return createWithDuration<CCMoveBy>(duration, deltaPosition);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

// Start and previous begin equal, as moveStacked requires, so the first step finds no outside
// movement.
void CCMoveBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCMoveBy::update(float t) {
    if (m_pTarget) moveStacked(m_pTarget, m_startPosition, m_previousPosition, m_positionDelta * t);
}

CCActionInterval* CCMoveBy::reverse() {
    return create(m_fDuration, CCPoint(-m_positionDelta.x, -m_positionDelta.y));
}

CCObject* CCMoveBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCMoveBy>(m_fDuration, m_positionDelta);
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    return createWithDuration<CCMoveTo>(duration, position);
}

// Only the destination is known here. The offset that CCMoveBy::update works with depends on where
// the target stands, so it waits for startWithTarget.
bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

// The inherited start records the position, and the offset is then taken from that same place.
// Stepping is CCMoveBy's, so if something else moves the target on the way, the finishing point
// shifts by as much.
void CCMoveTo::startWithTarget(CCNode* target) {
    CCMoveBy::startWithTarget(target);
    m_positionDelta = m_endPosition - target->getPosition();
}

CCObject* CCMoveTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCMoveTo>(m_fDuration, m_endPosition);
}

// CCSkewTo / CCSkewBy

CCSkewTo* CCSkewTo::create(float t, float sx, float sy) {
    return createWithDuration<CCSkewTo>(t, sx, sy);
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy) {
    CCActionInterval::initWithDuration(t);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

void CCSkewTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // As the engine does, x is brought within half a turn of zero and y within one turn.
    m_fStartSkewX = std::fmod(target->getSkewX(), 180.0f);
    // A skew of 200 is first reduced to 20, so going to 0 is a change of -20.
    m_fDeltaX = shortTurn(m_fStartSkewX, m_fEndSkewX);
    m_fStartSkewY = std::fmod(target->getSkewY(), 360.0f);
    m_fDeltaY = shortTurn(m_fStartSkewY, m_fEndSkewY);
}

void CCSkewTo::update(float t) {
    if (!m_pTarget) return;
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * t);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * t);
}

CCObject* CCSkewTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCSkewTo>(m_fDuration, m_fEndSkewX, m_fEndSkewY);
}

CCSkewBy* CCSkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    return createWithDuration<CCSkewBy>(t, deltaSkewX, deltaSkewY);
}

// The changes are kept in fields of their own because startWithTarget overwrites the end values.
// reverse and copyWithZone read these fields and so give the same result before and after a run.
bool CCSkewBy::initWithDuration(float t, float deltaSkewX, float deltaSkewY) {
    CCSkewTo::initWithDuration(t, deltaSkewX, deltaSkewY);
    m_fSkewX = deltaSkewX;
    m_fSkewY = deltaSkewY;
    return true;
}

// The inherited start supplies the reduced start values. Its shortened turns are then replaced, so
// a change of 270 stays 270 instead of becoming -90.
void CCSkewBy::startWithTarget(CCNode* target) {
    CCSkewTo::startWithTarget(target);
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

CCActionInterval* CCSkewBy::reverse() {
    return create(m_fDuration, -m_fSkewX, -m_fSkewY);
}

CCObject* CCSkewBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCSkewBy>(m_fDuration, m_fSkewX, m_fSkewY);
}

// CCJumpBy / CCJumpTo

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    return createWithDuration<CCJumpBy>(duration, position, height, jumps);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

void CCJumpBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPos = m_startPosition = target->getPosition();
}

// Adds hops to a straight move. frac is the progress within the current hop, and 4 * frac * (1 -
// frac) rises from 0 to 1 at mid-hop and falls back. With 2 jumps of height 50, t 0.25 is the top
// of the first hop and adds 50. At t 1 frac is 0, so the target lands exactly on the offset; with
// 0 jumps it moves in a straight line.
void CCJumpBy::update(float t) {
    if (!m_pTarget) return;
    float frac = std::fmod(t * m_nJumps, 1.0f);
    float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    float x = m_delta.x * t;
    moveStacked(m_pTarget, m_startPosition, m_previousPos, CCPoint(x, y));
}

// Only the offset changes sign. The height stays as it is, so the way back also hops upwards.
CCActionInterval* CCJumpBy::reverse() {
    return create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y), m_height, m_nJumps);
}

CCObject* CCJumpBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCJumpBy>(m_fDuration, m_delta, m_height, m_nJumps);
}

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, int jumps) {
    // A negative count is raised to 0 first, as the cast would otherwise make it a huge number of
    // jumps.
    return createWithDuration<CCJumpTo>(duration, position, height,
                                        static_cast<unsigned int>(std::max(0, jumps)));
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpBy::initWithDuration(duration, position, height, jumps);
    m_endPosition = position;
    return true;
}

// m_delta holds the absolute destination after init and is replaced here by the offset from the
// start. m_endPosition keeps the destination, so a restart from another place still aims at it.
void CCJumpTo::startWithTarget(CCNode* target) {
    CCJumpBy::startWithTarget(target);
    m_delta = m_endPosition - m_startPosition;
}

CCObject* CCJumpTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCJumpTo>(m_fDuration, m_endPosition, m_height, m_nJumps);
}

// CCBezierBy / CCBezierTo

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c) {
    return createWithDuration<CCBezierBy>(t, c);
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

void CCBezierBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

// The curve is an offset that begins at 0, so the configured points are relative to where the
// target started.
void CCBezierBy::update(float time) {
    if (!m_pTarget) return;
    float x =
        bezierAt(0, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x, m_sConfig.endPosition.x, time);
    float y =
        bezierAt(0, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y, m_sConfig.endPosition.y, time);
    moveStacked(m_pTarget, m_startPosition, m_previousPosition, CCPoint(x, y));
}

// The same curve walked from its other end: the control points swap places and are measured from
// the old end. With end (100, 0) and controls (20, 50) and (80, 50), the reverse has end (-100, 0)
// and controls (-20, 50) and (-80, 50).
CCActionInterval* CCBezierBy::reverse() {
    ccBezierConfig r;
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 + (-m_sConfig.endPosition);
    r.controlPoint_2 = m_sConfig.controlPoint_1 + (-m_sConfig.endPosition);
    return create(m_fDuration, r);
}

CCObject* CCBezierBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCBezierBy>(m_fDuration, m_sConfig);
}

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c) {
    return createWithDuration<CCBezierTo>(t, c);
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sToConfig = c;
    return true;
}

// Turns the absolute points into offsets from the start for the inherited update. m_sToConfig is
// left untouched, so copies and restarts still work from the absolute points.
void CCBezierTo::startWithTarget(CCNode* target) {
    CCBezierBy::startWithTarget(target);
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
}

CCObject* CCBezierTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCBezierTo>(m_fDuration, m_sToConfig);
}

// CCScaleTo / CCScaleBy

CCScaleTo* CCScaleTo::create(float duration, float s) {
    return createWithDuration<CCScaleTo>(duration, s);
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
    return createWithDuration<CCScaleTo>(duration, sx, sy);
}

bool CCScaleTo::initWithDuration(float duration, float s) {
    return initWithDuration(duration, s, s);
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
}

CCObject* CCScaleTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCScaleTo>(m_fDuration, m_fEndScaleX, m_fEndScaleY);
}

CCScaleBy* CCScaleBy::create(float duration, float s) {
    return createWithDuration<CCScaleBy>(duration, s);
}

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy) {
    return createWithDuration<CCScaleBy>(duration, sx, sy);
}

// Here the end fields inherited from CCScaleTo hold factors, not final scales. A start of 2 with a
// factor of 3 gives a change of 4 and ends at 6. The factors are not overwritten, so reverse and
// copyWithZone can still read them.
void CCScaleBy::startWithTarget(CCNode* target) {
    CCScaleTo::startWithTarget(target);
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

// The reverse multiplies by the inverse, 6 times 1/3 giving 2 again. A factor of 0 on either axis
// has no inverse.
CCActionInterval* CCScaleBy::reverse() {
    if (m_fEndScaleX == 0 || m_fEndScaleY == 0) {
        CCLog("CCScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY);
}

CCObject* CCScaleBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCScaleBy>(m_fDuration, m_fEndScaleX, m_fEndScaleY);
}

// CCBlink

CCBlink* CCBlink::create(float duration, unsigned int uBlinks) {
    return createWithDuration<CCBlink>(duration, uBlinks);
}

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks) {
    CCActionInterval::initWithDuration(duration);
    m_nTimes = uBlinks;
    return true;
}

void CCBlink::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_bOriginalState = target->isVisible();
}

// A blink can end in its hidden phase, so the visibility found at the start is put back, while
// m_pTarget is still set and before the base class stops.
void CCBlink::stop() {
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

// Each blink is hidden for its first half and visible for its second. With 2 blinks the slice is
// 0.5, so the target is hidden up to 0.25 and shown from there until 0.5. A count of 0 has to
// leave before the division.
void CCBlink::update(float time) {
    if (!m_pTarget || isDone() || m_nTimes == 0) return;
    float slice = 1.0f / m_nTimes;
    float m = std::fmod(time, slice);
    m_pTarget->setVisible(m > slice / 2);
}

// The phases are not mirrored; the reverse is the same blink again, hidden half first.
CCActionInterval* CCBlink::reverse() {
    return create(m_fDuration, m_nTimes);
}

CCObject* CCBlink::copyWithZone(CCZone*) {
    return copyWithDuration<CCBlink>(m_fDuration, m_nTimes);
}

// Fades

CCFadeIn* CCFadeIn::create(float d) {
    return createWithDuration<CCFadeIn>(d);
}

// Runs over the full range from 0 whatever the opacity was before, so the first update makes a
// visible target transparent. CCFadeTo is the one that begins at the current opacity.
void CCFadeIn::update(float time) {
    if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) rgba->setOpacity(toByte(255 * time));
}

CCActionInterval* CCFadeIn::reverse() {
    return CCFadeOut::create(m_fDuration);
}

CCObject* CCFadeIn::copyWithZone(CCZone*) {
    return copyWithDuration<CCFadeIn>(m_fDuration);
}

CCFadeOut* CCFadeOut::create(float d) {
    return createWithDuration<CCFadeOut>(d);
}

void CCFadeOut::update(float time) {
    if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) rgba->setOpacity(toByte(255 * (1 - time)));
}

CCActionInterval* CCFadeOut::reverse() {
    return CCFadeIn::create(m_fDuration);
}

CCObject* CCFadeOut::copyWithZone(CCZone*) {
    return copyWithDuration<CCFadeOut>(m_fDuration);
}

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
    return createWithDuration<CCFadeTo>(duration, opacity);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

// A target without colour leaves m_fromOpacity unset here, which does no harm because update skips
// such a target as well.
void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = colourOf(target)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float time) {
    if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
        // The byte difference is worked out as an int, so fading down works: from 200 to 50 the
        // change is -150, and t 0.5 gives 125.
        rgba->setOpacity(toByte(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
    }
}

CCObject* CCFadeTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCFadeTo>(m_fDuration, m_toOpacity);
}

// Tints

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return createWithDuration<CCTintTo>(duration, red, green, blue);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = colourOf(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float time) {
    if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
        // Each channel is computed from its recorded start and not from the current colour, so
        // rounding does not build up over the steps.
        rgba->setColor(ccc3(channelAt(m_from.r, m_to.r - m_from.r, time),
                            channelAt(m_from.g, m_to.g - m_from.g, time),
                            channelAt(m_from.b, m_to.b - m_from.b, time)));
    }
}

CCObject* CCTintTo::copyWithZone(CCZone*) {
    return copyWithDuration<CCTintTo>(m_fDuration, m_to.r, m_to.g, m_to.b);
}

CCTintBy* CCTintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    return createWithDuration<CCTintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

// The changes are signed and may lead outside the byte range; channelAt limits the result at each
// step.
bool CCTintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

void CCTintBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = colourOf(target)) {
        ccColor3B color = rgba->getColor();
        m_fromR = color.r;
        m_fromG = color.g;
        m_fromB = color.b;
    }
}

void CCTintBy::update(float time) {
    if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
        rgba->setColor(ccc3(channelAt(m_fromR, m_deltaR, time), channelAt(m_fromG, m_deltaG, time),
                            channelAt(m_fromB, m_deltaB, time)));
    }
}

// Undoes the tint only where no channel hit a limit: 200 plus 100 stops at 255, and the reverse
// then ends at 155. The casts are needed because negating a short gives an int.
CCActionInterval* CCTintBy::reverse() {
    return create(m_fDuration, static_cast<GLshort>(-m_deltaR), static_cast<GLshort>(-m_deltaG),
                  static_cast<GLshort>(-m_deltaB));
}

CCObject* CCTintBy::copyWithZone(CCZone*) {
    return copyWithDuration<CCTintBy>(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
}

// CCDelayTime

CCDelayTime* CCDelayTime::create(float d) {
    return createWithDuration<CCDelayTime>(d);
}

// Nothing to apply: the waiting comes from the duration, which the base clock or an enclosing
// sequence counts down.
void CCDelayTime::update(float) {}

CCActionInterval* CCDelayTime::reverse() {
    return create(m_fDuration);
}

CCObject* CCDelayTime::copyWithZone(CCZone*) {
    return copyWithDuration<CCDelayTime>(m_fDuration);
}

// CCReverseTime

CCReverseTime::~CCReverseTime() {
    CC_SAFE_RELEASE(m_pOther);
}

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* action) {
    return createWithAction<CCReverseTime>(action);
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    if (!action) {
        CCLog("CCReverseTime: null inner action");
        return false;
    }
    CCActionInterval::initWithDuration(action->getDuration());
    ccSetRetained(m_pOther, action);
    return true;
}

// The inner action is started normally, so it records the target's present state as its own
// beginning, although its end is played first.
void CCReverseTime::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pOther->startWithTarget(target);
}

void CCReverseTime::stop() {
    m_pOther->stop();
    CCActionInterval::stop();
}

// At time 0 the inner action is shown at its end. A CCMoveBy of 100 started at 10 puts the target
// at 110 at once and brings it back to 10, whereas its own reverse would go from 10 to -90. A
// wrapped sequence takes its backwards branch this way.
void CCReverseTime::update(float time) {
    if (m_pOther) m_pOther->update(1 - time);
}

// Reversing twice gives the original direction, so a plain copy of the inner action will do. The
// copy is owned here: an instant action does not fit the return type and is released, while an
// interval action goes to the pool.
CCActionInterval* CCReverseTime::reverse() {
    CCFiniteTimeAction* copy = ccCopyOf(m_pOther);
    CCActionInterval* interval = dynamic_cast<CCActionInterval*>(copy);
    if (!interval) {
        CC_SAFE_RELEASE(copy);
        return nullptr;
    }
    interval->autorelease();
    return interval;
}

CCObject* CCReverseTime::copyWithZone(CCZone*) {
    return copyAround<CCReverseTime>(m_pOther);
}

}  // namespace cocos2d
