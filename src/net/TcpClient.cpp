/*
 * Connects one TCP socket under a deadline, then reads and writes it with blocking calls until it
 * is stopped. Connect tries each resolved address through ConnectTo, which publishes the
 * descriptor under the lock so that Shutdown can reach it. Shutdown sets a lasting stop flag and
 * signals the wake descriptor, ending a connect that is waiting in poll. SetOptions, Receive and
 * Write use the descriptor without the lock, so they need a successful Connect first and must be
 * over before Close.
 */
#include "net/TcpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace Kestrune {

namespace {

std::string ErrorText(int code) { return std::strerror(code); }

// 1500 ms becomes 1 s and 500000 us. Negative values become 0, which the socket options take as no
// limit.
timeval ToTimeval(int milliseconds) {
    if (milliseconds < 0) milliseconds = 0;
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    return tv;
}

constexpr std::size_t kReadAheadBytes = 64 * 1024;

int RemainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    // The cast drops fractions, so the added 1 keeps 0.4 ms from becoming 0 and ending the wait
    // early.
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count() + 1;
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace

TcpClient::TcpClient() : m_WakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TcpClient::~TcpClient() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (m_WakeFd >= 0) ::close(m_WakeFd);
}

bool TcpClient::Connect(const std::string& host, int port, std::chrono::steady_clock::time_point deadline,
                        int& errorCode, std::string& reason) {
    errorCode = 0;
    reason.clear();
    if (Stopped()) return false;
    if (port < 0 || port > 65535) {
        errorCode = EINVAL;
        reason = "port out of range";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
        // Here errorCode holds a getaddrinfo code; the socket failures in ConnectTo store errno
        // values instead.
        errorCode = rc;
        reason = rc == EAI_SYSTEM ? ErrorText(errno) : ::gai_strerror(rc);
        return false;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    for (const addrinfo* a = list.get(); a; a = a->ai_next) {
        if (ConnectTo(a->ai_addr, a->ai_addrlen, a->ai_family, deadline, errorCode, reason)) return true;
        // The deadline is shared by all addresses, so a time-out ends the list. Otherwise the
        // error of the last address tried is the one reported.
        if (Stopped() || errorCode == ETIMEDOUT) break;
    }
    if (Stopped()) {
        errorCode = 0;
        reason.clear();
    }
    return false;
}

bool TcpClient::ConnectTo(const void* address, unsigned addressLength, int family,
                          std::chrono::steady_clock::time_point deadline, int& errorCode, std::string& reason) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        errorCode = errno;
        reason = ErrorText(errorCode);
        return false;
    }
    if (!Publish(fd)) return false;
    // The code arrives by value, read from errno before Discard's close can change it. A stop is
    // reported as error 0.
    auto fail = [&](int code) {
        errorCode = Stopped() ? 0 : code;
        reason = errorCode ? ErrorText(errorCode) : std::string();
        Discard();
        return false;
    };
    if (::connect(fd, static_cast<const sockaddr*>(address), addressLength) < 0) {
        // These codes mean the attempt goes on in the background, so its outcome is awaited with
        // poll.
        if (errno != EINPROGRESS && errno != EINTR && errno != EALREADY) return fail(errno);
        for (;;) {
            // Worked out again on each pass, so a signal that interrupts poll does not extend the
            // deadline.
            const int wait = RemainingMilliseconds(deadline);
            if (wait == 0) return fail(ETIMEDOUT);
            pollfd fds[2] = {{fd, POLLOUT, 0}, {m_WakeFd, POLLIN, 0}};
            const int n = ::poll(fds, 2, wait);
            if (n < 0 && errno != EINTR) return fail(errno);
            if (Stopped() || (n > 0 && fds[1].revents)) return fail(0);
            if (n > 0 && fds[0].revents) break;
        }
        // The socket also turns ready when the connect failed; SO_ERROR tells the two apart.
        int soError = 0;
        socklen_t length = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) < 0) soError = errno;
        if (soError != 0) return fail(soError);
    }
    // The connection's threads use blocking calls with the socket's own time-outs.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A Shutdown may have come after the last check. Testing the flag and setting m_Connected
    // under one lock keeps a stopped client from being marked connected.
    std::lock_guard lock(m_Lock);
    if (m_Stopped.load()) {
        errorCode = 0;
        reason.clear();
        ::close(m_Fd);
        m_Fd = -1;
        return false;
    }
    m_Connected.store(true);
    return true;
}

// Takes ownership of fd either way: stored for the other methods, or closed when the client is
// already stopped.
bool TcpClient::Publish(int fd) {
    std::lock_guard lock(m_Lock);
    if (m_Stopped.load()) {
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    return true;
}

void TcpClient::Discard() {
    std::lock_guard lock(m_Lock);
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
}

void TcpClient::SetOptions(bool noDelay, int sendTimeout, int receiveTimeout) {
    const int flag = noDelay ? 1 : 0;
    ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
    const timeval send = ToTimeval(sendTimeout);
    ::setsockopt(m_Fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    const timeval receive = ToTimeval(receiveTimeout);
    ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
}

bool TcpClient::HasSocket() const {
    std::lock_guard lock(m_Lock);
    return m_Fd >= 0;
}

// Bytes left in the read-ahead buffer go out first, even to a large request. With 100 left, a
// request for 70000 returns 100, and the next one reads straight into the caller's buffer.
std::ptrdiff_t TcpClient::Receive(std::uint8_t* buffer, std::size_t size) {
    if (m_ReadAt == m_ReadEnd) {
        if (size >= kReadAheadBytes) return ReceiveOnce(buffer, size);
        if (m_ReadAhead.empty()) m_ReadAhead.resize(kReadAheadBytes);
        const std::ptrdiff_t n = ReceiveOnce(m_ReadAhead.data(), m_ReadAhead.size());
        // Both positions are still equal here, so a later call tries the socket again.
        if (n <= 0) return n;
        m_ReadAt = 0;
        m_ReadEnd = static_cast<std::size_t>(n);
    }
    const std::size_t count = std::min(size, m_ReadEnd - m_ReadAt);
    std::memcpy(buffer, m_ReadAhead.data() + m_ReadAt, count);
    m_ReadAt += count;
    return static_cast<std::ptrdiff_t>(count);
}

std::ptrdiff_t TcpClient::ReceiveOnce(std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::recv(m_Fd, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

bool TcpClient::Write(std::span<const std::span<const std::uint8_t>> parts, std::string& error) {
    constexpr std::size_t kParts = 64;
    // Short parts are joined into calls of about this size. One call for a whole long burst
    // holds the socket for all of it, and measured slower to deliver than calls of this size.
    constexpr std::size_t kCallBytes = 64 * 1024;
    std::size_t next = 0;
    // Bytes of parts[next] already written.
    std::size_t done = 0;
    while (next < parts.size()) {
        iovec vectors[kParts];
        std::size_t count = 0;
        std::size_t bytes = 0;
        // The size is tested before a part is added, so the last part may carry the call past
        // kCallBytes, and a long part is offered whole.
        for (std::size_t i = next; i < parts.size() && count < kParts && bytes < kCallBytes; ++i) {
            const std::size_t skip = i == next ? done : 0;
            if (parts[i].size() == skip) continue;
            vectors[count++] = {const_cast<std::uint8_t*>(parts[i].data()) + skip, parts[i].size() - skip};
            bytes += parts[i].size() - skip;
        }
        // Only empty parts were left.
        if (count == 0) return true;
        msghdr message{};
        // MSG_NOSIGNAL makes a connection closed by the peer show up as an error here, not as a
        // SIGPIPE that could end the process.
        message.msg_iov = vectors;
        message.msg_iovlen = count;
        const ssize_t n = ::sendmsg(m_Fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // A blocking send that outlasts SO_SNDTIMEO fails with these codes.
            error = (errno == EAGAIN || errno == EWOULDBLOCK) ? std::string("send timed out") : ErrorText(errno);
            return false;
        }
        // Step over what went out, whole parts first.
        auto left = static_cast<std::size_t>(n);
        // With parts of 100 and 200 bytes and 250 written, the first is passed and done becomes
        // 150, so the next call starts with the second part's last 50 bytes.
        while (next < parts.size() && left >= parts[next].size() - done) {
            left -= parts[next].size() - done;
            ++next;
            done = 0;
        }
        done += left;
    }
    return true;
}

void TcpClient::Shutdown() {
    std::lock_guard lock(m_Lock);
    m_Stopped.store(true);
    m_Connected.store(false);
    // Shutting down instead of closing keeps the descriptor number reserved, so a thread still in
    // recv or sendmsg cannot end up on an unrelated, newly opened file.
    if (m_Fd >= 0) ::shutdown(m_Fd, SHUT_RDWR);
    if (m_WakeFd >= 0) {
        const std::uint64_t one = 1;
        // Nothing reads this counter back, so the wake descriptor stays readable and a later poll
        // also returns at once.
        [[maybe_unused]] const ssize_t written = ::write(m_WakeFd, &one, sizeof one);
    }
}

void TcpClient::Close() {
    std::lock_guard lock(m_Lock);
    m_Stopped.store(true);
    m_Connected.store(false);
    if (m_Fd >= 0) ::close(m_Fd);
    // With -1 stored, neither a second Close nor the destructor closes the number again.
    m_Fd = -1;
}

}  // namespace Kestrune
