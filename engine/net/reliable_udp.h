// Reliable UDP: datagrams behind a 12-byte header (checksum, type, sequence
// number), kept and resent until the receiver acknowledges them; received
// ones are checked, duplicates dropped, and acknowledged at a fixed pace.
// Peer records (one per remote endpoint and socket) are capped in number and
// expire when a peer has been silent for a while, so a flood of senders
// cannot grow memory without bound. An acknowledgement only clears records
// sent to the endpoint it came from, and each peer remembers which of the
// last kRelyReplayWindow sequence numbers it has delivered, so a packet
// replayed after many newer ones is still dropped (older numbers than the
// window are dropped too).
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t kRelyUnreliable = 0, kRelyData = 1, kRelyAck = 2;
constexpr int32_t kRelyRingSize = 255;
constexpr size_t kRelyMaxPeers = 256;
constexpr size_t kRelyMaxPending = 4096;
constexpr double kRelyPeerExpirySeconds = 60.0;
constexpr uint32_t kRelyReplayWindow = 65536;  // numbers below the highest one remembered per peer

// Payload bytes sent, or -4.
int32_t Rely_SendReliable(int32_t slot, const char* host, uint32_t port, const uint8_t* bytes, int32_t size);
// The payload's start within the datagram, or null (dropped, an ack, a duplicate).
const uint8_t* Rely_Receive(int32_t slot, const uint8_t* bytes, int32_t length, const char* sender, uint32_t port);
bool Rely_TrackReceived(int32_t slot, const char* sender, uint32_t port, uint32_t sequence);
void Rely_Poll();
void Rely_SetOption(const char* name, const char* value);
// Empties both lists and restarts the sequence numbers at 1 (shutdown, tests).
void Rely_Reset();

// The checksum of a packet: CRC register over bytes 4 to the end.
uint32_t Rely_Checksum(const uint8_t* packet, int32_t length);
size_t Rely_PeerCount();
size_t Rely_PendingCount();
// Whether a sent record with that sequence number still awaits its acknowledgement.
bool Rely_IsPending(uint32_t sequence);
