// Run-time sprites in the table: adding and replacing from files and
// downloads, duplicating, assigning and deleting.
#include <memory>

#include "assets/asset_tables.h"
#include "assets/runtime_images.h"
#include "assets/runtime_sprites.h"
#include "base/console.h"
#include "platform/http_load_save.h"
#include "platform/http_requests.h"

// Fills, replaces, copies and deletes sprite table slots while the game runs. A new sprite first
// gets an empty slot, then its frames, then its index and name; a local load that fails takes the
// slot away again. Web addresses take a longer path: StartDownload packs the arguments into a
// SpriteDownload, DownloadDone decodes the bytes into the slot when they arrive, and
// DownloadCleanup frees the record. Replacements and finished downloads end in
// Sprite_NotifyChanged, since instances may already show that index.
SpriteRuntimeHooks g_SpriteRuntimeHooks;
uint32_t g_SpriteShapeGeneration = 1;

// The generation goes up before the hook runs, so a hook that recomputes boxes already finds
// shapes cached under the old number stale.
void Sprite_NotifyChanged(int32_t index) {
    Sprite_ShapeChanged();
    if (g_SpriteRuntimeHooks.spriteChanged != nullptr) g_SpriteRuntimeHooks.spriteChanged(index);
}

namespace runtime_sprite_table_detail {

// One per download; freed when the request ends.
struct SpriteDownload {
    // An index, not a pointer: the slot can be emptied while the request runs, so DownloadDone
    // looks the sprite up again.
    int32_t index;
    int32_t imageCount;
    int32_t xOrigin, yOrigin;
    int32_t flags;   // bit 0 precise, bit 1 transparent, bit 2 smooth, bit 3 preload
};

// Gives the image-loaded event on every path, so an unusable response or a sprite deleted
// meanwhile still reports; asyncLoad receives the map that describes the outcome.
int32_t DownloadDone(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
    const auto* d = static_cast<const SpriteDownload*>(userData);
    bool usable = false;
    *asyncLoad = RuntimeImage_DownloadMap(record, d->index, &usable);
    CSprite* sprite = Sprite_Data(d->index);
    if (!usable || sprite == nullptr) return kImageLoadedEvent;
    const bool transparent = (d->flags & 2) != 0;
    if (!sprite->LoadFromData(record->m_pData, static_cast<size_t>(record->m_received), d->imageCount,
                              (d->flags & 1) != 0, transparent, (d->flags & 4) != 0, d->xOrigin, d->yOrigin,
                              !transparent))
        g_pDebugConsole->Output("Failed to decode data in Sprite_Add %s\n", record->m_pURL != nullptr ? record->m_pURL : "");
    // Reached after a failed decode too: the console message does not end the function.
    Sprite_SetIndexAndName(d->index);
    Sprite_NotifyChanged(d->index);
    return kImageLoadedEvent;
}

void DownloadCleanup(HTTP_REQ_CONTEXT* record) {
    delete static_cast<SpriteDownload*>(record->m_pUserData);
    // Cleared so that the request record keeps no pointer to freed memory.
    record->m_pUserData = nullptr;
}

void StartDownload(const char* url, int32_t index, int32_t imageCount, bool precise, bool transparent, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin) {
    // DownloadDone unpacks the same bits: precise and smooth alone give 1 | 4 = 5.
    const int32_t flags = (precise ? 1 : 0) | (transparent ? 2 : 0) | (smooth ? 4 : 0) | (preload ? 8 : 0);
    auto* d = new SpriteDownload{index, imageCount, xOrigin, yOrigin, flags};
    // Once the request is accepted it owns d, and DownloadCleanup frees it; on a negative result
    // it is freed here.
    if (LoadSave_HttpGet(url, DownloadDone, DownloadCleanup, d) < 0) delete d;
}

}  // namespace runtime_sprite_table_detail

// For a web address the index comes back at once, while the slot stays without frames until
// DownloadDone fills it. For a local file, -1 means the table is as it was.
int32_t Sprite_Add(const char* name, int32_t imageCount, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin) {
    using namespace runtime_sprite_table_detail;
    if (name == nullptr) return -1;
    if (Http_IsWebUrl(name)) {
        const int32_t index = Sprite_AddEmpty();
        StartDownload(name, index, imageCount, precise, transparent, smooth, preload, xOrigin, yOrigin);
        return index;
    }
    // Checked before a slot is added, so a missing file needs no undoing.
    if (!RuntimeImage_FileExists(name)) return -1;
    const int32_t index = Sprite_AddEmpty();
    CSprite* sprite = Sprite_Data(index);
    // Vector files take only the origin; the image count and the flags do not reach them.
    const bool loaded = RuntimeImage_HasExtension(name, ".zos")
                            ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
                            : sprite->LoadFromFile(name, imageCount, precise, transparent, smooth, preload, xOrigin,
                                                   yOrigin, !transparent);
    if (!loaded) {
        // Relies on the new slot still being the last one, so nothing may be added between
        // Sprite_AddEmpty and here.
        Sprite_DropLast();
        return -1;
    }
    Sprite_SetIndexAndName(index);
    return index;
}

// False does not always mean failure: a web address returns false here and the result arrives
// later with the event.
bool Sprite_Replace(int32_t index, const char* name, int32_t imageCount, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin) {
    using namespace runtime_sprite_table_detail;
    if (name == nullptr || index < 0 || index >= Sprite_Count()) return false;
    if (Http_IsWebUrl(name)) {
        // DownloadDone gives up on a slot without a record, so an emptied slot gets one before the
        // request starts.
        Sprite_EnsureRecord(index);
        StartDownload(name, index, imageCount, precise, transparent, smooth, preload, xOrigin, yOrigin);
        return false;
    }
    if (!RuntimeImage_FileExists(name)) return false;
    CSprite* sprite = Sprite_EnsureRecord(index);
    const bool ok =
        sprite->LoadFromFile(name, imageCount, precise, transparent, smooth, preload, xOrigin, yOrigin, !transparent);
    // Done whether or not the load worked, because the load has already been run on the live
    // record.
    Sprite_SetIndexAndName(index);
    Sprite_NotifyChanged(index);
    return ok;
}

int32_t Sprite_AddAlpha(const char* name, int32_t imageCount, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin) {
    if (!RuntimeImage_FileExists(name)) return -1;
    const int32_t index = Sprite_AddEmpty();
    // Transparent and the last argument are both true here. Sprite_Add cannot pass that pair, as
    // it always makes the last argument the opposite of transparent.
    if (!Sprite_Data(index)->LoadFromFile(name, imageCount, precise, true, false, preload, xOrigin, yOrigin, true)) {
        Sprite_DropLast();
        return -1;
    }
    Sprite_SetIndexAndName(index);
    return index;
}

bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t imageCount, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin) {
    // Only files are accepted here; there is no download path as in Sprite_Replace.
    if (index < 0 || index >= Sprite_Count() || !RuntimeImage_FileExists(name)) return false;
    CSprite* sprite = Sprite_EnsureRecord(index);
    const bool ok = sprite->LoadFromFile(name, imageCount, precise, true, false, preload, xOrigin, yOrigin, true);
    Sprite_SetIndexAndName(index);
    Sprite_NotifyChanged(index);
    return ok;
}

int32_t Sprite_Duplicate(int32_t index) {
    if (!Sprite_Exists(index)) return -1;
    const int32_t n = Sprite_AddEmpty();
    CSprite* copy = Sprite_Data(n);
    // The source is looked up after the new slot is added, so no pointer to it is held while the
    // table grows.
    copy->Assign(*Sprite_Data(index));
    // Applies only to a copy with page entries and no bitmaps of its own. If the frames cannot be
    // made from the pages, the copy keeps its page entries.
    if (copy->m_bitmaps.empty() && copy->HasPageEntries() && copy->MakeFrameBitmapsFromPages()) {
        // The copy draws from its own textures, no longer from the pages.
        copy->m_frames.clear();
        copy->m_pPackedMasks = nullptr;
        copy->m_packedMaskCount = 0;
        copy->CreateTextures();
        copy->CreateMasks();
    }
    Sprite_SetIndexAndName(n);
    return n;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
    // The destination may be an empty slot within the range, as a record is made for it; the
    // source must exist.
    if (destination < 0 || destination >= Sprite_Count() || !Sprite_Exists(source)) return false;
    Sprite_EnsureRecord(destination)->Assign(*Sprite_Data(source));
    Sprite_SetIndexAndName(destination);
    return true;
}

bool Sprite_Delete(int32_t index) {
    CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr) return false;
    // Textures and frames are released while the record is still reachable, before the slot itself
    // goes.
    sprite->FreeTextures();
    sprite->Clear();
    return Sprite_DeleteSlot(index);
}
