/*
 * Calls targets once per frame or at intervals, and keeps each target retained while it is
 * scheduled. Updates sit in three lists split by the sign of their priority, timers in one element
 * per target, and maps give the lookup by target. Callbacks may schedule and unschedule freely:
 * during an update a removal only sets marks and drops the map entry, and purgeRemoved erases and
 * releases once the pass is over. Outside an update that purge happens at once.
 */
#include "CCScheduler.h"

#include <algorithm>
#include <unordered_map>

#include "CCTimer.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"

namespace cocos2d {

// Groups the timers of one target, which share a single pause flag. A removed element is already
// gone from the map but stays in the vector until the purge, so the same target can meanwhile get
// a fresh element.
struct CCScheduler::TimerElement {
    CCObject* target = nullptr;    // retained
    std::vector<CCTimer*> timers;  // retained; cancelled ones are erased when no update runs
    bool paused = false;
    bool removed = false;
};

// Held by shared pointer, so the snapshot in update and the list refer to the same flags, and a
// mark set by one callback is seen before the next call.
struct CCScheduler::UpdateEntry {
    CCObject* target = nullptr;  // retained
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
    bool pending = false;  // added during the current update: first served next frame
};

CCScheduler::CCScheduler() = default;

// The flag is cleared so that unscheduling purges immediately. The last purge collects entries
// that were marked earlier.
CCScheduler::~CCScheduler() {
    m_bUpdating = false;
    unscheduleAll();
    purgeRemoved();
}

CCScheduler::TimerElement* CCScheduler::findTimers(const CCObject* target) const {
    auto it = m_timersByTarget.find(target);
    return it == m_timersByTarget.end() ? nullptr : it->second;
}

CCScheduler::UpdateEntry* CCScheduler::findUpdate(const CCObject* target) const {
    auto it = m_updatesByTarget.find(target);
    return it == m_updatesByTarget.end() ? nullptr : it->second;
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

// One live timer exists per target and selector. Scheduling the same selector again, say first at
// 0.5 and then at 0.1, leaves one timer at 0.1; its repeat, delay and pause state are not touched.
void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    if (!selector || !target) {
        CCLog("CCScheduler: schedule without %s ignored", target ? "selector" : "target");
        return;
    }
    TimerElement* element = findTimers(target);
    // The paused argument counts only when the element is created; a target that already has
    // timers keeps its current state.
    if (!element) {
        auto created = std::make_shared<TimerElement>();
        created->target = target;
        created->paused = paused;
        target->retain();
        element = created.get();
        m_timerElements.push_back(created);
        m_timersByTarget[target] = element;
    }
    for (CCTimer* timer : element->timers) {
        // Cancelled timers are passed over, so a selector unscheduled and scheduled again within
        // one update gets a new timer.
        if (!timer->isCancelled() && timer->getSelector() == selector) {
            timer->setInterval(interval);
            return;
        }
    }
    // The reference from new belongs to the element and is given up when the timer is erased.
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    element->timers.push_back(timer);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (!target) return;
    // A target has at most one update entry. A second call changes neither priority nor pause
    // state; to change the priority, unschedule first.
    if (findUpdate(target)) return;
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    target->retain();
    entry->pending = m_bUpdating;
    m_updatesByTarget[target] = entry.get();
    std::vector<std::shared_ptr<UpdateEntry>>& list = priority < 0    ? m_updatesNeg
                                                      : priority == 0 ? m_updates0
                                                                      : m_updatesPos;
    // After every entry of the same or a lower priority.
    auto pos = std::upper_bound(list.begin(), list.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    // Adding priority 3 to a list of 1, 3, 5 gives 1, 3, 3, 5 with the new entry second of the
    // two, so equal priorities run in the order they were added.
    list.insert(pos, entry);
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
    if (!selector || !target) return;
    TimerElement* element = findTimers(target);
    if (!element) return;
    for (size_t i = 0; i < element->timers.size(); ++i) {
        CCTimer* timer = element->timers[i];
        if (timer->isCancelled() || timer->getSelector() != selector) continue;
        timer->cancel();
        // While update walks this vector by index, erasing would shift the next timer into the
        // current slot and it would be skipped. The cancel alone already stops it from ticking.
        if (!m_bUpdating) {
            element->timers.erase(element->timers.begin() + static_cast<long>(i));
            timer->release();
        }
        break;
    }
    bool empty = std::none_of(element->timers.begin(), element->timers.end(),
                              [](CCTimer* t) { return !t->isCancelled(); });
    // An element without live timers would keep its target retained for nothing.
    if (empty) removeTimerElement(element);
}

// The element may be freed by the purge at the end, and its target with it, so callers must not
// use the pointer afterwards.
void CCScheduler::removeTimerElement(TimerElement* element) {
    if (element->removed) return;
    element->removed = true;
    // Cancelling each timer as well makes purgeRemoved release them together with the element.
    for (CCTimer* timer : element->timers) timer->cancel();
    m_timersByTarget.erase(element->target);
    if (!m_bUpdating) purgeRemoved();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    if (!target) return;
    UpdateEntry* entry = findUpdate(target);
    if (!entry) return;
    entry->markedForDeletion = true;
    m_updatesByTarget.erase(target);
    if (!m_bUpdating) purgeRemoved();
}

// The first step may release the last reference to the target. That can happen only if it has no
// update entry, which would hold a reference too; the second step then uses the pointer merely as
// a map key.
void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    if (!target) return;
    if (TimerElement* element = findTimers(target)) removeTimerElement(element);
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAll() {
    unscheduleAllWithMinPriority(kCCPrioritySystem);
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
    // Timers have no priority and count as 0: a minimum of 1 leaves them all running, a minimum of
    // 0 or less removes them.
    if (minPriority <= 0) {
        std::vector<TimerElement*> elements;
        for (auto& e : m_timerElements) elements.push_back(e.get());
        for (TimerElement* e : elements) removeTimerElement(e);
    }
    // Targets are collected first because unscheduling can erase from the lists being walked.
    std::vector<const CCObject*> targets;
    for (auto* list : {&m_updatesNeg, &m_updates0, &m_updatesPos}) {
        for (auto& e : *list) {
            if (!e->markedForDeletion && e->priority >= minPriority) targets.push_back(e->target);
        }
    }
    for (const CCObject* t : targets) unscheduleUpdateForTarget(t);
}

// Works during an update too: the flags are read before each call, so a target paused by an
// earlier callback is skipped in the same pass.
void CCScheduler::pauseTarget(CCObject* target) {
    if (!target) return;
    if (TimerElement* element = findTimers(target)) element->paused = true;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target) {
    if (!target) return;
    if (TimerElement* element = findTimers(target)) element->paused = false;
    if (UpdateEntry* entry = findUpdate(target)) entry->paused = false;
}

// The timer element answers first; the update entry is asked only when the target has no timers.
bool CCScheduler::isTargetPaused(CCObject* target) {
    if (!target) return false;
    if (TimerElement* element = findTimers(target)) return element->paused;
    if (UpdateEntry* entry = findUpdate(target)) return entry->paused;
    return false;
}

CCSet* CCScheduler::pauseAllTargets() {
    return pauseAllTargetsWithMinPriority(kCCPrioritySystem);
}

// Targets that were already paused are put in the set as well, so handing it to resumeTargets
// wakes those too.
CCSet* CCScheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    CCSet* paused = CCSet::create();
    if (minPriority <= 0) {
        for (auto& e : m_timerElements) {
            if (e->removed) continue;
            e->paused = true;
            paused->addObject(e->target);
        }
    }
    for (auto* list : {&m_updatesNeg, &m_updates0, &m_updatesPos}) {
        for (auto& e : *list) {
            if (e->markedForDeletion || e->priority < minPriority) continue;
            e->paused = true;
            paused->addObject(e->target);
        }
    }
    return paused;
}

void CCScheduler::resumeTargets(CCSet* targetsToResume) {
    if (!targetsToResume) return;
    // A target unscheduled since the pause has no entries left, and resuming it does nothing.
    for (CCSetIterator it = targetsToResume->begin(); it != targetsToResume->end(); ++it) resumeTarget(*it);
}

// Paused timers still count as scheduled, cancelled ones do not.
bool CCScheduler::isScheduled(SEL_SCHEDULE selector, CCObject* target) const {
    TimerElement* element = findTimers(target);
    if (!element) return false;
    return std::any_of(element->timers.begin(), element->timers.end(),
                       [&](CCTimer* t) { return !t->isCancelled() && t->getSelector() == selector; });
}

void CCScheduler::update(float dt) {
    // The scale applies to updates and timers alike: at 0.5, a frame of 0.05 seconds counts as
    // 0.025.
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;
    m_bUpdating = true;

    // Per-frame updates, over copies of the lists: entries added meanwhile are pending.
    for (auto* list : {&m_updatesNeg, &m_updates0, &m_updatesPos}) {
        // Copying the shared pointers keeps the walk valid when a callback inserts into the list.
        std::vector<std::shared_ptr<UpdateEntry>> snapshot = *list;
        for (auto& entry : snapshot) {
            if (!entry->paused && !entry->markedForDeletion && !entry->pending) entry->target->update(dt);
        }
    }

    // Interval timers.
    for (size_t i = 0; i < m_timerElements.size(); ++i) {
        // The loops use indices because a tick may schedule more and grow either vector. The
        // element itself stays in place, since nothing is erased until the pass ends.
        TimerElement* element = m_timerElements[i].get();
        if (element->removed) continue;
        for (size_t j = 0; j < element->timers.size(); ++j) {
            // Tested again before each timer, because the previous tick may have paused or
            // unscheduled this very target.
            if (element->paused || element->removed) break;
            CCTimer* timer = element->timers[j];
            if (timer->isCancelled()) continue;
            // A false result means the timer has finished. Unscheduling it here only cancels it,
            // and the purge below erases it.
            if (!timer->tick(dt)) unscheduleSelector(timer->getSelector(), element->target);
        }
    }

    // Must come before the purge, so that destructors run by its releases have their own
    // unscheduling carried out at once.
    m_bUpdating = false;
    purgeRemoved();
}

void CCScheduler::purgeRemoved() {
    // A target with both an update and timers appears twice here, matching the two retains taken
    // when it was scheduled.
    std::vector<CCObject*> released;
    for (auto* list : {&m_updatesNeg, &m_updates0, &m_updatesPos}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const std::shared_ptr<UpdateEntry>& e) {
                                       if (!e->markedForDeletion) return false;
                                       released.push_back(e->target);
                                       return true;
                                   }),
                    list->end());
        // Entries added during the pass become ordinary ones now and are served from the next
        // update on.
        for (auto& e : *list) e->pending = false;
    }
    for (auto& element : m_timerElements) {
        auto& timers = element->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](CCTimer* t) {
                                        if (!t->isCancelled()) return false;
                                        released.push_back(t);
                                        return true;
                                    }),
                     timers.end());
    }
    // Runs after the timers are gathered, so a removed element's timers are released ahead of its
    // target.
    m_timerElements.erase(std::remove_if(m_timerElements.begin(), m_timerElements.end(),
                                         [&](const std::shared_ptr<TimerElement>& e) {
                                             if (!e->removed) return false;
                                             released.push_back(e->target);
                                             return true;
                                         }),
                          m_timerElements.end());
    // Released last: a release may destroy a target whose destructor calls back in here.
    for (CCObject* o : released) o->release();
}

}  // namespace cocos2d
