// The typed functions behind the network_* built-ins (builtins_network.cpp
// holds the thin wrappers). Sockets and servers are slot indices.
#pragma once
#include <cstdint>
#include <string>

int32_t Network_CreateSocket(int32_t type);
int32_t Network_CreateSocketExt(int32_t type, int32_t port);
int32_t Network_CreateServer(int32_t type, int32_t port, int32_t limit, bool raw);
// With handshake (network_connect) or without (network_connect_raw).
int32_t Network_Connect(int32_t slot, const char* host, int32_t port, bool handshake);
// Sends count bytes from the start of the buffer; -1 for a bad slot, a
// missing buffer or a count outside the buffer.
int32_t Network_SendPacket(int32_t slot, int32_t buffer, int32_t size);
int32_t Network_SendRaw(int32_t slot, int32_t buffer, int32_t size);
int32_t Network_SendBroadcast(int32_t slot, int32_t port, int32_t buffer, int32_t size);
int32_t Network_SendUdp(int32_t slot, const char* host, int32_t port, int32_t buffer, int32_t size);
int32_t Network_SendUdpRawBuffer(int32_t slot, const char* host, int32_t port, int32_t buffer, int32_t size);
// The raw datagram send over bytes (reliable UDP sends through it).
int32_t Network_SendUdpRaw(int32_t slot, const char* host, uint32_t port, const uint8_t* bytes, int32_t size);
std::string Network_Resolve(const char* host);
int32_t Network_SetTimeout(int32_t slot, int32_t read, int32_t write);
int32_t Network_SetConfig(int32_t option, int32_t value);

void InitNetworkFunctions();
