// The vertex builder built-ins: buffers, checked and fast element writers,
// submit, freeze and the conversions from byte buffers. The release mode
// swaps the writers, submit and freeze between their checked and fast forms.
#include <cstdio>
#include <cstring>

#include "graphics/vertex_buffer.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_vertex_detail {

// Scripts build vertex data here: a buffer is created, begun with a format, filled one element at
// a time, ended, and then submitted or frozen. Each element writer is a template over an Element
// description, which says how to turn arguments into bytes. Writers, submit and freeze exist in a
// checked form that reports errors and a fast form that mostly skips silently. InitVertexFunctions
// registers the checked forms, and InitVertexFastFunctions later swaps either set in by name.
void SetReal(RValue* r, double v) { RValue_SetReal(r, v); }
// Passes true where the milder errors in the other built-ins pass false. Handlers still return
// right after it and do not count on it to stop them.
void Fatal(const char* message) { Error_ShowRuntime(message, true); }

// ---- Buffers ----

void F_Create(RValue* r, CInstance*, CInstance*, int32_t argc, RValue*) {
    // Set before the checks, so every failing path answers -1.
    SetReal(r, -1.0);
    if (argc != 0) return Fatal("vertex_create_buffer: Illegal argument count");
    SetReal(r, VertexBuffer_Create(VERTEX_BUFFER_DEFAULT_SIZE));
}

void F_CreateExt(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    SetReal(r, -1.0);
    // Read unsigned, so one comparison covers both negative and oversized requests: -1 arrives as
    // 4294967295.
    const uint32_t size = ZoGetUint32(a, 0);
    // -1 reads as 4 GiB: a size past the byte buffers' limit is refused.
    if (size > VERTEX_BUFFER_MAX_SIZE) {
        char message[80];
        std::snprintf(message, sizeof message, "vertex_create_buffer_ext: Illegal size %u", size);
        return Fatal(message);
    }
    // Sizes below the minimum, 0 included, are raised to it and not refused.
    SetReal(r, VertexBuffer_Create(size < VERTEX_BUFFER_MIN_SIZE ? VERTEX_BUFFER_MIN_SIZE : size));
}

void F_Delete(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    if (argc != 1) return Fatal("vertex_delete_buffer: Illegal argument count");
    // A successful delete also answers -1; only the error tells failure apart.
    if (!VertexBuffer_Delete(ZoGetInt32(a, 0))) Fatal("vertex_delete_buffer: Invalid vertex buffer specified");
}

void F_Begin(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The buffer functions return null on success or the error text, which is passed on as it is.
    if (const char* e = VertexBuffer_Begin(ZoGetInt32(a, 0), ZoGetInt32(a, 1))) Fatal(e);
}

void F_End(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    if (const char* e = VertexBuffer_End(ZoGetInt32(a, 0))) Fatal(e);
}

void F_GetNumber(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, 0.0);
    if (argc != 1) return Fatal("vertex_get_number: Illegal argument count");
    const VertexBuffer* b = GetVertexBuffer(ZoGetInt32(a, 0));
    if (b == nullptr) return Fatal("vertex_get_number: specified vertex buffer doesn't exists");
    SetReal(r, b->vertexCount);
}

void F_GetBufferSize(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    const VertexBuffer* b = GetVertexBuffer(ZoGetInt32(a, 0));
    // The result is written before the error, so a missing buffer answers -1.
    SetReal(r, b != nullptr ? static_cast<double>(b->capacity) : -1.0);
    if (b == nullptr) Fatal("Vertex Buffer index is out of range");
}

void FromBufferError(const char* name, VertexFromBufferError e) {
    // The last text covers every remaining code, so a new error value would be reported as a
    // failed creation until it gets a branch of its own.
    const char* what = e == VFB_NO_BUFFER   ? "specified buffer doesn't exists"
                       : e == VFB_NO_FORMAT ? "specified vertex format doesn't exist"
                                            : "could not create vertex buffer";
    char message[160];
    std::snprintf(message, sizeof message, "%s: %s", name, what);
    Fatal(message);
}

void F_FromBuffer(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    if (argc != 2) return Fatal("vertex_create_buffer_from_buffer: Illegal argument count");
    // The outcome comes back through e, and the id is used only while e is still VFB_OK.
    VertexFromBufferError e = VFB_OK;
    int32_t id = VertexBuffer_FromBuffer(ZoGetInt32(a, 0), ZoGetInt32(a, 1), &e);
    if (e != VFB_OK) return FromBufferError("vertex_create_buffer_from_buffer", e);
    SetReal(r, id);
}

void F_FromBufferExt(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    if (argc != 4) return Fatal("vertex_create_buffer_from_buffer_ext: Illegal argument count");
    VertexFromBufferError e = VFB_OK;
    int32_t id = VertexBuffer_FromBufferExt(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2), ZoGetInt32(a, 3), &e);
    if (e != VFB_OK) return FromBufferError("vertex_create_buffer_from_buffer_ext", e);
    SetReal(r, id);
}

// ---- Element writers ----

// One element's bytes from the arguments after the buffer id.
struct Element {
    uint32_t usage;   // 0: any element of the type
    uint32_t type;
    // Counts the buffer id too: kPosition has 3, the id and two floats.
    int32_t argc;     // registered argument count
    // In bytes. It must equal what read() writes and must not exceed 16, the size of the local
    // array in both writers.
    uint32_t size;
    void (*read)(const RValue* a, uint8_t* out);
};

template <int N>
void Floats(const RValue* a, uint8_t* out) {
    for (int i = 0; i < N; ++i) {
        // Argument 0 is the buffer id, so component i is argument 1 + i.
        float f = ZoGetFloat(a, 1 + i);
        // memcpy works at any byte offset, whereas storing through a float pointer would require
        // alignment.
        std::memcpy(out + 4 * i, &f, 4);
    }
}
void Colour(const RValue* a, uint8_t* out) {
    // The colour and the real after it are merged into one packed 32-bit value, so two arguments
    // become 4 bytes.
    uint32_t c = VertexBuffer_Colour(ZoGetUint32(a, 1), ZoGetReal(a, 2));
    std::memcpy(out, &c, 4);
}
void ARGB(const RValue* a, uint8_t* out) {
    uint32_t c = VertexBuffer_ARGB(ZoGetUint32(a, 1));
    std::memcpy(out, &c, 4);
}
void Bytes(const RValue* a, uint8_t* out) {
    // Only the low 8 bits of each argument are kept, so 300 is stored as 44.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(ZoGetUint32(a, 1 + i) & 0xFF);
}

// Reads as usage 1, type 2, 3 arguments, 8 bytes. These constants are template arguments by
// reference, so they have to be objects with static storage, not locals.
constexpr Element kPosition{1, 2, 3, 8, Floats<2>};
constexpr Element kPosition3D{1, 3, 4, 12, Floats<3>};
constexpr Element kColour{2, 5, 3, 4, Colour};
// Same usage, type and size as kColour, but built from one packed argument, so it registers 2
// arguments in place of 3.
constexpr Element kARGB{2, 5, 2, 4, ARGB};
constexpr Element kTexcoord{4, 2, 3, 8, Floats<2>};
constexpr Element kNormal{3, 3, 4, 12, Floats<3>};
// From here on usage is 0, so these elements are matched by type alone.
constexpr Element kFloat1{0, 1, 2, 4, Floats<1>};
constexpr Element kFloat2{0, 2, 3, 8, Floats<2>};
constexpr Element kFloat3{0, 3, 4, 12, Floats<3>};
constexpr Element kFloat4{0, 4, 5, 16, Floats<4>};
constexpr Element kUbyte4{0, 6, 5, 4, Bytes};

template <const Element& E>
void F_Checked(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, 0.0);
    // The count must match exactly, whereas the fast form accepts extra arguments.
    if (argc != E.argc) return Fatal("VERTEX BUILDER: Illegal argument count");
    uint8_t bytes[16];
    E.read(a, bytes);
    // Usage and type go along with the bytes so the buffer code can compare them with the format;
    // a mismatch comes back as text.
    if (const char* e = VertexBuffer_WriteElement(ZoGetInt32(a, 0), E.usage, E.type, bytes, E.size)) Fatal(e);
}

template <const Element& E>
void F_Fast(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    if (argc < E.argc) return;   // never read past the arguments given
    uint8_t bytes[16];
    E.read(a, bytes);
    // Neither usage nor type is passed, so the script itself must write elements in the order and
    // sizes of its format. No result is written either.
    VertexBuffer_WriteFast(ZoGetInt32(a, 0), bytes, E.size);
}

// ---- Submit and freeze ----

void Submit(RValue* r, RValue* a) {
    SetReal(r, -1.0);
    // Shared by both submit forms. The texture is read at pointer width and then resolved to the
    // form the draw call takes.
    if (const char* e = VertexBuffer_Draw(ZoGetInt32(a, 0), ZoGetInt32(a, 1), VertexBuffer_TextureOf(ZoGetPtrOrInt(a, 2))))
        Fatal(e);
}

void F_SubmitChecked(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    if (argc != 3) return Fatal("vertex_submit: Illegal argument count");
    const VertexBuffer* b = GetVertexBuffer(ZoGetInt32(a, 0));
    if (b == nullptr) return Fatal("vertex_submit: Illegal vertex buffer specified.");
    // lastFormat is -1 until a vertex_end() has completed, so a buffer that was never finished is
    // stopped here.
    if (b->lastFormat == -1) return Fatal("vertex_submit: Must finish with vertex_end() before submitting.");
    const int32_t kind = ZoGetInt32(a, 1);
    // The upper bound is exclusive: a frozen buffer accepts kinds 1 to 5, an unfrozen one 1 to 6.
    if (kind < 1 || kind >= (b->frozen ? 6 : 7)) return Fatal("vertex_submit: Primitive type error.");
    Submit(r, a);
}

void F_SubmitFast(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    // With fewer than three arguments nothing is drawn and the -1 stands. Buffer state and
    // primitive kind are not tested in this form.
    if (argc >= 3) Submit(r, a);
}

void F_FreezeChecked(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    if (argc != 1) return Fatal("vertex_freeze: Illegal argument count");
    VertexBuffer* b = GetVertexBuffer(ZoGetInt32(a, 0));
    // A buffer that is already frozen gets the same error as one that does not exist.
    if (b == nullptr || b->frozen) return Fatal("vertex_freeze: Illegal vertex buffer specified.");
    // A format other than -1 means the buffer is still between begin and end.
    if (b->format != -1) return Fatal("vertex_freeze: must end the vertex builder first");
    VertexBuffer_MakeFrozen(b);
}

void F_FreezeFast(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    SetReal(r, -1.0);
    // argc is tested first so that a[0] is not read when no argument was given.
    VertexBuffer* b = argc >= 1 ? GetVertexBuffer(ZoGetInt32(a, 0)) : nullptr;
    // The conditions are those of the checked form, but a buffer that fails them is left alone
    // without an error.
    if (b != nullptr && !b->frozen && b->format == -1) VertexBuffer_MakeFrozen(b);
}

// One script name with both of its forms. argc is used only at registration; a later swap changes
// just the function.
struct Swappable {
    const char* name;
    TBuiltinFunction checked;
    TBuiltinFunction fast;
    int32_t argc;
};

// Both spellings of colour need a row, since the swap works by name and would otherwise leave one
// spelling on its old form.
const Swappable kSwappable[] = {
    {"vertex_position", F_Checked<kPosition>, F_Fast<kPosition>, 3},
    {"vertex_position_3d", F_Checked<kPosition3D>, F_Fast<kPosition3D>, 4},
    {"vertex_colour", F_Checked<kColour>, F_Fast<kColour>, 3},
    {"vertex_color", F_Checked<kColour>, F_Fast<kColour>, 3},
    {"vertex_argb", F_Checked<kARGB>, F_Fast<kARGB>, 2},
    {"vertex_texcoord", F_Checked<kTexcoord>, F_Fast<kTexcoord>, 3},
    {"vertex_normal", F_Checked<kNormal>, F_Fast<kNormal>, 4},
    {"vertex_float1", F_Checked<kFloat1>, F_Fast<kFloat1>, 2},
    {"vertex_float2", F_Checked<kFloat2>, F_Fast<kFloat2>, 3},
    {"vertex_float3", F_Checked<kFloat3>, F_Fast<kFloat3>, 4},
    {"vertex_float4", F_Checked<kFloat4>, F_Fast<kFloat4>, 5},
    {"vertex_ubyte4", F_Checked<kUbyte4>, F_Fast<kUbyte4>, 5},
    {"vertex_submit", F_SubmitChecked, F_SubmitFast, 3},
    {"vertex_freeze", F_FreezeChecked, F_FreezeFast, 1},
};

// These functions have a single form and stay the same in either mode.
const BuiltinRegistration kTable[] = {
    {"vertex_create_buffer", F_Create, 0, 0},
    {"vertex_create_buffer_ext", F_CreateExt, 1, 0},
    {"vertex_delete_buffer", F_Delete, 1, 0},
    {"vertex_begin", F_Begin, 2, 0},
    {"vertex_end", F_End, 1, 0},
    {"vertex_get_number", F_GetNumber, 1, 0},
    {"vertex_get_buffer_size", F_GetBufferSize, 1, 0},
    {"vertex_create_buffer_from_buffer", F_FromBuffer, 2, 0},
    {"vertex_create_buffer_from_buffer_ext", F_FromBufferExt, 4, 0},
};

}  // namespace builtins_vertex_detail

void InitVertexFunctions() {
    using namespace builtins_vertex_detail;
    // Scripts start on the checked forms until InitVertexFastFunctions is called.
    for (const Swappable& s : kSwappable) Function_Add(s.name, s.checked, s.argc, 0);
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}

void InitVertexFastFunctions(bool validating) {
    using namespace builtins_vertex_detail;
    // Replaces entries by name, so InitVertexFunctions must have added them first. Passing true
    // puts the checked forms back, so the mode can be switched in both directions.
    for (const Swappable& s : kSwappable) Function_Replace(s.name, validating ? s.checked : s.fast);
}
