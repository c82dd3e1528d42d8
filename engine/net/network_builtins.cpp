// What the network built-ins do, as typed functions.
#include "net/network_builtins.h"

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "net/network_slots.h"
#include "net/reliable_udp.h"
#include "net/server.h"
#include "net/socket.h"
#include "script/vm/runtime_error.h"

namespace network_builtins_detail {

// Backs the network built-ins with functions that work on slot numbers and buffer ids. Creation
// takes a slot from Network_AllocSlot, puts a zoSocket or zoServer into g_NetSlots and returns the
// slot number. The send functions then turn the slot into a socket with Network_SlotSocket and the
// buffer id into bytes with BufferBytes, and answer -1 when either fails. Network_SetConfig
// changes layer-wide settings or the m_reliable switch that Network_SendUdp consults.
void StartSockets() {
    if (!g_NetLayer.socketsStarted) {
        zoSocket::Startup();
        g_NetLayer.socketsStarted = true;
    }
}

// The buffer's bytes when size fits inside it; null otherwise.
const uint8_t* BufferBytes(int32_t buffer, int32_t size) {
    IBuffer* b = Buffer_Get(buffer);
    if (b == nullptr || size < 0 || size > b->m_size) return nullptr;
    // Callers take null as failure, so a buffer without storage still has to give a non-null
    // pointer. The result points at the buffer's own bytes and is not a copy.
    return b->m_pData != nullptr ? b->m_pData : reinterpret_cast<const uint8_t*>("");
}

int32_t MakeSocket(int32_t type, bool ext, int32_t port) {
    StartSockets();
    if (type == SOCKET_BLUETOOTH) Error_ShowRuntime("Error: Bluetooth not yet implemented", false);
    const int32_t slot = Network_AllocSlot();
    if (slot < 0) {
        Error_ShowRuntime("Cannot allocate any more sockets", false);
        return -1;
    }
    auto* s = new zoSocket(static_cast<uint32_t>(type));
    // The socket is entered in the table before it is opened or bound, so a failed bind can be
    // undone through Network_DestroySlot.
    g_NetSlots[slot].socket = s;
    s->m_slot = slot;
    s->AllocateReceiveBuffer(65536);
    // Without ext only the UDP types are opened here; any other type gets its slot and receive
    // buffer alone. With ext every type is opened, and all but SOCKET_TCP3 are bound to the port.
    if (ext || type == SOCKET_UDP || type == SOCKET_UDP4) s->CreateSocket();
    if (ext && type != SOCKET_TCP3 && s->BindAny(static_cast<uint32_t>(port)) != 0) {
        Network_DestroySlot(slot);
        return -1;
    }
    return slot;
}

}  // namespace network_builtins_detail

int32_t Network_CreateSocket(int32_t type) { return network_builtins_detail::MakeSocket(type, false, 0); }
int32_t Network_CreateSocketExt(int32_t type, int32_t port) { return network_builtins_detail::MakeSocket(type, true, port); }

int32_t Network_CreateServer(int32_t type, int32_t port, int32_t limit, bool raw) {
    // Together with the next test this admits limits from 1 to kNetServerMaxClients inclusive,
    // before any slot is taken.
    if (limit >= kNetServerMaxClients + 1) {
        Error_ShowRuntime("Maximum number of clients for server must be less than 1014 on this platform", false);
        return -1;
    }
    if (limit < 1) {
        Error_ShowRuntime("Maximum number of clients for server cannot be less than 1", false);
        return -1;
    }
    if (type == SOCKET_BLUETOOTH) Error_ShowRuntime("Error: Bluetooth not yet implemented", false);
    const int32_t slot = Network_AllocSlot();
    if (slot < 0) {
        Error_ShowRuntime("Cannot allocate anymore sockets", false);
        return -1;
    }
    auto* server = new zoServer(raw);
    g_NetSlots[slot].server = server;
    if (server->Start(static_cast<uint32_t>(type), static_cast<uint32_t>(port), limit, false) < 0) {
        delete server;
        // Resetting the entry drops the pointer to the server just deleted and clears the slot's
        // other fields with it.
        g_NetSlots[slot] = NetworkSocketSlot{};
        return -1;
    }
    server->SetId(slot);
    return slot;
}

int32_t Network_Connect(int32_t slot, const char* host, int32_t port, bool handshake) {
    // The range test must come first, as the later ones index the table. A slot that holds only a
    // server has no socket of its own and is refused. Failure here is 0, not the -1 of the send
    // functions.
    if (slot < 0 || slot >= kNetSlotCount || !g_NetSlots[slot].inUse || g_NetSlots[slot].dead ||
        g_NetSlots[slot].socket == nullptr) {
        Error_ShowRuntime("Illegal socket index", false);
        return 0;
    }
    zoSocket* s = g_NetSlots[slot].socket;
    return handshake ? s->ConnectWithHandshake(host, static_cast<uint32_t>(port)) : s->Connect(host, static_cast<uint32_t>(port));
}

int32_t Network_SendPacket(int32_t slot, int32_t buffer, int32_t size) {
    zoSocket* s = Network_SlotSocket(slot);
    const uint8_t* bytes = network_builtins_detail::BufferBytes(buffer, size);
    if (s == nullptr || bytes == nullptr) return -1;
    return s->SendPacket(bytes, size);
}

int32_t Network_SendRaw(int32_t slot, int32_t buffer, int32_t size) {
    zoSocket* s = Network_SlotSocket(slot);
    const uint8_t* bytes = network_builtins_detail::BufferBytes(buffer, size);
    if (s == nullptr || bytes == nullptr) return -1;
    return s->Send(bytes, size);
}

int32_t Network_SendBroadcast(int32_t slot, int32_t port, int32_t buffer, int32_t size) {
    // An unknown buffer id is reported as an error, while a bad size or slot further down quietly
    // returns -1.
    if (Buffer_Get(buffer) == nullptr) {
        Error_ShowRuntime("Illegal Buffer ID", false);
        return -1;
    }
    zoSocket* s = Network_SlotSocket(slot);
    const uint8_t* bytes = network_builtins_detail::BufferBytes(buffer, size);
    if (s == nullptr || bytes == nullptr) return -1;
    const int32_t r = s->Broadcast(static_cast<uint32_t>(port), bytes, size);
    // Success is reported as the requested size, whatever non-negative number Broadcast returned.
    return r < 0 ? r : size;
}

int32_t Network_SendUdp(int32_t slot, const char* host, int32_t port, int32_t buffer, int32_t size) {
    zoSocket* s = Network_SlotSocket(slot);
    const uint8_t* bytes = network_builtins_detail::BufferBytes(buffer, size);
    if (s == nullptr || bytes == nullptr) return -1;
    // The reliable path needs a socket held directly by the slot; a server's listening socket goes
    // through SendToHost even when marked reliable.
    if (g_NetSlots[slot].socket != nullptr && s->m_reliable)
        return Rely_SendReliable(slot, host, static_cast<uint32_t>(port), bytes, size);
    return s->SendToHost(host, static_cast<uint32_t>(port), bytes, size, true);
}

int32_t Network_SendUdpRaw(int32_t slot, const char* host, uint32_t port, const uint8_t* bytes, int32_t size) {
    zoSocket* s = Network_SlotSocket(slot);
    // Takes a bare pointer, so only a negative size can be caught here; the caller must guarantee
    // that size bytes are readable. The m_reliable switch is not consulted.
    if (s == nullptr || bytes == nullptr || size < 0) return -1;
    return s->SendToHost(host, port, bytes, size, false);
}

int32_t Network_SendUdpRawBuffer(int32_t slot, const char* host, int32_t port, int32_t buffer, int32_t size) {
    const uint8_t* bytes = network_builtins_detail::BufferBytes(buffer, size);
    if (bytes == nullptr) return -1;
    return Network_SendUdpRaw(slot, host, static_cast<uint32_t>(port), bytes, size);
}

std::string Network_Resolve(const char* host) {
    network_builtins_detail::StartSockets();
    char* text = zoSocket::ResolveToText(host);
    // The text is owned here and is copied before it is freed. A null result becomes an empty
    // string, and delete[] accepts null.
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

int32_t Network_SetTimeout(int32_t slot, int32_t read, int32_t write) {
    zoSocket* s = Network_SlotSocket(slot);
    return s != nullptr ? s->SetTimeouts(read, write) : 0;
}

int32_t Network_SetConfig(int32_t option, int32_t value) {
    // Options 2-4 act on the slot's socket; for a server slot that is its
    // listening socket.
    zoSocket* s = option >= 2 && option <= 4 ? Network_SlotSocket(value) : nullptr;
    switch (option) {
        case 0:
            g_NetLayer.connectTimeoutMs = value;
            return 0;
        case 1:
            g_NetLayer.nonBlockingConnect = value != 0;
            return 0;
        case 2:
        case 3:
            // Here value is a slot number: option 2 with value 5 turns reliable sending on for
            // slot 5, and option 3 turns it off. A slot without a socket is ignored and still
            // answers 0.
            if (s != nullptr) s->m_reliable = option == 2;
            return 0;
        case 4:
            return s != nullptr ? s->SetLingerOff() : 0;
        default:
            Error_ShowRuntime("network_set_config : unknown parameter", false);
            return -1;
    }
}
