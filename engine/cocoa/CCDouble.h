#pragma once
// An engine object holding one double.
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    double getValue() const { return m_dValue; }
    static CCDouble* create(double v) {
        CCDouble* p = new CCDouble(v);
        p->autorelease();
        return p;
    }
    CCObject* copyWithZone(CCZone*) override { return new CCDouble(m_dValue); }

private:
    double m_dValue;
};

}  // namespace cocos2d
