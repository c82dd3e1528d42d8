// Script vertex buffers under a recording GL table: building with the
// checked and fast writers, their errors, and submitting through the batch
// (one reservation, batch-sized pieces, and formats wider than 36 bytes).
#include <cstring>
#include <string>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/batch_fixture.h"
#include "graphics/vertex_buffer.h"
#include "script/script_test_support.h"

namespace {

// Adds script errors to the batch fixture. Reports go to a console of its own and the exit hook
// does nothing, so a test can provoke an error, read it with TakeError and carry on. Formats made
// through Format are remembered and deleted at the end. The replaced globals are put back before
// the base fixture is torn down.
class VertexBuilderTest : public BatchTest {
protected:
    static void RecordExit(int) {}
    void SetUp() override {
        BatchTest::SetUp();
        // The static initialiser runs its comma expression once per process, so the built-ins are
        // registered a single time however many tests use the fixture.
        static bool registered = (InitVertexFormatFunctions(), InitVertexFunctions(), true);
        (void)registered;
        // Tests may switch to the fast writers, so each one starts again from the checked set.
        InitVertexFastFunctions(true);
        m_savedConsole = g_pDebugConsole;
        g_pDebugConsole = &m_console;
        m_savedHook = g_pVMErrorExitHook;
        g_pVMErrorExitHook = RecordExit;
        g_Error.headless = true;
        Error_ResetForRelaunch();
    }
    void TearDown() override {
        for (int32_t id : m_formats) VertexFormat_Delete(id);
        VertexBuffer_FreeAll();
        Buffer_FreeAll();
        InitVertexFastFunctions(true);
        Error_FreeAll();
        Error_ResetForRelaunch();
        g_Error.headless = false;
        g_pVMErrorExitHook = m_savedHook;
        g_pDebugConsole = m_savedConsole;
        BatchTest::TearDown();
    }
    // The last error report ("" when none), cleared.
    std::string TakeError() {
        // The text is copied into the string before the value that owns it is released. A missing
        // string becomes "", because a std::string must not be built from a null pointer.
        std::string text = RValue_GetString(&g_Error.last) ? RValue_GetString(&g_Error.last) : "";
        RValue_Release(&g_Error.last);
        Error_ResetForRelaunch();
        return text;
    }
    static double Call(const char* name, std::vector<double> numbers) {
        std::vector<Val> args(numbers.begin(), numbers.end());
        return CallBuiltin(name, args).raw().val;
    }
    // A format of the built-ins' names ("position", "colour", ...).
    int32_t Format(std::vector<const char*> adders) {
        Call("vertex_format_begin", {});
        for (const char* a : adders) Call((std::string("vertex_format_add_") + a).c_str(), {});
        int32_t id = static_cast<int32_t>(Call("vertex_format_end", {}));
        // Remembered so that TearDown can delete the format even when the test stops at a failed
        // assertion.
        m_formats.push_back(id);
        return id;
    }
    // A triangle-list buffer of n position-colour-texcoord vertices (stride 24): x = i.
    int32_t Triangles(int32_t format, int32_t n) {
        int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer", {}));
        Call("vertex_begin", {double(vb), double(format)});
        // The writes follow the order of the format, so the helper gives the same bytes with the
        // checked and the fast writers.
        for (int32_t i = 0; i < n; ++i) {
            Call("vertex_position_3d", {double(vb), double(i), 0, 0});
            Call("vertex_colour", {double(vb), 0xFFFFFF, 1});
            Call("vertex_texcoord", {double(vb), 0, 0});
        }
        Call("vertex_end", {double(vb)});
        return vb;
    }
    TErrStreamConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    TVMErrorExitHook m_savedHook = nullptr;
    std::vector<int32_t> m_formats;
};

float FloatAt(const VertexBuffer* b, uint32_t offset) {
    float f;
    // The offset is in bytes from the start of the block. Copying avoids reading a float through a
    // pointer that may be misaligned for it.
    std::memcpy(&f, b->data + offset, 4);
    return f;
}
uint32_t WordAt(const VertexBuffer* b, uint32_t offset) {
    uint32_t w;
    std::memcpy(&w, b->data + offset, 4);
    return w;
}

TEST_F(VertexBuilderTest, CheckedWritersPlaceElementsByTheFormatFastOnesInOrder) {
    int32_t f = Format({"position", "colour"});   // offsets 0 and 8, stride 12
    for (bool checked : {true, false}) {
        // Swaps the functions behind the same script names, so the calls below are identical in
        // both passes and only the writers differ.
        InitVertexFastFunctions(checked);
        int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer", {}));
        Call("vertex_begin", {double(vb), double(f)});
        // The colour is written first although the format puts it second. Checked writers look up
        // its place at offset 8; fast ones put it at 0, and the position follows at 4. The vertex
        // is counted as complete in both cases.
        Call("vertex_colour", {double(vb), 0x0000FF, 1});
        Call("vertex_position", {double(vb), 5, 6});
        const VertexBuffer* b = GetVertexBuffer(vb);
        EXPECT_EQ(b->vertexCount, 1u);
        if (checked) {
            EXPECT_EQ(FloatAt(b, 0), 5.0f);
            EXPECT_EQ(WordAt(b, 8), 0xFF0000FFu);
        } else {
            EXPECT_EQ(WordAt(b, 0), 0xFF0000FFu);   // misplaced: fast writers follow the call order
            EXPECT_EQ(FloatAt(b, 4), 5.0f);
        }
    }
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, BuilderErrors) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers. Everything a
        // case needs comes in as a parameter.
        void (*run)(VertexBuilderTest*, int32_t vb, int32_t format);
        const char* error;
    };
    const Case cases[] = {
        {"element twice",
         [](VertexBuilderTest*, int32_t vb, int32_t f) {
             Call("vertex_begin", {double(vb), double(f)});
             Call("vertex_colour", {double(vb), 0, 1});
             Call("vertex_colour", {double(vb), 0, 1});
         },
         "VERTEX BUILDER: element already written, must write the whole vertex first"},
        {"type not in the format",
         [](VertexBuilderTest*, int32_t vb, int32_t f) {
             Call("vertex_begin", {double(vb), double(f)});
             Call("vertex_normal", {double(vb), 0, 0, 1});
         },
         "VERTEX BUILDER: Vertex format does not contain selected type."},
        {"not building",
         [](VertexBuilderTest*, int32_t vb, int32_t) { Call("vertex_position", {double(vb), 0, 0}); },
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {"end mid-vertex",
         [](VertexBuilderTest*, int32_t vb, int32_t f) {
             Call("vertex_begin", {double(vb), double(f)});
             // Only the position is written, 8 of the 12 bytes, so the vertex is still open when
             // the end is called.
             Call("vertex_position", {double(vb), 0, 0});
             Call("vertex_end", {double(vb)});
         },
         "Must finish writing vertex before end."},
        {"submit before end",
         [](VertexBuilderTest*, int32_t vb, int32_t) { Call("vertex_submit", {double(vb), 4, -1}); },
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {"bad primitive type",
         [](VertexBuilderTest*, int32_t vb, int32_t f) {
             Call("vertex_begin", {double(vb), double(f)});
             // The buffer is begun and ended properly, though empty, so the submit gets past the
             // check for an unfinished buffer and reaches the one for the primitive type.
             Call("vertex_end", {double(vb)});
             Call("vertex_submit", {double(vb), 7, -1});
         },
         "vertex_submit: Primitive type error."},
        {"unknown format", [](VertexBuilderTest*, int32_t vb, int32_t) { Call("vertex_begin", {double(vb), 12345}); },
         "Illegal vertex format specified"},
        {"size of nothing", [](VertexBuilderTest*, int32_t, int32_t) { Call("vertex_get_buffer_size", {77}); },
         "Vertex Buffer index is out of range"},
    };
    int32_t f = Format({"position", "colour"});
    for (const Case& c : cases) {
        int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer", {}));
        c.run(this, vb, f);
        // Taking the error also clears it, so a report from one case cannot satisfy the next. Each
        // case has its own buffer as well, because several leave theirs half written.
        EXPECT_NE(TakeError().find(c.error), std::string::npos) << c.what;
        Call("vertex_delete_buffer", {double(vb)});
    }
}

TEST_F(VertexBuilderTest, TwoTexcoordsFillTheirElementsInTurnAndAlphaClamps) {
    int32_t f = Format({"textcoord", "textcoord", "colour"});
    int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer", {}));
    Call("vertex_begin", {double(vb), double(f)});
    // The format is 8 + 8 + 4 = 20 bytes. A repeated type goes to the next unwritten element of
    // that type, so the second call lands at offset 8 and not on top of the first. The colour is
    // at 16, and at 36 for the second vertex.
    Call("vertex_texcoord", {double(vb), 1, 2});
    Call("vertex_texcoord", {double(vb), 3, 4});
    // Alpha is limited to 0 to 1 before it becomes a byte: 1.5 gives FF and -0.2 gives 00. The
    // lower 24 bits of the colour are left as they are.
    Call("vertex_colour", {double(vb), 0x123456, 1.5});
    Call("vertex_texcoord", {double(vb), 0, 0});
    Call("vertex_texcoord", {double(vb), 0, 0});
    Call("vertex_colour", {double(vb), 0x123456, -0.2});
    const VertexBuffer* b = GetVertexBuffer(vb);
    EXPECT_EQ(FloatAt(b, 8), 3.0f);
    EXPECT_EQ(WordAt(b, 16), 0xFF123456u);
    EXPECT_EQ(WordAt(b, 20 + 16), 0x00123456u);
    EXPECT_EQ(Call("vertex_get_number", {double(vb)}), 2.0);
    EXPECT_EQ(Call("vertex_get_buffer_size", {double(vb)}), 32768.0);   // the capacity, not what was written
    // Beginning again starts afresh.
    Call("vertex_begin", {double(vb), double(f)});
    EXPECT_EQ(Call("vertex_get_number", {double(vb)}), 0.0);
    // Red and blue change places, while alpha and green keep theirs.
    EXPECT_EQ(VertexBuffer_ARGB(0x80112233u), 0x80332211u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, LargeTriangleListsGoInBatchSizedPiecesStripsNot) {
    int32_t f = Format({"position_3d", "colour", "textcoord"});   // stride 24
    int32_t vb = Triangles(f, 20000);
    g_GLRecorder.Clear();
    Call("vertex_submit", {double(vb), 4, -1});
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 2u);
    // 16383 is 5461 whole triangles, so no triangle is torn between two draws. The remaining 20000
    // - 16383 = 3617 vertices form the second piece, which starts at x = 16383.
    EXPECT_EQ(g_GLRecorder.draws[0].count, 16383);
    EXPECT_EQ(g_GLRecorder.draws[1].count, 3617);
    EXPECT_EQ(g_GLRecorder.draws[1].positions.front(), 16383.0f);
    g_GLRecorder.Clear();
    // Cutting a strip would lose the triangles that span the cut, so a strip too long for one
    // batch is not drawn at all, and no script error is raised for it.
    Call("vertex_submit", {double(vb), 5, -1});
    FlushVerts();
    EXPECT_TRUE(g_GLRecorder.draws.empty());
    EXPECT_EQ(TakeError(), "");
}

// Stride 48: three buffers of 5,000 vertices need 720,000 bytes, more than
// the batch holds, though their vertex count is not near its limit.
TEST_F(VertexBuilderTest, WideVerticesNeverOverflowTheBatch) {
    int32_t f = Format({"position_3d", "normal", "colour", "textcoord", "textcoord", "colour"});
    // The numbers below rest on this stride, 12 + 12 + 4 + 8 + 8 + 4, so the test stops at once if
    // it differs.
    ASSERT_EQ(VertexFormat_Find(f)->stride, 48u);
    int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer", {}));
    // Fast writers do not look at the format, so the calls in the loop must come in exactly its
    // order.
    InitVertexFastFunctions(false);
    Call("vertex_begin", {double(vb), double(f)});
    for (int32_t i = 0; i < 5000; ++i) {
        Call("vertex_position_3d", {double(vb), double(i), 0, 0});
        Call("vertex_normal", {double(vb), 0, 0, 1});
        Call("vertex_colour", {double(vb), 0xFFFFFF, 1});
        Call("vertex_texcoord", {double(vb), 0, 0});
        Call("vertex_texcoord", {double(vb), 0, 0});
        Call("vertex_colour", {double(vb), 0xFFFFFF, 1});
    }
    Call("vertex_end", {double(vb)});
    g_GLRecorder.Clear();
    // Each submit needs 5000 * 48 = 240,000 bytes. Two fit together, and the third makes the batch
    // draw first, which gives draws of 10000 and 5000 vertices.
    for (int k = 0; k < 3; ++k) Call("vertex_submit", {double(vb), 4, -1});
    ASSERT_LE(int64_t(g_VertexBatch.count) * g_VertexBatch.stride, BATCH_MAX_BYTES);
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 2u);
    EXPECT_EQ(g_GLRecorder.draws[0].count, 10000);
    EXPECT_EQ(g_GLRecorder.draws[1].count, 5000);
}

TEST_F(VertexBuilderTest, FromByteBuffers) {
    int32_t f = Format({"position", "colour"});   // stride 12
    int32_t bytes = Buffer_Create(64, BUFFER_WRAP, 1);
    IBuffer* src = Buffer_Get(bytes);
    // Each byte holds its own offset, so a copied byte tells where it was read from.
    for (int i = 0; i < 64; ++i) src->m_pData[i] = static_cast<uint8_t>(i);
    // Only the used bytes count, not the 64 allocated. 40 / 12 gives 3 whole vertices, and the
    // last 4 bytes are left out. The copy needs 36 bytes, yet the block still gets the smallest
    // capacity, 256.
    src->m_usedSize = 40;
    int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer_from_buffer", {double(bytes), double(f)}));
    const VertexBuffer* b = GetVertexBuffer(vb);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->vertexCount, 3u);
    EXPECT_EQ(b->capacity, 256u);
    EXPECT_EQ(b->lastFormat, f);
    // The ext form wraps round a wrap buffer: 2 vertices from byte 60.
    int32_t ext = static_cast<int32_t>(Call("vertex_create_buffer_from_buffer_ext", {double(bytes), double(f), 60, 2}));
    b = GetVertexBuffer(ext);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->data[3], 63);
    EXPECT_EQ(b->data[4], 0);
    EXPECT_EQ(b->data[23], 19);
    EXPECT_EQ(Call("vertex_create_buffer_from_buffer", {999, double(f)}), -1.0);
    EXPECT_NE(TakeError().find("vertex_create_buffer_from_buffer: specified buffer doesn't exists"), std::string::npos);
    // A negative vertex count is refused with an error and -1 rather than being read as a huge
    // unsigned number.
    EXPECT_EQ(Call("vertex_create_buffer_from_buffer_ext", {double(bytes), double(f), 0, -5}), -1.0);
    EXPECT_NE(TakeError().find("could not create vertex buffer"), std::string::npos);
}

// A size past the byte buffers' limit (-1 reads as 4 GiB) is refused with
// an error before any block is taken; the limit's own neighbours are fine.
TEST_F(VertexBuilderTest, CreateExtRefusesSizesPastTheBufferLimit) {
    // Taken before the refused calls, so that an unchanged count afterwards shows that none of
    // them left a slot behind.
    const int32_t slots = VertexBuffer_TableCount();
    const struct {
        double size;
        const char* error;
    } cases[] = {{-1, "vertex_create_buffer_ext: Illegal size 4294967295"},
                 {2147483647, "vertex_create_buffer_ext: Illegal size 2147483647"},
                 {double(VERTEX_BUFFER_MAX_SIZE) + 1, "vertex_create_buffer_ext: Illegal size 2147482624"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Call("vertex_create_buffer_ext", {c.size}), -1.0) << c.size;
        EXPECT_NE(TakeError().find(c.error), std::string::npos) << c.size;
    }
    EXPECT_EQ(VertexBuffer_TableCount(), slots) << "no buffer was made";
    // The internal function refuses such a size by itself as well, so C++ callers that bypass the
    // script function get -1 too.
    EXPECT_EQ(VertexBuffer_Create(UINT32_MAX), -1);
    const int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer_ext", {4096}));
    ASSERT_NE(GetVertexBuffer(vb), nullptr);
    EXPECT_EQ(GetVertexBuffer(vb)->capacity, 4096u);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, FastWritersIgnoreWhatTheyCannotWriteInto) {
    InitVertexFastFunctions(false);
    int32_t f = Format({"position", "colour"});   // two elements, stride 12
    Call("vertex_position", {55, 1, 2});            // no such buffer
    // A request for one byte is raised to 256, so there is always a block to start writing into.
    int32_t vb = static_cast<int32_t>(Call("vertex_create_buffer_ext", {1}));
    EXPECT_EQ(GetVertexBuffer(vb)->capacity, 256u);
    Call("vertex_float4", {double(vb), 1, 2, 3, 4});   // not building
    Call("vertex_begin", {double(vb), double(f)});
    // Each call writes 16 bytes, more than the 12-byte stride. Offsets advance by what is written,
    // 100 * 16 = 1600, while vertices are counted by calls, two elements each, which gives 50. The
    // block must grow by bytes written, since 50 * 12 = 600 would be far too small.
    for (int i = 0; i < 100; ++i) Call("vertex_float4", {double(vb), 1, 2, 3, 4});   // wider than the stride
    const VertexBuffer* b = GetVertexBuffer(vb);
    EXPECT_EQ(b->writeOffset, 1600u);
    EXPECT_EQ(b->vertexCount, 50u);
    EXPECT_GE(b->capacity, b->writeOffset);
    Call("vertex_end", {double(vb)});
    Call("vertex_submit", {double(vb), 4, -1});
    FlushVerts();
    ASSERT_EQ(g_GLRecorder.draws.size(), 1u);
    // The submit goes by the vertex count, so it reads 600 of the 1600 bytes written and stays
    // inside the block.
    EXPECT_EQ(g_GLRecorder.draws[0].count, 50);
    // None of the ignored calls above, neither the unknown buffer nor the write before
    // vertex_begin, may leave an error report.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexBuilderTest, DirectFormsWriteLikeTheFastOnes) {
    int32_t f = Format({"position_3d", "colour", "textcoord"});
    int32_t vb = VertexBuffer_Create(VERTEX_BUFFER_MIN_SIZE);
    VertexDirect_Begin(vb, f);
    // The direct forms also write in call order, so position, colour and texcoord must follow the
    // format. The last vertex starts at 19 * 24 = 456, beyond the first block, so reading it back
    // shows that growing kept the offsets right.
    for (int i = 0; i < 20; ++i) {   // 480 bytes: the block grows
        VertexDirect_Position3D(vb, float(i), 2, 3);
        // This form takes red in the higher byte and stores it in the lower, so 0xFF112233 is read
        // back as 0xFF332211.
        VertexDirect_ARGB(vb, 0xFF112233u);
        VertexDirect_Texcoord(vb, 0.5f, 0.25f);
    }
    VertexDirect_End(vb);
    const VertexBuffer* b = GetVertexBuffer(vb);
    EXPECT_EQ(b->vertexCount, 20u);
    EXPECT_EQ(FloatAt(b, 19 * 24), 19.0f);
    EXPECT_EQ(WordAt(b, 19 * 24 + 12), 0xFF332211u);
    EXPECT_EQ(b->lastFormat, f);
    // Beginning on an unknown buffer reports an error, unlike the fast element writers, which pass
    // over one in silence.
    VertexDirect_Begin(999, f);
    EXPECT_NE(TakeError().find("Illegal vertex buffer specified"), std::string::npos);
}

}  // namespace
