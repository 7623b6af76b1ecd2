// The download queue and the per-file handler against a real server on 127.0.0.1: limits and
// waiting order, failures and their codes, short bodies, cancellation and clearing.
#include <chrono>
#include <optional>
#include <thread>

#include "RemoteTestSupport.h"
#include "engine/content/ContentPaths.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/remote/ArgumentError.h"

namespace {

using namespace Corvane::Addressable;
using startup_testing::ContentServer;

// Hides the wiring of a queued download, so a test names a server path and a target file and reads
// the outcome from a record. The base fixture resets the queue before and after each test.
class RemoteDownloadQueueTest : public startup_testing::RemoteFixture {
protected:
    // Outcome of one request. The result stays empty until the completion runs, and reports counts
    // the completion's calls, which is how a test notices a second report.
    struct Download {
        RemoteModuleDownloadHandlerPtr handler;
        std::optional<DownloadResult> result;
        int reports = 0;
    };

    // Queues the server's path into remoteabs/name.
    std::shared_ptr<Download> Queue(const std::string& path, const std::string& name, std::int64_t listed = -1) {
        // The record owns the handler, so the completion refers back to the record only weakly; a
        // strong pointer could close a cycle and keep both alive. A refusal is reported inside
        // QueueRequest, before handler is assigned, so the completion writes only result and
        // reports.
        auto d = std::make_shared<Download>();
        d->handler = HttpWebRequestQueue::QueueRequest(
            "ui", m_Server.Url(path), RemoteAbs(name),
            [weak = std::weak_ptr<Download>(d)](const DownloadResult& r) {
                if (auto d = weak.lock()) {
                    d->result = r;
                    ++d->reports;
                }
            },
            listed);
        return d;
    }
    // Steps frames until the server holds at least count requests for the path. Completions of
    // other downloads may be delivered during the wait, because frames run.
    bool WaitStalled(const std::string& path, int count = 1) {
        return WaitFor([&] { return m_Server.Stalled(path) >= count; });
    }
};

TEST_F(RemoteDownloadQueueTest, InitChecksItsValues) {
    struct Case {
        int maxRequest, bufferSize, sleepTime, timeOut;
        const char* message;  // null: accepted
        const char* param;
    };
    // The first two rows pin the least time-out at three times the sleep time: 3 x 250 = 750
    // passes, 749 does not. The last row guards that arithmetic: 3 x 2147483647 is 6442450941,
    // which wraps to 2147483645 in a 32-bit int and would let the time-out of 2147483647 through.
    const Case cases[] = {
        {50, 1024, 250, 750, nullptr, nullptr},
        {50, 1024, 250, 749, "TimeOut unit is ms, 749 is too small with sleep time 250.", "timeOut"},
        {50, 1023, 250, 750, "BufferSize unit is byte, 1023 is too small.", "bufferSize"},
        {0, 1024, 250, 750, "MaxRequest must be greater 0.", "maxRequest"},
        {-3, 1024, 250, 750, "MaxRequest must be greater 0.", "maxRequest"},
        {100000, 1024, 250, 750, "MaxRequest must be at most 256, 100000 is too large.", "maxRequest"},
        {50, 1 << 30, 250, 750, "BufferSize unit is byte, 1073741824 is too large.", "bufferSize"},
        {50, 1024, -1, 750, "SleepTime unit is ms, -1 is too small.", "sleepTime"},
        {50, 1024, 2147483647, 2147483647, "TimeOut unit is ms, 2147483647 is too small with sleep time 2147483647.", "timeOut"},
    };
    for (const auto& c : cases) {
        // Init leaves an initialised queue as it is, so without a reset the accepted first row
        // would get in the way of the later ones.
        HttpWebRequestQueue::Reset();
        SCOPED_TRACE(c.message ? c.message : "accepted");
        if (!c.message) {
            HttpWebRequestQueue::Init(c.maxRequest, c.bufferSize, c.sleepTime, c.timeOut);
            EXPECT_TRUE(HttpWebRequestQueue::IsInit());
            EXPECT_EQ(HttpWebRequestQueue::MaxRequest(), c.maxRequest);
            EXPECT_EQ(HttpWebRequestQueue::ReadBufferSize(), c.bufferSize);
            EXPECT_EQ(HttpWebRequestQueue::SleepTime(), c.sleepTime);
            EXPECT_EQ(HttpWebRequestQueue::TimeOut(), c.timeOut);
            continue;
        }
        try {
            HttpWebRequestQueue::Init(c.maxRequest, c.bufferSize, c.sleepTime, c.timeOut);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.ParamName(), c.param);
        }
        // A refused call changes nothing.
        EXPECT_FALSE(HttpWebRequestQueue::IsInit());
        // These are the values from before Init. The refused rows differ from them in buffer size
        // and time-out, so values stored before the throw would show here.
        EXPECT_EQ(HttpWebRequestQueue::MaxRequest(), 50);
        EXPECT_EQ(HttpWebRequestQueue::ReadBufferSize(), 131072);
        EXPECT_EQ(HttpWebRequestQueue::TimeOut(), 100000);
    }
}

// The first Init holds until ClearQueue runs. A second one is ignored without an error, so a
// caller who wants other limits has to clear first.
TEST_F(RemoteDownloadQueueTest, SecondInitWithoutClearChangesNothing) {
    HttpWebRequestQueue::Init(3, 2048, 0, 1000);
    HttpWebRequestQueue::Init(9, 4096, 10, 5000);
    EXPECT_EQ(HttpWebRequestQueue::MaxRequest(), 3);
    EXPECT_EQ(HttpWebRequestQueue::ReadBufferSize(), 2048);
    HttpWebRequestQueue::ClearQueue();
    HttpWebRequestQueue::Init(9, 4096, 10, 5000);
    EXPECT_EQ(HttpWebRequestQueue::MaxRequest(), 9);
}

TEST_F(RemoteDownloadQueueTest, NullCompletionIsRefusedBeforeQueueing) {
    HttpWebRequestQueue::Init(2, 1024, 0, 5000);
    // A default-constructed handler is an empty function. The throw comes before the request is
    // entered, so it takes neither a place nor a name.
    EXPECT_THROW(HttpWebRequestQueue::QueueRequest("ui", m_Server.Url("/a"), RemoteAbs("a"), RemoteModuleDownloadHandler::CompletedHandler()), ArgumentError);
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount(), 0);
    EXPECT_FALSE(HttpWebRequestQueue::IsQueued("a"));
}

TEST_F(RemoteDownloadQueueTest, ThreeFilesWithALimitOfTwoStartTheThirdWhenOneEnds) {
    HttpWebRequestQueue::Init(2, 1024, 0, 10000);
    // The true makes the server hold the reply until Release, so a and b keep both places for as
    // long as the test needs them.
    m_Server.Put("/f/a.bundle", ContentServer::File{std::string(5000, 'a'), 0, true});
    m_Server.Put("/f/b.bundle", ContentServer::File{std::string(3000, 'b'), 0, true});
    m_Server.Put("/f/c.bundle", std::string(7000, 'c'));
    auto a = Queue("/f/a.bundle", "a.bundle");
    auto b = Queue("/f/b.bundle", "b.bundle");
    auto c = Queue("/f/c.bundle", "c.bundle");
    EXPECT_TRUE(a->handler->IsDonwnloading());
    EXPECT_TRUE(b->handler->IsDonwnloading());
    EXPECT_FALSE(c->handler->IsDonwnloading());
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount(), 2);
    EXPECT_EQ(HttpWebRequestQueue::QueuedCount(), 1);
    EXPECT_TRUE(HttpWebRequestQueue::IsQueued("c.bundle"));
    ASSERT_TRUE(WaitStalled("/f/a.bundle") && WaitStalled("/f/b.bundle"));
    EXPECT_EQ(m_Server.Requests("/f/c.bundle"), 0);

    m_Server.Release("/f/a.bundle");
    ASSERT_TRUE(WaitFor([&] { return a->result.has_value(); }));
    // The freed place starts the third on the download thread, so it may already be through.
    EXPECT_TRUE(c->handler->IsDonwnloading() || c->handler->IsDone());
    EXPECT_FALSE(b->handler->IsDone());
    ASSERT_TRUE(WaitFor([&] { return c->result.has_value(); }));
    m_Server.Release("/f/b.bundle");
    ASSERT_TRUE(WaitFor([&] { return b->result.has_value(); }));

    // The bodies exceed the 1024-byte read buffer, 5000 bytes needing at least five reads, so the
    // sizes also show that the pieces were joined in full before the temporary file went away.
    for (auto& [d, name, size] : {std::tuple{a, "a.bundle", 5000}, {b, "b.bundle", 3000}, {c, "c.bundle", 7000}}) {
        EXPECT_EQ(d->result->Code, 0) << d->result->Error;
        EXPECT_EQ(d->reports, 1);
        EXPECT_EQ(ReadAll(RemoteAbs(name)).size(), static_cast<std::size_t>(size));
        EXPECT_FALSE(Exists(d->handler->TempPath()));
        EXPECT_EQ(d->handler->TotalBytes(), size);
        EXPECT_EQ(d->handler->DownloadBytes(), size);
    }
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount(), 0);
    EXPECT_FALSE(HttpWebRequestQueue::IsQueued("a.bundle"));
    // Read buffers came back to the pool.
    EXPECT_GE(HttpWebRequestQueue::PooledBufferCount(), 1u);
}

TEST_F(RemoteDownloadQueueTest, FreedPlaceStartsTheNextDownloadBeforeTheMainThreadHearsOfIt) {
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    m_Server.Put("/f/a.bundle", ContentServer::File{"first", 0, true});
    m_Server.Put("/f/b.bundle", ContentServer::File{"second", 0, true});
    auto a = Queue("/f/a.bundle", "a.bundle");
    auto b = Queue("/f/b.bundle", "b.bundle");
    ASSERT_TRUE(WaitStalled("/f/a.bundle"));
    EXPECT_EQ(m_Server.Requests("/f/b.bundle"), 0);

    // No frame runs: only the download thread can start the waiting download.
    m_Server.Release("/f/a.bundle");
    // The loop yields instead of calling WaitFor, because WaitFor steps frames and the main thread
    // could then be what starts b. The deadline keeps the test from hanging if b isn't started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_Server.Stalled("/f/b.bundle") < 1 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(m_Server.Stalled("/f/b.bundle"), 1);
    EXPECT_FALSE(a->result.has_value()) << "completions still wait for the main thread";
    // The main thread's view lags behind the transfer: b's request is already at the server, yet
    // its handler and the queue show it as waiting until a frame delivers a's completion.
    EXPECT_FALSE(b->handler->IsDonwnloading());
    EXPECT_EQ(HttpWebRequestQueue::QueuedCount(), 1);

    ASSERT_TRUE(WaitFor([&] { return a->result.has_value(); }));
    EXPECT_EQ(a->result->Code, 0) << a->result->Error;
    EXPECT_TRUE(b->handler->IsDonwnloading());
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount(), 1);
    EXPECT_EQ(HttpWebRequestQueue::QueuedCount(), 0);
    m_Server.Release("/f/b.bundle");
    ASSERT_TRUE(WaitFor([&] { return b->result.has_value(); }));
    EXPECT_EQ(b->result->Code, 0) << b->result->Error;
    EXPECT_EQ(ReadAll(RemoteAbs("a.bundle")), "first");
    EXPECT_EQ(ReadAll(RemoteAbs("b.bundle")), "second");
    EXPECT_EQ(HttpWebRequestQueue::ActiveCount(), 0);
}

TEST_F(RemoteDownloadQueueTest, FailuresEndWithTheirCodeAndLeaveTheFinalFileAlone) {
    HttpWebRequestQueue::Init(4, 1024, 0, 600);
    std::string body(4000, 'x');
    // The last value cuts the reply after 1500 of its 4000 bytes. In short.bundle the fourth value
    // leaves out the Content-Length, so its size shows only by counting.
    m_Server.Put("/f/cut.bundle", ContentServer::File{body, 0, false, false, 1500});
    m_Server.Put("/f/short.bundle", ContentServer::File{body, 0, false, true});
    m_Server.Put("/f/stall.bundle", ContentServer::File{body, 0, true});
    m_Server.Put("/f/long.bundle", body);
    // Without a listed size the build's cap holds.
    BuiltinConfig::Instance()->m_MaxDownloadBytes = 2000;
    struct Case {
        const char* path;
        std::int64_t listed;
        int code;
        const char* errorPart;
        // Set for the rows refused as too large. A false makes no check; it doesn't say that the
        // temporary file remains.
        bool tempRemoved = false;
    };
    // short.bundle sends the same 4000 bytes in three rows and fails differently each time: below
    // the listed 5000, above the listed 1000, and above the cap of 2000 when nothing is listed. A
    // listed size takes the cap's place, so the first of these reports 5000 and not 2000.
    const Case cases[] = {
        {"/f/missing.bundle", -1, 7, "404"},
        {"/f/cut.bundle", -1, 3, ""},                   // shorter than its Content-Length
        {"/f/short.bundle", 5000, 3, "5000"},           // no Content-Length, shorter than listed
        {"/f/stall.bundle", -1, 14, "Request timeout"}, // no byte within the read time-out
        {"/f/long.bundle", 1000, 3, "1000", true},      // announces more than listed
        {"/f/short.bundle", 1000, 3, "1000", true},     // no Content-Length, longer than listed
        {"/f/short.bundle", -1, 3, "2000", true},       // no Content-Length, nothing listed, past the cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string name(engine::content::FileNamePart(c.path));
        testing_support::TestPlayer::WriteFile(RemoteAbs(name), "old copy");
        auto d = Queue(c.path, name, c.listed);
        // Each round waits for its result before the next begins, since the short.bundle rows
        // share a target path and a download into a path still in use is refused with code 13.
        ASSERT_TRUE(WaitFor([&] { return d->result.has_value(); }));
        EXPECT_EQ(d->result->Code, c.code) << d->result->Error;
        EXPECT_NE(d->result->Error.find(c.errorPart), std::string::npos) << d->result->Error;
        EXPECT_EQ(d->result->Url, m_Server.Url(c.path));
        EXPECT_EQ(ReadAll(RemoteAbs(name)), "old copy");
        if (c.tempRemoved) {
            EXPECT_FALSE(std::filesystem::exists(RemoteAbs(name + std::string(RemoteModuleDownloadHandler::kTempSuffix))));
        }
        EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error, "download ui error " + std::to_string(c.code) + " : " + d->result->Error));
    }
    // The cap sits in a shared instance; dropping it keeps the 2000-byte limit out of later tests.
    BuiltinConfig::ResetInstance();
}

TEST_F(RemoteDownloadQueueTest, BodyWithoutLengthCountsTheBytesReceived) {
    HttpWebRequestQueue::Init(4, 1024, 0, 5000);
    std::string body(9000, 'n');
    m_Server.Put("/f/n.bundle", ContentServer::File{body, 0, false, true});
    testing_support::TestPlayer::WriteFile(RemoteAbs("n.bundle"), "old copy");
    auto d = Queue("/f/n.bundle", "n.bundle", 9000);
    ASSERT_TRUE(WaitFor([&] { return d->result.has_value(); }));
    EXPECT_EQ(d->result->Code, 0) << d->result->Error;
    // The listed 9000 does not stand in for the missing Content-Length, so the total stays at -1
    // and progress can be read only from the bytes received.
    EXPECT_EQ(d->handler->TotalBytes(), -1);
    EXPECT_EQ(d->handler->SuccessedBytes(), 9000);
    EXPECT_EQ(ReadAll(RemoteAbs("n.bundle")), body);
}

TEST_F(RemoteDownloadQueueTest, ClearingCancelsWaitingAndLetsRunningFinish) {
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    m_Server.Put("/f/run.bundle", ContentServer::File{"running body", 0, true});
    m_Server.Put("/f/wait.bundle", "waiting body");
    auto running = Queue("/f/run.bundle", "run.bundle");
    auto waiting = Queue("/f/wait.bundle", "wait.bundle");
    ASSERT_TRUE(WaitStalled("/f/run.bundle"));

    HttpWebRequestQueue::ClearQueue();
    // No frame has run since ClearQueue, so the completion of the waiting download was called
    // inside it, not through the frame loop.
    ASSERT_TRUE(waiting->result.has_value());
    EXPECT_EQ(waiting->result->Code, 21);
    EXPECT_EQ(waiting->result->Error, "User Cancel Request");
    EXPECT_FALSE(running->result.has_value());
    EXPECT_FALSE(HttpWebRequestQueue::IsQueued("run.bundle"));

    m_Server.Release("/f/run.bundle");
    ASSERT_TRUE(WaitFor([&] { return running->result.has_value(); }));
    EXPECT_EQ(running->result->Code, 0);
    EXPECT_EQ(ReadAll(RemoteAbs("run.bundle")), "running body");
    EXPECT_FALSE(Exists(RemoteAbs("wait.bundle")));
    EXPECT_EQ(m_Server.Requests("/f/wait.bundle"), 0);
    // Both results are present by now, so a sum of 2 means one report each and no download
    // reported twice.
    EXPECT_EQ(running->reports + waiting->reports, 2);
}

TEST_F(RemoteDownloadQueueTest, DownloadStillDrainingAfterAClearHoldsNoPlaceOfTheNextRound) {
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    m_Server.Put("/f/old.bundle", ContentServer::File{"old body", 0, true});
    m_Server.Put("/f/new.bundle", "new body");
    auto old = Queue("/f/old.bundle", "old.bundle");
    ASSERT_TRUE(WaitStalled("/f/old.bundle"));
    HttpWebRequestQueue::ClearQueue();
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);

    auto fresh = Queue("/f/new.bundle", "new.bundle");
    // The limit is 1 and the server still holds old.bundle. If that download counted in the new
    // round, new.bundle would wait for a release that comes only further down, and this wait would
    // run out.
    ASSERT_TRUE(WaitFor([&] { return fresh->result.has_value(); }));
    EXPECT_EQ(fresh->result->Code, 0) << fresh->result->Error;
    EXPECT_FALSE(old->result.has_value());
    m_Server.Release("/f/old.bundle");
    ASSERT_TRUE(WaitFor([&] { return old->result.has_value(); }));
    EXPECT_EQ(old->result->Code, 0) << old->result->Error;
    EXPECT_EQ(ReadAll(RemoteAbs("old.bundle")), "old body");
    EXPECT_EQ(ReadAll(RemoteAbs("new.bundle")), "new body");
}

TEST_F(RemoteDownloadQueueTest, CancelledDownloadReportsOnceAndMovesNoFile) {
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    m_Server.Put("/f/run.bundle", ContentServer::File{"late body", 0, true});
    m_Server.Put("/f/next.bundle", "next body");
    auto running = Queue("/f/run.bundle", "run.bundle");
    auto next = Queue("/f/next.bundle", "next.bundle");
    ASSERT_TRUE(WaitStalled("/f/run.bundle"));

    // Downloads are picked by URL, not by file name. Unlike ClearQueue this also ends a running
    // one, and its completion runs inside the call.
    HttpWebRequestQueue::CancelRequests({m_Server.Url("/f/run.bundle")});
    ASSERT_TRUE(running->result.has_value());
    EXPECT_EQ(running->result->Code, 21);
    // The freed slot starts the waiting download.
    EXPECT_TRUE(next->handler->IsDonwnloading());
    // Only now may the server send the late body. The extra frames below give a second report or a
    // stray file from the cancelled transfer time to show up.
    m_Server.Release("/f/run.bundle");
    ASSERT_TRUE(WaitFor([&] { return next->result.has_value(); }));
    for (int i = 0; i < 20; ++i) m_Player.Step();
    EXPECT_EQ(running->reports, 1);
    EXPECT_EQ(running->result->Code, 21);
    EXPECT_FALSE(Exists(RemoteAbs("run.bundle")));
    EXPECT_EQ(ReadAll(RemoteAbs("next.bundle")), "next body");
}

TEST_F(RemoteDownloadQueueTest, SecondDownloadIntoTheSamePathIsRefused) {
    HttpWebRequestQueue::Init(4, 1024, 0, 10000);
    m_Server.Put("/f/a.bundle", ContentServer::File{"first", 0, true});
    m_Server.Put("/g/a.bundle", "second");
    auto first = Queue("/f/a.bundle", "a.bundle");
    // The URLs differ and the limit of 4 leaves places free, so the shared target path alone
    // causes the refusal, which is there as soon as Queue returns.
    auto second = Queue("/g/a.bundle", "a.bundle");
    ASSERT_TRUE(second->result.has_value());
    EXPECT_EQ(second->result->Code, 13);
    m_Server.Release("/f/a.bundle");
    ASSERT_TRUE(WaitFor([&] { return first->result.has_value(); }));
    EXPECT_EQ(ReadAll(RemoteAbs("a.bundle")), "first");
}

// A path is taken while its download waits, runs or drains after a clear, and free again
// as soon as that download has ended, whichever way it ended.
TEST_F(RemoteDownloadQueueTest, PathIsFreeAgainOnceItsDownloadEnded) {
    // With a single place, run.bundle holds its path as a running download and wait.bundle as a
    // waiting one, so the refusals below cover both states.
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    m_Server.Put("/f/run.bundle", ContentServer::File{"running body", 0, true});
    m_Server.Put("/f/wait.bundle", "waiting body");
    m_Server.Put("/g/run.bundle", "other run");
    m_Server.Put("/g/wait.bundle", "other wait");
    auto running = Queue("/f/run.bundle", "run.bundle");
    auto waiting = Queue("/f/wait.bundle", "wait.bundle");
    ASSERT_TRUE(WaitStalled("/f/run.bundle"));
    // Reading the result straight away works because a refusal is reported before Queue returns;
    // the record is a temporary that ends with the statement.
    EXPECT_EQ(Queue("/g/run.bundle", "run.bundle")->result->Code, 13);
    EXPECT_EQ(Queue("/g/wait.bundle", "wait.bundle")->result->Code, 13);

    HttpWebRequestQueue::CancelRequests({m_Server.Url("/f/wait.bundle")});
    ASSERT_TRUE(waiting->result.has_value());
    EXPECT_EQ(waiting->result->Code, 21);
    // The cancel frees the path at once, without a frame in between. The new download then waits,
    // as run.bundle still has the only place.
    auto rewait = Queue("/g/wait.bundle", "wait.bundle");
    EXPECT_FALSE(rewait->result.has_value());

    // The running download drains after the clear and keeps its path until it reports.
    HttpWebRequestQueue::ClearQueue();
    HttpWebRequestQueue::Init(1, 1024, 0, 10000);
    EXPECT_EQ(Queue("/g/run.bundle", "run.bundle")->result->Code, 13);
    m_Server.Release("/f/run.bundle");
    // The path comes free with the report, not with the release, so this wait must precede the
    // next request for the name.
    ASSERT_TRUE(WaitFor([&] { return running->result.has_value(); }));
    auto rerun = Queue("/g/run.bundle", "run.bundle");
    ASSERT_TRUE(WaitFor([&] { return rerun->result.has_value(); }));
    EXPECT_EQ(rerun->result->Code, 0);
    EXPECT_EQ(ReadAll(RemoteAbs("run.bundle")), "other run");
}

TEST_F(RemoteDownloadQueueTest, QueueingBeforeInitUsesTheInitialValues) {
    m_Server.Put("/f/a.bundle", "body");
    auto d = Queue("/f/a.bundle", "a.bundle");
    // Queueing initialises the queue by itself, with the same limit of 50 that a refused Init
    // leaves in place.
    EXPECT_TRUE(HttpWebRequestQueue::IsInit());
    EXPECT_EQ(HttpWebRequestQueue::MaxRequest(), 50);
    ASSERT_TRUE(WaitFor([&] { return d->result.has_value(); }));
    EXPECT_EQ(d->result->Code, 0);
}

TEST(DownloadResultCodes, WebFailuresMapToTheirNumbers) {
    using engine::web::TransferError;
    // The failure test above meets two of these numbers, 7 for a 404 and 14 for a stalled reply.
    // Codes 13 and 21 are absent because the queue's own decisions, a taken path and a cancel,
    // produce them.
    const std::pair<TransferError, int> table[] = {
        {TransferError::None, 0},   {TransferError::NameResolution, 1}, {TransferError::Connect, 2},   {TransferError::Receive, 3},
        {TransferError::Send, 4},   {TransferError::Aborted, 6},        {TransferError::HttpStatus, 7}, {TransferError::Tls, 10},
        {TransferError::Redirect, 11}, {TransferError::Timeout, 14},    {TransferError::Other, 16},
    };
    for (const auto& [cause, code] : table) EXPECT_EQ(static_cast<int>(DownloadCodeOf(cause)), code) << engine::web::TransferErrorName(cause);
}

}  // namespace
