/*
 * Keeps an ordered vector of raw object pointers, where each stored pointer stands for one
 * reference the array must give back. Most filling goes through addObject, which refuses null and
 * retains, so the loops here use elements without checking them. Removals take the pointer out of
 * the vector before releasing it, because a release may run a destructor that reaches this array
 * again. Searches compare pointers, not contents.
 */
#include "cocoa/CCArray.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "platform/CCCommon.h"

namespace cocos2d {

CCArray::CCArray() = default;

CCArray::~CCArray() {
    removeAllObjects();
}

CCArray* CCArray::create() {
    CCArray* array = new CCArray();
    array->autorelease();
    return array;
}

// The list must end with a null pointer, since the loop has no other way to stop. A null first
// argument returns early, before any variadic argument is read.
CCArray* CCArray::create(CCObject* object, ...) {
    CCArray* array = create();
    if (!object) return array;
    array->addObject(object);
    va_list args;
    va_start(args, object);
    while (CCObject* next = va_arg(args, CCObject*)) array->addObject(next);
    va_end(args);
    return array;
}

CCArray* CCArray::createWithObject(CCObject* object) {
    CCArray* array = create();
    array->addObject(object);
    return array;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
    CCArray* array = create();
    array->initWithCapacity(capacity);
    return array;
}

CCArray* CCArray::createWithArray(CCArray* otherArray) {
    CCArray* array = create();
    array->addObjectsFromArray(otherArray);
    return array;
}

bool CCArray::init() {
    removeAllObjects();
    return true;
}

bool CCArray::initWithObject(CCObject* object) {
    removeAllObjects();
    addObject(object);
    return true;
}

bool CCArray::initWithObjects(CCObject* object, ...) {
    removeAllObjects();
    if (!object) return true;
    addObject(object);
    va_list args;
    va_start(args, object);
    while (CCObject* next = va_arg(args, CCObject*)) addObject(next);
    va_end(args);
    return true;
}

bool CCArray::initWithCapacity(unsigned int capacity) {
    // Clearing comes before the reserve because removeAllObjects swaps the storage away, and with
    // it any capacity reserved earlier.
    removeAllObjects();
    m_objects.reserve(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray) {
    removeAllObjects();
    addObjectsFromArray(otherArray);
    return true;
}

// Linear search by pointer identity, so an equal but distinct object is not found; with duplicates
// the lowest index wins.
unsigned int CCArray::indexOfObject(CCObject* object) const {
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    return it == m_objects.end() ? CC_INVALID_INDEX : static_cast<unsigned int>(it - m_objects.begin());
}

CCObject* CCArray::objectAtIndex(unsigned int index) const {
    // The index is unsigned, so a caller's -1 arrives as a huge value and is caught here too.
    if (index >= m_objects.size()) {
        CCLog("CCArray: index %u out of range (count %u)", index, count());
        return nullptr;
    }
    return m_objects[index];
}

CCObject* CCArray::randomObject() const {
    if (m_objects.empty()) return nullptr;
    // The remainder keeps the index in range: with 5 elements, a rand() of 12 picks index 2.
    return m_objects[static_cast<size_t>(std::rand()) % m_objects.size()];
}

bool CCArray::containsObject(CCObject* object) const {
    return indexOfObject(object) != CC_INVALID_INDEX;
}

// Order matters, and elements are compared with isEqual rather than by pointer. The count check
// comes first so that indexing the other array stays in range; two empty arrays are equal.
bool CCArray::isEqualToArray(CCArray* other) const {
    if (!other || other->count() != count()) return false;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i]->isEqual(other->m_objects[i])) return false;
    }
    return true;
}

void CCArray::addObject(CCObject* object) {
    if (!object) {
        CCLog("CCArray: null object not added");
        return;
    }
    object->retain();
    m_objects.push_back(object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray) {
    if (!otherArray) return;
    // A copy first: the other array may be this one.
    std::vector<CCObject*> items = otherArray->m_objects;
    for (CCObject* object : items) addObject(object);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
    if (!object) {
        CCLog("CCArray: null object not inserted");
        return;
    }
    // An index equal to the count is valid and appends. A larger one is logged and clamped: index
    // 9 in an array of 3 inserts at 3.
    if (index > m_objects.size()) {
        CCLog("CCArray: insert index %u out of range (count %u)", index, count());
        index = count();
    }
    object->retain();
    m_objects.insert(m_objects.begin() + index, object);
}

void CCArray::removeLastObject(bool releaseObj) {
    if (m_objects.empty()) return;
    CCObject* object = m_objects.back();
    m_objects.pop_back();
    if (releaseObj) object->release();
}

// With releaseObj false the array's reference is not given back, so the caller takes it over and
// must release it.
void CCArray::removeObject(CCObject* object, bool releaseObj) {
    unsigned int index = indexOfObject(object);
    if (index != CC_INVALID_INDEX) removeObjectAtIndex(index, releaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool releaseObj) {
    if (index >= m_objects.size()) {
        CCLog("CCArray: remove index %u out of range (count %u)", index, count());
        return;
    }
    CCObject* object = m_objects[index];
    m_objects.erase(m_objects.begin() + index);
    if (releaseObj) object->release();
}

void CCArray::removeObjectsInArray(CCArray* otherArray) {
    if (!otherArray) return;
    // Iterating a copy lets the other array be this one, whose vector shrinks during the loop.
    // Each item removes one occurrence only: taking [A] from [A, A, B] leaves [A, B].
    std::vector<CCObject*> items = otherArray->m_objects;
    for (CCObject* object : items) removeObject(object);
}

void CCArray::removeAllObjects() {
    // Detach first: releasing an element may run code that looks at this array.
    std::vector<CCObject*> items;
    items.swap(m_objects);
    for (CCObject* object : items) object->release();
}

void CCArray::fastRemoveObject(CCObject* object) {
    unsigned int index = indexOfObject(object);
    if (index != CC_INVALID_INDEX) fastRemoveObjectAtIndex(index);
}

// Avoids shifting the tail by overwriting the slot with the last element: removing index 1 from
// [A, B, C, D] gives [A, D, C]. For the last index the assignment changes nothing and the pop does
// the work.
void CCArray::fastRemoveObjectAtIndex(unsigned int index) {
    if (index >= m_objects.size()) {
        CCLog("CCArray: remove index %u out of range (count %u)", index, count());
        return;
    }
    CCObject* object = m_objects[index];
    m_objects[index] = m_objects.back();
    m_objects.pop_back();
    object->release();
}

// Swaps the first occurrence of each object, and does nothing if either is absent. Swapping moves
// pointers only, so reference counts stay as they are.
void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
    unsigned int i1 = indexOfObject(object1);
    unsigned int i2 = indexOfObject(object2);
    if (i1 == CC_INVALID_INDEX || i2 == CC_INVALID_INDEX) return;
    std::swap(m_objects[i1], m_objects[i2]);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
    if (index1 >= m_objects.size() || index2 >= m_objects.size()) {
        CCLog("CCArray: exchange index out of range (count %u)", count());
        return;
    }
    std::swap(m_objects[index1], m_objects[index2]);
}

void CCArray::replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject) {
    if (!object || index >= m_objects.size()) {
        CCLog("CCArray: replace at %u refused (count %u)", index, count());
        return;
    }
    // The new object is retained before the old one is released, so replacing an element with
    // itself cannot drop its last reference in between.
    object->retain();
    CCObject* old = m_objects[index];
    m_objects[index] = object;
    if (releaseObject) old->release();
}

void CCArray::reverseObjects() {
    std::reverse(m_objects.begin(), m_objects.end());
}

// Elements are copied one by one; where copy() gives null, the original is shared instead and
// addObject takes a reference for the new array.
CCObject* CCArray::copyWithZone(CCZone*) {
    CCArray* array = new CCArray();
    array->m_objects.reserve(m_objects.size());
    for (CCObject* object : m_objects) {
        CCObject* copied = object->copy();
        if (copied) {
            array->m_objects.push_back(copied);  // the copy's own reference goes to the array
        } else {
            array->addObject(object);
        }
    }
    return array;
}

}  // namespace cocos2d
