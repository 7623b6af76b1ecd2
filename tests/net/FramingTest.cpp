// How the receive side cuts the byte stream into game messages.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "NetTestSupport.h"
#include "net/ThreadFunctions.h"
#include "support/LogCapture.h"

namespace Kestrune::testing {
namespace {

constexpr int kMaxMessageSize = 102400;

struct Session {
    testing_support::LogCapture log;
    std::unique_ptr<ScriptServer> server;
    std::unique_ptr<Client> client;
    std::unique_ptr<Recorder> recorder;
};

// Serves one script to a fresh client and ticks until the connection has ended.
std::unique_ptr<Session> RunSession(Script script, const std::function<void(Client&)>& configure = {}) {
    auto s = std::make_unique<Session>();
    s->server = std::make_unique<ScriptServer>(std::vector<Script>{std::move(script)});
    s->client = std::make_unique<Client>(kMaxMessageSize);
    if (configure) configure(*s->client);
    s->recorder = std::make_unique<Recorder>(*s->client);
    s->client->Connect("127.0.0.1", s->server->port());
    EXPECT_TRUE(PumpUntilDisconnected(*s->client, *s->recorder));
    return s;
}

struct HeaderCase {
    const char* name;
    std::int32_t first;
    std::int32_t second;
    int maxBodyLength;        // 0 keeps the default ceiling
    std::int64_t bodyLength;  // what the words announce
    bool accepted;
};

const HeaderCase kHeaderCases[] = {
    {"ZeroZero", 0, 0, 0, 0, true},
    {"FiveThree", 5, 3, 0, 8, true},
    {"NegativeWordPositiveSum", -5, 10, 0, 5, true},
    {"MinPlusMinWrapsToZero", INT_MIN, INT_MIN, 0, 0, true},
    {"SumOverflows", INT_MAX, 1, 0, INT_MIN, false},
    {"NegativeWord", -1, 0, 0, -1, false},
    {"NearIntMax", INT_MAX, 0, 0, INT_MAX, false},
    {"AboveDefaultCeiling", 16 * 1024 * 1024, 1, 0, 16 * 1024 * 1024 + 1, false},
    {"AtCustomCeiling", 600, 400, 1000, 1000, true},
    {"AboveCustomCeiling", 600, 401, 1000, 1001, false},
};

class HeaderTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, BodyLengthIsTheWrappedSumOfBothWordsWithinTheCeiling) {
    const HeaderCase& c = GetParam();
    const std::size_t body = c.accepted ? static_cast<std::size_t>(c.bodyLength) : 16;
    const Bytes message = Message(c.first, c.second, body);
    // A refused header is followed by bytes that must never be read as a message; the
    // server keeps the connection open, so only the client can end it.
    Script script{step::Write(message)};
    if (c.accepted) script.push_back(step::ShutdownWrite());

    auto s = RunSession(script, [&](Client& client) {
        if (c.maxBodyLength) client.MaxBodyLength = c.maxBodyLength;
    });

    const std::string attack = "ReadMessageBlocking: possible header attack with a header of: " +
                               std::to_string(c.bodyLength) + " bytes.";
    if (c.accepted) {
        EXPECT_EQ(s->recorder->Sequence(), "CDX");
        ASSERT_EQ(s->recorder->Data().size(), 1u);
        EXPECT_EQ(s->recorder->Data()[0], message);
        EXPECT_FALSE(s->log.Contains("possible header attack"));
    } else {
        EXPECT_EQ(s->recorder->Sequence(), "CX");
        EXPECT_EQ(s->log.Count(attack), 1u) << attack;
    }
    EXPECT_FALSE(s->client->Connected());
}

INSTANTIATE_TEST_SUITE_P(Framing, HeaderTable, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChunkCase {
    const char* name;
    std::function<Script(const Bytes&)> script;
};

const std::vector<Bytes> kThreeMessages = {BodyMessage(0, 1), BodyMessage(5, 2), BodyMessage(300, 3)};

const ChunkCase kChunkCases[] = {
    {"OneByteAtATime", [](const Bytes& all) { return Script{step::Write(all, 1), step::ShutdownWrite()}; }},
    {"AllInOneWrite", [](const Bytes& all) { return Script{step::Write(all), step::ShutdownWrite()}; }},
    {"SplitMidHeader",
     [](const Bytes& all) {
         return Script{step::Write(Bytes(all.begin(), all.begin() + 10)), step::Delay(30),
                       step::Write(Bytes(all.begin() + 10, all.end())), step::ShutdownWrite()};
     }},
    {"SplitMidBodyInOddChunks",
     [](const Bytes& all) {
         return Script{step::Write(Bytes(all.begin(), all.begin() + 60)), step::Delay(20),
                       step::Write(Bytes(all.begin() + 60, all.end()), 13), step::ShutdownWrite()};
     }},
};

class ChunkTable : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkTable, EveryMessageArrivesWholeBetweenConnectedAndDisconnected) {
    auto s = RunSession(GetParam().script(Join(kThreeMessages)));
    EXPECT_EQ(s->recorder->Sequence(), "CDDDX");
    EXPECT_EQ(s->recorder->Data(), kThreeMessages);
}

INSTANTIATE_TEST_SUITE_P(Framing, ChunkTable, ::testing::ValuesIn(kChunkCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    std::size_t bytesBeforeCut;
    bool reset;
    bool headerIncomplete;
};

const CutCase kCutCases[] = {
    {"HalfCloseMidHeader", 10, false, true},
    {"HalfCloseMidBody", 30, false, false},
    {"ResetMidHeader", 10, true, true},
    {"ResetMidBody", 30, true, false},
};

class CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTable, ACutMessageIsNeverDeliveredAndTheConnectionEnds) {
    const CutCase& c = GetParam();
    const Bytes whole = BodyMessage(100);
    Script script{step::Write(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.bytesBeforeCut))),
                  step::Delay(20), c.reset ? step::Reset() : step::ShutdownWrite()};
    auto s = RunSession(script);
    EXPECT_EQ(s->recorder->Sequence(), "CX");
    EXPECT_EQ(s->log.Count("ThreadFunctions - receivePipe.Enqueue EventType.Disconnected"), 1u);
    if (!c.reset) {
        EXPECT_EQ(s->log.Contains("ReadMessageBlocking: ReadExactly Error"), c.headerIncomplete);
    }
}

INSTANTIATE_TEST_SUITE_P(Framing, CutTable, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

Bytes Head(const Bytes& bytes, std::size_t count) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)); }

struct ScanCase {
    const char* name;
    std::vector<Bytes> whole;  // messages expected back, in order
    Bytes tail;                // what follows them
    std::size_t maxMessages;
    std::size_t nextLength;
    bool refused;
};

const ScanCase kScanCases[] = {
    {"Empty", {}, {}, 100, 0, false},
    {"TwoWholeAndAPartHeader", {BodyMessage(0, 1), BodyMessage(9, 2)}, Bytes(23, 0), 100, 0, false},
    {"APartBodyTellsItsWholeLength", {BodyMessage(3, 1)}, Head(BodyMessage(50), 30), 100, 74, false},
    {"ARefusedHeaderAfterAWholeMessage", {BodyMessage(4, 1)}, Message(INT_MAX, 1, 8), 100, 0, true},
    {"AboveTheCeiling", {}, Message(600, 401, 0), 100, 0, true},
    {"StopsAtMaxMessages", {BodyMessage(1, 1), BodyMessage(2, 2)}, BodyMessage(3, 3), 2, 0, false},
};

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, CutsWholeMessagesOffRawBytes) {
    const ScanCase& c = GetParam();
    const Bytes bytes = Join({Join(c.whole), c.tail});
    std::vector<std::span<const std::uint8_t>> found;
    const auto scan = ThreadFunctions::ScanMessages(bytes, 1000, c.maxMessages, found);
    std::vector<Bytes> copies;
    for (auto view : found) copies.emplace_back(view.begin(), view.end());
    EXPECT_EQ(copies, c.whole);
    EXPECT_EQ(scan.consumed, Join(c.whole).size());
    EXPECT_EQ(scan.nextLength, c.nextLength);
    EXPECT_EQ(scan.refused, c.refused);
}

INSTANTIATE_TEST_SUITE_P(Framing, ScanTable, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Framing, AMessageOfMaxMessageSizeIsPooledAndOneByteMoreIsNot) {
    const Bytes exact = BodyMessage(kMaxMessageSize - 24, 1);
    const Bytes over = BodyMessage(kMaxMessageSize - 24 + 1, 2);
    ScriptServer server({{step::Write(Join({exact, over}))}});
    Client client(kMaxMessageSize);
    Recorder recorder(client);
    client.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(WaitUntil([&] { return client.state()->receivePipe.TotalCount() == 3; }));
    auto& pipe = client.state()->receivePipe;

    EXPECT_EQ(client.Tick(1), 2);  // Connected carries no buffer
    const int idle = pipe.PoolCount();
    EXPECT_EQ(client.Tick(1), 1);
    EXPECT_EQ(pipe.PoolCount(), idle + 1) << "the message of exactly the maximum size returns a pooled buffer";
    EXPECT_EQ(client.Tick(1), 0);
    EXPECT_EQ(pipe.PoolCount(), idle + 1) << "the longer message travels in its own array";
    EXPECT_EQ(recorder.Data(), (std::vector<Bytes>{exact, over}));
}

}  // namespace
}  // namespace Kestrune::testing
