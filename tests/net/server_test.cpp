// An engine server against raw loopback clients of the test's own.
#include <thread>

#include "net_fixture.h"

namespace {

using namespace net_test;

// A non-raw server and a raw client that has completed the handshake.
struct LoggedIn {
    // The fields stay -1 for steps that were not reached, so a failed handshake can be told from
    // slot 0.
    int32_t server = -1;
    int fd = -1;
    int32_t client = -1;
};

// Walks through the login in the order the server expects: accept, greeting, login reply, connect
// event, acknowledgement. Each blocking read comes after a PollUntil, because the server only
// sends while it is being polled on this thread.
LoggedIn ServerWithClient() {
    LoggedIn l;
    l.server = Network_CreateServer(0, 0, 4, false);
    l.fd = RawConnect(SlotPort(l.server));
    PollUntil([] { return SlotsInUse() == 2; });
    EXPECT_EQ(RawRead(l.fd, sizeof kNetGreeting), std::string(kNetGreeting, sizeof kNetGreeting));
    RawWrite(l.fd, Login());
    PollUntil([] { return CountType(1) == 1; });
    EXPECT_EQ(RawRead(l.fd, 12), Ack());
    // The connect event carries the new client's slot. The guard keeps a failed login from reading
    // an empty list.
    if (!g_events.empty()) l.client = g_events.back().socket;
    return l;
}

TEST_F(NetLoopback, ServerGreetsLogsInAndDeliversFramedAndRawData) {
    LoggedIn l = ServerWithClient();
    ASSERT_EQ(CountType(1), 1);
    // A copy and not a reference, since later events may move the vector's elements.
    const Event connect = g_events.back();
    // For a connection, id is the server's slot and socket the client's. For data, further down,
    // id is the client's slot itself.
    EXPECT_EQ(connect.id, l.server);
    EXPECT_EQ(connect.ip, "127.0.0.1");
    EXPECT_GE(connect.socket, 0);
    EXPECT_EQ(connect.otherPort, LocalPort(l.fd));

    RawWrite(l.fd, Frame("hello"));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    // The size counts the payload only, without the 12 header bytes that were sent.
    EXPECT_EQ(g_events.back().size, 5);
    EXPECT_EQ(g_events.back().bytes, "hello");
    EXPECT_EQ(g_events.back().id, l.client);
    EXPECT_EQ(Buffer_Get(g_events.back().buffer), nullptr);  // gone after the handlers

    // Both frames go out in one write and may be read together, yet each must raise an event of
    // its own, in order.
    RawWrite(l.fd, Frame("one") + Frame("two!"));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 3; }));
    EXPECT_EQ(g_events[g_events.size() - 2].bytes, "one");
    EXPECT_EQ(g_events.back().bytes, "two!");

    // Unframed bytes are still accepted after framed ones. They are delivered as they came,
    // without a header to remove.
    RawWrite(l.fd, "raw bytes");
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 4; }));
    EXPECT_EQ(g_events.back().bytes, "raw bytes");

    close(l.fd);
    ASSERT_TRUE(PollUntil([] { return CountType(2) == 1; }));
    EXPECT_EQ(g_events.back().socket, l.client);
    EXPECT_EQ(SlotsInUse(), 1);
}

TEST_F(NetLoopback, LoginReplySplitOverReadsIsGathered) {
    const int32_t server = Network_CreateServer(0, 0, 4, false);
    const int fd = RawConnect(SlotPort(server));
    ASSERT_TRUE(PollUntil([] { return SlotsInUse() == 2; }));
    RawRead(fd, sizeof kNetGreeting);
    // Only 10 of the 16 login bytes are sent, which ends in the middle of the third word. The
    // server must keep them and join them to the last 6, neither refusing the client nor logging
    // it in early.
    RawWrite(fd, Login().substr(0, 10));
    for (int i = 0; i < 20; ++i) {  // let the first bytes be read on their own
        Network_Poll();
        poll(nullptr, 0, 2);
    }
    EXPECT_EQ(CountType(1), 0);
    RawWrite(fd, Login().substr(10));
    EXPECT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    EXPECT_EQ(RawRead(fd, 12), Ack());
    close(fd);
}

TEST_F(NetLoopback, WrongLoginFreesTheClientSlotWithoutEvents) {
    const int32_t server = Network_CreateServer(0, 0, 4, false);
    const int fd = RawConnect(SlotPort(server));
    ASSERT_TRUE(PollUntil([] { return SlotsInUse() == 2; }));
    RawRead(fd, sizeof kNetGreeting);
    // The length is right and only the content is wrong, so the refusal has to come from comparing
    // the words.
    RawWrite(fd, std::string(16, 'x'));
    // The table was empty at the start, so the server took slot 0. The slot and the server's
    // client count must both be given back.
    EXPECT_TRUE(PollUntil([] { return SlotsInUse() == 1 && g_NetSlots[0].server->m_clientCount == 0; }));
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(RawRead(fd, 1), "");  // closed by the server
    close(fd);
}

TEST_F(NetLoopback, ClientBeyondTheLimitReceivesTheFarewell) {
    const int32_t server = Network_CreateServer(0, 0, 2, true);
    int fds[3];
    // All three connects finish in the listen queue before the first poll, so the server meets the
    // third client when two already fill its limit.
    for (int& fd : fds) fd = RawConnect(SlotPort(server));
    const int third = fds[2];
    EXPECT_TRUE(PollUntil([third] {
        char c;
        return recv(third, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    }));
    EXPECT_EQ(CountType(1), 2);  // raw: connected at accept
    EXPECT_EQ(RawRead(fds[2], 6), "LW:BYE");
    for (int fd : fds) close(fd);
}

TEST_F(NetLoopback, HostileLengthsCloseTheConnection) {
    const std::string hostile[] = {U32(kNetPacketMagic) + U32(12) + U32(0xFFFFFFFFu),
                                   U32(kNetDebugMagic) + U32(44) + U32(11)};
    for (const std::string& bytes : hostile) {
        g_events.clear();
        // A raw server starts reading messages at accept, so these headers reach the frame reader
        // and are not taken for a login reply.
        const int32_t server = Network_CreateServer(0, 0, 4, true);
        const int fd = RawConnect(SlotPort(server));
        ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
        RawWrite(fd, bytes);
        // This client was announced with a connect event, so its removal must raise the matching
        // disconnect event, even though the server itself ends the connection.
        EXPECT_TRUE(PollUntil([] { return CountType(2) == 1; }));
        EXPECT_EQ(CountType(3), 0);
        EXPECT_EQ(RawRead(fd, 1), "");
        close(fd);
        Network_Shutdown();
    }
}

TEST_F(NetLoopback, HandlerDestroyingItsOwnSocketAndServer) {
    LoggedIn l = ServerWithClient();
    // The handler is a plain function pointer, which a capturing lambda cannot convert to. Static
    // variables pass the two slots in instead.
    static int32_t s_server, s_client;
    s_server = l.server;
    s_client = l.client;
    g_onEvent = [](const Event& e) {
        if (e.type != 3) return;
        // Runs while the engine is still delivering data from this very socket. First the client
        // slot goes, then the server that accepted it, and the engine must touch neither once the
        // handler returns.
        Network_DestroySlot(s_client);
        Network_DestroySlot(s_server);
    };
    // One write puts the three frames close together, so b and c are likely to be waiting in the
    // buffer when the handler for a destroys the socket.
    RawWrite(l.fd, Frame("a") + Frame("b") + Frame("c"));
    PollUntil([] { return CountType(3) >= 1; });
    // A further pass over the slots shows that nothing of the destroyed pair is still visited.
    Network_Poll();
    EXPECT_EQ(CountType(3), 1);  // the rest went with the socket
    EXPECT_EQ(SlotsInUse(), 0);
    close(l.fd);
}

TEST_F(NetLoopback, EngineClientConnectsToARawServerThread) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    listen(listener, 1);
    const uint16_t port = LocalPort(listener);
    std::string login;
    // The blocking connect below waits for the greeting and the acknowledgement, so the peer has
    // to answer from a thread of its own.
    std::thread peer([listener, &login] {
        const int fd = accept(listener, nullptr, nullptr);
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        send(fd, kNetGreeting, sizeof kNetGreeting, MSG_NOSIGNAL);
        login = RawRead(fd, 16);
        RawWrite(fd, Ack());
        // The frame follows the acknowledgement directly, and both may arrive in one read. Bytes
        // behind the acknowledgement must be kept as data, or "pong" would be lost.
        RawWrite(fd, Frame("pong"));
        RawRead(fd, 1);  // until the engine closes
        close(fd);
    });
    const int32_t s = Network_CreateSocket(0);
    EXPECT_EQ(Network_Connect(s, "localhost", port, true), 0);
    EXPECT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(g_events.back().bytes, "pong");
    EXPECT_EQ(g_events.back().ip, "127.0.0.1");
    // Closing the engine's side ends the peer's last read, so the join does not have to wait for
    // the 2-second time-out.
    Network_DestroySlot(s);
    peer.join();
    close(listener);
    // The peer thread writes this string, so it is compared only after the join.
    EXPECT_EQ(login, Login());
}

TEST_F(NetLoopback, BlockingConnectToOwnServerRaisesItsConnectEventFirst) {
    const int32_t server = Network_CreateServer(0, 0, 4, false);
    const int32_t s = Network_CreateSocket(0);
    // Server and client live on the same thread. The connect can only succeed if the server is
    // served while the call waits, so its connect event has already been raised when the call
    // returns, with no poll in between.
    EXPECT_EQ(Network_Connect(s, "127.0.0.1", SlotPort(server), true), 0);
    EXPECT_EQ(CountType(1), 1);
    const int32_t buffer = Buffer_Create(8, BUFFER_FIXED, 1);
    std::memcpy(Buffer_Get(buffer)->m_pData, "12345678", 8);
    // The result counts the header as well: 12 + 8 = 20.
    EXPECT_EQ(Network_SendPacket(s, buffer, 8), 20);
    EXPECT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(g_events.back().bytes, "12345678");
    Buffer_Free(buffer);
}

TEST_F(NetLoopback, NonBlockingConnectHandshakesDuringTheSteps) {
    const int32_t server = Network_CreateServer(0, 0, 4, false);
    // With option 1 set, connect returns 0 at once and the handshake goes on in later polls. Its
    // outcome comes as an event of type 4. SetUp sets the option back to 0 for the next test.
    Network_SetConfig(1, 1);
    const int32_t s = Network_CreateSocket(0);
    EXPECT_EQ(Network_Connect(s, "127.0.0.1", SlotPort(server), true), 0);
    ASSERT_TRUE(PollUntil([] { return CountType(4) == 1; }));
    EXPECT_EQ(g_events.back().succeeded, 1);
    EXPECT_EQ(g_events.back().socket, s);
    EXPECT_EQ(CountType(1), 1);
}

TEST_F(NetLoopback, ConnectRefusedAnswersAtOnce) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The bind serves only to obtain a port number that was free a moment ago. The socket never
    // listens, and after the close a connect to that port is refused.
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const uint16_t port = LocalPort(listener);
    close(listener);  // nothing listens there now
    const int32_t s = Network_CreateSocket(0);
    EXPECT_EQ(Network_Connect(s, "127.0.0.1", port, false), -1);
    Network_SetConfig(1, 1);
    const int32_t t = Network_CreateSocket(0);
    // The blocking call reports the refusal as -1. In non-blocking mode the same refusal still
    // returns 0, and the failure shows only in the event, with succeeded at 0.
    EXPECT_EQ(Network_Connect(t, "127.0.0.1", port, false), 0);
    ASSERT_TRUE(PollUntil([] { return CountType(4) == 1; }));
    EXPECT_EQ(g_events.back().succeeded, 0);
}

}  // namespace
