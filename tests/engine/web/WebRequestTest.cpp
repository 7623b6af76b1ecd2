/*
 * Drives the asynchronous web request from end to end: a request is built with a download handler,
 * sent, and finished by stepping the main-thread queue, after which its result, error and stored
 * body are compared with what the local server sent. The groups cover where the body goes (memory,
 * a file put in place at the end, a file that is appended to), how failures are classified, and
 * how completion callbacks are delivered. Run does the sending and stepping for most tests. Tests
 * that need to act while a transfer is under way call SendWebRequest and DrainUntil themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WebTestSupport.h"
#include "engine/web/DownloadHandlerAppendFile.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/DownloadHandlerFile.h"

namespace engine::web::testing {
namespace {

// Searches subdirectories as well and keeps bare file names, so a leftover temporary file anywhere
// under the directory is noticed while empty directories are not.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    return names;
}

// Body destinations

TEST_F(WebTest, BufferHoldsTheBodyWithStatusAndHeaders) {
    auto request = Run(WebRequest::Get(server.Url("/data/100000")));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_TRUE(request->error().empty());
    EXPECT_EQ(request->downloadHandlerAs<DownloadHandlerBuffer>()->text(), Pattern(100000));
    EXPECT_EQ(request->downloadedBytes(), 100000u);
    EXPECT_EQ(request->expectedBytes(), 100000);
    // The name is given in lower case on purpose: header lookup has to ignore case.
    EXPECT_EQ(request->GetResponseHeader("content-length"), "100000");
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
}

TEST_F(WebTest, FileIsRenamedIntoPlaceOnlyOnSuccess) {
    // The "sub" directory does not exist yet, so the download has to create it.
    auto target = dir() / "sub" / "file.bin";
    auto request = Run(WebRequest::Get(server.Url("/data/300000"), std::make_shared<DownloadHandlerFile>(target)));
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(ReadFile(target), Pattern(300000));
    // An exact match also proves that no temporary file was left beside the target.
    EXPECT_EQ(FilesIn(dir()), std::vector<std::string>{"file.bin"});
}

// The cases fail at different points: an error status, a body cut short, and a 304 that has no
// body to store. They share one directory, so a file left by one case would also fail the next.
TEST_F(WebTest, FailedFileDownloadLeavesNoFile) {
    struct Case {
        const char* path;
        Result result;
    };
    const Case cases[] = {{"/missing", Result::ProtocolError},
                          {"/truncated", Result::ConnectionError},
                          {"/not-modified", Result::DataProcessingError}};
    for (const auto& c : cases) {
        auto target = dir() / "target.bin";
        auto request = Run(WebRequest::Get(server.Url(c.path), std::make_shared<DownloadHandlerFile>(target)));
        EXPECT_EQ(request->result(), c.result) << c.path;
        EXPECT_TRUE(FilesIn(dir()).empty()) << c.path;
    }
}

// The cut-off transfer has already delivered 400 bytes, so this shows that they do not reach the
// old file. The count of one shows that the partial data was cleaned up as well.
TEST_F(WebTest, FailedFileDownloadKeepsThePreviousTarget) {
    auto target = dir() / "target.bin";
    WriteFile(target, "old");
    auto request = Run(WebRequest::Get(server.Url("/truncated"), std::make_shared<DownloadHandlerFile>(target)));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(FilesIn(dir()).size(), 1u);
}

// The file already holds the first 1234 of 3000 bytes, so the handler asks for "bytes=1234-" and
// the server answers 206 with the remaining 1766. downloadedBytes counts only this transfer, while
// fileLength and expectedLength describe the whole file.
TEST_F(WebTest, AppendResumesWithARangeAnd206) {
    auto path = dir() / "part.ptg";
    WriteFile(path, Pattern(3000).substr(0, 1234));
    auto handler = std::make_shared<DownloadHandlerAppendFile>(path);
    auto request = WebRequest::Get(server.Url("/data/3000"), handler);
    // The handler does not add the header to the request itself; the caller copies it over before
    // sending.
    request->SetRequestHeader("Range", handler->RangeHeader());
    Run(request);
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(server.lastRange(), "bytes=1234-");
    EXPECT_EQ(request->responseCode(), 206);
    EXPECT_EQ(request->downloadedBytes(), 3000u - 1234u);
    EXPECT_EQ(ReadFile(path), Pattern(3000));
    EXPECT_EQ(handler->fileLength(), 3000);
    EXPECT_EQ(handler->expectedLength(), 3000);
    EXPECT_FALSE(handler->restarted());
}

// A 200 reply carries the body from byte 0, so appending it would leave the stale bytes in front.
// The handler has to empty the file first and reports that through restarted.
TEST_F(WebTest, AppendStartsOverWhenTheServerIgnoresTheRange) {
    auto path = dir() / "part.ptg";
    WriteFile(path, "stale bytes that must not stay in front");
    auto handler = std::make_shared<DownloadHandlerAppendFile>(path);
    auto request = WebRequest::Get(server.Url("/whole/5000"), handler);
    request->SetRequestHeader("Range", handler->RangeHeader());
    Run(request);
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(ReadFile(path), Pattern(5000));
    EXPECT_TRUE(handler->restarted());
}

// With five bytes on disk the next byte wanted is number 5. /wrong-range answers 206 but its
// Content-Range starts at 0, so the status alone is not enough to allow an append. In both cases
// the file must keep its five bytes.
TEST_F(WebTest, AppendRefusesBodiesThatWouldCorruptTheFile) {
    struct Case {
        const char* path;
        Result result;
    };
    // An error page, and a partial reply that does not start where the file ends.
    const Case cases[] = {{"/missing", Result::ProtocolError}, {"/wrong-range", Result::DataProcessingError}};
    for (const auto& c : cases) {
        auto path = dir() / "part.ptg";
        WriteFile(path, "12345");
        auto handler = std::make_shared<DownloadHandlerAppendFile>(path);
        auto request = WebRequest::Get(server.Url(c.path), handler);
        request->SetRequestHeader("Range", handler->RangeHeader());
        Run(request);
        EXPECT_EQ(request->result(), c.result) << c.path << ": " << request->error();
        EXPECT_EQ(ReadFile(path), "12345") << c.path;
    }
}

// Without a Content-Length the excess can only be noticed as data arrives. The server's first
// piece is up to 4096 bytes, already beyond a limit of 1000, while a limit of 5000 equals the body
// and must pass, so the limit is inclusive.
TEST_F(WebTest, AppendStopsABodyWithoutALengthAtItsLimit) {
    struct Case {
        std::int64_t maxLength;
        Result result;
    };
    for (const Case& c : {Case{1000, Result::DataProcessingError}, Case{5000, Result::Success}}) {
        auto path = dir() / "part.ptg";
        // Both cases use the same path, and bytes kept from the first would count towards the
        // length of the second.
        std::filesystem::remove(path);
        auto handler = std::make_shared<DownloadHandlerAppendFile>(path);
        handler->SetMaxLength(c.maxLength);
        auto request = Run(WebRequest::Get(server.Url("/nolength/5000"), handler));
        EXPECT_EQ(request->result(), c.result) << c.maxLength << ": " << request->error();
        EXPECT_LE(handler->fileLength(), c.maxLength);
        EXPECT_EQ(handler->overran(), c.result != Result::Success);
    }
}

TEST_F(WebTest, ByteRangeIntoBuffer) {
    auto request = WebRequest::Get(server.Url("/data/1000"));
    request->SetRequestHeader("Range", "bytes=100-199");
    Run(request);
    ASSERT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 206);
    EXPECT_EQ(request->GetResponseHeader("Content-Range"), "bytes 100-199/1000");
    // Both ends of a byte range are inclusive, so 100-199 is 100 bytes starting at offset 100.
    EXPECT_EQ(request->downloadHandlerAs<DownloadHandlerBuffer>()->text(), Pattern(1000).substr(100, 100));
}

// Failures

TEST_F(WebTest, ErrorStatusIsAProtocolErrorWithItsCodeAndBody) {
    auto request = Run(WebRequest::Get(server.Url("/missing")));
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->transferError(), TransferError::HttpStatus);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_NE(request->error().find("404"), std::string::npos) << request->error();
    // The buffer keeps the body of an error reply, unlike the file handlers, which must not store
    // it.
    EXPECT_EQ(request->downloadHandlerAs<DownloadHandlerBuffer>()->text(), "no such file");
}

TEST_F(WebTest, RefusedConnectionIsAConnectionError) {
    auto request = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x"));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->transferError(), TransferError::Connect);
    EXPECT_FALSE(request->error().empty());
}

// /stall times out after the body has begun and /silent before any header; both must end with the
// same cause and message.
TEST_F(WebTest, StalledServerTimesOut) {
    for (const char* path : {"/stall", "/silent"}) {
        auto request = WebRequest::Get(server.Url(path));
        request->timeout = 1;
        Run(request);
        EXPECT_EQ(request->result(), Result::ConnectionError) << path;
        EXPECT_EQ(request->transferError(), TransferError::Timeout) << path;
        EXPECT_EQ(request->error(), "Request timeout");
    }
}

TEST_F(WebTest, AbortEndsAStalledRequestOnTheMainThread) {
    auto request = WebRequest::Get(server.Url("/stall"));
    auto op = request->SendWebRequest();
    // Waits for the first byte, so the abort hits a transfer that is really in progress and now
    // blocked on the server.
    ASSERT_TRUE(DrainUntil([&] { return request->downloadedBytes() > 0; }));
    bool called = false;
    op->AddCompleted([&](WebRequestAsyncOperation&) { called = true; });
    request->Abort();
    // Abort only asks for the end. The callback must not run inside the call; it arrives through a
    // later Drain.
    EXPECT_FALSE(called);
    ASSERT_TRUE(DrainUntil([&] { return op->isDone(); }));
    EXPECT_TRUE(called);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->transferError(), TransferError::Aborted);
    EXPECT_EQ(request->error(), "Request aborted");
}

TEST_F(WebTest, BodyWithoutContentLengthArrivesWhole) {
    auto request = Run(WebRequest::Get(server.Url("/nolength/50000")));
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "");
    // An unknown length is reported as -1, which keeps it distinct from an empty body of length 0.
    EXPECT_EQ(request->expectedBytes(), -1);
    EXPECT_EQ(request->downloadHandlerAs<DownloadHandlerBuffer>()->text(), Pattern(50000));
}

TEST_F(WebTest, BodyShorterThanItsContentLengthFails) {
    auto request = Run(WebRequest::Get(server.Url("/truncated")));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->transferError(), TransferError::Receive);
}

// /data/5000 can be refused from its Content-Length, while /nolength/50000 reveals its size only
// as pieces arrive. Either way no more than 4096 bytes may be kept, and the error has to mention
// the limit.
TEST_F(WebTest, BufferCapFailsTheRequest) {
    // Announced too large, and too large without an announcement.
    for (const char* path : {"/data/5000", "/nolength/50000"}) {
        auto request = Run(WebRequest::Get(server.Url(path), std::make_shared<DownloadHandlerBuffer>(4096)));
        EXPECT_EQ(request->result(), Result::DataProcessingError) << path;
        EXPECT_EQ(request->transferError(), TransferError::Handler) << path;
        EXPECT_NE(request->error().find("4096"), std::string::npos) << request->error();
        EXPECT_LE(request->downloadHandlerAs<DownloadHandlerBuffer>()->text().size(), 4096u);
    }
    // A body of exactly the cap still fits.
    auto fits = Run(WebRequest::Get(server.Url("/data/4096"), std::make_shared<DownloadHandlerBuffer>(4096)));
    EXPECT_EQ(fits->result(), Result::Success);
}

// The first two addresses start as plain HTTP and reach the forbidden scheme by redirect, so the
// check has to cover each hop and not just the first address. The others vary the spelling: an
// upper-case scheme and an explicit localhost must not get past it.
TEST_F(WebTest, DisallowedSchemesAreRefusedAlsoOnRedirects) {
    // A local file that exists: a file URL must not read it.
    auto local = dir() / "local.bundle";
    WriteFile(local, Pattern(777));
    for (const std::string& url : {server.Url("/to-ftp"), server.Url("/to-file"), std::string("ftp://127.0.0.1/x"),
                                   std::string("gopher://127.0.0.1/"), "file://" + local.string(), "FILE://" + local.string(),
                                   "file://localhost" + local.string()}) {
        auto request = Run(WebRequest::Get(url));
        EXPECT_EQ(request->result(), Result::ConnectionError) << url;
        EXPECT_EQ(request->transferError(), TransferError::Unsupported) << url << ": " << request->error();
        // The result alone would not show whether some of the file had been read before the
        // refusal.
        EXPECT_TRUE(request->downloadHandlerAs<DownloadHandlerBuffer>()->text().empty()) << url;
    }
}

// A line break in a name or value would start a header line of its own, and a colon in a name
// would move the point where the value begins. Such headers make the request fail instead of being
// dropped or cleaned up.
TEST_F(WebTest, HeadersThatWouldForgeOthersAreRefused) {
    for (auto [name, value] : {std::pair<std::string, std::string>{"X-Token", "a\r\nX-Admin: 1"}, {"X-Bad\nName", "1"},
                               {"X-Token", std::string("a\0b", 3)}, {"Bad:Name", "1"}}) {
        auto request = WebRequest::Get(server.Url("/data/10"));
        request->SetRequestHeader(name, value);
        Run(request);
        EXPECT_EQ(request->result(), Result::ConnectionError) << name;
        EXPECT_NE(request->error().find("invalid request header"), std::string::npos) << request->error();
    }
    // Checked after all the cases: the refusal has to come before anything is sent.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WebTest, RedirectLimit) {
    struct Case {
        int limit;
        Result result;
    };
    // The route makes three redirects, so a limit of 3 is just enough, 2 fails on the third, and 0
    // refuses even the first.
    const Case cases[] = {{3, Result::Success}, {2, Result::ConnectionError}, {0, Result::ConnectionError}};
    for (const auto& c : cases) {
        auto request = WebRequest::Get(server.Url("/redirect/3"));
        request->redirectLimit = c.limit;
        Run(request);
        EXPECT_EQ(request->result(), c.result) << c.limit;
        if (c.result == Result::Success) {
            EXPECT_EQ(request->downloadHandlerAs<DownloadHandlerBuffer>()->text(), Pattern(10));
        } else {
            EXPECT_EQ(request->error(), "Redirect limit exceeded");
        }
    }
}

// Delivery

TEST_F(WebTest, CompletionIsDeliveredOnTheMainThreadOnlyThroughDrain) {
    // One that fails before any network, and one that succeeds.
    for (const std::string& url : {std::string("ftp://127.0.0.1/x"), server.Url("/data/10")}) {
        auto request = WebRequest::Get(url);
        auto op = request->SendWebRequest();
        int calls = 0;
        bool onMain = false;
        op->AddCompleted([&](WebRequestAsyncOperation& done) {
            ++calls;
            onMain = MainThread::IsMainThread();
            EXPECT_EQ(&done, op.get());
        });
        // Nothing has drained the queue yet, so even the request that fails without using the
        // network must still look unfinished here.
        EXPECT_FALSE(op->isDone()) << url;
        EXPECT_EQ(request->result(), Result::InProgress);
        ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_FLOAT_EQ(op->progress(), 1.0f);

        // Subscribing to a finished operation still calls back later, not inside the call.
        int late = 0;
        op->AddCompleted([&](WebRequestAsyncOperation&) { ++late; });
        EXPECT_EQ(late, 0);
        MainThread::Drain();
        EXPECT_EQ(late, 1);
        // Draining for the late subscriber must not call the first one again.
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(WebTest, RemovedHandlerIsNotCalled) {
    auto request = WebRequest::Get(server.Url("/data/10"));
    auto op = request->SendWebRequest();
    int calls = 0;
    // Kept in a named object because the same handler is needed again to remove it.
    WebRequestAsyncOperation::CompletedHandler handler([&](WebRequestAsyncOperation&) { ++calls; });
    op->AddCompleted(handler);
    EXPECT_TRUE(op->RemoveCompleted(handler));
    // Waits for the operation to finish, since a count of zero would prove nothing before then.
    ASSERT_TRUE(DrainUntil([&] { return op->isDone(); }));
    EXPECT_EQ(calls, 0);
}

// The sizes run from 1000 to 3300 in steps of 100, so a body delivered to the wrong request would
// not match its pattern.
TEST_F(WebTest, ManyRequestsRunTogether) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> ops;
    for (int i = 0; i < 24; ++i) {
        requests.push_back(WebRequest::Get(server.Url("/data/" + std::to_string(1000 + i * 100))));
        ops.push_back(requests.back()->SendWebRequest());
    }
    ASSERT_TRUE(DrainUntil([&] {
        for (auto& op : ops) {
            if (!op->isDone()) return false;
        }
        return true;
    }));
    for (int i = 0; i < 24; ++i) {
        ASSERT_EQ(requests[i]->result(), Result::Success) << i << requests[i]->error();
        EXPECT_EQ(requests[i]->downloadHandlerAs<DownloadHandlerBuffer>()->text(), Pattern(1000 + i * 100));
    }
}

// Both the request and the operation go out of scope while the transfer is pending, so the pending
// work itself has to keep them alive until the callback has run.
TEST_F(WebTest, ARequestNobodyHoldsStillCompletes) {
    // Declared outside the inner block because the callback writes to it after that block has
    // ended.
    int calls = 0;
    {
        auto request = WebRequest::Get(server.Url("/data/10"));
        request->SendWebRequest()->AddCompleted([&](WebRequestAsyncOperation& done) {
            // A failure adds 100 instead of 1, so the final check for exactly 1 covers both a
            // single call and a successful result.
            calls += done.webRequest()->result() == Result::Success ? 1 : 100;
        });
    }
    ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::web::testing
