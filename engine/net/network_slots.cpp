// The socket slot table, the network events and the per-step poll.
#include "net/network_slots.h"

#include <vector>

#include "data/ds_map.h"
#include "data/event_maps.h"
#include "net/reliable_udp.h"
#include "net/server.h"
#include "net/socket.h"

// Hands out socket slots, takes them back, raises the networking events and drives the reading
// done in each step. Network_Poll walks the slots inside a pass: a server slot runs its server's
// Process, while a socket that belongs to no server is read directly. The event functions fill one
// shared map and pass it to the raise hook. A handler may destroy a slot in the middle of the
// walk, so Detach unhooks the objects at once but leaves the freeing to Network_EndPass while
// g_passDepth is above zero.
NetworkSocketSlot g_NetSlots[kNetSlotCount];
NetworkEventHooks g_NetworkEventHooks;

namespace network_slots_detail {

int32_t g_passDepth = 0;

// A dead slot fails this test although inUse is still true, so lookups treat it as gone while
// Network_AllocSlot cannot give its index away.
bool Live(int32_t i) { return i >= 0 && i < kNetSlotCount && g_NetSlots[i].inUse && !g_NetSlots[i].dead; }

void Release(NetworkSocketSlot& slot) {
    delete slot.socket;
    delete slot.server;
    slot = NetworkSocketSlot{};
}

// Takes the slot's objects out of every table; freeing them waits for the
// end of the pass when one is open.
void Detach(int32_t index) {
    NetworkSocketSlot& slot = g_NetSlots[index];
    slot.serversClient = false;
    if (slot.server != nullptr) {
        // Clients keep their own slots when their server goes: with serversClient cleared,
        // Network_Poll reads them directly from then on.
        for (NetworkSocketSlot& other : g_NetSlots) {
            if (other.inUse && other.serversClient && other.socket != nullptr && slot.server->HasClient(other.socket)) {
                slot.server->RemoveClient(other.socket);
                other.serversClient = false;
            }
        }
        slot.server->m_dead = true;
    }
    if (slot.socket != nullptr) {
        // No server may keep this pointer in its client list once the socket can be freed.
        // RemoveClient does nothing for a socket it does not hold.
        for (NetworkSocketSlot& other : g_NetSlots)
            if (other.inUse && other.server != nullptr) other.server->RemoveClient(slot.socket);
        slot.socket->Close();
        slot.socket->m_state = SOCKSTATE_CLOSED;
        slot.socket->m_dead = true;
    }
    if (g_passDepth > 0)
        slot.dead = true;
    else
        Release(slot);
}

// The event map: made once, cleared for every event.
int32_t EventMap() {
    if (g_NetworkEventMap >= 0) {
        // The id can outlive its map, so it is looked up before reuse, and a null result leads to
        // a fresh map.
        if (CDS_Map* map = DS_GetMap(g_NetworkEventMap)) {
            map->Clear();
            return g_NetworkEventMap;
        }
    }
    g_NetworkEventMap = CreateDsMap(0);
    return g_NetworkEventMap;
}

void Raise(int32_t map, bool async) {
    // g_AsyncLoadMap names the map just for the length of the hook call and goes back to -1
    // afterwards.
    g_AsyncLoadMap = map;
    if (g_NetworkEventHooks.raise != nullptr) g_NetworkEventHooks.raise(kNetworkEventSubKind, async);
    g_AsyncLoadMap = -1;
}

// Both keys are added even without a live socket, as an empty text and 0. For a datagram server
// the listening socket holds the latest sender, written there by zoServer::ProcessDatagram.
void AddAddress(int32_t map, int32_t slot) {
    zoSocket* s = Network_SlotSocket(slot);
    DS_MapAddTextChecked(map, "ip", s != nullptr ? s->m_address : "");
    DS_MapAddRealChecked(map, "port", s != nullptr ? s->m_port : 0);
}

}  // namespace network_slots_detail

void Network_BeginPass() { ++network_slots_detail::g_passDepth; }

void Network_EndPass() {
    using namespace network_slots_detail;
    // Going from depth 2 to 1 frees nothing, since the outer loop may still hold pointers; going
    // from 1 to 0 releases the dead slots.
    if (--g_passDepth > 0) return;
    g_passDepth = 0;
    for (NetworkSocketSlot& slot : g_NetSlots)
        if (slot.dead) Release(slot);
}

int32_t Network_PassDepth() { return network_slots_detail::g_passDepth; }

zoSocket* Network_SlotSocket(int32_t index) {
    if (!network_slots_detail::Live(index)) return nullptr;
    const NetworkSocketSlot& slot = g_NetSlots[index];
    if (slot.socket != nullptr) return slot.socket;
    return slot.server != nullptr ? slot.server->m_listening : nullptr;
}

// The lowest free index wins, so a released id can soon name another socket. Returns -1 when all
// 64 are taken.
int32_t Network_AllocSlot() {
    for (int32_t i = 0; i < kNetSlotCount; ++i) {
        if (!g_NetSlots[i].inUse) {
            g_NetSlots[i] = NetworkSocketSlot{};
            g_NetSlots[i].inUse = true;
            return i;
        }
    }
    return -1;
}

void Network_DestroySlot(int32_t index) {
    if (!network_slots_detail::Live(index)) return;
    network_slots_detail::Detach(index);
}

// Finds sockets held directly by a slot; a server's listening socket is reached through its server
// and does not match.
int32_t Network_FindSlotOfSocket(const zoSocket* socket) {
    for (int32_t i = 0; i < kNetSlotCount; ++i)
        if (network_slots_detail::Live(i) && g_NetSlots[i].socket == socket) return i;
    return -1;
}

int32_t Network_FreeSlotOfSocket(zoSocket* socket) {
    const int32_t i = Network_FindSlotOfSocket(socket);
    if (i >= 0) network_slots_detail::Detach(i);
    return i;
}

void Network_Shutdown() {
    for (int32_t i = 0; i < kNetSlotCount; ++i) Network_DestroySlot(i);
    // Records kept for resending name their slot by index, so they must not outlive the sockets.
    Rely_Reset();
}

void Network_ProcessServers() {
    NetworkPassScope pass;
    for (int32_t i = 0; i < kNetSlotCount; ++i)
        if (network_slots_detail::Live(i) && g_NetSlots[i].server != nullptr) g_NetSlots[i].server->Process();
}

void Network_Poll() {
    using network_slots_detail::Live;
    {
        NetworkPassScope pass;
        for (int32_t i = 0; i < kNetSlotCount; ++i) {
            if (!Live(i)) continue;
            NetworkSocketSlot& slot = g_NetSlots[i];
            if (slot.socket != nullptr) slot.socket->PollConnect();
            // Tested again in case an event raised while connecting led a handler to destroy this
            // slot.
            if (!Live(i)) continue;
            if (slot.server != nullptr) {
                slot.server->Process();
                continue;
            }
            zoSocket* s = slot.socket;
            // Clients of a server are read in the server's own pass, which handles their login;
            // reading them here as well would bypass it.
            if (s == nullptr || slot.serversClient || !s->m_reader.HasBuffer() || s->m_connecting || s->m_handshaking ||
                s->m_descriptor == -1)
                continue;
            if (s->m_kind == SOCKET_TCP || s->m_kind == SOCKET_TCP3)
                s->ReadPackets(nullptr);
            else if (s->m_kind == SOCKET_UDP || s->m_kind == SOCKET_UDP4)
                s->ReadDatagrams();
        }
    }
    // Runs after this function's pass has closed, because resending needs no slot pointers from
    // the walk.
    Rely_Poll();
}

void Network_ConnectEvent(int32_t serverId, int32_t clientSlot, uint32_t port, uint32_t otherPort, const char* ip,
                          bool connected) {
    using namespace network_slots_detail;
    const int32_t map = EventMap();
    DS_MapAddRealChecked(map, "type", connected ? 1 : 2);
    DS_MapAddRealChecked(map, "id", serverId);
    DS_MapAddRealChecked(map, "socket", clientSlot);
    DS_MapAddRealChecked(map, "port", port);
    DS_MapAddRealChecked(map, "other_port", otherPort);
    DS_MapAddTextChecked(map, "ip", ip != nullptr ? ip : "");
    Raise(map, false);
}

void Network_ConnectResultEvent(int32_t slot, bool succeeded) {
    using namespace network_slots_detail;
    const int32_t map = EventMap();
    DS_MapAddRealChecked(map, "type", 4);
    DS_MapAddRealChecked(map, "socket", slot);
    DS_MapAddRealChecked(map, "id", slot);
    DS_MapAddRealChecked(map, "succeeded", succeeded ? 1 : 0);
    AddAddress(map, slot);
    Raise(map, false);
}

void Network_DataEvent(int32_t slot, int32_t bufferId, int32_t size) {
    using namespace network_slots_detail;
    const int32_t map = EventMap();
    DS_MapAddRealChecked(map, "type", 3);
    DS_MapAddRealChecked(map, "id", slot);
    DS_MapAddRealChecked(map, "buffer", bufferId);
    DS_MapAddRealChecked(map, "size", size);
    AddAddress(map, slot);
    Raise(map, true);
}
