#pragma once
// What one connection owns. A state is never reopened: each Connect makes a new one.
#include <atomic>
#include <chrono>
#include <thread>

#include "net/MagnificentReceivePipe.h"
#include "net/MagnificentSendPipe.h"
#include "net/ManualResetEvent.h"
#include "net/TcpClient.h"

namespace Kestrune {

class ConnectionState {
public:
    explicit ConnectionState(int maxMessageSize) : sendPipe(maxMessageSize) {}
    virtual ~ConnectionState() = default;

    TcpClient client;
    MagnificentSendPipe sendPipe;
    // Signalled by Send, waited on by the send thread.
    ManualResetEvent sendPending;
};

class ClientConnectionState : public ConnectionState {
public:
    using Clock = std::chrono::steady_clock;

    ClientConnectionState(int maxMessageSize, int connectTimeout);
    ~ClientConnectionState() override;

    std::thread receiveThread;
    // True from Connect until the connect attempt ends or the state is disposed.
    std::atomic<bool> Connecting{false};
    // Creation time in milliseconds of the monotonic clock.
    const double StateTime;
    const Clock::time_point connectDeadline;
    MagnificentReceivePipe receivePipe;

    // Main thread: ends the connection; the receive thread then queues Disconnected.
    void Dispose();
    bool Finished() const { return m_Finished.load(); }
    void MarkFinished() { m_Finished.store(true); }
    void Join();

    // Main thread: whether its Disconnected event has reached the owner.
    bool disconnectDelivered = false;

private:
    std::atomic<bool> m_Finished{false};
};

}  // namespace Kestrune
