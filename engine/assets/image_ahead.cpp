#include "assets/image_ahead.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "assets/image_decode.h"

namespace image_ahead_detail {

enum class Stage { Waiting, Decoding, Done, Failed, Taken };

struct Entry {
    ImageAheadSource source;
    Stage stage = Stage::Waiting;
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
};

std::mutex g_lock;
std::condition_variable g_changed;
std::vector<Entry> g_entries;

}  // namespace image_ahead_detail

void ImageAhead_Set(const std::vector<ImageAheadSource>& sources, size_t budgetBytes) {
    using namespace image_ahead_detail;
    ImageAhead_Clear();
    std::lock_guard<std::mutex> hold(g_lock);
    size_t planned = 0;
    for (const ImageAheadSource& s : sources) {
        int32_t w = 0, h = 0;
        // The size from the header, read quietly: a sheet that is not a PNG
        // is left to the texture layer, which says so in its own words.
        static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (s.data == nullptr || s.size < 24) continue;
        bool png = true;
        for (int i = 0; i < 8; ++i) png = png && s.data[i] == kSignature[i];
        if (!png) continue;
        w = static_cast<int32_t>(s.data[16] << 24 | s.data[17] << 16 | s.data[18] << 8 | s.data[19]);
        h = static_cast<int32_t>(s.data[20] << 24 | s.data[21] << 16 | s.data[22] << 8 | s.data[23]);
        if (w <= 0 || h <= 0 || w > kImageMaxSide || h > kImageMaxSide) continue;
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (planned + bytes > budgetBytes) continue;
        planned += bytes;
        Entry e;
        e.source = s;
        g_entries.push_back(e);
    }
}

int32_t ImageAhead_DecodeAll(const std::atomic<bool>& stop) {
    using namespace image_ahead_detail;
    int32_t decoded = 0;
    for (size_t i = 0;; ++i) {
        ImageAheadSource source;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            if (i >= g_entries.size() || stop.load()) return decoded;
            if (g_entries[i].stage != Stage::Waiting) continue;
            g_entries[i].stage = Stage::Decoding;
            source = g_entries[i].source;
        }
        int32_t w = 0, h = 0;
        uint8_t* pixels = nullptr;
        const bool ok = Image_DecodePNGBlock(source.data, source.size, true, &w, &h, &pixels);
        {
            std::lock_guard<std::mutex> hold(g_lock);
            Entry& e = g_entries[i];
            e.stage = ok ? Stage::Done : Stage::Failed;
            e.width = w;
            e.height = h;
            e.pixels = pixels;
        }
        g_changed.notify_all();
        if (ok) ++decoded;
    }
}

bool ImageAhead_Take(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
                     uint8_t** pixels) {
    using namespace image_ahead_detail;
    std::unique_lock<std::mutex> hold(g_lock);
    Entry* entry = nullptr;
    for (Entry& e : g_entries)
        if (e.source.data == data && e.source.size == size) entry = &e;
    if (entry == nullptr) return false;
    // Not begun: the caller decodes it now, and the thread passes it over.
    if (entry->stage == Stage::Waiting) {
        entry->stage = Stage::Taken;
        return false;
    }
    g_changed.wait(hold, [entry] { return entry->stage != Stage::Decoding; });
    if (entry->stage != Stage::Done) return false;
    entry->stage = Stage::Taken;
    int32_t w = entry->width, h = entry->height;
    if (allowHalving) Image_HalveForGlobalScale(entry->pixels, &w, &h);
    *width = w;
    *height = h;
    *pixels = entry->pixels;
    entry->pixels = nullptr;
    return true;
}

void ImageAhead_Clear() {
    using namespace image_ahead_detail;
    std::lock_guard<std::mutex> hold(g_lock);
    for (Entry& e : g_entries) std::free(e.pixels);
    g_entries.clear();
}
