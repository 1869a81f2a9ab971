#pragma once
// Routes touches to handlers. Targeted handlers are served first, in ascending priority
// (lower first); among equal priorities the one registered last is served first, as the
// engine does, so a layer that enters later sits on top. For a new touch each targeted
// handler's ccTouchBegan is asked in turn; a handler that claims it gets its moved and
// ended calls, and a claiming handler that swallows stops the touch from reaching any later
// handler. Standard handlers then get the touches nobody swallowed.
//
// Registering or removing a handler from inside a touch callback is safe: a removed handler
// gets no further calls, and an added one is served from the next touch event on. Handlers
// retain their delegate when it is an engine object.
#include <memory>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCSet;
class CCEvent;
class CCTouchDelegate;

enum {
    CCTOUCHBEGAN,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,
    ccTouchMax,
};

// Where the window delivers touches (the dispatcher, in the engine).
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    bool init();

    // Whether touches are delivered at all.
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    // A delegate already registered (of either kind) is not added twice.
    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();
    // Moves a registered delegate to a new priority (ahead of others of that priority, as a
    // new registration would be).
    void setPriority(int nPriority, CCTouchDelegate* pDelegate);

    // Whether the delegate is registered, and with what (tests and diagnostics).
    bool isRegistered(CCTouchDelegate* pDelegate) const;
    int priorityOf(CCTouchDelegate* pDelegate) const;
    // Targeted delegates in serving order.
    std::vector<CCTouchDelegate*> targetedDelegatesInOrder() const;
    // Whether a targeted handler holds a touch it claimed that has not yet ended or been
    // cancelled.
    bool hasTouchesInProgress() const;

    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);
    void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

private:
    struct Handler;
    void insertHandler(std::vector<std::shared_ptr<Handler>>& list, const std::shared_ptr<Handler>& handler);
    std::shared_ptr<Handler> find(CCTouchDelegate* delegate) const;

    std::vector<std::shared_ptr<Handler>> m_targeted;
    std::vector<std::shared_ptr<Handler>> m_standard;
    bool m_bDispatchEvents = true;
};

}  // namespace cocos2d
