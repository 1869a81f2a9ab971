/*
 * Keeps the state of a progress display and works out which part of the sprite a bar shows.
 * Setters store that state, clamping the percentage and midpoint, and getBarRect() derives the
 * rectangle from it on each call. The sprite is held outside the child list, so its size, colour
 * and opacity are passed along by hand.
 */
#include "misc_nodes/CCProgressTimer.h"

#include <algorithm>
#include <cstdio>

#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSprite.h"

namespace cocos2d {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

}  // namespace

CCProgressTimer::CCProgressTimer() = default;

CCProgressTimer::~CCProgressTimer() {
    CC_SAFE_RELEASE(m_pSprite);
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sp) {
    CCProgressTimer* timer = new CCProgressTimer();
    if (timer->initWithSprite(sp)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool CCProgressTimer::initWithSprite(CCSprite* sp) {
    if (!CCNodeRGBA::init()) return false;
    m_fPercentage = 0;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    m_tMidpoint = CCPoint(0.5f, 0.5f);
    m_tBarChangeRate = CCPoint(1, 1);
    // With a null sprite this returns at once, and the timer keeps the size the node's init gave
    // it.
    setSprite(sp);
    return true;
}

std::string CCProgressTimer::describe() {
    char buf[200];
    std::snprintf(buf, sizeof buf, " type=%s percentage=%g midpoint=(%g,%g) rate=(%g,%g)%s",
                  m_eType == kCCProgressTimerTypeBar ? "bar" : "radial", m_fPercentage, m_tMidpoint.x,
                  m_tMidpoint.y, m_tBarChangeRate.x, m_tBarChangeRate.y,
                  m_bReverseDirection ? " reverse" : "");
    std::string out = CCNodeRGBA::describe() + buf;
    if (!m_pSprite) {
        out += " sprite=none";
    } else if (!m_pSprite->getDisplayFrameName().empty()) {
        out += " sprite=" + m_pSprite->getDisplayFrameName();
    }
    return out;
}

void CCProgressTimer::setPercentage(float fPercentage) {
    // NaN becomes 0, since std::max returns its first argument when the comparison is false.
    m_fPercentage = std::min(100.0f, std::max(0.0f, fPercentage));
}

void CCProgressTimer::setSprite(CCSprite* pSprite) {
    if (pSprite == m_pSprite) return;
    // Retain before release, so the new sprite survives if the old one held the last reference to
    // it.
    CC_SAFE_RETAIN(pSprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = pSprite;
    setContentSize(m_pSprite ? m_pSprite->getContentSize() : CCSizeZero);
}

void CCProgressTimer::setMidpoint(const CCPoint& point) {
    m_tMidpoint = CCPoint(clamp01(point.x), clamp01(point.y));
}

// At 25 percent with rate (1, 0), w is 0.25 and h is 1. Midpoint x = 0 gives x = 0, so the bar
// grows rightwards; 0.5 gives 0.375, growing both ways; 1 gives 0.875, cut to 0.75, growing
// leftwards. The rates are used as given and need to lie in [0, 1]. The reverse flag is not
// applied here.
CCRect CCProgressTimer::getBarRect() const {
    if (m_eType != kCCProgressTimerTypeBar) return CCRect(0, 0, 1, 1);
    float alpha = m_fPercentage / 100.0f;
    // The shown extent on each axis: all of it where the rate is 0, alpha of it where it is 1.
    float w = (1.0f - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x;
    float h = (1.0f - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y;
    // Centred on the midpoint, pushed back inside the box.
    float x = std::min(1.0f - w, std::max(0.0f, m_tMidpoint.x - w / 2));
    // On an axis with rate 0 the extent is 1, so the start is forced to 0 whatever the midpoint.
    float y = std::min(1.0f - h, std::max(0.0f, m_tMidpoint.y - h / 2));
    return CCRect(x, y, w, h);
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    if (m_pSprite) m_pSprite->setColor(color);
}

void CCProgressTimer::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    if (m_pSprite) m_pSprite->setOpacity(opacity);
}

}  // namespace cocos2d
