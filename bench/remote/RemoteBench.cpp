// 200 files of 256 KiB from a loopback server through the HttpWebRequestQueue, against a plain
// libcurl loop writing the same files in the same run. Besides throughput, the queue run
// reports the main thread's longest frame (the completion steps that run there). Each case has
// its own server and a temporary folder it removes again. The in-process server's small
// listen backlog limits many downloads at once, so those cases also run against nginx.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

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
using UrlOf = std::function<std::string(int)>;

void RunQueue(const UrlOf& url, const fs::path& dir, int maxRequest, std::chrono::microseconds frameGap, RunStats& stats) {
    HttpWebRequestQueue::Reset();
    HttpWebRequestQueue::Init(maxRequest, 131072, 0, 100000);
    int done = 0;
    for (int i = 0; i < kFiles; ++i)
        HttpWebRequestQueue::QueueRequest("bench", url(i), dir / (std::to_string(i) + ".bundle"), [&](const DownloadResult& r) {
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
void RunPlainLoop(CURL* easy, const UrlOf& urlOf, const fs::path& dir, RunStats& stats) {
    for (int i = 0; i < kFiles; ++i) {
        fs::path path = dir / (std::to_string(i) + ".bundle");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            ++stats.failures;
            continue;
        }
        std::string url = urlOf(i);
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
    const UrlOf url = [&](int i) { return server.Url(i); };
    for (auto _ : state) RunQueue(url, folder.Fresh(), maxRequest, std::chrono::microseconds(500), stats);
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
    const UrlOf url = [&](int i) { return server.Url(i); };
    for (auto _ : state) RunPlainLoop(easy, url, folder.Fresh(), stats);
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
    const UrlOf url = [&](int i) { return server.Url(i); };
    for (auto _ : state) {
        const fs::path& plainDir = plainFolder.Fresh();
        const fs::path& queueDir = queueFolder.Fresh();
        auto t0 = Clock::now();
        RunPlainLoop(easy, url, plainDir, plainStats);
        auto t1 = Clock::now();
        RunQueue(url, queueDir, 1, std::chrono::microseconds(0), queueStats);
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

// Debian's nginx serving the files from a temporary folder on 127.0.0.1, with a listen backlog
// deep enough for every connection a case opens at once. Started by the case and stopped with
// it; absent when nginx is not installed.
class Nginx {
public:
    Nginx() : m_Folder("nginx") {
        const char* candidates[] = {"/usr/sbin/nginx", "/usr/bin/nginx"};
        for (const char* candidate : candidates)
            if (::access(candidate, X_OK) == 0) m_Binary = candidate;
        if (m_Binary.empty()) return;
        const fs::path& root = m_Folder.Fresh();
        fs::create_directories(root / "www" / "file");
        fs::create_directories(root / "logs");
        const std::string body(kFileSize, 'x');
        for (int i = 0; i < kFiles; ++i) std::ofstream(root / "www" / "file" / (std::to_string(i) + ".bundle"), std::ios::binary) << body;
        m_Port = FreePort();
        std::ofstream(root / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                           << "error_log " << (root / "logs" / "error.log").string() << ";\n"
                                           << "pid " << (root / "nginx.pid").string() << ";\n"
                                           << "events { worker_connections 4096; }\n"
                                           << "http {\n  access_log off;\n  keepalive_requests 100000;\n  sendfile on;\n"
                                           << "  server {\n    listen 127.0.0.1:" << m_Port << " backlog=4096;\n"
                                           << "    root " << (root / "www").string() << ";\n  }\n}\n";
        const std::string prefix = root.string() + "/";
        const std::string conf = (root / "nginx.conf").string();
        const std::string errors = (root / "logs" / "error.log").string();
        const char* argv[] = {m_Binary.c_str(), "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(), nullptr};
        if (::posix_spawn(&m_Pid, m_Binary.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            m_Pid = -1;
            return;
        }
        // Ready once it accepts a connection.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline && !Accepts()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Ready = Accepts();
    }
    ~Nginx() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    // Why the case cannot run; empty when it can.
    std::string Missing() const {
        if (m_Binary.empty()) return "nginx is not installed (scripts/setup.sh installs nginx-light)";
        if (!m_Ready) return "nginx did not start";
        return {};
    }
    std::string Url(int i) const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/file/" + std::to_string(i) + ".bundle"; }

private:
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(m_Port));
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    TempFolder m_Folder;
    std::string m_Binary;
    pid_t m_Pid = -1;
    int m_Port = 0;
    bool m_Ready = false;
};

// The same files through one libcurl multi handle, at most `concurrent` in flight, each straight
// into its file: the plain loop the queue is measured against at that concurrency.
void RunPlainMulti(CURLM* multi, const UrlOf& urlOf, const fs::path& dir, int concurrent, RunStats& stats) {
    struct Transfer {
        CURL* easy = nullptr;
        std::FILE* file = nullptr;
        std::string url;
    };
    std::vector<Transfer> transfers(static_cast<std::size_t>(kFiles));
    int next = 0, running = 0, done = 0;
    auto start = [&](int i) {
        Transfer& t = transfers[static_cast<std::size_t>(i)];
        t.file = std::fopen((dir / (std::to_string(i) + ".bundle")).c_str(), "wb");
        t.url = urlOf(i);
        t.easy = curl_easy_init();
        curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, t.file);
        curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
        curl_multi_add_handle(multi, t.easy);
        ++running;
    };
    while (next < kFiles && running < concurrent) start(next++);
    while (done < kFiles) {
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (msg->data.result != CURLE_OK) ++stats.failures;
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            std::fclose(t->file);
            --running;
            ++done;
            if (next < kFiles) start(next++);
        }
        if (done < kFiles) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
}

// 1, 8 and 50 downloads at once through the queue against nginx, beside the plain loop at the
// same concurrency (an easy loop for 1, a multi loop otherwise), alternating in one run.
void BM_QueueOverPlainNginx(benchmark::State& state) {
    Nginx nginx;
    if (const std::string missing = nginx.Missing(); !missing.empty()) {
        state.SkipWithError(("skipped: " + missing).c_str());
        return;
    }
    const int concurrent = static_cast<int>(state.range(0));
    TempFolder queueFolder("nginx_queue");
    TempFolder plainFolder("nginx_plain");
    engine::MainThread::MarkCurrent();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // The plain multi loop keeps its connections between iterations, as the queue does.
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(concurrent));
    const UrlOf url = [&](int i) { return nginx.Url(i); };
    RunStats queueStats, plainStats;
    double queueMs = 0, plainMs = 0;
    for (auto _ : state) {
        const fs::path& plainDir = plainFolder.Fresh();
        const fs::path& queueDir = queueFolder.Fresh();
        auto t0 = Clock::now();
        if (concurrent == 1)
            RunPlainLoop(easy, url, plainDir, plainStats);
        else
            RunPlainMulti(multi, url, plainDir, concurrent, plainStats);
        auto t1 = Clock::now();
        RunQueue(url, queueDir, concurrent, std::chrono::microseconds(0), queueStats);
        auto t2 = Clock::now();
        plainMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        queueMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    curl_multi_cleanup(multi);
    curl_easy_cleanup(easy);
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainMs / runs;
    state.counters["queue_ms"] = queueMs / runs;
    state.counters["ratio"] = queueMs / plainMs;
    state.counters["failures"] = queueStats.failures + plainStats.failures;
}
BENCHMARK(BM_QueueOverPlainNginx)->Arg(1)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
