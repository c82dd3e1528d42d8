// The message half of zoSocket: framed sends, stream and datagram reading,
// delivery as data events, and the client side of the connect handshake.
#include <poll.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/console.h"
#include "base/timing.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "net/network_slots.h"
#include "net/reliable_udp.h"
#include "net/server.h"
#include "net/socket.h"

namespace socket_messages_detail {

// Moves messages between a socket and the script's data events, and runs the client side of the
// login exchange. Stream bytes go through m_reader, which calls DeliverTo for a message; that
// passes it to the owning server or to DeliverData. Datagrams skip the stream assembly and go to
// DeliverData directly or by way of Rely_Receive. Reading and the handshake share the one receive
// buffer, so a call that fills it replaces what the last one left. Event handlers may destroy the
// socket in the middle of a pass, which is why m_dead is tested between messages.
constexpr int64_t kHandshakeWaitUs = 5000000;

struct SocketSource : NetByteSource {
    explicit SocketSource(zoSocket* s) : socket(s) {}
    // Reporting 0 for a dead socket makes it look drained, so the reader asks for nothing more
    // once a handler has destroyed it.
    int32_t Available() override { return socket->m_dead ? 0 : socket->BytesAvailable(); }
    int32_t Receive(uint8_t* into, int32_t max) override { return socket->Recv(into, max, 0); }
    zoSocket* socket;
};

// Carries both pointers through the reader's untyped context argument. It lives on the stack of
// ReadPackets, so it is valid only during that read; server is null for a socket that belongs to
// no server.
struct DeliverContext {
    zoSocket* socket;
    zoServer* server;
};

// The answer tells the reader whether to go on: false once the socket is gone, as decided by the
// server or by m_dead after the event.
bool DeliverTo(void* context, const uint8_t* bytes, int32_t n) {
    auto* c = static_cast<DeliverContext*>(context);
    if (c->server != nullptr) return c->server->HandlePacket(c->socket, bytes, n);
    c->socket->DeliverData(n, bytes);
    return !c->socket->m_dead;
}

// The old contents are not carried over: the block is freed before the new one is made. Callers
// must fill it afresh and hold no pointer into it across the call. It never shrinks.
void Grow(uint8_t** block, int32_t* capacity, int32_t needed) {
    if (*capacity >= needed) return;
    delete[] *block;
    *block = new uint8_t[static_cast<size_t>(needed)];
    *capacity = needed;
}

}  // namespace socket_messages_detail

// A full row needs 12 characters for the offset, 48 for the hex, a tab and 32 for the characters,
// 93 in all, so 160 is enough. Bytes other than letters and digits show as a dot.
void zoSocket_HexDump(const uint8_t* bytes, int32_t n) {
    char line[160];
    for (int32_t row = 0; row < n; row += 16) {
        int at = std::snprintf(line, sizeof line, "%08x :: ", row);
        const int32_t end = std::min(n, row + 16);
        for (int32_t i = row; i < end; ++i) at += std::snprintf(line + at, sizeof line - at, " %02x", bytes[i]);
        at += std::snprintf(line + at, sizeof line - at, "\t");
        for (int32_t i = row; i < end; ++i)
            at += std::snprintf(line + at, sizeof line - at, " %c", std::isalnum(bytes[i]) ? bytes[i] : '.');
        g_pDebugConsole->Output("%s\n", line);
    }
}

void zoSocket::AllocateReceiveBuffer(int32_t size) { m_reader.Allocate(size); }

int32_t zoSocket::SendPacket(const void* bytes, int32_t n) {
    using namespace socket_messages_detail;
    if (n < 0) return -1;
    if (g_NetLayer.hexDump) {
        g_pDebugConsole->Output("WRI : ");
        zoSocket_HexDump(static_cast<const uint8_t*>(bytes), n);
    }
    // Header and payload are joined in one block so that they leave in a single Send. The 12 bytes
    // are three words: magic, header size and payload length. A payload of 100 bytes makes 112 to
    // send, and the result counts the header too.
    Grow(&m_sendBuffer, &m_sendCapacity, n + 12);
    Net_WriteU32(m_sendBuffer, kNetPacketMagic);
    Net_WriteU32(m_sendBuffer + 4, kNetPacketHeaderSize);
    Net_WriteU32(m_sendBuffer + 8, static_cast<uint32_t>(n));
    if (n > 0) std::memcpy(m_sendBuffer + 12, bytes, static_cast<size_t>(n));
    return Send(m_sendBuffer, n + 12);
}

// Uses the same send buffer as SendPacket. Without framing the bytes go out as they are, which
// suits receivers that do not know the header. For 100 bytes the result is 112 when framed and 100
// when not.
int32_t zoSocket::SendToHost(const char* host, uint32_t port, const void* bytes, int32_t n, bool framed) {
    using namespace socket_messages_detail;
    if (n < 0) return -1;
    const int32_t offset = framed ? 12 : 0;
    Grow(&m_sendBuffer, &m_sendCapacity, n + offset);
    if (framed) {
        Net_WriteU32(m_sendBuffer, kNetPacketMagic);
        Net_WriteU32(m_sendBuffer + 4, kNetPacketHeaderSize);
        Net_WriteU32(m_sendBuffer + 8, static_cast<uint32_t>(n));
    }
    if (n > 0) std::memcpy(m_sendBuffer + offset, bytes, static_cast<size_t>(n));
    const int32_t r = SendTo(host, port, m_sendBuffer, n + offset);
    if (r < 0) return r;
    return n + offset;
}

bool zoSocket::ReadPackets(zoServer* server) {
    using namespace socket_messages_detail;
    SocketSource source(this);
    DeliverContext context{this, server};
    const NetReadResult r = m_reader.Read(source, DeliverTo, &context);
    if (r == NetReadResult::Refused) {
        g_pDebugConsole->Output("Bad packet length from %s, closing\n", m_address);
        // Forgets the half-built message, so its refused length cannot affect later reads.
        m_reader.m_expected = m_reader.m_held = 0;
        // A server's client is not closed here; the false result leaves that to the server, which
        // also keeps the client list.
        if (server == nullptr) Close();
        return false;
    }
    return r == NetReadResult::Read;
}

void zoSocket::ReadDatagrams() {
    if (!m_reader.HasBuffer()) return;
    // Bounded per pass so that a flood cannot hold the step.
    for (int count = 0; count < 1024 && !m_dead; ++count) {
        const int32_t available = BytesAvailable();
        // Growing has to come before RecvFrom, because the system throws away whatever part of a
        // datagram does not fit the buffer.
        if (available > m_reader.Size()) m_reader.GrowTo(static_cast<int64_t>(m_reader.Size()) + 32768);
        // An empty datagram reads as 0 bytes available: it is still taken off
        // the queue below, or it would hide every datagram behind it.
        if (available < 1 && !DatagramWaiting()) break;
        const char* from = nullptr;
        uint32_t fromPort = 0;
        uint8_t* data = m_reader.Data();
        // MSG_DONTWAIT keeps the call from blocking when the datagram seen by the checks above is
        // no longer there; the negative result then ends the pass.
        const int32_t n = RecvFrom(data, m_reader.Size(), MSG_DONTWAIT, &from, &fromPort);
        if (n < 0) break;
        if (n == 0) continue;  // an empty datagram carries nothing to deliver
        // Address and port are stored before delivery, so during the event they name the sender of
        // this datagram. They change with each one received.
        std::snprintf(m_address, sizeof m_address, "%s", from);
        m_port = fromPort;
        if (m_reliable) {
            // The payload pointer lies inside data, so the distance between them is the size of
            // the header in front: a payload starting 8 bytes into a 108-byte datagram delivers
            // 100. Null means there is nothing to hand on.
            const uint8_t* payload = Rely_Receive(m_slot, data, n, m_address, fromPort);
            if (payload != nullptr) DeliverData(n - static_cast<int32_t>(payload - data), payload);
        } else {
            DeliverData(n, data);
        }
    }
}

// Passing null for bytes delivers from the start of the receive buffer.
void zoSocket::DeliverData(int32_t n, const uint8_t* bytes) {
    using namespace socket_messages_detail;
    if (bytes == nullptr) bytes = m_reader.Data();
    if (n < 0) return;
    if (g_NetLayer.hexDump) {
        g_pDebugConsole->Output("RCV : ");
        zoSocket_HexDump(bytes, n);
    }
    // Works on a private copy, so the message no longer depends on the receive buffer. The minimum
    // of 1 gives an empty message a real block as well.
    Grow(&m_eventCopy, &m_eventCapacity, std::max(n, 1));
    if (n > 0) std::memmove(m_eventCopy, bytes, static_cast<size_t>(n));
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    NetPacket_Payload(m_eventCopy, n, &payload, &length);
    // The script buffer lasts only for the event, so a handler that wants the data later has to
    // copy it. If no buffer could be made, the event is still raised.
    const int32_t id = Buffer_Create(length, BUFFER_FIXED, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (buffer != nullptr && length > 0 && buffer->m_pData != nullptr) {
        std::memcpy(buffer->m_pData, payload, static_cast<size_t>(std::min(length, buffer->m_size)));
        buffer->m_usedSize = std::min(length, buffer->m_size);
    }
    Network_DataEvent(m_slot, id, length);
    // The handler may have deleted the buffer itself, and its id may since belong to another one;
    // comparing the pointers avoids freeing that. Nothing after the event touches the socket's
    // fields.
    if (id >= 0 && Buffer_Get(id) == buffer) Buffer_Free(id);
}

// Takes what has already arrived and does not wait, so the result can be short: asking for 16 with
// 10 waiting returns 10. Each call writes from the start of the receive buffer, so a caller
// gathering across calls must save its part first.
int32_t zoSocket::ReadExactly(int32_t count) {
    if (!m_reader.HasBuffer() || count <= 0) return 0;
    m_reader.GrowTo(count);
    int32_t total = 0;
    while (total < count && BytesAvailable() > 0) {
        const int32_t got = Recv(m_reader.Data() + total, count - total, 0);
        if (got < 1) break;
        total += got;
    }
    return total;
}

// The peer's port goes to m_otherPort and m_port is left as it was. On failure both the address
// and the port keep their old values.
void zoSocket::FetchPeerAddress() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (m_descriptor == -1 || getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return;
    const uint8_t* a = reinterpret_cast<const uint8_t*>(&peer.sin_addr.s_addr);
    std::snprintf(m_address, sizeof m_address, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    m_otherPort = ntohs(peer.sin_port);
}

namespace socket_messages_detail {

// Gathers exactly count bytes at the start of the receive buffer, serving
// the program's own servers while waiting; false on time-out or close.
bool WaitExactly(zoSocket* s, int32_t count, int64_t limitUs) {
    s->m_reader.GrowTo(count);
    const int64_t start = Timing_Time();
    int32_t total = 0;
    while (total < count) {
        // Tested on every round because handlers run by Network_ProcessServers below may close
        // this socket.
        if (s->m_descriptor == -1) return false;
        if (s->BytesAvailable() > 0) {
            const int32_t got = s->Recv(s->m_reader.Data() + total, count - total, 0);
            if (got < 1) return false;
            total += got;
            continue;
        }
        pollfd p{s->m_descriptor, POLLIN, 0};
        // Readable with 0 bytes available usually means the peer has closed. The peek confirms it
        // without consuming anything: if data arrived between the two checks, it returns 1 and the
        // loop goes on.
        if (poll(&p, 1, 0) == 1 && s->BytesAvailable() == 0) {
            uint8_t probe;
            if (recv(s->m_descriptor, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return false;  // closed
        }
        // A program may connect to a server of its own on the same thread. That server can only
        // greet and acknowledge when it is processed, so without this call the wait would run into
        // its time-out.
        Network_ProcessServers();
        if (Timing_Time() - start > limitUs) return false;
        // Sleeps for at most a millisecond, less if data comes, so that the loop does not spin.
        poll(&p, 1, 1);
    }
    return true;
}

// Fills all 16 bytes the caller must provide; the third word states that same size.
void LoginReply(uint8_t* reply) {
    Net_WriteU32(reply, kNetLoginWord1);
    Net_WriteU32(reply + 4, kNetLoginWord2);
    Net_WriteU32(reply + 8, 16);
    Net_WriteU32(reply + 12, 0);
}

// Reads 12 bytes, so the caller must have received that many. As in the login reply, the third
// word is the message's own size.
bool IsAck(const uint8_t* w) {
    return Net_ReadU32(w) == kNetAckWord1 && Net_ReadU32(w + 4) == kNetAckWord2 && Net_ReadU32(w + 8) == 12;
}

}  // namespace socket_messages_detail

// The waiting form needs the greeting, the login reply and the acknowledgement in that order. Each
// of the two waits has its own limit of five seconds, so a silent peer can hold the caller that
// long after connecting. A failed handshake closes the socket and returns -1.
int32_t zoSocket::ConnectWithHandshake(const char* host, uint32_t port) {
    using namespace socket_messages_detail;
    const int32_t r = Connect(host, port);
    if (r != 0) return r;
    if (g_NetLayer.nonBlockingConnect) {
        // Connect has only started the attempt, so nothing can be read yet. PollConnect sees this
        // flag once the connection is open and runs HandshakeStep instead.
        m_handshakeWanted = true;
        return 0;
    }
    if (!m_reader.HasBuffer()) AllocateReceiveBuffer(65536);
    // The size includes the closing zero byte: 18 characters plus 1 make 19.
    const int32_t greetingSize = static_cast<int32_t>(sizeof kNetGreeting);
    if (WaitExactly(this, greetingSize, kHandshakeWaitUs) &&
        std::memcmp(m_reader.Data(), kNetGreeting, sizeof kNetGreeting) == 0) {
        uint8_t reply[16];
        LoginReply(reply);
        Send(reply, 16);
        if (WaitExactly(this, 12, kHandshakeWaitUs) && IsAck(m_reader.Data())) {
            g_pDebugConsole->Output("Socket Connected.\n");
            return 0;
        }
    }
    Close();
    return -1;
}

// Does at most one stage per call and returns without waiting: 1 asks for another call, 2 is
// success, and 0 is failure with the socket closed. m_handshakeState goes from 0 to 1 to 3. The
// limit is the connect time-out, not the five seconds of the waiting form.
int32_t zoSocket::HandshakeStep() {
    using namespace socket_messages_detail;
    const int64_t limit = static_cast<int64_t>(g_NetLayer.connectTimeoutMs) * 1000;
    const int32_t greetingSize = static_cast<int32_t>(sizeof kNetGreeting);
    if (!m_reader.HasBuffer()) AllocateReceiveBuffer(65536);
    switch (m_handshakeState) {
        case 0:
            m_handshakeStart = Timing_Time();
            g_pDebugConsole->Output("handshake start %lld\n", static_cast<long long>(m_handshakeStart));
            m_handshakeState = 1;
            return 1;
        case 1: {
            const int64_t now = Timing_Time();
            const bool expired = now - m_handshakeStart > limit;
            const int32_t a = BytesAvailable();
            g_pDebugConsole->Output("handshake wait1 peek %d\n", a);
            if (a == 0 && expired) {
                g_pDebugConsole->Output("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(m_handshakeStart),
                                        static_cast<long long>(now));
                Close();
                return 0;
            }
            // An incomplete greeting is left unread in the system's queue, so the count keeps
            // growing from call to call. With 10 of 19 bytes there, the step answers 1 until the
            // limit has passed, then falls through to the close below.
            if (a < greetingSize && !expired) {
                g_pDebugConsole->Output("handshake wait1 %d < %d\n", a, greetingSize);
                return 1;
            }
            if (a == greetingSize) {
                const int32_t got = Recv(m_reader.Data(), greetingSize, 0);
                g_pDebugConsole->Output("handshake wait1 read %d\n", got);
                if (got == greetingSize && std::memcmp(m_reader.Data(), kNetGreeting, sizeof kNetGreeting) == 0) {
                    uint8_t reply[16];
                    LoginReply(reply);
                    Send(reply, 16);
                    // The clock starts again, so the acknowledgement gets a full time-out of its
                    // own.
                    m_handshakeStart = Timing_Time();
                    m_handshakeState = 3;
                    return 1;
                }
            }
            Close();
            return 0;
        }
        case 3: {
            const int32_t a = BytesAvailable();
            g_pDebugConsole->Output("handshake wait2 peek %d\n", a);
            if (a == 0 && Timing_Time() - m_handshakeStart > limit) {
                Close();
                return 0;
            }
            if (a != 12) return 1;
            if (Recv(m_reader.Data(), 12, 0) < 12) {
                Close();
                return 0;
            }
            // Only an acknowledgement that matches in all three words gives 2, which PollConnect
            // turns into the success event.
            if (IsAck(m_reader.Data())) {
                g_pDebugConsole->Output("Socket Connected.\n");
                return 2;
            }
            Close();
            return 0;
        }
        default:
            return 1;
    }
}
