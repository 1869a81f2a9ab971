/*
 * Keeps one record per target with its list of actions and steps them on each update. The ordered
 * m_elements owns the records and m_byTarget finds a live one by its target, so both must change
 * together. While update walks the lists, removals only blank slots and mark records; purge
 * compacts and releases once the walk is over. Outside an update the same removal calls take
 * effect at once.
 */
#include "actions/CCActionManager.h"

#include <algorithm>

#include "actions/CCAction.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"

namespace cocos2d {

// Held through shared_ptr, so its address stays put when m_elements grows and the raw pointers in
// m_byTarget remain valid. Once removed is set, the record is out of m_byTarget and waits for
// purge.
struct CCActionManager::Element {
    CCObject* target = nullptr;      // retained
    std::vector<CCAction*> actions;  // retained; slots emptied during an update are null
    bool paused = false;
    bool removed = false;
};

CCActionManager::CCActionManager() = default;

// Clearing the flag makes the removals erase and release directly; purge then picks up whatever
// still waits in m_released.
CCActionManager::~CCActionManager() {
    m_bUpdating = false;
    removeAllActions();
    purge();
}

CCActionManager::Element* CCActionManager::find(CCObject* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

// paused counts only when this call creates the record. A target that already has one keeps its
// state, so adding to a paused target does not wake it.
void CCActionManager::addAction(CCAction* pAction, CCNode* pTarget, bool paused) {
    if (!pAction || !pTarget) {
        CCLog("CCActionManager::addAction: null %s ignored", pAction ? "target" : "action");
        return;
    }
    Element* element = find(pTarget);
    if (!element) {
        auto created = std::make_shared<Element>();
        created->target = pTarget;
        created->paused = paused;
        pTarget->retain();
        element = created.get();
        m_elements.push_back(created);
        m_byTarget[pTarget] = element;
    }
    if (std::find(element->actions.begin(), element->actions.end(), pAction) != element->actions.end()) {
        CCLog("CCActionManager::addAction: the action already runs on this target");
        return;
    }
    // Retained and listed before it starts, so code run by startWithTarget already finds it here.
    pAction->retain();
    element->actions.push_back(pAction);
    pAction->startWithTarget(pTarget);
}

// Leaves the record in place even when its last action goes; callers follow up with dropIfEmpty.
void CCActionManager::removeActionAt(Element* element, size_t index) {
    CCAction* action = element->actions[index];
    if (!action) return;
    if (m_bUpdating) {
        // The walk holds indices into this list: empty the slot, compact later. The
        // action stays alive until then, as it may be the one being stepped.
        element->actions[index] = nullptr;
        m_released.push_back(action);
    } else {
        element->actions.erase(element->actions.begin() + static_cast<long>(index));
        action->release();
    }
}

// Outside an update this can free the record, so callers must not touch element afterwards. The
// removed check matters because the target may have got a new record since, and a second pass
// would erase that one's entry from m_byTarget.
void CCActionManager::dropIfEmpty(Element* element) {
    bool empty =
        std::none_of(element->actions.begin(), element->actions.end(), [](CCAction* a) { return a; });
    if (!empty || element->removed) return;
    element->removed = true;
    m_byTarget.erase(element->target);
    if (!m_bUpdating) purge();
}

void CCActionManager::removeAllActions() {
    // Collected first, as removing outside an update purges m_elements and would break a loop over
    // it.
    std::vector<CCObject*> targets;
    for (auto& e : m_elements) {
        if (!e->removed) targets.push_back(e->target);
    }
    for (CCObject* t : targets) removeAllActionsFromTarget(t);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* pTarget) {
    Element* element = find(pTarget);
    if (!element) return;
    // Backwards, because outside an update each erase shifts the later slots: with three actions
    // the indices go 2, 1, 0.
    for (size_t i = element->actions.size(); i-- > 0;) removeActionAt(element, i);
    dropIfEmpty(element);
}

void CCActionManager::removeAction(CCAction* pAction) {
    if (!pAction) return;
    // The list is chosen by the target the action reports, not by the caller.
    Element* element = find(pAction->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), pAction);
    if (it == element->actions.end()) return;
    removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
    dropIfEmpty(element);
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* pTarget) {
    Element* element = find(pTarget);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        CCAction* action = element->actions[i];
        if (action && static_cast<unsigned int>(action->getTag()) == tag) {
            removeActionAt(element, i);
            break;
        }
    }
    dropIfEmpty(element);
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* pTarget) {
    Element* element = find(pTarget);
    if (!element) return nullptr;
    for (CCAction* action : element->actions) {
        if (action && static_cast<unsigned int>(action->getTag()) == tag) return action;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCObject* pTarget) {
    Element* element = find(pTarget);
    if (!element) return 0;
    return static_cast<unsigned int>(
        std::count_if(element->actions.begin(), element->actions.end(), [](CCAction* a) { return a; }));
}

void CCActionManager::pauseTarget(CCObject* pTarget) {
    if (Element* element = find(pTarget)) element->paused = true;
}

void CCActionManager::resumeTarget(CCObject* pTarget) {
    if (Element* element = find(pTarget)) element->paused = false;
}

bool CCActionManager::isTargetPaused(CCObject* pTarget) {
    Element* element = find(pTarget);
    return element && element->paused;
}

CCSet* CCActionManager::pauseAllRunningActions() {
    CCSet* paused = CCSet::create();
    for (auto& e : m_elements) {
        // Targets paused earlier are left out of the set, so resumeTargets does not wake them.
        if (e->removed || e->paused) continue;
        e->paused = true;
        paused->addObject(e->target);
    }
    return paused;
}

void CCActionManager::resumeTargets(CCSet* targetsToResume) {
    if (!targetsToResume) return;
    for (CCSetIterator it = targetsToResume->begin(); it != targetsToResume->end(); ++it) resumeTarget(*it);
}

void CCActionManager::update(float dt) {
    m_bUpdating = true;
    // Both loops use indices and read the size anew, as a step may append actions or records and
    // reallocate either vector.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        Element* element = m_elements[i].get();
        for (size_t j = 0; j < element->actions.size(); ++j) {
            if (element->paused || element->removed) break;
            CCAction* action = element->actions[j];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action (a call-back stopping its own node).
            if (j < element->actions.size() && element->actions[j] == action && action->isDone()) {
                action->stop();
                removeActionAt(element, j);
                dropIfEmpty(element);
            }
        }
    }
    m_bUpdating = false;
    purge();
}

void CCActionManager::purge() {
    std::vector<CCObject*> released;
    // Taken into a local list so that a nested call, reached through a destructor, cannot release
    // the same objects again.
    released.swap(m_released);
    for (auto& element : m_elements) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    }
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [&](const std::shared_ptr<Element>& e) {
                                        if (!e->removed) return false;
                                        // The reference taken in addAction moves to this list and
                                        // is dropped below.
                                        released.push_back(e->target);
                                        return true;
                                    }),
                     m_elements.end());
    // Last: a release may destroy a node whose destructor comes back here.
    for (CCObject* o : released) o->release();
}

}  // namespace cocos2d
