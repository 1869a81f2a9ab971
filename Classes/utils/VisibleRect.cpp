/*
 * Serves window geometry from two static fields, which either getter fills through lazyInit before
 * returning a copy.
 */
#include "VisibleRect.h"

#include "CCDirector.h"
#include "platform/CCEGLView.h"

using namespace cocos2d;

CCRect VisibleRect::s_visibleRect;
CCSize VisibleRect::_sSize;

void VisibleRect::lazyInit() {
    // One non-zero side counts as filled; while the view still reports 0 by 0, the next getter
    // reads it again.
    if (s_visibleRect.size.width != 0 || s_visibleRect.size.height != 0) return;
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!view) view = CCEGLView::sharedOpenGLView();
    s_visibleRect.origin = view->getVisibleOrigin();
    s_visibleRect.size = view->getVisibleSize();
    _sSize = director->getWinSize();
}

CCSize VisibleRect::getWinSize() {
    lazyInit();
    return _sSize;
}

CCRect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

void VisibleRect::resetForTesting() {
    s_visibleRect = CCRect();
    _sSize = CCSize();
}
