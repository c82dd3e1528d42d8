// 3-D models: the table, the commands the built-ins append, and the text
// form through buffers and files (round trips and outside input).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/file_names.h"
#include "base/file_writer.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/model.h"
#include "script/script_test_support.h"

namespace {

// Builds models through the built-ins and the text parser and compares their command lists. A
// command is a kind and ten slots, and Model3D_SlotIsInteger tells whether a slot of that kind is
// read as an integer or a float. The text form is a line with 100, a line with the number of
// commands, then one line per command with its kind and ten numbers. Files live in a save and a
// game folder made anew for each test, and TearDown empties the global model and buffer tables.
class ModelTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // SetUp runs for each test, but a static local is initialised once, so the built-ins are
        // registered a single time per process.
        static bool registered = (InitModelFunctions(), true);
        (void)registered;
        // The process id keeps test programs running side by side out of each other's folders. An
        // earlier process may have had the same id, so the folder is emptied before use.
        m_root = std::filesystem::temp_directory_path() / ("zivuzo_models_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "save");
        std::filesystem::create_directories(m_root / "game");
        File_SetSaveArea((m_root / "save").c_str());
        File_SetBundleArea((m_root / "game").c_str());
    }
    void TearDown() override {
        Model3D_FreeAll();
        Buffer_FreeAll();
        // The file areas are unset before the folders they name are removed.
        File_SetSaveArea(nullptr);
        File_SetBundleArea(nullptr);
        std::filesystem::remove_all(m_root);
        ScriptErrorTest::TearDown();
    }
    static double Call(const char* name, std::vector<double> numbers) {
        std::vector<Val> args(numbers.begin(), numbers.end());
        return CallBuiltin(name, args).raw().val;
    }
    // The id must name a live model, since the pointer is used without a check.
    static std::vector<int32_t> Kinds(int32_t id) {
        std::vector<int32_t> kinds;
        for (const Model3DPrimitive& p : Model3D_Get(id)->primitives) kinds.push_back(p.kind);
        return kinds;
    }
    // One model of every kind whose integer slots matter.
    static int32_t Sample() {
        // The tests depend on this order: begin, three vertices and end take places 0 to 4, so the
        // cylinder is at 5 and there are nine commands in all. The fractions fit in four decimals,
        // so the text form loses nothing.
        int32_t m = static_cast<int32_t>(Call("d3d_model_create", {}));
        Call("d3d_model_primitive_begin", {double(m), 4.0});
        Call("d3d_model_vertex_colour", {double(m), 1.5, 2.25, -3.0, double(0x123456), 0.5});
        Call("d3d_model_vertex_normal_texture_colour", {double(m), 1, 2, 3, 0, 0, -1, 0.25, 0.75, double(0xABCDEF), 1});
        Call("d3d_model_vertex", {double(m), 4, 5, 6});
        Call("d3d_model_primitive_end", {double(m)});
        Call("d3d_model_cylinder", {double(m), 0, 0, 0, 10, 10, 10, 1, 2, 1.0, 24.0});
        Call("d3d_model_cone", {double(m), 0, 0, 0, 10, 10, 10, 1, 1, 0.0, 7.0});
        Call("d3d_model_ellipsoid", {double(m), -1, -1, -1, 1, 1, 1, 3, 4, 12.0});
        Call("d3d_model_floor", {double(m), 0, 0, 0, 8, 8, 0, 2, 2});
        return m;
    }
    static void ExpectSameCommands(int32_t a, int32_t b) {
        const auto& pa = Model3D_Get(a)->primitives;
        const auto& pb = Model3D_Get(b)->primitives;
        ASSERT_EQ(pa.size(), pb.size());
        for (size_t i = 0; i < pa.size(); ++i) {
            // The kinds must match before the slots are compared, because the kind decides how a
            // slot is read.
            ASSERT_EQ(pa[i].kind, pb[i].kind) << i;
            for (int32_t s = 0; s < 10; ++s) {
                if (Model3D_SlotIsInteger(pa[i].kind, s)) {
                    EXPECT_EQ(pa[i].s[s].i, pb[i].s[s].i) << "command " << i << " slot " << s;
                } else {
                    // Floats may differ by a few units in the last place, while the integer slots
                    // must match exactly.
                    EXPECT_FLOAT_EQ(pa[i].s[s].f, pb[i].s[s].f) << "command " << i << " slot " << s;
                }
            }
        }
    }
    bool Parse(int32_t id, const std::string& text) {
        return Model3D_ParseText(*Model3D_Get(id), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::filesystem::path m_root;
};

TEST_F(ModelTest, FreedIdsAreReusedLowestFirst) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Model3D_Create(), i);
    CallBuiltin("d3d_model_destroy", {0.0});
    EXPECT_EQ(Model3D_Get(0), nullptr);
    // The freed 0 is handed out first. Ids 1 and 2 are still in use, so the next one is 3.
    EXPECT_EQ(CallBuiltin("d3d_model_create", {}).raw().val, 0.0);
    EXPECT_EQ(CallBuiltin("d3d_model_create", {}).raw().val, 3.0);
}

TEST_F(ModelTest, BuiltinsAppendTheirCommandsAndIgnoreMissingModels) {
    int32_t m = Model3D_Create();
    CallBuiltin("d3d_model_primitive_begin", {double(m), 4.0});
    for (int i = 0; i < 3; ++i) CallBuiltin("d3d_model_vertex", {double(m), double(i), 0.0, 0.0});
    CallBuiltin("d3d_model_primitive_end", {double(m)});
    EXPECT_EQ(Kinds(m), (std::vector<int32_t>{0, 2, 2, 2, 1}));
    // Five commands sit in room for 32, so the list reserves space ahead of need.
    EXPECT_EQ(Model3D_Get(m)->primitives.capacity(), 32u);
    CallBuiltin("d3d_model_vertex", {99.0, 0.0, 0.0, 0.0});
    CallBuiltin("d3d_model_vertex", {-1.0, 0.0, 0.0, 0.0});
    // Ids 99 and -1 must neither create a model nor raise an error, which the last line of the
    // test confirms.
    EXPECT_EQ(Model3D_TableCount(), 1);
    CallBuiltin("d3d_model_clear", {double(m)});
    EXPECT_TRUE(Model3D_Get(m)->primitives.empty());
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ModelTest, BufferRoundTripKeepsColoursClosedFlagsAndSteps) {
    int32_t m = Sample();
    int32_t buffer = Buffer_Create(64, BUFFER_GROW, 1);
    CallBuiltin("d3d_model_save_buffer", {double(m), double(buffer)});
    // Saving leaves the buffer's position at the start, so the load below can read it without a
    // seek.
    EXPECT_EQ(Buffer_Get(buffer)->m_position, 0);
    int32_t copy = Model3D_Create();
    CallBuiltin("d3d_model_load_buffer", {double(copy), double(buffer)});
    ExpectSameCommands(m, copy);
    const Model3DPrimitive& cylinder = Model3D_Get(copy)->primitives[5];
    // The closed flag and the step count must come back as the integers 1 and 24, not as the bits
    // of a float.
    EXPECT_EQ(cylinder.s[8].i, 1);
    EXPECT_EQ(cylinder.s[9].i, 24);
    EXPECT_EQ(Model3D_Get(copy)->primitives[1].s[3].i, 0x123456);
    EXPECT_NE(std::string(m_console->Text()).find("Calling d3d_model_load_buffer"), std::string::npos);
}

TEST_F(ModelTest, FileRoundTripAndLookupOrder) {
    int32_t m = Sample();
    CallBuiltin("d3d_model_save", {double(m), "models/ship.d3d"});
    // The file must be fully written before it is opened below.
    FileWriter_WaitAll();
    std::ifstream in(m_root / "save" / "models" / "ship.d3d", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Checks only the beginning: version 100, nine commands, then kind 0 with its first slot
    // padded and written with four decimals.
    EXPECT_EQ(text.rfind("100\n9\n0     4.0000 ", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find(" 24.0000\n"), std::string::npos);
    int32_t copy = Model3D_Create();
    EXPECT_EQ(CallBuiltin("d3d_model_load", {double(copy), "models/ship.d3d"}).raw().val, 1.0);
    ExpectSameCommands(m, copy);
    // Only in the game folder: read from there.
    std::ofstream(m_root / "game" / "tri.d3d", std::ios::binary) << "100\n1\n14 0 0 0 1 1 1 1 1 0 0\n";
    EXPECT_EQ(CallBuiltin("d3d_model_load", {double(copy), "tri.d3d"}).raw().val, 1.0);
    // Loading replaces what the model held: the nine commands from before are gone.
    EXPECT_EQ(Kinds(copy), (std::vector<int32_t>{14}));
    // Missing: 0, the console line, the model unchanged.
    EXPECT_EQ(CallBuiltin("d3d_model_load", {double(copy), "none.d3d"}).raw().val, 0.0);
    EXPECT_NE(std::string(m_console->Text()).find("d3d_model_load - unable to find file none.d3d\n"), std::string::npos);
    EXPECT_EQ(Kinds(copy), (std::vector<int32_t>{14}));
}

struct ParseCase {
    const char* what;
    // A std::string with a given length, because one case has zero bytes between its lines, where
    // a plain C string would end.
    std::string text;
    bool ok;
    // What the model holds after the parse, also when the text is refused.
    std::vector<int32_t> kinds;
};

TEST_F(ModelTest, TextFormsAcceptedAndRefused) {
    const ParseCase cases[] = {
        {"empty model", "100\n0\n", true, {}},
        {"no count line", "100\n", true, {}},
        {"negative count", "100\n-4\n", true, {}},
        {"CRLF and blank lines, no final line end", "\r\n100\r\n\r\n2\r\n\r\n0 4 0 0 0 0 0 0 0 0 0\r\n\r\n1 0 0 0 0 0 0 0 0 0 0",
         true, {0, 1}},
        {"zero bytes between lines", std::string("100\0" "1\0" "2 1 2 3 0 0 0 0 0 0 0\0", 29), true, {2}},
        {"wrong version", "101\n1\n2 1 2 3 0 0 0 0 0 0 0\n", false, {}},
        {"version with trailing text", "100 \n0\n", false, {}},
        {"nothing", "", false, {}},
        {"count past the text", "100\n999999999\n2 1 2 3 0 0 0 0 0 0 0\n", false, {2}},
        {"short command line", "100\n2\n2 1 2 3 0 0 0 0 0 0 0\n2 1 2\n", false, {2}},
    };
    // One model goes through all the cases, so each parse has to drop the commands of the one
    // before. A wrong version leaves it empty, while text that breaks off later keeps the commands
    // already read: the count of 999999999 ends with one.
    int32_t m = Model3D_Create();
    for (const ParseCase& c : cases) {
        EXPECT_EQ(Parse(m, c.text), c.ok) << c.what;
        EXPECT_EQ(Kinds(m), c.kinds) << c.what;
    }
}

TEST_F(ModelTest, LastLineIsReadToItsEnd) {
    int32_t m = Model3D_Create();
    ASSERT_TRUE(Parse(m, "100\n1\n11 0 0 0 1 1 1 1 1 1 37"));
    // The text stops right after 37 with no line end, and both digits must be read.
    EXPECT_EQ(Model3D_Get(m)->primitives[0].s[9].i, 37);
    // Integer slots take numbers of any size without leaving int32.
    ASSERT_TRUE(Parse(m, "100\n1\n3 0 0 0 1e300 1 0 0 0 0 0\n"));
    EXPECT_EQ(Model3D_Get(m)->primitives[0].s[3].i, INT32_MAX);
    ASSERT_TRUE(Parse(m, "100\n1\n13 0 0 0 1 1e300 1 1 1 nan 0\n"));
    // 1e300 does not fit a float and becomes infinity, while nan in an integer slot becomes 0.
    EXPECT_EQ(Model3D_Get(m)->primitives[0].s[4].f, HUGE_VALF);
    EXPECT_EQ(Model3D_Get(m)->primitives[0].s[8].i, 0);
}

}  // namespace
