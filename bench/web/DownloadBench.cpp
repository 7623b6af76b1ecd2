// 200 downloads of 256 KiB from a loopback server through engine::web (one at a time, and
// all at once), against a plain libcurl easy handle fetching the same files in a loop. Each
// case starts its own server, so no case reuses a connection another one opened and the
// figures do not depend on the order the cases run in.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebRequest.h"

namespace {

constexpr int kFiles = 200;
constexpr std::size_t kFileSize = 256 * 1024;

// Serves one body, filled once in the constructor, for every file number. The route handler and
// the listening thread both capture this, so a Server has to stay at one address for its whole
// life; the benchmarks keep it as a local for that reason.
class Server {
public:
    Server() : m_Body(kFileSize, 'x') {
        // Every client keeps its connection for the whole case, as a real server would allow.
        m_Server.set_keep_alive_max_count(100000);
        // The number in the path only makes the URLs differ. It is never read, so /file/0 and
        // /file/199 return the same bytes.
        m_Server.Get(R"(/file/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(m_Body, "application/octet-stream");
        });
        // Binding comes before the thread starts, so m_Port is settled before Url can be called. A
        // port picked by the system keeps two cases or two processes from colliding.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // The loop below holds the constructor until the server is running, so the first request
        // cannot arrive too early and the destructor's stop() finds a server to stop.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        // Stopping makes listen_after_bind return, which lets the join finish. Without the join,
        // destroying a joinable std::thread would end the program.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url(int i) const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/file/" + std::to_string(i); }

private:
    std::string m_Body;
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
};

// Tests done before each drain, so a condition that already holds costs nothing. There is no
// timeout: done has to become true at some point, on failed downloads too.
template <typename Done>
void StepUntil(Done&& done) {
    while (!done()) {
        engine::MainThread::Drain();
        std::this_thread::yield();
    }
}

void BM_EngineWebSequential(benchmark::State& state) {
    Server server;
    engine::MainThread::MarkCurrent();
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            auto request = engine::web::WebRequest::Get(server.Url(i));
            auto op = request->SendWebRequest();
            StepUntil([&] { return op->isDone(); });
            // The handler is looked at only after a success, because || stops at the first true
            // operand. The size test keeps a short body from passing as a fast download.
            if (request->result() != engine::web::Result::Success ||
                request->downloadHandlerAs<engine::web::DownloadHandlerBuffer>()->text().size() != kFileSize) {
                state.SkipWithError(request->error().c_str());
                return;
            }
        }
    }
    // One iteration moves 200 * 262,144 = 52,428,800 bytes, or 50 MiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFiles * kFileSize));
}
// Part of the work runs on the server's thread and part is waiting, so the rate is taken from wall
// time, not from this thread's CPU time.
BENCHMARK(BM_EngineWebSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineWebAllAtOnce(benchmark::State& state) {
    Server server;
    engine::MainThread::MarkCurrent();
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::web::WebRequestAsyncOperation>> ops;
        ops.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) ops.push_back(engine::web::WebRequest::Get(server.Url(i))->SendWebRequest());
        // The cursor only moves forward over finished operations. If operation 0 is slow while the
        // other 199 finish, next stays at 0 and then runs to 200 in a single call.
        std::size_t next = 0;
        StepUntil([&] {
            while (next < ops.size() && ops[next]->isDone()) ++next;
            return next == ops.size();
        });
        for (auto& op : ops) {
            if (op->webRequest()->result() != engine::web::Result::Success) {
                state.SkipWithError(op->webRequest()->error().c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFiles * kFileSize));
}
BENCHMARK(BM_EngineWebAllAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl takes any return value other than the number of bytes handed in as a write error and
// aborts the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_PlainCurlEasyLoopBaseline(benchmark::State& state) {
    Server server;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // One handle serves all the requests, so libcurl can reuse its connection from file to file.
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // Keeps libcurl from using signals, which matters because the server runs on another thread of
    // this process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            // AppendBody only appends, so without this the size check would fail from the second
            // file on.
            body.clear();
            auto url = server.Url(i);
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            if (curl_easy_perform(easy) != CURLE_OK || body.size() != kFileSize) {
                state.SkipWithError("plain curl download failed");
                curl_easy_cleanup(easy);
                return;
            }
        }
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFiles * kFileSize));
}
BENCHMARK(BM_PlainCurlEasyLoopBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
