#pragma once
// The handler type of controls (buttons and the like). Game code declares handlers in two
// shapes: with the event by value, void (T::*)(CCObject*, CCControlEvent), and with a
// pointer, void (T::*)(CCObject*, unsigned int*). Calling one shape through the other is
// undefined, so the handler remembers its shape and its class and is always called as it
// was declared; the pointer shape receives the address of the event value, valid during
// the call. A target that is not of the handler's class is logged and not called.
//
// cccontrol_selector(Class::method) accepts either shape. A control stores the result and
// calls it with invoke(target, sender, event).
#include "cocoa/CCObject.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace extension {

typedef unsigned int CCControlEvent;

class SEL_CCControlHandler {
public:
    SEL_CCControlHandler() = default;
    SEL_CCControlHandler(std::nullptr_t) {}
    template <typename T>
    SEL_CCControlHandler(void (T::*handler)(CCObject*, CCControlEvent)) {
        if (!handler) return;
        m_byValue = static_cast<ByValue>(handler);
        m_call = &callByValue<T>;
    }
    template <typename T>
    SEL_CCControlHandler(void (T::*handler)(CCObject*, unsigned int*)) {
        if (!handler) return;
        m_byPointer = static_cast<ByPointer>(handler);
        m_call = &callByPointer<T>;
    }

    explicit operator bool() const { return m_call != nullptr; }
    bool operator==(const SEL_CCControlHandler& other) const {
        return m_byValue == other.m_byValue && m_byPointer == other.m_byPointer;
    }
    bool operator!=(const SEL_CCControlHandler& other) const { return !(*this == other); }

    // Calls the handler on the target; an empty handler or a null target does nothing.
    void invoke(CCObject* target, CCObject* sender, CCControlEvent event) const {
        if (target && m_call) m_call(*this, target, sender, event);
    }

private:
    typedef void (CCObject::*ByValue)(CCObject*, CCControlEvent);
    typedef void (CCObject::*ByPointer)(CCObject*, unsigned int*);
    typedef void (*Caller)(const SEL_CCControlHandler&, CCObject*, CCObject*, CCControlEvent);

    // The member is called through its own class, so the object needs no adjustment tricks.
    // The target as the handler's class; null (and a log line) for a target of another class.
    template <typename T>
    static T* targetAs(CCObject* target) {
        T* object = dynamic_cast<T*>(target);
        if (!object) CCLog("control handler called on a target of another class; ignored");
        return object;
    }
    template <typename T>
    static void callByValue(const SEL_CCControlHandler& self, CCObject* target, CCObject* sender,
                            CCControlEvent event) {
        T* object = targetAs<T>(target);
        if (!object) return;
        auto handler = static_cast<void (T::*)(CCObject*, CCControlEvent)>(self.m_byValue);
        (object->*handler)(sender, event);
    }
    template <typename T>
    static void callByPointer(const SEL_CCControlHandler& self, CCObject* target, CCObject* sender,
                              CCControlEvent event) {
        T* object = targetAs<T>(target);
        if (!object) return;
        auto handler = static_cast<void (T::*)(CCObject*, unsigned int*)>(self.m_byPointer);
        unsigned int value = event;
        (object->*handler)(sender, &value);
    }

    ByValue m_byValue = nullptr;
    ByPointer m_byPointer = nullptr;
    Caller m_call = nullptr;
};

}  // namespace extension
}  // namespace cocos2d

#define cccontrol_selector(_SELECTOR) cocos2d::extension::SEL_CCControlHandler(&_SELECTOR)
