// The storage of instance records: 2 MiB blocks handed out in creation
// order, so that instances made together lie side by side at a fixed stride
// and the step's walks over them read memory in a row (the block is asked
// for in huge pages where the system has them). Not locked: instances are
// made and deleted on the game's thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// A slot of `size` bytes (at most the block's room), aligned to 128 bytes.
void* InstancePool_Allocate(size_t size);
// Gives a slot back; a block left empty is released unless it is the one
// emptied block kept.
void InstancePool_Free(void* slot);
// Blocks held now (for tests).
int32_t InstancePool_BlockCount();
// False where records are plain allocations instead (the address sanitizer's
// build, so that it sees each record's own life).
bool InstancePool_IsPooled();
