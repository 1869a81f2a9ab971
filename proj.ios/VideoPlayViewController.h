#pragma once
// The intro movie over the engine's view: plays the bundle's movie once, and a touch skips
// it. The player itself posts "MOVIEENDED" on the platform's notification centre when the
// movie ends, played through, skipped or missing; the application controller listens.
// Owned by the application controller while the intro plays.
#include "MoviePlayer.h"

#include <memory>
#include <string>

class VideoPlayViewController {
public:
    explicit VideoPlayViewController(std::string moviePath);

    // Starts the movie; later calls do nothing.
    void playMovies();
    // Ends a playing movie the way its own end would.
    void skipVideo();
    // A touch that ends on the movie skips it; touches that begin or move do nothing.
    void touchesEnded() { skipVideo(); }

    bool isPlaying() const { return theMovie && theMovie->isPlaying(); }
    const std::string& moviePath() const { return m_moviePath; }

private:
    std::string m_moviePath;
    std::unique_ptr<wzplatform::MoviePlayer> theMovie;
};
