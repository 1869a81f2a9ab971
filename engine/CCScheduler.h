#pragma once
// The scheduler: every frame the director calls update(dt), which runs, in this order,
// the per-frame updates of targets with negative priority, priority 0 and positive
// priority (each list in ascending priority, equal priorities in registration order),
// then the interval timers, target by target in the order the targets first got one.
//
// Targets are retained while they have a timer or an update. Any of these calls may be
// made from inside a callback; removals take effect at once (a removed timer never fires
// again), additions are served from the next frame's update on (a new target's first
// update only starts its clock).
#include <memory>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"
#include "include/ccMacros.h"

namespace cocos2d {

class CCTimer;

class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    // Scales every frame's delta (1 = real time, 0.5 = slow motion).
    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // One frame.
    void update(float dt) override;

    // Calls target->selector every interval seconds (every frame for 0), repeat + 1 times
    // (kCCRepeatForever for no end), the first time after delay seconds. A selector that
    // is already scheduled for the target only gets the new interval. paused applies only
    // when the target has no timer yet; otherwise the target's pause state stays.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // target->update(dt) every frame at the priority (lower runs first). A target that is
    // already registered keeps its old priority.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);

    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    void unscheduleUpdateForTarget(const CCObject* target);
    // Timers and update of the target.
    void unscheduleAllForTarget(CCObject* target);
    // Everything, including system updates such as the action manager's.
    void unscheduleAll();
    // Everything with a priority of at least minPriority; timers count as priority 0.
    void unscheduleAllWithMinPriority(int minPriority);

    // Pausing a target holds its timers and its update; their clocks do not run meanwhile.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target);
    // Pauses every target with a priority of at least minPriority and returns them
    // (autoreleased set); resumeTargets undoes it.
    class CCSet* pauseAllTargets();
    class CCSet* pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(class CCSet* targetsToResume);

    // Whether the target has the selector scheduled (tests and diagnostics).
    bool isScheduled(SEL_SCHEDULE selector, CCObject* target) const;

private:
    struct TimerElement;
    struct UpdateEntry;

    TimerElement* findTimers(const CCObject* target) const;
    UpdateEntry* findUpdate(const CCObject* target) const;
    void removeTimerElement(TimerElement* element);
    void purgeRemoved();

    float m_fTimeScale = 1.0f;
    // Update lists, each sorted by priority.
    std::vector<std::shared_ptr<UpdateEntry>> m_updatesNeg;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates0;
    std::vector<std::shared_ptr<UpdateEntry>> m_updatesPos;
    // Timer owners in the order they got their first timer.
    std::vector<std::shared_ptr<TimerElement>> m_timerElements;
    // Live (not removed) entries by target.
    std::unordered_map<const CCObject*, TimerElement*> m_timersByTarget;
    std::unordered_map<const CCObject*, UpdateEntry*> m_updatesByTarget;
    bool m_bUpdating = false;
};

}  // namespace cocos2d
