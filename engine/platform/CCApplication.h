#pragma once
// The application object: the game derives its delegate from it and constructs exactly one.
// run() calls applicationDidFinishLaunching once, then drives the director in real time at
// its animation interval until the director ends or quit() is called. Background and
// foreground events are delivered by whoever embeds the application (the platform shell,
// or a test) through the two virtuals.
#include <atomic>

namespace cocos2d {

enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
};

enum TargetPlatform {
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
    kTargetBlackBerry,
};

class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();

    // The one application object, or null before it is constructed.
    static CCApplication* sharedApplication();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The frame interval of the real-time loop (the director's interval is what counts;
    // this one is kept for callers that read it).
    virtual void setAnimationInterval(double interval);
    // From the LANG environment variable: "zh..." is Chinese, anything else English.
    virtual ccLanguageType getCurrentLanguage();
    virtual TargetPlatform getTargetPlatform();

    // Runs the real-time loop; returns 0 after a normal end, 1 when launching failed.
    int run();
    // Ends run() after the current frame; safe from any thread.
    void quit() { m_quit = true; }

private:
    double m_animationInterval = 1.0 / 60;
    std::atomic<bool> m_quit{false};
};

}  // namespace cocos2d
