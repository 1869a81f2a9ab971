/*
 * Records failed child lookups below noted scene nodes and reports those that no later addition
 * cancelled. noteSceneNode ties a node to its file, lookupMissed holds a miss, childAdded drops it
 * and report passes on the rest. All of them share one State, and with no nodes noted lookupMissed
 * returns early.
 */
#include "base_nodes/CCSceneLookupAudit.h"

#include "base_nodes/CCNode.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cocos2d {
namespace scenelookup {

namespace {

struct Held {
    CCNode* parent;  // null once the node is gone: nothing can cancel the miss any more
    Miss miss;
};

struct State {
    Watcher watcher;
    std::set<std::string> files;                            // interned names
    std::unordered_map<CCNode*, const std::string*> nodes;  // scene nodes alive
    std::vector<Held> held;
    int quiet = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Files stay interned; nodes must be cleared with the misses, or old nodes would still be watched.
void setWatcher(Watcher watcher) {
    State& s = state();
    s.nodes.clear();
    s.held.clear();
    s.watcher = std::move(watcher);
}

bool watching() {
    return static_cast<bool>(state().watcher);
}

void report() {
    State& s = state();
    std::vector<Held> held;
    // Taken out first, so lookups made by the watcher are held for the next report instead of
    // changing the vector being walked.
    held.swap(s.held);
    std::set<std::tuple<std::string, int, int>> told;
    for (const Held& h : held) {
        if (!told.insert({h.miss.file, h.miss.parentTag, h.miss.tag}).second) continue;
        if (s.watcher) s.watcher(h.miss);
    }
}

Quiet::Quiet() {
    ++state().quiet;
}

Quiet::~Quiet() {
    --state().quiet;
}

void noteSceneNode(CCNode* node, const std::string& file) {
    if (!node || !watching()) return;
    State& s = state();
    // Set elements never move, so the pointer stays valid as more files are added.
    s.nodes[node] = &*s.files.insert(file).first;
}

void lookupMissed(CCNode* parent, int tag) {
    State& s = state();
    if (s.quiet > 0) return;
    auto it = s.nodes.find(parent);
    if (it == s.nodes.end()) return;
    for (const Held& h : s.held)
        if (h.parent == parent && h.miss.tag == tag) return;
    s.held.push_back({parent, Miss{*it->second, parent->getTag(), tag}});
}

void childAdded(CCNode* parent, int tag) {
    State& s = state();
    if (s.held.empty()) return;
    std::vector<Held> kept;
    kept.reserve(s.held.size());
    for (Held& h : s.held)
        if (h.parent != parent || h.miss.tag != tag) kept.push_back(std::move(h));
    s.held.swap(kept);
}

// The miss survives its node, but the pointer is cleared because a new node could reuse the
// address and cancel it.
void nodeGone(CCNode* node) {
    State& s = state();
    if (s.nodes.erase(node) == 0) return;
    for (Held& h : s.held)
        if (h.parent == node) h.parent = nullptr;
}

}  // namespace scenelookup
}  // namespace cocos2d
