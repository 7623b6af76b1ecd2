// Connection life: connecting, failing, ending, and reentrant calls from the callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "NetTestSupport.h"
#include "support/LogCapture.h"

namespace Kestrune::testing {
namespace {

constexpr int kMaxMessageSize = 102400;

TEST(Connection, ARefusedConnectEndsInOneDisconnectedAndNoConnected) {
    testing_support::LogCapture log;
    const int port = UnusedPort();
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_EQ(recorder.Sequence(), "X");
    EXPECT_TRUE(log.Contains("Client Recv: failed to connect to ip=127.0.0.1 port=" + std::to_string(port) +
                             " errorCode=111 reason=Connection refused"));
    EXPECT_FALSE(client.Connecting());
    EXPECT_FALSE(client.Connected());
    // Nothing more arrives later.
    client.Tick(10);
    EXPECT_EQ(recorder.Sequence(), "X");
}

TEST(Connection, AConnectThatNeverCompletesEndsAtItsDeadlineOnTheConnectingThread) {
    testing_support::LogCapture log;
    FullBacklogListener listener;
    Client client(kMaxMessageSize);
    client.SendTimeout = 300;
    Recorder recorder(client);
    client.Connect("127.0.0.1", listener.port());
    EXPECT_TRUE(client.Connecting());
    // No Tick: the connecting thread itself gives up.
    ASSERT_TRUE(WaitUntil([&] { return !client.Connecting(); }));
    EXPECT_TRUE(log.Contains("errorCode=110 reason=Connection timed out"));
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_EQ(recorder.Sequence(), "X");
}

TEST(Connection, TickingThroughTheConnectDeadlineEndsInOneDisconnected) {
    FullBacklogListener listener;
    Client client(kMaxMessageSize);
    client.SendTimeout = 200;
    Recorder recorder(client);
    client.Connect("127.0.0.1", listener.port());
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_FALSE(client.Connecting());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->Finished(); }));
    client.Tick(10);
    EXPECT_EQ(recorder.Sequence(), "X");
}

TEST(Connection, DisconnectWhileConnectingEndsInOneDisconnected) {
    FullBacklogListener listener;
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", listener.port());
    ASSERT_TRUE(client.Connecting());
    client.Disconnect();
    EXPECT_FALSE(client.Connecting());
    EXPECT_EQ(recorder.Sequence(), "") << "the event comes from the connection, through Tick";
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    client.Disconnect();  // now there is none: answered at once
    EXPECT_EQ(recorder.Sequence(), "XX");
}

TEST(Connection, SendBeforeTheConnectCompletesIsRefused) {
    testing_support::LogCapture log;
    FullBacklogListener listener;
    Client client(kMaxMessageSize);
    client.Connect("127.0.0.1", listener.port());
    const Bytes message = BodyMessage(4);
    EXPECT_FALSE(client.Send(message));
    EXPECT_TRUE(log.Contains("Client.Send: not connected!"));
    EXPECT_EQ(client.state()->sendPipe.Count(), 0);
}

TEST(Connection, ConnectWhileConnectedWarnsAndLeavesTheConnectionAlone) {
    testing_support::LogCapture log;
    ScriptServer server({Script{}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Count(EventType::Connected) == 1; }));
    const auto before = client.state();
    client.Connect("127.0.0.1", server.port());
    EXPECT_TRUE(log.Contains(
        "Kestrune Client can not create connection because an existing connection is connecting or connected"));
    EXPECT_EQ(client.state(), before);
    EXPECT_TRUE(client.Connected());
}

TEST(Connection, DisconnectFromTheMainThreadWakesBothThreads) {
    ScriptServer server({Script{}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Connected(); }));
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_EQ(recorder.Sequence(), "CX");
    ASSERT_TRUE(WaitUntil([&] { return client.state()->Finished(); }));
    EXPECT_TRUE(WaitUntil([&] { return server.finished(); })) << "the server saw the connection end";
}

TEST(Connection, DisconnectWithNoConnectionAnswersAtOnce) {
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Disconnect();
    EXPECT_EQ(recorder.Sequence(), "X");
}

TEST(Connection, DisconnectAfterThePeerClosedWaitsForTheQueuedEvent) {
    ScriptServer server({{step::Write(BodyMessage(3)), step::Close()}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() == 3; }));
    client.Disconnect();
    EXPECT_EQ(recorder.Sequence(), "") << "the connection's own Disconnected is still queued";
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_EQ(recorder.Sequence(), "CDX");
}

TEST(Connection, ReconnectingFromTheDisconnectedCallbackStartsAFreshConnection) {
    const Bytes first = BodyMessage(10, 1);
    const Bytes second = BodyMessage(20, 2);
    ScriptServer server({{step::Write(first), step::Close()}, {step::Write(second)}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    int reconnects = 0;
    client.OnDisconnected += [&] {
        if (reconnects++ == 0) client.Connect("127.0.0.1", server.port());
    };
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Count(EventType::Data) == 2; }));
    EXPECT_EQ(recorder.Sequence(), "CDXCD");
    EXPECT_EQ(recorder.Data(), (std::vector<Bytes>{first, second}));
    client.Disconnect();
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder, 2));
    client.Tick(10);
    EXPECT_EQ(recorder.Sequence(), "CDXCDX");
    EXPECT_EQ(server.accepted(), 2);
}

TEST(Connection, DisconnectFromTheDataCallbackStillDeliversWhatWasQueued) {
    const std::vector<Bytes> messages = {BodyMessage(1, 1), BodyMessage(2, 2), BodyMessage(3, 3)};
    ScriptServer server({{step::Write(Join(messages))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.OnData += [&](std::span<const std::uint8_t>) { client.Disconnect(); };
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() == 4; }));
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    client.Tick(10);
    EXPECT_EQ(recorder.Sequence(), "CDDDX");
}

TEST(Connection, ACallbackErrorIsLoggedAndTheEventStillLeavesTheQueue) {
    testing_support::LogCapture log;
    ScriptServer server({{step::Write(Join({BodyMessage(1, 1), BodyMessage(2, 2)}))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    bool thrown = false;
    client.OnData += [&](std::span<const std::uint8_t>) {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("boom");
        }
    };
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Count(EventType::Data) == 2; }));
    EXPECT_EQ(log.Count("lua process net message exception: boom"), 1u);
    EXPECT_EQ(recorder.Sequence(), "CDD");
}

TEST(Connection, TickDeliversAtMostItsLimitAndAnswersWhatIsLeft) {
    ScriptServer server({{step::Write(Join({BodyMessage(1, 1), BodyMessage(2, 2)}))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    EXPECT_EQ(client.Tick(1), 0) << "no state yet";
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() == 3; }));

    EXPECT_EQ(client.Tick(1), 2);
    EXPECT_EQ(recorder.Sequence(), "C");
    EXPECT_EQ(client.Tick(5, [] { return false; }), 2) << "a predicate that answers false stops delivery";
    EXPECT_EQ(recorder.Sequence(), "C");
    int allowed = 1;
    EXPECT_EQ(client.Tick(5, [&] { return allowed-- > 0; }), 1);
    EXPECT_EQ(recorder.Sequence(), "CD");
}

TEST(Connection, DestroyingTheClientJoinsItsThreads) {
    ScriptServer server({Script{}});
    FullBacklogListener listener;
    {
        Client connected(kMaxMessageSize);
        connected.Connect("127.0.0.1", server.port());
        ASSERT_TRUE(WaitUntil([&] { return connected.Connected(); }));
        ASSERT_TRUE(connected.Send(BodyMessage(8)));
    }
    {
        Client connecting(kMaxMessageSize);
        connecting.Connect("127.0.0.1", listener.port());
        ASSERT_TRUE(connecting.Connecting());
    }
    EXPECT_TRUE(WaitUntil([&] { return server.finished(); }));
}

TEST(Connection, APeerResetDuringSendsEndsTheConnectionWithoutASignal) {
    ScriptServer server({{step::Delay(50), step::Reset()}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Connected(); }));
    const Bytes message = BodyMessage(4000);
    // Keep writing into the reset connection: a write must fail, never raise SIGPIPE.
    ASSERT_TRUE(PumpUntil(client, [&] {
        if (client.Connected()) client.Send(message);
        return recorder.Count(EventType::Disconnected) == 1;
    }));
    EXPECT_EQ(recorder.Sequence(), "CX");
}

}  // namespace
}  // namespace Kestrune::testing
