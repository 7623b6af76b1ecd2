#pragma once
// What a connection's receive and send threads run.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/ByteBuffer.h"
#include "net/MagnificentReceivePipe.h"
#include "net/MagnificentSendPipe.h"
#include "net/ManualResetEvent.h"
#include "net/TcpClient.h"

namespace Kestrune {

class ThreadFunctions {
public:
    static constexpr int HEADER_LENGTH = 24;
    static constexpr int kFirstLengthOffset = 4;
    static constexpr int kSecondLengthOffset = 20;
    // The joined send buffer is dropped after a batch larger than this (or four messages of the maximum size).
    static constexpr std::size_t kKeptPayloadBytes = 1024 * 1024;

    // The sum of the two length words, wrapping as signed 32-bit integers.
    static std::int32_t BodyLength(std::span<const std::uint8_t, HEADER_LENGTH> header);

    // Queues Connected, then one Data entry per message, and Disconnected on every way out.
    static void ReceiveLoop(int connectionId, TcpClient& client, int maxMessageSize, int maxBodyLength,
                            MagnificentReceivePipe& receivePipe, int queueLimit);
    static void SendLoop(int connectionId, TcpClient& client, MagnificentSendPipe& sendPipe,
                         ManualResetEvent& sendPending);

    // Reads one whole message. payload is the loop's buffer; when the message does not
    // fit, it is pointed at large, sized for this message only. A body length below 0 or
    // above maxBodyLength is refused before anything is allocated.
    static bool ReadMessageBlocking(TcpClient& stream, std::span<std::uint8_t, HEADER_LENGTH> headerBuffer,
                                    std::span<std::uint8_t>& payload, ByteBuffer& large, int& size,
                                    int maxBodyLength);
    static bool SendMessagesBlocking(TcpClient& stream, const std::uint8_t* payload, std::size_t packetSize);
};

}  // namespace Kestrune
