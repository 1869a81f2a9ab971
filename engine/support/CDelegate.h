#pragma once
// Typed callbacks that widgets report through: CDelegate1<A> and CDelegate3<A, B, C> hold at
// most one bound callable; assigning another replaces it, assigning nullptr (or clear())
// empties the holder, and calling an empty holder does nothing. newDelegate(object, &Class::method)
// binds a member function to an object the holder borrows: the object must outlive the binding
// (or be unbound first), as with the engine's other selectors.
//
// A handler may re-bind or clear the holder it is called through; the call that is running
// finishes on the binding it started with.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace cocos2d {

// A member function bound to a borrowed object; a null object makes a binding that does nothing.
template <typename Object, typename Method>
class CMemberDelegate {
public:
    CMemberDelegate(Object* object, Method method) : m_object(object), m_method(method) {}

    template <typename... Args>
    void operator()(Args&&... args) const {
        if (m_object && m_method) std::invoke(m_method, m_object, std::forward<Args>(args)...);
    }

private:
    Object* m_object;
    Method m_method;
};

template <typename Object, typename Method>
CMemberDelegate<Object, Method> newDelegate(Object* object, Method method) {
    static_assert(std::is_member_function_pointer<Method>::value, "newDelegate binds a member function");
    return CMemberDelegate<Object, Method>(object, method);
}

template <typename... Args>
class CDelegate {
public:
    CDelegate() = default;
    CDelegate(std::nullptr_t) {}
    template <typename F,
              typename = std::enable_if_t<!std::is_same<std::decay_t<F>, CDelegate>::value &&
                                          std::is_invocable<const std::decay_t<F>&, Args...>::value>>
    CDelegate(F&& callable)
        : m_target(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(callable))) {}

    CDelegate& operator=(std::nullptr_t) {
        m_target.reset();
        return *this;
    }

    void operator()(Args... args) const {
        if (!m_target) return;
        // Kept alive across the call: the handler may re-bind this holder.
        std::shared_ptr<const std::function<void(Args...)>> running = m_target;
        (*running)(args...);
    }

    bool empty() const { return !m_target; }
    explicit operator bool() const { return static_cast<bool>(m_target); }
    void clear() { m_target.reset(); }

private:
    std::shared_ptr<const std::function<void(Args...)>> m_target;
};

template <typename A1>
using CDelegate1 = CDelegate<A1>;
template <typename A1, typename A2, typename A3>
using CDelegate3 = CDelegate<A1, A2, A3>;

}  // namespace cocos2d
