// The frames of run-time sprites: cutting strips, textures, copying,
// merging and alpha from other sprites, and frames read back from pages.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "assets/asset_tables.h"
#include "assets/bitmap.h"
#include "assets/runtime_images.h"
#include "assets/runtime_sprites.h"
#include "assets/skeleton/skeleton_instance.h"
#include "base/console.h"
#include "base/file_locations.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "script/vm/runtime_error.h"

namespace runtime_sprite_frames_detail {

// Builds and changes the frames of sprites that hold their own pixels. Images arrive as IBitmap,
// are converted to CBitmap32 and kept as SpriteBitmap in m_bitmaps, which the textures are made
// from. After a change of frames the order is textures, bounding box, masks. A sprite with page
// entries it does not own draws from the game's pages, so it gets no textures here and refuses
// added frames.
SpriteBitmap ToFrame(const CBitmap32& b) {
    SpriteBitmap f;
    int32_t bytes = 0;
    const uint32_t* words = b.GetData(&bytes);
    if (words == nullptr || bytes <= 0) return f;
    f.width = b.GetWidth();
    f.height = b.GetHeight();
    f.pixels.assign(words, words + static_cast<size_t>(bytes) / 4);
    return f;
}

CBitmap32 ToBitmap(const SpriteBitmap& f) {
    CBitmap32 b(f.width, f.height, 0);
    int32_t bytes = 0;
    uint32_t* words = b.GetData(&bytes);
    // On a size mismatch the pixels are not copied and the bitmap stays as constructed.
    if (words != nullptr && static_cast<size_t>(bytes) / 4 == f.pixels.size())
        std::memcpy(words, f.pixels.data(), f.pixels.size() * 4);
    return b;
}

// The image as a bitmap the way the keep-alpha flag asks.
CBitmap32 Convert(IBitmap* image, bool transparent, bool smooth, bool keepAlpha) {
    // With keepAlpha set, transparent and smooth have no effect.
    return keepAlpha ? CBitmap32(image, false, false, true) : CBitmap32(image, transparent, smooth);
}

// Takes the bitmap by value, so the caller's copy keeps its size.
SpriteBitmap Resized(CBitmap32 b, int32_t w, int32_t h) {
    b.Resize(w, h);
    return ToFrame(b);
}

}  // namespace runtime_sprite_frames_detail

void CSprite::FreeTextures() {
    for (int32_t& id : m_textureIds) {
        if (id >= 0) GR_Texture_Free(id);
        // A negative id means no texture; resetting it makes a second call harmless to ids already
        // freed.
        id = -1;
    }
}

void CSprite::CreateTextures() {
    FreeTextures();
    if (HasPageEntries() && !m_ownedEntries) return;
    // Ids run parallel to m_bitmaps, so a frame without area keeps its slot with -1.
    m_textureIds.assign(m_bitmaps.size(), -1);
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        const SpriteBitmap& f = m_bitmaps[i];
        if (f.width <= 0 || f.height <= 0) continue;
        std::vector<uint8_t> rgba(f.pixels.size() * 4);
        Bitmap_PixelsToRGBA(f.pixels.data(), f.pixels.size(), rgba.data());
        m_textureIds[i] = GR_Texture_CreateFromPixels(f.width, f.height, rgba.data(), static_cast<uint32_t>(rgba.size()));
        if (m_textureIds[i] >= 0 && m_preload) GR_Texture_Preload(m_textureIds[i]);
    }
}

void CSprite::LoadStrip(IBitmap* image, bool transparent, bool smooth, int32_t imageCount, bool keepAlpha) {
    using namespace runtime_sprite_frames_detail;
    // Textures are released while their ids are still held, before Clear resets the sprite. Name
    // and index are carried across so that the sprite keeps its identity.
    FreeTextures();
    const char* name = m_pName;
    const int32_t index = m_index;
    Clear();
    m_pName = name;
    m_index = index;
    // The packed masks described the earlier frames; the pointer is dropped here, not freed.
    m_pPackedMasks = nullptr;
    m_packedMaskCount = 0;
    m_transparent = transparent;
    m_smooth = smooth;
    if (image == nullptr) {
        g_pDebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return;
    }
    if (imageCount < 1) imageCount = 1;
    // More frames than columns would make frames of no width.
    if (imageCount > image->GetWidth()) imageCount = std::max(1, image->GetWidth());
    m_frameCount = imageCount;
    // Rounds down: 100 pixels in 3 frames gives 33 each, and the last column is left out.
    m_width = image->GetWidth() / imageCount;
    m_height = image->GetHeight();
    // Converted once as a whole strip, then cut from left to right.
    const CBitmap32 whole = Convert(image, transparent, smooth, keepAlpha);
    for (int32_t i = 0; i < imageCount; ++i) m_bitmaps.push_back(ToFrame(CBitmap32(whole, i * m_width, 0, m_width, m_height)));
}

// LoadStrip clears the sprite, so the other settings have to follow it. They must also come before
// CreateTextures, which reads m_preload. The result is true even for a null image, so callers
// check the image beforehand, as LoadFromData does.
bool CSprite::InitFromImage(IBitmap* image, int32_t imageCount, bool precise, bool transparent, bool smooth,
                            int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    LoadStrip(image, transparent, smooth, imageCount, keepAlpha);
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_preload = 1;
    m_precise = precise;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    CreateTextures();
    ComputeBoundingBox();
    CreateMasks();
    return true;
}

bool CSprite::LoadFromData(const uint8_t* data, size_t length, int32_t imageCount, bool precise, bool transparent,
                           bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    std::unique_ptr<IBitmap> image = RuntimeImage_Decode(data, length);
    // Fails before the sprite is touched, so its earlier frames survive data that cannot be
    // decoded.
    if (!image) return false;
    return InitFromImage(image.get(), imageCount, precise, transparent, smooth, xOrigin, yOrigin, keepAlpha);
}

bool CSprite::LoadFromFile(const char* path, int32_t imageCount, bool precise, bool transparent, bool smooth,
                           bool /*preload*/, int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    // A ".json" name is a skeleton (its atlas and pages beside it); one that
    // does not load is read as an image.
    if (RuntimeImage_HasExtension(path, ".json") && std::strlen(path) >= 5) {
        // A file in the save area takes precedence over one of the same name in the bundle.
        const std::string found =
            LoadSave_SaveFileExists(path) ? LoadSave_GetSavePath(path) : LoadSave_GetBundlePath(path);
        auto skeleton = std::make_shared<CSkeletonSprite>(found.c_str());
        if (skeleton->IsValid()) {
            // The image parameters go unused on this path, and no bitmaps, textures or masks are
            // made. A skeleton that is not valid is dropped without changing the sprite.
            m_pSkeleton = std::move(skeleton);
            m_type = SPRITE_TYPE_SKELETON;
            m_frameCount = 0x7FFFFFFF;
            return true;
        }
    }
    const std::vector<uint8_t> data = RuntimeImage_ReadFile(path);
    // A missing file and an empty one look the same here; both leave the sprite as it was.
    if (data.empty()) return false;
    return LoadFromData(data.data(), data.size(), imageCount, precise, transparent, smooth, xOrigin, yOrigin,
                        keepAlpha);
}

// Makes a one-frame sprite from the whole image, replacing what was there but keeping name and
// index. A null image leaves the sprite cleared, with no frames.
void CSprite::CreateFromBitmap(IBitmap* image, bool precise, bool transparent, bool smooth, bool preload,
                               int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    using namespace runtime_sprite_frames_detail;
    FreeTextures();
    const char* name = m_pName;
    const int32_t index = m_index;
    Clear();
    m_pName = name;
    m_index = index;
    m_pPackedMasks = nullptr;
    m_packedMaskCount = 0;
    if (image == nullptr) return;
    m_frameCount = 1;
    m_width = image->GetWidth();
    m_height = image->GetHeight();
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_precise = precise;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_bitmaps.push_back(ToFrame(Convert(image, transparent, smooth, keepAlpha)));
    CreateTextures();
    ComputeBoundingBox();
    CreateMasks();
}

void CSprite::AddFromBitmap(IBitmap* image, bool transparent, bool smooth, bool keepAlpha) {
    using namespace runtime_sprite_frames_detail;
    // Frames of the game data have no bitmaps to add to.
    if (image == nullptr || (HasPageEntries() && !m_ownedEntries)) return;
    // The first frame sets the sprite's size. Later ones are stretched to it: a 32 x 32 image
    // added to a 64 x 64 sprite becomes 64 x 64.
    if (m_bitmaps.empty()) {
        m_width = image->GetWidth();
        m_height = image->GetHeight();
        m_frameCount = 0;
    }
    m_bitmaps.push_back(Resized(Convert(image, transparent, smooth, keepAlpha), m_width, m_height));
    m_frameCount = static_cast<int32_t>(m_bitmaps.size());
    // Rebuilds the textures of all frames, not just the new one, so earlier texture ids no longer
    // hold.
    CreateTextures();
    ComputeBoundingBox();
    CreateMasks();
}

void CSprite::Merge(const CSprite& s) {
    using namespace runtime_sprite_frames_detail;
    if (m_frameCount == 0) {
        m_width = s.m_width;
        m_height = s.m_height;
    }
    // Merging works on pixels in memory, so both sprites need bitmaps; page entries alone are not
    // enough.
    if (m_bitmaps.empty()) {
        Error_ShowRuntime("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (s.m_bitmaps.empty()) {
        Error_ShowRuntime("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    const std::vector<SpriteBitmap> added = s.m_bitmaps;   // the source may be this sprite
    // Growing m_bitmaps while walking it would invalidate the loop, hence the copy. Merging a
    // 3-frame sprite with itself gives 6 frames.
    for (const SpriteBitmap& f : added) m_bitmaps.push_back(Resized(ToBitmap(f), m_width, m_height));
    m_frameCount = static_cast<int32_t>(m_bitmaps.size());
    CreateTextures();
    ComputeBoundingBox();
    CreateMasks();
}

void CSprite::SetAlphaFromSprite(const CSprite& s) {
    using namespace runtime_sprite_frames_detail;
    // A source without frames is passed over silently, while missing bitmaps on either side are
    // reported as errors.
    if (s.m_frameCount < 1) return;
    if (m_bitmaps.empty() || (HasPageEntries() && !m_ownedEntries)) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (s.m_bitmaps.empty() || (s.HasPageEntries() && !s.m_ownedEntries)) {
        Error_ShowRuntime("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated", false);
        return;
    }
    // Copied because the loop overwrites frames, which would change the sources if both sprites
    // are the same.
    const std::vector<SpriteBitmap> sources = s.m_bitmaps;
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        CBitmap32 b = ToBitmap(m_bitmaps[i]);
        // Source frames repeat when there are fewer: 5 frames with 2 sources use 0, 1, 0, 1, 0.
        b.SetAlphaFromBitmap(ToBitmap(sources[i % sources.size()]));
        m_bitmaps[i] = ToFrame(b);
    }
    // Only the textures are rebuilt; the bounding box and masks stay as they were.
    CreateTextures();
}

void CSprite::Assign(const CSprite& s) {
    // Self-assignment has to stop here, as Clear would wipe the source before it is copied.
    if (s.m_type != SPRITE_TYPE_BITMAP || &s == this) return;
    FreeTextures();
    Clear();
    m_width = s.m_width;
    m_height = s.m_height;
    m_bboxLeft = s.m_bboxLeft, m_bboxTop = s.m_bboxTop, m_bboxRight = s.m_bboxRight, m_bboxBottom = s.m_bboxBottom;
    m_transparent = s.m_transparent;
    m_smooth = s.m_smooth;
    m_preload = s.m_preload;
    m_bboxMode = s.m_bboxMode;
    m_precise = s.m_precise;
    m_rotated = s.m_rotated;
    m_xOrigin = s.m_xOrigin;
    m_yOrigin = s.m_yOrigin;
    m_frameCount = s.m_frameCount;
    m_cullRadius = s.m_cullRadius;
    m_playbackSpeed = s.m_playbackSpeed;
    m_playbackSpeedType = s.m_playbackSpeedType;
    const bool gameData = s.HasPageEntries() && !s.m_ownedEntries;
    // Game-data frames are shared by copying the entry pointers. Entries the source owns are not
    // taken over; such a copy gets textures of its own from the bitmaps.
    if (gameData) m_frames = s.m_frames;
    m_bitmaps = s.m_bitmaps;
    // Copies the pointer only, so both sprites refer to the same packed mask data.
    m_pPackedMasks = s.m_pPackedMasks;
    m_packedMaskCount = s.m_packedMaskCount;
    m_separateMasks = s.m_separateMasks;
    CreateTextures();
    if (gameData)
        m_masks = s.m_masks;
    else
        CreateMasks();
}

// Replaces m_bitmaps with frames read back from the texture pages, and makes no textures. It stops
// with false at the first frame that has no entry or cannot be read; the frames read before it
// remain in m_bitmaps, so a caller must not take a non-empty list for success.
bool CSprite::MakeFrameBitmapsFromPages() {
    using namespace runtime_sprite_frames_detail;
    if (m_type != SPRITE_TYPE_BITMAP) return false;
    m_bitmaps.clear();
    for (int32_t i = 0; i < m_frameCount; ++i) {
        // m_frameCount may exceed the entries present; the missing ones count as null.
        const ZoTPageEntry* e = i < static_cast<int32_t>(m_frames.size()) ? m_frames[i] : nullptr;
        if (e == nullptr) return false;
        int32_t k = 1;
        std::unique_ptr<CBitmap32> b = RuntimeImage_FromPageEntry(*e, &k);
        if (!b) return false;
        // A sheet that holds the frame reduced gives a smaller image: bring it
        // back to the frame's size so that the copy draws as the original.
        m_bitmaps.push_back(Resized(*b, m_width, m_height));
    }
    return true;
}

std::unique_ptr<CBitmap32> Sprite_GetFrameImage(const CSprite& s, int32_t frame) {
    if (!s.HasRuntimeFrames() || s.m_frameCount < 1) return nullptr;
    // Wraps by the number of bitmaps, which is what gets indexed, and not by m_frameCount.
    const int32_t i = Sprite_WrapFrame(frame, static_cast<int32_t>(s.m_bitmaps.size()));
    // The caller gets its own copy, so changing it does not alter the sprite.
    return std::make_unique<CBitmap32>(runtime_sprite_frames_detail::ToBitmap(s.m_bitmaps[static_cast<size_t>(i)]));
}
