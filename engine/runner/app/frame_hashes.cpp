// The per-frame window hashes (see frame_hashes.h).
#include "runner/app/frame_hashes.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "graphics/pixel_transfer.h"
#include "graphics/textures.h"
#include "room/room.h"
#include "world/game_state.h"

namespace frame_hashes_detail {

struct State {
    // FrameHashes_Start sets this too, so a call made before the first frame keeps the environment
    // from being read.
    bool looked = false;          // the environment has been read
    std::FILE* out = nullptr;
    int64_t frames = 0;
};
State g_State;

void Close() {
    if (g_State.out != nullptr) std::fclose(g_State.out);
    g_State.out = nullptr;
}

}  // namespace frame_hashes_detail

uint64_t FrameHashes_Hash(const uint8_t* bytes, size_t n) {
    uint64_t h = 1469598103934665603ull;
    // The product wraps modulo 2^64, as unsigned arithmetic does, and the result depends on the
    // order of the bytes.
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

void FrameHashes_Start(const std::string& file) {
    using namespace frame_hashes_detail;
    Close();
    g_State.looked = true;
    g_State.frames = 0;
    // Opening with "w" empties an existing file. If it fails, out stays null and the hook is
    // simply off.
    if (!file.empty()) g_State.out = std::fopen(file.c_str(), "w");
}

void FrameHashes_FrameShown() {
    using namespace frame_hashes_detail;
    State& s = g_State;
    if (!s.looked) {
        const char* file = std::getenv("ZIVUZO_FRAME_HASHES");
        FrameHashes_Start(file != nullptr ? file : "");
    }
    if (s.out == nullptr) return;
    const int32_t w = g_BackBufferWidth, h = g_BackBufferHeight;
    uint8_t* pixels = GR_ReadBackbufferPixels(0, 0, w, h);
    // A failed read still writes a line, with hash 0, so the frame numbers stay in step. The cast
    // comes first so the byte count is computed in size_t.
    const uint64_t hash = pixels != nullptr ? FrameHashes_Hash(pixels, static_cast<size_t>(w) * h * 4) : 0;
    std::free(pixels);
    const int32_t room = g_RunRoom != nullptr ? g_RunnerGlobals.m_currentRoom : -1;
    std::fprintf(s.out, "%" PRId64 " %d %016" PRIx64 "\n", s.frames++, room, hash);
    // Flushed each frame: a run that is stopped keeps every line written.
    std::fflush(s.out);
}
