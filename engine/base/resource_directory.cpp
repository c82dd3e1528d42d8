// Embedded resource directory: lookup by entry number, and the runner's own
// directory, whose entries are laid out at first use (the particle shapes
// come from images drawn at build time).
#include "base/resource_directory.h"

#include "base/default_font.h"
#include "base/particle_shape_images.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace resource_directory_detail {

const uint8_t* g_directory = nullptr;
uint32_t g_directorySize = 0;
ResourceTextureMaker g_textureMaker = nullptr;

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Entry n as (data, size) when it lies wholly inside the block.
bool Lookup(int32_t n, const uint8_t** data, uint32_t* size) {
    if (!g_directory || n < 0 || g_directorySize < 4) return false;
    int64_t count = static_cast<int32_t>(ReadU32(g_directory));
    if (n >= count || 4 + 8 * (static_cast<int64_t>(n) + 1) > g_directorySize) return false;
    const uint8_t* entry = g_directory + 4 + 8 * static_cast<int64_t>(n);
    uint32_t entrySize = ReadU32(entry);
    uint32_t offset = ReadU32(entry + 4);
    if (static_cast<uint64_t>(offset) + entrySize > g_directorySize) return false;
    *data = g_directory + offset;
    *size = entrySize;
    return true;
}

// ---------------------------------------------------------------------------
// Building the runner's own directory

constexpr int kShapeSize = 64;
constexpr uint32_t kIconPngSize = 3018;
constexpr uint32_t kSplashPngSize = 112826;
constexpr uint32_t kFirstDataOffset = 256;

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendRawHeader(std::vector<uint8_t>& out, uint32_t w, uint32_t h) {
    out.insert(out.end(), {'R', 'A', 'W', ' '});
    PutLE32(out, w);
    PutLE32(out, h);
    PutLE32(out, 0);
}

// A built-in particle shape image, drawn at build time.
std::vector<uint8_t> MakeShapeImage(int shape) {
    const uint8_t* image = kParticleShapeImages[shape];
    return std::vector<uint8_t>(image, image + kParticleShapeImageSize);
}

// The debug font image: the built-in font's glyphs in white, coverage in alpha.
std::vector<uint8_t> MakeDebugFontImage() {
    std::vector<uint8_t> coverage(static_cast<size_t>(kDefaultFontImageWidth * kDefaultFontImageHeight));
    DefaultFont_Coverage(coverage.data());
    std::vector<uint8_t> out;
    AppendRawHeader(out, kDefaultFontImageWidth, kDefaultFontImageHeight);
    for (uint8_t a : coverage) out.insert(out.end(), {255, 255, 255, a});
    return out;
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    PutBE32(out, static_cast<uint32_t>(n));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n > 0) out.insert(out.end(), data, data + n);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(4 + n));
    PutBE32(out, static_cast<uint32_t>(crc));
}

// A PNG of exactly `target` bytes: the image, then a comment chunk that pads
// it to length. `raw` holds the filtered rows (filter byte 0 before each row).
std::vector<uint8_t> MakePng(uint32_t w, uint32_t h, uint8_t colourType, const std::vector<uint8_t>& raw,
                             uint32_t target) {
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    PutChunk(out, "IHDR", ihdr.data(), ihdr.size());

    const size_t fixed = out.size() + (12 + packed.size()) + 12;
    const size_t commentOverhead = 12 + 8;  // chunk frame and "Comment\0"
    if (fixed + commentOverhead > target) return {};
    std::vector<uint8_t> comment = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    static const char kFill[] = "Zivuzo runner. ";
    for (size_t i = 0; i < target - fixed - commentOverhead; ++i) comment.push_back(static_cast<uint8_t>(kFill[i % 15]));
    PutChunk(out, "tEXt", comment.data(), comment.size());
    PutChunk(out, "IDAT", packed.data(), packed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

// 64 x 64 RGBA icon: an orange disk holding a white ring.
std::vector<uint8_t> MakeIconPng() {
    std::vector<uint8_t> raw;
    for (int y = 0; y < 64; ++y) {
        raw.push_back(0);
        for (int x = 0; x < 64; ++x) {
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r < 30 && std::fabs(r - 18) < 4) raw.insert(raw.end(), {255, 255, 255, 255});
            else if (r < 30) raw.insert(raw.end(), {230, 120, 40, 255});
            else raw.insert(raw.end(), {0, 0, 0, 0});
        }
    }
    return MakePng(64, 64, 6, raw, kIconPngSize);
}

// 1920 x 1080 RGB splash: a dark vertical gradient with the runner's mark.
std::vector<uint8_t> MakeSplashPng() {
    constexpr int w = 1920, h = 1080;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + w * 3));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        float t = static_cast<float>(y) / (h - 1);
        uint8_t bg[3] = {static_cast<uint8_t>(28 - 20 * t), static_cast<uint8_t>(30 - 21 * t),
                         static_cast<uint8_t>(44 - 30 * t)};
        for (int x = 0; x < w; ++x) {
            int dx = x - w / 2, dy = y - h / 2;
            int r2 = dx * dx + dy * dy;
            if (r2 < 100 * 100) raw.insert(raw.end(), {240, 240, 240});
            else if (r2 >= 150 * 150 && r2 < 170 * 170) raw.insert(raw.end(), {230, 120, 40});
            else raw.insert(raw.end(), bg, bg + 3);
        }
    }
    return MakePng(w, h, 2, raw, kSplashPngSize);
}

// The built-in directory's entries, in entry order, with their fixed sizes.
// The block is laid out at once (header, offsets, zero-filled data); each
// entry's bytes are drawn the first time someone reads that entry, so start-up
// does not pay for images (a 1920 x 1080 splash among them) it never shows.
struct BuiltInEntry {
    uint32_t size;
    std::vector<uint8_t> (*make)(int shape);
    int shape;
};

std::vector<uint8_t> MakeDebugFontEntry(int) { return MakeDebugFontImage(); }
std::vector<uint8_t> MakeIconEntry(int) { return MakeIconPng(); }
std::vector<uint8_t> MakeSplashEntry(int) { return MakeSplashPng(); }

constexpr uint32_t kShapeEntrySize = 16 + kShapeSize * kShapeSize * 4;
constexpr int kBuiltInCount = 18;

const BuiltInEntry& Entry(int n) {
    static const BuiltInEntry kEntries[kBuiltInCount] = {
        {kShapeEntrySize, MakeShapeImage, 1},  {kShapeEntrySize, MakeShapeImage, 0},
        {kShapeEntrySize, MakeShapeImage, 1},  {kShapeEntrySize, MakeShapeImage, 2},
        {kShapeEntrySize, MakeShapeImage, 3},  {kShapeEntrySize, MakeShapeImage, 4},
        {kShapeEntrySize, MakeShapeImage, 5},  {kShapeEntrySize, MakeShapeImage, 6},
        {kShapeEntrySize, MakeShapeImage, 7},  {kShapeEntrySize, MakeShapeImage, 8},
        {kShapeEntrySize, MakeShapeImage, 9},  {kShapeEntrySize, MakeShapeImage, 10},
        {kShapeEntrySize, MakeShapeImage, 11}, {kShapeEntrySize, MakeShapeImage, 12},
        {kShapeEntrySize, MakeShapeImage, 13}, {16 + 256 * 128 * 4, MakeDebugFontEntry, 0},
        {kIconPngSize, MakeIconEntry, 0},      {kSplashPngSize, MakeSplashEntry, 0},
    };
    return kEntries[n];
}

struct BuiltInDirectory {
    // Entry bytes stay untouched (no pages faulted in) until drawn; the
    // header and the gaps between entries are zeroed.
    std::unique_ptr<uint8_t[]> block;
    uint32_t size = 0;
    uint32_t offsets[kBuiltInCount] = {};
    std::once_flag drawn[kBuiltInCount];

    BuiltInDirectory() {
        uint32_t end = kFirstDataOffset;
        for (int i = 0; i < kBuiltInCount; ++i) {
            offsets[i] = (end + 15) & ~15u;
            end = offsets[i] + Entry(i).size;
        }
        size = end;
        block.reset(new uint8_t[size]);
        std::memset(block.get(), 0, kFirstDataOffset);
        uint32_t filled = kFirstDataOffset;
        for (int i = 0; i < kBuiltInCount; ++i) {
            std::memset(block.get() + filled, 0, offsets[i] - filled);
            filled = offsets[i] + Entry(i).size;
        }
        uint8_t* header = block.get();
        const uint32_t count = kBuiltInCount;
        for (int b = 0; b < 4; ++b) header[b] = static_cast<uint8_t>(count >> (8 * b));
        for (int i = 0; i < kBuiltInCount; ++i) {
            uint8_t* slot = header + 4 + 8 * i;
            uint32_t fields[2] = {Entry(i).size, offsets[i]};
            for (int f = 0; f < 2; ++f)
                for (int b = 0; b < 4; ++b) slot[4 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
        }
    }

    // Draws entry n into its place once; a maker that fails leaves zeros.
    void Draw(int n) {
        std::call_once(drawn[n], [this, n] {
            std::vector<uint8_t> bytes = Entry(n).make(Entry(n).shape);
            uint8_t* at = block.get() + offsets[n];
            if (bytes.size() == Entry(n).size) std::memcpy(at, bytes.data(), bytes.size());
            else std::memset(at, 0, Entry(n).size);
        });
    }
};

BuiltInDirectory& BuiltIn() {
    static BuiltInDirectory directory;
    return directory;
}

// Entry n of the registered directory is about to be read: when that is the
// built-in block, make sure its bytes are drawn.
void EnsureDrawn(int32_t n) {
    if (n < 0 || n >= kBuiltInCount || g_directory == nullptr) return;
    BuiltInDirectory& d = BuiltIn();
    if (g_directory == d.block.get()) d.Draw(n);
}

}  // namespace resource_directory_detail

void Resource_Init(const void* directory, uint32_t size) {
    resource_directory_detail::g_directory = static_cast<const uint8_t*>(directory);
    resource_directory_detail::g_directorySize = directory ? size : 0;
}

uint8_t* Resource_BuiltInDirectory(uint32_t* size) {
    using namespace resource_directory_detail;
    BuiltInDirectory& d = BuiltIn();
    // The caller may read any byte of the block: draw every entry.
    for (int n = 0; n < kBuiltInCount; ++n) d.Draw(n);
    if (size) *size = d.size;
    return d.block.get();
}

void Resource_InitBuiltIn() {
    resource_directory_detail::BuiltInDirectory& d = resource_directory_detail::BuiltIn();
    Resource_Init(d.block.get(), d.size);
}

const uint8_t* Resource_GetData(int32_t n) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!resource_directory_detail::Lookup(n, &data, &size)) return nullptr;
    resource_directory_detail::EnsureDrawn(n);
    return data;
}

uint32_t Resource_GetSize(int32_t n) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    return resource_directory_detail::Lookup(n, &data, &size) ? size : 0;
}

void Resource_SetTextureMaker(ResourceTextureMaker maker) { resource_directory_detail::g_textureMaker = maker; }

int32_t Resource_CreateTexture(int32_t n) {
    if (!resource_directory_detail::g_textureMaker) return -1;
    return resource_directory_detail::g_textureMaker(Resource_GetData(n), Resource_GetSize(n), nullptr, 0, 1);
}
