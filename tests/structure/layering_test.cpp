// The engine's structure: folders include only folders below them, no weak
// symbols, no file named as a stub. Reads the source tree itself, so a change
// that breaks the structure fails here rather than drifting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom to top: a folder may include itself and the folders before it.
const std::vector<std::string> kLayers = {"base",     "script", "data",   "objectlib", "gamedata",
                                          "platform", "graphics", "audio", "net",      "assets",
                                          "motion",   "services", "world", "room",     "runner"};

int Rank(const std::string& folder) {
    for (size_t i = 0; i < kLayers.size(); ++i) {
        if (kLayers[i] == folder) return static_cast<int>(i);
    }
    return -1;
}

// Built-in wrappers are a subsystem's outer layer: they may also reach the
// world and the rooms.
bool IsWrapper(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.rfind("builtins_", 0) == 0 || name.rfind("builtin_variables_", 0) == 0;
}

std::vector<fs::path> SourceFiles(const fs::path& root) {
    std::vector<fs::path> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c")) files.push_back(entry.path());
    }
    return files;
}

const fs::path kSource = ZIVUZO_SOURCE_DIR;

TEST(Structure, NoIncludeRunsAgainstTheLayerOrder) {
    const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
    std::vector<std::string> upward;
    for (const fs::path& file : SourceFiles(kSource / "engine")) {
        const std::string folder = fs::relative(file, kSource / "engine").begin()->string();
        const int own = Rank(folder);
        ASSERT_GE(own, 0) << "engine folder missing from the layer order: " << folder;
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const int target = Rank(m[1].str());
            if (target < 0 || target <= own) continue;
            if (IsWrapper(file) && (m[1] == "world" || m[1] == "room")) continue;
            upward.push_back(fs::relative(file, kSource).string() + ":" + std::to_string(n) + ": " + line);
        }
    }
    std::string listing;
    for (const std::string& u : upward) listing += u + "\n";
    EXPECT_TRUE(upward.empty()) << listing;
}

TEST(Structure, NoWeakSymbolsAndNoStubFiles) {
    std::vector<std::string> found;
    for (const char* top : {"engine", "game", "tools", "tests", "bench"}) {
        for (const fs::path& file : SourceFiles(kSource / top)) {
            const std::string rel = fs::relative(file, kSource).string();
            if (file.filename().string().find("_stub") != std::string::npos) found.push_back(rel + ": stub file name");
            if (file.filename() == "layering_test.cpp") continue;
            std::ifstream in(file);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find("__attribute__((weak") != std::string::npos || text.find("gnu::weak") != std::string::npos)
                found.push_back(rel + ": weak symbol");
        }
    }
    std::string listing;
    for (const std::string& f : found) listing += f + "\n";
    EXPECT_TRUE(found.empty()) << listing;
}

// A stand-in is dropped from the build once its real file exists (CMake picks
// the real one); the leftover null file must then go too.
TEST(Structure, NoStandInOutlivesItsRealFile) {
    std::vector<std::string> leftovers;
    for (const auto& folder : fs::directory_iterator(kSource / "engine")) {
        if (!folder.is_directory()) continue;
        std::vector<fs::path> files = SourceFiles(folder.path());
        for (const fs::path& standIn : files) {
            if (standIn.parent_path().filename() != "null" || standIn.extension() != ".cpp") continue;
            for (const fs::path& other : files) {
                if (other.parent_path().filename() != "null" && other.filename() == standIn.filename())
                    leftovers.push_back(fs::relative(standIn, kSource).string() + " beside " +
                                        fs::relative(other, kSource).string());
            }
        }
    }
    std::string listing;
    for (const std::string& l : leftovers) listing += l + "\n";
    EXPECT_TRUE(leftovers.empty()) << listing;
}

}  // namespace
