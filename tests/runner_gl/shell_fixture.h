// The set-up the runner's GL tests share: a game packed from a source folder
// into a temporary folder, the runner's hooks installed, the shell started on
// a clock that moves a second a pass until the game runs, the shell torn down
// after the test; and reading the window back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamepack/source_folder.h"
#include "gamepack/texture_pages.h"

namespace shell_fixture {

namespace fs = std::filesystem;
using Rgba = std::array<uint8_t, 4>;

void WriteText(const fs::path& path, const std::string& text);
// A w x h image of one colour.
gamepack::RgbaImage Solid(int w, int h, Rgba colour);
void WritePng(const fs::path& path, const gamepack::RgbaImage& image);

// The pixel at (x, y) of the window (top-left origin).
Rgba WindowPixel(int x, int y);
// The whole w x h window, bottom row first, and a pixel of it (top-left origin).
std::vector<uint8_t> ReadWindow(int w, int h);
Rgba PixelOf(const std::vector<uint8_t>& window, int w, int h, int x, int y);

// The game's own frame, for a test's frame hook that runs it and then looks.
bool GameFrame();

class ShellFixture : public ::testing::Test {
protected:
    // An empty folder zivuzo_<name>_<pid> in the temporary folder (its
    // "src" made too), the offscreen video driver unless one is chosen.
    void MakeFolder(const std::string& name);
    // Packs the game of `source` into dir/file (the path kept in `game`);
    // `more` adds to the writer before the file is written.
    ::testing::AssertionResult PackGame(const fs::path& source, const std::string& file,
                                        const std::function<void(gamepack::GameFileWriter&)>& more = nullptr);
    // Installs the runner's modules and hooks and the SDL shell, puts `frame`
    // (when given) in place of the game's frame, and starts `game` as the
    // program does; at most 20 passes to reach the running state.
    void StartShell(bool (*frame)() = nullptr);
    // The game's frame back, the window destroyed, the shell's tables and
    // state and the registration set reset, the folder removed.
    void TearDown() override;

    fs::path dir, game;
};

}  // namespace shell_fixture
