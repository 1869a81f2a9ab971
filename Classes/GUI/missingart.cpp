/*
 * Remembers missing assets by name in one process-wide set. Callers ask known before loading and
 * call note after a failure; readScene does both for scene files.
 */
#include "missingart.h"

#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "platform/CCCommon.h"

#include <set>

namespace missingart {

namespace {

std::set<std::string>& noted() {
    // Built on first use, so it exists whenever a caller needs it.
    static std::set<std::string> names;
    return names;
}

}  // namespace

bool known(const std::string& name) {
    return noted().count(name) > 0;
}

void note(const std::string& name, const char* who, const char* consequence) {
    // insert reports false for a name already held, which keeps the log to one line per asset.
    if (!noted().insert(name).second) return;
    cocos2d::CCLog("%s: %s is missing; %s", who, name.c_str(), consequence);
}

cocos2d::CCNode* readScene(const char* file, cocos2d::CCObject* owner, const char* who,
                           const char* consequence) {
    if (known(file)) return nullptr;
    using namespace cocos2d::extension;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    cocos2d::CCNode* root = reader->readNodeGraphFromFile(file, owner);
    reader->release();
    if (!root) note(file, who, consequence);
    return root;
}

void forget() {
    noted().clear();
}

}  // namespace missingart
