#include "net/ConnectionState.h"

#include <algorithm>

namespace Kestrune {

namespace {

double Milliseconds(ClientConnectionState::Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

}  // namespace

ClientConnectionState::ClientConnectionState(int maxMessageSize, int connectTimeout)
    : ConnectionState(maxMessageSize),
      StateTime(Milliseconds(Clock::now())),
      connectDeadline(Clock::now() + std::chrono::milliseconds(std::max(connectTimeout, 0))),
      receivePipe(maxMessageSize) {}

ClientConnectionState::~ClientConnectionState() {
    Dispose();
    Join();
}

void ClientConnectionState::Dispose() {
    // Shut down, never close: the connection's threads may still be inside a call on the socket.
    client.Shutdown();
    sendPending.Interrupt();
    Connecting.store(false);
    sendPipe.Clear();
}

void ClientConnectionState::Join() {
    if (receiveThread.joinable()) receiveThread.join();
}

}  // namespace Kestrune
