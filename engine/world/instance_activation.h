// Switching instances off (deactivated: no events, queries or drawing) and on
// again: all of them, by designator, by region, and the region form with a
// keep list and a drop list. Each change sets the instance's flag at once and
// queues it on the pending activation list; the room moves it between its
// active and deactivated lists after the current phase.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// Visits each collected instance; the collection buffer holds what was met.
typedef void (*TActivationVisitor)(CInstance* instance);
struct ActivationBuffer {
    CInstance** m_pItems = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};
// Live instances of both lists (to the visitor, or into the buffer).
ActivationBuffer* Activation_CollectActive(TActivationVisitor visitor);
// Deactivated, unmarked instances (to the visitor and into the buffer).
ActivationBuffer* Activation_CollectDeactivated(TActivationVisitor visitor);
void Activation_DeactivateIfInRegion(CInstance* instance);
void Activation_ActivateIfInRegion(CInstance* instance);
void Activation_RegionSpecialStep(CInstance* instance);
// Appends to the pending activation list, then sets the flag.
void Activation_Queue(CInstance* instance, bool deactivated);

void Activation_DeactivateAll(CInstance* self, bool notMe);
void Activation_DeactivateObject(CInstance* self, CInstance* other, int32_t target);
void Activation_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                                 bool notMe);
// keep and drop count only when they hold arrays (their first row's reals
// name object kinds or instance ids).
void Activation_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height,
                                        bool inside, bool notMe, const RValue* keep, const RValue* drop);
void Activation_ActivateAll();
void Activation_ActivateObject(CInstance* self, CInstance* other, int32_t target);
void Activation_ActivateRegion(float left, float top, float width, float height, bool inside);

// Frees the collection buffer (shutdown).
void Activation_Free();
// The seven activation built-ins (the game family's table registers them).
void F_DeactivateAll(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeactivateObject(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeactivateRegion(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_DeactivateRegionSpecial(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ActivateAll(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ActivateObject(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ActivateRegion(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
