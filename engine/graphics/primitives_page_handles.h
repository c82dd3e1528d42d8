// Checked handles for texture-page entries: script numbers of 16385 and up
// name an entry registered here, never a raw address. A number that names no
// live entry finds nothing.
#pragma once
#include <cstdint>

struct ZoTPageEntry;

constexpr int32_t kFirstPageHandle = 16385;

// The handle of an entry (the same handle when it is registered already).
int32_t GR_PageHandle_For(ZoTPageEntry* entry);
ZoTPageEntry* GR_PageHandle_Find(int32_t handle);
// Forgets an entry (its handle then finds nothing).
void GR_PageHandle_Release(ZoTPageEntry* entry);
void GR_PageHandle_Clear();
