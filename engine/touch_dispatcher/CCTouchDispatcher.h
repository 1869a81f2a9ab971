#pragma once
// Routes touches to handlers. Targeted handlers are served first, in ascending priority
// (lower first); among equal priorities the one registered last is served first, as the
// engine does, so a layer that enters later sits on top. For a new touch each targeted
// handler's ccTouchBegan is asked in turn; a handler that claims it gets its moved and
// ended calls, and a claiming handler that swallows stops the touch from reaching any later
// handler. Standard handlers then get the touches nobody swallowed.
//
// Windows: the children of a node named a window host (addWindowHost) are windows, and a
// handler whose node lies inside a window belongs to the nearest one. For every touch event
// the handlers of windows are served window by window, the window drawn topmost first (the
// draw order of z-order and arrival), each window's handlers by priority; a hidden window comes
// after every shown one, and a raised window (an alert the player must be able to answer)
// comes before every other. They take the places in the serving order that window handlers held,
// so handlers in no window keep theirs. So a control of a window drawn below never takes a
// touch that a window above it claims, whatever their priorities.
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
class CCNode;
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

    // Window hosts, borrowed: a host takes itself off before it goes. Adding one twice adds it once.
    void addWindowHost(CCNode* host);
    void removeWindowHost(CCNode* host);
    // A raised window is served before every other, whatever the draw order. Borrowed: the
    // window lowers itself before it goes.
    void setWindowRaised(CCNode* window, bool raised);
    // The window that the node lies in (the node itself when it is one); null for none.
    CCNode* windowOf(CCNode* node) const;

    // Whether the delegate is registered, and with what (tests and diagnostics).
    bool isRegistered(CCTouchDelegate* pDelegate) const;
    int priorityOf(CCTouchDelegate* pDelegate) const;
    // Targeted delegates in serving order, windows as they stand now.
    std::vector<CCTouchDelegate*> targetedDelegatesInOrder() const;
    // The targeted delegates that claimed the last touch to begin, in the order they were asked
    // (tests and diagnostics: compare them, never call them; they may have gone since).
    const std::vector<CCTouchDelegate*>& lastClaimants() const { return m_lastClaimants; }

    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);
    void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

private:
    struct Handler;
    void insertHandler(std::vector<std::shared_ptr<Handler>>& list, const std::shared_ptr<Handler>& handler);
    std::shared_ptr<Handler> find(CCTouchDelegate* delegate) const;
    // The targeted handlers in serving order: by priority, windows reordered among their places.
    std::vector<std::shared_ptr<Handler>> servingOrder() const;

    std::vector<std::shared_ptr<Handler>> m_targeted;
    std::vector<std::shared_ptr<Handler>> m_standard;
    bool m_bDispatchEvents = true;
    std::vector<CCNode*> m_windowHosts;             // borrowed
    std::vector<CCNode*> m_raisedWindows;           // borrowed
    std::vector<CCTouchDelegate*> m_lastClaimants;  // compared only, never called
};

}  // namespace cocos2d
