/*
 * Checks that the sound helpers obey two stored switches, one for music and one for effects, and
 * that they pass the right file to the audio engine. Each test sets the switches, calls a helper,
 * then reads the engine's own record of what plays and what was asked of it. Switches and engine
 * are shared by the whole process, so both are reset around every test.
 */
#include "SoundUtil.h"

#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "TempDir.h"
#include "cocos2d.h"

using namespace cocos2d;
using CocosDenshion::AudioEvent;
using CocosDenshion::SimpleAudioEngine;

namespace {

class SoundUtilTest : public ::testing::Test {
protected:
    // The writable path is set before the stored settings are purged, so the next access loads
    // them from the empty temporary directory. Ending the engine drops its history and playing
    // sounds.
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setWritablePath(dir.str());
        CCUserDefault::purgeSharedUserDefault();
        SimpleAudioEngine::end();
    }
    void TearDown() override {
        CCUserDefault::purgeSharedUserDefault();
        SimpleAudioEngine::end();
    }
    void switches(bool music, bool effects) {
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundBG", music);
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", effects);
    }
    SimpleAudioEngine* audio() { return SimpleAudioEngine::sharedEngine(); }

    wztest::TempDir dir;
};

// A helper returns 0 when effects are off and otherwise an id that leads back to the file.
// playSound puts "music/" in front of the name it is given.
TEST_F(SoundUtilTest, EffectsPlayTheirFilesOnlyWhileTheSwitchIsOn) {
    struct Case {
        unsigned int (*play)();
        const char* path;
    } cases[] = {
        {&playButtonSound, "music/ui/button.caf"},  {&playTipSound, "music/ui/error.mp3"},
        {&playTabeffect, "music/ui/tab.mp3"},       {&playSurebuy, "music/ui/buy.aac"},
        {&playOpenSurface, "music/ui/open.mp3"},    {&playNewCharterSound, "music/ui/building.caf"},
        {&playActive, "music/ui/selectweapon.mp3"},
    };
    // First run: no switch stored yet reads as off.
    for (const Case& c : cases) EXPECT_EQ(0u, c.play()) << c.path;
    EXPECT_EQ(0u, playSound("x.mp3", false));
    EXPECT_TRUE(audio()->history().empty());

    switches(false, true);
    for (const Case& c : cases) {
        unsigned int id = c.play();
        EXPECT_NE(0u, id) << c.path;
        EXPECT_EQ(c.path, audio()->effectPath(id));
        EXPECT_FALSE(audio()->history().back().loop);
    }
    unsigned int id = playSound("battle/hit.mp3", false);
    EXPECT_EQ("music/battle/hit.mp3", audio()->effectPath(id));

    // Turning effects off does not stop what already plays.
    switches(true, false);
    EXPECT_EQ(0u, playButtonSound());
    EXPECT_TRUE(audio()->isEffectPlaying(id));
}

// Only one hero voice plays at a time: starting hero2 stops hero1, while the button sound goes on.
TEST_F(SoundUtilTest, VoicesDoNotOverlap) {
    switches(false, true);
    unsigned int other = playButtonSound();
    playHeroSaySound("hero1.mp3", false);
    std::vector<unsigned int> playing = audio()->playingEffects();
    ASSERT_EQ(2u, playing.size());
    // The voice was started last, so it is at the end of the list.
    unsigned int first = playing.back();
    EXPECT_EQ("music/talk/hero1.mp3", audio()->effectPath(first));
    playHeroSaySound("hero2.mp3", false);
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_TRUE(audio()->isEffectPlaying(other));  // other effects overlap freely
    unsigned int second = audio()->playingEffects().back();
    EXPECT_EQ("music/talk/hero2.mp3", audio()->effectPath(second));

    // With effects off neither the stop nor the play happens; the voice keeps playing.
    switches(false, false);
    playHeroSaySound("hero3.mp3", false);
    EXPECT_TRUE(audio()->isEffectPlaying(second));
    switches(false, true);
    // The same call as before, now with effects on, replaces the hero2 voice that outlived the
    // switched-off attempt.
    playHeroSaySound("hero3.mp3", false);
    EXPECT_FALSE(audio()->isEffectPlaying(second));
}

// With the switch off, neither play nor resume starts anything. With it on, a second play replaces
// the first track, and the track loops.
TEST_F(SoundUtilTest, BackgroundMusicFollowsItsSwitch) {
    playBGSound("bg/map.mp3");
    resumeBGSound("bg/map.mp3");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    switches(true, false);
    playBGSound("bg/start.mp3");
    playBGSound("bg/map.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ("music/bg/map.mp3", audio()->backgroundMusicPath());
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());

    // Music off: stopping still works.
    switches(false, false);
    // Passing true unloads the track as well as stopping it, so the later resume has nothing to
    // continue and must start the file.
    stopBGSound(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isBackgroundMusicLoaded());

    // Resume starts the track when nothing plays, and resumes when something does.
    switches(true, false);
    resumeBGSound("bg/map.mp3");
    EXPECT_EQ("music/bg/map.mp3", audio()->backgroundMusicPath());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // A track is already there, so the name passed is ignored: map stays and fight is not loaded.
    resumeBGSound("bg/fight.mp3");
    EXPECT_EQ("music/bg/map.mp3", audio()->backgroundMusicPath());
    EXPECT_EQ("resumeBackgroundMusic", audio()->history().back().op);
}

}  // namespace
