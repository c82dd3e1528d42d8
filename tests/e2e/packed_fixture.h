// A fixture folder of these tests packed into a game data file, in a fresh
// folder of the test's own under the temporary directory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "gamepack/source_folder.h"

namespace e2e_fixture {

// `<temp>/<prefix><pid>`, emptied and made again.
inline std::filesystem::path FreshFolder(const std::string& prefix) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Packs fixtures/<name> into `out`; false, with `error` said, when it cannot.
inline bool Pack(const std::string& name, const std::filesystem::path& out, std::string& error) {
    return gamepack::PackFolder(std::string(ZIVUZO_E2E_SOURCE) + "/fixtures/" + name, out.string(), error);
}

}  // namespace e2e_fixture
