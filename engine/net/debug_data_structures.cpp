// Data structures seen from the debugger link: the contents of one
// structure in windows of at most 50 elements (a grid column by column), the
// edit of one element, and the requests that use them.
#include <algorithm>

#include "base/console.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"
#include "net/debug_commands.h"
#include "net/debug_packet.h"
#include "script/vm/arguments.h"

namespace debug_ds_detail {

constexpr int32_t kWindow = 50;
constexpr int64_t kWholeGridCells = 400;

// The number of elements a window sends: from element 0 all of them when
// there are few enough for a negative start, else up to 50 from start (none
// from a start at or past the end).
int32_t WindowCount(int32_t size, int32_t start) {
    if (start < 0) return size <= kWindow ? size : 0;
    if (start >= size) return 0;
    return std::min(size - start, kWindow);
}

CDS_MapNode* NthNode(const CDS_Map* map, int32_t n) {
    CDS_MapNode* node = map->FirstNode();
    for (int32_t i = 0; i < n && node != nullptr; ++i) node = map->NextNode(node);
    return node;
}

void WriteMap(DebugWriter& w, const CDS_Map* map, int32_t start) {
    const int32_t size = map->Size();
    const int32_t n = WindowCount(size, start);
    const int32_t from = std::max(start, 0);
    w.U32(static_cast<uint32_t>(size));
    w.U32(static_cast<uint32_t>(n));
    CDS_MapNode* node = NthNode(map, from);
    for (int32_t i = 0; i < n; ++i) {
        if (node == nullptr) {
            g_pDebugConsole->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", static_cast<int>(size),
                                    static_cast<int>(from), static_cast<int>(n));
            continue;
        }
        Debug_WriteValue(w, node->m_entry.m_key);
        Debug_WriteValue(w, node->m_entry.m_value);
        node = map->NextNode(node);
    }
}

void WriteGrid(DebugWriter& w, const CDS_Grid* grid, int32_t start) {
    const int32_t width = grid->Width(), height = grid->Height();
    int32_t columns = 0;
    if (start >= 0)
        columns = start < width ? 1 : 0;
    else if (static_cast<int64_t>(width) * height <= kWholeGridCells)
        columns = width;
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height));
    w.U32(static_cast<uint32_t>(columns));
    const int32_t first = std::max(start, 0);
    for (int32_t x = first; x < first + columns; ++x)
        for (int32_t y = 0; y < height; ++y) Debug_WriteValue(w, *grid->Cell(x, y));
}

// Replaces an element with a copy of value.
bool Store(RValue* element, const RValue& value) {
    if (element == nullptr) return false;
    RValue_Release(element);
    element->CopyFrom(value);
    return true;
}

}  // namespace debug_ds_detail

using namespace debug_ds_detail;

void Debug_WriteDSContents(int32_t kind, DebugWriter& w, int32_t id, int32_t start) {
    const int32_t from = std::max(start, 0);
    switch (kind) {
        case DEBUG_DS_LIST: {
            CDS_List* list = g_DsTables.lists.Get(id);
            if (list == nullptr) break;
            const int32_t n = WindowCount(list->Size(), start);
            w.U32(static_cast<uint32_t>(list->Size()));
            w.U32(static_cast<uint32_t>(n));
            for (int32_t i = 0; i < n; ++i) Debug_WriteValue(w, *list->Get(from + i));
            return;
        }
        case DEBUG_DS_MAP: {
            DsMutexGuard lock;
            const CDS_Map* map = g_DsTables.maps.Get(id);
            if (map == nullptr) break;
            WriteMap(w, map, start);
            return;
        }
        case DEBUG_DS_STACK: {
            const CDS_Stack* stack = g_DsTables.stacks.Get(id);
            if (stack == nullptr) break;
            const int32_t size = stack->Size(), n = WindowCount(size, start);
            w.U32(static_cast<uint32_t>(size));
            w.U32(static_cast<uint32_t>(n));
            for (int32_t i = 0; i < n; ++i) Debug_WriteValue(w, stack->m_entries[size - 1 - from - i]);
            return;
        }
        case DEBUG_DS_QUEUE: {
            const CDS_Queue* queue = g_DsTables.queues.Get(id);
            if (queue == nullptr) break;
            const int32_t size = queue->Size(), n = WindowCount(size, start);
            w.U32(static_cast<uint32_t>(size));
            w.U32(static_cast<uint32_t>(n));
            for (int32_t i = 0; i < n; ++i) Debug_WriteValue(w, queue->m_entries[queue->m_head + from + i]);
            return;
        }
        case DEBUG_DS_PRIORITY: {
            const CDS_Priority* queue = g_DsTables.priorities.Get(id);
            if (queue == nullptr) break;
            const int32_t size = queue->Size(), n = WindowCount(size, start);
            w.U32(static_cast<uint32_t>(size));
            w.U32(static_cast<uint32_t>(n));
            for (int32_t i = 0; i < n; ++i) {
                Debug_WriteValue(w, queue->m_values[from + i]);
                w.F64(RValue_ToReal(&queue->m_priorities[from + i]));
            }
            return;
        }
        case DEBUG_DS_GRID: {
            const CDS_Grid* grid = g_DsTables.grids.Get(id);
            if (grid == nullptr) break;
            WriteGrid(w, grid, start);
            return;
        }
        default: return;  // an unknown kind has an empty block
    }
    w.NoData();
}

bool Debug_SetDSElement(int32_t kind, int32_t id, int32_t index, int32_t y, const RValue& value) {
    if (index < 0) return false;
    switch (kind) {
        case DEBUG_DS_LIST: {
            CDS_List* list = g_DsTables.lists.Get(id);
            return list != nullptr && Store(list->Get(index), value);
        }
        case DEBUG_DS_MAP: {
            DsMutexGuard lock;
            const CDS_Map* map = g_DsTables.maps.Get(id);
            if (map == nullptr || index >= map->Size()) return false;
            CDS_MapNode* node = NthNode(map, index);
            return node != nullptr && Store(&node->m_entry.m_value, value);
        }
        case DEBUG_DS_STACK: {
            CDS_Stack* stack = g_DsTables.stacks.Get(id);
            if (stack == nullptr || index >= stack->Size()) return false;
            return Store(&stack->m_entries[stack->Size() - 1 - index], value);
        }
        case DEBUG_DS_QUEUE: {
            CDS_Queue* queue = g_DsTables.queues.Get(id);
            if (queue == nullptr || index >= queue->Size()) return false;
            return Store(&queue->m_entries[queue->m_head + index], value);
        }
        case DEBUG_DS_PRIORITY: {
            CDS_Priority* queue = g_DsTables.priorities.Get(id);
            if (queue == nullptr || index >= queue->Size()) return false;
            return Store(&queue->m_values[index], value);
        }
        case DEBUG_DS_GRID: {
            CDS_Grid* grid = g_DsTables.grids.Get(id);
            return grid != nullptr && Store(grid->Cell(index, y), value);
        }
        default: return false;
    }
}

void Debug_ReadDataStructures(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    if (!request.Ok() || n > request.Remaining() / 12) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t kind = request.U32();
        const uint32_t id = request.U32();
        const int32_t start = request.S32();
        reply.U32(kind);
        reply.U32(id);
        reply.U32(static_cast<uint32_t>(std::max(start, 0)));
        Debug_WriteDSContents(kind > 5 ? -1 : static_cast<int32_t>(kind), reply, static_cast<int32_t>(id), start);
    }
}

void Debug_SetValue(DebugReader& request, DebugWriter& reply) {
    const uint32_t target = request.U32();
    const int32_t a = request.S32(), b = request.S32(), c = request.S32();
    const uint32_t kind = request.U32();
    RValue value = RValue_MakeReal(0.0);
    if (kind == VALUE_STRING) {
        std::string text;
        if (!request.String(&text)) return;
        RValue_InitString(&value, text.c_str());
    } else {
        value = RValue_MakeReal(request.F64());
    }
    if (!request.Ok()) {
        RValue_Release(&value);
        return;
    }
    const bool done = target <= 5 && Debug_SetDSElement(static_cast<int32_t>(target), a, b, c, value);
    RValue_Release(&value);
    reply.U32(done ? 1 : 0);
}
