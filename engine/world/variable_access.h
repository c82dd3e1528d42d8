// Variable access by id: a variable of one instance, of a target designated
// as scripts designate instances (self, other, all, noone, an object kind or
// an instance id), of the global-variables object, and through the scope
// chain. Also the declared-global flags and the save of the globals.
#pragma once
#include <cstdint>

struct RValue;
struct CInstance;
struct ZoObjectBase;
struct IValueBuffer;

// Set by the target reads when no instance was found.
extern uint8_t Variable_NotFound;
// The object whose value slots hold the game's global variables.
extern ZoObjectBase* g_pGlobalVariables;
// Head of the scope chain (linked through ZoObjectBase::m_pNextScope).
extern ZoObjectBase* g_pScopeHead;

// Declared-global flags: one byte per user variable slot.
struct GlobalFlags {
    uint8_t* m_pData;
    int32_t m_length;
};
extern GlobalFlags g_VariableGlobalFlags;

// One instance. `arrayIndex` is a flat element index, or 0x80000000 for none.
bool Variable_GetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_SetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* value);

// Through a target.
bool Variable_GetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_SetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* out);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* value);
bool Variable_GetValueOnObject(int32_t objectIndex, int32_t id, uint32_t arrayIndex, RValue* out);
bool Variable_GetSlotOnObject(int32_t objectIndex, int32_t slot, uint32_t arrayIndex, RValue* out);
const char* Variable_GetTargetObjectName(int32_t target);

// Global variables and the scope chain.
bool Variable_GetGlobal(int32_t id, uint32_t arrayIndex, RValue* out);
void Variable_SetGlobal(int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_GetScoped(int32_t id, uint32_t arrayIndex, RValue* out);
void Variable_SetScoped(int32_t id, uint32_t arrayIndex, RValue* value);
bool Variable_DeleteScoped(int32_t id, uint32_t arrayIndex);
// Makes the global-variables object (slots: the larger of the two name
// counts, all unset) and makes it the scope chain's head.
void Variable_CreateGlobalObject(int32_t globalNameCount, int32_t instanceNameCount);

// Declared-global flags.
void Variable_InitGlobalFlags();
void Variable_MarkGlobal(int32_t id);
bool Variable_IsGlobal(int32_t id);
void Variable_FreeGlobalFlags();

// The globals inside a saved game. Loading answers false for a bad stream
// (after reading what it could; nothing unsafe is kept).
void Variable_SaveGlobals(IValueBuffer* buffer);
bool Variable_LoadGlobals(IValueBuffer* buffer);
