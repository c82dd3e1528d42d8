// The operation handlers of the interpreter, by the file that holds them,
// and small helpers they share. Only the interpreter's own files include this.
#pragma once
#include <cstdint>

#include "script/vm/vm_exec.h"

#define VM_HANDLER(name) uint8_t* name(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame)

// vm_arith.cpp, vm_arith_object.cpp
VM_HANDLER(DoConv);
VM_HANDLER(DoMul);
VM_HANDLER(DoDiv);
VM_HANDLER(DoRem);
VM_HANDLER(DoMod);
VM_HANDLER(DoAdd);
VM_HANDLER(DoSub);
VM_HANDLER(DoAnd);
VM_HANDLER(DoOr);
VM_HANDLER(DoXor);
VM_HANDLER(DoNeg);
VM_HANDLER(DoNot);
VM_HANDLER(DoShl);
VM_HANDLER(DoShr);
// The typed result entry of a binary operation's raw types: its type, or -1
// when the pair leaves no entry.
int32_t VM_BinaryResultType(uint32_t opcode, uint32_t rawL, uint32_t rawR);
// The script-object (mode 1) and numeric (mode 2) forms of a binary or unary operation.
uint8_t* VM_ObjectBinary(uint32_t op, uint32_t word, uint8_t* sp, VMExec* frame);
uint8_t* VM_ObjectUnary(uint32_t op, uint32_t word, uint8_t* sp, VMExec* frame);

// vm_stack_ops.cpp
VM_HANDLER(DoPush);
VM_HANDLER(DoPushLocal);
VM_HANDLER(DoPushGlobal);
VM_HANDLER(DoPushBuiltin);
VM_HANDLER(DoPushI);
VM_HANDLER(DoPop);
VM_HANDLER(DoPopNull);

// vm_compare.cpp
VM_HANDLER(DoSet);

// vm_calls.cpp
VM_HANDLER(DoDup);
VM_HANDLER(DoB);
VM_HANDLER(DoBT);
VM_HANDLER(DoBF);
VM_HANDLER(DoCall);
VM_HANDLER(DoRet);
VM_HANDLER(DoExit);

// vm_with.cpp
VM_HANDLER(DoPushEnv);
VM_HANDLER(DoPopEnv);

// vm_breakpoints.cpp: slot 31, PopNull below 0xFF000000, Break above.
VM_HANDLER(DoBreakOrPopNull);

// Reads a stack entry of a type into a value record (script-object reading):
// numbers become reals, bool a bool, variable and string move their
// reference; other types leave the record unset. Answers the bytes taken.
int32_t VM_ReadEntryAsValue(uint32_t type, const uint8_t* p, RValue* out);
// Releases what a stack entry of a type holds.
void VM_ReleaseEntry(uint32_t type, uint8_t* p);
// A variable entry holding a copy of a value (strings and arrays gain a reference).
void VM_StoreValueCopy(uint8_t* p, const RValue* v);
inline RValue VM_MakeUnset() {
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}
