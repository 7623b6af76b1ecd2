// Messages moved in batches: runs parsed from one read, runs queued under one lock,
// and Tick delivering a run while keeping the rest queued in order.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/MagnificentReceivePipe.h"
#include "net/MagnificentSendPipe.h"

namespace Kestrune::testing {
namespace {

constexpr int kMaxMessageSize = 102400;

std::vector<Bytes> MixedMessages() {
    std::vector<Bytes> messages;
    for (int i = 0; i < 600; ++i) {
        messages.push_back(BodyMessage(static_cast<std::size_t>(i % 5), static_cast<std::uint8_t>(i)));
    }
    // Longer than the receive thread's whole buffer, then more small ones behind it.
    messages.push_back(BodyMessage(200 * 1024, 0xab));
    messages.push_back(BodyMessage(kMaxMessageSize - 24, 0xcd));
    for (int i = 0; i < 300; ++i) messages.push_back(BodyMessage(40, static_cast<std::uint8_t>(i)));
    return messages;
}

struct ChunkCase {
    const char* name;
    std::size_t chunk;
};

class BatchChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(BatchChunks, EveryMessageArrivesWholeAndInOrderAndTickHonoursItsLimit) {
    const std::vector<Bytes> messages = MixedMessages();
    ScriptServer server({{step::Write(Join(messages), GetParam().chunk)}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    const int expected = static_cast<int>(messages.size()) + 1;
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() >= expected; }));
    // A limit below the batch size: exactly that many each time, the rest left in order.
    for (std::size_t delivered = 0; delivered < static_cast<std::size_t>(expected);) {
        client.Tick(7);
        ASSERT_EQ(recorder.items.size(), std::min<std::size_t>(delivered + 7, static_cast<std::size_t>(expected)));
        delivered = recorder.items.size();
    }
    ASSERT_EQ(recorder.items.front().type, EventType::Connected);
    EXPECT_TRUE(recorder.Data() == messages);
}

INSTANTIATE_TEST_SUITE_P(Framing, BatchChunks,
                         ::testing::Values(ChunkCase{"OneWrite", 0}, ChunkCase{"OddChunks", 4093},
                                           ChunkCase{"TinyChunks", 23}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, ACheckThatTurnsFalseMidBatchLeavesTheRestQueuedInOrder) {
    std::vector<Bytes> messages;
    for (int i = 0; i < 20; ++i) messages.push_back(BodyMessage(3, static_cast<std::uint8_t>(i)));
    ScriptServer server({{step::Write(Join(messages))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() >= 21; }));
    int allowed = 5;
    EXPECT_EQ(client.Tick(100, [&] { return allowed-- > 0; }), 16);
    ASSERT_EQ(recorder.items.size(), 5u);
    EXPECT_EQ(client.Tick(100), 0);
    EXPECT_TRUE(recorder.Data() == messages);
}

TEST(Batch, AConnectInsideACallbackStopsTheRunOnTheOldQueue) {
    std::vector<Bytes> messages;
    for (int i = 0; i < 4; ++i) messages.push_back(BodyMessage(3, static_cast<std::uint8_t>(i)));
    ScriptServer server({{step::Write(Join(messages)), step::Close()}, Script{}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    bool reconnected = false;
    client.OnDisconnected += [&] {
        if (!reconnected) {
            reconnected = true;
            client.Connect("127.0.0.1", server.port());
        }
    };
    client.Connect("127.0.0.1", server.port());
    auto first = client.state();
    ASSERT_TRUE(WaitUntil([&] { return first->Finished(); }));
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Count(EventType::Connected) == 2; }));
    EXPECT_EQ(recorder.Sequence().substr(0, 6), "CDDDDX");
    EXPECT_EQ(first->receivePipe.TotalCount(), 0) << "the old queue's entries all left it";
    client.Disconnect();
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder, 2));
}

TEST(ReceivePipe, ARunStopsExactlyAtTheLimitAndReturnsTheUnqueuedBuffers) {
    MagnificentReceivePipe pipe(1000);
    pipe.Enqueue(0, EventType::Connected, {}, false);
    std::vector<Bytes> messages;
    for (int i = 0; i < 10; ++i) messages.push_back(BodyMessage(10, static_cast<std::uint8_t>(i)));
    messages.push_back(BodyMessage(2000));
    std::vector<std::span<const std::uint8_t>> views(messages.begin(), messages.end());
    std::size_t queued = 0;
    EXPECT_EQ(pipe.EnqueueData(0, views, 1000, {6, SIZE_MAX}, queued), MagnificentReceivePipe::Reached::Entries);
    EXPECT_EQ(pipe.Count(0), 6);
    EXPECT_EQ(queued, 5u);
    EXPECT_EQ(pipe.TotalCount(), 6);
    EXPECT_EQ(pipe.PoolCount(), 5) << "the pooled buffers of the refused messages go back";

    std::vector<MagnificentReceivePipe::View> peeked;
    ASSERT_EQ(pipe.PeekMany(peeked, 3), 3u);
    EXPECT_EQ(peeked[0].eventType, EventType::Connected);
    EXPECT_EQ(Bytes(peeked[2].data.begin(), peeked[2].data.end()), messages[1]);
    EXPECT_EQ(pipe.TotalCount(), 6) << "peeking removes nothing";
    pipe.DequeueMany(3);
    EXPECT_EQ(pipe.Count(0), 3);
    int id = -1;
    EventType type = EventType::Disconnected;
    std::span<const std::uint8_t> view;
    ASSERT_TRUE(pipe.TryPeek(id, type, view));
    EXPECT_EQ(Bytes(view.begin(), view.end()), messages[2]);
    pipe.DequeueMany(100);
    EXPECT_EQ(pipe.TotalCount(), 0);
    EXPECT_EQ(pipe.Count(0), 0);
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
}

TEST(SendPipe, EnqueueWithinRefusesAtTheLimitAndTellsWhenTheQueueWasEmpty) {
    MagnificentSendPipe pipe(1000);
    const Bytes small = BodyMessage(5);
    const Bytes large = BodyMessage(2000);
    EXPECT_EQ(pipe.EnqueueWithin(small, 3), 0);
    EXPECT_EQ(pipe.EnqueueWithin(large, 3), 1);
    EXPECT_EQ(pipe.EnqueueWithin(small, 3), 2);
    EXPECT_EQ(pipe.EnqueueWithin(small, 3), -1);
    EXPECT_EQ(pipe.Count(), 3);
    ByteBuffer payload;
    std::size_t size = 0;
    ASSERT_TRUE(pipe.DequeueAndSerializeAll(payload, size));
    const Bytes expected = Join({small, large, small});
    ASSERT_EQ(size, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), payload.data()));
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
    EXPECT_EQ(pipe.EnqueueWithin(small, 3), 0) << "empty again after the take";
}

}  // namespace
}  // namespace Kestrune::testing
