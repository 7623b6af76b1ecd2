/*
 * Serves in-memory files from an httplib server running on its own thread, while the test thread
 * changes the files and reads the counters. One mutex guards the maps and the release flags. Serve
 * copies the file entry under the lock and sends from the copy, so a Put during a stall affects
 * later requests, not the one in progress. Stalled requests wait on a condition variable that
 * Release wakes.
 */
#pragma once
// A content server on 127.0.0.1 for the asset-layer tests: files by path, and per path a
// number of failures (status 500), a stall before the first byte, a missing Content-Length
// or a truncated body.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace startup_testing {

class ContentServer {
public:
    struct File {
        std::string body;
        // Counted down on the stored entry, one per request; once it reaches zero the file is
        // served normally.
        int failTimes = 0;
        bool stall = false;
        bool dropLength = false;
        std::size_t truncateTo = std::string::npos;
    };

    ContentServer() {
        // One request per connection, so no idle connection keeps a server worker occupied between
        // requests.
        m_Server.set_keep_alive_max_count(1);
        m_Server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        // The system picks a free port. Binding happens before the thread starts, so m_Port is set
        // before any URL is built.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentServer() {
        // Stalls end first: otherwise join could wait up to 20 seconds for a handler still
        // sleeping in Serve.
        Release();
        m_Server.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    void Put(const std::string& path, File file) {
        std::lock_guard lock(m_Mutex);
        // Replaces the whole entry, including failures still outstanding, but keeps the path's
        // request count.
        m_Files[path] = std::move(file);
    }
    // The path answers 404 from now on.
    void Remove(const std::string& path) {
        std::lock_guard lock(m_Mutex);
        m_Files.erase(path);
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Files.clear();
        m_Counts.clear();
    }
    void Put(const std::string& path, std::string body) { Put(path, File{std::move(body)}); }
    int Requests(const std::string& path) {
        std::lock_guard lock(m_Mutex);
        // A path that was not requested yet reads as 0, because the lookup inserts a zero entry.
        return m_Counts[path];
    }
    // Ends the stalls of one path (for this and later requests).
    void Release(const std::string& path) {
        {
            std::lock_guard lock(m_Mutex);
            m_ReleasedPaths.insert(path);
        }
        m_Wake.notify_all();
    }
    // Requests of the path that are stalled right now.
    int Stalled(const std::string& path) {
        std::lock_guard lock(m_Mutex);
        return m_Stalled[path];
    }
    // Ends every stall.
    void Release() {
        {
            std::lock_guard lock(m_Mutex);
            m_Released = true;
        }
        m_Wake.notify_all();
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        File file;
        {
            std::lock_guard lock(m_Mutex);
            // Counts before deciding on the answer, so 404 and 500 replies are included.
            ++m_Counts[req.path];
            auto it = m_Files.find(req.path);
            if (it == m_Files.end()) {
                res.status = 404;
                return;
            }
            if (it->second.failTimes > 0) {
                --it->second.failTimes;
                res.status = 500;
                res.set_content("fail", "text/plain");
                return;
            }
            file = it->second;
        }
        if (file.stall) {
            std::unique_lock lock(m_Mutex);
            ++m_Stalled[req.path];
            // The wait gives up the mutex, so other requests and the test can go on. After a
            // release or 20 seconds the reply is sent as usual.
            m_Wake.wait_for(lock, std::chrono::seconds(20), [&] { return m_Released || m_ReleasedPaths.count(req.path) > 0; });
            --m_Stalled[req.path];
        }
        std::string body = file.truncateTo == std::string::npos ? file.body : file.body.substr(0, file.truncateTo);
        if (file.dropLength || file.truncateTo != std::string::npos) {
            std::size_t announced = file.body.size();
            bool drop = file.dropLength;
            // Announces the full size but sends less. For 100 bytes cut to 40, the first call
            // writes 40; the next comes with offset 40 and returns false, which ends the reply 60
            // bytes short. The lambda holds its own copy of the body, because it runs after Serve
            // has returned.
            res.set_content_provider(
                drop ? 0 : announced, "application/octet-stream",
                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset < body.size()) sink.write(body.data() + offset, body.size() - offset);
                    if (offset >= body.size()) return false;  // end early: truncated
                    return true;
                });
            // A chunked reply carries no Content-Length; done() marks the regular end.
            if (drop) res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset < body.size()) sink.write(body.data() + offset, body.size() - offset);
                else sink.done();
                return true;
            });
            return;
        }
        res.set_content(body, "application/octet-stream");
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Released = false;
    std::map<std::string, File> m_Files;
    std::map<std::string, int> m_Counts;
    std::map<std::string, int> m_Stalled;
    std::set<std::string> m_ReleasedPaths;
};

}  // namespace startup_testing
