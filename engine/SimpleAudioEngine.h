#pragma once
// The simple audio engine, headless: nothing is heard, but every call is recorded and the
// engine keeps the state a player would have (the background track and whether it plays,
// the effects that play, volumes), so that tests can read what the game played.
//
// Background music: at most one track; isBackgroundMusicPlaying() is false while it is
// paused or stopped. Effects: every playEffect returns a new non-zero id; a non-looping
// effect counts as playing until it is stopped (there is no audio clock headless), or until
// kMaxTrackedEffects newer effects have started, by when it would long have ended. The
// history keeps the last kMaxHistory calls, so a long session does not grow without end.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace CocosDenshion {

// One recorded call.
struct AudioEvent {
    std::string op;    // "playEffect", "stopEffect", "playBackgroundMusic", ...
    std::string path;  // as given; empty when the call has none
    bool loop = false;
    unsigned int id = 0;  // the effect id, where the call has one
};

class SimpleAudioEngine {
public:
    static constexpr size_t kMaxTrackedEffects = 256;
    static constexpr size_t kMaxHistory = 4096;

    static SimpleAudioEngine* sharedEngine();
    // Releases the shared engine; the next sharedEngine() starts a fresh one.
    static void end();

    // Background music
    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    // With bReleaseData the loaded track is forgotten too.
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    // Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);

    // Effects
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);

    // Recording, for tests
    const std::deque<AudioEvent>& history() const { return m_history; }
    void clearHistory() { m_history.clear(); }
    // Ids of the effects that play (not stopped, not paused), ascending.
    std::vector<unsigned int> playingEffects() const;
    bool isEffectPlaying(unsigned int nSoundId) const;
    // The path of an effect that has not been stopped; empty otherwise.
    std::string effectPath(unsigned int nSoundId) const;
    // The loaded background track (empty after a releasing stop) and its loop flag.
    const std::string& backgroundMusicPath() const { return m_bgPath; }
    bool isBackgroundMusicLooping() const { return m_bgLoop; }
    // Whether a background track is loaded (playing, paused or stopped without release).
    bool isBackgroundMusicLoaded() const { return !m_bgPath.empty(); }

private:
    SimpleAudioEngine() = default;
    void record(const char* op, const std::string& path, bool loop = false, unsigned int id = 0);

    enum class MusicState { Stopped, Playing, Paused };
    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    std::deque<AudioEvent> m_history;
    std::string m_bgPath;
    bool m_bgLoop = false;
    MusicState m_bgState = MusicState::Stopped;
    float m_bgVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned int m_nextEffectId = 1;
    std::map<unsigned int, Effect> m_effects;  // effects that have not been stopped
};

}  // namespace CocosDenshion
