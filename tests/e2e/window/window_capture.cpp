/*
 * Saves the running game's picture as a PNG, reads it back as RGBA and probes its pixels. The
 * counts and the golden comparison are built on At and Near, so one tolerance and one rule for
 * points outside the picture hold throughout. Two environment variables, read at each call, decide
 * whether a shot stays on disk and whether a golden is written or checked.
 */
#include "window_capture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/file_locations.h"
#include "base/file_writer.h"
#include "graphics/screenshots.h"

namespace window_test {

// The process id in the name keeps test processes that run at once from sharing a file. A failed
// check does not stop the function, so the caller still gets an image back.
gamepack::RgbaImage Capture(const std::string& name) {
    const std::string saved = "window_test_" + std::to_string(::getpid()) + "_" + name + ".png";
    gamepack::RgbaImage image;
    EXPECT_TRUE(GR_ScreenSave(saved.c_str())) << name;
    FileWriter_WaitAll();  // the save lands on the writer thread
    const std::filesystem::path file = LoadSave_GetSavePath(saved.c_str());
    std::ifstream in(file, std::ios::binary);
    gamepack::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    if (std::getenv("ZIVUZO_KEEP_SHOTS") == nullptr) std::filesystem::remove(file);
    std::string error;
    EXPECT_TRUE(gamepack::DecodePng(bytes, image, error)) << name << ": " << error;
    return image;
}

Rgb At(const gamepack::RgbaImage& im, int x, int y) {
    // A point outside gives -99 in each channel, at least 99 away from a real value of 0 to 255,
    // so Near matches it with no colour of the picture.
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) return {-99, -99, -99};
    const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

int Count(const gamepack::RgbaImage& im, int x0, int y0, int x1, int y1, Rgb c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(At(im, x, y), c) ? 1 : 0;
    return n;
}

int CountNot(const gamepack::RgbaImage& im, int x0, int y0, int x1, int y1, Rgb background) {
    // Points of the rectangle that lie outside the image count as different, since Count matches
    // none of them to a real colour.
    return (x1 - x0) * (y1 - y0) - Count(im, x0, y0, x1, y1, background);
}

::testing::AssertionResult MatchesGolden(const gamepack::RgbaImage& image, int x, int y, int w, int h,
                                         const std::string& path) {
    gamepack::RgbaImage crop;
    crop.width = w;
    crop.height = h;
    crop.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const Rgb c = At(image, x + col, y + row);
            uint8_t* p = &crop.pixels[(static_cast<size_t>(row) * w + col) * 4];
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b), p[3] = 255;
        }
    if (std::getenv("ZIVUZO_UPDATE_GOLDEN") != nullptr) {
        const gamepack::Bytes png = gamepack::EncodePng(crop);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
        // Returns before a golden is read, so a run with the variable set compares nothing.
        return ::testing::AssertionSuccess() << "written " << path;
    }
    gamepack::RgbaImage golden;
    std::string error;
    if (!gamepack::ReadPngFile(path, golden, error)) return ::testing::AssertionFailure() << path << ": " << error;
    // The sizes must agree first: the loop below indexes the golden by w and h, not by its own
    // width.
    if (golden.width != w || golden.height != h)
        return ::testing::AssertionFailure() << path << ": golden is " << golden.width << "x" << golden.height;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t* g = &golden.pixels[(static_cast<size_t>(row) * w + col) * 4];
            const Rgb want{g[0], g[1], g[2]};
            const Rgb got = At(crop, col, row);
            if (!Near(got, want))
                return ::testing::AssertionFailure()
                       << path << ": pixel (" << col << ", " << row << ") is " << got.r << "," << got.g << ","
                       << got.b << ", golden " << want.r << "," << want.g << "," << want.b;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace window_test
