// The network_* built-ins: argument reading and results around the typed
// functions of network_builtins.h.
#include "data/buffer.h"
#include "gamedata/command_line.h"
#include "net/socket.h"
#include "net/network_builtins.h"
#include "net/network_slots.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_network_detail {

void F_CreateSocket(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_CreateSocket(ZoGetInt32(a, 0)));
}
void F_CreateSocketExt(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_CreateSocketExt(ZoGetInt32(a, 0), ZoGetInt32(a, 1)));
}
void F_CreateServer(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_CreateServer(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2), false));
}
void F_CreateServerRaw(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_CreateServer(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2), true));
}
void F_Connect(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* a) {
    RValue_SetReal(r, 0);
    if (argc != 3) {
        Error_ShowRuntime("Illegal argument count", false);
        return;
    }
    RValue_SetReal(r, Network_Connect(ZoGetInt32(a, 0), ZoGetString(a, 1), ZoGetInt32(a, 2), true));
}
void F_ConnectRaw(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_Connect(ZoGetInt32(a, 0), ZoGetString(a, 1), ZoGetInt32(a, 2), false));
}
void F_SendPacket(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SendPacket(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2)));
}
void F_SendRaw(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SendRaw(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2)));
}
void F_SendBroadcast(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SendBroadcast(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2), ZoGetInt32(a, 3)));
}
void F_SendUdp(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SendUdp(ZoGetInt32(a, 0), ZoGetString(a, 1), ZoGetInt32(a, 2), ZoGetInt32(a, 3), ZoGetInt32(a, 4)));
}
void F_SendUdpRaw(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SendUdpRawBuffer(ZoGetInt32(a, 0), ZoGetString(a, 1), ZoGetInt32(a, 2), ZoGetInt32(a, 3),
                                               ZoGetInt32(a, 4)));
}
void F_Resolve(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetString(r, Network_Resolve(ZoGetString(a, 0)).c_str());
}
void F_Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Network_DestroySlot(ZoGetInt32(a, 0)); }
void F_SetTimeout(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SetTimeout(ZoGetInt32(a, 0), ZoGetInt32(a, 1), ZoGetInt32(a, 2)));
}
void F_SetConfig(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    RValue_SetReal(r, Network_SetConfig(ZoGetInt32(a, 0), ZoGetInt32(a, 1)));
}

constexpr BuiltinRegistration kRows[] = {
    {"network_create_socket", F_CreateSocket, 1, 1},
    {"network_create_socket_ext", F_CreateSocketExt, 2, 1},
    {"network_create_server", F_CreateServer, 3, 1},
    {"network_create_server_raw", F_CreateServerRaw, 3, 1},
    {"network_connect", F_Connect, 3, 1},
    {"network_connect_raw", F_ConnectRaw, 3, 1},
    {"network_send_packet", F_SendPacket, 3, 1},
    {"network_send_raw", F_SendRaw, 3, 1},
    {"network_send_broadcast", F_SendBroadcast, 4, 1},
    {"network_send_udp", F_SendUdp, 5, 1},
    {"network_send_udp_raw", F_SendUdpRaw, 5, 1},
    {"network_resolve", F_Resolve, 1, 1},
    {"network_destroy", F_Destroy, 1, 1},
    {"network_set_timeout", F_SetTimeout, 3, 1},
    {"network_set_config", F_SetConfig, 2, 1},
};

}  // namespace builtins_network_detail

void InitNetworkFunctions() {
    namespace d = builtins_network_detail;
    Function_AddTable(d::kRows, static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]));
}

void Network_Init() {
    // A relaunch finds the slots of the previous run: close them first.
    Network_Shutdown();
    g_NetLayer.hexDump = g_RunnerSettings.networkDebug;
    InitNetworkFunctions();
}
