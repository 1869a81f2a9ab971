#pragma once
// The media player that shows the intro movie. When the movie ends (played through,
// stopped by the touch that skips it, or missing) the player posts "MOVIEENDED", with
// no object, once, on the platform's default notification centre, from the main loop
// (never from inside play() or stop()). A port installs its own player with setFactory().
#include <functional>
#include <memory>
#include <string>

namespace wzplatform {

class MoviePlayer {
public:
    static constexpr const char* kEndedNotification = "MOVIEENDED";

    using Factory = std::function<std::unique_ptr<MoviePlayer>(const std::string& path)>;
    // A player for the movie file at path, made by the installed factory (the headless
    // player when none is installed; setFactory(nullptr) goes back to it).
    static std::unique_ptr<MoviePlayer> create(const std::string& path);
    static void setFactory(Factory factory);

    // Destroying the player before its end has been posted cancels the post.
    virtual ~MoviePlayer() = default;

    // Starts the movie; a missing file counts as a movie that has ended. Later calls do nothing.
    virtual void play() = 0;
    // Ends a playing movie now (the touch that skips the intro). Does nothing otherwise.
    virtual void stop() = 0;
    // From play() until the end has been posted.
    virtual bool isPlaying() const = 0;
    virtual bool hasEnded() const = 0;
};

}  // namespace wzplatform
