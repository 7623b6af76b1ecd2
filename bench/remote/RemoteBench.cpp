// 200 files of 256 KiB from a loopback server through the HttpWebRequestQueue, against a plain
// libcurl loop writing the same files in the same run. Besides throughput, the queue run
// reports the main thread's longest frame (the completion steps that run there). Each case has
// its own server and a temporary folder it removes again.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/core/MainThread.h"
#include "startup/remote/HttpWebRequestQueue.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Addressable::DownloadResult;
using Corvane::Addressable::HttpWebRequestQueue;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 200;
constexpr std::size_t kFileSize = 256 * 1024;

class Server {
public:
    Server() : m_Body(kFileSize, 'x') {
        m_Server.set_keep_alive_max_count(100000);
        m_Server.Get(R"(/file/(\d+)\.bundle)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_Body, "application/octet-stream");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url(int i) const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/file/" + std::to_string(i) + ".bundle"; }

private:
    std::string m_Body;
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
};

// The case's folder under the system's temporary one; gone again when the case ends.
class TempFolder {
public:
    explicit TempFolder(const char* name)
        : m_Root(fs::temp_directory_path() / ("cv_remote_bench_" + std::to_string(::getpid()) + "_" + name)) {}
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty for the next iteration: 200 files of 256 KiB per run add up.
    const fs::path& Fresh() {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
        fs::create_directories(m_Root);
        return m_Root;
    }

private:
    fs::path m_Root;
};

struct RunStats {
    double longestFrameUs = 0;
    int failures = 0;
};

// All files through the queue; a frame drains the main thread's work, then idles frameGap.
void RunQueue(const Server& server, const fs::path& dir, int maxRequest, std::chrono::microseconds frameGap, RunStats& stats) {
    HttpWebRequestQueue::Reset();
    HttpWebRequestQueue::Init(maxRequest, 131072, 0, 100000);
    int done = 0;
    for (int i = 0; i < kFiles; ++i)
        HttpWebRequestQueue::QueueRequest("bench", server.Url(i), dir / (std::to_string(i) + ".bundle"), [&](const DownloadResult& r) {
            ++done;
            if (!r.Successed()) ++stats.failures;
        });
    while (done < kFiles) {
        auto start = Clock::now();
        engine::MainThread::Drain();
        stats.longestFrameUs = std::max(stats.longestFrameUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (frameGap.count() > 0)
            std::this_thread::sleep_for(frameGap);
        else
            std::this_thread::yield();
    }
    HttpWebRequestQueue::Reset();
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The same files with one easy handle, one after another, straight into their files.
void RunPlainLoop(CURL* easy, const Server& server, const fs::path& dir, RunStats& stats) {
    for (int i = 0; i < kFiles; ++i) {
        fs::path path = dir / (std::to_string(i) + ".bundle");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            ++stats.failures;
            continue;
        }
        std::string url = server.Url(i);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        if (curl_easy_perform(easy) != CURLE_OK) ++stats.failures;
        std::fclose(file);
    }
}

void BM_QueueDownload(benchmark::State& state) {
    Server server;
    TempFolder folder("queue");
    engine::MainThread::MarkCurrent();
    const int maxRequest = static_cast<int>(state.range(0));
    RunStats stats;
    for (auto _ : state) RunQueue(server, folder.Fresh(), maxRequest, std::chrono::microseconds(500), stats);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
    state.counters["longest_frame_us"] = stats.longestFrameUs;
    state.counters["failures"] = stats.failures;
}
BENCHMARK(BM_QueueDownload)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlainCurlLoop(benchmark::State& state) {
    Server server;
    TempFolder folder("curl");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    RunStats stats;
    for (auto _ : state) RunPlainLoop(easy, server, folder.Fresh(), stats);
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
    state.counters["failures"] = stats.failures;
}
BENCHMARK(BM_PlainCurlLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One request at a time, the queue and the plain loop alternating against one server, with
// the main thread draining as fast as it can (no frame gap): the ratio is the queue's own cost.
void BM_QueueOverPlainLoop(benchmark::State& state) {
    Server server;
    TempFolder queueFolder("ratio_queue");
    TempFolder plainFolder("ratio_plain");
    engine::MainThread::MarkCurrent();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    RunStats queueStats, plainStats;
    double queueMs = 0, plainMs = 0;
    for (auto _ : state) {
        const fs::path& plainDir = plainFolder.Fresh();
        const fs::path& queueDir = queueFolder.Fresh();
        auto t0 = Clock::now();
        RunPlainLoop(easy, server, plainDir, plainStats);
        auto t1 = Clock::now();
        RunQueue(server, queueDir, 1, std::chrono::microseconds(0), queueStats);
        auto t2 = Clock::now();
        plainMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        queueMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    curl_easy_cleanup(easy);
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainMs / runs;
    state.counters["queue_ms"] = queueMs / runs;
    state.counters["ratio"] = queueMs / plainMs;
    state.counters["failures"] = queueStats.failures + plainStats.failures;
}
BENCHMARK(BM_QueueOverPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
