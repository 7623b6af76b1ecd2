/*
 * Runs one TCP connection at a time on two worker threads and delivers its events on the thread
 * that calls Tick. Connect creates a state object and starts the receive thread, which connects,
 * starts the send thread and then reads until the connection ends. Messages cross between threads
 * through the state's send and receive pipes. Each Connect gets a fresh state; the previous one
 * waits in m_Retired until its thread has finished, as that thread uses it through a raw pointer.
 */
#include "net/Client.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/Format.h"
#include "net/Log.h"
#include "net/ThreadFunctions.h"

namespace Kestrune {

Client::Client(int maxMessageSize) : Common(maxMessageSize) {}

Client::~Client() {
    // Disposing comes before the joins, so the current connection is already ending while the
    // retired threads are waited for.
    if (m_State) m_State->Dispose();
    for (auto& retired : m_Retired) retired->Join();
    if (m_State) m_State->Join();
}

bool Client::Connected() const { return m_State && m_State->client.Connected(); }

bool Client::Connecting() const { return m_State && m_State->Connecting.load(); }

void Client::Connect(const std::string& ip, int port) {
    if (m_State && (Connecting() || Connected())) {
        Log::Warning(
            "Kestrune Client can not create connection because an existing connection is connecting or connected");
        return;
    }
    ReapRetired();
    if (m_State) m_Retired.push_back(std::move(m_State));

    auto state = std::make_shared<ClientConnectionState>(MaxMessageSize, SendTimeout);
    // Set before the thread exists, so a second Connect right after this one is refused.
    state->Connecting.store(true);
    m_State = state;
    // A copy of the settings goes to the thread, so changing the client's fields later affects the
    // next connection and not this one.
    const Settings settings{MaxMessageSize, MaxBodyLength, NoDelay, SendTimeout, ReceiveTimeout,
                            {ReceiveQueueLimit, ReceiveQueueByteLimit}};
    try {
        // A raw pointer keeps the state from owning itself through its own thread; m_State or
        // m_Retired keeps it alive until the join.
        ClientConnectionState* raw = state.get();
        state->receiveThread = std::thread([raw, ip, port, settings] { ReceiveThreadFunction(*raw, ip, port, settings); });
    } catch (const std::exception& e) {
        Log::Warning(std::string("Client Recv Exception: ") + e.what());
        state->Connecting.store(false);
        // No thread will report this failure, so the event is queued here and reaches the caller
        // through Tick like any other disconnect.
        state->receivePipe.Enqueue(kConnectionId, EventType::Disconnected, {}, false);
        state->MarkFinished();
    }
}

void Client::ReceiveThreadFunction(ClientConnectionState& state, const std::string& ip, int port,
                                   const Settings& settings) {
    std::thread sendThread;
    bool loopStarted = false;
    try {
        int errorCode = 0;
        std::string reason;
        // A failure with errorCode 0 is not logged, but still ends in a Disconnected event below.
        if (state.client.Connect(ip, port, state.connectDeadline, errorCode, reason)) {
            state.Connecting.store(false);
            state.client.SetOptions(settings.noDelay, settings.sendTimeout, settings.receiveTimeout);
            sendThread = std::thread(&ThreadFunctions::SendLoop, kConnectionId, std::ref(state.client),
                                     std::ref(state.sendPipe), std::ref(state.sendPending));
            loopStarted = true;
            ThreadFunctions::ReceiveLoop(kConnectionId, state.client, settings.maxMessageSize, settings.maxBodyLength,
                                         state.receivePipe, settings.receiveLimits);
        } else if (errorCode != 0) {
            Log::Warning("Client Recv: failed to connect to ip=" + ip + " port=" + std::to_string(port) +
                         " errorCode=" + std::to_string(errorCode) + " reason=" + reason);
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("Client Recv Exception: ") + e.what());
    }
    // The send thread may be busy on the socket or waiting for work, so both are ended before the
    // join; without that the join could wait forever. Close comes after it, when the send thread
    // no longer uses the client.
    state.client.Shutdown();
    state.sendPending.Interrupt();
    if (sendThread.joinable()) sendThread.join();
    // Cleared before the event is queued, so its handler may connect again.
    state.Connecting.store(false);
    // Covers a failed connect and an exception before the receive loop was entered; once the loop
    // has started, this function queues no event of its own.
    if (!loopStarted) state.receivePipe.Enqueue(kConnectionId, EventType::Disconnected, {}, false);
    state.client.Close();
    // Must stay last: ReapRetired joins and frees a state as soon as it reads as finished.
    state.MarkFinished();
}

void Client::Disconnect() {
    if (m_State && (Connecting() || Connected())) {
        m_State->Dispose();
        return;
    }
    // A closed connection whose Disconnected event is still queued answers through Tick, once.
    if (m_State && !m_State->disconnectDelivered) return;
    // Reached with no connection at all, or with one whose Disconnected was already delivered; the
    // caller then gets its answer at once, without Tick.
    OnDisconnected.Invoke();
}

bool Client::Send(std::span<const std::uint8_t> message) {
    if (!Connected()) {
        Log::Warning("Client.Send: not connected!");
        return false;
    }
    // Gives the queue length before this message, or a negative number when the limit was reached
    // and the message was not accepted.
    const int before = m_State->sendPipe.EnqueueWithin(message, SendQueueLimit);
    if (before < 0) {
        Log::Warning(engine::Format(
            "Client.Send: sendPipe reached limit of {0}. This can happen if we call send faster than the network can "
            "process messages. Disconnecting to avoid ever growing memory & latency.",
            SendQueueLimit));
        // Only shuts the connection down; joining the send thread and closing stay with the
        // receive thread.
        m_State->client.Shutdown();
        return false;
    }
    // Into a non-empty queue: the send for its first message already woke the thread, and
    // the thread takes the whole queue at once.
    if (before == 0) m_State->sendPending.Set();
    return true;
}

int Client::Tick(int processLimit, const std::function<bool()>& checkEnabled) {
    if (!m_State) return 0;
    // A Tick from inside a callback delivers nothing, since the outer one is still walking
    // m_Views. The count it returns includes the entry being handled.
    if (m_Ticking) return m_State->receivePipe.TotalCount();
    m_Ticking = true;
    // Clears the flag on each way out, exceptions included; otherwise later ticks would deliver
    // nothing.
    struct Done {
        bool& ticking;
        ~Done() { ticking = false; }
    } done{m_Ticking};
    ReapRetired();
    // The connecting thread works to the same deadline; this ends an attempt that is still pending
    // after it.
    if (m_State->Connecting.load() && ClientConnectionState::Clock::now() > m_State->connectDeadline) {
        m_State->Dispose();
    }
    // Entries are peeked a batch at a time under one lock and removed once delivered, in the
    // same locked step that peeks the next batch; they stay queued (and counted) while their
    // callbacks run.
    std::vector<MagnificentReceivePipe::View>& views = m_Views;
    int left = processLimit;
    bool stopped = false;
    // Held across the callbacks: a Connect inside one replaces m_State, yet the entries
    // must leave the queue they came from.
    std::shared_ptr<ClientConnectionState> source;
    std::size_t delivered = 0;
    while (left > 0 && !stopped) {
        // The delivered count belongs to the old queue. If the third callback connects anew, three
        // entries are removed there and the new queue starts from 0; what else the old queue held
        // is not delivered.
        if (source != m_State) {
            if (source) source->receivePipe.DequeueMany(delivered);
            source = m_State;
            delivered = 0;
        }
        // Read before the peek, so a Clear during any callback of this batch shows as a changed
        // number.
        const std::uint64_t clears = source->receivePipe.Clears();
        const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(left), kTickBatch);
        const std::size_t peeked = source->receivePipe.DequeueAndPeek(delivered, views, want);
        delivered = 0;
        if (peeked == 0) break;
        for (const auto& view : views) {
            // Asked before each entry; the one refused is not counted as delivered and stays
            // queued for a later Tick.
            if (checkEnabled && !checkEnabled()) {
                stopped = true;
                break;
            }
            // Set before the callback, so it holds even when the handler throws.
            if (view.eventType == EventType::Disconnected) source->disconnectDelivered = true;
            try {
                // Data is nearly every entry: invoked in place rather than through the switch.
                if (view.eventType == EventType::Data) {
                    OnData.Invoke(view.data);
                } else {
                    Deliver(view.eventType, view.data);
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("lua process net message exception: ") + e.what());
            } catch (...) {
                Log::Error("lua process net message exception: unknown error");
            }
            // An entry whose handler threw counts as delivered too, so it is removed and not tried
            // again.
            ++delivered;
            --left;
            // A Clear dropped the rest of the batch; a Connect moved on to a new queue.
            if (source->receivePipe.Clears() != clears) {
                // The delivered entries went with the Clear; keeping the count would remove as
                // many newer entries unseen.
                delivered = 0;
                break;
            }
            if (m_State != source) break;
        }
    }
    // Removes what the last batch delivered when the loop ended on the limit or a refusal: if the
    // third entry is refused, delivered is 2 and those two go.
    if (source) source->receivePipe.DequeueMany(delivered);
    // Counts the current connection's queue, which may be newer than source.
    return m_State->receivePipe.TotalCount();
}

void Client::Deliver(EventType type, std::span<const std::uint8_t> data) {
    switch (type) {
        case EventType::Connected: OnConnected.Invoke(); break;
        case EventType::Data: OnData.Invoke(data); break;
        case EventType::Disconnected: OnDisconnected.Invoke(); break;
    }
}

void Client::ReapRetired() {
    std::erase_if(m_Retired, [](const std::shared_ptr<ClientConnectionState>& state) {
        // Joins only threads that have marked themselves finished, so neither Tick nor Connect
        // waits on a connection still closing.
        if (!state->Finished()) return false;
        state->Join();
        return true;
    });
}

}  // namespace Kestrune
