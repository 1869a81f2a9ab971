/*
 * Text macros for opening namespaces, releasing or deleting pointers, declaring accessors and
 * generating a create function. Arguments are pasted in as written and may be evaluated more than
 * once, so pass plain variables rather than expressions with side effects.
 */
#pragma once
// Namespace and memory helpers spelled as the engine spells them.

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d
#define NS_CC_EXT_BEGIN namespace cocos2d { namespace extension {
#define NS_CC_EXT_END } }
#define USING_NS_CC_EXT using namespace cocos2d::extension

// The do/while (0) makes the two statements act as one, so the macro can follow an unbraced if.
// Clearing p makes a second use harmless.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
// Leaves p unchanged, so it suits a pointer that is about to be overwritten or destroyed.
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// Has no do/while (0) wrapper, because break would then leave the wrapper instead of the caller's
// loop.
#define CC_BREAK_IF(cond) if (cond) break

// Getter/setter declarations used by engine and client classes.
#define CC_SYNTHESIZE(varType, varName, funName)                 \
protected:                                                       \
    varType varName;                                             \
public:                                                          \
    virtual varType get##funName(void) const { return varName; } \
    virtual void set##funName(varType var) { varName = var; }

#define CC_SYNTHESIZE_READONLY(varType, varName, funName) \
protected:                                                \
    varType varName;                                      \
public:                                                   \
    virtual varType get##funName(void) const { return varName; }

// Only declares the accessors; the class has to define both. Members written after it are public.
#define CC_PROPERTY(varType, varName, funName) \
protected:                                     \
    varType varName;                           \
public:                                        \
    virtual varType get##funName(void);        \
    virtual void set##funName(varType var);

// A failed init deletes the object directly, since nothing has been handed to the autorelease pool
// yet.
#define CREATE_FUNC(__TYPE__)                   \
    static __TYPE__* create() {                 \
        __TYPE__* pRet = new __TYPE__();        \
        if (pRet && pRet->init()) {             \
            pRet->autorelease();                \
            return pRet;                        \
        }                                       \
        delete pRet;                            \
        return nullptr;                         \
    }
