#pragma once
// Named, synchronous notifications. postNotification calls every observer of the name, in
// registration order, before it returns. The object slot is an opaque pointer that the
// centre never dereferences (the game also passes plain integers in it); an observer
// registered with an object only hears posts of that object or of none, and a post with no
// object hands such an observer its registered object. Targets are not retained.
//
// Adding or removing observers from inside an observer is safe: a removed observer is not
// called again, even later in the same post; an added one hears the next post.
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    static CCNotificationCenter* sharedNotificationCenter();
    // Drops the shared centre and every registration (tests start clean with it).
    static void purgeNotificationCenter();

    // A target already observing the name is not added again.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void removeObserver(CCObject* target, const char* name);
    // Returns how many registrations went.
    int removeAllObservers(CCObject* target);

    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* object);

    // Registrations for the name (tests and diagnostics).
    int observerCount(const char* name) const;

private:
    struct Observer {
        CCObject* target;  // borrowed
        SEL_CallFuncO selector;
        std::string name;
        CCObject* object;  // opaque, never dereferenced
        bool removed = false;
    };
    bool observerExisted(CCObject* target, const char* name) const;

    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace cocos2d
