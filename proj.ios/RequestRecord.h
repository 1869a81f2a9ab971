#pragma once
// The executable's record of the requests sent, for the script's "requests" command: it reads
// the client's log lines and keeps those that name a request, the newest kCapacity of them, so
// a long run does not grow it without end. Thread-safe: log lines come from any thread.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class RequestRecord {
public:
    // The request lines kept; older ones are counted and dropped.
    static constexpr std::size_t kCapacity = 1000;
    // What the client's log line of a request sent starts with.
    static constexpr const char kPrefix[] = "request: ";

    explicit RequestRecord(std::size_t capacity = kCapacity) : m_capacity(capacity) {}

    // A log line; kept (without the prefix) when it names a request.
    void note(const std::string& logLine);
    // The kept lines, oldest first; the first says how many older ones were dropped, if any.
    std::vector<std::string> lines() const;

private:
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<std::string> m_lines;
    std::size_t m_dropped = 0;
};
