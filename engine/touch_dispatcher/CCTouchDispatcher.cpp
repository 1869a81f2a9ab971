#include "touch_dispatcher/CCTouchDispatcher.h"

#include <algorithm>
#include <utility>

#include "base_nodes/CCNode.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace cocos2d {

struct CCTouchDispatcher::Handler {
    Handler(CCTouchDelegate* d, int p, bool s, bool t)
        : delegate(d), object(dynamic_cast<CCObject*>(d)), priority(p), swallows(s), targeted(t) {
        if (object) object->retain();
    }
    ~Handler() {
        for (CCTouch* touch : claimed) touch->release();
        // Released when the last dispatch that saw the handler has finished with it.
        if (object) object->release();
    }
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    bool claims(CCTouch* touch) const {
        return std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    }
    void claim(CCTouch* touch) {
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
    bool removed = false;
    std::vector<CCTouch*> claimed;  // retained
};

namespace {

bool shown(const CCNode* node) {
    for (const CCNode* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The node's place in the draw order: (z-order, arrival) of each node from the topmost
// ancestor down to it. Of two places, the greater is drawn later, that is above; a node is
// drawn after (above) its ancestors.
std::vector<std::pair<int, unsigned>> drawPlace(const CCNode* node) {
    std::vector<std::pair<int, unsigned>> place;
    for (const CCNode* n = node; n; n = n->getParent())
        place.emplace_back(n->getZOrder(), n->getOrderOfArrival());
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

CCTouchDispatcher::CCTouchDispatcher() = default;

CCTouchDispatcher::~CCTouchDispatcher() {
    removeAllDelegates();
}

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    return true;
}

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
            list->erase(it);
            return;
        }
    }
}

void CCTouchDispatcher::removeAllDelegates() {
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
    list.erase(std::find(list.begin(), list.end(), handler));
    handler->priority = nPriority;
    insertHandler(list, handler);
}

void CCTouchDispatcher::addWindowHost(CCNode* host) {
    if (host && std::find(m_windowHosts.begin(), m_windowHosts.end(), host) == m_windowHosts.end())
        m_windowHosts.push_back(host);
}

void CCTouchDispatcher::removeWindowHost(CCNode* host) {
    m_windowHosts.erase(std::remove(m_windowHosts.begin(), m_windowHosts.end(), host), m_windowHosts.end());
}

void CCTouchDispatcher::setWindowRaised(CCNode* window, bool raised) {
    m_raisedWindows.erase(std::remove(m_raisedWindows.begin(), m_raisedWindows.end(), window),
                          m_raisedWindows.end());
    if (raised && window) m_raisedWindows.push_back(window);
}

CCNode* CCTouchDispatcher::windowOf(CCNode* node) const {
    if (m_windowHosts.empty()) return nullptr;
    for (CCNode* n = node; n; n = n->getParent()) {
        CCNode* parent = n->getParent();
        if (parent && std::find(m_windowHosts.begin(), m_windowHosts.end(), parent) != m_windowHosts.end())
            return n;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CCTouchDispatcher::Handler>> CCTouchDispatcher::servingOrder() const {
    std::vector<std::shared_ptr<Handler>> order = m_targeted;
    if (m_windowHosts.empty()) return order;
    struct Windowed {
        std::shared_ptr<Handler> handler;
        CCNode* window;
        bool shown;
        bool raised;
        std::vector<std::pair<int, unsigned>> place;
    };
    std::vector<std::size_t> slots;
    std::vector<Windowed> windowed;
    for (std::size_t i = 0; i < order.size(); ++i) {
        CCNode* window = windowOf(dynamic_cast<CCNode*>(order[i]->delegate));
        if (!window) continue;
        slots.push_back(i);
        const bool raised =
            std::find(m_raisedWindows.begin(), m_raisedWindows.end(), window) != m_raisedWindows.end();
        windowed.push_back({order[i], window, shown(window), raised, drawPlace(window)});
    }
    // Stable: the handlers of one window keep their priority order.
    std::stable_sort(windowed.begin(), windowed.end(), [](const Windowed& a, const Windowed& b) {
        if (a.window == b.window) return false;
        if (a.shown != b.shown) return a.shown;
        if (a.raised != b.raised) return a.raised;
        return a.place > b.place;
    });
    for (std::size_t i = 0; i < slots.size(); ++i) order[slots[i]] = windowed[i].handler;
    return order;
}

bool CCTouchDispatcher::isRegistered(CCTouchDelegate* pDelegate) const {
    return find(pDelegate) != nullptr;
}

int CCTouchDispatcher::priorityOf(CCTouchDelegate* pDelegate) const {
    std::shared_ptr<Handler> handler = find(pDelegate);
    return handler ? handler->priority : 0;
}

std::vector<CCTouchDelegate*> CCTouchDispatcher::targetedDelegatesInOrder() const {
    std::vector<CCTouchDelegate*> out;
    for (const auto& h : servingOrder()) out.push_back(h->delegate);
    return out;
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
    if (!m_bDispatchEvents || !pTouches || uIndex >= ccTouchMax) return;
    // Copies: handlers may come and go inside the callbacks; the copies keep the removed
    // ones (and their delegates) alive until this dispatch is over.
    std::vector<std::shared_ptr<Handler>> targeted = servingOrder();
    std::vector<std::shared_ptr<Handler>> standard = m_standard;
    if (uIndex == CCTOUCHBEGAN) m_lastClaimants.clear();
    CCSet* remaining = pTouches->mutableCopy();
    std::vector<CCObject*> touchList(pTouches->begin(), pTouches->end());
    for (CCObject* o : touchList) o->retain();

    for (CCObject* o : touchList) {
        CCTouch* touch = static_cast<CCTouch*>(o);
        for (const auto& handler : targeted) {
            if (handler->removed) continue;
            bool claimed = false;
            if (uIndex == CCTOUCHBEGAN) {
                claimed = handler->delegate->ccTouchBegan(touch, pEvent);
                if (claimed) m_lastClaimants.push_back(handler->delegate);
                if (claimed && !handler->removed) handler->claim(touch);
            } else if (handler->claims(touch)) {
                claimed = true;
                switch (uIndex) {
                    case CCTOUCHMOVED:
                        handler->delegate->ccTouchMoved(touch, pEvent);
                        break;
                    case CCTOUCHENDED:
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
            if (claimed && handler->swallows) {
                remaining->removeObject(touch);
                break;
            }
        }
    }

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
