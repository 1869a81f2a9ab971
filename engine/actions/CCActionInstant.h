#pragma once
// Actions with no duration: their one step applies them at once and they are done. Run on
// their own they take effect in the action manager's next update; inside a sequence they
// take effect when the sequence reaches them.
#include "actions/CCAction.h"

namespace cocos2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    bool isDone() override { return true; }
    void step(float dt) override;
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* create();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class CCRemoveSelf : public CCActionInstant {
public:
    static CCRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    bool m_bIsNeedCleanUp = true;
};

// Sets the target's position.
class CCPlace : public CCActionInstant {
public:
    static CCPlace* create(const CCPoint& pos);
    bool initWithPosition(const CCPoint& pos);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_tPosition;
};

// Calls selectorTarget->selector(). The selector target is retained until the action goes.
class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    virtual bool initWithTarget(CCObject* pSelectorTarget);
    void update(float time) override;
    virtual void execute();
    CCObject* copyWithZone(CCZone* zone) override;

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* sel);

protected:
    CCObject* m_pSelectorTarget = nullptr;  // retained
    SEL_CallFunc m_pCallFunc = nullptr;
    SEL_CallFuncN m_pCallFuncN = nullptr;
    SEL_CallFuncND m_pCallFuncND = nullptr;
    SEL_CallFuncO m_pCallFuncO = nullptr;
};

// Calls selectorTarget->selector(node) with the node the action runs on.
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    void execute() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

// Calls selectorTarget->selector(node, data); the data pointer is passed through untouched.
class CCCallFuncND : public CCCallFuncN {
public:
    static CCCallFuncND* create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);
    void execute() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    void* m_pData = nullptr;
};

// Calls selectorTarget->selector(object); the object is retained until the action goes.
class CCCallFuncO : public CCCallFunc {
public:
    ~CCCallFuncO() override;
    static CCCallFuncO* create(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);
    void execute() override;
    CCObject* copyWithZone(CCZone* zone) override;

    CCObject* getObject() const { return m_pObject; }
    void setObject(CCObject* pObj);

protected:
    CCObject* m_pObject = nullptr;  // retained
};

}  // namespace cocos2d
