#include "cocoa/CCDictionary.h"

#include <cstdlib>
#include <vector>

#include "cocoa/CCInteger.h"
#include "platform/CCCommon.h"

namespace cocos2d {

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
    for (CCDictElement* e = srcDict->m_head; e; e = e->m_next) {
        if (srcDict->m_eDictType == kCCDictStr) {
            dict->setObject(e->m_pObject, e->m_strKey);
        } else {
            dict->setObject(e->m_pObject, e->m_iKey);
        }
    }
    return dict;
}

CCArray* CCDictionary::allKeys() {
    CCArray* keys = CCArray::createWithCapacity(count());
    for (CCDictElement* e = m_head; e; e = e->m_next) {
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(e->m_strKey));
        } else {
            keys->addObject(CCInteger::create(e->m_iKey));
        }
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    CCArray* keys = CCArray::create();
    for (CCDictElement* e = m_head; e; e = e->m_next) {
        if (e->m_pObject != object) continue;
        if (m_eDictType == kCCDictStr) {
            keys->addObject(CCString::create(e->m_strKey));
        } else {
            keys->addObject(CCInteger::create(e->m_iKey));
        }
    }
    return keys;
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    if (m_eDictType == kCCDictInt) {
        CCLog("CCDictionary: text key '%s' asked of an int-keyed dictionary", key.c_str());
        return nullptr;
    }
    auto it = m_strIndex.find(key);
    return it == m_strIndex.end() ? nullptr : it->second->m_pObject;
}

CCObject* CCDictionary::objectForKey(int key) {
    if (m_eDictType == kCCDictStr) {
        CCLog("CCDictionary: int key %d asked of a text-keyed dictionary", key);
        return nullptr;
    }
    auto it = m_intIndex.find(key);
    return it == m_intIndex.end() ? nullptr : it->second->m_pObject;
}

const CCString* CCDictionary::valueForKey(const std::string& key) {
    if (CCString* s = dynamic_cast<CCString*>(objectForKey(key))) return s;
    return CCString::create("");
}

const CCString* CCDictionary::valueForKey(int key) {
    if (CCString* s = dynamic_cast<CCString*>(objectForKey(key))) return s;
    return CCString::create("");
}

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

void CCDictionary::setObject(CCObject* object, const std::string& key) {
    if (!object) {
        CCLog("CCDictionary: null value for key '%s' not stored", key.c_str());
        return;
    }
    if (m_eDictType == kCCDictInt) {
        CCLog("CCDictionary: text key '%s' refused by an int-keyed dictionary", key.c_str());
        return;
    }
    m_eDictType = kCCDictStr;
    auto it = m_strIndex.find(key);
    if (it != m_strIndex.end()) {
        object->retain();
        CCObject* old = it->second->m_pObject;
        it->second->m_pObject = object;
        old->release();
        return;
    }
    CCDictElement* e = appendElement(object);
    e->m_strKey = key;
    m_strIndex[key] = e;
}

void CCDictionary::setObject(CCObject* object, int key) {
    if (!object) {
        CCLog("CCDictionary: null value for key %d not stored", key);
        return;
    }
    if (m_eDictType == kCCDictStr) {
        CCLog("CCDictionary: int key %d refused by a text-keyed dictionary", key);
        return;
    }
    m_eDictType = kCCDictInt;
    auto it = m_intIndex.find(key);
    if (it != m_intIndex.end()) {
        object->retain();
        CCObject* old = it->second->m_pObject;
        it->second->m_pObject = object;
        old->release();
        return;
    }
    CCDictElement* e = appendElement(object);
    e->m_iKey = key;
    m_intIndex[key] = e;
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (m_eDictType != kCCDictStr) return;
    auto it = m_strIndex.find(key);
    if (it != m_strIndex.end()) removeObjectForElememt(it->second);
}

void CCDictionary::removeObjectForKey(int key) {
    if (m_eDictType != kCCDictInt) return;
    auto it = m_intIndex.find(key);
    if (it != m_intIndex.end()) removeObjectForElememt(it->second);
}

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
    if (m_eDictType == kCCDictStr) {
        auto it = m_strIndex.find(e->m_strKey);
        if (it == m_strIndex.end() || it->second != e) return;
        m_strIndex.erase(it);
    } else {
        auto it = m_intIndex.find(e->m_iKey);
        if (it == m_intIndex.end() || it->second != e) return;
        m_intIndex.erase(it);
    }
    unlink(e);
    CCObject* object = e->m_pObject;
    delete e;
    object->release();
}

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
        if (m_eDictType == kCCDictStr) {
            dict->setObject(value, e->m_strKey);
        } else {
            dict->setObject(value, e->m_iKey);
        }
        value->release();
    }
    return dict;
}

}  // namespace cocos2d
