// zoServer: a listening socket and the clients it accepted, polled once per
// step without blocking. Stream servers greet each client and wait for its
// login reply (unless raw); datagram servers deliver what their socket
// receives. Clients beyond the limit get the farewell and are closed.
#pragma once
#include <cstdint>
#include <vector>

class zoSocket;

constexpr int32_t kNetServerMaxClients = 1014;
constexpr int32_t kNetClientTableSize = 1024;

class zoServer {
public:
    explicit zoServer(bool raw);
    ~zoServer();  // destroys the listening socket; clients are left to their slots
    zoServer(const zoServer&) = delete;
    zoServer& operator=(const zoServer&) = delete;

    int32_t Start(uint32_t kind, uint32_t port, int32_t clientLimit, bool debugger);
    void SetId(int32_t slot);
    bool RemoveClient(zoSocket* socket);
    bool HasClient(const zoSocket* socket) const;
    void Process();
    void ProcessStream();
    void ProcessDatagram();
    // Answers false when the socket is gone (the reader must stop).
    bool HandlePacket(zoSocket* socket, const uint8_t* bytes, int32_t n);

    zoSocket* m_listening = nullptr;
    std::vector<zoSocket*> m_clients;  // listening socket first; at most 1024
    std::vector<uint8_t> m_receive;
    uint32_t m_bufferSize = 131072;
    int32_t m_id = 0;
    bool m_raw;
    bool m_dead = false;  // its slot was destroyed during a pass
    uint32_t m_kind = 0;
    int32_t m_clientLimit = kNetServerMaxClients;
    int32_t m_clientCount = 0;

    // Drops the clients still waiting to log in after the login time-out.
    void ExpireLogins();

private:
    void Accept();
    void Drop(zoSocket* client);
    void Discard(zoSocket* client);
    std::vector<zoSocket*> m_discarded;  // slotless clients freed after the pass
};
