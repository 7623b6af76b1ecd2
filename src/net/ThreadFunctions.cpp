#include "net/ThreadFunctions.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Format.h"
#include "net/Log.h"
#include "net/NetworkStreamExtensions.h"
#include "net/SpinLock.h"
#include "net/Utils.h"

namespace Kestrune {

std::int32_t ThreadFunctions::BodyLength(std::span<const std::uint8_t, HEADER_LENGTH> header) {
    // Unsigned addition: the wrap-around is defined, and the sum reads back as a signed word.
    const std::uint32_t sum = Utils::BytesToUIntBigEndian(header.data() + kFirstLengthOffset) +
                              Utils::BytesToUIntBigEndian(header.data() + kSecondLengthOffset);
    return static_cast<std::int32_t>(sum);
}

namespace {

// The receive thread's read-ahead: reads of at least this size bypass the socket's own buffer.
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Messages queued per lock: the main thread can take and return buffers between runs,
// so steady traffic keeps cycling pooled buffers.
constexpr std::size_t kEnqueueRun = 256;

// True (after the warning) when the queue has reached a limit.
bool ReachedLimit(MagnificentReceivePipe::Reached reached, const MagnificentReceivePipe::Limits& limits,
                  int connectionId) {
    if (reached == MagnificentReceivePipe::Reached::None) return false;
    const std::string limit = reached == MagnificentReceivePipe::Reached::Entries
                                  ? std::to_string(limits.entries)
                                  : std::to_string(limits.bytes) + " bytes";
    Log::Warning(engine::Format(
        "receivePipe reached limit of {0} for connectionId {1}. This can happen if network messages come "
        "in way faster than we manage to process them. Disconnecting this connection for load balancing.",
        limit, connectionId));
    return true;
}

}  // namespace

ThreadFunctions::FrameScan ThreadFunctions::ScanMessages(std::span<const std::uint8_t> bytes, int maxBodyLength,
                                                         std::size_t maxMessages,
                                                         std::vector<std::span<const std::uint8_t>>& messages) {
    FrameScan scan;
    const int ceiling = std::clamp(maxBodyLength, 0, INT_MAX - HEADER_LENGTH);
    std::size_t found = 0;
    while (bytes.size() - scan.consumed >= HEADER_LENGTH && found < maxMessages) {
        const std::int32_t bodyLength =
            BodyLength(std::span<const std::uint8_t, HEADER_LENGTH>(bytes.data() + scan.consumed, HEADER_LENGTH));
        if (bodyLength < 0 || bodyLength > ceiling) {
            scan.refused = true;
            scan.refusedBodyLength = bodyLength;
            return scan;
        }
        const std::size_t total = HEADER_LENGTH + static_cast<std::size_t>(bodyLength);
        if (bytes.size() - scan.consumed < total) {
            scan.nextLength = total;
            return scan;
        }
        messages.emplace_back(bytes.data() + scan.consumed, total);
        scan.consumed += total;
        ++found;
    }
    return scan;
}

void ThreadFunctions::ReceiveLoop(int connectionId, TcpClient& client, int maxMessageSize, int maxBodyLength,
                                  MagnificentReceivePipe& receivePipe, const MagnificentReceivePipe::Limits& limits) {
    try {
        const auto poolLimit = static_cast<std::size_t>(std::max(maxMessageSize, 0));
        // Room for one whole message of up to a read's size plus a full read behind it.
        const std::size_t capacity = 2 * kReadChunkBytes;
        ByteBuffer buffer = ByteBuffer::Allocate(capacity);
        std::vector<std::span<const std::uint8_t>> batch;
        std::size_t begin = 0, end = 0;
        receivePipe.Enqueue(connectionId, EventType::Connected, {}, false);
        for (;;) {
            // Every whole message already read goes to the pipe in one locked batch.
            batch.clear();
            const FrameScan scan = ScanMessages(std::span<const std::uint8_t>(buffer.data() + begin, end - begin),
                                                maxBodyLength, kEnqueueRun, batch);
            begin += scan.consumed;
            const std::size_t total = scan.nextLength;
            if (scan.refused) {
                Log::Warning("ReadMessageBlocking: possible header attack with a header of: " +
                             std::to_string(scan.refusedBodyLength) + " bytes.");
            }
            if (!batch.empty()) {
                std::size_t queued = 0;
                if (ReachedLimit(receivePipe.EnqueueData(connectionId, batch, poolLimit, limits, queued), limits,
                                 connectionId)) {
                    break;
                }
            }
            if (scan.refused) break;
            // A full run: queue the rest of what is already read before reading more.
            if (batch.size() == kEnqueueRun) continue;
            const std::size_t held = end - begin;
            if (total > kReadChunkBytes) {
                // A long message: its own array, read straight into.
                ByteBuffer large = ByteBuffer::Allocate(total);
                std::memcpy(large.data(), buffer.data() + begin, held);
                begin = end = 0;
                if (!NetworkStreamExtensions::ReadExactly(client, large.data() + held, total - held)) break;
                receivePipe.Enqueue(connectionId, EventType::Data, std::span<const std::uint8_t>(large.data(), total),
                                    total <= poolLimit);
                if (ReachedLimit(receivePipe.Check(connectionId, limits), limits, connectionId)) break;
                continue;
            }
            if (begin > 0) {
                if (held) std::memmove(buffer.data(), buffer.data() + begin, held);
                begin = 0;
                end = held;
            }
            const std::size_t n = NetworkStreamExtensions::ReadSafely(client, buffer.data(), end, capacity - end);
            if (n == 0) {
                if (end < HEADER_LENGTH) Log::Warning("ReadMessageBlocking: ReadExactly Error");
                break;
            }
            end += n;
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
        std::vector<MagnificentSendPipe::Segment> taken;
        std::vector<std::span<const std::uint8_t>> parts;
        while (client.Connected() && !sendPending.Interrupted()) {
            // Reset before draining: a message queued during the write is taken on the next pass.
            sendPending.Reset();
            GatherBurst(sendPipe);
            if (sendPipe.TakeAll(taken)) {
                parts.clear();
                for (const auto& segment : taken) parts.emplace_back(segment.buffer.data(), segment.size);
                const bool written = SendMessagesBlocking(client, parts);
                sendPipe.GiveBack(taken);
                if (!written) break;
            }
            sendPending.Wait();
        }
    } catch (const std::exception& e) {
        Log::Warning("SendLoop Exception: connectionId=" + std::to_string(connectionId) + " reason: " + e.what());
    }
    client.Shutdown();
}

void ThreadFunctions::GatherBurst(const MagnificentSendPipe& sendPipe) {
    // Messages still being queued in a burst go out in one write instead of one each: wait
    // while the queue keeps growing, a moment at a time, up to a segment's worth. A lone
    // message waits one moment. On the core the sender last ran on, the wait yields to let it
    // queue; elsewhere it spins, as a yield on a busy machine can hand the core away for a
    // whole time slice.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    std::size_t seen = sendPipe.PendingBytes();
    while (seen < MagnificentSendPipe::kSegmentBytes) {
        const bool sharing = ::sched_getcpu() == sendPipe.SenderCpu();
        Clock::time_point now;
        do {
            if (sharing) {
                std::this_thread::yield();
            } else {
                for (int i = 0; i < 16; ++i) CpuRelax();
            }
            now = Clock::now();
        } while (now - last < kGatherStep);
        const std::size_t pending = sendPipe.PendingBytes();
        if (pending == seen || now - start >= kGatherMax) break;
        seen = pending;
        last = now;
    }
}

bool ThreadFunctions::SendMessagesBlocking(TcpClient& stream, std::span<const std::span<const std::uint8_t>> parts) {
    std::string error;
    if (stream.Write(parts, error)) return true;
    Log::Info("Send: stream.Write exception: " + error);
    return false;
}

}  // namespace Kestrune
