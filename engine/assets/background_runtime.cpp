// Backgrounds made while the game runs: from image files and downloads, one
// colour or a gradient, copies of other backgrounds, and the table
// operations behind the background resource built-ins.
#include <memory>

#include "assets/background_table.h"
#include "assets/bitmap.h"
#include "assets/runtime_images.h"
#include "base/console.h"
#include "graphics/texture_page_entry.h"
#include "graphics/textures.h"
#include "platform/http_load_save.h"
#include "platform/http_requests.h"

namespace background_runtime_detail {

// Builds backgrounds from decoded files, downloads, plain colours, gradients and other
// backgrounds. The makers share one path: clear the record, make a bitmap, create the texture,
// then build a page entry that carries the texture's id. The Background_ functions choose or
// append a slot and hand the work to its record. A web address returns before the image exists;
// DownloadDone fills the slot later, finding it by index.
constexpr uint32_t kRed = 0x0000FF;

// One per download; freed when the request ends.
struct BackgroundDownload {
    // Kept as an index, not a record pointer, because the slot may be emptied while the request is
    // running.
    int32_t index;
    int32_t flags;   // bit 0 transparent, bit 1 smooth, bit 2 preload
};

// Transparent and preload without smooth give 1 + 4 = 5; DownloadDone takes the bits apart again.
int32_t Flags(bool transparent, bool smooth, bool preload) {
    return (transparent ? 1 : 0) | (smooth ? 2 : 0) | (preload ? 4 : 0);
}

int32_t DownloadDone(HTTP_REQ_CONTEXT* record, void* userData, int32_t* asyncLoad) {
    const auto* d = static_cast<const BackgroundDownload*>(userData);
    bool usable = false;
    *asyncLoad = RuntimeImage_DownloadMap(record, d->index, &usable);
    // Looked up only now: null means that the slot was emptied or dropped since the request began,
    // and the image is then discarded.
    CBackground* b = Background_Data(d->index);
    // The event is returned on this path and after a failed decode as well, so the outcome has to
    // be read from the map, not from the event's arrival.
    if (!usable || b == nullptr) return kImageLoadedEvent;
    const bool transparent = (d->flags & 1) != 0;
    if (!b->LoadFromData(record->m_pURL, record->m_pData, static_cast<uint32_t>(record->m_received), transparent,
                         (d->flags & 2) != 0, (d->flags & 4) != 0, !transparent))
        g_pDebugConsole->Output("Failed to decode data in Sprite_Add %s\n", record->m_pURL != nullptr ? record->m_pURL : "");
    return kImageLoadedEvent;
}

void DownloadCleanup(HTTP_REQ_CONTEXT* record) {
    // The cast must name the type StartDownload allocated, since deleting through void* would be
    // undefined. Clearing the pointer keeps the record from holding a dangling one.
    delete static_cast<BackgroundDownload*>(record->m_pUserData);
    record->m_pUserData = nullptr;
}

void StartDownload(const char* url, int32_t index, int32_t flags) {
    auto* d = new BackgroundDownload{index, flags};
    // A negative result means that no request took over the payload, so it is deleted here;
    // otherwise DownloadCleanup deletes it.
    if (LoadSave_HttpGet(url, DownloadDone, DownloadCleanup, d) < 0) delete d;
}

}  // namespace background_runtime_detail

bool CBackground::LoadFromData(const char* path, const uint8_t* data, uint32_t length, bool transparent, bool smooth,
                               bool preload, bool keepAlpha) {
    // Decoding comes before InitFromImage clears the record, so bytes that cannot be decoded leave
    // the bitmap and page entry as they were. The decoded image is freed on return; the record
    // keeps only the CBitmap32 made from it.
    std::unique_ptr<IBitmap> image = RuntimeImage_Decode(data, length);
    if (!image) {
        g_pDebugConsole->Output("Failed to decode background data in %s\n", path != nullptr ? path : "");
        return false;
    }
    InitFromImage(image.get(), transparent, smooth, preload, keepAlpha);
    return true;
}

bool CBackground::LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha) {
    const std::vector<uint8_t> data = RuntimeImage_ReadFile(path);
    FreeTexture();
    if (data.empty()) return false;
    return LoadFromData(path, data.data(), static_cast<uint32_t>(data.size()), transparent, smooth, preload,
                        keepAlpha);
}

// Sets the flags after Clear, which zeroes them. A null image leaves a record with just its flags:
// no size, bitmap, texture or page entry.
void CBackground::InitFromImage(IBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha) {
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    if (image == nullptr) return;
    m_width = image->GetWidth();
    m_height = image->GetHeight();
    const int32_t m = GetMaxTextureSize();
    if (m_width > m || m_height > m) {
        g_pDebugConsole->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", m);
        // Each side is cut on its own, and a plain red bitmap replaces the picture. With a limit
        // of 4096, a 5000 x 300 image becomes 4096 x 300 of red.
        if (m_width > m) m_width = m;
        if (m_height > m) m_height = m;
        m_pBitmap = new CBitmap32(m_width, m_height, background_runtime_detail::kRed);
    } else if (keepAlpha) {
        // In this branch the transparent and smooth settings do not reach the bitmap; they are
        // only kept as flags on the record.
        m_pBitmap = new CBitmap32(image, false, false, true);
    } else {
        m_pBitmap = new CBitmap32(image, transparent, smooth);
    }
    CreateTexture();
    BuildPageEntry();
}

void CBackground::CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload) {
    Clear();
    m_preload = preload;
    m_pBitmap = new CBitmap32(width, height, colour);
    // Read back from the bitmap, so that the record's size matches what was really made.
    m_width = m_pBitmap->GetWidth();
    m_height = m_pBitmap->GetHeight();
    CreateTexture();
    BuildPageEntry();
}

void CBackground::CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preload) {
    Clear();
    m_preload = preload;
    m_pBitmap = new CBitmap32(width, height, colour1, colour2, kind);
    m_width = m_pBitmap->GetWidth();
    m_height = m_pBitmap->GetHeight();
    CreateTexture();
    BuildPageEntry();
}

void CBackground::SetAlphaFromBackground(const CBackground& source) {
    // Game-data backgrounds have no bitmap until CopyFromPages gives them one, so both sides may
    // need Background_Duplicate first.
    if (m_pBitmap == nullptr || source.m_pBitmap == nullptr) {
        g_pDebugConsole->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    m_pBitmap->SetAlphaFromBitmap(*source.m_pBitmap);
    // The changed pixels need a new texture, and its new id then needs a new page entry.
    CreateTexture();
    BuildPageEntry();
}

void CBackground::Assign(const CBackground& s) {
    // Clear below would otherwise destroy the very bitmap that is to be copied.
    if (&s == this) return;
    Clear();
    m_width = s.m_width;
    m_height = s.m_height;
    m_transparent = s.m_transparent;
    m_smooth = s.m_smooth;
    m_preload = s.m_preload;
    // An entry in the file image can be shared by several records. An owned one cannot, as each
    // record would delete it; the last line of this method builds a separate entry instead.
    if (s.m_pTPE != nullptr && !s.m_ownsTPE) m_pTPE = s.m_pTPE;
    if (s.m_pBitmap != nullptr) m_pBitmap = new CBitmap32(*s.m_pBitmap);
    CreateTexture();
    if (s.m_pTPE == nullptr || s.m_ownsTPE) BuildPageEntry();
}

bool CBackground::CopyFromPages() {
    if (m_pBitmap != nullptr || m_pTPE == nullptr) return false;
    int32_t scale = 1;
    std::unique_ptr<CBitmap32> bitmap = RuntimeImage_FromPageEntry(*m_pTPE, &scale);
    if (!bitmap) return false;
    m_pBitmap = bitmap.release();
    // Drops a borrowed pointer so that BuildPageEntry will make an owned entry. An owned one stays
    // set, because BuildPageEntry has to delete it.
    if (!m_ownsTPE) m_pTPE = nullptr;
    CreateTexture();
    BuildPageEntry();
    // Makes up for a page read back at a different scale: a bitmap 64 wide with scale 2 ends with
    // cropWidth and ow at 128, while m_width keeps its value.
    m_pTPE->cropWidth = static_cast<int16_t>(m_pTPE->cropWidth * scale);
    m_pTPE->cropHeight = static_cast<int16_t>(m_pTPE->cropHeight * scale);
    m_pTPE->ow = m_pTPE->cropWidth;
    m_pTPE->oh = m_pTPE->cropHeight;
    return true;
}

int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload) {
    using namespace background_runtime_detail;
    if (name == nullptr) return -1;
    if (Http_IsWebUrl(name)) {
        const int32_t index = Background_AddEmpty();
        // The caller gets the index at once, with an empty record behind it until the download is
        // done.
        StartDownload(name, index, Flags(transparent, smooth, preload));
        return index;
    }
    if (!RuntimeImage_FileExists(name)) return -1;
    const int32_t index = Background_AddEmpty();
    if (!Background_Data(index)->LoadFromFile(name, transparent, smooth, preload, !transparent)) {
        // The slot was appended just above and nothing was added since, so the last slot is the
        // failed one.
        Background_DropLast();
        return -1;
    }
    return index;
}

bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload) {
    using namespace background_runtime_detail;
    if (name == nullptr || index < 0 || index >= Background_Count()) return false;
    if (Http_IsWebUrl(name)) {
        // DownloadDone ignores slots without a record, so an emptied slot gets one before the
        // request starts.
        Background_EnsureRecord(index);
        StartDownload(name, index, Flags(transparent, smooth, preload));
        return false;
    }
    if (!RuntimeImage_FileExists(name)) return false;
    return Background_EnsureRecord(index)->LoadFromFile(name, transparent, smooth, preload, !transparent);
}

int32_t Background_AddAlpha(const char* name, bool preload) {
    if (!RuntimeImage_FileExists(name)) return -1;
    const int32_t index = Background_AddEmpty();
    // Passes both transparent and keepAlpha as true: the flag is set on the record, but
    // InitFromImage takes the keepAlpha branch. Web addresses get no special handling here.
    if (!Background_Data(index)->LoadFromFile(name, true, false, preload, true)) {
        Background_DropLast();
        return -1;
    }
    return index;
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload) {
    if (index < 0 || index >= Background_Count() || !RuntimeImage_FileExists(name)) return false;
    return Background_EnsureRecord(index)->LoadFromFile(name, true, false, preload, true);
}

int32_t Background_Duplicate(int32_t index) {
    if (!Background_Exists(index)) return -1;
    const int32_t n = Background_AddEmpty();
    CBackground* copy = Background_Data(n);
    // Records are held by pointer, so the source stays where it is even when the append made the
    // slot vector grow.
    copy->Assign(*Background_Data(index));
    // Does work only for a game-data source, whose copy still shares the file's page entry. After
    // a run-time source it returns false because the bitmap is already there, so the result is not
    // checked.
    copy->CopyFromPages();
    return n;
}

bool Background_Assign(int32_t destination, int32_t source) {
    if (destination < 0 || destination >= Background_Count() || !Background_Exists(source)) return false;
    // The destination may be an empty slot within range, but the source must hold a record. Equal
    // indices succeed and change nothing.
    Background_EnsureRecord(destination)->Assign(*Background_Data(source));
    return true;
}
