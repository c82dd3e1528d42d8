// Helpers of the debugger-link tests: request packets, a loopback IDE peer
// on its own thread, and a pump that serves the link meanwhile.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "net/debug_link.h"
#include "net/debug_packet.h"
#include "net/network_step.h"
#include "net/socket.h"

namespace debug_test {

constexpr char kToken[] = "00112233445566778899aabbccddeeff";

inline std::string U32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}
inline std::string U64(uint64_t v) { return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32)); }
inline std::string F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return U32(bits);
}
inline std::string F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return U64(bits);
}
// A string field: length + 1, the text and its NUL.
inline std::string Str(const std::string& text) {
    return U32(static_cast<uint32_t>(text.size() + 1)) + text + std::string(1, '\0');
}
// A real value field.
inline std::string Real(double d) { return U32(0) + F64(d); }
inline std::string Bytes(const DebugWriter& w) { return std::string(w.Data().begin(), w.Data().end()); }
inline uint32_t ReadU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}
inline std::string Hex(const std::string& s) {
    std::string out;
    char b[3];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X", c);
        out += b;
    }
    return out;
}

// A whole request: header with the right length, then the payload.
inline std::string Request(uint32_t command, const std::string& payload = "") {
    return U32(kDebugMagic) + U32(kDebugRequestTag) + U32(static_cast<uint32_t>(16 + payload.size())) + U32(command) +
           payload;
}

// Runs a request through the dispatcher; the reply bytes (empty: none).
inline std::string Handle(const std::string& request) {
    DebugWriter w;
    Debug_HandleRequest(reinterpret_cast<const uint8_t*>(request.data()), static_cast<uint32_t>(request.size()), w);
    return std::string(w.Data().begin(), w.Data().end());
}

// The IDE side: a blocking loopback client with a receive time-out.
struct Peer {
    int fd = -1;
    bool Connect(uint32_t port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval tv{3, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    std::string Read(size_t n) {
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
    void Write(const std::string& s) { send(fd, s.data(), s.size(), MSG_NOSIGNAL); }
    // Greeting, login with the token, acknowledgement.
    bool Login(const char* token) {
        const std::string greeting = Read(std::strlen(kNetGreeting) + 1);
        if (greeting != std::string(kNetGreeting, std::strlen(kNetGreeting) + 1)) return false;
        Write(U32(kNetLoginWord1) + U32(kNetLoginWord2) + U32(static_cast<uint32_t>(kDebugLoginSize)) + U32(0) + token);
        return Read(12) == U32(kNetAckWord1) + U32(kNetAckWord2) + U32(12);
    }
    // One reply: its header, then the rest by the size word.
    std::string Reply() {
        std::string head = Read(8);
        if (head.size() < 8) return head;
        const uint32_t size = ReadU32(head, 4);
        if (size < 8 || size > (1u << 24)) return head;
        return head + Read(size - 8);
    }
    void Close() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    ~Peer() { Close(); }
};

// Runs the peer on its own thread while this thread serves the link with
// `serve` (the main loop's Debug_Update by default), until the peer is done.
inline bool RunPeer(const std::function<void()>& peer, const std::function<void()>& serve = Debug_Update) {
    std::atomic<bool> done{false};
    std::thread t([&] {
        peer();
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
        serve();
        poll(nullptr, 0, 1);
    }
    const bool finished = done;
    t.join();
    return finished;
}

}  // namespace debug_test
