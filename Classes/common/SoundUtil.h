#pragma once
// The game's sound helpers: every screen plays its sounds through these, so that the two
// switches of the settings screen silence the whole game. Effects and voices play only
// while the user default "SoundEffect" is true, background music only while "SoundBG" is
// true; both are read at every call and an absent key reads as false. Paths are relative
// to the resource search paths: effects and music under "music/", voices under
// "music/talk/". Effect functions return the audio engine's id, or 0 when nothing played.
//
// Main thread only.

// Any effect: "music/" + name.
unsigned int playSound(const char* name, bool loop);
// The fixed interface effects.
unsigned int playButtonSound();      // "music/ui/button.caf", the button click
unsigned int playTipSound();         // "music/ui/error.mp3", with failure tips
unsigned int playTabeffect();        // "music/ui/tab.mp3"
unsigned int playSurebuy();          // "music/ui/buy.aac"
unsigned int playOpenSurface();      // "music/ui/open.mp3"
unsigned int playNewCharterSound();  // "music/ui/building.caf"
unsigned int playActive();           // "music/ui/selectweapon.mp3"
// A hero's voice line, "music/talk/" + name. Voices never overlap: the previous voice is
// stopped first, finished or not. With effects off nothing happens, not even the stop.
void playHeroSaySound(const char* name, bool loop);
// Looping background music "music/" + name (callers pass "bg/map.mp3" and the like), in
// place of any track that plays.
void playBGSound(const char* name);
// With music on: resumes the track when one plays, otherwise starts "music/" + name,
// looping.
void resumeBGSound(const char* name);
// Stops the background music whatever the switch says; release also frees the track.
void stopBGSound(bool release);
