/*
 * Keeps the state of one music track and a table of sound effects, and logs the calls in a bounded
 * history; no method here produces sound. Music moves between stopped, playing and paused, while
 * effects live in m_effects under the id that playEffect returns. Pause, resume and stop calls are
 * recorded even when they change nothing, but a play call without a path is refused and leaves no
 * event.
 */
#include "SimpleAudioEngine.h"

#include <algorithm>
#include <memory>

#include "platform/CCCommon.h"

namespace CocosDenshion {

namespace {
std::unique_ptr<SimpleAudioEngine> s_engine;

std::string safePath(const char* path) {
    return path ? path : "";
}
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!s_engine) s_engine.reset(new SimpleAudioEngine());
    return s_engine.get();
}

// Pointers got from sharedEngine dangle after this; the next sharedEngine call builds a new engine
// with fresh state.
void SimpleAudioEngine::end() {
    s_engine.reset();
}

void SimpleAudioEngine::record(const char* op, const std::string& path, bool loop, unsigned int id) {
    AudioEvent event;
    event.op = op;
    event.path = path;
    event.loop = loop;
    event.id = id;
    m_history.push_back(event);
    // One event in, at most one out, so the history holds the latest kMaxHistory events.
    if (m_history.size() > kMaxHistory) m_history.pop_front();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath) {
    record("preloadBackgroundMusic", safePath(pszFilePath));
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    if (!pszFilePath || !*pszFilePath) {
        cocos2d::CCLog("SimpleAudioEngine: background music without a path ignored");
        return;
    }
    m_bgPath = pszFilePath;
    m_bgLoop = bLoop;
    m_bgState = MusicState::Playing;
    record("playBackgroundMusic", m_bgPath, bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData) {
    m_bgState = MusicState::Stopped;
    // Recorded before the path is cleared, so that the event still names the track. Its loop field
    // carries bReleaseData here.
    record("stopBackgroundMusic", m_bgPath, bReleaseData);
    if (bReleaseData) {
        m_bgPath.clear();
        m_bgLoop = false;
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    // Only playing music can be paused; stopped music stays stopped, and a later resume does not
    // start it.
    if (m_bgState == MusicState::Playing) m_bgState = MusicState::Paused;
    record("pauseBackgroundMusic", m_bgPath);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (m_bgState == MusicState::Paused) m_bgState = MusicState::Playing;
    record("resumeBackgroundMusic", m_bgPath);
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    // Also restarts stopped music as long as its path was kept; after a stop with bReleaseData the
    // path is empty and the state stays as it is.
    if (!m_bgPath.empty()) m_bgState = MusicState::Playing;
    record("rewindBackgroundMusic", m_bgPath);
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return false;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return m_bgState == MusicState::Playing;
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    return m_bgVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped to the range 0 to 1: 1.5 is stored as 1 and -0.2 as 0.
    m_bgVolume = std::max(0.0f, std::min(1.0f, volume));
}

float SimpleAudioEngine::getEffectsVolume() {
    return m_effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = std::max(0.0f, std::min(1.0f, volume));
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop, float, float, float) {
    if (!pszFilePath || !*pszFilePath) {
        cocos2d::CCLog("SimpleAudioEngine: effect without a path ignored");
        return 0;
    }
    unsigned int id = m_nextEffectId++;
    // 0 tells the caller that nothing was started, so the counter skips it on wrapping round.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    Effect effect;
    effect.path = pszFilePath;
    effect.loop = bLoop;
    m_effects[id] = effect;
    // Past the limit the first non-looping entry in the table's order goes, which is the new one
    // if the others all loop; its id is still returned. If the new one loops too, nothing is
    // dropped and the table exceeds the limit.
    if (m_effects.size() > kMaxTrackedEffects) {
        for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
            if (!it->second.loop) {
                m_effects.erase(it);
                break;
            }
        }
    }
    record("playEffect", effect.path, bLoop, id);
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId) {
    auto it = m_effects.find(nSoundId);
    if (it != m_effects.end()) it->second.paused = true;
    record("pauseEffect", effectPath(nSoundId), false, nSoundId);
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& e : m_effects) e.second.paused = true;
    record("pauseAllEffects", "");
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId) {
    auto it = m_effects.find(nSoundId);
    if (it != m_effects.end()) it->second.paused = false;
    record("resumeEffect", effectPath(nSoundId), false, nSoundId);
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& e : m_effects) e.second.paused = false;
    record("resumeAllEffects", "");
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId) {
    // Recorded first, since effectPath reads the entry that is erased next.
    record("stopEffect", effectPath(nSoundId), false, nSoundId);
    m_effects.erase(nSoundId);
}

void SimpleAudioEngine::stopAllEffects() {
    m_effects.clear();
    record("stopAllEffects", "");
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath) {
    record("preloadEffect", safePath(pszFilePath));
}

void SimpleAudioEngine::unloadEffect(const char* pszFilePath) {
    record("unloadEffect", safePath(pszFilePath));
}

// A non-looping effect stays listed until it is stopped or dropped by playEffect, as its length is
// not tracked.
std::vector<unsigned int> SimpleAudioEngine::playingEffects() const {
    std::vector<unsigned int> ids;
    for (const auto& e : m_effects) {
        if (!e.second.paused) ids.push_back(e.first);
    }
    return ids;
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int nSoundId) const {
    auto it = m_effects.find(nSoundId);
    return it != m_effects.end() && !it->second.paused;
}

// Empty for an unknown id, which is how such ids appear in the history.
std::string SimpleAudioEngine::effectPath(unsigned int nSoundId) const {
    auto it = m_effects.find(nSoundId);
    return it == m_effects.end() ? std::string() : it->second.path;
}

}  // namespace CocosDenshion
