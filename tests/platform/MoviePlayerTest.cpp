/*
 * Follows a movie from play() to its end notification, which is posted from MainLoop::drain() and
 * not from inside play() or stop(). A player ends by itself or waits for stop(), which stands for
 * the touch, depending on its second constructor argument or, through MoviePlayer::create, on a
 * setting. EndCounter listens on the default centre, and the tests step the loop by hand to see at
 * which drain the count changes.
 */
#include "HeadlessMoviePlayer.h"

#include "MainLoop.h"
#include "NotificationCenter.h"
#include "PlatformSettings.h"
#include "PlatformTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using wzplatform::MainLoop;
using wzplatform::MoviePlayer;
using wzplatform::NotificationCenter;

// Counts "MOVIEENDED" on the platform's default centre while it lives.
class EndCounter {
public:
    // The callback holds this object's address, so the destructor has to take it off the centre,
    // which outlives the counter.
    EndCounter() {
        NotificationCenter::defaultCenter().addObserver(this, MoviePlayer::kEndedNotification,
                                                        [this](const wzplatform::Notification& n) {
                                                            ++count;
                                                            EXPECT_EQ(nullptr, n.object);
                                                        });
    }
    ~EndCounter() { NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

class MoviePlayerTest : public ::testing::Test {
protected:
    platformtest::CleanPlatform clean;
    wztest::TempDir dir;
    // Must stay below dir: members are initialised in order of declaration, and this one writes
    // its file into that folder.
    std::string movie = dir.write("movie.mp4", "not really a movie").string();
};

TEST_F(MoviePlayerTest, MovieEndsOnceFromTheMainLoop) {
    struct Case {
        const char* what;
        bool present;
        bool untilTouch;
        bool touch;
        int drainsBeforeTouch;
    };
    // The last number is how often the loop is drained before the touch. Three drains in the third
    // case show that the movie does not end by itself; a missing file ends even there, so a game
    // waiting for the notification is not stuck.
    const Case cases[] = {
        {"plays through at once", true, false, false, 0},
        {"touch before it ends", true, false, true, 0},
        {"waits for the touch", true, true, true, 3},
        {"missing file counts as ended", false, false, false, 0},
        {"missing file ends without a touch", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops tasks left by the case before, so they cannot be counted for this one.
        MainLoop::clear();
        EndCounter ended;
        wzplatform::HeadlessMoviePlayer player(c.present ? movie : dir.str() + "/none.mp4", c.untilTouch);
        player.play();
        EXPECT_TRUE(player.isPlaying());
        for (int i = 0; i < c.drainsBeforeTouch; ++i) MainLoop::drain();
        EXPECT_EQ(0, ended.count) << "posted before the touch, or from inside play()";
        if (c.touch) player.stop();
        EXPECT_EQ(0, ended.count) << "posted from inside stop()";
        // More drains than one ending needs, so a second notification would be counted too.
        for (int i = 0; i < 3; ++i) MainLoop::drain();
        EXPECT_EQ(1, ended.count);
        EXPECT_TRUE(player.hasEnded());
        EXPECT_FALSE(player.isPlaying());
        // Neither a second play nor a late touch ends it again.
        player.play();
        player.stop();
        MainLoop::drain();
        EXPECT_EQ(1, ended.count);
    }
}

TEST_F(MoviePlayerTest, NothingIsPostedForAPlayerThatIsGoneOrNeverPlayed) {
    EndCounter ended;
    {
        // The player is destroyed with its end still to come, so the drain below must neither
        // reach the dead object nor post for it.
        wzplatform::HeadlessMoviePlayer player(movie, false);
        player.play();
    }
    wzplatform::HeadlessMoviePlayer idle(movie, false);
    idle.stop();
    MainLoop::drain();
    EXPECT_EQ(0, ended.count);
    EXPECT_FALSE(idle.hasEnded());
}

TEST_F(MoviePlayerTest, CreateMakesTheInstalledPlayerInTheConfiguredMode) {
    EndCounter ended;
    wz::Settings::instance().set(wzplatform::setting::kMovieUntilTouch, "true");
    std::unique_ptr<MoviePlayer> player = MoviePlayer::create(movie);
    player->play();
    MainLoop::drain();
    // The file exists, so a player in the other mode would have ended in this drain; the count of
    // 0 shows that create() read the setting.
    EXPECT_EQ(0, ended.count);
    player->stop();
    MainLoop::drain();
    EXPECT_EQ(1, ended.count);

    std::string askedFor;
    MoviePlayer::setFactory([&](const std::string& path) {
        askedFor = path;
        return std::make_unique<wzplatform::HeadlessMoviePlayer>(path, false);
    });
    MoviePlayer::create("elsewhere.mp4");
    // Has to happen before the test returns, because the factory refers to the local askedFor.
    MoviePlayer::setFactory(nullptr);
    EXPECT_EQ("elsewhere.mp4", askedFor);
}

}  // namespace
