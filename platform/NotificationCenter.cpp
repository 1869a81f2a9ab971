/*
 * Keeps a flat list of registrations and calls the matching ones synchronously on post(). Each
 * registration gets its own id, which lets post() find it again after handlers have changed the
 * list.
 */
#include "NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace wzplatform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
    // Calling an empty std::function would throw, so such a registration is dropped here.
    if (!handler) return;
    m_entries.push_back(Entry{m_nextId++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.observer == observer; }),
                    m_entries.end());
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.observer == observer && e.name == name; }),
                    m_entries.end());
}

void NotificationCenter::post(const std::string& name, void* object) {
    // Handlers may add or remove entries, which would invalidate iterators, so only ids are kept.
    // If 1, 2 and 3 match and handler 1 removes 2, the lookup skips 2 and goes on to 3.
    std::vector<unsigned long> ids;
    for (const Entry& e : m_entries) {
        if (e.name == name) ids.push_back(e.id);
    }
    Notification note{name, object};
    for (unsigned long id : ids) {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == m_entries.end()) continue;
        // A copy, so that a handler may remove itself (and so its own std::function) safely.
        Handler handler = it->handler;
        handler(note);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    // Counts registrations, so an observer registered twice counts as two.
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; }));
}

}  // namespace wzplatform
