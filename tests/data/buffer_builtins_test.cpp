// The buffer_* built-ins called by name: ids, error texts and results.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "script/script_test_support.h"

namespace {

// Tests here count on exact ids, such as 0 for the first buffer, so each one starts with an empty
// buffer table and freshly registered built-ins. Calls go through the script layer by name, and
// error text stays pending until a test takes it.
class BufferBuiltinsTest : public ScriptErrorTest {
protected:
    // The base fixture comes first, then the function table is emptied before the buffer built-ins
    // are registered in it. Freeing the buffers last makes the next id 0. TearDown undoes this in
    // reverse.
    void SetUp() override {
        ScriptErrorTest::SetUp();
        Function_Free();
        InitBufferFunctions();
        Buffer_FreeAll();
    }
    void TearDown() override {
        Buffer_FreeAll();
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    // Numbers reach the built-ins as reals, whether a test writes 8 or 8.0. The Val overload
    // passes texts and ready-made values through, so one call can mix both.
    static Val ToVal(int v) { return Val(static_cast<double>(v)); }
    static Val ToVal(double v) { return Val(v); }
    static Val ToVal(Val v) { return v; }
    template <class... A>
    static Val Call(const char* name, A... a) {
        return CallBuiltin(name, {ToVal(a)...});
    }
    // For built-ins that answer with a real. The kind check matters because val is read whatever
    // the kind is; results of kind bool, integer, pointer or undefined go through Call instead. A
    // failed check doesn't stop the test.
    template <class... A>
    static double Num(const char* name, A... a) {
        Val r = Call(name, a...);
        EXPECT_EQ(r.raw().Kind(), VALUE_REAL) << name;
        return r.raw().val;
    }
    // Taking the error also clears it, which is why a later check for an empty text still holds.
    // The search is for a part of the text, so the message may have more around it.
    bool TookError(const std::string& text) {
        std::string got = TakeError();
        bool found = got.find(text) != std::string::npos;
        EXPECT_TRUE(found) << "wanted \"" << text << "\" in \"" << got << "\"";
        return found;
    }
};

TEST_F(BufferBuiltinsTest, IdsReuseAndGrowTheTable) {
    EXPECT_EQ(Num("buffer_create", 8, BUFFER_GROW, 1), 0);
    EXPECT_EQ(Buffer_SlotCount(), 32);
    // Ids 1 to 32 follow id 0. The buffer with id 32 is the 33rd and no longer fits in 32 slots,
    // so the table doubles to 64.
    for (int i = 1; i < 33; ++i) Num("buffer_create", 1, BUFFER_FIXED, 1);
    EXPECT_EQ(Buffer_SlotCount(), 64);
    // Ids from 33 up are free as well, so getting 3 back shows that a hole is filled before an
    // unused slot further on.
    Call("buffer_delete", 3);
    EXPECT_EQ(Num("buffer_create", 4, BUFFER_FAST, 1), 3);
    EXPECT_EQ(Num("buffer_get_type", 3), BUFFER_FAST);
    Call("buffer_delete", 60);  // never used: nothing, no message
    EXPECT_EQ(TakeError(), "");
}

TEST_F(BufferBuiltinsTest, CreateChecksItsArguments) {
    struct Row {
        double size, kind, alignment;
        const char* message;
    };
    // The size and alignment rows fail on their own message, while the last row has a valid size
    // and alignment and so gets as far as the check of the kind.
    const Row rows[] = {
        {0, 0, 1, "buffer_create: Illegal size 0"},
        {4, 0, 0, "buffer_create: Illegal alignment size 0"},
        {4, 0, 1025, "buffer_create: Illegal alignment size 1025"},
        {4, 0, -1, "buffer_create: Illegal alignment size -1"},
        {4, BUFFER_NETWORK, 1, "Unknown buffer type"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Num("buffer_create", r.size, r.kind, r.alignment), -1) << r.message;
        TookError(r.message);
    }
    EXPECT_EQ(Num("buffer_create", 4, 0, 1), 0);  // the failed kind kept no slot
}

TEST_F(BufferBuiltinsTest, BadIdsReportTheIndex) {
    const char* names[] = {"buffer_write", "buffer_read", "buffer_poke", "buffer_peek", "buffer_seek",
                           "buffer_get_size", "buffer_tell", "buffer_resize", "buffer_get_address"};
    for (const char* name : names) {
        // One argument list serves all nine names: 7 is the buffer id in each, and the ones fill
        // the remaining places. No buffer exists, so the id check has to come before any use of
        // the other arguments.
        Call(name, 7, 1, 1, 1);
        TookError("Illegal Buffer Index 7");
    }
    EXPECT_EQ(Num("buffer_seek", -2, 0, 0), -1);
    TookError("Illegal Buffer Index -2");
}

TEST_F(BufferBuiltinsTest, QuietQueries) {
    // The requested alignment of 3 is stored as 4, as the next line reads back.
    Num("buffer_create", 4, BUFFER_WRAP, 3);
    EXPECT_EQ(Num("buffer_get_alignment", 0), 4);
    // Unlike buffer_get_size, asking the type of a missing buffer gives -1 and leaves no error
    // behind.
    EXPECT_EQ(Num("buffer_get_type", 9), -1);
    EXPECT_EQ(Call("buffer_exists", 0).raw().Kind(), VALUE_BOOL);
    EXPECT_EQ(Call("buffer_exists", 0).raw().val, 1.0);
    EXPECT_EQ(Call("buffer_exists", Val()).raw().val, 0.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(BufferBuiltinsTest, WriteReadPeekSeek) {
    Num("buffer_create", 2, BUFFER_FIXED, 1);
    // 513 is 0x0201, stored low byte first as 1, 2. That fills the two bytes, so the next write
    // gives -2 and the position stays at 2.
    EXPECT_EQ(Num("buffer_write", 0, BUFFER_U16, 513), 0);
    EXPECT_EQ(Num("buffer_write", 0, BUFFER_U8, 1), -2);
    EXPECT_EQ(Num("buffer_tell", 0), 2);
    // Reading past the end gives a real 0 with an error, while the peek at offset 2 further down
    // gives undefined and stays quiet.
    EXPECT_EQ(Num("buffer_read", 0, BUFFER_U8), 0);
    TookError("Attempting to read from outside the buffer, returning 0");
    EXPECT_EQ(Num("buffer_seek", 0, 0, 0), 0);
    // Small integers come back in v32 and not as reals, so these checks use Call. Back at position
    // 0 the read gives the low byte of 513, which is 1, and the peek at offset 1 gives the high
    // byte, 2.
    EXPECT_EQ(Call("buffer_read", 0, BUFFER_U8).raw().v32, 1);
    EXPECT_EQ(Call("buffer_peek", 0, 1, BUFFER_U8).raw().v32, 2);
    EXPECT_EQ(Call("buffer_peek", 0, 2, BUFFER_U8).raw().Kind(), VALUE_UNDEFINED);
    Call("buffer_poke", 0, 0, BUFFER_U8, 7);
    EXPECT_EQ(Call("buffer_peek", 0, 0, BUFFER_U8).raw().v32, 7);
    // A fixed buffer doesn't grow on a write, but an explicit resize still works on it.
    Call("buffer_resize", 0, 10);
    EXPECT_EQ(Num("buffer_get_size", 0), 10);
    EXPECT_EQ(Num("buffer_sizeof", BUFFER_F64), 8);
    EXPECT_EQ(Num("buffer_sizeof", 14), 0);
    EXPECT_EQ(Call("buffer_get_address", 0).raw().Kind(), VALUE_PTR);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(BufferBuiltinsTest, Copy) {
    Num("buffer_create", 4, BUFFER_FIXED, 1);
    Num("buffer_create", 1, BUFFER_GROW, 1);
    Call("buffer_poke", 0, 0, BUFFER_S32, -1);
    // Four bytes placed at offset 2 need 2 + 4 = 6 bytes, so the one-byte grow buffer ends up with
    // size 6.
    EXPECT_EQ(Num("buffer_copy", 0, 0, 4, 1, 2), 0);
    EXPECT_EQ(Num("buffer_get_size", 1), 6);
    // Four 0xFF bytes read as unsigned give 4294967295, too big for a signed 32-bit value, so the
    // result is in v64.
    EXPECT_EQ(Call("buffer_peek", 1, 2, BUFFER_U32).raw().v64, 4294967295LL);
    const struct {
        double src, dst;
        const char* message;
    } rows[] = {{5, 1, "Illegal Source Buffer Index 5"},
                {0, 5, "Illegal Destination Buffer Index 5"},
                {1, 1, "Source and Destination buffers can't be the same"}};
    for (auto& r : rows) {
        Call("buffer_copy", r.src, 0, 1, r.dst, 0);
        TookError(r.message);
    }
}

TEST_F(BufferBuiltinsTest, DeleteRefusedWhileInUse) {
    Num("buffer_create", 4, BUFFER_FIXED, 1);
    // The count is set by hand to stand for two holders. It must go back to 0 before the second
    // delete can succeed.
    Buffer_Get(0)->m_useCount = 2;
    Call("buffer_delete", 0);
    TookError("Cannot delete buffer, it's in use by 2 others");
    Buffer_Get(0)->m_useCount = 0;
    Call("buffer_delete", 0);
    EXPECT_EQ(Buffer_Get(0), nullptr);
}

TEST_F(BufferBuiltinsTest, EngineSideTable) {
    // The buffer works directly on this array, and the last argument, false, leaves ownership with
    // the test.
    static uint8_t memory[3] = {5, 6, 7};
    int32_t id = Buffer_CreateFromMemory(memory, 3, false);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Num("buffer_get_type", id), BUFFER_FIXED);
    // The bytes 5, 6 read low byte first give 0x0605. The read also moves the position to 2, which
    // is why the write below lands in memory[2].
    EXPECT_EQ(Call("buffer_read", id, BUFFER_U16).raw().v32, 0x0605);
    Val v(9.0);
    EXPECT_EQ(Buffer_WriteValue(id, BUFFER_U8, &v), 0);
    EXPECT_EQ(memory[2], 9);
    EXPECT_EQ(Buffer_WriteValue(4, BUFFER_U8, &v), -1);
    TookError("Illegal Buffer Index 4");
    Buffer_Free(id);
    EXPECT_EQ(memory[0], 5);  // not owned: left alone
}

TEST_F(BufferBuiltinsTest, FilesThroughTheSaveArea) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder. Both
    // areas point at it, so a file that was just saved can be loaded again by the same name.
    fs::path root = fs::temp_directory_path() / ("zivuzo_buffer_builtins_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    File_SetSaveArea(root.c_str());
    File_SetBundleArea(root.c_str());
    Num("buffer_create", 4, BUFFER_FIXED, 1);
    Call("buffer_poke", 0, 0, BUFFER_U32, 0x64636261);
    EXPECT_EQ(Num("buffer_save", 0, Val("a.bin")), 0);
    // Takes two bytes from offset 1, so b.bin holds "bc" from the "abcd" in buffer 0.
    Call("buffer_save_ext", 0, Val("b.bin"), 1, 2);
    EXPECT_EQ(Num("buffer_load", Val("a.bin")), 1);
    EXPECT_EQ(Num("buffer_get_size", 1), 4);
    // "bc" goes in at offset 2 and turns "abcd" into "abbc", which is 0x63626261 low byte first.
    Call("buffer_load_ext", 0, Val("b.bin"), 2);
    // One byte from offset 3 of a.bin, the "d", goes to offset 0 of buffer 1. "abcd" becomes
    // "dbcd", or 0x64636264.
    Call("buffer_load_partial", 1, Val("a.bin"), 3, 1, 0);
    EXPECT_EQ(Call("buffer_peek", 0, 0, BUFFER_U32).raw().v64, 0x63626261);
    EXPECT_EQ(Call("buffer_peek", 1, 0, BUFFER_U32).raw().v64, 0x64636264);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Num("buffer_load", Val("missing.bin")), -1);
    TookError("Cannot load buffer file missing.bin");
    EXPECT_EQ(Num("buffer_create", 1, BUFFER_FIXED, 1), 2);  // the failed load kept no slot
    const char* names[] = {"buffer_save", "buffer_save_ext", "buffer_load_ext", "buffer_load_partial"};
    for (const char* name : names) {
        Call(name, 9, Val("a.bin"), 0, 0, 0);
        TookError("Illegal Buffer Index 9");
    }
    File_SetSaveArea(nullptr);
    File_SetBundleArea(nullptr);
    fs::remove_all(root);
}

TEST_F(BufferBuiltinsTest, TextsDigestsAndFill) {
    EXPECT_EQ(Num("buffer_base64_decode", Val("YWJj")), 0);
    EXPECT_EQ(Num("buffer_get_size", 0), 3);
    EXPECT_EQ(Call("buffer_base64_encode", 0, 0, -1).text(), "YWJj");
    EXPECT_EQ(Call("buffer_md5", 0, 0, -1).text(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Call("buffer_sha1", 0, 0, -1).text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The two padding signs mean a single byte. It replaces the byte at offset 1 of the existing
    // buffer, so the encoded text changes but keeps its length.
    Call("buffer_base64_decode_ext", 0, Val("eg=="), 1);
    EXPECT_EQ(Call("buffer_base64_encode", 0, 0, -1).text(), "YXpj");
    // With alignment 4 the two-byte value 7 lands at 0, 4 and 8, and the gaps between are zeroed.
    Num("buffer_create", 10, BUFFER_FIXED, 4);
    Call("buffer_fill", 1, 0, BUFFER_U16, 7, 10);
    EXPECT_EQ(Call("buffer_base64_encode", 1, 0, -1).text(), "BwAAAAcAAAAHAA==");
    EXPECT_EQ(TakeError(), "");
    const char* names[] = {"buffer_md5", "buffer_sha1", "buffer_base64_encode", "buffer_base64_decode_ext",
                           "buffer_fill"};
    for (const char* name : names) {
        // buffer_base64_decode_ext gets a number here where it takes a text, and still reports the
        // id, so the id is checked first.
        Call(name, 9, 0, 0, 0, 0);
        TookError("Illegal Buffer Index 9");
    }
}

// Text that is not base64 decodes as far as it goes (often to nothing) and
// still makes a buffer; only a missing text is refused.
TEST_F(BufferBuiltinsTest, Base64DecodeOfOtherTextStillMakesABuffer) {
    // Four characters carry three bytes, and decoding stops at the first character outside the
    // alphabet or at a padding sign. "not base64!" stops at the space after three characters,
    // whose 18 bits give 2 whole bytes; a lone "a" has 6 bits and gives none.
    const struct {
        const char* text;
        int32_t size;
    } cases[] = {{"not base64!", 2}, {"****", 0}, {"", 0}, {"a", 0}, {"YQ", 1}, {"YWJj\n", 3}, {"====", 0}, {"=", 0}, {"\xc3\xa9t\xc3\xa9", 0}, {"YW=j", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double id = Num("buffer_base64_decode", Val(c.text));
        // The calls below use this id, so a failed decode ends the test here.
        ASSERT_GE(id, 0);
        EXPECT_EQ(Num("buffer_get_size", id), c.size);
        EXPECT_EQ(TakeError(), "");
        Call("buffer_delete", id);
    }
}

TEST_F(BufferBuiltinsTest, CompressionMakesNewBuffers) {
    Num("buffer_create", 64, BUFFER_FIXED, 1);
    Call("buffer_fill", 0, 0, BUFFER_TEXT, Val("zivuzo"), 64);
    EXPECT_EQ(Num("buffer_compress", 0, 0, -1), 1);
    EXPECT_EQ(Num("buffer_get_type", 1), BUFFER_FIXED);
    EXPECT_EQ(Num("buffer_decompress", 1), 2);
    EXPECT_EQ(Num("buffer_get_size", 2), 64);
    // Equal digests stand in for comparing the 64 bytes one by one.
    EXPECT_EQ(Call("buffer_md5", 2, 0, -1).text(), Call("buffer_md5", 0, 0, -1).text());
    // An empty range makes no buffer and gives -1, but it is not reported as an error.
    EXPECT_EQ(Num("buffer_compress", 0, 0, 0), -1);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(Num("buffer_decompress", 0), -1);  // not a zlib stream: no buffer
    EXPECT_EQ(Num("buffer_compress", 9, 0, -1), -1);
    TookError("Error in buffer_compress(): Illegal Buffer Index");
    EXPECT_EQ(Num("buffer_decompress", 9), -1);
    TookError("Error in buffer_compress(): Illegal Buffer Index");
}

TEST_F(BufferBuiltinsTest, SurfacesMissingUntilGraphicsHooksIn) {
    Num("buffer_create", 16, BUFFER_FIXED, 1);
    Call("buffer_get_surface", 0, 3, 0, 0, 0);
    TookError("surface does not exist 3");
    Call("buffer_set_surface", 0, 4, 0, 0, 0);
    TookError("surface does not exist 4");
    // Neither buffer 5 nor surface 3 exists, and the buffer is the one reported, so its id is
    // checked before the surface.
    Call("buffer_get_surface", 5, 3, 0, 0, 0);
    TookError("Illegal Buffer Index 5");
}

TEST_F(BufferBuiltinsTest, ResizeRefusedWhileInUseOrTooSmallToWrap) {
    Num("buffer_create", 4, BUFFER_GROW, 1);
    Num("buffer_create", 4, BUFFER_WRAP, 1);
    Buffer_Get(0)->m_useCount = 1;
    Call("buffer_resize", 0, 100);
    TookError("Cannot resize buffer, it's in use by 1 others");
    EXPECT_EQ(Num("buffer_get_size", 0), 4);
    Buffer_Get(0)->m_useCount = 0;
    Call("buffer_resize", 1, 0);
    TookError("buffer_resize: Illegal size 0");
    EXPECT_EQ(Num("buffer_get_size", 1), 4);
    // From position 0, -9 goes round the four bytes: -9 + 12 = 3. The refused resize must have
    // left the size at 4 for this to hold.
    EXPECT_EQ(Num("buffer_seek", 1, 1, -9), 3);
}

}  // namespace
