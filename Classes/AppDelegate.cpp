/*
 * Starts the game in a fixed order: random seed, director and view, search path and resources,
 * design size, and only then the game scene, which builds on all of them. The store service and
 * the analytics reporter follow once the scene has been handed to the director. Leaving and
 * returning mirror each other: the root layer is told before the animation stops and after it
 * starts again.
 */
#include "AppDelegate.h"

#include "Accessplatform.h"
#include "AnalyticsReporter.h"
#include "GameRandom.h"
#include "GameScene.h"
#include "PlatformSettings.h"
#include "RootLayer.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "UserDefaults.h"
#include "cocos2d.h"

#include <string>
#include <vector>

using namespace cocos2d;

namespace {

// Frame heights where the content scale and the resolution policy change.
constexpr float kSmallScreenHeight = 320;
constexpr float kLargeScreenHeight = 640;

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

float AppDelegate::contentScaleFor(float frameHeight) {
    // The quotients are 640 / 640 = 1 and 960 / 640 = 1.5. The comparison is strict, so a height
    // of exactly 320 still gets 1.5.
    return frameHeight > kSmallScreenHeight ? kDesignHeight / kDesignHeight : kDesignWidth / kDesignHeight;
}

int AppDelegate::resolutionPolicyFor(float frameHeight) {
    // Strict as well: 640 keeps the fixed height, 641 shows all.
    return frameHeight > kLargeScreenHeight ? kResolutionShowAll : kResolutionFixedHeight;
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Before anything draws from it, so that a given seed replays the whole run.
    GameRandom::seedFromSettings();
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    director->setAnimationInterval(kFrameInterval);

    const CCSize frame = view->getFrameSize();
    std::vector<std::string> searchPaths{kSearchPath};
    director->setContentScaleFactor(contentScaleFor(frame.height));
    CCFileUtils::sharedFileUtils()->setSearchPaths(searchPaths);

    RpResourceManager* resources = CCSingleton<RpResourceManager>::getSingleton();
    resources->setResourceScale(kResourceScale);
    resources->initialize();

    // Must precede the scene, because the director's window size, which layouts read, follows the
    // design size.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  static_cast<ResolutionPolicy>(resolutionPolicyFor(frame.height)));

    director->runWithScene(GameScene::scene());

    // On a first run the flag reads false, so this launch does not create the store bridge here.
    if (wzplatform::UserDefaults::standard().getBool(AppDelegate::kMovieFlag, false))
        Accessplatform::InitPlatformInfo();

    wzplatform::AnalyticsReporter::shared().start(
        wz::Settings::instance().get(wzplatform::setting::kAnalyticsAppKey), kAnalyticsChannel);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    RootLayer::getInstance()->setPressHomeTime();
    CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
    RootLayer::getInstance()->synchroTime();
}
