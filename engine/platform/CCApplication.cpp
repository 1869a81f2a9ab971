/*
 * Keeps the process-wide application pointer and runs the real-time loop. run() launches through
 * the derived class, then measures the elapsed time, steps the director and sleeps, until the quit
 * flag is set or the director has ended.
 */
#include "platform/CCApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "CCDirector.h"
#include "platform/CCCommon.h"

namespace cocos2d {

namespace {
CCApplication* s_sharedApplication = nullptr;
// A stall (a debugger, a slow disk) must not hand the game one huge frame.
constexpr double kMaxFrameDelta = 0.25;
}  // namespace

CCApplication::CCApplication() {
    if (s_sharedApplication) CCLog("CCApplication: a second application object replaces the first");
    s_sharedApplication = this;
}

CCApplication::~CCApplication() {
    // Destroying an object that was replaced must not unregister its successor.
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() {
    return s_sharedApplication;
}

void CCApplication::setAnimationInterval(double interval) {
    if (interval > 0) m_animationInterval = interval;
}

ccLanguageType CCApplication::getCurrentLanguage() {
    const char* lang = std::getenv("LANG");
    if (lang && std::strncmp(lang, "zh", 2) == 0) return kLanguageChinese;
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform() {
    return kTargetLinux;
}

int CCApplication::run() {
    if (!applicationDidFinishLaunching()) return 1;
    using clock = std::chrono::steady_clock;
    CCDirector* director = CCDirector::sharedDirector();
    clock::time_point last = clock::now();
    while (!m_quit && !director->isEnded()) {
        clock::time_point now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // After a 2 s stall the director gets 0.25 s; the rest is dropped, since last has already
        // moved to now.
        director->mainLoop(static_cast<float>(std::min(dt, kMaxFrameDelta)));
        auto interval = std::chrono::duration<double>(director->getAnimationInterval());
        // The wake time counts from the frame's start, so work is part of the interval: at 1/60 s,
        // a 10 ms frame sleeps about 6.7 ms and an overlong one not at all.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(interval));
    }
    return 0;
}

}  // namespace cocos2d
