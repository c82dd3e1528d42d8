// The three pending-change lists of the game step: instances whose object
// kind, depth or activation changed during a phase wait here until the
// changes are applied after the phase. Each lists an instance at most once
// (Add keeps that); they persist across rooms.
#pragma once
#include <cstdint>

struct CInstance;

// Growable array of instance pointers with a count (32 slots at first, then
// doubling), and beside it an open-addressing set of the same pointers so
// that membership costs O(1) however long the list grows. The set only holds
// pointers and never looks into an instance, so clearing a list whose
// instances are gone is safe.
//
// The runner's three lists mark membership in the instances instead (a
// stamp per list in CInstance::m_pendingStamp, equal to the list's current
// stamp while listed), so that asking costs no look-up away from the
// instance; clearing such a list moves its stamp on and looks at no instance.
struct InstancePointerList {
    CInstance** m_pItems = nullptr;  // memory manager
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    const CInstance** m_pSet = nullptr;  // memory manager; null marks a free slot
    uint32_t m_setMask = 0;              // slot count - 1; 0 while there is no set
    int32_t m_stampSlot = -1;            // index into CInstance::m_pendingStamp, or -1 (the set)
    uint32_t m_stamp = 1;                // never 0, the stamp of no list

    InstancePointerList() = default;
    explicit InstancePointerList(int32_t stampSlot) : m_stampSlot(stampSlot) {}

    // Appends unless the instance is listed already.
    void Add(CInstance* instance);
    // Removes every occurrence, compacting in place; true when one was there.
    bool Remove(CInstance* instance);
    bool Contains(const CInstance* instance) const;
    void Clear();
    // Gives the slots back (shutdown).
    void Free();

private:
    void SetInsert(const CInstance* instance);
    void SetRebuild(uint32_t slots);
    void NextStamp();
};

extern InstancePointerList PendingObjectChanges;
extern InstancePointerList PendingDepthChanges;
extern InstancePointerList PendingActivations;

// Older names of two of the lists.
inline InstancePointerList& ObjectChangeList = PendingObjectChanges;
inline InstancePointerList& ReactivationList = PendingActivations;

// Takes an instance out of all three lists.
void PendingLists_Forget(CInstance* instance);

// The number of instances marked for deletion since the last removal: every
// marking adds to it (the game step sweeps only when it is above 0); 251 or
// more drop and rebuild the collision index instead of updating it per
// instance.
extern int32_t g_PendingDeletionCount;
constexpr int32_t kRoomCollisionRebuildThreshold = 251;
