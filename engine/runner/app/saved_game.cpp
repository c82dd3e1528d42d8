// The saved-game container, the load queue and the staged load.
#include "runner/app/saved_game.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/frame.h"
#include "platform/virtual_buttons.h"
#include "room/display_size.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_save.h"
#include "room/room_table.h"
#include "runner/app/buffer_value_stream.h"
#include "runner/step/room_switch.h"
#include "script/vm/global_variables.h"
#include "script/vm/host.h"
#include "world/collision_tree.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/misc_functions.h"
#include "world/object_kinds.h"

namespace saved_game_detail {

// The load waiting for Game_LoadPending; null when nothing is queued. It only points: the buffer
// belongs either to g_pendingCopy (queued from a game buffer) or to the buffer table under
// g_queuedLoadId (queued from a file).
IBuffer* g_pendingLoad = nullptr;
// A load queued from a game buffer reads the engine's own copy of it, so the
// game may delete or change its buffer in the same step.
std::unique_ptr<IBuffer> g_pendingCopy;
// Table id of the buffer made for a queued file load, -1 when there is none. While it is set, both
// queue functions refuse further loads.
int32_t g_queuedLoadId = -1;
int32_t g_lastVersion = 0;

constexpr int32_t kDebugTagKind = 2;  // a game-flow tag

void PutS32(IValueBuffer* b, int32_t v) { b->WriteItem(BUFFER_S32, &v, 4); }
void PutFlag(IValueBuffer* b, bool v) { PutS32(b, v ? 1 : 0); }
// The terminator is written too, so "ab" takes 3 bytes and a null caption becomes a single zero
// byte. The reader therefore finds a text in every caption's place.
void PutText(IValueBuffer* b, const RefString* text) {
    const char* t = text != nullptr && text->m_text != nullptr ? text->m_text : "";
    b->WriteItem(BUFFER_STRING, t, static_cast<uint32_t>(std::strlen(t) + 1));
}

// Staging for one load. It owns its cameras and rooms, so a save that turns out bad halfway is
// dropped with this object and the running game keeps its state.
struct SavedGame {
    int32_t gameId = 0, room = 0, newRoom = 0, transitionKind = 0, score = 0;
    bool showScore = false, captionChanged = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0.0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1, cursorImage = 0;
    bool drawEvents = true;
    StagedGlobals globals;
    int32_t roomSlots = 0, lastInstanceId = 0, lastTileId = 0;
    std::vector<std::unique_ptr<CCamera>> cameras;
    std::vector<std::unique_ptr<SavedRoom>> rooms;  // null: an empty slot
    int32_t buttonsAt = 0;                         // buffer position of the virtual buttons
};

// Reads with a latched result: after the first failed read `ok` stays false, later reads no longer
// touch the buffer and they answer 0 or an empty text. Callers can read a run of fields and test
// `ok` once, but must do so before using a value as a count.
struct Reader {
    IValueBuffer* b;
    bool ok = true;
    int32_t S32() {
        int32_t v = 0;
        ok = ok && b->ReadItem(BUFFER_S32, &v, 4);
        return v;
    }
    bool Flag() { return S32() != 0; }
    double F64() {
        double v = 0.0;
        ok = ok && b->ReadItem(BUFFER_F64, &v, 8);
        return v;
    }
    std::string Text() {
        const char* t = nullptr;
        ok = ok && b->ReadText(&t);
        return ok && t != nullptr ? std::string(t) : std::string();
    }
};

bool DebugTagsOn() { return g_GeneralInfo.newFormat && g_GeneralInfo.debugByte == 0; }


// The virtual-button form: version, count, then per entry two s16 and ten s32.
bool CheckVirtualButtons(IValueBuffer* b) {
    // The values are thrown away here, as this pass only proves that the form can be read.
    // IO_ReadVirtualButtons reads it for real in ApplySave, when it is too late to refuse the
    // save.
    Reader r{b};
    if (r.S32() != kSavedGameMarker || !r.ok) return false;
    const int32_t count = r.S32();
    // An entry is 2 * 2 + 10 * 4 = 44 bytes. With 131 bytes left, 131 / 44 = 2, so a count of 3
    // (132 bytes) is refused before the loop starts.
    if (!r.ok || count < 0 || static_cast<uint64_t>(count) > b->Remaining() / 44) return false;
    for (int32_t i = 0; i < count && r.ok; ++i) {
        int16_t half = 0;
        r.ok = b->ReadItem(BUFFER_S16, &half, 2) && b->ReadItem(BUFFER_S16, &half, 2);
        for (int k = 0; k < 10; ++k) r.S32();
    }
    return r.ok;
}

// The fields carry no names or tags, so their order and width are the format: a change here needs
// the same change in ReadSave. Cameras and virtual buttons take the buffer itself, the rest goes
// through the stream over that same buffer.
void WriteSave(IBuffer* buffer, IValueBuffer* b) {
    const RunnerGlobals& g = g_RunnerGlobals;
    PutS32(b, kSavedGameMarker);
    PutS32(b, static_cast<int32_t>(g_GeneralInfo.gameId));
    PutS32(b, Room_GetCurrentIndex());
    PutS32(b, New_Room);
    PutS32(b, g.m_transitionKind);
    PutS32(b, g.m_score);
    PutFlag(b, g.m_showScore);
    PutFlag(b, g.m_scoreDisplaySet);
    PutText(b, g.m_pCaptionScore);
    PutS32(b, g.m_lives);
    PutFlag(b, g.m_showLives);
    PutText(b, g.m_pCaptionLives);
    b->WriteItem(BUFFER_F64, &g.m_health, 8);
    PutFlag(b, g.m_showHealth);
    PutText(b, g.m_pCaptionHealth);
    PutS32(b, g.m_cursorSprite);
    PutS32(b, g.m_cursorImage);
    PutFlag(b, g_DrawEventsEnabled);
    Variable_SaveGlobals(b);
    g_CameraManager.SaveState(buffer);
    const int32_t slots = RoomArray_Count();
    PutS32(b, slots);
    PutS32(b, static_cast<int32_t>(Room_GetLastInstanceId()));
    PutS32(b, static_cast<int32_t>(Room_GetLastTileId()));
    for (int32_t i = 0; i < slots; ++i) {
        CRoom* room = RoomArray_Get(i);
        PutFlag(b, room != nullptr);
        if (room != nullptr) room->SaveToBuffer(b);
    }
    IO_WriteVirtualButtons(buffer);
}

// Reads the whole save into staging; false at the first bad piece.
bool ReadSave(IBuffer* buffer, IValueBuffer* b, SavedGame& s) {
    Reader r{b};
    // Stored before the test, so Game_LastSaveVersion also tells the marker of a refused save, or
    // 0 when not even that could be read. Game_CheckSave changes it as well.
    g_lastVersion = r.S32();
    if (!r.ok || g_lastVersion != kSavedGameMarker) return false;
    s.gameId = r.S32();
    s.room = r.S32();
    s.newRoom = r.S32();
    s.transitionKind = r.S32();
    s.score = r.S32();
    s.showScore = r.Flag();
    s.captionChanged = r.Flag();
    s.captionScore = r.Text();
    s.lives = r.S32();
    s.showLives = r.Flag();
    s.captionLives = r.Text();
    s.health = r.F64();
    s.showHealth = r.Flag();
    s.captionHealth = r.Text();
    s.cursorSprite = r.S32();
    s.cursorImage = r.S32();
    s.drawEvents = r.Flag();
    // The fixed fields must all have been read before the variable-sized parts are tried. Both of
    // those fill the staging, not the live globals and cameras.
    if (!r.ok || !Variable_ReadGlobals(b, s.globals) || !CCameraManager::ReadState(buffer, s.cameras)) return false;
    // The slot count is checked against the bytes left, 4 for each flag: with 40 bytes remaining,
    // more than 10 slots are refused.
    s.roomSlots = r.S32();
    s.lastInstanceId = r.S32();
    s.lastTileId = r.S32();
    // Each slot takes at least its flag.
    if (!r.ok || s.roomSlots < 0 || static_cast<uint64_t>(s.roomSlots) > b->Remaining() / 4) return false;
    for (int32_t i = 0; i < s.roomSlots; ++i) {
        const bool held = r.Flag();
        if (!r.ok) return false;
        std::unique_ptr<SavedRoom> room;
        if (held) {
            room = std::make_unique<SavedRoom>();
            if (!Room_ReadSaved(*room, b)) return false;
        }
        // An empty slot is pushed as null, which keeps the position in the list equal to the room
        // index.
        s.rooms.push_back(std::move(room));
    }
    // Remembered because the check below moves past the form, and ApplySave has to return to its
    // start.
    s.buttonsAt = buffer->m_position;
    return CheckVirtualButtons(b);
}

void SetCaption(RefString** slot, const std::string& text) {
    // The new record is made before the old one is released, and the slot keeps the reference that
    // Create hands out.
    RefString* record = RefString::Create(text.c_str());
    if (*slot != nullptr) (*slot)->DecRef();
    *slot = record;
}

// Replaces the running game by the staging.
void ApplySave(IBuffer* buffer, SavedGame& s) {
    // From here on nothing is undone, so this may run only after ReadSave has accepted the whole
    // save.
    RunnerGlobals& g = g_RunnerGlobals;
    g_GeneralInfo.gameId = static_cast<uint32_t>(s.gameId);
    New_Room = s.newRoom;
    g.m_transitionKind = s.transitionKind;
    g.m_score = s.score;
    g.m_showScore = s.showScore ? 1 : 0;
    g.m_scoreDisplaySet = s.captionChanged ? 1 : 0;
    SetCaption(&g.m_pCaptionScore, s.captionScore);
    g.m_lives = s.lives;
    g.m_showLives = s.showLives ? 1 : 0;
    SetCaption(&g.m_pCaptionLives, s.captionLives);
    g.m_health = s.health;
    g.m_showHealth = s.showHealth ? 1 : 0;
    SetCaption(&g.m_pCaptionHealth, s.captionHealth);
    g.m_cursorSprite = s.cursorSprite;
    g.m_cursorImage = s.cursorImage;
    g_DrawEventsEnabled = s.drawEvents;
    Variable_CommitGlobals(s.globals);

    // The running room's instances go first; then the object lists, the id map and the collision
    // tree are emptied, so that the restored instances do not meet entries of the old ones.
    if (CRoom* current = g_RunRoom) {
        current->DeleteActiveInstances();
        current->DeleteDeactivatedInstances();
    }
    Object_ClearAllInstanceLists();
    InstanceIdMap::DeleteAll();
    Collision_ResetTree();

    Room_SetLastInstanceId(static_cast<uint32_t>(s.lastInstanceId));
    Room_SetLastTileId(static_cast<uint32_t>(s.lastTileId));
    // Keeps the current index but lets go of the room pointer, since the room behind it is deleted
    // in the loop below.
    Room_SetCurrent(Room_GetCurrentIndex(), nullptr);
    g_CameraManager.CommitState(s.cameras);
    // Every kept room goes; the views' cameras were just loaded and stay.
    for (int32_t i = 0; i < RoomArray_Count(); ++i) {
        CRoom* old = RoomArray_Get(i);
        if (old == nullptr) continue;
        // Without a camera id, the old view no longer refers to a camera when its room is deleted.
        if (g_GeneralInfo.newFormat)
            for (RoomView* v : old->m_pViews) v->cameraId = -1;
        // The slot is emptied before the delete, so the table does not hold a pointer to a deleted
        // room.
        RoomArray_Set(i, nullptr);
        delete old;
    }
    RoomArray_Resize(s.roomSlots);
    for (int32_t i = 0; i < s.roomSlots; ++i) {
        SavedRoom* staged = s.rooms[static_cast<size_t>(i)].get();
        if (staged == nullptr) continue;
        auto* room = new CRoom();
        // The last argument is true just for the room that was current when saving: with s.room 2,
        // only slot 2 gets it.
        Room_ApplySaved(room, *staged, i == s.room);
        RoomArray_Set(i, room);
    }
    Room_SetCurrent(s.room, RoomArray_Get(s.room));
    if (CRoom* current = g_RunRoom) {
        for (CInstance* i = current->m_pActiveFirst; i != nullptr; i = i->m_pNext()) {
            // An instance already in the id map is skipped, so it is not entered a second time in
            // the map or in a layer.
            if (InstanceIdMap::Find(i->i_id) != nullptr) continue;
            InstanceIdMap::Add(i);
            CLayerManager::AddInstance(current, i);
        }
        Room_UpdateDisplaySize(current);
    }
    // Comes after the rooms and their instances are back, because the tree was reset above.
    Collision_RebuildTree();
    buffer->m_position = s.buttonsAt;
    IO_ReadVirtualButtons(buffer);
}

}  // namespace saved_game_detail

using namespace saved_game_detail;

bool Game_SaveToIBuffer(IBuffer* buffer) {
    if (buffer == nullptr) return false;
    BufferValueStream stream(buffer);
    WriteSave(buffer, &stream);
    if (DebugTagsOn()) Debug_AddEventTag(kDebugTagKind, "Save game");
    // The Put helpers ignore the result of each write; the stream is asked once at the end whether
    // one failed.
    return !stream.WriteFailed();
}

bool Game_SaveToBuffer(int32_t bufferId) { return Game_SaveToIBuffer(Buffer_Get(bufferId)); }

bool Game_SaveToFile(const char* fileName) {
    if (fileName == nullptr) {
        g_pReleaseConsole->Output("WARNING: Game save failed, null filename passed\n");
        return false;
    }
    // Starts at 128 KB and grows as needed. Writing begins at position 0, so the final position is
    // the number of bytes that go to the file.
    IBuffer buffer(131072, BUFFER_GROW, 1);
    // The save area's write goes through a temporary file and a rename.
    if (Game_SaveToIBuffer(&buffer) &&
        LoadSave_WriteFile(fileName, buffer.m_pData, static_cast<size_t>(buffer.m_position)))
        return true;
    g_pReleaseConsole->Output("WARNING: Game save failed, %s could not be written\n", fileName);
    return false;
}

// Reads from the buffer's current position. A refused save puts that position back; an accepted
// one leaves it wherever the virtual buttons' read ended.
bool Game_LoadFromIBuffer(IBuffer* buffer) {
    if (buffer == nullptr) return false;
    const int32_t start = buffer->m_position;
    BufferValueStream stream(buffer);
    SavedGame staged;
    if (!ReadSave(buffer, &stream, staged)) {
        buffer->m_position = start;
        return false;
    }
    ApplySave(buffer, staged);
    return true;
}

// The same full read as a load, but the staging is discarded and the position restored whatever
// the result.
bool Game_CheckSave(IBuffer* buffer) {
    if (buffer == nullptr) return false;
    const int32_t start = buffer->m_position;
    BufferValueStream stream(buffer);
    SavedGame staged;
    const bool ok = ReadSave(buffer, &stream, staged);
    buffer->m_position = start;
    return ok;
}

bool Game_QueueLoadBuffer(int32_t bufferId) {
    // Only a queued file load blocks this one. A load queued earlier from a buffer is simply
    // replaced by the newer copy.
    if (g_queuedLoadId != -1) {
        g_pReleaseConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    IBuffer* buffer = Buffer_Get(bufferId);
    if (buffer == nullptr) {
        g_pReleaseConsole->Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    auto copy = std::make_unique<IBuffer>(buffer->m_size > 0 ? buffer->m_size : 1, BUFFER_GROW, 1);
    if (buffer->m_size > 0 && buffer->m_pData != nullptr)
        std::memcpy(copy->m_pData, buffer->m_pData, static_cast<size_t>(buffer->m_size));
    // The position is copied too, because the load starts there: a save that begins at byte 16 of
    // the game's buffer is read from byte 16 of the copy.
    copy->m_usedSize = buffer->m_usedSize;
    copy->m_position = buffer->m_position;
    g_pendingCopy = std::move(copy);
    g_pendingLoad = g_pendingCopy.get();
    if (DebugTagsOn()) Debug_AddEventTag(kDebugTagKind, "Load game");
    return true;
}

void Game_QueueLoadFile(const char* fileName) {
    if (fileName == nullptr) {
        g_pReleaseConsole->Output("WARNING: Game load failed, null filename passed\n");
        return;
    }
    std::string path;
    // The save area wins over the bundle when both hold the name. If neither does, the path stays
    // empty and the load ends with the warning below.
    if (LoadSave_SaveFileExists(fileName)) path = LoadSave_GetSavePath(fileName);
    else if (LoadSave_BundleFileExists(fileName)) path = LoadSave_FindBundleFile(fileName);
    int32_t size = 0;
    char* bytes = path.empty() ? nullptr : LoadSave_ReadPath(path.c_str(), &size);
    if (bytes == nullptr) {
        g_pReleaseConsole->Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return;
    }
    const int32_t id = Buffer_Create(size > 0 ? size : 1, BUFFER_GROW, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (buffer != nullptr && size > 0) {
        std::memcpy(buffer->m_pData, bytes, static_cast<size_t>(size));
        // The bytes were copied in directly rather than written through the buffer, so the used
        // size has to be set by hand.
        buffer->m_usedSize = size;
    }
    MemFree(bytes);
    // Tested after the file was read, so the table buffer just made must be freed again before
    // leaving.
    if (g_queuedLoadId != -1) {
        g_pReleaseConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        Buffer_Free(id);
        return;
    }
    if (buffer == nullptr) {
        g_pReleaseConsole->Output("WARNING: No buffer available for %d\n", id);
        return;
    }
    // A file load displaces a load queued from a buffer, whose copy is no longer needed.
    g_pendingCopy.reset();
    g_pendingLoad = buffer;
    if (DebugTagsOn()) Debug_AddEventTag(kDebugTagKind, "Load game");
    g_queuedLoadId = id;
}

bool Game_LoadPending() {
    IBuffer* buffer = g_pendingLoad;
    if (buffer == nullptr) return false;
    // Cleared before the load starts, so a request made while it runs is not wiped out afterwards.
    g_pendingLoad = nullptr;
    // Kept alive for the load; a load queued while this one runs replaces it.
    std::unique_ptr<IBuffer> copy = std::move(g_pendingCopy);
    const bool ok = Game_LoadFromIBuffer(buffer);
    // The table buffer of a file load is released whether or not the load succeeded, and the id
    // returns to -1 so that new loads can be queued.
    if (g_queuedLoadId != -1) {
        Buffer_Free(g_queuedLoadId);
        g_queuedLoadId = -1;
    }
    return ok;
}

void Game_LoadRequested() { Game_LoadPending(); }

int32_t Game_LastSaveVersion() { return g_lastVersion; }

void Game_ClearQueuedLoad() {
    // The pointer is dropped first, as it may refer to either of the two buffers released next.
    g_pendingLoad = nullptr;
    g_pendingCopy.reset();
    if (g_queuedLoadId != -1) Buffer_Free(g_queuedLoadId);
    g_queuedLoadId = -1;
}
