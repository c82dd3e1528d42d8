// Screenshots of the running game taken with the engine's own screen_save,
// read back as RGBA, and the pixel probes the window tests check them with.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "gamepack/texture_pages.h"

namespace window_test {

struct Rgb {
    int r, g, b;
};

// The window's current picture, saved by GR_ScreenSave under the game's save
// area and read back (the file is removed unless ZIVUZO_KEEP_SHOTS is set).
gamepack::RgbaImage Capture(const std::string& name);

Rgb At(const gamepack::RgbaImage& image, int x, int y);
// Within 2 per channel.
bool Near(Rgb a, Rgb b);
// Pixels near `colour` inside [x0, x1) x [y0, y1).
int Count(const gamepack::RgbaImage& image, int x0, int y0, int x1, int y1, Rgb colour);
// Pixels inside the rectangle that differ from `background` by more than 2
// in some channel.
int CountNot(const gamepack::RgbaImage& image, int x0, int y0, int x1, int y1, Rgb background);

// Compares the rectangle of `image` at (x, y), w x h, with the reviewed
// golden PNG `path`, within 2 per channel; the answer names the first pixel
// that differs. With ZIVUZO_UPDATE_GOLDEN set the rectangle is written to
// `path` instead (review it before committing).
::testing::AssertionResult MatchesGolden(const gamepack::RgbaImage& image, int x, int y, int w, int h,
                                         const std::string& path);

}  // namespace window_test
