// Reads arbitrary bytes as a saved game and as one room piece of it: a bad
// save must be refused without a crash; a room piece that reads cleanly is
// applied to a room that is not the current one and freed again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/buffer.h"
#include "room/room.h"
#include "room/room_save.h"
#include "runner/app/saved_game.h"
#include "script/value/value_serialise.h"
#include "script/vm/runtime_error.h"

namespace {
// A save of another set of globals raises a runtime error; the run goes on.
void KeepRunning(int) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pVMErrorExitHook = KeepRunning;
    if (size > 0 && size < (1u << 24)) {
        IBuffer buffer(static_cast<int32_t>(size), BUFFER_FIXED, 1);
        std::memcpy(buffer.m_pData, data, size);
        buffer.m_usedSize = static_cast<int32_t>(size);
        Game_CheckSave(&buffer);
    }
    MemoryValueBuffer in(data, size);
    SavedRoom staged;
    if (Room_ReadSaved(staged, &in)) {
        CRoom room;
        Room_ApplySaved(&room, staged, false);
    }
    return 0;
}
