#pragma once
// A small HTTP server on 127.0.0.1 for the web tests: plain bodies, error statuses,
// stalls, dropped lengths, truncated bodies, byte ranges and redirects.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace engine::web::testing {

// Deterministic bytes for /data/N.
std::string Pattern(std::size_t size);

// A port with nothing listening on it.
int UnusedPort();

class TestServer {
public:
    TestServer();
    ~TestServer();

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    int port() const { return m_Port; }
    // Ends every stalled reply.
    void ReleaseStalls();
    int requestCount() const { return m_Requests.load(); }
    std::string lastRange() {
        std::lock_guard lock(m_Mutex);
        return m_LastRange;
    }

private:
    void Routes();
    // Waits until released or the server stops.
    void Stall();

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::atomic<int> m_Requests{0};
    std::mutex m_Mutex;
    std::condition_variable m_Released;
    bool m_Release = false;
    std::string m_LastRange;
};

}  // namespace engine::web::testing
