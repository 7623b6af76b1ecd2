#pragma once
// A raw TCP server on 127.0.0.1 driven by a script per accepted connection: writes in
// chosen chunk sizes, delays, half-closes, resets, reads, or holding on without reading.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestrune::testing {

using Bytes = std::vector<std::uint8_t>;

struct Step {
    enum class Kind { Write, Delay, ShutdownWrite, Reset, Close, Read };
    Kind kind = Kind::Delay;
    Bytes bytes;
    std::size_t chunk = 0;  // 0: one write of everything
    int milliseconds = 0;
    std::size_t count = 0;
};

namespace step {
Step Write(Bytes bytes, std::size_t chunk = 0);
Step Delay(int milliseconds);
Step ShutdownWrite();
// SO_LINGER 0, then close: the peer sees a reset.
Step Reset();
Step Close();
// Reads exactly count bytes into the server's record.
Step Read(std::size_t count);
}  // namespace step

// Each script serves one accepted connection, in order. A script that leaves its
// connection open holds it, reading nothing, until the peer closes or the server stops.
using Script = std::vector<Step>;

struct ServerOptions {
    int backlog = 8;
    int receiveBuffer = 0;  // SO_RCVBUF of accepted sockets; 0 keeps the default
};

class ScriptServer {
public:
    explicit ScriptServer(std::vector<Script> scripts, ServerOptions options = {});
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    int port() const { return m_Port; }
    Bytes Received() const;
    std::size_t ReceivedSize() const;
    int accepted() const { return m_Accepted.load(); }
    bool finished() const { return m_Finished.load(); }

private:
    void Run(std::vector<Script> scripts);
    void RunScript(int fd, const Script& script);
    bool WaitFor(int fd, short events);
    bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);
    bool ReadExactly(int fd, std::size_t count);

    int m_Listen = -1;
    int m_Wake = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Accepted{0};
    std::atomic<bool> m_Finished{false};
    mutable std::mutex m_Lock;
    Bytes m_Received;
    std::thread m_Thread;
};

// A listener whose accept queue is full, so a further connect to it never completes.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    int port() const { return m_Port; }

private:
    int m_Listen = -1;
    int m_Filler = -1;
    int m_Port = 0;
};

// A loopback port with nothing listening on it.
int UnusedPort();

}  // namespace Kestrune::testing
