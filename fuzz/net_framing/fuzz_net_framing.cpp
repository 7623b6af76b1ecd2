// The game connection's byte stream: a server on 127.0.0.1 sends the input and closes; the
// client cuts it into messages on its receive thread and delivers them on Tick. Whatever
// the bytes, the connection must end with Disconnected, and every message delivered must be
// a whole one of the stream.
#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <span>
#include <thread>

#include "net/Client.h"
#include "support/FuzzSupport.h"

namespace {

// Inputs beyond this would fill the socket buffers before the client reads.
constexpr std::size_t kMaxInput = 256 * 1024;

struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            fuzz::Broken("no loopback listener");
        port = ntohs(address.sin_port);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static Listener s_Listener;
    if (size > kMaxInput) return 0;
    Kestrune::Client client(102400);
    int connected = 0, disconnected = 0;
    std::size_t delivered = 0;
    client.OnConnected += [&] { ++connected; };
    client.OnData += [&](std::span<const std::uint8_t> message) {
        if (message.size() < 24 || delivered + message.size() > size) fuzz::Broken("a message that is not a whole one of the stream");
        delivered += message.size();
    };
    client.OnDisconnected += [&] { ++disconnected; };
    client.Connect("127.0.0.1", s_Listener.port);
    // The client connects from its own thread; the fuzzer's timer signals may interrupt.
    pollfd waiting{s_Listener.fd, POLLIN, 0};
    int ready = 0;
    do ready = ::poll(&waiting, 1, 20000);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) fuzz::Broken("the client never connected");
    int peer = -1;
    do peer = ::accept(s_Listener.fd, nullptr, nullptr);
    while (peer < 0 && errno == EINTR);
    if (peer < 0) fuzz::Broken(std::strerror(errno));
    for (std::size_t at = 0; at < size;) {
        ssize_t n = ::send(peer, data + at, size - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    ::close(peer);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (disconnected == 0) {
        client.Tick(INT_MAX);
        if (std::chrono::steady_clock::now() > deadline) fuzz::Broken("the connection never ended");
        if (disconnected == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (connected != 1 || disconnected != 1) fuzz::Broken("connection events out of order");
    return 0;
}
