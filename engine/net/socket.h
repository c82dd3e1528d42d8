// zoSocket: one socket of the network built-ins, a server's client or a
// server's listening socket. The platform half (descriptors, options, bind,
// accept, plain and addressed I/O, name resolution, connect with a time-out)
// is in socket_layer.cpp; the message half (framing, reading, delivery, the
// connect handshake) in socket_messages.cpp. IPv4 only.
#pragma once
#include <cstdint>

#include "net/frame_reader.h"

class Buffer_Standard;
class zoServer;

// Socket kinds as scripts pass them.
enum : uint32_t { SOCKET_TCP = 0, SOCKET_UDP = 1, SOCKET_BLUETOOTH = 2, SOCKET_TCP3 = 3, SOCKET_UDP4 = 4 };

// Socket states.
enum : uint32_t { SOCKSTATE_NEW = 0, SOCKSTATE_LOGIN = 1, SOCKSTATE_CONNECTED = 2, SOCKSTATE_CLOSED = 3 };

// Failure codes of the layer.
constexpr int32_t NET_FAIL = -1, NET_SEND_FAILED = -2, NET_PARTIAL_SEND = -3, NET_RELIABLE_FAILED = -4,
                  NET_CONNECT_TIMEOUT = -5, NET_CONNECT_WAIT_FAILED = -6;

// Process-wide settings and state of the layer.
struct NetLayerState {
    bool socketsStarted = false;
    int32_t lastError = 0;
    int32_t connectTimeoutMs = 50000;  // network_set_config option 0
    bool nonBlockingConnect = false;   // option 1
    bool hexDump = false;              // -networkdebug
    // A server's client that has not logged in this long after its accept is
    // dropped, so that peers which never log in cannot hold every slot.
    int32_t loginTimeoutMs = 5000;
};
extern NetLayerState g_NetLayer;

class zoSocket {
public:
    explicit zoSocket(uint32_t kind);
    ~zoSocket();
    zoSocket(const zoSocket&) = delete;
    zoSocket& operator=(const zoSocket&) = delete;

    static int32_t Startup();
    static bool PreferIPv6() { return false; }

    int32_t CreateSocket();
    int32_t Init();
    int32_t BindAny(uint32_t port);
    int32_t BindLoopback(uint32_t port);  // 127.0.0.1 only (the debugger link)
    int32_t Listen(int32_t backlog);
    int32_t Accept();
    int32_t Recv(void* buffer, int32_t length, int32_t flags);
    int32_t RecvFrom(void* buffer, int32_t length, int32_t flags, const char** outText, uint32_t* outPort);
    int32_t Send(const void* buffer, int32_t length);
    int32_t SendTo(const char* host, uint32_t port, const void* buffer, int32_t length);
    int32_t Broadcast(uint32_t port, const void* buffer, int32_t length);
    int32_t BytesAvailable();
    // A datagram is waiting, an empty one included (which BytesAvailable
    // reports as 0 bytes).
    bool DatagramWaiting();
    int32_t SetTimeouts(int32_t read, int32_t write);
    int32_t SetLingerOff();
    void Close();
    int32_t Connect(const char* host, uint32_t port);
    void PollConnect();
    // A new IPv4 address record (caller deletes it), or null.
    static struct sockaddr_in* Resolve(const char* host);
    // A new text (caller frees with delete[]), or null.
    static char* ResolveToText(const char* host);

    // Message level.
    void AllocateReceiveBuffer(int32_t size);
    int32_t SendPacket(const void* bytes, int32_t n);
    int32_t SendToHost(const char* host, uint32_t port, const void* bytes, int32_t n, bool framed);
    // Stream reading: false when the socket was readable but nothing came
    // (the peer closed) or a peer's frame was refused (the connection must go).
    bool ReadPackets(zoServer* server);
    void ReadDatagrams();
    void DeliverData(int32_t n, const uint8_t* bytes);
    int32_t ReadExactly(int32_t count);
    int32_t ConnectWithHandshake(const char* host, uint32_t port);
    int32_t HandshakeStep();
    void FetchPeerAddress();

    int32_t m_descriptor = -1;
    int32_t m_broadcastDescriptor = -1;
    uint32_t m_kind;
    int32_t m_ioFlags = 0;
    uint32_t m_state = SOCKSTATE_NEW;
    bool m_debugger = false;
    bool m_connecting = false;
    bool m_handshakeWanted = false;
    bool m_handshaking = false;
    bool m_reliable = false;
    bool m_dead = false;  // destroyed by a handler during a read pass; freed after it
    uint32_t m_handshakeState = 0;
    int64_t m_handshakeStart = 0;
    int64_t m_connectStart = 0;
    int64_t m_acceptTime = 0;  // a server's client: when it was accepted
    Buffer_Standard* m_debugBuffer = nullptr;
    NetFrameReader m_reader;  // receive buffer and stream message assembly
    uint8_t* m_sendBuffer = nullptr;
    int32_t m_sendCapacity = 0;
    uint8_t* m_eventCopy = nullptr;
    int32_t m_eventCapacity = 0;
    int32_t m_slot = -1;
    char m_address[64] = {};
    uint32_t m_port = 0;
    uint32_t m_otherPort = 0;
    uint8_t m_login[48] = {};  // a login reply gathered across reads (a debugger login carries a token)
    int32_t m_loginHeld = 0;
    int32_t m_readTimeout = 120;
    int32_t m_writeTimeout = 120;
};

// Handshake words shared by the engine's clients and servers.
inline constexpr char kNetGreeting[] = "LW:Atelier-Connect";  // sent with its zero byte
constexpr uint32_t kNetLoginWord1 = 0xCAFEBABEu, kNetLoginWord2 = 0xDEADB00Bu;
constexpr uint32_t kNetAckWord1 = 0xDEAFBEADu, kNetAckWord2 = 0xF00DBEEBu;
// The farewell a refused client receives (6 bytes, no terminator).
inline constexpr char kNetFarewell[] = "LW:BYE";

// Writes the bytes as rows of hex and characters to the debug console.
void zoSocket_HexDump(const uint8_t* bytes, int32_t n);
