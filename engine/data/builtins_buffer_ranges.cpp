// The buffer_* built-ins over whole ranges: files, base64, digests, fill,
// surfaces, compression and vertex buffers. Bad ids are runtime errors naming
// the id, except for compression and vertex buffers, whose errors are
// non-fatal.
#include <cstdio>
#include <cstring>

#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_surface.h"
#include "data/buffer_table.h"
#include "data/buffer_vertex.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_buffer_ranges_detail {

using Args = RValue*;

// Reports through VM_Error. The compression built-ins have their own helper, because their bad-id
// error goes through Error_ShowRuntime instead.
IBuffer* Checked(const RValue* args, int32_t index) {
    int32_t id = ZoGetInt32(args, index);
    IBuffer* b = Buffer_Get(id);
    if (b == nullptr) VM_Error("Illegal Buffer Index %d", id);
    return b;
}

// A new fixed buffer owning the block, in a new slot; -1 (block released)
// when the block is empty or missing.
int32_t AdoptBlock(uint8_t* block, int32_t length) {
    // The block changes hands on entry: it is either freed here or owned by the new buffer, so the
    // caller must not free or use it afterwards. A block that is not null but has length 0 is
    // freed as well and does not leak.
    if (block == nullptr || length < 1) {
        MemFree(block);
        return -1;
    }
    auto* b = new Buffer_Standard();
    // Fixed kind and alignment 1 hold for both callers, whatever the source buffer was:
    // compressing a grow buffer still gives a fixed one.
    b->InitWrapping(block, length, BUFFER_FIXED, 1, true);
    return Buffer_AddToTable(b);
}

// A new grow buffer filled by `fill`, in a new slot; null after reporting
// "Cannot load buffer file" with the text when `fill` fails.
template <class Fill>
int32_t NewFilledBuffer(const char* text, Fill fill) {
    // The fill runs before the buffer gets a slot, so a failed load uses up no id and a plain
    // delete undoes it. The -1 returned then is what buffer_load and buffer_base64_decode give the
    // script.
    auto* b = new Buffer_Standard();
    if (!fill(b)) {
        // The text comes straight from ZoGetString and is tested because a null must not be
        // printed with %s.
        VM_Error("Cannot load buffer file %s", text ? text : "");
        delete b;
        return -1;
    }
    return Buffer_AddToTable(b);
}

// The range 0 and -1 stands for the whole buffer, where SaveExt passes the script's own pair. The
// result stays 0 whatever Save does, so a script cannot tell a failed save from it.
void Save(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, 0.0);
    if (IBuffer* b = Checked(args, 0)) b->Save(ZoGetString(args, 1), 0, -1);
}

void SaveExt(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->Save(ZoGetString(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3));
}

void Load(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    const char* name = ZoGetString(args, 0);
    // The lambda holds the name by reference. That works because NewFilledBuffer runs the fill
    // before it returns and does not keep it.
    RValue_SetReal(result, NewFilledBuffer(name, [&](IBuffer* b) { return b->Load(name, 0, -1, 0); }));
}

// Loads into an existing buffer, so no slot is taken and no id is answered. The script's offset
// goes in the last place, where Load passes 0; LoadPartial also lets the script choose the file
// range.
void LoadExt(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->Load(ZoGetString(args, 1), 0, -1, ZoGetInt32(args, 2));
}

void LoadPartial(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0))
        b->Load(ZoGetString(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4));
}

// The order changes on the way: the script gives offset, type, value, size, while the method takes
// the size second, so args[4] comes before args[2].
void Fill(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0))
        b->Fill(ZoGetInt32(args, 1), ZoGetInt32(args, 4), ZoGetInt32(args, 2), &args[3], -1, true);
}

// The buffer writes the digest into the result itself, so a bad id leaves the result as it was
// passed in. Sha1 and Base64Encode work the same way.
void Md5(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->MD5(result, ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

void Sha1(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->SHA1(result, ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

void Base64Encode(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->Base64Encode(result, ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}

// The argument is the encoded text and not an id. When decoding fails, that same text is what the
// "Cannot load buffer file" message shows.
void Base64Decode(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    const char* text = ZoGetString(args, 0);
    RValue_SetReal(result, NewFilledBuffer(text, [&](IBuffer* b) { return b->Base64Decode(text, 0, -1); }));
}

// Decodes into a buffer the script already has: args[2] takes the place of the 0 that Base64Decode
// passes. No result is set.
void Base64DecodeExt(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->Base64Decode(ZoGetString(args, 1), ZoGetInt32(args, 2), -1);
}

// The buffer, after reporting a bad id or a missing surface; else null.
IBuffer* WithSurface(const RValue* args) {
    // The buffer is tested first, so when both ids are wrong only the buffer is reported. A
    // built-in that uses this helper must keep the buffer and the surface as its first two
    // arguments.
    IBuffer* b = Checked(args, 0);
    if (b == nullptr) return nullptr;
    int32_t surface = ZoGetInt32(args, 1);
    if (!Buffer_SurfaceExists(surface)) {
        VM_Error("surface does not exist %d", surface);
        return nullptr;
    }
    return b;
}

void GetSurface(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = WithSurface(args))
        b->GetSurface(ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4));
}

void SetSurface(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = WithSurface(args)) b->SetSurface(ZoGetInt32(args, 1), ZoGetInt32(args, 3));
}

// The false argument asks for the non-fatal form, so control comes back here and the null reaches
// the caller, whose result is already -1.
IBuffer* CheckedForCompression(const RValue* args) {
    IBuffer* b = Buffer_Get(ZoGetInt32(args, 0));
    if (b == nullptr) Error_ShowRuntime("Error in buffer_compress(): Illegal Buffer Index", false);
    return b;
}

void Compress(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, -1.0);
    IBuffer* b = CheckedForCompression(args);
    if (b == nullptr) return;
    // Starting at 0 means that a Compress which gives up without setting the length makes
    // AdoptBlock answer -1. On success the script gets a second buffer with its own id, to be
    // deleted apart from the source.
    int32_t length = 0;
    uint8_t* block = b->Compress(ZoGetInt32(args, 1), ZoGetInt32(args, 2), &length);
    RValue_SetReal(result, AdoptBlock(block, length));
}

// Takes no range, unlike Compress; how large the output is becomes known only through the length
// that comes back.
void Decompress(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, -1.0);
    IBuffer* b = CheckedForCompression(args);
    if (b == nullptr) return;
    int32_t length = 0;
    uint8_t* block = b->Decompress(&length);
    RValue_SetReal(result, AdoptBlock(block, length));
}

// The vertex-buffer built-ins report through non-fatal runtime errors.
void ReportVertexError(const char* builtin, const char* error) {
    // The longest name passed here has 36 characters, which with ": " and the closing zero leaves
    // 217 for the error text. snprintf cuts a longer one and still ends the string.
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s", builtin, error);
    Error_ShowRuntime(text, false);
}

void CreateFromVertexBuffer(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    // The id is passed to the script in both outcomes, so an error gives -1. Start 0 and count -1
    // take all vertices, and false leaves out the checks on them.
    int32_t id = -1;
    if (const char* e = Buffer_CreateFromVertexBuffer(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2), 0, -1,
                                                      false, &id))
        ReportVertexError("buffer_create_from_vertex_buffer", e);
    RValue_SetReal(result, id);
}

void CreateFromVertexBufferExt(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    int32_t id = -1;
    // The text that comes back also picks the name in the report. The strcmp below needs the exact
    // wording, so changing that string in Buffer_CreateFromVertexBuffer alone would put "_ext" on
    // creation failures too. The null test must stay in front of it, since null means success.
    const char* e = Buffer_CreateFromVertexBuffer(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2),
                                                  ZoGetInt32(args, 3), ZoGetInt32(args, 4), true, &id);
    // A failed creation is named without "_ext", as the plain form names it.
    const bool creation = e != nullptr && std::strcmp(e, "Error occurred created buffer") == 0;
    if (e != nullptr)
        ReportVertexError(creation ? "buffer_create_from_vertex_buffer" : "buffer_create_from_vertex_buffer_ext", e);
    RValue_SetReal(result, id);
}

// The target id in args[3] is passed on as a number and not looked up here, so Checked plays no
// part and failures arrive as text.
void CopyFromVertexBuffer(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (const char* e = Buffer_CopyFromVertexBuffer(ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2),
                                                    ZoGetInt32(args, 3), ZoGetInt32(args, 4)))
        ReportVertexError("buffer_copy_from_vertex_buffer", e);
}

// As in the other buffer table, the count is the highest index read plus one: LoadPartial reads
// args[4] and has 5.
constexpr BuiltinRegistration kRows[] = {
    {"buffer_save", Save, 2, 0},
    {"buffer_save_ext", SaveExt, 4, 0},
    {"buffer_load", Load, 1, 0},
    {"buffer_load_ext", LoadExt, 3, 0},
    {"buffer_load_partial", LoadPartial, 5, 0},
    {"buffer_fill", Fill, 5, 0},
    {"buffer_md5", Md5, 3, 0},
    {"buffer_sha1", Sha1, 3, 0},
    {"buffer_base64_encode", Base64Encode, 3, 0},
    {"buffer_base64_decode", Base64Decode, 1, 0},
    {"buffer_base64_decode_ext", Base64DecodeExt, 3, 0},
    {"buffer_get_surface", GetSurface, 5, 0},
    {"buffer_set_surface", SetSurface, 5, 0},
    {"buffer_compress", Compress, 3, 0},
    {"buffer_decompress", Decompress, 1, 0},
    {"buffer_create_from_vertex_buffer", CreateFromVertexBuffer, 3, 0},
    {"buffer_create_from_vertex_buffer_ext", CreateFromVertexBufferExt, 5, 0},
    {"buffer_copy_from_vertex_buffer", CopyFromVertexBuffer, 5, 0},
};

}  // namespace builtins_buffer_ranges_detail

// Called from InitBufferFunctions and not added as a family of its own, so these rows belong to
// "Buffers" too.
void InitBufferRangeFunctions() {
    namespace d = builtins_buffer_ranges_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}
