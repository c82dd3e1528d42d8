// Vertex formats: layout of the elements, ids, and the builder's errors
// through the vertex_format_* built-ins.
#include <string>

#include "graphics/vertex_batch.h"
#include "graphics/vertex_format.h"
#include "script/script_test_support.h"

namespace {

// Runs the vertex_format_* built-ins by name, as a script would, and inspects the outcome through
// the VertexFormat_* functions. One format at a time is under construction: begin opens it, the
// add calls append elements, and end closes it and gives its id as a real. Call carries arguments
// in and the id out, while TakeError hands over the errors raised on the way. The builder is
// global state, so TearDown closes and deletes what a test left open.
class VertexFormatTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        static bool registered = false;
        // Each test gets a new fixture object, so the flag is a function static: the built-ins are
        // registered once per process.
        if (!registered) {
            InitVertexFormatFunctions();
            registered = true;
        }
    }
    void TearDown() override {
        // Leave no format under construction for the next test.
        uint32_t id = 0;
        // The null check comes first so that End runs only with a format open. A null return from
        // End means success, and only then does id name a format to delete.
        if (VertexFormat_Building() != nullptr && VertexFormat_End(&id) == nullptr) VertexFormat_Delete(id);
        ScriptErrorTest::TearDown();
    }
    double Call(const char* name, std::vector<double> args = {}) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        BuiltinFunction* record = nullptr;
        TBuiltinFunction fn = nullptr;
        int32_t argc = 0;
        uint8_t flag = 0;
        Function_GetInfo(index, &record, &fn, &argc, &flag);
        std::vector<RValue> values;
        for (double d : args) values.push_back(RValue_MakeReal(d));
        Val result;
        // The count passed is that of the values given, not the registered argc, so a test can
        // hand over a wrong number of arguments.
        fn(&result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
        return result.raw().val;
    }
};

TEST_F(VertexFormatTest, IdsCarryBit24AndFollowEachOther) {
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    double first = Call("vertex_format_end");
    Call("vertex_format_begin");
    Call("vertex_format_add_colour");
    double second = Call("vertex_format_end");
    EXPECT_EQ(static_cast<uint32_t>(first) & VERTEX_FORMAT_CUSTOM_BIT, VERTEX_FORMAT_CUSTOM_BIT);
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(VertexFormat_Exists(static_cast<uint32_t>(second)));
    Call("vertex_format_delete", {first});
    Call("vertex_format_delete", {second});
    EXPECT_FALSE(VertexFormat_Exists(static_cast<uint32_t>(first)));
    Call("vertex_format_delete", {12345.0});   // unknown: silent
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VertexFormatTest, ElementLayout) {
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    Call("vertex_format_add_color");
    Call("vertex_format_add_texcoord");
    Call("vertex_format_add_textcoord");
    Call("vertex_format_add_custom", {7 - 6, 9});   // float, usage 9
    uint32_t id = static_cast<uint32_t>(Call("vertex_format_end"));
    const VertexFormat* f = VertexFormat_Find(id);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elementCount, 5);
    // Running sum of the element sizes: position 8, colour 4, each texcoord 8, custom float 4,
    // which ends at the stride of 32.
    const uint32_t offsets[5] = {0, 8, 12, 20, 28};
    // Counts earlier elements of the same usage: the second texcoord gets 1, while the custom
    // element is the first of usage 9 and gets 0.
    const uint32_t usageIndices[5] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->elements[i].offset, offsets[i]) << i;
        EXPECT_EQ(f->elements[i].bit, 1u << i) << i;
        EXPECT_EQ(f->glInfo[i].usageIndex, usageIndices[i]) << i;
    }
    EXPECT_EQ(f->stride, 32u);
    EXPECT_EQ(f->glInfo[1].normalised, 1);
    EXPECT_EQ(f->glInfo[1].components, 4u);
    // Both texcoords share one bit, so five elements set four: 2 + 4 + 16 + 512 = 534.
    EXPECT_EQ(f->usageMask, (1u << 1) | (1u << 2) | (1u << 4) | (1u << 9));
    EXPECT_EQ(VertexFormat_Stride(id), 32);
    VertexFormat_Delete(id);
    EXPECT_EQ(VertexFormat_Find(id), nullptr);
}

TEST_F(VertexFormatTest, PositionColourTexcoordIsTwentyBytes) {
    Call("vertex_format_begin");
    Call("vertex_format_add_position");
    Call("vertex_format_add_colour");
    Call("vertex_format_add_textcoord");
    uint32_t id = static_cast<uint32_t>(Call("vertex_format_end"));
    EXPECT_EQ(VertexFormat_Stride(id), 20);
    VertexFormat_Delete(id);
}

TEST_F(VertexFormatTest, BuilderErrors) {
    struct Case {
        std::vector<const char*> calls;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"vertex_format_add_normal"}, "vertex_format_add_normal(): haven't started a new format."},
        {{"vertex_format_add_color"}, "vertex_format_add_colour(): haven't started a new format."},
        {{"vertex_format_end"}, "vertex_format_end(): Can't end format, you haven't started one yet."},
        {{"vertex_format_begin", "vertex_format_begin"},
         "vertex_format_begin(): Can't start a new format, still creating another one."},
    };
    for (const Case& c : cases) {
        for (const char* name : c.calls) Call(name);
        EXPECT_NE(TakeError().find(c.error), std::string::npos) << c.error;
        // The begin/begin case leaves a format open, which would change what the next case
        // reports. Ending on SetUp leaves the fixture ready for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(VertexFormatTest, ThirtyThirdFixedElementIsRefused) {
    Call("vertex_format_begin");
    for (int i = 0; i < 32; ++i) Call("vertex_format_add_position");
    EXPECT_EQ(TakeError(), "");
    Call("vertex_format_add_position");
    EXPECT_NE(TakeError().find("vertex_format_add_position(): Too many elements"), std::string::npos);
    // The refused call leaves the builder open with its 32 elements, whose bits 0 to 31 fill a
    // 32-bit mask.
    EXPECT_EQ(VertexFormat_Building()->elementCount, 32);
}

TEST_F(VertexFormatTest, CustomElementChecks) {
    Call("vertex_format_begin");
    Call("vertex_format_add_custom", {0, 1});
    EXPECT_NE(TakeError().find("vertex_format_add_custom(): illegal types"), std::string::npos);
    Call("vertex_format_add_custom", {1, 15});
    EXPECT_NE(TakeError().find("vertex_format_add_custom(): illegal usage"), std::string::npos);
    EXPECT_EQ(VertexFormat_Building()->elementCount, 0);
    // A format is still open here, yet the stray argument is reported as a bad count.
    Call("vertex_format_begin", {1});
    EXPECT_NE(TakeError().find("vertex_format_begin(): Illegal argument count"), std::string::npos);
}

}  // namespace
