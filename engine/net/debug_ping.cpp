// The UDP ping: while no IDE is attached, the link announces itself every
// half second to a known IDE address, which must be a loopback address.
#include <arpa/inet.h>

#include <string>

#include "base/console.h"
#include "base/timing.h"
#include "net/debug_link.h"
#include "net/network_builtins.h"
#include "net/network_slots.h"
#include "net/socket.h"

namespace debug_ping_detail {

constexpr int64_t kPingInterval = 500000;  // microseconds
constexpr char kPingText[] = "LWS:Ping";

// The target address and port outlive the socket: destroying the socket resets active and sent but
// leaves the target for the next start.
struct PingState {
    std::string address;  // empty: no target
    uint32_t port = 0;
    int32_t socket = -1;
    bool active = false;
    int64_t last = 0;
    bool sent = false;  // the first ping goes at once
};
PingState g_ping;

bool IsLoopback(const char* address) {
    in_addr a{};
    return inet_pton(AF_INET, address, &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

}  // namespace debug_ping_detail

using namespace debug_ping_detail;

bool DebugLink_SetPingTarget(const char* address, uint32_t port) {
    if (address == nullptr || !IsLoopback(address) || port == 0 || port > 65535) {
        // A refused target also removes the earlier one, so no ping goes to an old address.
        g_ping.address.clear();
        g_ping.port = 0;
        return false;
    }
    g_ping.address = address;
    g_ping.port = port;
    return true;
}

void DebuggerCreateIPSocket() {
    if (g_ping.address.empty()) return;
    g_pReleaseConsole->Output("DebuggerCreateIPSocket\n");
    g_ping.socket = Network_CreateSocket(SOCKET_UDP);
    // If no socket slot was available the ping stays inactive and PingIP does nothing.
    g_ping.active = g_ping.socket >= 0;
}

void DebuggerDestroyIPSocket() {
    // Also called when no ping was ever started, on each login and each DebugLink_Disable, so a
    // missing socket is normal.
    if (g_ping.socket >= 0) {
        g_pReleaseConsole->Output("DebuggerDestroyIPSocket %d\n", static_cast<int>(g_ping.socket));
        Network_DestroySlot(g_ping.socket);
        g_ping.socket = -1;
    }
    g_ping.active = false;
    g_ping.sent = false;
}

bool Debug_PingActive() { return g_ping.active; }

void PingIP() {
    if (!g_ping.active) return;
    const int64_t now = Timing_Time();
    if (g_ping.sent && now - g_ping.last <= kPingInterval) return;
    g_ping.sent = true;
    // The time is noted before sending, so a failed send also waits out the interval instead of
    // being tried again on every frame.
    g_ping.last = now;
    g_pReleaseConsole->Output("PingIP %s Port:%d\n", g_ping.address.c_str(), static_cast<int>(g_ping.port));
    zoSocket* socket = g_ping.socket >= 0 && g_ping.socket < 64 ? Network_SlotSocket(g_ping.socket) : nullptr;
    if (socket == nullptr) return;
    // Sends the 8 characters of the text without its NUL.
    const int32_t sent = socket->SendToHost(g_ping.address.c_str(), g_ping.port, kPingText, 8, true);
    g_pDebugConsole->Output("---sent= %d\n", static_cast<int>(sent));
}
