// Xvfb's frame-buffer file (-fbdir): the screen as an XWD image, read into
// RGBA. Only the true-colour forms Xvfb writes (16, 24 or 32 bits a pixel,
// either byte order) are read.
#pragma once
#include <filesystem>
#include <string>

#include "gamepack/texture_pages.h"

namespace game_window_test {

bool ReadXwd(const std::filesystem::path& file, gamepack::RgbaImage& out, std::string& error);

}  // namespace game_window_test
