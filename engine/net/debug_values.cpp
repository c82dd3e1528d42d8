// The value field of debugger replies.
#include "net/debug_commands.h"
#include "net/debug_handles.h"
#include "net/debug_packet.h"
#include "script/value/rvalue.h"

void Debug_WriteValue(DebugWriter& w, const RValue& value) {
    w.U32(value.kind);
    switch (value.kind & 0x0FFFFFFFu) {
        case 0:
        case 13: w.F64(value.val); break;
        case 1: w.String(RValue_GetString(&value)); break;
        // Arrays and objects travel as handles of the link's table; pointers
        // as 0: no address leaves the process.
        case 2: w.U64(DebugHandle_OfArray(value.pRefArray)); break;
        case 6: w.U64(DebugHandle_OfObject(value.pObj)); break;
        case 3: w.U64(0); break;
        case 10: w.U64(static_cast<uint64_t>(value.v64)); break;
        case 7: w.S32(value.v32); break;
        default: break;
    }
}
