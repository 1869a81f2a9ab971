/*
 * Playback is simulated as a one-way walk through the phases Idle, Playing, Ending and Ended.
 * play() and stop() only queue the last step, so the end notification comes from the main loop. A
 * missing movie takes the same route, and callers waiting for the end are not left hanging.
 */
#include "HeadlessMoviePlayer.h"

#include "MainLoop.h"
#include "NotificationCenter.h"
#include "platform/CCCommon.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace wzplatform {

HeadlessMoviePlayer::HeadlessMoviePlayer(std::string path, bool untilTouch)
    : m_path(std::move(path)), m_untilTouch(untilTouch), m_state(std::make_shared<State>()) {}

void HeadlessMoviePlayer::play() {
    // A player runs once; a second play() does nothing, even after the end.
    if (m_state->phase != Phase::Idle) return;
    std::error_code ec;
    if (m_path.empty() || !std::filesystem::is_regular_file(m_path, ec)) {
        cocos2d::CCLog("movie: %s is missing; it counts as ended",
                       m_path.empty() ? "(no path)" : m_path.c_str());
        scheduleEnd();
        return;
    }
    m_state->phase = Phase::Playing;
    if (!m_untilTouch) scheduleEnd();
}

void HeadlessMoviePlayer::stop() {
    if (m_state->phase == Phase::Playing) scheduleEnd();
}

bool HeadlessMoviePlayer::isPlaying() const {
    return m_state->phase == Phase::Playing || m_state->phase == Phase::Ending;
}

bool HeadlessMoviePlayer::hasEnded() const {
    return m_state->phase == Phase::Ended;
}

// Moving to Ending first makes a later stop() a no-op, so the end is posted once. If the player is
// destroyed meanwhile, the weak pointer is empty and nothing is posted.
void HeadlessMoviePlayer::scheduleEnd() {
    m_state->phase = Phase::Ending;
    std::weak_ptr<State> weak = m_state;
    MainLoop::post([weak] {
        std::shared_ptr<State> state = weak.lock();
        if (!state || state->phase != Phase::Ending) return;
        state->phase = Phase::Ended;
        NotificationCenter::defaultCenter().post(kEndedNotification);
    });
}

}  // namespace wzplatform
