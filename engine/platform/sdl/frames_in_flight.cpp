// The frames the GL holds after their swaps, kept to kMaxFramesInFlight
// (see frames_in_flight.h).
#include "platform/sdl/frames_in_flight.h"

#include "platform/sdl/shell_gl.h"

namespace frames_in_flight_detail {

// The fences of the frames swapped and not yet waited for, oldest first.
struct FenceRing {
    GLsync fences[kMaxFramesInFlight] = {};
    int count = 0;
};
FenceRing g_ring;

// The oldest fence waited for (without limit: the frame must be done) and
// dropped. A fence the GL calls failed ends the wait as well.
void WaitOldest() {
    const ShellGL& gl = g_ShellGL;
    GLsync oldest = g_ring.fences[0];
    constexpr GLuint64 kSecond = 1000000000u;
    GLenum r = GL_TIMEOUT_EXPIRED;
    while (r == GL_TIMEOUT_EXPIRED) r = gl.glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    gl.glDeleteSync(oldest);
    for (int k = 1; k < g_ring.count; ++k) g_ring.fences[k - 1] = g_ring.fences[k];
    --g_ring.count;
}

}  // namespace frames_in_flight_detail

void FramesInFlight_AfterSwap() {
    using namespace frames_in_flight_detail;
    const ShellGL& gl = g_ShellGL;
    if (gl.glFenceSync == nullptr || gl.glClientWaitSync == nullptr || gl.glDeleteSync == nullptr) {
        if (gl.glFinish != nullptr) gl.glFinish();
        return;
    }
    if (g_ring.count == kMaxFramesInFlight) WaitOldest();
    GLsync fence = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (fence == nullptr) {   // no fence to wait for later: wait now
        gl.glFinish();
        return;
    }
    g_ring.fences[g_ring.count++] = fence;
}

void FramesInFlight_Forget() {
    using namespace frames_in_flight_detail;
    const ShellGL& gl = g_ShellGL;
    for (int k = 0; k < g_ring.count; ++k)
        if (gl.glDeleteSync != nullptr) gl.glDeleteSync(g_ring.fences[k]);
    g_ring = FenceRing{};
}
