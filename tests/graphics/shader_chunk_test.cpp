// The SHDR chunk: what the writer writes the reader reads back (without a GL
// context the programs are not built), and bad offsets fail the load.
#include <gtest/gtest.h>

#include <cstring>

#include "base/console.h"
#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_shaders.h"
#include "support/load_helper.h"
#include "graphics/graphics_backend.h"
#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"

namespace {

using namespace gamepack;
using namespace gamepack_test;

// Writes a small game file image in memory, loads it and inspects the shaders and messages that
// result. Write puts a general chunk before the shader chunk, and LoadImage runs the registered
// readers over the bytes. The registry, the shader table, the renderer state and the console
// pointer are global, so SetUp and TearDown reset them around each test. Error tests change single
// words of a good image, so that one wrong value alone causes the failure.
class ShaderChunk : public ::testing::Test {
protected:
    void SetUp() override {
        GameData_ResetRegistry();
        // Registered after the registry is reset, so that the reader is in place when an image is
        // loaded.
        Shader_RegisterChunkReader();
        g_RendererState = RendererState{};
        m_saved = g_pDebugConsole;
        // Messages of the load go to the fixture's console, where the tests can search them;
        // TearDown puts the old one back before m_console is destroyed.
        g_pDebugConsole = &m_console;
    }
    void TearDown() override {
        g_pDebugConsole = m_saved;
        Shader_FreeAll();
        GameData_Forget();
    }
    // An empty optional stands for an entry without a shader.
    std::vector<uint8_t> Write(const std::vector<std::optional<ShaderSource>>& shaders) {
        GameFileWriter w;
        GeneralInfo g;
        g.version = 14;
        g.gameName = g.fileName = "shaders";
        g.versionNumbers[0] = 1;
        WriteGeneral(w, g);
        WriteShaders(w, shaders);
        return w.Finish();
    }
    // A member, so the loaded bytes outlive TearDown, where the shaders and the game data are
    // released.
    std::vector<uint8_t> m_image;
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
};

TEST_F(ShaderChunk, RoundTrip) {
    ShaderSource plain = GlslShader("sh_plain", "void main(){}", "void main(){}", {"in_Position", "in_Colour"});
    ShaderSource extended = GlslShader("sh_ext", "vs text", "fs text");
    // A value wider than a byte or 16 bits, to show that the kind is kept in full.
    extended.kind = 0x12345;
    extended.texts[0] = "first";
    extended.texts[7] = "last";
    ShaderExtension e;
    e.blobCount = 2;
    e.blobs[0] = {1, 2, 3, 4, 5};
    e.blobs[3] = {9};
    e.further[1] = {7, 7};
    extended.extension = e;
    // The gap in the middle is dropped on loading: two shaders remain and sh_ext gets index 1, not
    // 2.
    m_image = Write({plain, std::nullopt, extended});
    LoadResult r = LoadImage(m_image);
    ASSERT_TRUE(r.ok) << r.error;

    ASSERT_EQ(Shader_Count(), 2);
    const CShader* a = Shader_GetCShader(0);
    EXPECT_STREQ(a->name, "sh_plain");
    EXPECT_EQ(a->kind, 1u);
    EXPECT_STREQ(a->texts[2], "void main(){}");
    // A text that was not given reads back as null, not as an empty string.
    EXPECT_EQ(a->texts[0], nullptr);
    ASSERT_EQ(a->attributeCount, 2);
    EXPECT_STREQ(a->attributeNames[0], "in_Position");
    EXPECT_STREQ(a->attributeNames[1], "in_Colour");
    // No GL here: the shader is kept but marked invalid.
    EXPECT_EQ(a->program, -1);
    EXPECT_STREQ(a->errorText, "Invalid shader");
    EXPECT_NE(std::string(m_console.Text()).find("NOGL2!!! Shader_Load\n"), std::string::npos);
    EXPECT_NE(std::string(m_console.Text()).find("Invalid shader (is it marked as incompatible type for this target?) \"sh_plain\":\n"),
              std::string::npos);

    const CShader* b = Shader_GetCShader(1);
    EXPECT_EQ(b->index, 1);
    EXPECT_STREQ(b->name, "sh_ext");
    EXPECT_EQ(b->kind, 0x12345u);
    EXPECT_STREQ(b->texts[0], "first");
    EXPECT_STREQ(b->texts[3], "fs text");
    EXPECT_STREQ(b->texts[7], "last");
    EXPECT_EQ(b->attributeCount, 0);
    // Asserted first, because the comparison below reads five bytes.
    ASSERT_EQ(b->extensionSizes[0], 5u);
    EXPECT_EQ(std::memcmp(b->extensionData[0], "\1\2\3\4\5", 5), 0);
    EXPECT_EQ(b->extensionData[1], nullptr);
    EXPECT_EQ(b->extensionSizes[3], 1u);
    EXPECT_EQ(b->extensionData[3][0], 9);
    EXPECT_EQ(b->extensionData[4], nullptr);
    // The further blobs follow the first four in the same arrays, so further[1] is found at 4 + 1
    // = 5 and the unused further[0] at 4 is null.
    EXPECT_EQ(b->extensionData[5][0], 7);

    EXPECT_EQ(Shader_Find("sh_ext"), 1);
    EXPECT_EQ(Shader_Find("nothing"), -1);
}

TEST_F(ShaderChunk, BadOffsetsFailTheLoad) {
    struct Case {
        const char* what;
        uint32_t word;    // entry word to spoil
        uint32_t value;
        const char* reason;
    };
    // Each value points far beyond the image, and the reason must name the field that was spoiled,
    // so a failure caused by something else does not pass.
    for (Case c : {Case{"name", 0, 0x7FFFFFF0u, "name offset"},
                   {"source", 4, 0x7FFFFFF0u, "source text offset"},
                   {"attributes", 10, 0x10000000u, "attributes past the end"}}) {
        // Built anew for each case, so the damage of the previous one is gone.
        m_image = Write({GlslShader("sh", "v", "f", {"in_Position"})});
        size_t body = FindChunk(m_image, "SHDR");
        ASSERT_NE(body, 0u);
        // The chunk body starts with the entry count, followed by the entries' offsets from the
        // start of the image; this is the offset of the first.
        uint32_t entry = ReadLE32(m_image.data() + body + 4);
        // Entry words are 4 bytes, so word 10 lies 40 bytes into the entry.
        Poke32(m_image, entry + 4 * c.word, c.value);
        LoadResult r = LoadImage(m_image);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
    m_image = Write({GlslShader("sh", "v", "f")});
    size_t body = FindChunk(m_image, "SHDR");
    // The body's first word is the count. It has to be checked against the chunk's size before the
    // offset list is walked.
    Poke32(m_image, body, 1000);   // entry count beyond the chunk
    LoadResult r = LoadImage(m_image);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("SHDR chunk lists 1000 shaders"), std::string::npos) << r.error;
}

TEST(ShaderAttributes, UsagesOfAttributeNames) {
    struct Case {
        const char* name;
        int32_t usage;
    };
    // Both spellings count as colour, bare or with a number up to 16; in_Colour17 and in_Colourful
    // fall through to 4, the answer for names not recognised.
    for (Case c : {Case{"in_Position", 1}, {"in_Colour", 2}, {"in_Colour1", 2}, {"in_Color16", 2},
                   {"in_Colour17", 4}, {"in_Colourful", 4}, {"in_Normal", 3}, {"in_TextureCoord", 4},
                   {"anything", 4}})
        EXPECT_EQ(Shader_AttributeUsage(c.name), c.usage) << c.name;
}

}  // namespace

// A runner that started graphics and shut them down forgets the GL entry
// points; a later start without a window must not try to build programs
// through them (it crashed on the null entry points).
namespace {
TEST_F(ShaderChunk, NoProgramIsBuiltOnceTheEntryPointsAreForgotten) {
    // SetUp resets the renderer state, so the flag is set here to make sure it is the call below
    // that clears it.
    g_RendererState.shaderFlag = 1;  // as a run with GL left it
    GR_ForgetEntryPoints();
    EXPECT_EQ(g_RendererState.shaderFlag, 0);
    m_image = Write({GlslShader("sh", "void main(){}", "void main(){}")});
    LoadResult r = LoadImage(m_image);
    // Missing GL does not fail the load; the shader is kept without a program and the console says
    // so.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(std::string(m_console.Text()).find("NOGL2!!! Shader_Load\n"), std::string::npos);
}
}  // namespace
