/*
 * Plays effects, voices and background music through the shared audio engine, gated by two
 * user-default switches. Effects and voices end in one function that checks the switch, builds the
 * path from folder and name and hands back the engine's id. The id of the last voice is the state
 * kept here, so that the next voice can stop it; music needs no id, as the engine plays one track
 * at a time.
 */
#include "SoundUtil.h"

#include <string>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"

using cocos2d::CCLog;
using cocos2d::CCUserDefault;
using CocosDenshion::SimpleAudioEngine;

namespace {

const char* const kEffectSwitch = "SoundEffect";
const char* const kMusicSwitch = "SoundBG";
const char* const kSoundFolder = "music/";
const char* const kVoiceFolder = "music/talk/";

// The engine's id of the voice started last; 0 before the first voice.
unsigned int iHeroSound = 0;

bool effectsOn() {
    return CCUserDefault::sharedUserDefault()->getBoolForKey(kEffectSwitch);
}

bool musicOn() {
    return CCUserDefault::sharedUserDefault()->getBoolForKey(kMusicSwitch);
}

unsigned int playEffectAt(const char* folder, const char* name, bool loop) {
    if (!effectsOn()) return 0;
    // Adding a null pointer to a std::string is undefined, so a missing name must leave before the
    // path is built.
    if (!name) {
        CCLog("sound: effect without a name");
        return 0;
    }
    std::string path = std::string(folder) + name;
    return SimpleAudioEngine::sharedEngine()->playEffect(path.c_str(), loop);
}

}  // namespace

unsigned int playSound(const char* name, bool loop) {
    return playEffectAt(kSoundFolder, name, loop);
}

unsigned int playButtonSound() {
    return playSound("ui/button.caf", false);
}

unsigned int playTipSound() {
    return playSound("ui/error.mp3", false);
}

unsigned int playTabeffect() {
    return playSound("ui/tab.mp3", false);
}

unsigned int playSurebuy() {
    return playSound("ui/buy.aac", false);
}

unsigned int playOpenSurface() {
    return playSound("ui/open.mp3", false);
}

unsigned int playNewCharterSound() {
    return playSound("ui/building.caf", false);
}

unsigned int playActive() {
    return playSound("ui/selectweapon.mp3", false);
}

void playHeroSaySound(const char* name, bool loop) {
    // playEffectAt checks the switch too, but this test must come before the stop: otherwise a
    // call with effects off would cut the running voice and reset iHeroSound to 0.
    if (!effectsOn()) return;
    if (iHeroSound != 0) SimpleAudioEngine::sharedEngine()->stopEffect(iHeroSound);
    unsigned int id = playEffectAt(kVoiceFolder, name, loop);
    iHeroSound = id;
}

void playBGSound(const char* name) {
    if (!musicOn()) return;
    if (!name) {
        CCLog("sound: background music without a name");
        return;
    }
    std::string path = std::string(kSoundFolder) + name;
    SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path.c_str(), true);
}

// The name counts only when nothing plays: with "bg/map.mp3" passed while another track runs, that
// other track goes on.
void resumeBGSound(const char* name) {
    if (!musicOn()) return;
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    if (audio->isBackgroundMusicPlaying()) {
        CCLog(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>");
        audio->resumeBackgroundMusic();
        return;
    }
    CCLog("<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
    if (!name) {
        CCLog("sound: background music without a name");
        return;
    }
    // The same folder as playBGSound: callers name tracks by their place under "music/".
    std::string path = std::string(kSoundFolder) + name;
    audio->playBackgroundMusic(path.c_str(), true);
}

void stopBGSound(bool release) {
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(release);
}
