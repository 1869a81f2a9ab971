#pragma once
// Reference-counted base of every engine object. A new object has one reference,
// owned by its creator; autorelease() hands that reference to the pool that the
// director drains at the end of every frame.
#include "platform/CCPlatformMacros.h"

namespace cocos2d {

class CCObject;
class CCNode;
class CCEvent;

// Carries the object being filled by a copy; kept for the engine's copy signature.
class CCZone {
public:
    explicit CCZone(CCObject* object = nullptr) : m_pCopyObject(object) {}
    CCObject* m_pCopyObject;
};

// Objects that can be copied return a new object with one reference owned by the caller.
class CCCopying {
public:
    virtual ~CCCopying() = default;
    virtual CCObject* copyWithZone(CCZone* zone);
};

class CCObject : public CCCopying {
public:
    CCObject();
    virtual ~CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    void retain();
    void release();
    CCObject* autorelease();
    unsigned int retainCount() const { return m_uReference; }
    bool isSingleReference() const { return m_uReference == 1; }
    virtual bool isEqual(const CCObject* other) { return this == other; }
    // A new copy with one reference owned by the caller; null for classes that cannot be copied.
    CCObject* copy() { return copyWithZone(nullptr); }
    // Scheduler entry for scheduleUpdate targets.
    virtual void update(float) {}

    unsigned int m_uID;

protected:
    unsigned int m_uReference = 1;
    unsigned int m_uAutoReleaseCount = 0;
    friend class CCAutoreleasePool;
};

// Reference helpers shared by the engine's classes.

// The tail of a create() factory: the new object is autoreleased when its init succeeded;
// otherwise it is deleted and null comes back.
template <typename T>
T* ccAutoreleaseIfInit(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Stores value in a slot that holds a reference: the new value is retained and in place before
// the old one is released, so storing the value already held is safe and code run by the old
// value's destruction sees the new one. Either may be null.
template <typename T, typename U>
void ccSetRetained(T*& slot, U* value) {
    if (value) value->retain();
    T* old = slot;
    slot = value;
    if (old) old->release();
}

// A new copy of object as its own type, one reference owned by the caller; null for null.
template <typename T>
T* ccCopyOf(T* object) {
    return object ? static_cast<T*>(object->copy()) : nullptr;
}

// Member-function selectors, cast from derived classes with the *_selector macros.
typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) (cocos2d::SEL_SCHEDULE)(&_SELECTOR)
#define callfunc_selector(_SELECTOR) (cocos2d::SEL_CallFunc)(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) (cocos2d::SEL_CallFuncN)(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) (cocos2d::SEL_CallFuncND)(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) (cocos2d::SEL_CallFuncO)(&_SELECTOR)
#define menu_selector(_SELECTOR) (cocos2d::SEL_MenuHandler)(&_SELECTOR)
#define event_selector(_SELECTOR) (cocos2d::SEL_EventHandler)(&_SELECTOR)
#define compare_selector(_SELECTOR) (cocos2d::SEL_Compare)(&_SELECTOR)

}  // namespace cocos2d
