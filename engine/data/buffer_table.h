// The process-wide table of buffer ids: an id is a slot index, the lowest
// empty slot is reused first, the table starts at 32 slots and doubles when
// full. Only reserving a slot is locked ("Buffer_Alloc").
#pragma once
#include <cstdint>

class IBuffer;

// Reserves the lowest empty slot (growing the table when none) and answers it.
int32_t Buffer_AllocSlot();
// A new buffer of the kind (fast: Buffer_Fast; fixed, grow, wrap, vbuffer:
// Buffer_Standard) in a new slot: its id. Any other kind reports the error
// and answers -1 without keeping a slot.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// A fixed buffer of alignment 1 wrapping the memory without copying.
int32_t Buffer_CreateFromMemory(void* memory, int32_t size, bool owns);
// Puts an already made buffer into a new slot (the table then owns it).
int32_t Buffer_AddToTable(IBuffer* buffer);
// The buffer with that id, or null.
IBuffer* Buffer_Get(int32_t id);
// Write on the buffer with that id; an unknown id reports and answers -1.
int32_t Buffer_WriteValue(int32_t id, int32_t type, const struct RValue* value);
void Buffer_Free(int32_t id);
void Buffer_FreeAll();
// Number of slots (0 before the first buffer).
int32_t Buffer_SlotCount();

// Makes the mutex and registers the buffer_* built-ins.
void InitBufferFunctions();
// The whole-range built-ins (files, base64, digests, fill, surfaces,
// compression); InitBufferFunctions registers them.
void InitBufferRangeFunctions();
