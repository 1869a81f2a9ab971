#pragma once
// An ordered list of engine objects. The array holds one reference to each element; the
// element is released when it leaves the array (unless the caller asks otherwise).
// Out-of-range reads give null and a log line rather than a crash.
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCArray : public CCObject {
public:
    CCArray();
    ~CCArray() override;

    // Factories return autoreleased arrays.
    static CCArray* create();
    // A null-terminated list of objects.
    static CCArray* create(CCObject* object, ...);
    static CCArray* createWithObject(CCObject* object);
    static CCArray* createWithCapacity(unsigned int capacity);
    static CCArray* createWithArray(CCArray* otherArray);

    bool init();
    bool initWithObject(CCObject* object);
    bool initWithObjects(CCObject* object, ...);
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* otherArray);

    // Queries
    unsigned int count() const { return static_cast<unsigned int>(m_objects.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(m_objects.capacity()); }
    // The index of the object, or UINT_MAX (CC_INVALID_INDEX) when absent.
    unsigned int indexOfObject(CCObject* object) const;
    CCObject* objectAtIndex(unsigned int index) const;
    CCObject* lastObject() const { return m_objects.empty() ? nullptr : m_objects.back(); }
    CCObject* randomObject() const;
    bool containsObject(CCObject* object) const;
    bool isEqualToArray(CCArray* otherArray) const;

    // Adding
    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    // Removing
    void removeLastObject(bool releaseObj = true);
    // Removes the first occurrence.
    void removeObject(CCObject* object, bool releaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool releaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();
    // Removal that moves the last element into the hole (order not kept).
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);

    // Rearranging
    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void replaceObjectAtIndex(unsigned int index, CCObject* object, bool releaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint() { m_objects.shrink_to_fit(); }

    // A new array (one reference, owned by the caller) holding the same elements.
    CCObject* copyWithZone(CCZone* zone) override;

    // Direct access for the engine's own tight loops; elements stay owned by the array.
    const std::vector<CCObject*>& data() const { return m_objects; }
    // Reordering in place (the engine's child sort); the caller must keep every element.
    std::vector<CCObject*>& mutableData() { return m_objects; }

private:
    std::vector<CCObject*> m_objects;
};

}  // namespace cocos2d

#define CC_INVALID_INDEX 0xffffffff

// Iterates by index, so an element removed inside the loop never leaves a dangling pointer
// (the element after it is then skipped, as with any index loop).
#define CCARRAY_FOREACH(__array__, __object__)                                                      \
    for (unsigned int __cc_i = 0; (__array__) && __cc_i < (__array__)->count() &&                   \
                                  (((__object__) = (__array__)->objectAtIndex(__cc_i)) != nullptr); \
         ++__cc_i)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                         \
    for (unsigned int __cc_i = (__array__) ? (__array__)->count() : 0;         \
         __cc_i > 0 && __cc_i <= (__array__)->count() &&                       \
         (((__object__) = (__array__)->objectAtIndex(__cc_i - 1)) != nullptr); \
         --__cc_i)
