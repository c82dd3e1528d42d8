// Embedded resource directory: lookup by entry number, and the runner's own
// directory, whose images are drawn here at first use rather than stored.
#include "base/resource_directory.h"

#include "base/default_font.h"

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

// Deterministic value noise in [0, 1] on a lattice of the given cell size.
float Hash01(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, float cell, uint32_t salt) {
    float fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(ix, iy, salt), b = Hash01(ix + 1, iy, salt);
    float c = Hash01(ix, iy + 1, salt), d = Hash01(ix + 1, iy + 1, salt);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Coverage of particle shape `shape` (0 pixel .. 13 snow) at offset (dx, dy)
// from the image centre.
float ShapeAlpha(int shape, float dx, float dy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    const float fall = Clamp01(1.0f - r / 31.0f);
    const float x = dx + 32, y = dy + 32;
    switch (shape) {
        case 0: return (std::fabs(dx) < 2 && std::fabs(dy) < 2) ? 1.0f : 0.0f;
        case 1: return r < 30 ? 1.0f : 0.0f;
        case 2: return (std::fabs(dx) < 24 && std::fabs(dy) < 24) ? 1.0f : 0.0f;
        case 3: return std::fabs(dx) < 31 ? Clamp01(1.0f - std::fabs(dy) / 3.0f) : 0.0f;
        case 4: {  // five-pointed star, one point up
            // Angle from the nearest point, then the straight edge from that
            // point (radius 30) to the next inner corner (radius 11.5, 36 degrees on).
            float a = std::fabs(std::remainder(std::atan2(-dy, dx) - 1.5707964f, 1.2566371f));
            const float px = 30.0f, ix = 11.5f * 0.80901699f, iy = 11.5f * 0.58778525f;
            const float ex = ix - px, ey = iy;
            float edge = (px * ey) / (std::cos(a) * ey - std::sin(a) * ex);
            return r < edge ? 1.0f : 0.0f;
        }
        case 5: return std::fabs(r - 28) < 2 ? 1.0f : 0.0f;
        case 6: return Clamp01(1.0f - std::fabs(r - 22) / 8.0f);
        case 7: return fall;
        case 8: {  // bright centre with a cross of rays
            float rays = std::exp(-std::fabs(dx) / 1.5f) + std::exp(-std::fabs(dy) / 1.5f);
            return Clamp01(fall * fall * fall + rays * fall);
        }
        case 9: {  // thin rays in eight directions
            float d1 = std::fabs(dx - dy) * 0.70710678f, d2 = std::fabs(dx + dy) * 0.70710678f;
            float rays = std::max({std::exp(-std::fabs(dx)), std::exp(-std::fabs(dy)), std::exp(-d1), std::exp(-d2)});
            return Clamp01(rays * fall * fall + (r < 3 ? 1.0f : 0.0f));
        }
        case 10: return Clamp01((Noise(x, y, 8, 1) * 0.6f + Noise(x, y, 4, 2) * 0.4f) * 2.2f * fall - 0.15f);
        case 11: return Clamp01((Noise(x, y, 12, 3) * 0.7f + Noise(x, y, 6, 4) * 0.3f) * std::exp(-r * r / 400.0f));
        case 12: return Clamp01((0.6f + 0.4f * Noise(x, y, 10, 5)) * std::exp(-r * r / 300.0f));
        case 13: {  // six arms with a small hub
            float best = r < 4 ? 1.0f : 0.0f;
            for (int k = 0; k < 6; ++k) {
                float ang = 1.0471976f * static_cast<float>(k);
                float ux = std::cos(ang), uy = std::sin(ang);
                float along = dx * ux + dy * uy;
                if (along < 0 || along > 28) continue;
                float across = std::fabs(dx * uy - dy * ux);
                best = std::max(best, Clamp01(1.5f - across));
            }
            return best;
        }
        default: return 0.0f;
    }
}

void AppendRawHeader(std::vector<uint8_t>& out, uint32_t w, uint32_t h) {
    out.insert(out.end(), {'R', 'A', 'W', ' '});
    PutLE32(out, w);
    PutLE32(out, h);
    PutLE32(out, 0);
}

// A 64 x 64 white "RAW " image whose alpha is the shape's coverage (2 x 2 samples).
std::vector<uint8_t> MakeShapeImage(int shape) {
    std::vector<uint8_t> out;
    out.reserve(16 + kShapeSize * kShapeSize * 4);
    AppendRawHeader(out, kShapeSize, kShapeSize);
    for (int y = 0; y < kShapeSize; ++y) {
        for (int x = 0; x < kShapeSize; ++x) {
            float sum = 0;
            for (int s = 0; s < 4; ++s) {
                float sx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1) - 32.0f;
                float sy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1) - 32.0f;
                sum += ShapeAlpha(shape, sx, sy);
            }
            out.insert(out.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(sum / 4 * 255))});
        }
    }
    return out;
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
