// A colour written "#RRGGBB" is read as red, green, blue and stored as the
// runner keeps colours (0xBBGGRR), so "#204060" draws as (32, 64, 96); a
// number is stored as it is, and anything else is an error naming the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamepack/json_fields.h"

namespace {

namespace fs = std::filesystem;

struct ColourCase {
    const char* name;  // the test's name: letters, digits and underscores
    const char* json;
    uint32_t stored;
};

class ColourFieldTest : public ::testing::TestWithParam<ColourCase> {};

uint32_t ReadColour(const std::string& json) {
    const fs::path path = fs::temp_directory_path() / ("zivuzo_colour_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << json;
    gamepack::JsonDocument doc(path.string(), "colour.json");
    fs::remove(path);
    gamepack::JsonPlace root{&doc, "", doc.Root()};
    return root.Colour("colour", 0x123456);
}

TEST_P(ColourFieldTest, StoredBlueGreenRed) { EXPECT_EQ(ReadColour(GetParam().json), GetParam().stored); }

INSTANTIATE_TEST_SUITE_P(Colours, ColourFieldTest,
                         ::testing::Values(ColourCase{"Hex204060", R"({"colour": "#204060"})", 0x604020u},
                                           ColourCase{"HexRed", R"({"colour": "#FF0000"})", 0x0000FFu},
                                           ColourCase{"HexBlueLowerCase", R"({"colour": "#0000ff"})", 0xFF0000u},
                                           ColourCase{"HexGreen", R"({"colour": "#00FF00"})", 0x00FF00u},
                                           ColourCase{"Number", R"({"colour": 4227104})", 4227104u},
                                           ColourCase{"Missing", R"({})", 0x123456u}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST(ColourField, BadTextNamesTheField) {
    for (const char* bad : {R"({"colour": "#20406"})", R"({"colour": "204060"})", R"({"colour": "#20406G"})"}) {
        try {
            ReadColour(bad);
            FAIL() << bad << " was accepted";
        } catch (const gamepack::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
