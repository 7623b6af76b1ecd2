/*
 * The constructor opens the listening socket and starts one thread, which takes connections one
 * after another until the destructor stops it. That thread and the test share only the atomic stop
 * flag and request counter once it runs; the reply and the port are fixed before it starts.
 */
#pragma once
// A server on 127.0.0.1 that answers every request with the same raw bytes and closes: for
// replies no well-behaved HTTP library would write (lengths that lie, broken ranges).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace startup_testing {

class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply) : m_Reply(std::move(reply)) {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(m_Listen, 8);
        // The port was left at 0, so the system picked a free one; it is read back here for Url.
        socklen_t len = sizeof(addr);
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Run(); });
    }
    ~RawReplyServer() {
        m_Stop = true;
        // Join before closing, because Run still polls and accepts on this socket.
        if (m_Thread.joinable()) m_Thread.join();
        ::close(m_Listen);
    }
    // The thread holds this object's address and the destructor closes the socket, so a copy could
    // not work.
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    int requestCount() const { return m_Requests.load(); }

private:
    void Run() {
        while (!m_Stop) {
            pollfd p{m_Listen, POLLIN, 0};
            // The 20 ms limit lets the loop notice m_Stop when no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(m_Listen, nullptr, nullptr);
            if (fd < 0) continue;
            ReadRequestHead(fd);
            // Counted before the reply goes out, so a client holding its reply is already in the
            // count.
            ++m_Requests;
            std::size_t sent = 0;
            while (sent < m_Reply.size()) {
                // MSG_NOSIGNAL turns a client that hung up into an error return instead of a
                // SIGPIPE that would end the test process. A send may take only part of the bytes,
                // hence the loop.
                auto n = ::send(fd, m_Reply.data() + sent, m_Reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }
    // Up to the blank line that ends the request's headers (a GET has no body).
    void ReadRequestHead(int fd) {
        std::string head;
        char buffer[1024];
        // The whole head is searched after each read, since the blank line may be split between
        // two reads.
        while (head.find("\r\n\r\n") == std::string::npos && !m_Stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            auto n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
    }

    std::string m_Reply;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Requests{0};
    std::thread m_Thread;
};

}  // namespace startup_testing
