// Value records: release, copy, counted strings and the small text helpers.
#include "script/value/rvalue.h"

#include <cstring>

#include "base/memory_manager.h"
#include "script/vm/arguments.h"
#include "script/value/ref_array.h"

// ---- Counted strings ----

void RefString::DecRef() {
    // The record and its text go together with the last reference, so a caller must not touch the
    // record after giving up its own.
    if (--m_refCount > 0) return;
    if (m_text != nullptr) MemFree(m_text);
    m_text = nullptr;
    m_size = 0;
    MemFree(this);
}

RefString* RefString::Create(const char* text) {
    // Null text still yields a record, one with null text and size 0, so the result can be counted
    // like any other.
    if (text == nullptr) return Adopt(nullptr, 0);
    size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(copy, text, n + 1);
    return Adopt(copy, static_cast<int32_t>(n));
}

RefString* RefString::Adopt(char* text, int32_t size) {
    // Takes over text without copying it. DecRef later hands it to MemFree, so it must come from
    // the memory manager and the caller must not free it.
    RefString* rec = static_cast<RefString*>(MemAlloc(sizeof(RefString)));
    rec->m_text = text;
    rec->m_refCount = 1;
    rec->m_size = text ? size : 0;
    return rec;
}

// ---- Release and copy ----

void free_value_payload(RValue* v) {
    switch (v->Kind()) {
        case VALUE_STRING:
            if (v->pRefString != nullptr) v->pRefString->DecRef();
            v->pRefString = nullptr;
            break;
        case VALUE_ARRAY: {
            RefArray* a = v->pRefArray;
            if (a == nullptr) break;
            int32_t before = a->m_refCount--;
            // Owners are known by address alone. Left in place, the address could make a later
            // value stored there pass for the owner; cleared, another holder can claim the array.
            if (a->m_owner == v) a->m_owner = nullptr;
            if (before > 1) break;
            RefArray_Free(a);
            v->pRefArray = nullptr;
            break;
        }
        case VALUE_PTR:
            // Pairs with CopyFrom, which strips the owned flag from copies, so the target is
            // deleted through the value that kept the flag.
            if ((v->flags & VALUE_FLAG_OWNED) != 0 && v->ptr != nullptr) {
                delete static_cast<OwnedPtrTarget*>(v->ptr);
            }
            break;
        default:
            break;
    }
}

void RValue::CopyFrom(const RValue& src) {
    // Nothing held before is released here, so the destination must be raw storage or already
    // released.
    kind = src.kind;
    flags = src.flags;
    switch (src.Kind()) {
        case VALUE_PTR:
            // A copy borrows the target: only one value may destroy it.
            v64 = src.v64;
            flags &= ~VALUE_FLAG_OWNED;
            break;
        case VALUE_REAL:
        case VALUE_INT64:
        case VALUE_BOOL:
        case VALUE_ITERATOR:
            v64 = src.v64;
            break;
        case VALUE_INT32:
            // Clears the whole payload first, so the upper half holds no leftovers from an earlier
            // value.
            v64 = 0;
            v32 = src.v32;
            break;
        case VALUE_STRING:
            pRefString = src.pRefString;
            if (pRefString != nullptr) pRefString->IncRef();
            break;
        case VALUE_ARRAY:
            pRefArray = src.pRefArray;
            if (pRefArray != nullptr) {
                ++pRefArray->m_refCount;
                // The first copy of an ownerless array becomes its owner. Code that wants the
                // source to stay the writer has to set m_owner beforehand, as RefArray_AssignValue
                // does.
                if (pRefArray->m_owner == nullptr) pRefArray->m_owner = this;
            }
            break;
        case VALUE_OBJECT:
            pObj = src.pObj;
            break;
        default:
            // vec3, undefined, vec4, vec44, accessor, null: no payload copied;
            // cleared so that no stale bits look like content.
            v64 = 0;
            break;
    }
}

void copy_value(RValue* dst, const RValue* src) {
    // Releasing dst first would destroy the very content to be copied.
    if (dst == src) return;
    // The record itself is copied too, because src may sit in storage that releasing dst frees, as
    // in a = a[0].
    RValue tmp = *src;
    // Keep counted content of the source alive while the destination is
    // released: the source may live inside what the destination frees.
    bool keep = RValue_NeedsRelease(tmp.kind) && tmp.Kind() != VALUE_PTR && tmp.ptr != nullptr;
    if (keep) {
        if (tmp.Kind() == VALUE_STRING) tmp.pRefString->IncRef();
        else if (tmp.Kind() == VALUE_ARRAY) ++tmp.pRefArray->m_refCount;
    }
    RValue_Release(dst);
    dst->CopyFrom(tmp);
    // A bare decrement is enough for an array: CopyFrom has added the reference of dst, so the
    // count cannot reach 0 here.
    if (keep) {
        // Drop the temporary reference; dst now holds its own.
        if (tmp.Kind() == VALUE_STRING) tmp.pRefString->DecRef();
        else if (tmp.Kind() == VALUE_ARRAY) --tmp.pRefArray->m_refCount;
    }
}

// ---- Strings in values ----

void RValue_InitString(RValue* v, const char* s) {
    // Releases nothing, so v must not hold counted content; RValue_SetString is the form for a
    // live value.
    v->pRefString = RefString::Create(s);
    v->kind = VALUE_STRING;
}

void RValue_SetString(RValue* v, const char* s) {
    // Copy first: s may be the text of the value being released.
    RefString* rec = RefString::Create(s);
    RValue_Release(v);
    v->pRefString = rec;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

void RValue::AssignCString(const char* s) { RValue_SetString(this, s); }

void RValue_SetStringRecord(RValue* v, RefString* rec) {
    // Counted before the release: when v already holds rec as its last user, releasing first would
    // free the record about to be stored.
    if (rec != nullptr) rec->IncRef();
    RValue_Release(v);
    v->pRefString = rec;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

void RValue_InitStringRecord(RValue* v, RefString* rec) {
    if (rec != nullptr) rec->IncRef();
    v->pRefString = rec;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

void Grid_SetCell(RValue* cells, int32_t width, int32_t x, int32_t y, const RValue* src) {
    // Cells lie row by row: width 10, x 2, y 3 gives 3 * 10 + 2 = 32. The cast comes before the
    // product so that it is formed in 64 bits. x and y must already be within the grid.
    RValue* cell = &cells[static_cast<int64_t>(y) * width + x];
    // Through copy_value so that a source living inside the cell's own array survives.
    copy_value(cell, src);
}

// ---- Text helpers ----

char* String_Concat(const char* a, const char* b) {
    // Null comes back just when both inputs are null; a null beside a text counts as empty.
    if (a == nullptr && b == nullptr) return nullptr;
    size_t la = a ? std::strlen(a) : 0;
    size_t lb = b ? std::strlen(b) : 0;
    char* out = static_cast<char*>(MemAlloc(la + lb + 1));
    if (la) std::memcpy(out, a, la);
    if (lb) std::memcpy(out + la, b, lb);
    out[la + lb] = '\0';
    return out;
}

char* String_Duplicate(const char* s) {
    if (s == nullptr) return nullptr;
    size_t n = std::strlen(s);
    char* out = static_cast<char*>(MemAlloc(n + 1));
    std::memcpy(out, s, n + 1);
    return out;
}

int32_t Memory_FindByte(const uint8_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        if (p[i] == 0) return i;
    }
    // Without a zero byte the answer is the full length n, and a negative n gives 0.
    return n < 0 ? 0 : n;
}

void VM_Free(void* block) {
    if (block != nullptr) MemFree(block);
}

// ---- Text buffer ----

StringBuilder::~StringBuilder() {
    if (m_text != nullptr) MemFree(m_text);
}

char* StringBuilder::Reserve(int32_t n) {
    // One byte of the capacity is kept for the terminator: capacity 16 with length 10 leaves room
    // for 5. A new builder computes -1, so even n = 0 allocates a block.
    if (static_cast<int64_t>(m_capacity) - 1 - m_length >= n) return m_text + m_length;
    // Grows by half, or by half over the need when that is not enough. Capacity 9, length 5 and n
    // = 10 give 13, which is below 15, so cap becomes 22.
    int64_t cap = (m_capacity != 0 ? m_capacity : n) * int64_t{3} / 2;
    if (cap < static_cast<int64_t>(m_length) + n) cap = (static_cast<int64_t>(m_length) + n) * 3 / 2;
    if (cap < 1) cap = 1;
    char* block = static_cast<char*>(MemAlloc(static_cast<uint64_t>(cap)));
    if (m_text != nullptr) {
        // Copies the old block whole, terminator included. Pointers from earlier Reserve calls end
        // with the MemFree below.
        std::memcpy(block, m_text, static_cast<size_t>(m_capacity));
        MemFree(m_text);
    } else {
        // Makes the buffer a valid empty text before anything is appended.
        block[0] = '\0';
    }
    m_text = block;
    m_capacity = static_cast<int32_t>(cap);
    return m_text + m_length;
}

void StringBuilder::AppendCString(const char* s) {
    if (s == nullptr) return;
    int32_t n = static_cast<int32_t>(std::strlen(s));
    // The extra byte is for the terminator. m_length grows by n alone, so the next append starts
    // on that terminator and overwrites it.
    char* at = Reserve(n + 1);
    std::memcpy(at, s, static_cast<size_t>(n) + 1);
    m_length += n;
}

void StringBuilder::AppendValue(const RValue* v) {
    // The printed text is a new block owned here; AppendCString copies it, so it can be freed
    // straight after.
    char* text = RValue_PrintToNewText(v);
    AppendCString(text);
    MemFree(text);
}

// ---- Script argument lists ----

ScriptArgs::ScriptArgs(int32_t count, RValue* const* sources, RValue* storage, RValue** table)
    : m_count(count), m_args(table) {
    // storage and table need count entries each and must outlive this object. CopyFrom releases
    // nothing, so storage may be uninitialised.
    for (int32_t k = 0; k < count; ++k) {
        storage[k].CopyFrom(*sources[k]);
        table[k] = &storage[k];
    }
}

ScriptArgs::~ScriptArgs() {
    // Gives back the references taken by the constructor; the memory of storage and table stays
    // with the caller.
    for (int32_t k = 0; k < m_count; ++k) RValue_Release(m_args[k]);
}
