// Texture-page entry handles: slot i of the table is handle 16385 + i.
#include "graphics/primitives_page_handles.h"

#include <cstddef>
#include <vector>

namespace {
// Created at the first call, so it is ready even during static initialisation. The pointers are
// not owned.
std::vector<ZoTPageEntry*>& Table() {
    static std::vector<ZoTPageEntry*> table;
    return table;
}
}  // namespace

int32_t GR_PageHandle_For(ZoTPageEntry* entry) {
    if (entry == nullptr) return -1;
    auto& t = Table();
    // Released slots hold null and cannot match here, so a released entry that returns gets a new
    // handle.
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == entry) return kFirstPageHandle + static_cast<int32_t>(i);
    t.push_back(entry);
    return kFirstPageHandle + static_cast<int32_t>(t.size() - 1);
}

ZoTPageEntry* GR_PageHandle_Find(int32_t handle) {
    auto& t = Table();
    if (handle < kFirstPageHandle) return nullptr;
    const size_t i = static_cast<size_t>(handle - kFirstPageHandle);
    return i < t.size() ? t[i] : nullptr;
}

void GR_PageHandle_Release(ZoTPageEntry* entry) {
    // The slot is emptied, not erased: erasing it would shift later entries and change their
    // handles.
    for (auto& e : Table())
        if (e == entry) e = nullptr;
}

void GR_PageHandle_Clear() { Table().clear(); }
