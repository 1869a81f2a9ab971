#pragma once
// Movie-player stand-in: nothing is shown. By default the movie ends at once (at the next
// main-loop drain after play()); with untilTouch it plays until stop(), the skipping touch.
// The setting "movie.until_touch" picks the mode of the players that create() makes.
#include "MoviePlayer.h"

#include <memory>
#include <string>

namespace wzplatform {

class HeadlessMoviePlayer : public MoviePlayer {
public:
    HeadlessMoviePlayer(std::string path, bool untilTouch);

    void play() override;
    void stop() override;
    bool isPlaying() const override;
    bool hasEnded() const override;

private:
    enum class Phase { Idle, Playing, Ending, Ended };
    struct State {
        Phase phase = Phase::Idle;
    };

    void scheduleEnd();

    std::string m_path;
    bool m_untilTouch;
    // Shared with the queued end, which only holds it weakly.
    std::shared_ptr<State> m_state;
};

}  // namespace wzplatform
