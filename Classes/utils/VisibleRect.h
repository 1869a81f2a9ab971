#pragma once
// The window size, cached on first use: the GL view's visible rectangle and the director's
// window size are read once (when the cached visible size is still zero) and never again.
#include "cocoa/CCGeometry.h"

class VisibleRect {
public:
    // Fills the cache unless it holds a visible size already.
    static void lazyInit();
    // The cached window size.
    static cocos2d::CCSize getWinSize();
    // The cached visible origin and size of the GL view.
    static cocos2d::CCRect getVisibleRect();
    // Empties the cache; for tests that change the window.
    static void resetForTesting();

private:
    static cocos2d::CCRect s_visibleRect;
    static cocos2d::CCSize _sSize;
};
