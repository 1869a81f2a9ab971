/*
 * Maps a design space onto a window frame in pixels and turns platform touches into engine touches
 * in design units. Frame size, requested design size and policy feed updateMapping, which derives
 * the scales, the effective design size and the viewport that the visible-area getters,
 * designToFrame and the touch handlers read. A touch is created on begin, found by platform id on
 * move, and dropped in finishTouches, which ending and cancelling share. The delegate gets one set
 * per call, and none when no touch qualified.
 */
#include "platform/CCEGLView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cocos2d {

CCEGLView* CCEGLView::sharedOpenGLView() {
    static CCEGLView* view = new CCEGLView();
    return view;
}

CCEGLView::CCEGLView() : m_obScreenSize(960, 640), m_obDesignResolutionSize(960, 640) {
    m_obViewPortRect = CCRect(0, 0, m_obScreenSize.width, m_obScreenSize.height);
}

void CCEGLView::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        CCLog("CCEGLView: frame size %gx%g refused", width, height);
        return;
    }
    m_obScreenSize = CCSize(width, height);
    // Until a policy is set, the design space is the frame itself and both scales stay 1.
    if (m_eResolutionPolicy == kResolutionUnKnown) {
        m_obDesignResolutionSize = m_obScreenSize;
        m_obViewPortRect = CCRect(0, 0, width, height);
    } else {
        updateMapping();
    }
}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    if (width <= 0 || height <= 0 || resolutionPolicy >= kResolutionUnKnown) {
        CCLog("CCEGLView: design resolution %gx%g (policy %d) refused", width, height, resolutionPolicy);
        return;
    }
    // Kept apart from the effective size because the fixed policies replace one axis; each new
    // frame must be computed from the request, not from an earlier result.
    m_obRequestedDesignSize = CCSize(width, height);
    m_eResolutionPolicy = resolutionPolicy;
    updateMapping();
}

void CCEGLView::updateMapping() {
    CCSize design = m_obRequestedDesignSize;
    m_fScaleX = m_obScreenSize.width / design.width;
    m_fScaleY = m_obScreenSize.height / design.height;
    switch (m_eResolutionPolicy) {
        case kResolutionNoBorder:
            // The larger ratio covers the frame: a 960 x 640 frame and a 480 x 480 design give 2
            // and 1.33, so 2 is used and the viewport is 960 x 960 with its origin at y = -160.
            m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
            break;
        case kResolutionShowAll:
            // With the same sizes, 1.33 gives a 640 x 640 viewport at x = 160, leaving borders
            // left and right.
            m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
            break;
        case kResolutionFixedHeight:
            m_fScaleX = m_fScaleY;
            // Rounding up gives whole design units that still span the frame: 1000 x 600 with
            // design height 400 has scale 1.5, so 666.7 becomes 667 and the viewport is 1000.5
            // wide.
            design.width = std::ceil(m_obScreenSize.width / m_fScaleX);
            break;
        case kResolutionFixedWidth:
            m_fScaleY = m_fScaleX;
            design.height = std::ceil(m_obScreenSize.height / m_fScaleY);
            break;
        // Exact fit keeps the two ratios separate.
        default:
            break;
    }
    m_obDesignResolutionSize = design;
    float viewPortW = design.width * m_fScaleX;
    float viewPortH = design.height * m_fScaleY;
    m_obViewPortRect = CCRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                              viewPortW, viewPortH);
    // Comes last, so the director finds the new mapping complete when it is told.
    CCDirector::sharedDirector()->onDesignResolutionChanged(this);
}

CCSize CCEGLView::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // The frame measured in design units: 960 x 640 at scale 2 shows 480 x 320.
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLView::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        // Half of what is cropped on each axis: (480 - 320) / 2 = 80, so the visible y range is 80
        // to 400.
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPointZero;
}

CCPoint CCEGLView::designToFrame(const CCPoint& uiPoint) const {
    return CCPoint(uiPoint.x * m_fScaleX + m_obViewPortRect.origin.x,
                   uiPoint.y * m_fScaleY + m_obViewPortRect.origin.y);
}

void CCEGLView::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = CCSet::create();
    for (int i = 0; i < num; ++i) {
        if (m_touches.count(ids[i])) {
            CCLog("CCEGLView: touch %d began twice; ignored", ids[i]);
            continue;
        }
        // The creation reference belongs to m_touches until finishTouches releases it.
        CCTouch* touch = new CCTouch();
        // Engine ids count up from 0 whatever the platform's ids are. The viewport origin is
        // subtracted before scaling, so a touch on a border lands outside the design area.
        touch->setTouchInfo(m_nextTouchId++, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        m_touches[ids[i]] = touch;
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesBegan(set, nullptr);
}

void CCEGLView::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    CCSet* set = CCSet::create();
    for (int i = 0; i < num; ++i) {
        auto it = m_touches.find(ids[i]);
        // An id that never began, or has already finished, is skipped.
        if (it == m_touches.end()) continue;
        it->second->setTouchInfo(it->second->getID(), (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                                 (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set->addObject(it->second);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesMoved(set, nullptr);
}

void CCEGLView::finishTouches(int num, int ids[], float xs[], float ys[], bool cancelled) {
    CCSet* set = CCSet::create();
    std::vector<CCTouch*> finished;
    for (int i = 0; i < num; ++i) {
        auto it = m_touches.find(ids[i]);
        if (it == m_touches.end()) continue;
        CCTouch* touch = it->second;
        touch->setTouchInfo(touch->getID(), (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set->addObject(touch);
        finished.push_back(touch);
        // Erased before the delegate runs, so a cancelAllTouches made from its callback cannot
        // finish the same touch twice.
        m_touches.erase(it);
    }
    if (set->count() > 0 && m_pDelegate) {
        if (cancelled) {
            m_pDelegate->touchesCancelled(set, nullptr);
        } else {
            m_pDelegate->touchesEnded(set, nullptr);
        }
    }
    // The map's references are given up only after the delegate has been called with the touches.
    for (CCTouch* touch : finished) touch->release();
    // Numbering restarts only when no touch is down, so a new id cannot match a live one.
    if (m_touches.empty()) m_nextTouchId = 0;
}

void CCEGLView::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    finishTouches(num, ids, xs, ys, false);
}

void CCEGLView::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    finishTouches(num, ids, xs, ys, true);
}

void CCEGLView::cancelAllTouches() {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    for (auto& kv : m_touches) {
        ids.push_back(kv.first);
        // finishTouches expects frame pixels, so the stored design position is mapped back and
        // each touch is cancelled where it last was.
        CCPoint frame = designToFrame(kv.second->getLocationInView());
        xs.push_back(frame.x);
        ys.push_back(frame.y);
    }
    // Works from the copied lists, because finishTouches erases entries from the map walked above.
    if (!ids.empty()) finishTouches(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data(), true);
}

}  // namespace cocos2d
