// The two pipes: what they hold, their limits, and sends reaching the server in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "NetTestSupport.h"
#include "net/MagnificentReceivePipe.h"
#include "net/MagnificentSendPipe.h"
#include "net/RingQueue.h"
#include "support/LogCapture.h"

namespace Kestrune::testing {
namespace {

constexpr int kMaxMessageSize = 102400;

TEST(Queue, ThousandSendsArriveByteForByteInOrder) {
    std::vector<Bytes> messages;
    for (int i = 0; i < 1000; ++i) {
        messages.push_back(BodyMessage(static_cast<std::size_t>(i * 37 % 2000), static_cast<std::uint8_t>(i)));
    }
    const Bytes expected = Join(messages);
    ScriptServer server({{step::Read(expected.size())}});
    Client client(kMaxMessageSize);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Connected(); }));
    for (const Bytes& m : messages) ASSERT_TRUE(client.Send(m));
    ASSERT_TRUE(WaitUntil([&] { return server.ReceivedSize() >= expected.size(); }));
    EXPECT_TRUE(server.Received() == expected);
}

TEST(Queue, TheSendLimitRefusesTheNextMessageAndClosesTheConnection) {
    testing_support::LogCapture log;
    // A small receive window and a server that never reads.
    ScriptServer server({{}}, ServerOptions{8, 4096});
    Client client(kMaxMessageSize);
    client.SendTimeout = 60000;
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Connected(); }));
    // The socket buffers fill, the send thread blocks in its write, and the pipe grows.
    const Bytes small = BodyMessage(8);
    auto& pipe = client.state()->sendPipe;
    int before = 0;
    for (int sends = 0;; ++sends) {
        ASSERT_LT(sends, 2000000) << "the send thread never blocked";
        before = pipe.Count();
        if (!client.Send(small)) break;
    }
    // The pipe only grows by these sends, so the refused one met exactly the limit.
    EXPECT_EQ(before, 10000);
    EXPECT_LT(pipe.QueuedBytes(), 10000u * 1024u) << "small messages hold small buffers";
    EXPECT_TRUE(log.Contains(
        "Client.Send: sendPipe reached limit of 10000. This can happen if we call send faster than the network can "
        "process messages. Disconnecting to avoid ever growing memory & latency."));
    EXPECT_FALSE(client.Connected());
    ASSERT_TRUE(PumpUntilDisconnected(client, recorder));
    EXPECT_EQ(recorder.Sequence(), "CX");
}

TEST(Queue, TheReceiveLimitEndsTheConnectionWhileTickIsNeverCalled) {
    testing_support::LogCapture log;
    std::vector<Bytes> messages;
    for (int i = 0; i < 12000; ++i) messages.push_back(BodyMessage(8, static_cast<std::uint8_t>(i)));
    ScriptServer server({{step::Write(Join(messages))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    auto& pipe = client.state()->receivePipe;
    // Connected plus 9,999 messages reach the limit; Disconnected follows.
    ASSERT_TRUE(WaitUntil([&] { return client.state()->Finished(); }));
    EXPECT_EQ(pipe.TotalCount(), 10001);
    EXPECT_LT(pipe.QueuedBytes(), 10000u * 1024u) << "small messages hold small buffers";
    EXPECT_TRUE(log.Contains(
        "receivePipe reached limit of 10000 for connectionId 0. This can happen if network messages come in way "
        "faster than we manage to process them. Disconnecting this connection for load balancing."));

    EXPECT_EQ(client.Tick(100000), 0);
    ASSERT_EQ(recorder.items.size(), 10001u);
    EXPECT_EQ(recorder.Count(EventType::Data), 9999);
    EXPECT_EQ(recorder.items.front().type, EventType::Connected);
    EXPECT_EQ(recorder.items.back().type, EventType::Disconnected);
    EXPECT_EQ(recorder.items[9999].bytes, messages[9998]);
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
    EXPECT_LE(pipe.PoolCount(), static_cast<int>(BufferPool::kIdleBytesPerClass / BufferPool::kSmallestClass))
        << "the idle pool is bounded";
}

struct ByteBudgetCase {
    const char* name;
    std::size_t bodySize;
    int messages;
    std::size_t budget;
};

class ReceiveByteBudget : public ::testing::TestWithParam<ByteBudgetCase> {};

TEST_P(ReceiveByteBudget, EndsTheConnectionWhileTickIsNeverCalled) {
    const ByteBudgetCase& c = GetParam();
    testing_support::LogCapture log;
    std::vector<Bytes> messages;
    for (int i = 0; i < c.messages; ++i) messages.push_back(BodyMessage(c.bodySize, static_cast<std::uint8_t>(i)));
    ScriptServer server({{step::Write(Join(messages))}});  // then holds the connection open
    Client client(kMaxMessageSize);
    client.ReceiveQueueByteLimit = c.budget;
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    auto& pipe = client.state()->receivePipe;
    ASSERT_TRUE(WaitUntil([&] { return client.state()->Finished(); })) << "the budget ends the connection";
    EXPECT_GE(pipe.QueuedBytes(), c.budget);
    EXPECT_LT(pipe.QueuedBytes(), c.budget + 2 * (24 + c.bodySize)) << "at most one message past the budget";
    EXPECT_TRUE(log.Contains("receivePipe reached limit of " + std::to_string(c.budget) +
                             " bytes for connectionId 0. This can happen if network messages come in way faster "
                             "than we manage to process them. Disconnecting this connection for load balancing."));

    client.Tick(INT_MAX);
    const auto data = recorder.Data();
    ASSERT_LT(data.size(), messages.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), messages.begin())) << "a whole prefix, in order";
    EXPECT_EQ(recorder.items.front().type, EventType::Connected);
    EXPECT_EQ(recorder.items.back().type, EventType::Disconnected);
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Queue, ReceiveByteBudget,
    ::testing::Values(ByteBudgetCase{"LongMessagesInTheirOwnArrays", 1024 * 1024, 24, 8 * 1024 * 1024},
                      ByteBudgetCase{"PooledMessagesOfTheMaximumSize", kMaxMessageSize - 24, 80, 2 * 1024 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceivePipe, CountsEntriesPerConnectionAndPeeksWithoutRemoving) {
    MagnificentReceivePipe pipe(1000);
    const Bytes data = BodyMessage(10);
    pipe.Enqueue(0, EventType::Connected, {}, false);
    pipe.Enqueue(7, EventType::Data, data, true);
    EXPECT_EQ(pipe.Count(0), 1);
    EXPECT_EQ(pipe.Count(7), 1);
    EXPECT_EQ(pipe.Count(3), 0);
    EXPECT_EQ(pipe.TotalCount(), 2);

    int id = -1;
    EventType type = EventType::Data;
    std::span<const std::uint8_t> view;
    ASSERT_TRUE(pipe.TryPeek(id, type, view));
    EXPECT_EQ(type, EventType::Connected);
    ASSERT_TRUE(pipe.TryDequeue());
    ASSERT_TRUE(pipe.TryPeek(id, type, view));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(Bytes(view.begin(), view.end()), data);
    ASSERT_TRUE(pipe.TryDequeue());
    EXPECT_EQ(pipe.Count(7), 0);
    EXPECT_EQ(pipe.PoolCount(), 1);

    EXPECT_FALSE(pipe.TryPeek(id, type, view));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(type, EventType::Disconnected);
    EXPECT_TRUE(view.empty());
    EXPECT_FALSE(pipe.TryDequeue());
}

TEST(ReceivePipe, ClearReturnsPooledBuffersAndEmptiesTheCounts) {
    MagnificentReceivePipe pipe(1000);
    for (int i = 0; i < 5; ++i) pipe.Enqueue(0, EventType::Data, BodyMessage(10), true);
    pipe.Enqueue(0, EventType::Data, BodyMessage(2000), false);
    pipe.Clear();
    EXPECT_EQ(pipe.TotalCount(), 0);
    EXPECT_EQ(pipe.Count(0), 0);
    EXPECT_EQ(pipe.PoolCount(), 5) << "pooled buffers go back, the oversized one does not";
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
}

TEST(ReceivePipe, ASlabIsFilledAgainOnlyOnceEveryEntryInItLeftTheQueue) {
    MagnificentReceivePipe pipe(1000);
    constexpr std::size_t kCapacity = 4096;
    MagnificentReceivePipe::Slab* slab = pipe.TakeSlab(kCapacity);
    const Bytes a = BodyMessage(10, 1), b = BodyMessage(20, 2);
    std::copy(a.begin(), a.end(), slab->data());
    std::copy(b.begin(), b.end(), slab->data() + a.size());
    const std::vector<std::span<const std::uint8_t>> views = {{slab->data(), a.size()},
                                                              {slab->data() + a.size(), b.size()}};
    std::size_t queued = 0;
    EXPECT_EQ(pipe.EnqueueViews(0, *slab, views, {100, SIZE_MAX}, queued), MagnificentReceivePipe::Reached::None);
    EXPECT_EQ(queued, 2u);
    EXPECT_EQ(pipe.QueuedBytes(), kCapacity) << "the slab counts once, whole";

    // Entries still point into it: the holder gets another slab, and the first keeps its bytes.
    MagnificentReceivePipe::Slab* next = pipe.Replace(slab);
    ASSERT_NE(next, slab);
    std::fill(next->data(), next->data() + kCapacity, std::uint8_t{0});
    std::vector<MagnificentReceivePipe::View> peeked;
    ASSERT_EQ(pipe.PeekMany(peeked, 10), 2u);
    EXPECT_EQ(Bytes(peeked[1].data.begin(), peeked[1].data.end()), b);
    pipe.DequeueMany(2);
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
    EXPECT_EQ(pipe.IdleSlabBytes(), kCapacity) << "let go and emptied, the first slab waits for reuse";
    EXPECT_EQ(pipe.TakeSlab(kCapacity), slab) << "and is the next one handed out";

    // Nothing points into the held slab: it is filled again from its start.
    EXPECT_EQ(pipe.Replace(next), next);
    pipe.Drop(next);
    pipe.Drop(slab);
    EXPECT_EQ(pipe.IdleSlabBytes(), 2 * kCapacity);
}

struct ViewRunCase {
    const char* name;
    MagnificentReceivePipe::Limits limits;
    std::size_t queued;
    MagnificentReceivePipe::Reached reached;
};

class ReceiveViewRun : public ::testing::TestWithParam<ViewRunCase> {};

TEST_P(ReceiveViewRun, QueuesWhatOneByOneWouldAndDequeuesMessageByMessage) {
    const ViewRunCase& c = GetParam();
    MagnificentReceivePipe pipe(1000);
    pipe.Enqueue(0, EventType::Connected, {}, false);
    MagnificentReceivePipe::Slab* slab = pipe.TakeSlab(4096);
    std::vector<Bytes> messages;
    std::vector<std::span<const std::uint8_t>> views;
    std::uint8_t* at = slab->data();
    for (int i = 0; i < 5; ++i) {
        messages.push_back(BodyMessage(static_cast<std::size_t>(3 * i), static_cast<std::uint8_t>(i)));
        std::copy(messages.back().begin(), messages.back().end(), at);
        views.emplace_back(at, messages.back().size());
        at += messages.back().size();
    }
    std::size_t queued = 0;
    EXPECT_EQ(pipe.EnqueueViews(0, *slab, views, c.limits, queued), c.reached);
    EXPECT_EQ(queued, c.queued);
    EXPECT_EQ(pipe.TotalCount(), static_cast<int>(1 + c.queued));
    EXPECT_EQ(pipe.Count(0), static_cast<int>(1 + c.queued));

    // Taken apart one message at a time, across the Connected entry and within the run.
    std::vector<MagnificentReceivePipe::View> peeked;
    ASSERT_EQ(pipe.DequeueAndPeek(1, peeked, 2), std::min<std::size_t>(2, c.queued));
    EXPECT_EQ(Bytes(peeked[0].data.begin(), peeked[0].data.end()), messages[0]);
    for (std::size_t i = 0; i < c.queued; ++i) {
        int id = -1;
        EventType type = EventType::Disconnected;
        std::span<const std::uint8_t> data;
        ASSERT_TRUE(pipe.TryPeek(id, type, data));
        EXPECT_EQ(type, EventType::Data);
        EXPECT_EQ(Bytes(data.begin(), data.end()), messages[i]);
        ASSERT_TRUE(pipe.TryDequeue());
        EXPECT_EQ(pipe.Count(0), static_cast<int>(c.queued - i - 1));
    }
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
    pipe.Drop(slab);
}

INSTANTIATE_TEST_SUITE_P(
    ReceivePipe, ReceiveViewRun,
    ::testing::Values(ViewRunCase{"NoLimit", {100, SIZE_MAX}, 5, MagnificentReceivePipe::Reached::None},
                      ViewRunCase{"EntriesMidRun", {4, SIZE_MAX}, 3, MagnificentReceivePipe::Reached::Entries},
                      ViewRunCase{"EntriesAlreadyReached", {1, SIZE_MAX}, 1, MagnificentReceivePipe::Reached::Entries},
                      ViewRunCase{"BytesByTheSlab", {100, 4096}, 1, MagnificentReceivePipe::Reached::Bytes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendPipe, JoinsEveryQueuedMessageInOrderIntoOnePayload) {
    MagnificentSendPipe pipe(1000);
    const std::vector<Bytes> messages = {BodyMessage(0, 1), BodyMessage(976, 2), BodyMessage(977, 3), BodyMessage(3, 4)};
    for (const Bytes& m : messages) pipe.Enqueue(m);
    ByteBuffer payload;
    std::size_t size = 0;
    ASSERT_TRUE(pipe.DequeueAndSerializeAll(payload, size));
    const Bytes expected = Join(messages);
    ASSERT_EQ(size, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), payload.data()));
    EXPECT_EQ(pipe.Count(), 0);
    EXPECT_EQ(pipe.QueuedBytes(), 0u);

    EXPECT_FALSE(pipe.DequeueAndSerializeAll(payload, size));
    EXPECT_EQ(size, 0u);
}

TEST(SendPipe, SteadyTrafficReusesWrittenSegmentsAndHoldsAtMostTwiceThePayload) {
    MagnificentSendPipe pipe(1000);
    const Bytes small = BodyMessage(24);
    std::vector<MagnificentSendPipe::Segment> taken;
    const std::uint8_t* storage = nullptr;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 50; ++i) pipe.Enqueue(small);
        ASSERT_TRUE(pipe.TakeAll(taken));
        ASSERT_EQ(taken.size(), 1u);
        ASSERT_EQ(taken[0].size, 50 * small.size());
        EXPECT_TRUE(std::equal(small.begin(), small.end(), taken[0].buffer.data() + 49 * small.size()));
        if (round == 0) storage = taken[0].buffer.data();
        else EXPECT_EQ(taken[0].buffer.data(), storage) << "the written segment is filled again, nothing new is made";
        pipe.GiveBack(taken);
        EXPECT_TRUE(taken.empty());
    }
    for (int i = 0; i < 10000; ++i) pipe.Enqueue(small);
    EXPECT_LE(pipe.QueuedBytes(), 2 * 10000 * small.size());
    // A message longer than a segment gets one of its own, after the ones before it.
    const Bytes large = BodyMessage(MagnificentSendPipe::kSegmentBytes + 100, 9);
    pipe.Enqueue(large);
    ASSERT_TRUE(pipe.TakeAll(taken));
    EXPECT_EQ(Bytes(taken.back().buffer.data(), taken.back().buffer.data() + taken.back().size), large);
    std::size_t total = 0;
    for (const auto& segment : taken) total += segment.size;
    EXPECT_EQ(total, 10000 * small.size() + large.size());
    EXPECT_EQ(pipe.QueuedBytes(), 0u);
}

TEST(RingQueue, KeepsOrderAcrossWrapsAndGrowthAndLetsALargeArrayGo) {
    RingQueue<std::unique_ptr<int>> ring;
    int next = 0, expected = 0;
    // Pushes outrun pops, so the array grows while its contents wrap around its end.
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 7; ++i) ring.push_back(std::make_unique<int>(next++));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(*ring.front(), expected++);
            ring.pop_front();
        }
        ASSERT_EQ(*ring[ring.size() - 1], next - 1);
    }
    ring.pop_front(5);
    expected += 5;
    EXPECT_EQ(*ring.front(), expected);
    EXPECT_EQ(ring.size(), static_cast<std::size_t>(next - expected));
    ring.pop_front(ring.size() + 10);
    EXPECT_TRUE(ring.empty());
    ring.push_back(std::make_unique<int>(42));
    EXPECT_EQ(*ring.front(), 42) << "usable again after the array was let go";
}

TEST(BufferPool, SizesBuffersByClassUpToTheMaximumExactly) {
    BufferPool pool(102400);
    EXPECT_EQ(pool.Take(1).capacity, 64u);
    EXPECT_EQ(pool.Take(48).capacity, 64u) << "a small message holds little more than itself";
    EXPECT_EQ(pool.Take(257).capacity, 384u);
    EXPECT_EQ(pool.Take(1048).capacity, 1536u);
    EXPECT_EQ(pool.Take(98305).capacity, 102400u);
    EXPECT_EQ(pool.Take(102400).capacity, 102400u);
    const std::size_t bound = std::max(BufferPool::kMinIdlePerClass, BufferPool::kIdleBytesPerClass / 102400);
    for (std::size_t i = 0; i < bound; ++i) pool.Return(pool.Take(102400));
    for (std::size_t i = 0; i < bound; ++i) pool.Return(ByteBuffer::Allocate(102400));
    EXPECT_EQ(pool.Count(), bound);
    pool.Return(ByteBuffer::Allocate(300));
    EXPECT_EQ(pool.Count(), bound) << "a buffer of no class is dropped";
}

TEST(BufferPool, AllClassesTogetherKeepABoundedNumberOfIdleBytes) {
    BufferPool pool(102400);
    // Every class offered a full batch of its own: the shared bound stops what each class would keep.
    for (std::size_t size : {64u, 1536u, 24576u, 65536u, 102400u}) {
        for (int i = 0; i < 4000; ++i) pool.Return(pool.Make(size));
    }
    EXPECT_LE(pool.IdleBytes(), BufferPool::kIdleBytesTotal + 5 * BufferPool::kMinIdlePerClass * 102400);
    EXPECT_GE(pool.IdleBytes(), BufferPool::kIdleBytesTotal - 102400);
}

}  // namespace
}  // namespace Kestrune::testing
