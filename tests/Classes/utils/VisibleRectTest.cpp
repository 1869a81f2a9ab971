/*
 * Checks that window size and visible area are read once and then kept, even when the design
 * resolution changes, until the cache is reset.
 */
#include "VisibleRect.h"

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "platform/CCEGLView.h"
#include "testing/TestDriver.h"

using namespace cocos2d;

namespace {

TEST(VisibleRectTest, CachesTheFirstWindowItSees) {
    // The cache outlives a test, so it is emptied first, and again at the end so that 480 by 320
    // does not leak into other tests. The driver must set up the window before the first query
    // fills the cache.
    VisibleRect::resetForTesting();
    headless::TestDriver::Options options;
    options.frameSize = CCSize(1136, 640);
    options.policy = kResolutionFixedHeight;
    headless::TestDriver driver(options);
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    EXPECT_TRUE(VisibleRect::getWinSize().equals(win));
    CCRect visible = VisibleRect::getVisibleRect();
    EXPECT_TRUE(visible.size.equals(CCEGLView::sharedOpenGLView()->getVisibleSize()));
    EXPECT_TRUE(visible.origin.equals(CCEGLView::sharedOpenGLView()->getVisibleOrigin()));

    // A later change of the window is not seen.
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(480, 320, kResolutionShowAll);
    CCDirector::sharedDirector()->onDesignResolutionChanged(CCEGLView::sharedOpenGLView());
    EXPECT_TRUE(VisibleRect::getWinSize().equals(win));
    VisibleRect::resetForTesting();
    EXPECT_TRUE(VisibleRect::getWinSize().equals(CCSize(480, 320)));
    VisibleRect::resetForTesting();
}

}  // namespace
