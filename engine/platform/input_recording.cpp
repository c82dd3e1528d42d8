// The record and playback file and the frame form. Integers are in the
// machine's byte order (little-endian here).
#include "platform/input_recording.h"

#include <cstdio>
#include <cerrno>
#include <cstring>

#include "base/console.h"

#include "platform/input_state.h"

namespace input_recording_detail {

// Null whenever no file is open; the frame reader and writer test it before touching the file.
FILE* g_File = nullptr;
bool g_Recording = false;
bool g_PlayingBack = false;
uint8_t g_Reserved[8] = {};

// A view of one piece of the state, as an address and a byte count. It owns nothing, so copying
// through it reads or changes the global state itself.
struct Field {
    void* data;
    size_t size;
};

// The seventeen fields in file order.
int BuildFields(Field* f) {
    // This order and these sizes are the file format. Moving an entry or resizing one of the
    // arrays makes earlier recordings decode wrongly, and the sizes must add up to
    // kInputFrameSize, since callers allocate exactly that.
    IOState& s = g_IOState;
    int n = 0;
    f[n++] = {&s.lastChar, sizeof s.lastChar};
    f[n++] = {s.keyboardString, sizeof s.keyboardString};
    f[n++] = {&s.lastKey, sizeof s.lastKey};
    f[n++] = {&s.currentKey, sizeof s.currentKey};
    f[n++] = {s.keyDown, sizeof s.keyDown};
    f[n++] = {s.keyReleased, sizeof s.keyReleased};
    f[n++] = {s.keyPressed, sizeof s.keyPressed};
    f[n++] = {s.lastButton, sizeof s.lastButton};
    f[n++] = {s.currentButton, sizeof s.currentButton};
    f[n++] = {s.mouseDown, sizeof s.mouseDown};
    f[n++] = {s.mouseReleased, sizeof s.mouseReleased};
    f[n++] = {s.mousePressed, sizeof s.mousePressed};
    f[n++] = {s.wheelUp, sizeof s.wheelUp};
    f[n++] = {s.wheelDown, sizeof s.wheelDown};
    f[n++] = {g_Reserved, sizeof g_Reserved};
    f[n++] = {&s.liveMouseX, sizeof s.liveMouseX};
    f[n++] = {&s.liveMouseY, sizeof s.liveMouseY};
    return n;
}

// Sizes the arrays BuildFields fills without a bounds check, so it must grow together with the
// list there.
constexpr int kFieldCount = 17;

}  // namespace input_recording_detail

bool IO_OpenRecording(bool record, bool playback, const char* path) {
    using namespace input_recording_detail;
    // Closing first also clears both mode flags, so a call refused on the next line leaves neither
    // mode on.
    IO_CloseRecording();
    if (path == nullptr || path[0] == 0 || (!record && !playback)) return false;
    g_PlayingBack = playback;
    g_Recording = record && !playback;
    g_File = std::fopen(path, g_Recording ? "w+b" : "rb");
    if (g_File != nullptr) std::setvbuf(g_File, nullptr, _IONBF, 0);
    // setvbuf runs only after a successful open, so errno still holds the reason fopen gave.
    if (g_File == nullptr) {
        // Playback then sees no input at all, recording writes nothing: say why.
        g_pReleaseConsole->Output("Could not open the input %s file %s: %s\n", g_PlayingBack ? "playback" : "recording",
                                  path, std::strerror(errno));
        // Only the recording flag is dropped. A failed playback keeps its mode with a null g_File,
        // so IO_ReadInputFrame returns at once and the answer below is still true.
        g_Recording = false;  // the game runs on live input
    }
    return g_PlayingBack;
}

void IO_CloseRecording() {
    using namespace input_recording_detail;
    if (g_File != nullptr) std::fclose(g_File);
    g_File = nullptr;
    g_Recording = g_PlayingBack = false;
}

bool IO_IsRecording() { return input_recording_detail::g_Recording; }
bool IO_IsPlayingBack() { return input_recording_detail::g_PlayingBack; }

// Packs the fields back to back with no padding or separators; out must have room for
// kInputFrameSize bytes.
void IO_EncodeInputFrame(uint8_t* out) {
    using namespace input_recording_detail;
    std::memset(g_Reserved, 0, sizeof g_Reserved);
    Field f[kFieldCount];
    const int n = BuildFields(f);
    for (int i = 0; i < n; ++i) {
        std::memcpy(out, f[i].data, f[i].size);
        out += f[i].size;
    }
}

int32_t IO_DecodeInputFrame(const uint8_t* bytes, int32_t size) {
    using namespace input_recording_detail;
    Field f[kFieldCount];
    const int n = BuildFields(f);
    // A zero or negative size applies nothing and answers 0.
    size_t left = size > 0 ? static_cast<size_t>(size) : 0;
    int32_t whole = 0;
    for (int i = 0; i < n && left > 0; ++i) {
        // A field cut by the end of the data takes the bytes there are, keeps its old remainder
        // and is not counted. A full frame answers 17, the reserved block included.
        const size_t take = left < f[i].size ? left : f[i].size;
        std::memcpy(f[i].data, bytes, take);
        bytes += take;
        left -= take;
        if (take == f[i].size) ++whole;
    }
    // Readers stop at the terminator: keep one even when the text came cut.
    g_IOState.keyboardString[kIOStringChars] = 0;
    std::memset(g_Reserved, 0, sizeof g_Reserved);
    return whole;
}

void IO_WriteInputFrame() {
    using namespace input_recording_detail;
    if (g_File == nullptr || !g_Recording) return;
    uint8_t frame[kInputFrameSize];
    IO_EncodeInputFrame(frame);
    std::fwrite(frame, 1, sizeof frame, g_File);
    std::fflush(g_File);
}

void IO_ReadInputFrame() {
    using namespace input_recording_detail;
    if (g_File == nullptr || std::feof(g_File)) return;
    uint8_t frame[kInputFrameSize];
    // With an item size of 1 the result is a byte count, so a short last frame is still applied.
    // If the file ends exactly on a frame, end of file is first noticed by the next read, which
    // gets 0 bytes and leaves the state as it was.
    const size_t got = std::fread(frame, 1, sizeof frame, g_File);
    if (got > 0) IO_DecodeInputFrame(frame, static_cast<int32_t>(got));
}
