// The buffer_* built-ins over the buffer id table. Misuse is reported as a
// runtime error (VM_Error); a bad id names the id.
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_buffer_detail {

using Args = RValue*;

// The buffer named by the argument, or null after reporting the bad id.
IBuffer* Checked(const RValue* args, int32_t index) {
    // The id is read once, so the lookup and the message use the same number. A null return means
    // the error is already reported; callers set their fallback result, if they have one, and must
    // not report again.
    int32_t id = ZoGetInt32(args, index);
    IBuffer* b = Buffer_Get(id);
    if (b == nullptr) VM_Error("Illegal Buffer Index %d", id);
    return b;
}

// The id for the quiet queries: only numbers, strings and booleans name one.
IBuffer* Quiet(const RValue* args) {
    // The kind is tested before the conversion, so an argument of another kind, such as undefined,
    // gives null without reaching ZoGetInt32. Nothing is reported here, which lets buffer_exists
    // answer false and the type and alignment queries answer -1.
    switch (args[0].Kind()) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return Buffer_Get(ZoGetInt32(args, 0));
        default: return nullptr;
    }
}

// The result is -1 before the checks, so both error paths leave it in place. Size must be at least
// 1 and alignment from 1 to BUFFER_MAX_ALIGNMENT inclusive; the kind goes to Buffer_Create without
// a check here. A size of 0 reports "Illegal size 0" and makes no buffer.
void Create(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, -1.0);
    int32_t size = ZoGetInt32(args, 0);
    int32_t kind = ZoGetInt32(args, 1);
    int32_t alignment = ZoGetInt32(args, 2);
    if (size < 1) {
        VM_Error("buffer_create: Illegal size %d", size);
        return;
    }
    if (alignment < 1 || alignment > BUFFER_MAX_ALIGNMENT) {
        VM_Error("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    RValue_SetReal(result, Buffer_Create(size, kind, alignment));
}

// An id that finds no buffer is ignored without an error, because the lookup is Buffer_Get and not
// Checked.
void Delete(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    int32_t id = ZoGetInt32(args, 0);
    IBuffer* b = Buffer_Get(id);
    if (b == nullptr) return;
    // A positive count means other holders still work with this buffer, so it stays alive and
    // keeps its slot. Resize refuses on the same count.
    if (b->m_useCount > 0) {
        VM_Error("Cannot delete buffer, it's in use by %d others", b->m_useCount);
        return;
    }
    Buffer_Free(id);
}

void Write(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Checked(args, 0);
    RValue_SetReal(result, b ? b->Write(ZoGetInt32(args, 1), &args[2]) : -1.0);
}

void Read(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    // Zero goes in first, so a bad id still gives the script a number.
    RValue_SetReal(result, 0.0);
    IBuffer* b = Checked(args, 0);
    if (b == nullptr) return;
    int32_t answer = b->Read(ZoGetInt32(args, 1), result);
    // Three things must hold together: a negative answer, a real result and the value -3 in it.
    // The value alone would not do, since a buffer may well hold the number -3. Other negative
    // answers pass on whatever Read left in the result.
    if (answer < 0 && result->Kind() == VALUE_REAL && result->val == -3.0) {
        VM_Error("Attempting to read from outside the buffer, returning 0");
        RValue_SetReal(result, 0.0);
    }
}

void Poke(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) b->Poke(ZoGetInt32(args, 1), ZoGetInt32(args, 2), &args[3]);
}

void Peek(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    // The old content is released first, because a plain assignment would drop a reference it may
    // hold. The result stays undefined when the id is bad, where Read gives 0.
    RValue_Release(result);
    *result = RValue_MakeUndefined();
    if (IBuffer* b = Checked(args, 0)) b->Peek(ZoGetInt32(args, 1), ZoGetInt32(args, 2), result);
}

void Seek(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Checked(args, 0);
    RValue_SetReal(result, b ? b->Seek(ZoGetInt32(args, 1), ZoGetInt32(args, 2)) : -1.0);
}

void Copy(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, 0.0);
    // Both ids are looked up before either is reported, so with two bad ids only the source is
    // named. The destination id sits at args[3], between the source's two numbers and the
    // destination's one.
    int32_t srcId = ZoGetInt32(args, 0);
    int32_t dstId = ZoGetInt32(args, 3);
    IBuffer* src = Buffer_Get(srcId);
    IBuffer* dst = Buffer_Get(dstId);
    if (src == nullptr) {
        VM_Error("Illegal Source Buffer Index %d", srcId);
    } else if (dst == nullptr) {
        VM_Error("Illegal Destination Buffer Index %d", dstId);
    } else if (src == dst) {
        VM_Error("Source and Destination buffers can't be the same");
    } else {
        src->Copy(ZoGetInt32(args, 1), ZoGetInt32(args, 2), dst, ZoGetInt32(args, 4));
    }
}

void Exists(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetBool(result, Quiet(args) != nullptr);
}

void GetType(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Quiet(args);
    RValue_SetReal(result, b ? b->m_kind : -1.0);
}

void GetAlignment(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Quiet(args);
    RValue_SetReal(result, b ? b->m_alignment : -1.0);
}

// Unlike the type and alignment queries, a bad id is an error here, and the result is still set to
// -1.
void GetSize(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Checked(args, 0);
    RValue_SetReal(result, b ? b->m_size : -1.0);
}

void Tell(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Checked(args, 0);
    RValue_SetReal(result, b ? b->m_position : -1.0);
}

void Resize(RValue*, CInstance*, CInstance*, int32_t, Args args) {
    IBuffer* b = Checked(args, 0);
    if (b == nullptr) return;
    int32_t size = ZoGetInt32(args, 1);
    // The use count is tested first, then the buffer's own limit; Resize runs when both pass.
    // After either error the buffer has not been touched.
    if (b->m_useCount > 0) {
        VM_Error("Cannot resize buffer, it's in use by %d others", b->m_useCount);
    } else if (!b->CanResizeTo(size)) {
        VM_Error("buffer_resize: Illegal size %d", size);
    } else {
        b->Resize(size);
    }
}

void SizeOf(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    RValue_SetReal(result, Buffer_SizeOf(ZoGetInt32(args, 0)));
}

// The pointer is m_pData as it stands at the call, so a script must ask again after anything that
// replaces the block. With a bad id the result is left as it came in.
void GetAddress(RValue* result, CInstance*, CInstance*, int32_t, Args args) {
    if (IBuffer* b = Checked(args, 0)) {
        RValue_Release(result);
        *result = RValue_MakePtr(b->m_pData);
    }
}

// The third field is the argument count and must cover the highest index the handler reads: Copy
// reads args[4] and has 5, Poke passes &args[3] and has 4.
constexpr BuiltinRegistration kRows[] = {
    {"buffer_create", Create, 3, 0},
    {"buffer_delete", Delete, 1, 0},
    {"buffer_write", Write, 3, 0},
    {"buffer_read", Read, 2, 0},
    {"buffer_poke", Poke, 4, 0},
    {"buffer_peek", Peek, 3, 0},
    {"buffer_seek", Seek, 3, 0},
    {"buffer_copy", Copy, 5, 0},
    {"buffer_exists", Exists, 1, 0},
    {"buffer_get_type", GetType, 1, 0},
    {"buffer_get_alignment", GetAlignment, 1, 0},
    {"buffer_get_size", GetSize, 1, 0},
    {"buffer_tell", Tell, 1, 0},
    {"buffer_resize", Resize, 2, 0},
    {"buffer_sizeof", SizeOf, 1, 0},
    {"buffer_get_address", GetAddress, 1, 0},
};

}  // namespace builtins_buffer_detail

// One call registers both halves of the buffer_* family. The row count comes from the array size,
// so a new row needs no other edit.
void InitBufferFunctions() {
    namespace d = builtins_buffer_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
    InitBufferRangeFunctions();
}
