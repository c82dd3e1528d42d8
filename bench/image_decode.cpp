// Decoding a 2048 x 2048 PNG texture sheet through the engine's decoder
// against libpng's own simplified reader doing the same work (8-bit RGBA).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "assets/image_decode.h"
#include "gamepack/texture_pages.h"

namespace {

// A sheet-like image: flat areas, gradients and noisy sprites with alpha.
const std::vector<uint8_t>& Sheet() {
    // Built once, on the first call. Both benchmarks fetch it before their timed loop, so painting
    // and encoding the pixels is not counted as decoding time.
    static const std::vector<uint8_t> png = [] {
        gamepack::RgbaImage image{2048, 2048, std::vector<uint8_t>(2048ull * 2048 * 4)};
        std::mt19937 random(7);
        for (int y = 0; y < 2048; ++y)
            for (int x = 0; x < 2048; ++x) {
                uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * 2048 + x) * 4;
                // Cells of 128 pixels in diagonal bands: a cell is a sprite when its column plus
                // its row divides by 3, so (0,0), (3,0) and (1,2) are sprites and (1,0) is not.
                const bool sprite = ((x / 128) + (y / 128)) % 3 == 0;
                const uint32_t noise = sprite ? random() & 31 : 0;
                // The cast keeps the low 8 bits: at x = 2047 with noise 31, 255 + 31 = 286 is
                // stored as 30.
                p[0] = static_cast<uint8_t>(x / 8 + noise);
                p[1] = static_cast<uint8_t>(y / 8 + noise);
                p[2] = static_cast<uint8_t>((x ^ y) & (sprite ? 255 : 0));
                p[3] = sprite ? 255 : static_cast<uint8_t>((x % 128) < 64 ? 0 : 255);
            }
        return gamepack::EncodePng(image);
    }();
    return png;
}

void BM_EngineDecodePNG(benchmark::State& state) {
    const auto& png = Sheet();
    for (auto _ : state) {
        DecodedImage image;
        if (!Image_DecodePNG(png.data(), png.size(), image, false)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // Counts the 16,777,216 bytes of decoded RGBA, not the compressed size, so the two decoders'
    // rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048 * 4);
}
BENCHMARK(BM_EngineDecodePNG)->Unit(benchmark::kMillisecond);

void BM_LibpngDecodePNG(benchmark::State& state) {
    const auto& png = Sheet();
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Set after the header read, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which works out the buffer size from it.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048 * 4);
}
BENCHMARK(BM_LibpngDecodePNG)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
