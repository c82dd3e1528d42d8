// The platform half of zoSocket: POSIX sockets, poll for waits, MSG_NOSIGNAL
// on sends, IPv4 name resolution only.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/console.h"
#include "base/timing.h"
#include "data/buffer.h"
#include "net/network_slots.h"
#include "net/socket.h"

// Wraps the POSIX calls for one IPv4 socket, with -1 in m_descriptor meaning that no socket is
// open. A listener goes through Init, a bind, Listen and then Accept, which hands back a bare
// descriptor. Connect either waits for the result itself or leaves m_connecting set; in the second
// case PollConnect must be called repeatedly, and it reports the outcome as an event after driving
// any wanted handshake. Name resolution and connecting share g_NetLayer.lastError, so a later call
// on another socket can replace the code.
NetLayerState g_NetLayer;

// Making a socket object clears the process-wide lastError, so an earlier failure code must be
// read before the next object is built. No descriptor is opened yet.
zoSocket::zoSocket(uint32_t kind) : m_kind(kind) { g_NetLayer.lastError = 0; }

// Close covers m_descriptor only, so the descriptor that Broadcast opens is shut here. The event
// copy is freed too, which is one reason a socket destroyed by its own handler is marked m_dead
// and deleted after the read pass.
zoSocket::~zoSocket() {
    Close();
    if (m_broadcastDescriptor != -1) {
        shutdown(m_broadcastDescriptor, SHUT_RDWR);
        close(m_broadcastDescriptor);
        m_broadcastDescriptor = -1;
    }
    delete m_debugBuffer;
    delete[] m_sendBuffer;
    delete[] m_eventCopy;
}

int32_t zoSocket::Startup() { return 0; }

// Overwrites m_descriptor without closing an old one, so callers test for -1 first.
int32_t zoSocket::CreateSocket() {
    m_descriptor = socket(AF_INET, m_kind == SOCKET_UDP ? SOCK_DGRAM : SOCK_STREAM, 0);
    return m_descriptor;
}

// Returns 0 on success. A descriptor that is already set is kept and only gets the options; one is
// created when the field holds -1.
int32_t zoSocket::Init() {
    if (m_kind != SOCKET_TCP && m_kind != SOCKET_UDP) return -1;
    if (m_descriptor == -1 && CreateSocket() == -1) {
        g_pDebugConsole->Output("Error: Can't create socket\n");
        return -1;
    }
    if (m_kind == SOCKET_TCP) {
        int one = 1;
        int r = setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (r != 0) return r;
        // With the debugger, lingering is on with zero seconds: close then drops unsent data and
        // resets the connection instead of finishing it in the background.
        linger l{m_debugger ? 1 : 0, 0};
        r = setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        if (r != 0) return r;
        // A restarted server can take its port again at once.
        setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    int on = 1;
    // Non-blocking mode lets the per-step polling come back at once when nothing is waiting. A
    // failure is only logged and setup goes on.
    if (ioctl(m_descriptor, FIONBIO, &on) != 0) g_pDebugConsole->Output("Error: Can't put socket into ASYNC mode\n");
    return SetTimeouts(m_readTimeout, m_writeTimeout);
}

// The descriptor must exist already, as Init leaves it. Port 0 lets the system choose a free port.
int32_t zoSocket::BindAny(uint32_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const int r = bind(m_descriptor, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (r != 0)
        g_pDebugConsole->Output("Error: Socket %d Can't bind port %d -- %d\n", m_descriptor, static_cast<int>(port), errno);
    return r;
}

int32_t zoSocket::BindLoopback(uint32_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const int r = bind(m_descriptor, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (r != 0)
        g_pDebugConsole->Output("Error: Socket %d Can't bind port %d -- %d\n", m_descriptor, static_cast<int>(port), errno);
    return r;
}

int32_t zoSocket::Listen(int32_t backlog) {
    const int r = listen(m_descriptor, backlog);
    if (r != 0) g_pDebugConsole->Output("Error: Can't listen to socket\n");
    return r;
}

// Returns a new descriptor that the caller owns, or -1, which on a non-blocking listener also
// means that nobody is waiting. The peer address is dropped here; FetchPeerAddress can ask for it
// later.
int32_t zoSocket::Accept() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    return accept(m_descriptor, reinterpret_cast<sockaddr*>(&peer), &length);
}

// A length of 0 is refused because recv would answer 0 for it, the same answer a stream gives when
// the peer has closed. A result of -1 also covers "nothing to read yet".
int32_t zoSocket::Recv(void* buffer, int32_t length, int32_t flags) {
    if (m_descriptor == -1 || length <= 0) return -1;
    return static_cast<int32_t>(recv(m_descriptor, buffer, static_cast<size_t>(length), flags | m_ioFlags));
}

// The sender's text lies in one static array shared by all sockets and is overwritten by the next
// call, so ReadDatagrams copies it straight away. Either out pointer may be null.
int32_t zoSocket::RecvFrom(void* buffer, int32_t length, int32_t flags, const char** outText, uint32_t* outPort) {
    static char text[64];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    if (m_descriptor == -1 || length <= 0) return -1;
    const ssize_t n = recvfrom(m_descriptor, buffer, static_cast<size_t>(length), flags | m_ioFlags,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    if (outText != nullptr) *outText = text;
    if (outPort != nullptr) *outPort = ntohs(from.sin_port);
    return static_cast<int32_t>(n);
}

// MSG_NOSIGNAL turns a write to a closed peer into an error result; without it SIGPIPE would by
// default end the process. The result is a byte count and can be less than length.
int32_t zoSocket::Send(const void* buffer, int32_t length) {
    if (m_descriptor == -1 || length < 0) return -1;
    return static_cast<int32_t>(send(m_descriptor, buffer, static_cast<size_t>(length), m_ioFlags | MSG_NOSIGNAL));
}

// A complete send answers 0, not a byte count, which is why SendToHost works out the size it
// returns by itself.
int32_t zoSocket::SendTo(const char* host, uint32_t port, const void* buffer, int32_t length) {
    sockaddr_in* a = Resolve(host);
    if (a == nullptr) return g_NetLayer.lastError;
    a->sin_port = htons(static_cast<uint16_t>(port));
    if (m_descriptor == -1) CreateSocket();
    const ssize_t n = sendto(m_descriptor, buffer, static_cast<size_t>(length), m_ioFlags | MSG_NOSIGNAL,
                             reinterpret_cast<sockaddr*>(a), sizeof *a);
    delete a;
    if (n < 0) return NET_SEND_FAILED;
    return n < length ? NET_PARTIAL_SEND : 0;
}

// Uses its own datagram descriptor, opened on first use and kept until destruction, so a stream
// socket can broadcast as well and m_descriptor is left alone.
int32_t zoSocket::Broadcast(uint32_t port, const void* buffer, int32_t length) {
    if (m_broadcastDescriptor == -1) {
        m_broadcastDescriptor = socket(AF_INET, SOCK_DGRAM, 0);
        if (m_broadcastDescriptor == -1) return -1;
        int one = 1;
        if (setsockopt(m_broadcastDescriptor, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0)
            g_pDebugConsole->Output("Error setting SO_BROADCAST\n");
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const ssize_t n = sendto(m_broadcastDescriptor, buffer, static_cast<size_t>(length), MSG_NOSIGNAL,
                             reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (n < 0) return NET_SEND_FAILED;
    return n < length ? NET_PARTIAL_SEND : 0;
}

bool zoSocket::DatagramWaiting() {
    if (m_descriptor == -1) return false;
    pollfd p{m_descriptor, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// A stream counts all its unread bytes. A result of 0 is ambiguous: nothing waiting, an empty
// datagram, a closed peer or a failed query, so callers that care have to poll as well.
int32_t zoSocket::BytesAvailable() {
    if (m_descriptor == -1) return 0;
    int count = 0;
    if (ioctl(m_descriptor, FIONREAD, &count) != 0) return 0;
    return count;
}

// The values are stored even without a descriptor, because Init applies the stored pair once it
// has one.
int32_t zoSocket::SetTimeouts(int32_t read, int32_t write) {
    m_readTimeout = read;
    m_writeTimeout = write;
    if (m_descriptor == -1) return 0;
    // The values are milliseconds.
    auto tv = [](int32_t ms) {
        // For example, 1500 becomes 1 s and 500000 us. Zero or a negative value leaves the record
        // all zero, which the socket options take as no time limit.
        timeval t{};
        if (ms > 0) {
            t.tv_sec = ms / 1000;
            t.tv_usec = (ms % 1000) * 1000;
        }
        return t;
    };
    timeval r = tv(read), w = tv(write);
    int result = setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r);
    if (result == 0) result = setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &w, sizeof w);
    return result;
}

int32_t zoSocket::SetLingerOff() {
    linger l{0, 0};
    return setsockopt(m_descriptor, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

// Can be called repeatedly. Resetting the field to -1 matters because the system reuses descriptor
// numbers, and a second close could hit an unrelated file or socket.
void zoSocket::Close() {
    if (m_descriptor == -1) return;
    shutdown(m_descriptor, SHUT_RDWR);
    close(m_descriptor);
    m_descriptor = -1;
}

// Tries the text as a dotted address first, so only real names reach getaddrinfo, which can block.
// The port in the record stays 0 for the caller to fill in.
sockaddr_in* zoSocket::Resolve(const char* host) {
    if (host == nullptr) return nullptr;
    if (std::strcmp(host, "localhost") == 0) host = "127.0.0.1";
    auto* a = new sockaddr_in{};
    a->sin_family = AF_INET;
    if (inet_pton(AF_INET, host, &a->sin_addr) == 1) return a;
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the record holds an IPv4 address only
    addrinfo* answers = nullptr;
    const int r = getaddrinfo(host, nullptr, &hints, &answers);
    if (r != 0 || answers == nullptr || answers->ai_addr == nullptr || answers->ai_family != AF_INET) {
        // Keeps a failed lookup from being stored as 0: a code of -2 is stored as 2, and a lookup
        // that succeeds without a usable answer as 1.
        g_NetLayer.lastError = r < 0 ? -r : (r > 0 ? r : 1);  // the resolver's code, positive
        if (answers != nullptr) freeaddrinfo(answers);
        delete a;
        return nullptr;
    }
    a->sin_addr = reinterpret_cast<sockaddr_in*>(answers->ai_addr)->sin_addr;
    freeaddrinfo(answers);
    return a;
}

char* zoSocket::ResolveToText(const char* host) {
    sockaddr_in* a = Resolve(host);
    if (a == nullptr) return nullptr;
    char* text = new char[64];
    inet_ntop(AF_INET, &a->sin_addr, text, 64);
    delete a;
    return text;
}

namespace socket_layer_detail {
// A non-blocking connect that fails also makes the descriptor writable, so poll alone cannot tell
// success from refusal; this error code can.
int PendingError(int descriptor) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}
}  // namespace socket_layer_detail

int32_t zoSocket::Connect(const char* host, uint32_t port) {
    using namespace socket_layer_detail;
    m_port = port;
    sockaddr_in* a = Resolve(host);
    if (a == nullptr) return g_NetLayer.lastError;
    a->sin_port = htons(static_cast<uint16_t>(port));
    inet_ntop(AF_INET, &a->sin_addr, m_address, sizeof m_address);
    if (m_descriptor == -1) m_descriptor = socket(AF_INET, SOCK_STREAM, 0);
    // The descriptor is made non-blocking for the attempt so that connect returns at once and the
    // wait below can be limited by poll. The old flags are kept to be put back after a successful
    // wait.
    const int oldFlags = fcntl(m_descriptor, F_GETFL, 0);
    fcntl(m_descriptor, F_SETFL, oldFlags | O_NONBLOCK);
    g_NetLayer.lastError = 0;
    // EINPROGRESS is the normal answer of a non-blocking connect and means the attempt is still
    // running.
    if (connect(m_descriptor, reinterpret_cast<sockaddr*>(a), sizeof *a) == -1 && errno != EINPROGRESS) {
        g_pDebugConsole->Output("socket error connecting %d\n", errno);
        Close();
        delete a;
        g_NetLayer.lastError = -1;
        return -1;
    }
    delete a;
    // Here 0 means only that the attempt has started. The descriptor stays non-blocking and
    // PollConnect finds the result.
    if (g_NetLayer.nonBlockingConnect) {
        m_connecting = true;
        m_connectStart = Timing_Time();
        return 0;
    }
    pollfd p{m_descriptor, POLLOUT, 0};
    const int ready = poll(&p, 1, g_NetLayer.connectTimeoutMs);
    if (ready == 0) {
        g_pDebugConsole->Output("Socket timeout connecting\n");
        Close();
        g_NetLayer.lastError = NET_CONNECT_TIMEOUT;
    } else if (ready < 0) {
        g_pDebugConsole->Output("Socket error selecting %d\n", errno);
        Close();
        g_NetLayer.lastError = NET_CONNECT_WAIT_FAILED;
    } else if (PendingError(m_descriptor) != 0) {
        // Refused or unreachable: report it now rather than as a success.
        g_pDebugConsole->Output("socket error connecting %d\n", PendingError(m_descriptor));
        Close();
        g_NetLayer.lastError = -1;
    } else {
        fcntl(m_descriptor, F_SETFL, oldFlags);
    }
    return g_NetLayer.lastError;
}

// Meant to be called again and again. With a handshake wanted, the success event is held back
// until the handshake ends, so scripts never see a connection that is merely open.
void zoSocket::PollConnect() {
    using namespace socket_layer_detail;
    // Timing_Time counts microseconds, so the default of 50000 ms becomes 50000000.
    const int64_t limit = static_cast<int64_t>(g_NetLayer.connectTimeoutMs) * 1000;
    if (m_connecting) {
        pollfd p{m_descriptor, POLLOUT, 0};
        const int ready = m_descriptor == -1 ? -1 : poll(&p, 1, 0);
        if (ready == 1 && PendingError(m_descriptor) != 0) {
            // A refused connect fails at once, not after the whole time-out.
            m_connecting = false;
            m_connectStart = 0;
            Close();
            Network_ConnectResultEvent(m_slot, false);
            return;
        }
        if (ready != 1) {
            if (Timing_Time() - m_connectStart > limit) {
                m_connecting = false;
                m_connectStart = 0;
                Close();
                Network_ConnectResultEvent(m_slot, false);
            }
        } else {
            m_connecting = false;
            m_connectStart = 0;
            // The handshake block further down runs in this same call, so its first step is not
            // delayed.
            if (m_handshakeWanted) {
                m_handshakeState = 0;
                m_handshaking = true;
            } else {
                Network_ConnectResultEvent(m_slot, true);
            }
        }
    }
    if (m_handshaking && !m_dead) {
        const int32_t step = HandshakeStep();
        // Step 2 is success, 0 is failure and 1 means call again. The flag is cleared before the
        // event because the handler may act on this socket.
        if (step == 2 || step == 0) {
            m_handshaking = false;
            Network_ConnectResultEvent(m_slot, step == 2);
        }
    }
}
