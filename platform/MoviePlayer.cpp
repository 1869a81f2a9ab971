/*
 * Chooses which movie player to build: the installed factory's, or else the headless one.
 */
#include "MoviePlayer.h"

#include "HeadlessMoviePlayer.h"
#include "PlatformSettings.h"
#include "Settings.h"

namespace wzplatform {

namespace {

MoviePlayer::Factory& factory() {
    static MoviePlayer::Factory installed;
    return installed;
}

}  // namespace

std::unique_ptr<MoviePlayer> MoviePlayer::create(const std::string& path) {
    if (factory()) return factory()(path);
    // The setting is read at each creation, so a change applies to the next player.
    return std::make_unique<HeadlessMoviePlayer>(
        path, wz::Settings::instance().getBool(setting::kMovieUntilTouch, false));
}

void MoviePlayer::setFactory(Factory f) {
    factory() = std::move(f);
}

}  // namespace wzplatform
