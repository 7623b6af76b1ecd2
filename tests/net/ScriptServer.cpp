#include "ScriptServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace Kestrune::testing {

namespace {

constexpr auto kStepDeadline = std::chrono::seconds(20);

int ListenOnLoopback(int backlog, int receiveBuffer, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(fd, backlog) < 0) {
        ::close(fd);
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

namespace step {
Step Write(Bytes bytes, std::size_t chunk) {
    Step s;
    s.kind = Step::Kind::Write;
    s.bytes = std::move(bytes);
    s.chunk = chunk;
    return s;
}
Step Delay(int milliseconds) {
    Step s;
    s.kind = Step::Kind::Delay;
    s.milliseconds = milliseconds;
    return s;
}
Step ShutdownWrite() {
    Step s;
    s.kind = Step::Kind::ShutdownWrite;
    return s;
}
Step Reset() {
    Step s;
    s.kind = Step::Kind::Reset;
    return s;
}
Step Close() {
    Step s;
    s.kind = Step::Kind::Close;
    return s;
}
Step Read(std::size_t count) {
    Step s;
    s.kind = Step::Kind::Read;
    s.count = count;
    return s;
}
}  // namespace step

ScriptServer::ScriptServer(std::vector<Script> scripts, ServerOptions options)
    : m_Wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    m_Listen = ListenOnLoopback(options.backlog, options.receiveBuffer, m_Port);
    m_Thread = std::thread([this, s = std::move(scripts)]() mutable { Run(std::move(s)); });
}

ScriptServer::~ScriptServer() {
    m_Stop.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(m_Wake, &one, sizeof one);
    m_Thread.join();
    ::close(m_Listen);
    ::close(m_Wake);
}

Bytes ScriptServer::Received() const {
    std::lock_guard lock(m_Lock);
    return m_Received;
}

std::size_t ScriptServer::ReceivedSize() const {
    std::lock_guard lock(m_Lock);
    return m_Received.size();
}

bool ScriptServer::WaitFor(int fd, short events) {
    const auto deadline = std::chrono::steady_clock::now() + kStepDeadline;
    while (!m_Stop.load()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[2] = {{fd, events, 0}, {m_Wake, POLLIN, 0}};
        const int n = ::poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR) return false;
        if (n > 0 && fds[1].revents) return false;
        if (n > 0 && fds[0].revents) return true;
    }
    return false;
}

void ScriptServer::Run(std::vector<Script> scripts) {
    for (const Script& script : scripts) {
        if (!WaitFor(m_Listen, POLLIN)) break;
        const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_Accepted.fetch_add(1);
        RunScript(fd, script);
    }
    m_Finished.store(true);
}

void ScriptServer::RunScript(int fd, const Script& script) {
    bool open = true;
    for (const Step& s : script) {
        if (!open || m_Stop.load()) break;
        switch (s.kind) {
            case Step::Kind::Write: {
                const std::size_t chunk = s.chunk ? s.chunk : std::max<std::size_t>(s.bytes.size(), 1);
                for (std::size_t at = 0; open && at < s.bytes.size(); at += chunk) {
                    open = WriteAll(fd, s.bytes.data() + at, std::min(chunk, s.bytes.size() - at));
                }
                break;
            }
            case Step::Kind::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(s.milliseconds)); break;
            case Step::Kind::ShutdownWrite: ::shutdown(fd, SHUT_WR); break;
            case Step::Kind::Reset: {
                const linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
                ::close(fd);
                open = false;
                fd = -1;
                break;
            }
            case Step::Kind::Close:
                ::close(fd);
                open = false;
                fd = -1;
                break;
            case Step::Kind::Read: open = ReadExactly(fd, s.count); break;
        }
    }
    if (fd < 0) return;
    // Hold without reading until the peer goes away or the server stops.
    WaitFor(fd, POLLRDHUP);
    ::close(fd);
}

bool ScriptServer::WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ScriptServer::ReadExactly(int fd, std::size_t count) {
    std::uint8_t buffer[16384];
    while (count > 0) {
        const ssize_t n = ::recv(fd, buffer, std::min(count, sizeof buffer), 0);
        if (n > 0) {
            std::lock_guard lock(m_Lock);
            m_Received.insert(m_Received.end(), buffer, buffer + n);
            count -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLIN)) return false;
        } else {
            return false;
        }
    }
    return true;
}

FullBacklogListener::FullBacklogListener() {
    m_Listen = ListenOnLoopback(0, 0, m_Port);
    // With a backlog of 0 the kernel queues one connection; the filler takes that place.
    m_Filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(m_Port));
    if (::connect(m_Filler, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        throw std::runtime_error("filler connect failed");
    }
}

FullBacklogListener::~FullBacklogListener() {
    ::close(m_Filler);
    ::close(m_Listen);
}

int UnusedPort() {
    int port = 0;
    const int fd = ListenOnLoopback(1, 0, port);
    ::close(fd);
    return port;
}

}  // namespace Kestrune::testing
