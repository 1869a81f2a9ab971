/*
 * Filters log lines by prefix into a bounded queue under one lock; lines() returns a copy.
 */
#include "RequestRecord.h"

void RequestRecord::note(const std::string& logLine) {
    // sizeof counts the closing null, hence the minus 1. A line shorter than the prefix compares
    // unequal.
    if (logLine.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(logLine.substr(sizeof kPrefix - 1));
    while (m_lines.size() > m_capacity) {
        m_lines.pop_front();
        ++m_dropped;
    }
}

std::vector<std::string> RequestRecord::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    out.reserve(m_lines.size() + 1);
    if (m_dropped > 0) out.push_back("(" + std::to_string(m_dropped) + " earlier requests not kept)");
    out.insert(out.end(), m_lines.begin(), m_lines.end());
    return out;
}
