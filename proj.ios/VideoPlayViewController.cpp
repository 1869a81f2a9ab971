/*
 * Creates the player on the first playMovies and keeps it; a skip before that does nothing.
 */
#include "VideoPlayViewController.h"

#include <utility>

VideoPlayViewController::VideoPlayViewController(std::string moviePath) : m_moviePath(std::move(moviePath)) {}

void VideoPlayViewController::playMovies() {
    if (theMovie) return;
    theMovie = wzplatform::MoviePlayer::create(m_moviePath);
    theMovie->play();
}

void VideoPlayViewController::skipVideo() {
    if (theMovie) theMovie->stop();
}
