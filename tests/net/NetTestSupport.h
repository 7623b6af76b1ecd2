#pragma once
// Game messages, an event recorder and bounded waits for the transport tests.
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ScriptServer.h"
#include "net/Client.h"
#include "net/Utils.h"

namespace Kestrune::testing {

constexpr auto kWait = std::chrono::seconds(20);

// A header with the two length words and a body of bodySize bytes; the other fields
// and the body carry a pattern seeded by tag, so messages differ.
inline Bytes Message(std::int32_t first, std::int32_t second, std::size_t bodySize, std::uint8_t tag = 1) {
    Bytes bytes(24 + bodySize);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(tag * 31 + i * 7);
    Utils::IntToBytesBigEndian(first, bytes.data() + 4);
    Utils::IntToBytesBigEndian(second, bytes.data() + 20);
    return bytes;
}

inline Bytes BodyMessage(std::size_t bodySize, std::uint8_t tag = 1) {
    const auto half = static_cast<std::int32_t>(bodySize / 2);
    return Message(half, static_cast<std::int32_t>(bodySize) - half, bodySize, tag);
}

inline Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Bounded polling: true once pred holds, false after the deadline.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Recorder {
    struct Item {
        EventType type;
        Bytes bytes;
    };
    std::vector<Item> items;

    explicit Recorder(Client& client) {
        client.OnConnected += [this] { items.push_back({EventType::Connected, {}}); };
        client.OnData += [this](std::span<const std::uint8_t> data) {
            items.push_back({EventType::Data, Bytes(data.begin(), data.end())});
        };
        client.OnDisconnected += [this] { items.push_back({EventType::Disconnected, {}}); };
    }
    int Count(EventType type) const {
        int n = 0;
        for (const auto& i : items) n += i.type == type;
        return n;
    }
    // "C", "D" and "X" per event, in order.
    std::string Sequence() const {
        std::string s;
        for (const auto& i : items) s += i.type == EventType::Connected ? 'C' : i.type == EventType::Data ? 'D' : 'X';
        return s;
    }
    std::vector<Bytes> Data() const {
        std::vector<Bytes> out;
        for (const auto& i : items)
            if (i.type == EventType::Data) out.push_back(i.bytes);
        return out;
    }
};

// Ticks until pred holds (bounded).
template <typename Pred>
bool PumpUntil(Client& client, Pred pred, std::chrono::milliseconds timeout = kWait) {
    return WaitUntil([&] {
        client.Tick(INT_MAX);
        return pred();
    }, timeout);
}

inline bool PumpUntilDisconnected(Client& client, const Recorder& recorder, int count = 1) {
    return PumpUntil(client, [&] { return recorder.Count(EventType::Disconnected) >= count; });
}

}  // namespace Kestrune::testing
