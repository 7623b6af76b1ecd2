#pragma once
// One TCP socket shared by a connection's receive and send threads. Any thread may
// Shutdown it, which wakes a pending connect, read or write; only the receive thread
// closes the descriptor, after both threads are done with it.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Kestrune {

class TcpClient {
public:
    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Connecting thread: resolves host and connects before the deadline. On failure
    // errorCode and reason describe it; errorCode stays 0 when Shutdown stopped the attempt.
    bool Connect(const std::string& host, int port, std::chrono::steady_clock::time_point deadline, int& errorCode,
                 std::string& reason);
    // Timeouts in milliseconds; 0 waits without limit.
    void SetOptions(bool noDelay, int sendTimeout, int receiveTimeout);

    bool Connected() const { return m_Connected.load(); }
    bool HasSocket() const;
    bool Stopped() const { return m_Stopped.load(); }

    // One read: the count read, 0 at end of stream, -1 on an error (errno set). Small
    // reads are served from a read-ahead buffer, so a stream of small messages costs
    // one system call per buffer, not two per message. Receive thread only.
    std::ptrdiff_t Receive(std::uint8_t* buffer, std::size_t size);
    // Writes every part in order, several to a system call, across partial writes and
    // signals; false with the error's text.
    bool Write(std::span<const std::span<const std::uint8_t>> parts, std::string& error);

    void Shutdown();
    void Close();

private:
    bool ConnectTo(const void* address, unsigned addressLength, int family,
                   std::chrono::steady_clock::time_point deadline, int& errorCode, std::string& reason);
    std::ptrdiff_t ReceiveOnce(std::uint8_t* buffer, std::size_t size);
    bool Publish(int fd);
    void Discard();

    mutable std::mutex m_Lock;
    int m_Fd = -1;
    int m_WakeFd = -1;
    std::atomic<bool> m_Connected{false};
    std::atomic<bool> m_Stopped{false};
    std::vector<std::uint8_t> m_ReadAhead;
    std::size_t m_ReadAt = 0;
    std::size_t m_ReadEnd = 0;
};

}  // namespace Kestrune
