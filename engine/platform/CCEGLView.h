#pragma once
// The window, headless. Its frame size (in pixels) is whatever the embedder sets; the
// design resolution and its policy decide how design units map to it, which part of the
// design space is visible, and where touches land.
//
// Policies: exact fit stretches both axes; no border fills the frame and crops; show all
// keeps the whole design area visible with borders; fixed height keeps the design height and
// widens (or narrows) the design width to the frame's aspect; fixed width likewise for the
// height.
#include <map>

#include "cocoa/CCGeometry.h"

namespace cocos2d {

class EGLTouchDelegate;
class CCTouch;

enum ResolutionPolicy {
    kResolutionExactFit = 0,
    kResolutionNoBorder = 1,
    kResolutionShowAll = 2,
    kResolutionFixedHeight = 3,
    kResolutionFixedWidth = 4,
    kResolutionUnKnown,
};

class CCEGLView {
public:
    static CCEGLView* sharedOpenGLView();

    // The default frame is 960 x 640.
    const CCSize& getFrameSize() const { return m_obScreenSize; }
    // A new frame keeps the design resolution and policy and recomputes the mapping.
    void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
    // The part of the design space on screen: the whole design area unless the policy crops.
    CCSize getVisibleSize() const;
    CCPoint getVisibleOrigin() const;
    // Frame pixels covered by the design area.
    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }

    bool isOpenGLReady() { return true; }
    void end() {}
    void swapBuffers() {}
    void setIMEKeyboardState(bool bOpen) { m_bIMEKeyboardOpen = bOpen; }
    bool isIMEKeyboardOpen() const { return m_bIMEKeyboardOpen; }

    void setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }
    // Touches in frame pixels (origin at the top-left), as the platform reports them; ids
    // are the platform's and may be any value.
    void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);
    // Ends every touch still down, as cancelled (when a scene goes away under the finger).
    void cancelAllTouches();

    // Where a design-space UI point (origin top-left) lies in frame pixels, the inverse of
    // the touch mapping (the test driver injects touches with it).
    CCPoint designToFrame(const CCPoint& uiPoint) const;

private:
    CCEGLView();
    void updateMapping();
    void finishTouches(int num, int ids[], float xs[], float ys[], bool cancelled);

    EGLTouchDelegate* m_pDelegate = nullptr;  // borrowed: the director's dispatcher
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCSize m_obRequestedDesignSize;
    CCRect m_obViewPortRect;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
    bool m_bIMEKeyboardOpen = false;
    std::map<int, CCTouch*> m_touches;  // retained, by platform id
    int m_nextTouchId = 0;
};

}  // namespace cocos2d
