#pragma once
// What a connection's receive and send threads run.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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
    // How long the send thread watches a growing queue before writing it, step by step and at most.
    static constexpr std::chrono::microseconds kGatherStep{2};
    static constexpr std::chrono::microseconds kGatherMax{100};

    // The sum of the two length words, wrapping as signed 32-bit integers.
    static std::int32_t BodyLength(std::span<const std::uint8_t, HEADER_LENGTH> header);

    // What a scan of received bytes found.
    struct FrameScan {
        // Bytes of the whole messages found, from the start.
        std::size_t consumed = 0;
        // Whole length of the next, incomplete message once its header is in; 0 otherwise.
        std::size_t nextLength = 0;
        // The next header announces a body below 0 or above the ceiling.
        bool refused = false;
        std::int32_t refusedBodyLength = 0;
    };
    // Cuts up to maxMessages whole messages off the front of bytes, appending a view of each
    // to messages. It stops at an incomplete message, or at a header it refuses: a body
    // length below 0 or above maxBodyLength. Touches no socket: the receive loop and the
    // framing's fuzz target share it.
    static FrameScan ScanMessages(std::span<const std::uint8_t> bytes, int maxBodyLength, std::size_t maxMessages,
                                  std::vector<std::span<const std::uint8_t>>& messages);

    // Queues Connected, then one Data entry per message, and Disconnected on every way out.
    // The connection ends when the queue reaches either limit.
    static void ReceiveLoop(int connectionId, TcpClient& client, int maxMessageSize, int maxBodyLength,
                            MagnificentReceivePipe& receivePipe, const MagnificentReceivePipe::Limits& limits);
    static void SendLoop(int connectionId, TcpClient& client, MagnificentSendPipe& sendPipe,
                         ManualResetEvent& sendPending);

    // Returns once the queue stops growing, holds a segment's worth, or kGatherMax passed.
    static void GatherBurst(const MagnificentSendPipe& sendPipe);
    // The parts in order, as one stream of bytes.
    static bool SendMessagesBlocking(TcpClient& stream, std::span<const std::span<const std::uint8_t>> parts);
};

}  // namespace Kestrune
