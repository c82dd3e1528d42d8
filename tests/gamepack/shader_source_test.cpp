// shaders.json: the GLSL files become an entry's vertex and fragment texts
// with its attribute names; a missing file or name is an error naming the
// field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamepack/json_fields.h"
#include "gamepack/source_shaders.h"

namespace {

namespace fs = std::filesystem;

// Feeds small shaders.json texts through ReadShadersSource against a scratch folder on disk and
// checks either the entries or the SourceError that comes back. SetUp lays down one vertex and one
// fragment file under sh, Read writes the JSON beside them and parses it, and TearDown deletes the
// folder. File paths in the JSON are relative to that folder, whose path goes to the reader along
// with the document. The process id in the folder name keeps test programs running at the same
// time apart.
class ShaderSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zivuzo_shader_source_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sh");
        std::ofstream(dir / "sh" / "a.vsh") << "#version 120\nvoid main() { gl_Position = vec4(0.0); }\n";
        std::ofstream(dir / "sh" / "a.fsh") << "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::optional<gamepack::ShaderSource>> Read(const std::string& json) {
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before JsonDocument is given the path.
        std::ofstream(dir / "shaders.json") << json;
        gamepack::JsonDocument doc((dir / "shaders.json").string(), "shaders.json");
        return gamepack::ReadShadersSource(doc, dir.string());
    }
    fs::path dir;
};

TEST_F(ShaderSourceTest, FilesBecomeTheVertexAndFragmentTexts) {
    const auto shaders = Read(R"({"shaders": [null, {"name": "sh_a", "vertex": "sh/a.vsh", "fragment": "sh/a.fsh",
                                   "attributes": ["in_Position", "in_Colour"]}]})");
    ASSERT_EQ(shaders.size(), 2u);
    // A null item keeps its place as an empty optional, so sh_a stays at index 1 as in the JSON.
    EXPECT_FALSE(shaders[0].has_value());
    ASSERT_TRUE(shaders[1].has_value());
    EXPECT_EQ(shaders[1]->name, "sh_a");
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. An
    // absent text becomes "" and fails the check instead of throwing.
    EXPECT_EQ(shaders[1]->texts[2].value_or("").rfind("#version 120\nvoid main() { gl_Position", 0), 0u);
    EXPECT_EQ(shaders[1]->texts[3].value_or("").rfind("#version 120\nvoid main() { gl_FragColor", 0), 0u);
    EXPECT_EQ(shaders[1]->attributes, (std::vector<std::string>{"in_Position", "in_Colour"}));
}

TEST_F(ShaderSourceTest, MistakesNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {{R"({"shaders": [{"name": "s", "vertex": "sh/a.vsh", "fragment": "sh/none.fsh"}]})", "fragment"},
                          {R"({"shaders": [{"name": "s", "fragment": "sh/a.fsh"}]})", "vertex"},
                          {R"({"shaders": [{"vertex": "sh/a.vsh", "fragment": "sh/a.fsh"}]})", "name"},
                          {R"({"shaders": [{"name": "s", "vertex": "sh/a.vsh", "fragment": "sh/a.fsh", "attributes": [1]}]})",
                           "attributes"},
                          {R"({"shaders": [{"name": "s", "vertex": "sh/a.vsh", "fragment": "sh/a.fsh", "colour": 1}]})",
                           "colour"}};
    for (const Case& c : cases) {
        try {
            Read(c.json);
            // Reached only when Read did not throw. FAIL returns from the test, so the remaining
            // cases are then not run.
            FAIL() << c.json << " was accepted";
        } catch (const gamepack::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
