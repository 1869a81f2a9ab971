#pragma once
// The handler type of controls (buttons and the like). Game code declares handlers in two
// shapes: with the event by value, void (T::*)(CCObject*, CCControlEvent), and with a
// pointer, void (T::*)(CCObject*, unsigned int*). Calling one shape through the other is
// undefined, so the handler remembers its shape and is always called correctly; the
// pointer shape receives the address of the event value, valid during the call.
//
// cccontrol_selector(Class::method) accepts either shape. A control stores the result and
// calls it with invoke(target, sender, event).
#include "cocoa/CCObject.h"

namespace cocos2d {
namespace extension {

typedef unsigned int CCControlEvent;

class SEL_CCControlHandler {
public:
    typedef void (CCObject::*ByValue)(CCObject*, CCControlEvent);
    typedef void (CCObject::*ByPointer)(CCObject*, unsigned int*);

    SEL_CCControlHandler() = default;
    SEL_CCControlHandler(std::nullptr_t) {}
    template <typename T>
    SEL_CCControlHandler(void (T::*handler)(CCObject*, CCControlEvent))
        : m_byValue(handler ? static_cast<ByValue>(handler) : nullptr) {}
    template <typename T>
    SEL_CCControlHandler(void (T::*handler)(CCObject*, unsigned int*))
        : m_byPointer(handler ? static_cast<ByPointer>(handler) : nullptr) {}

    explicit operator bool() const { return m_byValue != nullptr || m_byPointer != nullptr; }
    bool operator==(const SEL_CCControlHandler& other) const {
        return m_byValue == other.m_byValue && m_byPointer == other.m_byPointer;
    }
    bool operator!=(const SEL_CCControlHandler& other) const { return !(*this == other); }

    // Calls the handler on the target; an empty handler or a null target does nothing.
    void invoke(CCObject* target, CCObject* sender, CCControlEvent event) const {
        if (!target) return;
        if (m_byValue) {
            (target->*m_byValue)(sender, event);
        } else if (m_byPointer) {
            unsigned int value = event;
            (target->*m_byPointer)(sender, &value);
        }
    }

private:
    ByValue m_byValue = nullptr;
    ByPointer m_byPointer = nullptr;
};

}  // namespace extension
}  // namespace cocos2d

#define cccontrol_selector(_SELECTOR) cocos2d::extension::SEL_CCControlHandler(&_SELECTOR)
