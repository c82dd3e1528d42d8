// Feeds arbitrary bytes to the input playback as recorded frames, then reads
// the state back as the step would: never a crash, never a read past a field.
#include <cstddef>
#include <cstdint>

#include "platform/input_recording.h"
#include "platform/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IO_Init();
    for (size_t at = 0; at < size; at += kInputFrameSize) {
        const size_t left = size - at;
        IO_DecodeInputFrame(data + at, static_cast<int32_t>(left < kInputFrameSize ? left : kInputFrameSize));
        IO_GetKeyboardString();
        for (int32_t k = -1; k <= 256; ++k) IO_KeyDown(k);
        IO_GetCurrentButton(0);
    }
    return 0;
}
