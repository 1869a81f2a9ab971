/*
 * Keeps two lists of handlers sorted by priority and sends a set of touches through them in two
 * passes. A handler wraps one delegate and, for a targeted one, the touches it has claimed, so
 * later phases reach it through that list instead of asking again. The four phase methods all lead
 * to touches(), which walks copies of both lists, lets targeted handlers take touches out of a
 * working set, then hands what is left to the standard ones. Unregistering marks a handler as well
 * as erasing it, since a running dispatch may still hold it in its copies.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>

#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cocos2d {

struct CCTouchDispatcher::Handler {
    // The dynamic_cast finds the engine object behind the delegate interface, if there is one. A
    // delegate without one is kept as a bare pointer, so it must be removed here before it is
    // destroyed.
    Handler(CCTouchDelegate* d, int p, bool s, bool t)
        : delegate(d), object(dynamic_cast<CCObject*>(d)), priority(p), swallows(s), targeted(t) {
        if (object) object->retain();
    }
    // Touches can still be claimed here, for instance when the delegate is removed between a
    // touch's began and ended.
    ~Handler() {
        for (CCTouch* touch : claimed) touch->release();
        // Released when the last dispatch that saw the handler has finished with it.
        if (object) object->release();
    }
    // A copy would release the same touches and delegate a second time.
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    bool claims(CCTouch* touch) const {
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    }
    void claim(CCTouch* touch) {
        // One entry and one retain per touch, so that the single release in unclaim balances it.
        if (claims(touch)) return;
        touch->retain();
        claimed.push_back(touch);
    }
    void unclaim(CCTouch* touch) {
        auto it = std::find(claimed.begin(), claimed.end(), touch);
        if (it == claimed.end()) return;
        claimed.erase(it);
        touch->release();
    }

    CCTouchDelegate* delegate;
    CCObject* object;  // the delegate as an engine object, retained; null for plain delegates
    int priority;
    bool swallows;
    bool targeted;
    // Set when the delegate is unregistered; touches() tests it before each call.
    bool removed = false;
    std::vector<CCTouch*> claimed;  // retained
};

CCTouchDispatcher::CCTouchDispatcher() = default;

CCTouchDispatcher::~CCTouchDispatcher() {
    removeAllDelegates();
}

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    return true;
}

// Compares pointers across both lists. The add methods call this first, so a delegate sits in at
// most one list.
std::shared_ptr<CCTouchDispatcher::Handler> CCTouchDispatcher::find(CCTouchDelegate* delegate) const {
    for (auto* list : {&m_targeted, &m_standard}) {
        for (const auto& h : *list) {
            if (h->delegate == delegate) return h;
        }
    }
    return nullptr;
}

void CCTouchDispatcher::insertHandler(std::vector<std::shared_ptr<Handler>>& list,
                                      const std::shared_ptr<Handler>& handler) {
    // Before every handler of the same or a higher priority number.
    auto pos = std::lower_bound(list.begin(), list.end(), handler->priority,
                                [](const std::shared_ptr<Handler>& h, int p) { return h->priority < p; });
    // With priorities -1, 0, 0, 5 a new 0 goes to index 1, ahead of both older zeros. The binary
    // search needs the list to be sorted already.
    list.insert(pos, handler);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    if (!pDelegate) return;
    if (find(pDelegate)) {
        CCLog("CCTouchDispatcher: delegate already registered; not added again");
        return;
    }
    insertHandler(m_standard, std::make_shared<Handler>(pDelegate, nPriority, false, false));
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                            bool bSwallowsTouches) {
    if (!pDelegate) return;
    if (find(pDelegate)) {
        CCLog("CCTouchDispatcher: delegate already registered; not added again");
        return;
    }
    insertHandler(m_targeted, std::make_shared<Handler>(pDelegate, nPriority, bSwallowsTouches, true));
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate) {
    if (!pDelegate) return;
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->delegate != pDelegate) continue;
            (*it)->removed = true;
            // The return must follow at once, as the erase invalidates the iterator.
            list->erase(it);
            return;
        }
    }
}

void CCTouchDispatcher::removeAllDelegates() {
    // Holds the handlers until both lists are empty: dropping a last reference can destroy a
    // delegate, whose destructor may call back into this dispatcher.
    std::vector<std::shared_ptr<Handler>> gone;
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto& h : *list) {
            h->removed = true;
            gone.push_back(h);
        }
        list->clear();
    }
}

void CCTouchDispatcher::setPriority(int nPriority, CCTouchDelegate* pDelegate) {
    std::shared_ptr<Handler> handler = find(pDelegate);
    if (!handler) {
        CCLog("CCTouchDispatcher::setPriority: delegate not registered");
        return;
    }
    if (handler->priority == nPriority) return;
    auto& list = handler->targeted ? m_targeted : m_standard;
    // Taken out before the number changes, because a new number in the old place would break the
    // sorting that insertHandler relies on. The local shared_ptr keeps the handler and its claimed
    // touches alive meanwhile.
    list.erase(std::find(list.begin(), list.end(), handler));
    handler->priority = nPriority;
    insertHandler(list, handler);
}

bool CCTouchDispatcher::isRegistered(CCTouchDelegate* pDelegate) const {
    return find(pDelegate) != nullptr;
}

// Gives 0 for an unregistered delegate too; isRegistered tells the two cases apart.
int CCTouchDispatcher::priorityOf(CCTouchDelegate* pDelegate) const {
    std::shared_ptr<Handler> handler = find(pDelegate);
    return handler ? handler->priority : 0;
}

std::vector<CCTouchDelegate*> CCTouchDispatcher::targetedDelegatesInOrder() const {
    std::vector<CCTouchDelegate*> out;
    for (const auto& h : m_targeted) out.push_back(h->delegate);
    return out;
}

bool CCTouchDispatcher::hasTouchesInProgress() const {
    for (const auto& h : m_targeted)
        if (!h->removed && !h->claimed.empty()) return true;
    return false;
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
    if (!m_bDispatchEvents || !pTouches || uIndex >= ccTouchMax) return;
    // Copies: handlers may come and go inside the callbacks; the copies keep the removed
    // ones (and their delegates) alive until this dispatch is over.
    std::vector<std::shared_ptr<Handler>> targeted = m_targeted;
    std::vector<std::shared_ptr<Handler>> standard = m_standard;
    CCSet* remaining = pTouches->mutableCopy();
    // The loop runs over its own list, with each touch retained, because a callback may alter the
    // caller's set or drop another reference to a touch.
    std::vector<CCObject*> touchList(pTouches->begin(), pTouches->end());
    for (CCObject* o : touchList) o->retain();

    for (CCObject* o : touchList) {
        CCTouch* touch = static_cast<CCTouch*>(o);
        for (const auto& handler : targeted) {
            if (handler->removed) continue;
            bool claimed = false;
            if (uIndex == CCTOUCHBEGAN) {
                claimed = handler->delegate->ccTouchBegan(touch, pEvent);
                // A handler removed inside its own ccTouchBegan records no claim, yet its true
                // answer still counts for swallowing below.
                if (claimed && !handler->removed) handler->claim(touch);
            } else if (handler->claims(touch)) {
                claimed = true;
                switch (uIndex) {
                    case CCTOUCHMOVED:
                        handler->delegate->ccTouchMoved(touch, pEvent);
                        break;
                    case CCTOUCHENDED:
                        // Unclaimed before the callback, so hasTouchesInProgress, if asked from
                        // inside it, no longer counts this touch for the handler. touchList still
                        // keeps the touch alive.
                        handler->unclaim(touch);
                        handler->delegate->ccTouchEnded(touch, pEvent);
                        break;
                    case CCTOUCHCANCELLED:
                        handler->unclaim(touch);
                        handler->delegate->ccTouchCancelled(touch, pEvent);
                        break;
                    default:
                        break;
                }
            }
            // If handlers of priority 0 (swallowing) and 1 both want a new touch, 0 claims it, the
            // loop breaks and 1 is not asked. Moved, ended and cancelled touches pass here too, so
            // standard handlers miss a swallowed touch in those phases as well.
            if (claimed && handler->swallows) {
                remaining->removeObject(touch);
                break;
            }
        }
    }

    // Standard handlers get the remaining touches together in one call, and no call when all were
    // swallowed.
    if (remaining->count() > 0) {
        for (const auto& handler : standard) {
            if (handler->removed) continue;
            switch (uIndex) {
                case CCTOUCHBEGAN:
                    handler->delegate->ccTouchesBegan(remaining, pEvent);
                    break;
                case CCTOUCHMOVED:
                    handler->delegate->ccTouchesMoved(remaining, pEvent);
                    break;
                case CCTOUCHENDED:
                    handler->delegate->ccTouchesEnded(remaining, pEvent);
                    break;
                case CCTOUCHCANCELLED:
                    handler->delegate->ccTouchesCancelled(remaining, pEvent);
                    break;
                default:
                    break;
            }
        }
    }
    remaining->release();
    for (CCObject* o : touchList) o->release();
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent) {
    this->touches(touches, pEvent, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent) {
    this->touches(touches, pEvent, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent) {
    this->touches(touches, pEvent, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent) {
    this->touches(touches, pEvent, CCTOUCHCANCELLED);
}

}  // namespace cocos2d
