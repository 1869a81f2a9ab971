#pragma once
// Typed callbacks with one argument: a holder of at most one bound member function.
// Assigning replaces the old binding; calling an empty holder does nothing. A bound engine
// object is retained while it is bound, so a callback never reaches a freed screen.
#include "cocoa/CCObject.h"

#include <functional>
#include <memory>
#include <type_traits>

template <typename A>
class CDelegate1 {
public:
    CDelegate1() = default;
    template <class C>
    CDelegate1(C* object, void (C::*method)(A)) {
        if (!object || !method) return;
        call = [object, method](A value) { (object->*method)(value); };
        if constexpr (std::is_base_of_v<cocos2d::CCObject, C>) {
            object->retain();
            keep = std::shared_ptr<void>(object, [](void* o) { static_cast<C*>(o)->release(); });
        }
    }
    void operator()(A value) const {
        if (call) call(value);
    }
    explicit operator bool() const { return static_cast<bool>(call); }

private:
    std::function<void(A)> call;
    std::shared_ptr<void> keep;
};

template <class C, typename A>
CDelegate1<A> newDelegate(C* object, void (C::*method)(A)) {
    return CDelegate1<A>(object, method);
}
