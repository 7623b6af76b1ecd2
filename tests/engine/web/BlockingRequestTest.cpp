/*
 * Exercises a request that the caller opens and then reads in a blocking loop, against a local
 * HTTP server. A typical test builds the request, calls Open and pulls the body with Read until it
 * returns zero. Zero can mean the end of the body or a failure, so the outcome is taken from
 * failed, cause or result afterwards. Stalled replies are released when a test ends, before the
 * server is torn down.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "TestServer.h"
#include "engine/web/BlockingRequest.h"

namespace engine::web::testing {
namespace {

struct ReadAll {
    std::string body;
    std::size_t reads = 0;
};

ReadAll Drain(BlockingRequest& get, std::size_t chunk = 8192) {
    ReadAll out;
    std::vector<std::byte> buffer(chunk);
    while (auto n = get.Read(buffer)) {
        out.body.append(reinterpret_cast<const char*>(buffer.data()), n);
        ++out.reads;
        EXPECT_LE(n, chunk);
    }
    return out;
}

BlockingRequest::Options ReadTimeout(long ms) {
    BlockingRequest::Options options;
    options.readTimeoutMs = ms;
    return options;
}

class BlockingRequestTest : public ::testing::Test {
protected:
    TestServer server;
    void TearDown() override { server.ReleaseStalls(); }
};

TEST_F(BlockingRequestTest, ReadsTheBodyInPieces) {
    BlockingRequest get(server.Url("/data/200000"));
    ASSERT_TRUE(get.Open()) << get.error();
    EXPECT_EQ(get.statusCode(), 200);
    EXPECT_EQ(get.contentLength(), 200000);
    auto all = Drain(get, 1000);
    EXPECT_FALSE(get.failed()) << get.error();
    EXPECT_EQ(get.result(), Result::Success);
    EXPECT_EQ(all.body, Pattern(200000));
    // A read yields at most 1000 bytes, so 200000 bytes take at least 200 reads; short reads only
    // raise the count.
    EXPECT_GE(all.reads, 200u);
}

TEST_F(BlockingRequestTest, RangedGet) {
    BlockingRequest::Options options;
    options.headers.Set("Range", "bytes=500-");
    BlockingRequest get(server.Url("/data/1000"), options);
    ASSERT_TRUE(get.Open());
    EXPECT_EQ(get.statusCode(), 206);
    EXPECT_EQ(get.contentLength(), 500);
    EXPECT_EQ(Drain(get).body, Pattern(1000).substr(500));
}

// The opens column separates failures before the body from failures within it. /silent sends no
// headers within 300 ms, so Open itself fails; /stall sends headers and one byte, so Open succeeds
// and the timeout surfaces while draining.
TEST_F(BlockingRequestTest, FailuresAndTheirCauses) {
    struct Case {
        std::string url;
        long readTimeoutMs;
        bool opens;
        TransferError cause;
    };
    const Case cases[] = {
        {server.Url("/missing"), 5000, false, TransferError::HttpStatus},
        {"http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 5000, false, TransferError::Connect},
        {server.Url("/silent"), 300, false, TransferError::Timeout},
        {server.Url("/stall"), 300, true, TransferError::Timeout},
        {server.Url("/truncated"), 5000, true, TransferError::Receive},
        {server.Url("/to-file"), 5000, false, TransferError::Unsupported},
        {"ftp://127.0.0.1/", 5000, false, TransferError::Unsupported},
        {"file:///etc/hostname", 5000, false, TransferError::Unsupported},
    };
    for (const auto& c : cases) {
        BlockingRequest get(c.url, ReadTimeout(c.readTimeoutMs));
        EXPECT_EQ(get.Open(), c.opens) << c.url << ": " << get.error();
        // Runs after a failed Open too, so Read has to return zero there or the loop would not
        // end.
        Drain(get);
        EXPECT_TRUE(get.failed()) << c.url;
        EXPECT_EQ(get.cause(), c.cause) << c.url << ": " << get.error();
        EXPECT_FALSE(get.error().empty());
    }
}

TEST_F(BlockingRequestTest, ErrorStatusKeepsItsCode) {
    BlockingRequest get(server.Url("/missing"));
    EXPECT_FALSE(get.Open());
    EXPECT_EQ(get.statusCode(), 404);
    EXPECT_EQ(get.result(), Result::ProtocolError);
}

TEST_F(BlockingRequestTest, CancelFromAnotherThreadEndsABlockedRead) {
    BlockingRequest get(server.Url("/stall"), ReadTimeout(60000));
    ASSERT_TRUE(get.Open());
    std::array<std::byte, 16> buffer{};
    ASSERT_EQ(get.Read(buffer), 1u);
    std::thread canceller([&] {
        // Gives the main thread time to block in its second Read before the cancel arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        get.Cancel();
    });
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(get.Read(buffer), 0u);
    canceller.join();
    // Ten seconds is below both the 60 s read timeout and the 20 s after which the server ends a
    // stall by itself, so neither can pass for the cancel.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(get.cause(), TransferError::Aborted);
}

}  // namespace
}  // namespace engine::web::testing
