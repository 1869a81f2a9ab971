#pragma once
// Lookups into scene files under watch. While a watcher is set, every node a scene-file
// reader builds is noted with its file, and a getChildByTag below such a node that finds
// nothing is held as a miss. A miss is dropped when a child of that tag is later added to
// the same node (the code looked before adding its own node); the rest reach the watcher at
// report(), once per file, parent tag and tag. Without a watcher nothing is noted. Main
// thread only.
#include <functional>
#include <string>

namespace cocos2d {

class CCNode;

namespace scenelookup {

struct Miss {
    std::string file;  // the scene file of the node looked below
    int parentTag = 0;
    int tag = 0;
};

using Watcher = std::function<void(const Miss& miss)>;

// Starts (or, with an empty watcher, stops) watching; what was noted before is forgotten.
void setWatcher(Watcher watcher);
bool watching();
// Hands the misses still held to the watcher and forgets them.
void report();

// Lookups made while one is alive are not held (removeChildByTag: taking away a node that
// is not there looks for nothing).
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// Engine side: the reader, the node's lookup, addChild and the destructor.
void noteSceneNode(CCNode* node, const std::string& file);
void lookupMissed(CCNode* parent, int tag);
void childAdded(CCNode* parent, int tag);
void nodeGone(CCNode* node);

}  // namespace scenelookup
}  // namespace cocos2d
