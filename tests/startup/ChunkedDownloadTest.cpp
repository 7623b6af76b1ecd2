/*
 * Drives resumable package downloads through web requests against test servers and checks what
 * each try leaves on disk: the target, the ".ptg" temporary file and the ".pti" marker. A test
 * puts a reply on a server, may seed the temporary file, attaches a handler, sends the request and
 * pumps the main thread until the operation is done. The tries of one test share the fixture's
 * target path, so a second try picks up whatever the first left in the folder. The last tests
 * check file-name and hash helpers without any network.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "PackageTestServer.h"
#include "RawReplyServer.h"
#include "engine/core/MainThread.h"
#include "engine/web/WebRequest.h"
#include "startup/update/ChunkedDownloadHandler.h"
#include "startup/update/PackageFileName.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using CV::ChunkedDownloadHandler;
using engine::web::Result;
using startup_testing::PackageBytes;
using startup_testing::PackageTestServer;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates missing parent folders and replaces old content. The stream is a temporary that closes
// at the end of the statement, so the bytes are written out before the caller goes on.
void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Completion arrives through work queued for the main thread, so waiting has to drain that queue.
// The condition is tested after the drain and before the deadline, so a result delivered by the
// last drain still counts. After 20 seconds it returns false and the test fails instead of
// hanging.
bool DrainUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        engine::MainThread::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class ChunkedDownloadTest : public ::testing::Test {
protected:
    // The test thread takes the role of the main thread before any request exists, because
    // DrainUntil drains the main-thread queue from here.
    void SetUp() override { engine::MainThread::MarkCurrent(); }

    // Holds shared ownership of both objects, so a test can still read the result and the
    // handler's state after Download has returned.
    struct Outcome {
        std::shared_ptr<engine::web::WebRequest> request;
        std::shared_ptr<ChunkedDownloadHandler> handler;
    };
    // One try of the download of /pkg/game.apk into the folder.
    Outcome Download(const std::string& path = "/pkg/game.apk") {
        auto request = engine::web::WebRequest::Get(server.Url(path), nullptr);
        auto handler = ChunkedDownloadHandler::Attach(*request, target);
        auto op = request->SendWebRequest();
        // EXPECT and not ASSERT: the fatal gtest macros return without a value, which does not
        // compile in a function that returns an Outcome.
        EXPECT_TRUE(DrainUntil([&] { return op->isDone(); }));
        return {request, handler};
    }
    // The suffix is added to the full name, giving "game.apk.ptg"; the ".apk" is not replaced.
    fs::path Temp() const { return fs::path(target.string() + ".ptg"); }
    // The marker's name is the CRC of the whole target path as text, so another spelling of the
    // same path would give another marker name.
    fs::path Marker() const { return folder / (ChunkedDownloadHandler::CalculateCrc32(target.string()) + ".pti"); }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    PackageTestServer server;
    // Members initialise in declaration order: folder needs dir, and target needs folder. Keep the
    // three in this order.
    fs::path folder = dir / "Download";
    fs::path target = folder / "game.apk";
};

TEST_F(ChunkedDownloadTest, FirstDownloadAsksFromZeroAndLeavesOnlyTheTarget) {
    const std::string body = PackageBytes(700000);  // several pieces
    server.Put("/pkg/game.apk", PackageTestServer::File::Plain(body));
    fs::create_directories(folder);

    auto request = engine::web::WebRequest::Get(server.Url("/pkg/game.apk"), nullptr);
    auto handler = ChunkedDownloadHandler::Attach(*request, target);
    // The marker names the temporary file before anything is sent.
    EXPECT_EQ(ReadAll(Marker()), Temp().string());
    EXPECT_EQ(handler->filePath(), Temp());
    auto op = request->SendWebRequest();
    ASSERT_TRUE(DrainUntil([&] { return op->isDone(); }));

    EXPECT_EQ(request->result(), Result::Success) << request->error();
    // Even with nothing on disk the request carries a range, open-ended from byte 0.
    EXPECT_EQ(server.ranges(), std::vector<std::string>{"bytes=0-"});
    EXPECT_TRUE(handler->completed());
    // The same accessor named the temporary file before sending; it follows the file to its final
    // name once the download is complete.
    EXPECT_EQ(handler->filePath(), target);
    EXPECT_EQ(ReadAll(target), body);
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_EQ(handler->contentLength(), static_cast<std::int64_t>(body.size()));
    EXPECT_FLOAT_EQ(handler->GetProgress(), 1.0f);
}

TEST_F(ChunkedDownloadTest, CutConnectionResumesFromTheBytesOnDisk) {
    const std::string body = PackageBytes(300000, 2);
    // The first try breaks off and the second is served to the end, so one registered file covers
    // both tries.
    server.Put("/pkg/game.apk", PackageTestServer::File::Cut(body, 120000, 1));

    auto first = Download();
    EXPECT_NE(first.request->result(), Result::Success);
    EXPECT_FALSE(first.handler->completed());
    EXPECT_FALSE(fs::exists(target));
    // How many bytes reach the disk before the cut depends on the transport, so the test reads the
    // size instead of expecting 120000. It must lie strictly between 0 and the full size, or the
    // second try would not be a resume.
    const auto kept = static_cast<std::size_t>(fs::file_size(Temp()));
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, body.size());
    EXPECT_EQ(ReadAll(Temp()), body.substr(0, kept));
    EXPECT_EQ(ReadAll(Marker()), Temp().string());

    auto second = Download();
    EXPECT_EQ(second.request->result(), Result::Success) << second.request->error();
    // The second range starts at the exact length of the temporary file: with 120000 bytes kept it
    // would be "bytes=120000-".
    EXPECT_EQ(server.ranges(), (std::vector<std::string>{"bytes=0-", "bytes=" + std::to_string(kept) + "-"}));
    EXPECT_EQ(second.request->responseCode(), 206);
    // The total counts the bytes that were already there plus the announced rest.
    EXPECT_EQ(second.handler->contentLength(), static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(ReadAll(target), body);
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_FALSE(fs::exists(Marker()));
}

TEST_F(ChunkedDownloadTest, WholeBodyAnswerToARangeStartsTheFileOver) {
    const std::string body = PackageBytes(50000, 3);
    server.Put("/pkg/game.apk", PackageTestServer::File::IgnoringRange(body));
    // The filler differs from the package, so a stale byte would show. Appending the 200 answer
    // would give 20000 + 50000 = 70000 bytes; the target must equal the 50000-byte body.
    WriteAll(Temp(), std::string(20000, 'x'));

    auto out = Download();
    EXPECT_EQ(server.ranges(), std::vector<std::string>{"bytes=20000-"});
    EXPECT_EQ(out.request->responseCode(), 200);
    EXPECT_EQ(out.request->result(), Result::Success) << out.request->error();
    EXPECT_EQ(ReadAll(target), body);
}

TEST_F(ChunkedDownloadTest, ErrorStatusBodyNeverLandsInTheFile) {
    const std::string head = PackageBytes(1000, 4);
    // Seeded once, outside the loop: each status starts from the bytes the round before left, so
    // damage done by one round also shows in the next.
    WriteAll(Temp(), head);
    for (int status : {404, 500, 403}) {
        SCOPED_TRACE(status);
        server.Put("/pkg/game.apk", PackageTestServer::File::Error(status, "<html>gone</html>"));
        auto out = Download();
        EXPECT_EQ(out.request->result(), Result::ProtocolError);
        EXPECT_EQ(out.request->responseCode(), status);
        EXPECT_FALSE(out.handler->completed());
        EXPECT_EQ(ReadAll(Temp()), head);
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(ChunkedDownloadTest, UnsatisfiableRangeFinishesAWholeFileAndDropsAnOverlongOne) {
    const std::string body = PackageBytes(4000, 5);
    server.Put("/pkg/game.apk", PackageTestServer::File::Plain(body));

    // With 4000 bytes on disk the try asks from byte 4000, one past the last index 3999, which the
    // server answers with 416. The sizes agree, so the handler treats the file as finished.
    WriteAll(Temp(), body);  // the last try wrote everything but never got to finish
    auto whole = Download();
    EXPECT_EQ(whole.request->responseCode(), 416);
    EXPECT_TRUE(whole.handler->completed());
    EXPECT_EQ(ReadAll(target), body);
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_FALSE(fs::exists(Marker()));

    // The target of the first half has to go, or the check below that no target appeared would
    // find the old one.
    fs::remove(target);
    // 4004 bytes on disk against a 4000-byte package: again 416, but this file cannot be a prefix
    // of the package and is dropped. If it stayed, the next try would ask for the same impossible
    // range.
    WriteAll(Temp(), body + "tail");
    auto overlong = Download();
    EXPECT_EQ(overlong.request->responseCode(), 416);
    EXPECT_FALSE(overlong.handler->completed());
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_FALSE(fs::exists(target));

    auto fresh = Download();
    EXPECT_EQ(server.ranges().back(), "bytes=0-");
    EXPECT_EQ(ReadAll(target), body);
}

// Replies whose numbers do not fit the file: each fails, and no byte of it reaches the disk.
TEST_F(ChunkedDownloadTest, RepliesThatDoNotFitTheFileFailTheTry) {
    const std::string head = "0123456";  // 7 bytes on disk: the next try asks from byte 7
    struct Case {
        const char* name;
        std::string reply;
        std::int64_t expectedSize;  // -1: none known
        std::int64_t maxSize;       // -1: none
    };
    // "bytes 7-100/101" covers 100 - 7 + 1 = 94 bytes, so a length of 200 contradicts it, while 94
    // agrees but the total of 101 exceeds an expected size of 50. Without a Content-Length nothing
    // can be refused from the headers, so the last two cases overrun 1000 while the 5000 bytes
    // arrive.
    const Case cases[] = {
        // A fuzzing find: offset + Content-Length overflowed a signed 64-bit sum.
        {"length near the 64-bit limit",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 7-100/101\r\nContent-Length: 9223372036854775807\r\n\r\nabc", -1, -1},
        {"length that disagrees with the range",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 7-100/101\r\nContent-Length: 200\r\n\r\nabc", -1, -1},
        {"range past the announced package size",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 7-100/101\r\nContent-Length: 94\r\n\r\nabc", 50, -1},
        {"whole body longer than the package size",
         "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nabc", 1000, -1},
        {"body without a length past the package size",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + PackageBytes(5000), 1000, -1},
        {"body without a length past the cap",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + PackageBytes(5000), -1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, because a failed try may have removed the temporary file.
        WriteAll(Temp(), head);
        // A server per case starts the request count at zero, so a count of 1 shows that the try
        // was not repeated.
        startup_testing::RawReplyServer raw(c.reply);
        auto request = engine::web::WebRequest::Get(raw.Url("/pkg/game.apk"), nullptr);
        auto handler = ChunkedDownloadHandler::Attach(*request, target);
        if (c.expectedSize >= 0) handler->SetExpectedSize(c.expectedSize);
        if (c.maxSize >= 0) handler->SetMaxSize(c.maxSize);
        auto op = request->SendWebRequest();
        ASSERT_TRUE(DrainUntil([&] { return op->isDone(); }));
        EXPECT_EQ(raw.requestCount(), 1);
        // The status line was a success, so the failure is reported as a data error and not as the
        // ProtocolError that a 404 gives.
        EXPECT_EQ(request->result(), Result::DataProcessingError) << request->error();
        EXPECT_FALSE(handler->failure().empty());
        EXPECT_FALSE(handler->completed());
        EXPECT_FALSE(fs::exists(target));
        // Either the bytes on disk stay as they were, or the next try starts over.
        if (fs::exists(Temp())) {
            EXPECT_EQ(ReadAll(Temp()), head);
        }
    }
}

TEST_F(ChunkedDownloadTest, EmptyPieceIsNoError) {
    ChunkedDownloadHandler handler(target);
    // An empty piece has to report success, and it leaves the byte count at zero.
    EXPECT_TRUE(handler.ReceiveData({}));
    EXPECT_EQ(handler.downloadedLength(), 0);
}

TEST_F(ChunkedDownloadTest, MarkerNamesAreLowerCaseHexWithAtLeastTwoDigits) {
    struct Case {
        std::uint32_t crc;
        const char* text;
    };
    // Padding goes to two digits, not eight: 5 becomes "05", while 0xABCD stays at four digits.
    for (const Case& c : {Case{0xABCD, "abcd"}, Case{5, "05"}, Case{0, "00"}, Case{0x10, "10"}, Case{0xFFFFFFFF, "ffffffff"}}) {
        EXPECT_EQ(ChunkedDownloadHandler::FormatCrc(c.crc), c.text);
    }
    // The standard check value, and UTF-8 bytes whose CRC (0x0e048d3e) has a leading zero.
    EXPECT_EQ(ChunkedDownloadHandler::CalculateCrc32("123456789"), "cbf43926");
    EXPECT_EQ(ChunkedDownloadHandler::CalculateCrc32("\xC3\xA9"), "e048d3e");
    ChunkedDownloadHandler handler(target);
    EXPECT_EQ(handler.markerPath(), Marker());
}

TEST_F(ChunkedDownloadTest, MarkerDeletesOnlyAnotherDownloadOfThisFolder) {
    fs::create_directories(folder);
    const fs::path otherTemp = folder / "old-1.0.apk.ptg";
    const fs::path outside = dir / "victim.ptg";
    const fs::path notADownload = folder / "keep.txt";
    struct Case {
        std::string recorded;
        fs::path file;
        bool deleted;
    };
    // A file is deleted when the recorded path lies in this folder and names a ".ptg" file. The
    // third case starts with the folder's text yet leads out of it through "..", so comparing
    // prefixes would not be enough.
    const Case cases[] = {
        {otherTemp.string(), otherTemp, true},
        {outside.string(), outside, false},
        {(folder / ".." / "victim.ptg").string(), outside, false},
        {notADownload.string(), notADownload, false},
        {"old-1.0.apk.ptg", otherTemp, false},  // relative: not a path of this folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        WriteAll(c.file, "bytes");
        WriteAll(Marker(), c.recorded);
        // Construction alone reads the old marker, deletes what it may and writes the new one; no
        // request is needed.
        ChunkedDownloadHandler handler(target);
        EXPECT_EQ(fs::exists(c.file), !c.deleted);
        // The marker now names this download.
        EXPECT_EQ(ReadAll(Marker()), Temp().string());
        // Cleans up for the next case. Where the handler already deleted the file, remove just
        // returns false.
        fs::remove(c.file);
    }
}

TEST_F(ChunkedDownloadTest, MarkerThatIsNoFileIsLeftAlone) {
    // A non-empty directory stands where the marker file would go, so the handler can neither read
    // it as a marker nor overwrite it.
    fs::create_directories(Marker());
    WriteAll(Marker() / "inner", "x");
    ChunkedDownloadHandler handler(target);
    EXPECT_TRUE(fs::is_directory(Marker()));
    EXPECT_TRUE(log.Contains("is not a marker file"));
}

TEST(PackageFileNameTest, LastPathSegmentWithoutQueryOrFragment) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // Query and fragment must be cut before the last slash is looked for: in
    // "game.apk?sig=a/b#frag/x" the last slash would otherwise give "x". A URL without a path must
    // not yield its host. Dot names and a backslash give no name, since they can act as path
    // steps.
    const Case cases[] = {
        {"https://cdn.example.com/apk/game-2.1.0.apk", "game-2.1.0.apk"},
        {"https://cdn.example.com/apk/game.apk?sig=a/b#frag/x", "game.apk"},
        {"https://cdn.example.com/game.apk#top", "game.apk"},
        {"https://cdn.example.com/apk/", std::nullopt},
        {"https://cdn.example.com", std::nullopt},
        {"https://cdn.example.com?x=/y.apk", std::nullopt},
        {"https://cdn.example.com/apk/..", std::nullopt},
        {"https://cdn.example.com/apk/.", std::nullopt},
        {"https://cdn.example.com/apk\\game.apk", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CV::PackageFileName(c.url), c.name) << c.url;
}

TEST(PackageFileNameTest, PackageHashIsThirtyTwoHexDigitsInEitherCase) {
    EXPECT_TRUE(CV::IsPackageHash("0123456789abcdef0123456789ABCDEF"));
    // 31 digits, one too few; the next line has the right length but ends in "g".
    EXPECT_FALSE(CV::IsPackageHash("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(CV::IsPackageHash("0123456789abcdef0123456789abcdeg"));
    EXPECT_FALSE(CV::IsPackageHash(""));
    EXPECT_TRUE(CV::SamePackageHash("00ff00ff00ff00ff00ff00ff00ff00ff", "00FF00FF00FF00FF00FF00FF00FF00FF"));
    // The two differ in the last digit alone, so the comparison has to reach the end.
    EXPECT_FALSE(CV::SamePackageHash("00ff00ff00ff00ff00ff00ff00ff00ff", "00ff00ff00ff00ff00ff00ff00ff00fe"));
}

}  // namespace
