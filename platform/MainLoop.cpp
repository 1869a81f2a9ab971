/*
 * Keeps one process-wide list of callbacks behind a mutex: post() adds to it and drain() takes the
 * whole list and runs it.
 */
#include "MainLoop.h"

#include <deque>
#include <mutex>
#include <utility>

namespace wzplatform {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<MainLoop::Callback> callbacks;
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void MainLoop::post(Callback fn) {
    if (!fn) return;
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.callbacks.push_back(std::move(fn));
}

std::size_t MainLoop::drain() {
    std::deque<Callback> batch;
    {
        Queue& q = queue();
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.callbacks);
    }
    // Runs after the lock is released, because a callback that calls post() would otherwise lock
    // the same mutex twice.
    for (Callback& fn : batch) fn();
    return batch.size();
}

std::size_t MainLoop::pending() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.callbacks.size();
}

void MainLoop::clear() {
    // Declared before the lock, so the dropped callbacks are destroyed after unlocking.
    std::deque<Callback> dropped;
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    dropped.swap(q.callbacks);
}

}  // namespace wzplatform
