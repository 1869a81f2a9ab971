#pragma once
// Runs actions. Every frame (as the scheduler's first, system-priority update) it steps
// each running action of each unpaused target, targets in the order they first got an
// action, actions in the order they were added, and removes the actions that are done.
// Targets are retained while they have actions; actions are retained while they run.
// Adding or removing actions from inside an action (a call-back in a sequence) is safe: a
// removed action is not stepped again, an action added to a target in the same frame is
// stepped in that frame when the walk has not yet passed it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCAction;
class CCNode;
class CCSet;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // Starts the action on the target at once (startWithTarget) and steps it from the next
    // update on. An action that already runs is refused with a log line.
    void addAction(CCAction* pAction, CCNode* pTarget, bool paused);
    void removeAllActions();
    // Removes without calling stop() on the removed actions.
    void removeAllActionsFromTarget(CCObject* pTarget);
    void removeAction(CCAction* pAction);
    // The first action with the tag.
    void removeActionByTag(unsigned int tag, CCObject* pTarget);
    CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
    unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);
    // Pauses every target and returns them (autoreleased); resumeTargets undoes it.
    CCSet* pauseAllRunningActions();
    void resumeTargets(CCSet* targetsToResume);

    void update(float dt) override;

private:
    struct Element;
    Element* find(CCObject* target) const;
    void removeActionAt(Element* element, size_t index);
    void dropIfEmpty(Element* element);
    void purge();

    std::vector<std::shared_ptr<Element>> m_elements;
    std::unordered_map<const CCObject*, Element*> m_byTarget;
    std::vector<CCObject*> m_released;  // actions taken out during an update, released after it
    bool m_bUpdating = false;
};

}  // namespace cocos2d
