// The debugger's inspection requests: instances (through the world's hook),
// script-object members and array rows by handle (debug_handles.h), and
// pages of buffers.
#include <algorithm>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "net/debug_commands.h"
#include "net/debug_handles.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "objectlib/js_for_in.h"
#include "objectlib/js_object.h"
#include "script/value/ref_array.h"

namespace debug_inspect_detail {

// At most this many rows go out for one array entry, so a longer array is fetched with several
// requests, for example with first = 0, 10 and 20.
constexpr int32_t kMaxRows = 10;
constexpr int32_t kPage = 1024;

// True when the request holds at least n more entries of `size` bytes.
bool Fits(DebugReader& r, uint64_t n, size_t size) { return r.Ok() && n <= r.Remaining() / size; }

}  // namespace debug_inspect_detail

using namespace debug_inspect_detail;

void Debug_ReadInstances(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    // The count is tested against the bytes left before anything is written. After that the loop
    // cannot run past the packet, and a false count cannot make the reply grow.
    if (!Fits(request, n, 4)) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = request.U32();
        reply.U32(id);
        // The place of the flag is remembered because the hook writes its data straight after it.
        // The flag starts as 1 and is patched to 0 when the id is negative as a signed number, in
        // which case the hook is not called, or when the hook returns false.
        const size_t flagAt = reply.Position();
        reply.U32(1);
        if (static_cast<int32_t>(id) < 0 || !g_DebugLinkHooks.writeInstance(static_cast<int32_t>(id), reply))
            reply.PatchU32(flagAt, 0);
    }
}

// Writes a count followed by name and value pairs. The count is written for a null object or
// another flag too, as 0, so the reader finds the same layout in every case.
void Debug_WriteObjectProperties(DebugWriter& w, ZoObjectBase* object, int32_t flag) {
    DebugCountedBlock block(w);
    if (flag == 1 && object != nullptr) {
        ForInIterator it;
        JS_ForInIterator_Init(&it, object, 1);
        RValue name = RValue_MakeReal(0.0);
        while (JS_ForInIterator_Next(&it, &name)) {
            const char* text = RValue_GetString(&name);
            // The property's own cell: reading it runs no accessor code.
            const RValue* cell = text != nullptr ? object->FindSlotByName(text) : nullptr;
            w.String(text);
            Debug_WriteValue(w, cell != nullptr ? *cell : JS_Absent());
            block.Add();
        }
        RValue_Release(&name);
        JS_ForInIterator_Free(&it);
    }
    block.Close();
}

void Debug_ReadObjectMembers(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    // One entry is a single 8-byte handle, so the reads in the loop below cannot fail once this
    // has passed.
    if (!Fits(request, n, 8)) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t handle = request.U64();
        reply.U64(handle);
        ZoObjectBase* object = DebugHandle_Object(handle);
        if (object == nullptr) {
            // A handle that no longer gives an object is answered with 0 and no property block,
            // and the remaining handles are still served.
            reply.U32(0);
            continue;
        }
        reply.U32(1);
        Debug_WriteObjectProperties(reply, object, 1);
    }
}

void Debug_ReadArrays(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    // An entry takes 12 bytes: an 8-byte handle and the 4-byte first row.
    if (!Fits(request, n, 12)) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t handle = request.U64();
        const int32_t first = request.S32();
        const RefArray* array = DebugHandle_Array(handle);
        // A dead handle, a missing row table and a negative row count all end up as zero rows, so
        // the entry still gets its full set of fields.
        const int32_t rows = array != nullptr && array->m_rows != nullptr ? std::max(array->m_rowCount, 0) : 0;
        int32_t count = 0;
        // A negative first asks for the whole array, which is sent only when it has at most 10
        // rows. With 12 rows the reply says rows 12, count 0, and the IDE has to ask by range.
        // With first = 20 and 25 rows, count is min(5, 10) = 5.
        if (first < 0)
            count = rows <= kMaxRows ? rows : 0;
        else if (first < rows)
            count = std::min(rows - first, kMaxRows);
        const int32_t from = std::max(first, 0);
        reply.U64(handle);
        reply.U32(static_cast<uint32_t>(rows));
        reply.U32(static_cast<uint32_t>(from));
        reply.U32(static_cast<uint32_t>(count));
        for (int32_t r = from; r < from + count; ++r) {
            const RefArrayRow& row = array->m_rows[r];
            const int32_t k = row.m_elements != nullptr ? std::max(row.m_length, 0) : 0;
            reply.U32(static_cast<uint32_t>(k));
            for (int32_t e = 0; e < k; ++e) Debug_WriteValue(reply, row.m_elements[e]);
        }
    }
}

void Debug_ReadBuffers(DebugReader& request, DebugWriter& reply) {
    const int32_t n = request.S32();
    if (!request.Ok() || (n > 0 && !Fits(request, static_cast<uint32_t>(n), 8))) {
        request.Fail();
        return;
    }
    reply.U32(static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = request.S32();
        const uint32_t page = request.U32();
        reply.U32(static_cast<uint32_t>(id));
        const IBuffer* b = Buffer_Get(id);
        if (b == nullptr) {
            reply.NoData();
            continue;
        }
        const int64_t size = std::max(b->m_size, 0);
        // The product is formed in 64 bits, since a large page number times 1024 does not fit in
        // 32.
        int64_t offset = static_cast<int64_t>(page) * kPage;
        // A page past the end falls back to the last page that holds data. For size 2500 and page
        // 9, offset 9216 becomes 2499 / 1024 * 1024 = 2048 and count is 452. Using size - 1 keeps
        // a size of exactly 2048 on offset 1024 rather than on an empty page.
        if (offset >= size) offset = size > 0 ? (size - 1) / kPage * kPage : 0;
        const int64_t count = b->m_pData != nullptr && size > offset ? std::min<int64_t>(size - offset, kPage) : 0;
        reply.U32(static_cast<uint32_t>(size));
        reply.U32(static_cast<uint32_t>(b->m_kind));
        reply.U32(static_cast<uint32_t>(b->m_alignment));
        reply.U32(static_cast<uint32_t>(b->m_position));
        reply.U32(static_cast<uint32_t>(offset));
        reply.U32(static_cast<uint32_t>(count));
        if (count > 0) reply.Raw(b->m_pData + offset, static_cast<size_t>(count));
    }
}
