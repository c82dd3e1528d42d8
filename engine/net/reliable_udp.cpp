// Reliable UDP over the datagram sockets of the slot table.
#include "net/reliable_udp.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <list>
#include <vector>

#include "base/console.h"
#include "base/crc32.h"
#include "base/timing.h"
#include "net/frame_reader.h"
#include "net/network_builtins.h"
#include "net/socket.h"

namespace reliable_udp_detail {

// Numbers outgoing datagrams, keeps a copy of each until it is acknowledged, and filters what
// comes in. Rely_SendReliable and SendAck build a packet, send it and append it to g_pending;
// Rely_Receive checks a datagram, lets Rely_TrackReceived reject duplicates, and then returns the
// payload or clears acknowledged records. Rely_Poll must run regularly, as it sends the
// acknowledgements that are due and resends old records. All slots and peers share one sequence
// counter, so the numbers one peer sees may have gaps.
struct RelyPending {
    uint32_t sequence;
    std::vector<uint8_t> packet;
    std::string host;
    std::string address;  // the destination's dotted address, which its acknowledgement comes from
    uint32_t port;
    int32_t slot;
    int64_t sentTime;
};

// The ring entries from head up to tail are numbers still to be acknowledged; head equal to tail
// means none. Entries behind head stay in place until overwritten and still count in the duplicate
// check.
struct RelyPeer {
    std::string host;
    uint32_t port;
    int32_t slot;
    uint32_t received[kRelyRingSize] = {};
    uint8_t head = 0, tail = 0;
    int64_t lastAck;
    int64_t lastHeard;
    // Numbers received: `highest` and a bit per number of the window below it.
    bool anySeen = false;
    uint32_t highest = 0;
    std::vector<uint64_t> seen = std::vector<uint64_t>(kRelyReplayWindow / 64, 0);
};

// The window is a circular bit set of 1024 words. Number 65600 falls on 65600 % 65536 = 64, which
// is word 1, bit 0, the same bit as number 64, so stale bits must be cleared before the window
// moves over them.
bool SeenBit(const RelyPeer& p, uint32_t n) { return (p.seen[(n % kRelyReplayWindow) / 64] >> (n % 64)) & 1u; }
void SetSeenBit(RelyPeer& p, uint32_t n) { p.seen[(n % kRelyReplayWindow) / 64] |= uint64_t{1} << (n % 64); }

// Clears the bits of `count` numbers from `first` on (wrapping in the window).
void ClearSeen(RelyPeer& p, uint32_t first, uint32_t count) {
    if (count >= kRelyReplayWindow) {
        std::fill(p.seen.begin(), p.seen.end(), 0);
        return;
    }
    while (count > 0) {
        // Whole words are cleared in one go when aligned; the bits before and after them go one at
        // a time.
        if (first % 64 == 0 && count >= 64) {
            p.seen[(first % kRelyReplayWindow) / 64] = 0;
            first += 64;
            count -= 64;
        } else {
            p.seen[(first % kRelyReplayWindow) / 64] &= ~(uint64_t{1} << (first % 64));
            ++first;
            --count;
        }
    }
}

// A number delivered before, or one too old for the window to tell.
bool AlreadySeen(const RelyPeer& p, uint32_t n) {
    if (!p.anySeen || n > p.highest) return false;
    // Its bit now stands for a newer number, so the bit can't be consulted and the packet counts
    // as seen.
    if (p.highest - n >= kRelyReplayWindow) return true;
    return SeenBit(p, n);
}

// Moving the top clears the skipped numbers too, so they can still arrive late. With highest at 10
// and n at 13, bits 11 to 13 are cleared and 13 is set; 11 is then still accepted once.
void MarkSeen(RelyPeer& p, uint32_t n) {
    if (!p.anySeen) {
        std::fill(p.seen.begin(), p.seen.end(), 0);
        p.anySeen = true;
        p.highest = n;
    } else if (n > p.highest) {
        ClearSeen(p, p.highest + 1, n - p.highest);
        p.highest = n;
    }
    SetSeenBit(p, n);
}

// The dotted address a host text resolves to (the text itself when it does not).
std::string AddressOf(const char* host) {
    if (host == nullptr) return std::string();
    char* text = zoSocket::ResolveToText(host);
    std::string address = text != nullptr ? text : host;
    // The resolved text is an array owned by this function, so it is copied and then freed.
    delete[] text;
    return address;
}

std::list<RelyPending> g_pending;
std::list<RelyPeer> g_peers;
uint32_t g_sequence = 1;
float g_resendTime = 3.0f, g_ackSendTime = 1.0f;

// Times are in microseconds, the result in seconds.
float Age(int64_t from, int64_t now) { return static_cast<float>(now - from) * 0.000001f; }

// Counts the unacknowledged entries across the wrap: head 250 and tail 3 give 255 - 250 + 3 = 8,
// namely entries 250 to 254 and 0 to 2.
int32_t Pending(const RelyPeer& p) { return p.tail < p.head ? 255 - p.head + p.tail : p.tail - p.head; }

std::vector<uint8_t> MakePacket(uint32_t type, uint32_t sequence, const uint8_t* body, int32_t size) {
    std::vector<uint8_t> packet(static_cast<size_t>(size) + 12);
    Net_WriteU32(packet.data() + 4, type);
    Net_WriteU32(packet.data() + 8, sequence);
    for (int32_t i = 0; i < size; ++i) packet[12 + i] = body[i];
    // Written last, because the checksum covers the type, the number and the body but not its own
    // four bytes.
    Net_WriteU32(packet.data(), Rely_Checksum(packet.data(), static_cast<int32_t>(packet.size())));
    return packet;
}

void AddPending(uint32_t sequence, std::vector<uint8_t> packet, const char* host, uint32_t port, int32_t slot) {
    // At the cap the oldest record gives way and will not be resent again.
    if (g_pending.size() >= kRelyMaxPending) g_pending.pop_front();
    g_pending.push_back(
        RelyPending{sequence, std::move(packet), host != nullptr ? host : "", AddressOf(host), port, slot, Timing_Time()});
}

// Packs each waiting number as four bytes, so 3 numbers make a 24-byte packet. The acknowledgement
// has a sequence number of its own and is kept for resending like data. Moving head to tail
// empties the ring whatever the send returned; the pending record covers a lost packet.
int32_t SendAck(RelyPeer& p) {
    std::vector<uint8_t> list;
    for (uint8_t i = p.head; i != p.tail; i = static_cast<uint8_t>((i + 1) % kRelyRingSize)) {
        uint8_t w[4];
        Net_WriteU32(w, p.received[i]);
        list.insert(list.end(), w, w + 4);
    }
    const uint32_t sequence = g_sequence++;
    std::vector<uint8_t> packet = MakePacket(kRelyAck, sequence, list.data(), static_cast<int32_t>(list.size()));
    const int32_t r = Network_SendUdpRaw(p.slot, p.host.c_str(), p.port, packet.data(), static_cast<int32_t>(packet.size()));
    AddPending(sequence, std::move(packet), p.host.c_str(), p.port, p.slot);
    p.head = p.tail;
    p.lastAck = Timing_Time();
    return r;
}

RelyPeer* FindPeer(int32_t slot, const char* sender, uint32_t port) {
    for (RelyPeer& p : g_peers)
        if (p.port == port && p.slot == slot && p.host == sender) return &p;
    return nullptr;
}

void ExpirePeers(int64_t now) {
    for (auto it = g_peers.begin(); it != g_peers.end();) {
        // A peer that still has numbers to acknowledge is kept, however long it has been silent.
        if (Age(it->lastHeard, now) > kRelyPeerExpirySeconds && Pending(*it) == 0)
            it = g_peers.erase(it);
        else
            ++it;
    }
}

}  // namespace reliable_udp_detail

uint32_t Rely_Checksum(const uint8_t* packet, int32_t length) { return CRC32_Buffer(packet + 4, length - 4); }

int32_t Rely_SendReliable(int32_t slot, const char* host, uint32_t port, const uint8_t* bytes, int32_t size) {
    using namespace reliable_udp_detail;
    if (size < 0) return -4;
    const uint32_t sequence = g_sequence++;
    std::vector<uint8_t> packet = MakePacket(kRelyData, sequence, bytes, size);
    const int32_t r = Network_SendUdpRaw(slot, host, port, packet.data(), static_cast<int32_t>(packet.size()));
    AddPending(sequence, std::move(packet), host, port, slot);
    // Takes the header off the count: 112 bytes sent means 100 bytes of payload. The record was
    // stored whatever the send returned, so Rely_Poll tries again after a failure.
    return r > 12 ? r - 12 : -4;
}

bool Rely_TrackReceived(int32_t slot, const char* sender, uint32_t port, uint32_t sequence) {
    using namespace reliable_udp_detail;
    const int64_t now = Timing_Time();
    RelyPeer* p = FindPeer(slot, sender, port);
    if (p != nullptr && Age(p->lastHeard, now) > kRelyPeerExpirySeconds && Pending(*p) == 0) {
        // Silent long enough to have expired: a restarted sender starts afresh.
        p->anySeen = false;
        std::fill(std::begin(p->received), std::end(p->received), 0u);
    }
    if (p != nullptr) {
        bool seen = AlreadySeen(*p, sequence);
        for (uint32_t s : p->received) seen = seen || s == sequence;
        if (seen) {
            g_pDebugConsole->Output("Already received packet %d from %s:%d\n", static_cast<int>(sequence), sender,
                                    static_cast<int>(port));
            return false;
        }
    } else {
        ExpirePeers(now);
        if (g_peers.size() >= kRelyMaxPeers) g_peers.pop_front();  // the longest-known peer gives way
        g_peers.push_back(RelyPeer{});
        p = &g_peers.back();
        p->host = sender;
        p->port = port;
        p->slot = slot;
        p->lastAck = now;
    }
    // Reached for new numbers only; duplicates return earlier and don't keep a peer from expiring.
    p->lastHeard = now;
    MarkSeen(*p, sequence);
    p->received[p->tail] = sequence;
    p->tail = static_cast<uint8_t>((p->tail + 1) % kRelyRingSize);
    // The ring holds 254 unacknowledged numbers at most: acknowledge now
    // rather than overwrite any of them.
    if (Pending(*p) >= kRelyRingSize - 1) SendAck(*p);
    return true;
}

const uint8_t* Rely_Receive(int32_t slot, const uint8_t* bytes, int32_t length, const char* sender, uint32_t port) {
    using namespace reliable_udp_detail;
    // The checksum and the type take 8 bytes, so anything shorter can't be read further.
    if (length < 8) {
        g_pDebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, static_cast<int>(port));
        return nullptr;
    }
    if (Rely_Checksum(bytes, length) != Net_ReadU32(bytes)) {
        g_pDebugConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender,
                                static_cast<int>(port));
        return nullptr;
    }
    const uint8_t type = bytes[4];
    // Unreliable packets carry no sequence number, so their payload starts at byte 8 and skips the
    // duplicate check.
    if (type == kRelyUnreliable) return bytes + 8;
    if ((type == kRelyData || type == kRelyAck) && length >= 12) {
        // Acknowledgements go through the duplicate check as well, and their numbers get
        // acknowledged in turn.
        if (!Rely_TrackReceived(slot, sender, port, Net_ReadU32(bytes + 8))) return nullptr;
        if (type == kRelyData) return bytes + 12;
        for (int32_t at = 12; at + 4 <= length; at += 4) {
            const uint32_t acked = Net_ReadU32(bytes + at);
            // Only records sent to this very endpoint: an acknowledgement from
            // anyone else cancels nothing.
            for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
                if (it->sequence == acked && it->slot == slot && it->port == port && it->address == sender) {
                    g_pending.erase(it);
                    break;
                }
            }
        }
        return nullptr;
    }
    g_pDebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, static_cast<int>(port));
    return nullptr;
}

void Rely_Poll() {
    using namespace reliable_udp_detail;
    // Acknowledgements are gathered and sent per peer once g_ackSendTime has passed, which saves a
    // packet for each number.
    for (RelyPeer& p : g_peers)
        if (Age(p.lastAck, Timing_Time()) > g_ackSendTime && Pending(p) > 0) SendAck(p);
    const int64_t now = Timing_Time();
    while (!g_pending.empty()) {
        RelyPending& r = g_pending.front();
        // New and resent records both go to the end with the current time, so the front is the
        // oldest; if it isn't due, none behind it is.
        if (!(Age(r.sentTime, now) > g_resendTime)) break;
        const int32_t sent = Network_SendUdpRaw(r.slot, r.host.c_str(), r.port, r.packet.data(),
                                                static_cast<int32_t>(r.packet.size()));
        if (sent >= 0) {
            r.sentTime = now;
            // A resent record moves to the back by relinking its node, without copying the packet.
            // The loop then stops, so one poll resends at most one packet successfully.
            g_pending.splice(g_pending.end(), g_pending, g_pending.begin());
            break;
        }
        // A record whose resend fails is given up, and the next one gets its turn.
        g_pending.pop_front();
    }
}

void Rely_SetOption(const char* name, const char* value) {
    using namespace reliable_udp_detail;
    if (name == nullptr || value == nullptr) return;
    const float v = std::strtof(value, nullptr);
    // A value above the cap is ignored rather than clamped: "45" for resend_time leaves the old
    // setting in force.
    if (strcasecmp(name, "resend_time") == 0 && !(v > 30.0f)) g_resendTime = v;
    if (strcasecmp(name, "ack_send_time") == 0 && !(v > 10.0f)) g_ackSendTime = v;
}

void Rely_Reset() {
    using namespace reliable_udp_detail;
    g_pending.clear();
    g_peers.clear();
    g_sequence = 1;
    g_resendTime = 3.0f;
    g_ackSendTime = 1.0f;
}

size_t Rely_PeerCount() { return reliable_udp_detail::g_peers.size(); }
size_t Rely_PendingCount() { return reliable_udp_detail::g_pending.size(); }

bool Rely_IsPending(uint32_t sequence) {
    for (const auto& r : reliable_udp_detail::g_pending)
        if (r.sequence == sequence) return true;
    return false;
}
