// The text built-ins: registered with their argument counts (names with
// "colour" also as "color"), measuring, and drawing values of any kind.
#include <cstring>
#include <string>

#include "base/text_lines.h"
#include "batch_fixture.h"
#include "graphics/draw_settings.h"
#include "graphics/primitives.h"
#include "graphics/text_state.h"
#include "script/script_test_support.h"

namespace {

// Calls the text built-ins by name, as a script would, and checks the returned sizes or the
// vertices left in g_VertexBatch. The batch fixture supplies the recording GL table, and SetUp
// adds a reset text state. The expected numbers follow from the built-in font used here: 9 per
// character, 15 per line and 6 vertices per visible character. Tests that draw call ResetVerts
// between cases, because vertices accumulate in the batch.
class TextBuiltins : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        // SetUp runs for each test, but the function table outlives them, so registration happens
        // once per process.
        static bool registered = false;
        if (!registered) {
            InitTextFunctions();
            registered = true;
        }
        // The expectations below, where "#" starts a new line, hold with this global at 0;
        // TearDown puts the earlier value back.
        m_savedFormat = g_NewFormat;
        g_NewFormat = 0;
        Text_ResetState();
    }
    void TearDown() override {
        // Pending text is dropped first, since the base TearDown calls FlushVerts and would
        // otherwise draw it after the text state has been shut down.
        ResetVerts();
        Text_Shutdown();
        g_NewFormat = m_savedFormat;
        BatchTest::TearDown();
    }
    static double Real(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)).raw().val; }
    uint8_t m_savedFormat = 0;
};

TEST_F(TextBuiltins, RegisteredWithTheirCounts) {
    const struct {
        const char* name;
        int32_t count;
    } table[] = {{"draw_set_font", 1},
                 {"draw_set_halign", 1},
                 {"draw_set_valign", 1},
                 {"string_width", 1},
                 {"string_height", 1},
                 {"string_width_ext", 3},
                 {"string_height_ext", 3},
                 {"draw_text", 3},
                 {"draw_text_ext", 5},
                 {"draw_text_transformed", 6},
                 {"draw_text_ext_transformed", 8},
                 {"draw_text_colour", 8},
                 {"draw_text_color", 8},
                 {"draw_text_transformed_colour", 11},
                 {"draw_text_transformed_color", 11},
                 {"draw_text_ext_colour", 10},
                 {"draw_text_ext_color", 10},
                 {"draw_text_ext_transformed_colour", 13},
                 {"draw_text_ext_transformed_color", 13}};
    for (const auto& row : table) {
        int32_t id = -1;
        // This one is an ASSERT because the id is used on the next line.
        ASSERT_TRUE(Function_Find(row.name, &id)) << row.name;
        EXPECT_EQ(Function_GetArgCount(id), row.count) << row.name;
    }
}

TEST_F(TextBuiltins, MeasureWithTheBuiltInFont) {
    EXPECT_EQ(Real("string_width", {Val("A!")}), 18);
    EXPECT_EQ(Real("string_width", {Val(12.0)}), 18);   // a number is printed: "1" and "2", 9 each
    EXPECT_EQ(Real("string_height", {Val("a#b")}), 30);
    EXPECT_EQ(Real("string_height_ext", {Val("a#b#c"), Val(20.0), Val(-1.0)}), 55);
    // The whole text would be 7 * 9 = 63 wide, over the limit of 30, so it breaks at the space;
    // each line "aaa" is 27.
    EXPECT_EQ(Real("string_width_ext", {Val("aaa aaa"), Val(-1.0), Val(30.0)}), 27);
    EXPECT_EQ(Real("string_width", {Val("")}), 0);
}

TEST_F(TextBuiltins, DrawTextPrintsAnyValue) {
    CallBuiltin("draw_text", {Val(0.0), Val(0.0), Val(12.0)});
    EXPECT_EQ(g_VertexBatch.count, 12);   // "1" and "2"
    ResetVerts();
    CallBuiltin("draw_text", {Val(0.0), Val(0.0), Val("!#!")});
    // The two "!" give 6 vertices each, and the "#" between them gives none.
    EXPECT_EQ(g_VertexBatch.count, 12);
    ResetVerts();
    // Separation -1 and width -1 draw exactly as draw_text.
    CallBuiltin("draw_text", {Val(3.0), Val(4.0), Val("ab c")});
    // The bytes are copied before ResetVerts because the next draw reuses the buffer. At 24 bytes
    // per vertex the comparison covers the complete vertices, not just their positions.
    std::vector<uint8_t> plain(GR_BatchBuffer(), GR_BatchBuffer() + g_VertexBatch.count * 24);
    ResetVerts();
    CallBuiltin("draw_text_ext", {Val(3.0), Val(4.0), Val("ab c"), Val(-1.0), Val(-1.0)});
    EXPECT_EQ(std::vector<uint8_t>(GR_BatchBuffer(), GR_BatchBuffer() + g_VertexBatch.count * 24), plain);
}

TEST_F(TextBuiltins, SettersAndDirectEntries) {
    CallBuiltin("draw_set_halign", {Val(2.0)});
    CallBuiltin("draw_set_valign", {Val(1.0)});
    EXPECT_EQ(g_TextState.hAlign, 2);
    EXPECT_EQ(g_TextState.vAlign, 1);
    CallBuiltin("draw_set_font", {Val(42.0)});
    // No font 42 is present, so the selection falls back to -1.
    EXPECT_EQ(g_TextState.selectedFont, -1);
    DrawSetHAlign_Direct(0);
    DrawSetVAlign_Direct(0);
    DrawText_Direct("!", 0, 0);
    EXPECT_EQ(g_VertexBatch.count, 6);
    DrawTextColour_Direct("!", 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1.0f);
    // Nothing was reset in between, so the coloured character adds its 6 vertices to the 6 already
    // waiting.
    EXPECT_EQ(g_VertexBatch.count, 12);
}

}  // namespace
