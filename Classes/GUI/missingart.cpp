#include "missingart.h"

#include "platform/CCCommon.h"

#include <set>

namespace missingart {

namespace {

std::set<std::string>& noted() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

bool known(const std::string& name) {
    return noted().count(name) > 0;
}

void note(const std::string& name, const char* who, const char* consequence) {
    if (!noted().insert(name).second) return;
    cocos2d::CCLog("%s: %s is missing; %s", who, name.c_str(), consequence);
}

void forget() {
    noted().clear();
}

}  // namespace missingart
