/*
 * Gives objects their ids and runs their lifetime: release() deletes an object at count zero, and
 * the autorelease pool takes over one reference per addObject() and gives it up in clear().
 */
#include "cocoa/CCObject.h"

#include <cassert>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCCommon.h"

namespace cocos2d {

namespace {
unsigned int g_nextId = 0;
}

CCObject* CCCopying::copyWithZone(CCZone*) {
    CCLog("copy of an object that cannot be copied");
    return nullptr;
}

CCObject::CCObject() : m_uID(++g_nextId) {}

CCObject::~CCObject() = default;

void CCObject::retain() {
    assert(m_uReference > 0 && "retain of a released object");
    ++m_uReference;
}

void CCObject::release() {
    assert(m_uReference > 0 && "release of a released object");
    if (--m_uReference == 0) delete this;
}

CCObject* CCObject::autorelease() {
    CCAutoreleasePool::sharedPool()->addObject(this);
    return this;
}

CCAutoreleasePool* CCAutoreleasePool::sharedPool() {
    static CCAutoreleasePool pool;
    return &pool;
}

void CCAutoreleasePool::addObject(CCObject* object) {
    // An object added twice is listed twice and gets two releases at the drain.
    ++object->m_uAutoReleaseCount;
    m_objects.push_back(object);
}

void CCAutoreleasePool::clear() {
    // Objects released here may autorelease others; those wait for the next drain.
    std::vector<CCObject*> drained;
    drained.swap(m_objects);
    for (CCObject* object : drained) {
        // Lowered before the release, which may delete the object.
        --object->m_uAutoReleaseCount;
        object->release();
    }
}

}  // namespace cocos2d
