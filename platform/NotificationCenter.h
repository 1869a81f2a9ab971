#pragma once
// The platform's own default notification centre (the shell's "MOVIEENDED" and the
// like). It is not the engine's CCNotificationCenter: the two never see each other's
// names. Main thread only; post() calls the observers at once, in registration order.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace wzplatform {

struct Notification {
    std::string name;
    void* object = nullptr;  // borrowed from the poster for the length of the call
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // observer only identifies the registration for removal; it is never dereferenced.
    // Registering twice for one name gives two calls per post, as on the device.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    // An observer removed by an earlier handler of the same post is not called;
    // one added during a post first hears the next post.
    void post(const std::string& name, void* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        unsigned long id;
        const void* observer;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> m_entries;
    unsigned long m_nextId = 1;
};

}  // namespace wzplatform
