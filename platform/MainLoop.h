#pragma once
// The queue through which the platform's services report back. A service never calls
// its delegate from inside the request; it posts the callback here, and the client's
// frame tick runs the queue on the main thread with drain(). Posting is thread-safe.
#include <cstddef>
#include <functional>

namespace wzplatform {

class MainLoop {
public:
    using Callback = std::function<void()>;

    // Queues fn to run at the next drain().
    static void post(Callback fn);
    // Runs the callbacks queued before this call, in order, and returns how many ran.
    // Callbacks they post run at the next drain, so a chain of replies takes one tick each.
    static std::size_t drain();
    static std::size_t pending();
    // Drops everything queued; for a fresh start between test cases.
    static void clear();
};

}  // namespace wzplatform
