#pragma once
// Shows part of a sprite as a progress indicator: a bar that grows from its midpoint along the
// bar change rate (1 on an axis: that axis grows; 0: it stays full), or a radial sweep
// clockwise from twelve o'clock around the midpoint. The percentage is kept in [0, 100].
// The sprite is retained but not a child; the timer takes its size. Anchored at the centre.
//
// Headless: getBarRect() gives the part of the sprite a bar shows; the dump shows type,
// percentage, midpoint, change rate and the sprite's frame.
#include <string>

#include "base_nodes/CCNodeRGBA.h"

namespace cocos2d {

class CCSprite;

typedef enum {
    kCCProgressTimerTypeRadial,
    kCCProgressTimerTypeBar,
} CCProgressTimerType;

class CCProgressTimer : public CCNodeRGBA {
public:
    CCProgressTimer();
    ~CCProgressTimer() override;

    // Autoreleased. A null sprite (a picture that failed to load) gives a timer that shows
    // nothing, so callers need no extra check.
    static CCProgressTimer* create(CCSprite* sp);
    bool initWithSprite(CCSprite* sp);

    std::string describe() override;

    CCProgressTimerType getType() const { return m_eType; }
    void setType(CCProgressTimerType type) { m_eType = type; }
    float getPercentage() const { return m_fPercentage; }
    void setPercentage(float fPercentage);
    CCSprite* getSprite() const { return m_pSprite; }
    void setSprite(CCSprite* pSprite);
    bool isReverseDirection() const { return m_bReverseDirection; }
    void setReverseDirection(bool value) { m_bReverseDirection = value; }
    void setReverseProgress(bool reverse) { m_bReverseDirection = reverse; }
    // Each coordinate clamped to [0, 1].
    void setMidpoint(const CCPoint& point);
    const CCPoint& getMidpoint() const { return m_tMidpoint; }
    void setBarChangeRate(const CCPoint& rate) { m_tBarChangeRate = rate; }
    const CCPoint& getBarChangeRate() const { return m_tBarChangeRate; }

    // The part of the sprite a bar shows, in units of its size ((0,0,1,1) is all of it);
    // reverse bars show the rest. For radial timers the whole box.
    CCRect getBarRect() const;

    // Colour and opacity go to the sprite.
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;

protected:
    CCProgressTimerType m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0;
    CCSprite* m_pSprite = nullptr;  // retained
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    bool m_bReverseDirection = false;
};

}  // namespace cocos2d
