/*
 * Maps text or int keys to retained objects, holding each entry in a hash index for lookup and in
 * a doubly linked list for insertion order. The public overloads lead to shared templates, where
 * indexFor, kindOf and setKey choose the index, kind and key field by the key's type. The first
 * value stored fixes m_eDictType, and keys of the other kind are refused from then on. An entry
 * has to enter and leave the index and the list together, because the index points at elements
 * that removal deletes.
 */
#include "cocoa/CCDictionary.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "cocoa/CCInteger.h"
#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

// How log lines show a key: 'name' for text, the number for int.
std::string shown(const std::string& key) {
    return "'" + key + "'";
}
std::string shown(int key) {
    return std::to_string(key);
}
// The argument serves only to select the overload, so the shared templates can name a key's kind
// without knowing its type.
const char* kindName(const std::string&) {
    return "text";
}
const char* kindName(int) {
    return "int";
}
// The kind of dictionary that refuses a key of this type, as log lines name it.
const char* refusingKind(const std::string&) {
    return "an int-keyed";
}
const char* refusingKind(int) {
    return "a text-keyed";
}

// Takes element out of the index under key; false when the index holds another element there.
template <typename Index, typename Key>
bool unindex(Index& index, const Key& key, const CCDictElement* element) {
    // The pointer is compared as well as the key: an element of another dictionary may carry the
    // same key, and erasing by key alone would drop this dictionary's entry from the index while
    // it stayed in the list.
    auto it = index.find(key);
    if (it == index.end() || it->second != element) return false;
    index.erase(it);
    return true;
}

}  // namespace

CCDictionary::CCDictionary() = default;

CCDictionary::~CCDictionary() {
    removeAllObjects();
}

CCDictionary* CCDictionary::create() {
    CCDictionary* dict = new CCDictionary();
    dict->autorelease();
    return dict;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict) {
    CCDictionary* dict = create();
    if (!srcDict) return dict;
    // The source does the storing because its kind tells which key field of the element is in use.
    // Walking its list keeps the order, and an empty source leaves the new dictionary's kind open.
    for (CCDictElement* e = srcDict->m_head; e; e = e->m_next) srcDict->setUnderKeyOf(dict, e->m_pObject, e);
    return dict;
}

CCArray* CCDictionary::allKeys() {
    CCArray* keys = CCArray::createWithCapacity(count());
    for (CCDictElement* e = m_head; e; e = e->m_next) keys->addObject(keyObjectOf(e));
    return keys;
}

// Matches by pointer, so an object stored under several keys yields each of them, and an equal but
// distinct object yields none.
CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    CCArray* keys = CCArray::create();
    for (CCDictElement* e = m_head; e; e = e->m_next) {
        if (e->m_pObject == object) keys->addObject(keyObjectOf(e));
    }
    return keys;
}

std::unordered_map<std::string, CCDictElement*>& CCDictionary::indexFor(const std::string&) {
    return m_strIndex;
}

std::unordered_map<int, CCDictElement*>& CCDictionary::indexFor(int) {
    return m_intIndex;
}

CCDictionary::CCDictType CCDictionary::kindOf(const std::string&) {
    return kCCDictStr;
}

CCDictionary::CCDictType CCDictionary::kindOf(int) {
    return kCCDictInt;
}

void CCDictionary::setKey(CCDictElement* element, const std::string& key) {
    element->m_strKey = key;
}

void CCDictionary::setKey(CCDictElement* element, int key) {
    element->m_iKey = key;
}

template <typename Key>
CCObject* CCDictionary::lookUp(const Key& key) {
    // A dictionary with no kind yet passes this check without a log line and simply finds nothing
    // in its empty index.
    if (m_eDictType != kCCDictUnknown && m_eDictType != kindOf(key)) {
        CCLog("CCDictionary: %s key %s asked of %s dictionary", kindName(key), shown(key).c_str(),
              refusingKind(key));
        return nullptr;
    }
    auto& index = indexFor(key);
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second->m_pObject;
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    return lookUp(key);
}

CCObject* CCDictionary::objectForKey(int key) {
    return lookUp(key);
}

const CCString* CCDictionary::valueForKey(const std::string& key) {
    // dynamic_cast turns a null pointer into null, so this one test covers both an absent key and
    // a value of another class.
    if (CCString* s = dynamic_cast<CCString*>(objectForKey(key))) return s;
    return CCString::create("");
}

const CCString* CCDictionary::valueForKey(int key) {
    if (CCString* s = dynamic_cast<CCString*>(objectForKey(key))) return s;
    return CCString::create("");
}

// Relies on the kind being settled, which holds for any stored entry because store sets it before
// appending.
CCObject* CCDictionary::keyObjectOf(const CCDictElement* e) const {
    if (m_eDictType == kCCDictStr) return CCString::create(e->m_strKey);
    return CCInteger::create(e->m_iKey);
}

void CCDictionary::setUnderKeyOf(CCDictionary* dict, CCObject* object, const CCDictElement* e) const {
    if (m_eDictType == kCCDictStr) {
        dict->setObject(object, e->m_strKey);
    } else {
        dict->setObject(object, e->m_iKey);
    }
}

// Retains the object and links the entry at the tail, but leaves key and index to the caller;
// until store adds those, no lookup can find the entry.
CCDictElement* CCDictionary::appendElement(CCObject* object) {
    CCDictElement* e = new CCDictElement();
    object->retain();
    e->m_pObject = object;
    e->m_prev = m_tail;
    if (m_tail) {
        m_tail->m_next = e;
    } else {
        m_head = e;
    }
    m_tail = e;
    return e;
}

// Only mends the neighbours and the two ends; the index, the element and its value are left to the
// caller. Unlinking a sole entry sets both head and tail to null.
void CCDictionary::unlink(CCDictElement* e) {
    if (e->m_prev) {
        e->m_prev->m_next = e->m_next;
    } else {
        m_head = e->m_next;
    }
    if (e->m_next) {
        e->m_next->m_prev = e->m_prev;
    } else {
        m_tail = e->m_prev;
    }
}

template <typename Key>
void CCDictionary::store(CCObject* object, const Key& key) {
    if (!object) {
        CCLog("CCDictionary: null value for key %s not stored", shown(key).c_str());
        return;
    }
    if (m_eDictType != kCCDictUnknown && m_eDictType != kindOf(key)) {
        CCLog("CCDictionary: %s key %s refused by %s dictionary", kindName(key), shown(key).c_str(),
              refusingKind(key));
        return;
    }
    // The kind is set after both refusals, so a rejected null value does not fix the kind of an
    // empty dictionary.
    m_eDictType = kindOf(key);
    auto& index = indexFor(key);
    auto it = index.find(key);
    if (it != index.end()) {
        // A replaced value keeps its key's place.
        ccSetRetained(it->second->m_pObject, object);
        return;
    }
    CCDictElement* e = appendElement(object);
    setKey(e, key);
    index[key] = e;
}

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    store(object, key);
}

void CCDictionary::setObject(CCObject* object, int key) {
    store(object, key);
}

template <typename Key>
void CCDictionary::removeKey(const Key& key) {
    // kindOf never gives the unknown kind, so a dictionary that has stored nothing returns here as
    // well. Unlike a lookup, a mismatch is not logged.
    if (m_eDictType != kindOf(key)) return;
    auto& index = indexFor(key);
    auto it = index.find(key);
    if (it != index.end()) removeObjectForElememt(it->second);
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    removeKey(key);
}

void CCDictionary::removeObjectForKey(int key) {
    removeKey(key);
}

// The array may mix text and int keys: those of the wrong kind are ignored by removeKey, and
// objects of other classes are skipped. A null array ends the loop at once.
void CCDictionary::removeObjectsForKeys(CCArray* keyArray) {
    CCObject* key = nullptr;
    CCARRAY_FOREACH(keyArray, key) {
        if (CCString* s = dynamic_cast<CCString*>(key)) {
            removeObjectForKey(s->m_sString);
        } else if (CCInteger* i = dynamic_cast<CCInteger*>(key)) {
            removeObjectForKey(i->getValue());
        }
    }
}

void CCDictionary::removeObjectForElememt(CCDictElement* e) {
    if (!e) return;
    bool indexed =
        m_eDictType == kCCDictStr ? unindex(m_strIndex, e->m_strKey, e) : unindex(m_intIndex, e->m_iKey, e);
    if (!indexed) return;
    unlink(e);
    // The value is saved before its element is deleted and released last, so a destructor that
    // looks at this dictionary finds the entry already gone.
    CCObject* object = e->m_pObject;
    delete e;
    object->release();
}

// Empties the list and indexes and deletes the elements before the first release, so code run by a
// release sees an empty dictionary. The kind is kept, so keys of the other kind are still refused
// afterwards.
void CCDictionary::removeAllObjects() {
    CCDictElement* e = m_head;
    m_head = m_tail = nullptr;
    m_strIndex.clear();
    m_intIndex.clear();
    std::vector<CCObject*> released;
    while (e) {
        CCDictElement* next = e->m_next;
        released.push_back(e->m_pObject);
        delete e;
        e = next;
    }
    for (CCObject* object : released) object->release();
}

CCObject* CCDictionary::randomObject() {
    unsigned int n = count();
    if (n == 0) return nullptr;
    // The pick is a number of steps from the head: with 3 entries, a rand() of 7 gives 1, the
    // second entry. The cost grows with the count.
    unsigned int pick = static_cast<unsigned int>(std::rand()) % n;
    CCDictElement* e = m_head;
    while (pick-- > 0 && e) e = e->m_next;
    return e ? e->m_pObject : nullptr;
}

CCObject* CCDictionary::copyWithZone(CCZone*) {
    CCDictionary* dict = new CCDictionary();
    for (CCDictElement* e = m_head; e; e = e->m_next) {
        CCObject* value = e->m_pObject->copy();
        if (!value) {
            value = e->m_pObject;
            value->retain();
        }
        setUnderKeyOf(dict, value, e);
        // Balances the reference from copy() or from the retain above; setObject has taken its
        // own, so the new dictionary ends up as the holder.
        value->release();
    }
    return dict;
}

}  // namespace cocos2d
