// The texture table: ids to GPUTexture objects with size and UV scale.
#include "graphics/texture_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/draw_settings.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

// Gives out integer ids for GPUTexture objects and keeps each one's nominal size and UV scale. The
// creation functions make the object and then Enter it into a slot; functions taking an id resolve
// it through GR_Texture_Entry, which checks range and use, so a dead id leads to null, false, 1 or
// no action. Freeing releases the object but leaves the slot for TakeSlot to hand out again.
DrawSettings g_DrawSettings;

namespace texture_table_detail {

// Entries stay at one address for their id; the table owns them.
std::vector<std::unique_ptr<TextureEntry>> g_table;

// Because slots are reused, an id kept after GR_Texture_Free may later name a different texture.
int32_t TakeSlot() {
    for (size_t i = 0; i < g_table.size(); ++i)
        if (!g_table[i]->inUse) return static_cast<int32_t>(i);
    g_table.push_back(std::make_unique<TextureEntry>());
    return static_cast<int32_t>(g_table.size() - 1);
}

int32_t Enter(GPUTexture* t, int32_t width, int32_t height, float uScale, float vScale) {
    const int32_t id = TakeSlot();
    TextureEntry& e = *g_table[static_cast<size_t>(id)];
    e.texture = t;
    // This is the creator's size, which may differ from the object's own, and it is stored in 16
    // signed bits, so sides up to 32767 fit.
    e.width = static_cast<int16_t>(width);
    e.height = static_cast<int16_t>(height);
    e.uScale = uScale;
    e.vScale = vScale;
    e.inUse = 1;
    return id;
}

float Reciprocal(uint32_t n) { return n != 0 ? 1.0f / static_cast<float>(n) : 1.0f; }

}  // namespace texture_table_detail

int32_t GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, int32_t extra, int32_t selector) {
    using namespace texture_table_detail;
    uint32_t request = 0;
    // Bit 1 asks for a render target, bit 2 for depth, and extra starts at bit 3: extra 1 with
    // depth gives 2 + 4 + 8 = 14.
    if (renderTarget) request = 2u | (g_DrawSettings.surfaceDepth ? 4u : 0u) | static_cast<uint32_t>(extra) * 8u;
    const uint32_t format = selector == 1 ? TEXFMT_SURFACE_A : selector == 2 ? TEXFMT_SURFACE_B : TEXFMT_RGBA8;
    GPUTexture* t = AllocTexture(width, height, 1, request, format);
    // Taken from the object's size, not the requested one: a width of 300 rounded up to 512 gets 1
    // / 512, so pixel positions still map correctly.
    const float us = t != nullptr ? Reciprocal(t->width) : 1.0f, vs = t != nullptr ? Reciprocal(t->height) : 1.0f;
    return Enter(t, width, height, us, vs);
}

int32_t GR_Texture_CreateFromPage(const uint8_t* sheet, uint32_t size, uint32_t, bool scalable) {
    using namespace texture_table_detail;
    TextureInfo info;
    GPUTexture* t = CreateTextureFromData(sheet, size, &info, TEXFMT_RGBA8, scalable);
    // A sheet that cannot be read still receives an id, with size 0 x 0 and both scales 1.
    return Enter(t, info.width, info.height, Reciprocal(static_cast<uint32_t>(info.width)),
                 Reciprocal(static_cast<uint32_t>(info.height)));
}

int32_t GR_Texture_CreateFromData(const uint8_t* data, uint32_t size) {
    return GR_Texture_CreateFromPage(data, size, 0, false);
}

int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size) {
    using namespace texture_table_detail;
    // Data counts as raw pixels only at the exact length, 16384 bytes for 64 x 64; anything else
    // is read as an encoded sheet.
    if (width > 0 && height > 0 && static_cast<uint64_t>(width) * height * 4 == size) {
        TextureInfo info;
        GPUTexture* t = CreateTextureFromPixels(data, width, height, &info, TEXFMT_RGBA8);
        return Enter(t, width, height, Reciprocal(t->width), Reciprocal(t->height));
    }
    return GR_Texture_CreateFromData(data, size);
}

int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* coverage) {
    if (width <= 0 || height <= 0 || coverage == nullptr) return -1;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Every pixel is white and the coverage byte becomes its alpha.
    for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k) {
        pixels[4 * k] = pixels[4 * k + 1] = pixels[4 * k + 2] = 0xFF;
        pixels[4 * k + 3] = coverage[k];
    }
    const int32_t id = GR_Texture_Create(width, height, false, 0, 4);
    if (!CopyPixelsToTexture(GR_Texture_Get(id), pixels.data(), width, height)) {
        // Gives the slot and the object back when the copy is refused, so a failure leaves no id
        // in use.
        GR_Texture_Free(id);
        return -1;
    }
    return id;
}

int32_t GR_Texture_AddExisting(GPUTexture* t, int32_t width, int32_t height) {
    using namespace texture_table_detail;
    // The scales come from the given size, not the object's. From here GR_Texture_Free on this id
    // also deletes the object.
    return Enter(t, width, height, width != 0 ? 1.0f / static_cast<float>(width) : 1.0f,
                 height != 0 ? 1.0f / static_cast<float>(height) : 1.0f);
}

TextureEntry* GR_Texture_Entry(int32_t id) {
    using namespace texture_table_detail;
    // The negative test comes first, since the cast would turn such an id into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= g_table.size() || !g_table[static_cast<size_t>(id)]->inUse) return nullptr;
    return g_table[static_cast<size_t>(id)].get();
}

void GR_Texture_Free(int32_t id) {
    TextureEntry* e = GR_Texture_Entry(id);
    if (e == nullptr) return;
    FreeTexture(e->texture);
    e->texture = nullptr;
    // From here GR_Texture_Entry refuses the id, so freeing it twice does nothing.
    e->inUse = 0;
}

bool GR_Texture_Exists(int32_t id) { return GR_Texture_Entry(id) != nullptr; }

GPUTexture* GR_Texture_Get(int32_t id) {
    TextureEntry* e = GR_Texture_Entry(id);
    return e != nullptr ? e->texture : nullptr;
}

float GR_Texture_GetUScale(int32_t id) {
    TextureEntry* e = GR_Texture_Entry(id);
    // The share of the object's width that the image fills: 300 in a 512-wide object gives about
    // 0.586.
    return e != nullptr ? e->width * e->uScale : 1.0f;
}

float GR_Texture_GetVScale(int32_t id) {
    TextureEntry* e = GR_Texture_Entry(id);
    return e != nullptr ? e->height * e->vScale : 1.0f;
}

void GR_Texture_Set(int32_t id) { SetTexture(g_BatchTextureStage < 0 ? 0 : g_BatchTextureStage, GR_Texture_Get(id)); }

void GR_Texture_Preload(int32_t id) {
    if (GR_Texture_Exists(id)) PreloadTexture(GR_Texture_Get(id));
}

void GR_Texture_SetPriority(int32_t id, int32_t priority) {
    if (GR_Texture_Exists(id)) SetTexturePriority(GR_Texture_Get(id), priority);
}

bool GR_Texture_UpdateFromPixels(int32_t id, const uint8_t* pixels) {
    TextureEntry* e = GR_Texture_Entry(id);
    if (e == nullptr || e->texture == nullptr) return false;
    // The buffer must hold the entry's width x height x 4 bytes. Sheet textures own no pixel
    // block, so they answer false.
    return CopyPixelsToTexture(e->texture, pixels, e->width, e->height);
}

void GR_Texture_FlushAll(bool all) {
    // Walks every existing texture, not just those in the table. Ids and objects survive, as only
    // the GL side is released.
    for (GPUTexture* t = Textures_First(); t != nullptr; t = t->next)
        if (all || !(t->flags & TEXFLAG_FROM_PIXELS)) DeleteTexture(t);
}

void GR_Texture_ClearTable() {
    // Drops the entries but not their textures, which stay in the Textures_First list; ids start
    // again from 0.
    texture_table_detail::g_table.clear();
}

void GR_Texture_FreeAll() {
    // Objects must go before the table is cleared, because the entries hold the pointers to them.
    for (const auto& e : texture_table_detail::g_table)
        if (e->inUse) FreeTexture(e->texture);
    GR_Texture_ClearTable();
}

// Counts slots, freed ones included, so it bounds the ids rather than counting live textures.
int32_t GR_Texture_Count() { return static_cast<int32_t>(texture_table_detail::g_table.size()); }

int32_t GR_Texture_FromSheet(const uint8_t* image, uint32_t lengthBound, bool flag0, uint32_t optionWord) {
    const int32_t id = GR_Texture_CreateFromPage(image, image != nullptr ? lengthBound : 0, 0, flag0);
    GPUTexture* t = GR_Texture_Get(id);
    // Creating from a sheet does not upload, so these marks are in place before the first bind.
    if (t != nullptr && optionWord != 0) {
        t->flags |= TEXFLAG_MIPS_WANTED;
        t->mipMarking = optionWord;
    }
    return id;
}
