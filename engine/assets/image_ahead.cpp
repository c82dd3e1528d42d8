/*
 * Keeps a list of PNG images that one thread decodes while another may ask for the results.
 * Setting the list filters it by header and memory budget; the decoding loop then claims the
 * entries in order, and a taker receives the finished pixels or is told to decode for itself. One
 * mutex guards the list and the stage of each entry, but is released during a decode. The list
 * must not be replaced or cleared while the decoding loop runs, because the loop returns to its
 * entry by index.
 */
#include "assets/image_ahead.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "assets/image_decode.h"

namespace image_ahead_detail {

// An entry goes from Waiting to Decoding and then to Done or Failed. Taken is reached from
// Waiting, when the caller decodes it itself, or from Done, when the pixels are handed over.
enum class Stage { Waiting, Decoding, Done, Failed, Taken };

struct Entry {
    ImageAheadSource source;
    Stage stage = Stage::Waiting;
    int32_t width = 0, height = 0;
    // Owned by the entry while it is Done, and null again once taken.
    uint8_t* pixels = nullptr;
};

// Made once and never destroyed: a decode still under way when the process
// exits must not find the store gone.
struct Store {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Entry> entries;
};
Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

}  // namespace image_ahead_detail

void ImageAhead_Set(const std::vector<ImageAheadSource>& sources, size_t budgetBytes) {
    using namespace image_ahead_detail;
    // Called before the lock is held, since it locks the same mutex, which is not recursive.
    ImageAhead_Clear();
    Store& store = TheStore();
    std::lock_guard<std::mutex> hold(store.lock);
    size_t planned = 0;
    for (const ImageAheadSource& s : sources) {
        // The size from the header, read quietly: a sheet that is not a PNG
        // is left to the texture layer, which says so in its own words.
        static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        // 24 bytes is the least that holds the signature, the first chunk's length and type, and
        // the width and height at offsets 16 and 20.
        if (s.data == nullptr || s.size < 24 || std::memcmp(s.data, kSignature, 8) != 0) continue;
        auto be32 = [](const uint8_t* p) {
            return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                   static_cast<uint32_t>(p[2]) << 8 | p[3];
        };
        const uint32_t w = be32(s.data + 16), h = be32(s.data + 20);
        const auto most = static_cast<uint32_t>(kImageMaxSide);
        if (w == 0 || h == 0 || w > most || h > most) continue;
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        // Skips only this image, so a smaller one later may still fit. With a budget of 20,000,000
        // bytes, one 2048 x 2048 sheet takes 16,777,216; a second is passed over, but a 512 x 512
        // one (1,048,576) is still accepted.
        if (planned + bytes > budgetBytes) continue;
        planned += bytes;
        Entry e;
        e.source = s;
        store.entries.push_back(e);
    }
}

int32_t ImageAhead_DecodeAll(const std::atomic<bool>& stop) {
    using namespace image_ahead_detail;
    Store& store = TheStore();
    int32_t decoded = 0;
    for (size_t i = 0;; ++i) {
        ImageAheadSource source;
        {
            std::lock_guard<std::mutex> hold(store.lock);
            // The stop flag is looked at only between images, so a decode already begun is
            // finished first.
            if (i >= store.entries.size() || stop.load()) return decoded;
            if (store.entries[i].stage != Stage::Waiting) continue;
            // Claimed under the lock, so a taker now waits for this image instead of decoding it
            // again.
            store.entries[i].stage = Stage::Decoding;
            source = store.entries[i].source;
        }
        int32_t w = 0, h = 0;
        uint8_t* pixels = nullptr;
        // Runs without the lock, so takers of other images are not held up by a slow decode.
        const bool ok = Image_DecodePNGBlock(source.data, source.size, true, &w, &h, &pixels);
        {
            std::lock_guard<std::mutex> hold(store.lock);
            Entry& e = store.entries[i];
            e.stage = ok ? Stage::Done : Stage::Failed;
            e.width = w;
            e.height = h;
            e.pixels = pixels;
        }
        // Sent for failures too, otherwise a taker waiting on this image would sleep on.
        store.changed.notify_all();
        if (ok) ++decoded;
    }
}

bool ImageAhead_Take(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
                     uint8_t** pixels) {
    using namespace image_ahead_detail;
    Store& store = TheStore();
    std::unique_lock<std::mutex> hold(store.lock);
    Entry* entry = nullptr;
    for (Entry& e : store.entries)
        if (e.source.data == data && e.source.size == size) entry = &e;
    if (entry == nullptr) return false;
    // Not begun: the caller decodes it now, and the thread passes it over.
    if (entry->stage == Stage::Waiting) {
        entry->stage = Stage::Taken;
        return false;
    }
    // The wait releases the lock so the decoder can store its result. The entry pointer stays good
    // because the list does not change size meanwhile.
    store.changed.wait(hold, [entry] { return entry->stage != Stage::Decoding; });
    if (entry->stage != Stage::Done) return false;
    entry->stage = Stage::Taken;
    int32_t w = entry->width, h = entry->height;
    // Halving is done at this point because the store keeps the full size; the width and height
    // passed on are those after it.
    if (allowHalving) Image_HalveForGlobalScale(entry->pixels, &w, &h);
    *width = w;
    *height = h;
    *pixels = entry->pixels;
    // Ownership moves to the caller; without this ImageAhead_Clear would free the block again.
    entry->pixels = nullptr;
    return true;
}

void ImageAhead_Clear() {
    using namespace image_ahead_detail;
    Store& store = TheStore();
    std::lock_guard<std::mutex> hold(store.lock);
    for (Entry& e : store.entries) std::free(e.pixels);
    store.entries.clear();
}
