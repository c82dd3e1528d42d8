// InstanceIterator: walks the instances an instance designator names (self,
// other, all, an object index, an instance id) wherever they live: the current
// room's active list, the object's list of instances with descendants, the
// pending object-change and activation lists, and on request the room's
// deactivated list. Marked instances are returned too; callers skip them.
//
//   InstanceIterator it;
//   InstanceIterator_Begin(&it, target, self, other, false);
//   for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) ...
#pragma once
#include <cstdint>

struct CInstance;
struct CObject;
struct ObjectInstanceNode;

// Walk modes.
enum : int32_t {
    kIterAll = -2,
    kIterSingle = -1,
    kIterObjectList = 0,
    kIterPendingObjectChanges = 1,
    kIterPendingActivations = 2,
    kIterDeactivated = 3,
};

// Designators below the object indexes.
enum : int32_t {
    kTargetSelf = -1,
    kTargetOther = -2,
    kTargetAll = -3,
    kTargetNoone = -4,
    kTargetFirstInstanceId = 100000,
};

struct InstanceIterator {
    ObjectInstanceNode* node = nullptr;     // current node of the object's list with descendants
    CInstance* allCurrent = nullptr;        // current instance of the walk over all
    CInstance* deactivatedCurrent = nullptr;
    CObject* object = nullptr;              // the target object, null when it does not exist
    CInstance* single = nullptr;            // the instance of a self, other or id target
    int32_t target = 0;
    int32_t mode = kIterSingle;
    int32_t index = 0;                      // position in the pending list being scanned
    uint8_t includeDeactivated = 0;
};

void InstanceIterator_Begin(InstanceIterator* it, int32_t target, CInstance* self, CInstance* other,
                            uint8_t includeDeactivated);
// The current instance, or null when the walk is over.
CInstance* InstanceIterator_Get(InstanceIterator* it);
void InstanceIterator_Advance(InstanceIterator* it);
