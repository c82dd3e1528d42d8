// The dispatch table of the interpreter and its start-up.
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_ops.h"

const VMHandler g_VMOpTable[32] = {
    DoPush, DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushI, DoPop,    DoDup,    DoConv,
    DoMul,  DoDiv,       DoRem,        DoMod,         DoAdd,   DoSub,    DoAnd,    DoOr,
    DoXor,  DoNeg,       DoNot,        DoShl,         DoShr,   DoSet,    DoB,      DoBT,
    DoBF,   DoCall,      DoPushEnv,    DoPopEnv,      DoRet,   DoExit,   DoPopNull, DoBreakOrPopNull,
};

namespace vm_op_table_detail {

// Code objects without a compiled function run here.
void Interpret(CCode* code, CInstance* self, CInstance* other, RValue* result) {
    VM::Exec(code, self, other, result, nullptr, 0, nullptr, nullptr);
}

}  // namespace vm_op_table_detail

void VM_Init() {
    Debug_ResetBreakpoints();
    g_pCodeInterpretHook = vm_op_table_detail::Interpret;
    g_pVMBufferDeleteHook = VM_DeleteBuffer;
    g_pErrorLocationHook = VM_ErrorLocation;
}
