// The debugger's inspection requests: instances (through the world's hook),
// script-object members and array rows. Object and array handles would name
// entries of a table the link hands out; it hands none out yet, so every
// handle is answered as absent.
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"

void Debug_ReadInstances(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    if (!request.Ok() || n > request.Remaining() / 4) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = request.U32();
        reply.U32(id);
        const size_t flagAt = reply.Position();
        reply.U32(1);
        if (static_cast<int32_t>(id) < 0 || !g_DebugLinkHooks.writeInstance(static_cast<int32_t>(id), reply))
            reply.PatchU32(flagAt, 0);
    }
}

void Debug_ReadObjectMembers(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    if (!request.Ok() || n > request.Remaining() / 8) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        reply.U64(request.U64());
        reply.U32(0);  // no live object under this handle
    }
}

void Debug_ReadArrays(DebugReader& request, DebugWriter& reply) {
    const uint32_t n = request.U32();
    if (!request.Ok() || n > request.Remaining() / 12) {
        request.Fail();
        return;
    }
    reply.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        reply.U64(request.U64());
        const int32_t first = request.S32();
        reply.U32(0);  // rows: no live array under this handle
        reply.U32(static_cast<uint32_t>(first < 0 ? 0 : first));
        reply.U32(0);
    }
}
