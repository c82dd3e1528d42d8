// The EMBI chunk reader and the lookup of embedded images by name.
#include "graphics/embedded_images.h"

#include <cstring>
#include <vector>

#include "gamedata/game_file.h"

namespace embedded_images_detail {

// The table that the functions below share. A load replaces it whole, so a pointer from
// EmbeddedImages_Find is valid only until the next load or clear. Its names and page entries point
// into the loaded game data and are not owned here.
std::vector<EmbeddedImage> g_images;

}  // namespace embedded_images_detail

bool EmbeddedImages_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace embedded_images_detail;
    ChunkView v{data, size};
    uint32_t version = 0, count = 0;
    if (!v.ReadU32(0, version) || version != 1) return false;
    // Both 32-bit words of each record are covered here: 3 images need 8 + 24 = 32 bytes. The
    // product is taken in 64 bits so a huge count cannot wrap, and the test comes before the
    // vector is sized by that count.
    if (!v.ReadU32(4, count) || !v.Has(8, static_cast<uint64_t>(count) * 8)) {
        GameData_Fail("EMBI: %u images do not fit in a chunk of %u bytes", count, size);
        return false;
    }
    std::vector<EmbeddedImage> images(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t nameOffset = v.U32(8 + 8 * i), entryOffset = v.U32(12 + 8 * i);
        if (!GameData_TextAt(nameOffset, images[i].name)) {
            GameData_Fail("EMBI: the name of image %u lies outside the file (offset %u)", i, nameOffset);
            return false;
        }
        // Offset 0 leaves pageEntry null, but the image still counts and can be found by name, so
        // users of a found image must check the entry.
        if (entryOffset != 0) {
            if (!GameData_InFile(entryOffset, sizeof(ZoTPageEntry))) {
                GameData_Fail("EMBI: the page entry of image %u lies outside the file (offset %u)", i, entryOffset);
                return false;
            }
            // The entry is used in place through a pointer cast, so its offset has to suit the
            // record's alignment.
            if (!PageEntry_OffsetAligned(entryOffset)) {
                GameData_Fail("EMBI: the page entry of image %u lies at an odd offset (offset %u)", i, entryOffset);
                return false;
            }
            images[i].pageEntry =
                reinterpret_cast<ZoTPageEntry*>(const_cast<uint8_t*>(base) + entryOffset);
        }
    }
    // Reached only when every record has passed, which is what keeps the previous table intact on
    // each failing return above.
    g_images.swap(images);
    return true;
}

const EmbeddedImage* EmbeddedImages_Find(const char* name, bool bySubstring) {
    if (name == nullptr) return nullptr;
    for (const EmbeddedImage& image : embedded_images_detail::g_images) {
        if (image.name == nullptr) continue;
        // By substring, an empty text matches the first image that has a name, because strstr
        // finds an empty string anywhere.
        if (bySubstring ? std::strstr(image.name, name) != nullptr : std::strcmp(image.name, name) == 0) return &image;
    }
    return nullptr;
}

int32_t EmbeddedImages_Count() { return static_cast<int32_t>(embedded_images_detail::g_images.size()); }

void EmbeddedImages_Clear() { embedded_images_detail::g_images.clear(); }

void EmbeddedImages_RegisterChunkReader() {
    GameData_RegisterChunkReader(ChunkTag("EMBI"), EmbeddedImages_Load);
}
