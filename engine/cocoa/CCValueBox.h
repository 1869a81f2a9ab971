#pragma once
// An engine object holding one plain value: CCBool, CCInteger, CCFloat and CCDouble are this
// box around their own type. Self is the holding class, so create and copy hand back that class.
#include "cocoa/CCObject.h"

namespace cocos2d {

template <typename Self, typename T>
class CCValueBox : public CCObject {
public:
    explicit CCValueBox(T v) : m_value(v) {}
    T getValue() const { return m_value; }
    static Self* create(T v) {
        Self* p = new Self(v);
        p->autorelease();
        return p;
    }
    CCObject* copyWithZone(CCZone*) override { return new Self(m_value); }

private:
    T m_value;
};

}  // namespace cocos2d
