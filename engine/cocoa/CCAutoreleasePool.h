#pragma once
// The pool that owns autoreleased references until the end of the frame.
#include <cstddef>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCAutoreleasePool {
public:
    static CCAutoreleasePool* sharedPool();
    void addObject(CCObject* object);
    // Releases one reference per autorelease() call since the last drain.
    void clear();
    std::size_t count() const { return m_objects.size(); }

private:
    std::vector<CCObject*> m_objects;
};

}  // namespace cocos2d
