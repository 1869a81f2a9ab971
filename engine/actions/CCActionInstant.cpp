/*
 * Applies zero-length actions: a step goes straight to update(1), and update makes one change to
 * the target node or calls a selector on some other object. The effect sits in update rather than
 * in step because sequences and spawns drive their inner actions through update alone. The call
 * actions share a single update that goes through the virtual execute, so a variant changes the
 * call by overriding execute. The objects those calls need are kept retained from init until the
 * destructor, and a copy is set up through the same init, so it holds references of its own.
 */
#include "actions/CCActionInstant.h"

#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace cocos2d {

// dt is ignored, as there is no time to spread the effect over; 1 tells update that the action is
// at its end.
void CCActionInstant::step(float) {
    update(1);
}

void CCActionInstant::update(float) {}

// Serves the types without an opposite, such as CCPlace and the call actions: their reverse is an
// equal copy, so a reversed sequence still contains them. For CCToggleVisibility this is a true
// reverse, since a second toggle undoes the first. copy() hands over a reference, which
// autorelease passes on to the pool.
CCFiniteTimeAction* CCActionInstant::reverse() {
    return static_cast<CCFiniteTimeAction*>(copy()->autorelease());
}

CCObject* CCActionInstant::copyWithZone(CCZone*) {
    CCActionInstant* copy = new CCActionInstant();
    copyBaseInto(copy);
    return copy;
}

CCShow* CCShow::create() {
    return ccAutoreleaseIfInit(new CCShow(), true);
}

void CCShow::update(float) {
    if (m_pTarget) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() {
    return CCHide::create();
}

CCObject* CCShow::copyWithZone(CCZone*) {
    CCShow* copy = new CCShow();
    copyBaseInto(copy);
    return copy;
}

CCHide* CCHide::create() {
    return ccAutoreleaseIfInit(new CCHide(), true);
}

void CCHide::update(float) {
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() {
    return CCShow::create();
}

CCObject* CCHide::copyWithZone(CCZone*) {
    CCHide* copy = new CCHide();
    copyBaseInto(copy);
    return copy;
}

CCToggleVisibility* CCToggleVisibility::create() {
    return ccAutoreleaseIfInit(new CCToggleVisibility(), true);
}

// Works from the visibility at the moment it runs, not at the moment the action was made.
void CCToggleVisibility::update(float) {
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

CCObject* CCToggleVisibility::copyWithZone(CCZone*) {
    CCToggleVisibility* copy = new CCToggleVisibility();
    copyBaseInto(copy);
    return copy;
}

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp) {
    CCRemoveSelf* a = new CCRemoveSelf();
    return ccAutoreleaseIfInit(a, a->init(isNeedCleanUp));
}

bool CCRemoveSelf::init(bool isNeedCleanUp) {
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

void CCRemoveSelf::update(float) {
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

// The former parent is not remembered, so a removal cannot be undone; the reverse removes again
// with the same cleanup flag. If the removal closed a sequence, it opens the reversed one.
CCFiniteTimeAction* CCRemoveSelf::reverse() {
    return create(m_bIsNeedCleanUp);
}

CCObject* CCRemoveSelf::copyWithZone(CCZone*) {
    CCRemoveSelf* copy = new CCRemoveSelf();
    copy->init(m_bIsNeedCleanUp);
    copyBaseInto(copy);
    return copy;
}

CCPlace* CCPlace::create(const CCPoint& pos) {
    CCPlace* a = new CCPlace();
    return ccAutoreleaseIfInit(a, a->initWithPosition(pos));
}

bool CCPlace::initWithPosition(const CCPoint& pos) {
    m_tPosition = pos;
    return true;
}

void CCPlace::update(float) {
    if (m_pTarget) m_pTarget->setPosition(m_tPosition);
}

CCObject* CCPlace::copyWithZone(CCZone*) {
    CCPlace* copy = new CCPlace();
    copy->initWithPosition(m_tPosition);
    copyBaseInto(copy);
    return copy;
}

// CCCallFunc family

CCCallFunc::~CCCallFunc() {
    CC_SAFE_RELEASE(m_pSelectorTarget);
}

// The init inherited by the variants takes the target alone, so the selector is stored separately
// here; copyWithZone follows the same two steps.
CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector) {
    CCCallFunc* a = new CCCallFunc();
    bool ok = a->initWithTarget(pSelectorTarget);
    a->m_pCallFunc = selector;
    return ccAutoreleaseIfInit(a, ok);
}

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget) {
    setTargetCallback(pSelectorTarget);
    return true;
}

void CCCallFunc::setTargetCallback(CCObject* sel) {
    ccSetRetained(m_pSelectorTarget, sel);
}

// The variants inherit this update, and the virtual call picks the execute with their own argument
// list.
void CCCallFunc::update(float) {
    execute();
}

void CCCallFunc::execute() {
    // Locals: GCC's vptr check misreads a member-pointer call on a base-class member.
    CCObject* target = m_pSelectorTarget;
    SEL_CallFunc selector = m_pCallFunc;
    if (target && selector) (target->*selector)();
}

CCObject* CCCallFunc::copyWithZone(CCZone*) {
    CCCallFunc* copy = new CCCallFunc();
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    copyBaseInto(copy);
    return copy;
}

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* a = new CCCallFuncN();
    return ccAutoreleaseIfInit(a, a->initWithTarget(pSelectorTarget, selector));
}

// The selector goes into the field of its own signature. m_pCallFunc stays null, so this class
// must override execute for the call to happen.
bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncN = selector;
    return true;
}

// The node passed is the one the action runs on, which may differ from the object whose selector
// is called.
void CCCallFuncN::execute() {
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncN selector = m_pCallFuncN;
    CCNode* node = m_pTarget;
    if (target && selector) (target->*selector)(node);
}

CCObject* CCCallFuncN::copyWithZone(CCZone*) {
    CCCallFuncN* copy = new CCCallFuncN();
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    copyBaseInto(copy);
    return copy;
}

CCCallFuncND* CCCallFuncND::create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d) {
    CCCallFuncND* a = new CCCallFuncND();
    return ccAutoreleaseIfInit(a, a->initWithTarget(pSelectorTarget, selector, d));
}

// d is stored as a bare pointer, neither retained nor freed. Copies share it, so the caller must
// keep the data alive until the last action holding it has run.
bool CCCallFuncND::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d) {
    CCCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncND = selector;
    m_pData = d;
    return true;
}

void CCCallFuncND::execute() {
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncND selector = m_pCallFuncND;
    CCNode* node = m_pTarget;
    void* data = m_pData;
    if (target && selector) (target->*selector)(node, data);
}

CCObject* CCCallFuncND::copyWithZone(CCZone*) {
    CCCallFuncND* copy = new CCCallFuncND();
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
    copyBaseInto(copy);
    return copy;
}

CCCallFuncO::~CCCallFuncO() {
    CC_SAFE_RELEASE(m_pObject);
}

CCCallFuncO* CCCallFuncO::create(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject) {
    CCCallFuncO* a = new CCCallFuncO();
    return ccAutoreleaseIfInit(a, a->initWithTarget(pSelectorTarget, selector, pObject));
}

bool CCCallFuncO::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject) {
    CCCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncO = selector;
    setObject(pObject);
    return true;
}

void CCCallFuncO::setObject(CCObject* pObj) {
    ccSetRetained(m_pObject, pObj);
}

// Only the target and the selector are required; a null object is passed on to the selector as it
// is.
void CCCallFuncO::execute() {
    CCObject* target = m_pSelectorTarget;
    SEL_CallFuncO selector = m_pCallFuncO;
    CCObject* object = m_pObject;
    if (target && selector) (target->*selector)(object);
}

CCObject* CCCallFuncO::copyWithZone(CCZone*) {
    CCCallFuncO* copy = new CCCallFuncO();
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    copyBaseInto(copy);
    return copy;
}

}  // namespace cocos2d
