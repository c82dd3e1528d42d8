// paths.json in a source folder: what it says is what the loaded table
// holds, and mistakes name the file and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "gamepack/source_folder.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "support/load_helper.h"

namespace {

using namespace gamepack_test;
namespace fs = std::filesystem;

class PathSourceTest : public ::testing::Test {
protected:
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder, and the delete clears what an aborted run left. The PATH reader is registered after
    // the reset, which would otherwise drop it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gamepack_paths_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameData_ResetRegistry();
        Path_RegisterChunkReader();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Path_FreeAll();
        GameData_Forget();
        GameData_ResetRegistry();
    }
    void Write(const std::map<std::string, std::string>& files) {
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before the packer reads it. Opening truncates, so a second Write replaces a file.
        for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
    }
    fs::path dir;
};

TEST_F(PathSourceTest, PacksAndLoads) {
    Write({{"general.json", R"({"name": "paths"})"},
           {"paths.json", R"({"paths": [
               {"name": "path_orbit", "kind": "smooth", "precision": 2,
                "points": [{"x": 0, "y": 0}, {"x": 64, "y": 0, "speed": 50}, {"x": 64, "y": 64}]},
               null,
               {"name": "path_line", "closed": false, "points": [{"x": 1, "y": 2, "speed": 3}]}]})"}});
    const std::string out = (dir / "game.ios").string();
    std::string error;
    ASSERT_TRUE(gamepack::PackFolder(dir.string(), out, error)) << error;
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadResult r = LoadImage(image);
    ASSERT_TRUE(r.ok) << r.error;
    // The null entry keeps its place as an empty slot, so path_line has id 2, not 1.
    ASSERT_EQ(Path_GetCount(), 3);
    const CPath* orbit = Path_Get(0);
    EXPECT_EQ(orbit->GetKind(), 1);
    // The closed field was left out of the file and defaults to true, just as a point without a
    // speed gets 100 below.
    EXPECT_TRUE(orbit->IsClosed());
    EXPECT_EQ(orbit->GetPrecision(), 2);
    EXPECT_EQ(orbit->GetPoint(1).speed, 50.0f);
    EXPECT_EQ(orbit->GetPoint(2).speed, 100.0f);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_FALSE(Path_Get(2)->IsClosed());
    EXPECT_EQ(Path_Get(2)->GetPoint(0).speed, 3.0f);
    EXPECT_EQ(Path_Find("path_line"), 2);
}

TEST_F(PathSourceTest, ErrorsNameFileAndField) {
    struct Case {
        const char* paths;
        const char* expected;
    };
    // The expected text is the full route to the field, with array indexes. Precision 9 is one
    // above the limit and is refused here, whereas the loader clamps a stored value that is too
    // large. In the points case the unknown key z is the one reported, although y is absent too.
    const Case cases[] = {
        {R"({"paths": [{"kind": "straight"}]})", "paths[0].name"},
        {R"({"paths": [{"name": "p", "kind": "curly"}]})", "paths[0].kind"},
        {R"({"paths": [{"name": "p", "precision": 9}]})", "paths[0].precision"},
        {R"({"paths": [{"name": "p", "points": [{"x": 1, "z": 2}]}]})", "paths[0].points[0].z"},
        {R"({"paths": [{"name": "p", "points": 5}]})", "paths[0].points"},
    };
    for (const Case& c : cases) {
        // Only paths.json differs between cases; general.json stays valid so that the error must
        // come from the paths.
        Write({{"general.json", R"({"name": "paths"})"}, {"paths.json", c.paths}});
        gamepack::GameFileWriter w;
        std::string error;
        EXPECT_FALSE(gamepack::BuildFromFolder(dir.string(), w, error)) << c.expected;
        EXPECT_NE(error.find("paths.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
