// Variable references of `Push` and `Pop`: decoding the reference, reading
// through a scope, and storing or deleting through a scope.
#pragma once
#include <cstdint>

#include "script/vm/vm_exec.h"

struct VMVariableRef {
    int32_t id = -1;
    uint32_t index = VM_NO_INDEX;
    int32_t scope = 0;
    bool clearConfigurable = false;  // operand bit 28
    bool scopeFromStack = false;     // the scope was an entry of the stack
    uint8_t* rest = nullptr;         // the stack top past the index and scope entries
};

// Decodes the reference at `sp` (index, then scope, as the operand says).
// False after a stack fault.
bool VM_DecodeVariableRef(uint32_t word, const uint8_t* operand, uint8_t* sp, VMExec* frame, VMVariableRef& ref);
// Reads a variable through every scope but -9 and -10 into value (unset first).
bool VM_ReadVariable(const VMVariableRef& ref, VMExec* frame, RValue* value);
// Reports an unset or missing read as `Push` does.
void VM_CheckRead(const VMVariableRef& ref, VMExec* frame, bool found, const RValue& value);
// Push through scope -9 (container on top) or -10 (container, key below it).
uint8_t* VM_PushMember(const VMVariableRef& ref, uint8_t* sp, VMExec* frame);
// The store and delete forms of `Pop` (type 1 int32 or variable).
uint8_t* VM_PopVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
