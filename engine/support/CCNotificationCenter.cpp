/*
 * Delivers named notifications at once, inside the post call, in the order observers registered.
 * Registrations are shared records in one list; a post walks a copy of that list, and the removed
 * flag tells it which records have gone since. Targets are not retained here, so an object must
 * unregister before it is destroyed.
 */
#include "support/CCNotificationCenter.h"

#include "platform/CCCommon.h"

namespace cocos2d {

namespace {
CCNotificationCenter* s_sharedCenter = nullptr;
}

CCNotificationCenter::CCNotificationCenter() = default;

CCNotificationCenter::~CCNotificationCenter() {
    // If a callback destroys the centre, the running post still holds its records, and the flag
    // stops it from calling the rest.
    for (auto& o : m_observers) o->removed = true;
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedCenter) s_sharedCenter = new CCNotificationCenter();
    return s_sharedCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
    CC_SAFE_RELEASE_NULL(s_sharedCenter);
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const {
    for (const auto& o : m_observers) {
        if (!o->removed && o->target == target && o->name == name) return true;
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* obj) {
    if (!target || !selector || !name) {
        CCLog("CCNotificationCenter::addObserver: incomplete registration ignored");
        return;
    }
    // One registration per target and name: a second one is ignored, even with another selector or
    // object.
    if (observerExisted(target, name)) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->selector = selector;
    observer->name = name;
    observer->object = obj;
    m_observers.push_back(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    if (!name) return;
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            // Erasing invalidates the iterator, so the search ends here; addObserver admits no
            // second match.
            m_observers.erase(it);
            return;
        }
    }
}

int CCNotificationCenter::removeAllObservers(CCObject* target) {
    int removed = 0;
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            it = m_observers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void CCNotificationCenter::postNotification(const char* name) {
    postNotification(name, nullptr);
}

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) return;
    // The copy lets callbacks add or remove observers without disturbing the loop. Those added
    // meanwhile wait for the next post.
    std::vector<std::shared_ptr<Observer>> snapshot = m_observers;
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // Filters when both sides name an object. An observer registered for A misses a post with
        // B, but a post with null reaches it and passes A.
        if (o->object && object && o->object != object) continue;
        (o->target->*o->selector)(object ? object : o->object);
    }
}

int CCNotificationCenter::observerCount(const char* name) const {
    int n = 0;
    for (const auto& o : m_observers) {
        if (name && o->name == name) ++n;
    }
    return n;
}

}  // namespace cocos2d
