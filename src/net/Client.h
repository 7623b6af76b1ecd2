#pragma once
// The game-server connection: Connect, Send and Disconnect, and Tick to deliver what the
// connection's threads queued. Every member is for the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "net/Common.h"
#include "net/ConnectionState.h"
#include "net/EventType.h"

namespace Kestrune {

class Client : public Common {
public:
    static constexpr int kDefaultQueueLimit = 10000;
    static constexpr int kConnectionId = 0;
    // Entries Tick peeks under one lock.
    static constexpr std::size_t kTickBatch = 256;

    explicit Client(int maxMessageSize);
    // Ends the connection and joins its threads.
    ~Client() override;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Event<> OnConnected;
    // One whole game message; the bytes are valid only during the call.
    engine::Event<std::span<const std::uint8_t>> OnData;
    engine::Event<> OnDisconnected;

    int SendQueueLimit = kDefaultQueueLimit;
    int ReceiveQueueLimit = kDefaultQueueLimit;

    // None before the first Connect.
    const std::shared_ptr<ClientConnectionState>& state() const { return m_State; }
    bool Connected() const;
    bool Connecting() const;

    // Starts a connection and returns at once; refused while one is connecting or connected.
    void Connect(const std::string& ip, int port);
    // Ends the connection. With none, answers OnDisconnected at once, unless the last
    // connection's own Disconnected event is still queued: that one answers, through Tick.
    void Disconnect();
    // Queues a copy of one complete game message.
    bool Send(std::span<const std::uint8_t> message);
    // Ends an overdue connect, delivers up to processLimit events and answers how many are still queued.
    // A Tick from inside one of the callbacks delivers nothing: the entry being delivered is still queued.
    int Tick(int processLimit, const std::function<bool()>& checkEnabled = nullptr);

private:
    struct Settings {
        int maxMessageSize;
        int maxBodyLength;
        bool noDelay;
        int sendTimeout;
        int receiveTimeout;
        MagnificentReceivePipe::Limits receiveLimits;
    };
    static void ReceiveThreadFunction(ClientConnectionState& state, const std::string& ip, int port,
                                      const Settings& settings);
    void Deliver(EventType type, std::span<const std::uint8_t> data);
    void ReapRetired();

    std::shared_ptr<ClientConnectionState> m_State;
    // Replaced states whose threads may still be ending.
    std::vector<std::shared_ptr<ClientConnectionState>> m_Retired;
    bool m_Ticking = false;
    // Tick's batch of views, kept for its storage.
    std::vector<MagnificentReceivePipe::View> m_Views;
};

}  // namespace Kestrune
