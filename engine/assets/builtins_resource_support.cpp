// Texture residency and the array forms of prefetch and flush.
#include "assets/builtins_resource_support.h"

#include "base/console.h"
#include "gamedata/game_file.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "script/value/ref_array.h"

namespace builtins_resource {

void ApplyTextureHandle(int64_t handle, bool prefetch) {
    // -1 means there is no texture, so there is nothing to load or delete.
    if (handle == -1) return;
    int32_t id = -1;
    if (handle >= 0 && handle <= GR_Texture_Count())
        id = static_cast<int32_t>(handle);
    else
        id = static_cast<uint16_t>(reinterpret_cast<const ZoTPageEntry*>(static_cast<intptr_t>(handle))->tp);
    GPUTexture* texture = GR_Texture_Get(id);
    if (texture == nullptr) return;
    if (prefetch)
        GR_Texture_ApplyFilter(texture);
    else
        DeleteTexture(texture);
}

// Generation 800 itself already counts as current.
bool OlderFormat() { return g_GameData.formatGeneration < 800; }

void PrefetchMulti(RValue* r, RValue* a, const MultiTexts& t, bool flush, int32_t (*check)(int32_t),
                   void (*apply)(int32_t, bool)) {
    // The early exits keep this -1; only a loop that runs to its end answers 0.
    Real(r, -1);
    if (a[0].Kind() != VALUE_ARRAY) {
        g_pDebugConsole->Output("%s", t.notArray);
        return;
    }
    const RefArray* array = a[0].pRefArray;
    // Only arrays with a single row are accepted.
    if (array == nullptr || array->m_rows == nullptr || array->m_rowCount != 1) {
        g_pDebugConsole->Output("%s", t.invalid);
        return;
    }
    // Done once, before the first texture is deleted.
    if (flush) FlushVerts();
    const RefArrayRow& row = array->m_rows[0];
    for (int32_t i = 0; i < row.m_length && row.m_elements != nullptr; ++i) {
        const RValue& e = row.m_elements[i];
        // Only the low 24 bits of the kind are compared; higher bits are ignored.
        if ((e.kind & 0xFFFFFFu) != VALUE_REAL) {
            g_pDebugConsole->Output(t.wrongKind, i);
            continue;
        }
        const int32_t index = static_cast<int32_t>(e.val);
        switch (check(index)) {
            case 1: g_pDebugConsole->Output(t.missing, index); continue;
            // Code 2 stops the whole call with -1, though earlier entries have already been
            // applied. Code 1 skips one entry.
            case 2: g_pDebugConsole->Output(t.vector, index); return;
            default: apply(index, !flush);
        }
    }
    Real(r, 0);
}

}  // namespace builtins_resource
