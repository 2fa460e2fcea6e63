#pragma once

#include <QByteArray>

// The devserver's playable clip: MJPEG frames in an AVI file, made here so
// that no sample file is shipped. A ball crosses a grid while a bar fills,
// so that playback and seeking show.
struct DevVideoClip {
    static constexpr int width = 320;
    static constexpr int height = 180;
    static constexpr int framesPerSecond = 10;
    static constexpr int seconds = 8;

    // Made once per process.
    static const QByteArray &bytes();
    // An AVI of that many frames (tests of the writer use small ones).
    static QByteArray make(int width, int height, int framesPerSecond, int frames);
};
