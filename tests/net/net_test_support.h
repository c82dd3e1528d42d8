// Helpers of the network tests: loopback sockets of the test's own, a
// capture of the network events, and bounded waits.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/crc32.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/event_maps.h"
#include "net/network_slots.h"
#include "net/server.h"
#include "net/socket.h"

namespace net_test {

// One network event as the handlers saw it.
struct Event {
    // These defaults describe an event that was never filled in. Capture overwrites the numbers,
    // and a key absent from the map then reads -1000, not -1.
    int type = 0, id = -1, socket = -1, size = -1, buffer = -1, succeeded = -1, port = -1, otherPort = -1;
    std::string ip, bytes;
};

// Shared by all the tests of a program. SetUp clears it, and tests that loop over several cases
// clear it themselves so that counts start from zero.
inline std::vector<Event> g_events;
// Run inside each event, with the map still live (a handler's view).
inline void (*g_onEvent)(const Event&) = nullptr;

// Returns -1000 when the key is absent or its value is not a real number, so a missing entry
// cannot be confused with a genuine -1.
inline double MapReal(CDS_Map* map, const char* key) {
    RValue k{};
    RValue_InitString(&k, key);
    CDS_MapEntry* e = map->Find(&k);
    // The key was only needed for the lookup. The entry found belongs to the map, so it can still
    // be read after this release.
    RValue_Release(&k);
    return e != nullptr && e->m_value.Kind() == VALUE_REAL ? e->m_value.val : -1000;
}

inline std::string MapText(CDS_Map* map, const char* key) {
    RValue k{};
    RValue_InitString(&k, key);
    CDS_MapEntry* e = map->Find(&k);
    RValue_Release(&k);
    const char* t = e != nullptr ? RValue_GetString(&e->m_value) : nullptr;
    return t != nullptr ? t : "";
}

// SetUp installs this as the raise hook, so it runs while the event map is live. It copies what
// the tests need into an Event, because neither the map nor the buffer can be relied on later.
// Without a map nothing is recorded.
inline void Capture(int32_t, bool) {
    CDS_Map* map = DS_GetMap(g_AsyncLoadMap);
    if (map == nullptr) return;
    Event e;
    e.type = static_cast<int>(MapReal(map, "type"));
    e.id = static_cast<int>(MapReal(map, "id"));
    e.socket = static_cast<int>(MapReal(map, "socket"));
    e.size = static_cast<int>(MapReal(map, "size"));
    e.buffer = static_cast<int>(MapReal(map, "buffer"));
    e.succeeded = static_cast<int>(MapReal(map, "succeeded"));
    e.port = static_cast<int>(MapReal(map, "port"));
    e.otherPort = static_cast<int>(MapReal(map, "other_port"));
    e.ip = MapText(map, "ip");
    // The size test also covers events without data, whose missing size reads -1000 and would turn
    // into a huge length when cast.
    if (IBuffer* b = Buffer_Get(e.buffer); b != nullptr && e.size > 0)
        e.bytes.assign(reinterpret_cast<const char*>(b->m_pData), static_cast<size_t>(e.size));
    g_events.push_back(e);
    // The event is stored first, so a handler already finds it in g_events. It receives the local
    // copy, which stays valid even if the handler causes further events and the vector moves its
    // elements.
    if (g_onEvent != nullptr) g_onEvent(e);
}

// Polls the network until pred holds or two seconds have passed.
template <typename Pred>
bool PollUntil(Pred pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        Network_Poll();
        if (pred()) return true;
        // Waits two milliseconds without using the processor, giving other threads and the
        // loopback a chance to move on.
        poll(nullptr, 0, 2);
    }
    // One last look after the deadline, for a condition that came true during the final wait.
    return pred();
}

// As the tests use them, type 1 is a connection, 2 a disconnection, 3 data and 4 the outcome of a
// non-blocking connect.
inline int CountType(int type) {
    int n = 0;
    for (const Event& e : g_events) n += e.type == type;
    return n;
}

// Sockets here are bound to port 0, so the number the system chose has to be asked for. It comes
// in network byte order and is converted.
inline uint16_t LocalPort(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// The slot must be in use, since the socket is dereferenced unchecked. For a server slot this
// gives the listening port.
inline uint16_t SlotPort(int32_t slot) { return LocalPort(Network_SlotSocket(slot)->m_descriptor); }

// A plain blocking TCP client of the test's own, with a receive time-out.
inline int RawConnect(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The kernel completes a loopback connect from the listen queue before the server accepts it.
    // A test can therefore connect and then poll the server on the same thread.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Gathers up to n bytes, however many pieces they arrive in. A close, an error or the time-out
// ends it early, and the result then holds only what came, down to an empty string.
inline std::string RawRead(int fd, size_t n) {
    std::string s(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = recv(fd, s.data() + got, n - got, 0);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    s.resize(got);
    return s;
}

// Without MSG_NOSIGNAL, writing to a connection the engine has closed would raise SIGPIPE and end
// the test program.
inline void RawWrite(int fd, const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

inline std::string U32(uint32_t v) {
    std::string s(4, '\0');
    Net_WriteU32(reinterpret_cast<uint8_t*>(s.data()), v);
    return s;
}

// The header is three 4-byte words: the magic, the header size 12 and the payload length.
// Frame("hello") is thus 17 bytes long.
inline std::string Frame(const std::string& payload) {
    return U32(kNetPacketMagic) + U32(12) + U32(static_cast<uint32_t>(payload.size())) + payload;
}

// Four words, 16 bytes in all, and the third word states that size. The acknowledgement follows
// the same pattern with 12.
inline std::string Login() { return U32(kNetLoginWord1) + U32(kNetLoginWord2) + U32(16) + U32(0); }

inline std::string Ack() { return U32(kNetAckWord1) + U32(kNetAckWord2) + U32(12); }

inline int32_t SlotsInUse() {
    int32_t n = 0;
    for (const NetworkSocketSlot& s : g_NetSlots) n += s.inUse;
    return n;
}

// A plain UDP socket of the test's own on 127.0.0.1, with a receive time-out.
inline int RawUdp() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding at once, to a port the system picks, lets LocalPort name this socket before it has
    // sent anything.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    timeval tv{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

inline void RawSendTo(int fd, uint16_t port, const std::string& bytes) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// A reliable-UDP packet: checksum, type, sequence number, body.
inline std::string RelyPacket(uint32_t type, uint32_t sequence, const std::string& body) {
    std::string p = U32(0) + U32(type) + U32(sequence) + body;
    // The checksum covers all that follows its own field. With a body of "data" the packet is 16
    // bytes and the sum runs over the last 12. The zero word in front is then replaced by the
    // result.
    const uint32_t crc = CRC32_Buffer(p.data() + 4, static_cast<int32_t>(p.size()) - 4);
    return U32(crc) + p.substr(4);
}

}  // namespace net_test
