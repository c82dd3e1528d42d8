// The contact sheet of every sprite the game draws: each frame of every
// sprite of game/data/sprites.txt, as the build drew it, in a 32-px cell
// (small pictures doubled, large ones shrunk to fit), the frames of one sprite
// side by side on one of two alternating grounds, in sprite order. Compared
// with golden/sprite_sheet.png; ZIVUZO_UPDATE_GOLDEN=1 writes the sheet as
// the new golden, to be looked at. The sheet of the run is kept as
// build/tests/game/sprite_sheet.png either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamepack/texture_pages.h"

namespace {

constexpr int kCell = 32, kColumns = 32, kInner = 30;

struct SpriteRow {
    std::string name;
    int frames = 0, width = 0, height = 0;
};

std::vector<SpriteRow> ReadSprites() {
    std::ifstream in(std::string(ZIVUZO_GAME_DATA_SOURCE) + "/sprites.txt");
    std::vector<SpriteRow> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        int index = 0;
        SpriteRow s;
        if (cols >> index >> s.name >> s.frames >> s.width >> s.height) out.push_back(s);
    }
    return out;
}

void Put(gamepack::RgbaImage& to, int x, int y, const uint8_t* src) {
    uint8_t* dst = &to.pixels[(static_cast<size_t>(y) * to.width + x) * 4];
    const unsigned a = src[3];
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
}

gamepack::RgbaImage MakeSheet(std::string& error) {
    const std::vector<SpriteRow> sprites = ReadSprites();
    int cells = 0;
    for (const SpriteRow& s : sprites) cells += s.frames;
    gamepack::RgbaImage sheet;
    sheet.width = kColumns * kCell;
    sheet.height = (cells + kColumns - 1) / kColumns * kCell;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    int cell = 0;
    for (size_t k = 0; k < sprites.size(); ++k) {
        const SpriteRow& s = sprites[k];
        gamepack::RgbaImage strip;
        if (!gamepack::ReadPngFile(std::string(ZIVUZO_GAME_STAGE) + "/sprites/" + s.name + ".png", strip, error)) {
            error = s.name + ": " + error;
            return {};
        }
        const int big = std::max(s.width, s.height);
        // Doubled up to 15 px; larger ones shrunk by a whole step to fit.
        const int up = big <= kInner / 2 ? 2 : 1;
        const int down = big <= kInner ? 1 : (big + kInner - 1) / kInner;
        const int w = s.width * up / down, h = s.height * up / down;
        const uint8_t ground = k % 2 ? 60 : 90;
        for (int f = 0; f < s.frames; ++f, ++cell) {
            const int cx = cell % kColumns * kCell, cy = cell / kColumns * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    uint8_t* p = &sheet.pixels[(static_cast<size_t>(cy + y) * sheet.width + cx + x) * 4];
                    p[0] = ground, p[1] = static_cast<uint8_t>(ground / 2), p[2] = ground;
                }
            const int ox = cx + (kCell - w) / 2, oy = cy + (kCell - h) / 2;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int sx = f * s.width + x * down / up, sy = y * down / up;
                    if (sx >= strip.width || sy >= strip.height) continue;
                    Put(sheet, ox + x, oy + y, &strip.pixels[(static_cast<size_t>(sy) * strip.width + sx) * 4]);
                }
        }
    }
    return sheet;
}

void Write(const gamepack::RgbaImage& image, const std::string& path) {
    const gamepack::Bytes png = gamepack::EncodePng(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
}

TEST(SpriteSheet, EverySpriteFrameAsTheGoldenSheet) {
    std::string error;
    const gamepack::RgbaImage sheet = MakeSheet(error);
    ASSERT_TRUE(error.empty()) << error;
    Write(sheet, "sprite_sheet.png");
    const std::string golden = std::string(ZIVUZO_TEST_SOURCE_DIR) + "/golden/sprite_sheet.png";
    const char* update = std::getenv("ZIVUZO_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        Write(sheet, golden);
        return;
    }
    gamepack::RgbaImage expected;
    ASSERT_TRUE(gamepack::ReadPngFile(golden, expected, error)) << golden << ": " << error;
    ASSERT_EQ(sheet.width, expected.width);
    ASSERT_EQ(sheet.height, expected.height) << "a sprite or frame was added or removed";
    // Pixels that differ by more than a rounding step in any channel.
    int differing = 0;
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(sheet.pixels[i + c] - expected.pixels[i + c]) > 8) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ from the golden sheet: look at build/tests/game/sprite_sheet.png";
}

}  // namespace
