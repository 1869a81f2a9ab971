/*
 * Keeps members in a vector and finds them by a linear pointer search, so distinct means a
 * distinct address, and pairs one retain on entry with one release on exit.
 */
#include "cocoa/CCSet.h"

#include <algorithm>

namespace cocos2d {

CCSet::CCSet() = default;

CCSet::CCSet(const CCSet& other) : CCObject() {
    // Each member is retained again, so the two sets can be destroyed in either order.
    for (CCObject* object : other.m_objects) addObject(object);
}

CCSet::~CCSet() {
    removeAllObjects();
}

CCSet* CCSet::create() {
    CCSet* set = new CCSet();
    set->autorelease();
    return set;
}

CCSet* CCSet::copy() {
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy() {
    return copy();
}

void CCSet::addObject(CCObject* object) {
    if (!object || containsObject(object)) return;
    object->retain();
    m_objects.push_back(object);
}

void CCSet::removeObject(CCObject* object) {
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end()) return;
    m_objects.erase(it);
    object->release();
}

void CCSet::removeAllObjects() {
    std::vector<CCObject*> items;
    // Emptied first, so destructors run by the releases find none of the old members here.
    items.swap(m_objects);
    for (CCObject* object : items) object->release();
}

bool CCSet::containsObject(CCObject* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace cocos2d
