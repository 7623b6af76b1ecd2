#include "net/ThreadFunctions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/Format.h"
#include "net/Log.h"
#include "net/NetworkStreamExtensions.h"
#include "net/Utils.h"

namespace Kestrune {

std::int32_t ThreadFunctions::BodyLength(std::span<const std::uint8_t, HEADER_LENGTH> header) {
    // Unsigned addition: the wrap-around is defined, and the sum reads back as a signed word.
    const std::uint32_t sum = Utils::BytesToUIntBigEndian(header.data() + kFirstLengthOffset) +
                              Utils::BytesToUIntBigEndian(header.data() + kSecondLengthOffset);
    return static_cast<std::int32_t>(sum);
}

void ThreadFunctions::ReceiveLoop(int connectionId, TcpClient& client, int maxMessageSize, int maxBodyLength,
                                  MagnificentReceivePipe& receivePipe, int queueLimit) {
    try {
        ByteBuffer receiveBuffer = ByteBuffer::Allocate(static_cast<std::size_t>(std::max(maxMessageSize, 1)));
        std::array<std::uint8_t, HEADER_LENGTH> header{};
        ByteBuffer large;
        receivePipe.Enqueue(connectionId, EventType::Connected, {}, false);
        for (;;) {
            std::span<std::uint8_t> payload(receiveBuffer.data(), receiveBuffer.capacity);
            int size = 0;
            if (!ReadMessageBlocking(client, header, payload, large, size, maxBodyLength)) break;
            const int queued = receivePipe.Enqueue(connectionId, EventType::Data,
                                                   payload.first(static_cast<std::size_t>(size)),
                                                   size <= maxMessageSize);
            large = {};
            if (queued >= queueLimit) {
                Log::Warning(engine::Format(
                    "receivePipe reached limit of {0} for connectionId {1}. This can happen if network messages come "
                    "in way faster than we manage to process them. Disconnecting this connection for load balancing.",
                    queueLimit, connectionId));
                break;
            }
        }
    } catch (const std::exception& e) {
        Log::Warning("ReceiveLoop: finished receive function for connectionId=" + std::to_string(connectionId) +
                     " reason: " + e.what());
    }
    client.Shutdown();
    Log::Warning("ThreadFunctions - receivePipe.Enqueue EventType.Disconnected");
    receivePipe.Enqueue(connectionId, EventType::Disconnected, {}, false);
}

void ThreadFunctions::SendLoop(int connectionId, TcpClient& client, MagnificentSendPipe& sendPipe,
                               ManualResetEvent& sendPending) {
    try {
        ByteBuffer payload;
        const std::size_t kept = std::max(kKeptPayloadBytes, 4 * static_cast<std::size_t>(sendPipe.MaxMessageSize));
        while (client.Connected() && !sendPending.Interrupted()) {
            // Reset before draining: a message queued during the write is taken on the next pass.
            sendPending.Reset();
            std::size_t packetSize = 0;
            if (sendPipe.DequeueAndSerializeAll(payload, packetSize)) {
                if (!SendMessagesBlocking(client, payload.data(), packetSize)) break;
                if (payload.capacity > kept) payload = {};
            }
            sendPending.Wait();
        }
    } catch (const std::exception& e) {
        Log::Warning("SendLoop Exception: connectionId=" + std::to_string(connectionId) + " reason: " + e.what());
    }
    client.Shutdown();
}

bool ThreadFunctions::ReadMessageBlocking(TcpClient& stream, std::span<std::uint8_t, HEADER_LENGTH> headerBuffer,
                                          std::span<std::uint8_t>& payload, ByteBuffer& large, int& size,
                                          int maxBodyLength) {
    size = 0;
    if (!NetworkStreamExtensions::ReadExactly(stream, headerBuffer.data(), HEADER_LENGTH)) {
        Log::Warning("ReadMessageBlocking: ReadExactly Error");
        return false;
    }
    const std::int32_t bodyLength = BodyLength(headerBuffer);
    const int ceiling = std::clamp(maxBodyLength, 0, INT_MAX - HEADER_LENGTH);
    if (bodyLength < 0 || bodyLength > ceiling) {
        Log::Warning("ReadMessageBlocking: possible header attack with a header of: " + std::to_string(bodyLength) +
                     " bytes.");
        return false;
    }
    const std::size_t total = HEADER_LENGTH + static_cast<std::size_t>(bodyLength);
    if (payload.size() < total) {
        large = ByteBuffer::Allocate(total);
        payload = std::span<std::uint8_t>(large.data(), total);
    }
    std::memcpy(payload.data(), headerBuffer.data(), HEADER_LENGTH);
    if (bodyLength > 0 &&
        !NetworkStreamExtensions::ReadExactly(stream, payload.data() + HEADER_LENGTH,
                                              static_cast<std::size_t>(bodyLength))) {
        return false;
    }
    size = static_cast<int>(total);
    return true;
}

bool ThreadFunctions::SendMessagesBlocking(TcpClient& stream, const std::uint8_t* payload, std::size_t packetSize) {
    std::string error;
    if (stream.Write(payload, packetSize, error)) return true;
    Log::Info("Send: stream.Write exception: " + error);
    return false;
}

}  // namespace Kestrune
