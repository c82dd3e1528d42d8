// The server pass: accepting, greeting, logging in and reading clients.
#include "net/server.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "base/timing.h"
#include "data/buffer.h"
#include "net/debug_link.h"
#include "net/network_slots.h"
#include "net/socket.h"

// Runs one listening socket and the clients accepted through it. Start opens the listener and puts
// it first in m_clients, and each Process call then polls without waiting: stream servers accept
// and read clients, datagram servers drain the listener. On a server that isn't raw, a new client
// stays in the login state until HandlePacket has its full reply, and the connect event is raised
// only then. Clients with a slot are freed through the slot table, those without one through
// m_discarded. Handlers may destroy clients or the server during a pass, so the loops test m_dead
// and HasClient again.
zoServer::zoServer(bool raw) : m_receive(65536), m_raw(raw) {
    if (!g_NetLayer.socketsStarted) {
        zoSocket::Startup();
        g_NetLayer.socketsStarted = true;
    }
}

// Accepted clients still in m_clients are not deleted here, since their slots own them; just the
// discarded ones and the listener belong to the server.
zoServer::~zoServer() {
    for (zoSocket* s : m_discarded) delete s;
    delete m_listening;
}

// Returns 0 on success, -1 for an unsupported kind or a socket that can't be opened, or else the
// result of the failed bind or listen. After a failure m_listening is null, which makes Process do
// nothing.
int32_t zoServer::Start(uint32_t kind, uint32_t port, int32_t clientLimit, bool debugger) {
    m_kind = kind;
    m_clientLimit = clientLimit;
    if (kind == SOCKET_BLUETOOTH || kind > SOCKET_UDP4) return -1;
    m_listening = new zoSocket(kind);
    m_listening->m_debugger = debugger;
    m_listening->Init();
    if (m_listening->m_descriptor == -1) {
        g_pDebugConsole->Output("Error: Can't open main server socket\n");
        delete m_listening;
        m_listening = nullptr;
        return -1;
    }
    // The debugger link is reachable from this machine only.
    int32_t r = debugger ? m_listening->BindLoopback(port) : m_listening->BindAny(port);
    if (r != 0) {
        g_pDebugConsole->Output("cannot bind port ");
        delete m_listening;
        m_listening = nullptr;
        return r;
    }
    if (kind == SOCKET_TCP || kind == SOCKET_TCP3) {
        r = m_listening->Listen(5);
        if (r != 0) {
            g_pDebugConsole->Output("cannot listen on selected port");
            delete m_listening;
            m_listening = nullptr;
            return r;
        }
    } else {
        m_listening->m_debugBuffer = new Buffer_Standard(static_cast<int32_t>(m_bufferSize), BUFFER_GROW, 1);
    }
    m_listening->m_port = port;
    // The listener sits in the client list so that one poll covers it along with the clients. It
    // is not part of m_clientCount.
    m_clients.assign(1, m_listening);
    return 0;
}

// Call it after Start, as the listener must exist to get its slot, and before the first Process,
// because connect events carry m_id.
void zoServer::SetId(int32_t slot) {
    m_id = slot;
    if (m_listening != nullptr) m_listening->m_slot = slot;
}

bool zoServer::HasClient(const zoSocket* socket) const {
    return std::find(m_clients.begin(), m_clients.end(), socket) != m_clients.end();
}

bool zoServer::RemoveClient(zoSocket* socket) {
    auto at = std::find(m_clients.begin(), m_clients.end(), socket);
    // The listener is refused because m_clientCount never included it and the server needs it
    // until destruction.
    if (at == m_clients.end() || socket == m_listening) return false;
    m_clients.erase(at);
    --m_clientCount;
    return true;
}

void zoServer::Process() {
    if (m_listening == nullptr || m_dead) return;
    if (m_kind == SOCKET_TCP || m_kind == SOCKET_TCP3)
        ProcessStream();
    else
        ProcessDatagram();
}

// A client that has no slot (a debugger client) or whose slot is gone: closed
// now, freed when the pass is over.
void zoServer::Discard(zoSocket* client) {
    client->Close();
    client->m_dead = true;
    // A client may be discarded twice in one pass; a second entry would delete it twice.
    if (std::find(m_discarded.begin(), m_discarded.end(), client) == m_discarded.end()) m_discarded.push_back(client);
}

void zoServer::Accept() {
    const int32_t fd = m_listening->Accept();
    if (fd < 0) return;
    // The socket object is made before the limits are checked, because a refusal also sends its
    // farewell through it.
    auto* client = new zoSocket(m_kind);
    client->m_descriptor = fd;
    client->AllocateReceiveBuffer(4096);
    auto refuse = [client]() {
        client->FetchPeerAddress();
        g_pDebugConsole->Output("Client Refused: %s\n", client->m_address);
        if (client->Send(kNetFarewell, 6) < 6) g_pDebugConsole->Output("send error");
        client->Close();
        delete client;
    };
    // With a limit of 2, the third client is refused while m_clientCount is 2. The table size is
    // compared with the whole list, in which the listener takes one place.
    if (m_clientCount >= m_clientLimit || static_cast<int32_t>(m_clients.size()) >= kNetClientTableSize) {
        refuse();
        return;
    }
    int32_t slot = -1;
    // Debugger clients take no slot and keep -1, so scripts have no id for them.
    if (m_listening->m_debugger) {
        client->m_debugger = true;
    } else {
        slot = Network_AllocSlot();
        if (slot < 0) {
            refuse();
            return;
        }
        g_NetSlots[slot].serversClient = true;
        g_NetSlots[slot].socket = client;
    }
    ++m_clientCount;
    m_clients.push_back(client);
    client->FetchPeerAddress();
    g_pDebugConsole->Output("Client(%d) Connected: %s\n", slot, client->m_address);
    client->m_port = m_listening->m_port;
    client->m_slot = slot;
    client->m_acceptTime = Timing_Time();
    if (client->m_debugger)
        client->m_debugBuffer = new Buffer_Standard(static_cast<int32_t>(m_bufferSize), BUFFER_GROW, 1);
    if (!m_raw) {
        client->m_state = SOCKSTATE_LOGIN;
        // The terminating zero is sent too; a shorter send counts as a failure.
        const int32_t size = static_cast<int32_t>(std::strlen(kNetGreeting)) + 1;
        if (client->Send(kNetGreeting, size) != size) {
            g_pDebugConsole->Output("send error");
            // The client is of no further use: free its slot as well.
            RemoveClient(client);
            if (slot >= 0)
                Network_FreeSlotOfSocket(client);
            else
                Discard(client);
        }
        return;
    }
    client->m_state = SOCKSTATE_CONNECTED;
    // Comes last because the handler may destroy the client; nothing touches it afterwards.
    Network_ConnectEvent(m_id, slot, client->m_port, client->m_otherPort, client->m_address, true);
}

void zoServer::Drop(zoSocket* client) {
    g_pDebugConsole->Output("Client(%d) Disconnected: %s\n", client->m_slot, client->m_address);
    // The event's values are copied first, since freeing the slot may delete the client along with
    // its address.
    const uint32_t port = client->m_port, otherPort = client->m_otherPort;
    char address[64];
    std::memcpy(address, client->m_address, sizeof address);
    address[63] = 0;
    const int32_t slot = client->m_slot;
    // Read before the state is overwritten. Just clients that had reached the connected state get
    // a disconnect event, which matches the connect event raised earlier.
    const uint32_t before = client->m_state;
    RemoveClient(client);
    client->Close();
    client->m_state = SOCKSTATE_CLOSED;
    if (client->m_debugger || slot < 0) {
        if (client->m_debugger) Debug_ClientGone(client, before >= SOCKSTATE_CONNECTED);
        Discard(client);
        return;
    }
    Network_FreeSlotOfSocket(client);
    if (before >= SOCKSTATE_CONNECTED) Network_ConnectEvent(m_id, slot, port, otherPort, address, false);
}

void zoServer::ExpireLogins() {
    if (m_raw) return;
    const int64_t now = Timing_Time();
    // Milliseconds become the clock's microseconds: a timeout of 5000 gives 5000000.
    const int64_t limit = static_cast<int64_t>(g_NetLayer.loginTimeoutMs) * 1000;
    // Late clients are gathered first, because RemoveClient erases from m_clients and would upset
    // a loop over it.
    std::vector<zoSocket*> late;
    for (zoSocket* s : m_clients)
        if (s != nullptr && s != m_listening && !s->m_dead && s->m_state == SOCKSTATE_LOGIN && now - s->m_acceptTime > limit)
            late.push_back(s);
    for (zoSocket* s : late) {
        // Like a wrong login: closed without a connect or disconnect event.
        g_pDebugConsole->Output("Client(%d) login timed out: %s\n", s->m_slot, s->m_address);
        RemoveClient(s);
        if (s->m_slot >= 0)
            Network_FreeSlotOfSocket(s);
        else
            Discard(s);
    }
}

void zoServer::ProcessStream() {
    // Opened before any client can be dropped, so that the pointers gathered below stay readable
    // until the end.
    NetworkPassScope pass;
    ExpireLogins();
    // A snapshot in which waits[i] belongs to sockets[i]; accepting and dropping change m_clients
    // while the loop runs.
    std::vector<pollfd> waits;
    std::vector<zoSocket*> sockets;
    for (zoSocket* s : m_clients) {
        if (s == nullptr || s->m_dead || s->m_descriptor == -1) continue;
        waits.push_back(pollfd{s->m_descriptor, POLLIN, 0});
        sockets.push_back(s);
    }
    if (waits.empty() || poll(waits.data(), waits.size(), 0) < 1) return;
    for (size_t i = 0; i < waits.size() && !m_dead; ++i) {
        if ((waits[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        zoSocket* s = sockets[i];
        if (s == m_listening) {
            Accept();
            continue;
        }
        // A handler earlier in this pass may have dropped it.
        if (s->m_dead || !HasClient(s)) continue;
        // A failed read drops the client, unless the read itself already removed it, as a failed
        // login does.
        if (!s->ReadPackets(this) && !s->m_dead && HasClient(s)) Drop(s);
    }
    // Sockets discarded here are freed once no pass can still be using them.
    if (!m_discarded.empty() && Network_PassDepth() == 1) {
        std::vector<zoSocket*> gone;
        gone.swap(m_discarded);
        for (zoSocket* s : gone) delete s;
    }
}

void zoServer::ProcessDatagram() {
    NetworkPassScope pass;
    pollfd wait{m_listening->m_descriptor, POLLIN, 0};
    if (wait.fd == -1 || poll(&wait, 1, 0) < 1) return;
    // Bounded per pass so that a flood cannot hold the step.
    for (int count = 0; count < 1024 && !m_dead; ++count) {
        const int32_t available = m_listening->BytesAvailable();
        if (available > static_cast<int32_t>(m_receive.size())) m_receive.resize(m_receive.size() + 32768);
        // An empty datagram reads as 0 bytes available but must still be
        // taken off the queue, or it hides every datagram behind it.
        if (available < 1 && !m_listening->DatagramWaiting()) break;
        const char* from = nullptr;
        uint32_t fromPort = 0;
        const int32_t n =
            m_listening->RecvFrom(m_receive.data(), static_cast<int32_t>(m_receive.size()), MSG_DONTWAIT, &from, &fromPort);
        if (n < 0) break;
        if (n == 0) continue;  // nothing to deliver
        // The listener takes on each sender's address and port before delivery, and
        // Network_DataEvent reads them from there.
        std::snprintf(m_listening->m_address, sizeof m_listening->m_address, "%s", from);
        m_listening->m_port = m_listening->m_otherPort = fromPort;
        HandlePacket(m_listening, m_receive.data(), n);
    }
}

// Returns false when the socket is gone or must not be used further, true when reading may go on,
// even if the bytes were only stored or ignored.
bool zoServer::HandlePacket(zoSocket* socket, const uint8_t* bytes, int32_t n) {
    if (socket->m_state == SOCKSTATE_LOGIN) {
        // The reply may arrive split over several reads: gather it whole first.
        // A debugger login carries the link's per-run token after the words.
        const int32_t want = socket->m_debugger ? static_cast<int32_t>(kDebugLoginSize) : 16;
        // Never copies past the expected length. For a 16-byte reply arriving as 10 and 6 bytes,
        // the first call holds 10 and returns; the second takes the remaining 6 and goes on to the
        // check.
        const int32_t take = std::min(n, want - socket->m_loginHeld);
        std::memcpy(socket->m_login + socket->m_loginHeld, bytes, static_cast<size_t>(take));
        socket->m_loginHeld += take;
        if (socket->m_loginHeld < want) return true;
        const uint8_t* w = socket->m_login;
        const bool tokenOk = !socket->m_debugger || Debug_CheckLoginToken(w + 16, kDebugTokenLength);
        // The third word must state the reply's full length, so it differs between debugger and
        // ordinary logins.
        if (Net_ReadU32(w) == kNetLoginWord1 && Net_ReadU32(w + 4) == kNetLoginWord2 &&
            Net_ReadU32(w + 8) == static_cast<uint32_t>(want) && tokenOk) {
            uint8_t ack[12];
            Net_WriteU32(ack, kNetAckWord1);
            Net_WriteU32(ack + 4, kNetAckWord2);
            Net_WriteU32(ack + 8, 12);
            socket->Send(ack, 12);
            // The acknowledgement goes out before the connect event, so nothing a handler sends
            // can overtake it.
            socket->m_state = SOCKSTATE_CONNECTED;
            if (!socket->m_debugger)
                Network_ConnectEvent(m_id, socket->m_slot, socket->m_port, socket->m_otherPort, socket->m_address, true);
            else
                Debug_ClientConnected(socket);
            return !socket->m_dead;
        }
        g_pDebugConsole->Output("ERROR: login failed\n");
        // No event is raised, as scripts never heard of this client. Once it is off the list,
        // ProcessStream does not drop it again.
        RemoveClient(socket);
        if (socket->m_slot >= 0)
            Network_FreeSlotOfSocket(socket);
        else
            Discard(socket);
        return false;
    }
    // Stream data outside a live connection is ignored. Datagram servers are exempt, because no
    // step here moves their listener to the connected state.
    if ((socket->m_state == SOCKSTATE_NEW || socket->m_state == SOCKSTATE_CLOSED) && m_kind != SOCKET_UDP &&
        m_kind != SOCKET_UDP4)
        return true;
    // Without the debugger flag, bytes that happen to start with these two words are delivered as
    // ordinary data.
    if (n >= 8 && Net_ReadU32(bytes) == kNetDebugMagic && Net_ReadU32(bytes + 4) == kNetDebugTag && socket->m_debugger) {
        if (socket->m_debugBuffer != nullptr) socket->m_debugBuffer->Seek(0, 0);
        ProcessDebugPacket(socket, bytes, static_cast<uint32_t>(n));
        return !socket->m_dead;
    }
    socket->DeliverData(n, bytes);
    // The handler may have destroyed the socket; the open pass keeps it readable for this test.
    return !socket->m_dead;
}
