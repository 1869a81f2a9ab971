#pragma once
// Art that turned out to be missing: noted once with a log line naming it and who wanted
// it, and not asked for again, so a missing picture costs one line per process and never
// one per frame or per request. The screens still build what they can without it.
#include <string>

namespace cocos2d {
class CCNode;
class CCObject;
}  // namespace cocos2d

namespace missingart {

// Whether the asset has been found missing before.
bool known(const std::string& name);
// Logs "<who>: <name> is missing; <consequence>" the first time, and remembers the name.
void note(const std::string& name, const char* who, const char* consequence);
// The scene file read with `owner` as its owner; null when it is missing, noted as above. A
// file noted before is not read again.
cocos2d::CCNode* readScene(const char* file, cocos2d::CCObject* owner, const char* who,
                           const char* consequence);
// Forgets every note, as at the start of the process (tests, and after new art arrives).
void forget();

}  // namespace missingart
