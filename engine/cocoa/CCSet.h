#pragma once
// An unordered collection of distinct engine objects, each retained while it is in the set.
// Iteration follows insertion order, so touch dispatch over a set is deterministic.
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

typedef std::vector<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet();
    CCSet(const CCSet& other);
    ~CCSet() override;

    static CCSet* create();

    // A new set (one reference owned by the caller) with the same members.
    CCSet* copy();
    CCSet* mutableCopy();
    int count() const { return static_cast<int>(m_objects.size()); }
    // Adding a member twice keeps one.
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    void removeAllObjects();
    bool containsObject(CCObject* object) const;
    CCSetIterator begin() { return m_objects.begin(); }
    CCSetIterator end() { return m_objects.end(); }
    // The first member, or null.
    CCObject* anyObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }

private:
    std::vector<CCObject*> m_objects;
};

}  // namespace cocos2d
