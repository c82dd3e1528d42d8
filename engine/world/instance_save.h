// One instance as a record of a saved game: written field by field through a
// value stream, read back into staging (every field and variable value) so
// that a short or damaged record changes nothing, then applied to an
// instance. Also the diagnostic dump of an instance.
#pragma once
#include <cstdint>
#include <vector>

#include "script/value/rvalue.h"

struct CInstance;
struct IValueBuffer;
struct tagIConsole;

// The fixed part of a saved instance: 64 values of 4 bytes.
constexpr uint32_t kSavedInstanceFixedBytes = 256;

struct SavedInstance {
    int32_t id = 0;
    uint8_t deactivated = 0;
    int32_t objectIndex = 0;
    int32_t spriteIndex = -1;
    float image[6] = {};  // index, speed, x scale, y scale, angle, alpha
    uint32_t imageBlend = 0;
    int32_t maskIndex = -1;
    float depth = 0.0f;
    uint8_t precise = 0;
    float motion[13] = {};  // x, y, xstart, ystart, xprevious, yprevious, direction,
                            // speed, friction, gravity direction, gravity, hspeed, vspeed
    int32_t bbox[4] = {};   // left, right, top, bottom as stored
    uint8_t visible = 0, solid = 0, persistent = 0;
    int32_t timer[12] = {};
    uint8_t marked = 0;
    int32_t pathIndex = -1;
    float path[5] = {};  // position, previous position, speed, scale, orientation
    int32_t pathEnd = 0;
    float pathStart[2] = {};
    int32_t timelineIndex = -1;
    float timeline[3] = {};  // previous position, position, speed
    uint8_t timelineRunning = 0, timelineLoop = 0, outsideRoom = 0;
    int32_t layer = -1;
    bool hasVariables = false;
    std::vector<RValue> values;  // owned: released by Clear or the destructor

    SavedInstance() = default;
    ~SavedInstance() { Clear(); }
    SavedInstance(const SavedInstance&) = delete;
    SavedInstance& operator=(const SavedInstance&) = delete;
    void Clear();
};

// Appends the record (the box recomputed first when stale).
void CInstance_SaveToBuffer(CInstance* instance, IValueBuffer* buffer);
// Reads one record into staging; false for a short or damaged record. A
// variable count is bounded by the bytes that remain.
bool Instance_ReadRecord(IValueBuffer* buffer, SavedInstance& out);
// Gives the instance the record's state: the object kind first (added to its
// list when asked and the instance is active), then the stored fields, then
// the variable values (consumed from the record). A count other than the
// game's writes "WARNING! game_load variable mismatch - unpredictable results!".
void Instance_ApplyRecord(CInstance* instance, SavedInstance& record, bool addToObjectList);
// Read and apply in one; false (instance unchanged) for a bad record.
bool CInstance_LoadFromBuffer(CInstance* instance, IValueBuffer* buffer, bool addToObjectList);
// Prints every field and the variables, one per line.
void CInstance_DebugDump(CInstance* instance, tagIConsole* console);
