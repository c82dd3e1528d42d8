// The 64 socket slots behind the network built-ins, the network events and
// the per-step poll. A slot holds a socket or a server; its index is the id
// scripts hold. Handlers run inside read passes: a slot destroyed by one is
// marked dead and freed when the outermost pass ends.
#pragma once
#include <cstdint>

class zoSocket;
class zoServer;

constexpr int32_t kNetSlotCount = 64;

struct NetworkSocketSlot {
    bool inUse = false;
    bool serversClient = false;
    bool dead = false;  // destroyed during a pass, freed after it
    zoSocket* socket = nullptr;
    zoServer* server = nullptr;
};
extern NetworkSocketSlot g_NetSlots[kNetSlotCount];

// Raising the networking event (other, sub-kind 68) on the instances that
// handle it. The runner fills this in at start-up; the default does nothing.
// async selects the recursion-guarded perform (data events).
struct NetworkEventHooks {
    void (*raise)(int32_t sub, bool async) = nullptr;
};
extern NetworkEventHooks g_NetworkEventHooks;
constexpr int32_t kNetworkEventSubKind = 68;

void Network_Init();  // empties the slots and registers the built-ins
void Network_Shutdown();
void Network_Poll();
void Network_ProcessServers();
int32_t Network_AllocSlot();
void Network_DestroySlot(int32_t index);
int32_t Network_FreeSlotOfSocket(zoSocket* socket);
int32_t Network_FindSlotOfSocket(const zoSocket* socket);
// The slot's socket, or a server slot's listening socket; null when the
// index is out of range or the slot is free or dead.
zoSocket* Network_SlotSocket(int32_t index);

void Network_ConnectEvent(int32_t serverId, int32_t clientSlot, uint32_t port, uint32_t otherPort, const char* ip,
                          bool connected);
void Network_ConnectResultEvent(int32_t slot, bool succeeded);
void Network_DataEvent(int32_t slot, int32_t bufferId, int32_t size);

// A read pass: while one is open, destroying a slot only marks it; closing
// the outermost pass frees what was marked.
void Network_BeginPass();
void Network_EndPass();
int32_t Network_PassDepth();
struct NetworkPassScope {
    NetworkPassScope() { Network_BeginPass(); }
    ~NetworkPassScope() { Network_EndPass(); }
    NetworkPassScope(const NetworkPassScope&) = delete;
    NetworkPassScope& operator=(const NetworkPassScope&) = delete;
};
