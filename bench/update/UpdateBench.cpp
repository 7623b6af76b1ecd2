// The package download and its MD5 check on a 100 MB package over loopback.
// - BM_PackageDownload: the resumable download handler through engine::web into a file.
// - BM_CurlDownload: the same file fetched in the same run by the curl command-line tool (or,
//   without it, a plain libcurl easy transfer): the baseline the first is measured against.
// - BM_FramesDuringMd5: the main thread's longest frame while the package's MD5 runs on its
//   worker, against the longest frame of the same loop without it.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <functional>

#include <unistd.h>

#include "engine/core/MainThread.h"
#include "engine/core/Player.h"
#include "engine/web/WebRequest.h"
#include "startup/update/ChunkedDownloadHandler.h"
#include "startup/update/VersionPackageHashCalculator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Serves a generated package from an HTTP server inside the process, times two ways of fetching it
// into a file, and separately measures frame lengths while a file of the same size is hashed. The
// server and the temporary folder are created on first use and shared by the benchmarks that need
// them. Downloads report bytes per second, while the frame benchmark reports through counters
// because its iteration covers two different loops. main deletes the folder after the last run.
constexpr std::size_t kPackageBytes = 100u * 1000u * 1000u;

class PackageServer {
public:
    PackageServer() : m_Body(std::make_shared<std::string>(kPackageBytes, '\0')) {
        // A fixed, nonzero seed gives the same body in every run. The body is complete before the
        // server thread starts and is only read after that.
        std::uint32_t x = 2463534242u;
        for (auto& c : *m_Body) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        m_Server.Get("/game.apk", [this](const httplib::Request&, httplib::Response& res) {
            // Copies the pointer, not the 100 MB, so each response shares the body and keeps it
            // alive until its provider is gone.
            auto body = m_Body;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         // The library chooses offset and length; the minimum
                                         // keeps a write from running past the end of the body.
                                         sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                         return true;
                                     });
        });
        // Binding comes first because it yields the port for Url and the socket that
        // listen_after_bind uses on the other thread.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // The constructor then waits for the server to report that it is running, so no benchmark
        // can send a request too early.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PackageServer() {
        // Stopping makes the listen call return; without it the join below would wait for ever.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/game.apk"; }

private:
    std::shared_ptr<std::string> m_Body;
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
};

// The first call generates the body and starts the thread. The download benchmarks call it before
// their loops, so that cost is not timed.
PackageServer& Server() {
    static PackageServer s_Server;
    return s_Server;
}

fs::path Folder() {
    static const fs::path s_Folder = [] {
        auto folder = fs::temp_directory_path() / ("cv_update_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder;
    }();
    return s_Folder;
}

void BM_PackageDownload(benchmark::State& state) {
    auto& server = Server();
    // Names this thread as the main one before the loop below drains its queue.
    engine::MainThread::MarkCurrent();
    const fs::path target = Folder() / "game.apk";
    for (auto _ : state) {
        // The handler can resume, so a file left by the previous iteration must not be there for
        // it to continue from.
        fs::remove(target);
        auto request = engine::web::WebRequest::Get(server.Url(), nullptr);
        auto handler = CV::ChunkedDownloadHandler::Attach(*request, target);
        auto op = request->SendWebRequest();
        while (!op->isDone()) {
            // No Player runs in this benchmark, so the wait loop has to drain the main thread's
            // work itself.
            engine::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!handler->completed()) state.SkipWithError(("download failed: " + request->error()).c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_PackageDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

bool HaveCurlTool() {
    // The shell returns 0 when it finds the tool. The answer is kept, so the timed loop does not
    // start another shell to ask.
    static const bool s_Have = std::system("command -v curl >/dev/null 2>&1") == 0;
    return s_Have;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    // fwrite counts items, while libcurl expects bytes. A short write returns fewer bytes than
    // were offered, and libcurl then ends the transfer with an error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

bool PlainLibcurl(const std::string& url, const fs::path& out) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) return false;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
    bool ok = curl_easy_perform(easy) == CURLE_OK;
    curl_easy_cleanup(easy);
    // Closing flushes the file before the caller checks its size.
    std::fclose(file);
    return ok;
}

void BM_CurlDownload(benchmark::State& state) {
    auto& server = Server();
    const fs::path out = Folder() / "curl.apk";
    // The -f option turns an HTTP error into a failing exit code. With the tool, the measured time
    // also includes starting the shell and the process.
    const std::string command = "curl -s -f -o '" + out.string() + "' '" + server.Url() + "'";
    state.SetLabel(HaveCurlTool() ? "curl tool" : "libcurl easy");
    for (auto _ : state) {
        bool ok = HaveCurlTool() ? std::system(command.c_str()) == 0 : PlainLibcurl(server.Url(), out);
        // The size check also catches a transfer that reported success but did not deliver the
        // whole package, such as an HTTP error page in the libcurl case.
        if (!ok || fs::file_size(out) != kPackageBytes) state.SkipWithError("baseline download failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageBytes));
}
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Frames as the loading panel runs them: a fixed step, paced at 60 per second.
double LongestFrameMs(engine::Player& player, const std::function<bool()>& running, int minFrames) {
    double longest = 0;
    // The condition is not consulted until minFrames frames have run. A condition that is always
    // false with a minimum of 30 gives exactly 30 frames, and a minimum of 1 gives a measurement
    // even if the work is already done.
    for (int frame = 0; frame < minFrames || running(); ++frame) {
        auto begin = Clock::now();
        player.RunFrame(1.0 / 60);
        // Taken before the pacing sleep, so only the frame's own work counts.
        auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        longest = std::max(longest, elapsed);
        // Waits relative to the frame's start: a 5 ms frame sleeps about 11.7 ms, and one longer
        // than 16.667 ms does not sleep at all.
        std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
    }
    return longest;
}

void BM_FramesDuringMd5(benchmark::State& state) {
    const fs::path package = Folder() / "md5.apk";
    // Checking the size as well means that a file cut short by an interrupted write is written
    // again.
    if (!fs::exists(package) || fs::file_size(package) != kPackageBytes) {
        std::ofstream out(package, std::ios::binary);
        // One repeated byte is enough, since MD5 does the same steps whatever the content. The
        // file takes 95 full blocks and a last one of 385,280 bytes.
        std::string block(1 << 20, '\x5a');
        for (std::size_t done = 0; done < kPackageBytes; done += block.size())
            out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kPackageBytes - done)));
    }
    engine::Player player;
    double withMd5 = 0, without = 0, md5Ms = 0;
    for (auto _ : state) {
        // Measured before the calculator exists, so no hashing overlaps the 30 baseline frames.
        without = LongestFrameMs(player, [] { return false; }, 30);
        auto begin = Clock::now();
        CV::VersionPackageHashCalculator calculator(package);
        withMd5 = LongestFrameMs(player, [&] { return calculator.keepWaiting(); }, 1);
        // Includes the frame pacing, so the hash may have finished up to about one frame earlier
        // than this shows.
        md5Ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        if (!calculator.succeeded()) state.SkipWithError("MD5 failed");
    }
    // The variables hold the last iteration's values, which is the only one at the registered
    // count of 1.
    state.counters["longest_frame_ms"] = withMd5;
    state.counters["baseline_longest_frame_ms"] = without;
    state.counters["md5_ms"] = md5Ms;
}
BENCHMARK(BM_FramesDuringMd5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup leaves the exit code at
    // 0.
    fs::remove_all(Folder(), ec);
    return 0;
}
