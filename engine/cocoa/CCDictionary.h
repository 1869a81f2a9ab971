#pragma once
// A map from keys to engine objects, with either text keys or int keys (fixed by the first
// insertion). Values are retained while stored. Iteration follows insertion order; a
// replaced value keeps its key's place.
#include <string>
#include <unordered_map>

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCString.h"

namespace cocos2d {

class CCDictionary;

// One entry; owned by its dictionary and valid until the entry is removed.
class CCDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    int getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }
    CCDictElement* nextElement() const { return m_next; }

private:
    friend class CCDictionary;
    std::string m_strKey;
    int m_iKey = 0;
    CCObject* m_pObject = nullptr;
    CCDictElement* m_prev = nullptr;
    CCDictElement* m_next = nullptr;
};

class CCDictionary : public CCObject {
public:
    CCDictionary();
    ~CCDictionary() override;

    static CCDictionary* create();
    // An autoreleased dictionary holding the same keys and values (values are shared).
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);

    unsigned int count() const { return static_cast<unsigned int>(m_strIndex.size() + m_intIndex.size()); }
    // Autoreleased arrays of CCString (text keys) or CCInteger (int keys), in insertion order.
    CCArray* allKeys();
    CCArray* allKeysForObject(CCObject* object);

    // Null when absent, or when the key kind does not match the dictionary's.
    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(int key);
    // The value when it is a CCString; otherwise an empty autoreleased CCString.
    const CCString* valueForKey(const std::string& key);
    const CCString* valueForKey(int key);

    // Refused (with a log line) for a null object or a key of the other kind.
    void setObject(CCObject* object, const std::string& key);
    void setObject(CCObject* object, int key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    void removeObjectsForKeys(CCArray* keyArray);
    void removeObjectForElememt(CCDictElement* element);
    void removeAllObjects();

    CCObject* randomObject();
    CCObject* copyWithZone(CCZone* zone) override;

    // First entry in insertion order, or null.
    CCDictElement* firstElement() const { return m_head; }

    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };
    CCDictType m_eDictType = kCCDictUnknown;

private:
    // The paths both key kinds share; Key is std::string or int.
    template <typename Key>
    CCObject* lookUp(const Key& key);
    template <typename Key>
    void store(CCObject* object, const Key& key);
    template <typename Key>
    void removeKey(const Key& key);
    // The index, kind and element field that go with a key type.
    std::unordered_map<std::string, CCDictElement*>& indexFor(const std::string& key);
    std::unordered_map<int, CCDictElement*>& indexFor(int key);
    static CCDictType kindOf(const std::string& key);
    static CCDictType kindOf(int key);
    static void setKey(CCDictElement* element, const std::string& key);
    static void setKey(CCDictElement* element, int key);
    // An element's key as an autoreleased CCString or CCInteger.
    CCObject* keyObjectOf(const CCDictElement* element) const;
    // Stores object in dict under the key of element, one of this dictionary's entries.
    void setUnderKeyOf(CCDictionary* dict, CCObject* object, const CCDictElement* element) const;

    CCDictElement* appendElement(CCObject* object);
    void unlink(CCDictElement* element);

    std::unordered_map<std::string, CCDictElement*> m_strIndex;
    std::unordered_map<int, CCDictElement*> m_intIndex;
    CCDictElement* m_head = nullptr;
    CCDictElement* m_tail = nullptr;
};

}  // namespace cocos2d

// Visits every entry in insertion order; the current entry may be removed inside the loop.
#define CCDICT_FOREACH(__dict__, __el__)                                                                    \
    for (cocos2d::CCDictElement* __cc_next = ((__el__) = (__dict__) ? (__dict__)->firstElement() : nullptr) \
                                                 ? (__el__)->nextElement()                                  \
                                                 : nullptr;                                                 \
         (__el__) != nullptr;                                                                               \
         (__el__) = __cc_next, __cc_next = __cc_next ? __cc_next->nextElement() : nullptr)
