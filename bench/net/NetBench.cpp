// The transport over loopback against a plain socket loop moving the same bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "net/Client.h"
#include "net/MagnificentSendPipe.h"
#include "net/Utils.h"

namespace {
// Counts every allocation in the process, so a case can tell what its messages cost the heap.
// (The replacements stay out of line: inlined, the compiler pairs them up wrongly.)
std::atomic<std::uint64_t> g_Allocations{0};
}  // namespace

// Counts for all threads, so the transport's own threads are included. Relaxed order is enough for
// a plain tally. malloc(0) may return null, while operator new must return a usable pointer, hence
// the minimum of 1.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
__attribute__((noinline)) void* operator new[](std::size_t size) { return operator new(size); }
// This and the three forms below use free because the memory came from malloc; the sized ones have
// no need of the size.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
constexpr int kMaxMessageSize = 102400;
// Bound the plain loop puts on a decoded body length, taken from the transport's own default.
constexpr std::int32_t kMaxBodyLength = Kestrune::Common::kDefaultMaxBodyLength;

// Drops messages and reports each log type as disabled, so a caller that asks first can skip
// building its text.
class SilentLogHandler final : public engine::ILogHandler {
public:
    void LogMessage(engine::LogType, std::string_view) override {}
    bool IsEnabled(engine::LogType) const override { return false; }
};

// Installs the silent handler for a scope. The cases that use it declare it first, so it outlasts
// the client and also covers the client's destruction.
struct SilentLogs {
    SilentLogs() { engine::Debug::SetLogHandler(std::make_shared<SilentLogHandler>()); }
    ~SilentLogs() { engine::Debug::SetLogHandler(nullptr); }
};

// Builds count equal messages in one buffer. The 24-byte header holds two big-endian lengths, at
// offsets 4 and 20, whose sum is the body size; the remaining bytes are filler. A body of 1025 is
// split into 512 and 513, so odd sizes lose nothing, and 2000 messages with a body of 24 take 2000
// * 48 = 96,000 bytes.
Bytes Message(std::size_t body, std::size_t count) {
    Bytes one(24 + body, 0x5a);
    const auto half = static_cast<std::int32_t>(body / 2);
    Kestrune::Utils::IntToBytesBigEndian(half, one.data() + 4);
    Kestrune::Utils::IntToBytesBigEndian(static_cast<std::int32_t>(body) - half, one.data() + 20);
    Bytes all;
    all.reserve(one.size() * count);
    for (std::size_t i = 0; i < count; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

// The port in the zeroed address is 0, which lets the kernel pick a free one; getsockname then
// reads back the choice for the caller. The returned descriptor belongs to the caller.
int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// The kernel completes the handshake from the listen backlog, so this can return before the server
// thread reaches accept4. TCP_NODELAY keeps small writes from being held back. The caller closes
// the descriptor.
int ConnectRaw(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// send may take only part of the data, so the loop moves on by what was accepted. MSG_NOSIGNAL
// turns a closed peer into an error result instead of SIGPIPE. A size of 0 returns true without a
// system call.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes its batch once per Go.
class Blaster {
public:
    // Members are initialised in declaration order, so m_Port gets its 0 before Listen writes the
    // real port into it; with m_Listen declared first, that 0 would overwrite the port. The thread
    // starts in the body, once the members it uses exist.
    explicit Blaster(Bytes batch) : m_Batch(std::move(batch)), m_Listen(Listen(m_Port)) {
        m_Thread = std::thread([this] { Run(); });
    }
    // m_Stop is set under the lock, so the thread cannot miss it between testing its condition and
    // going to sleep. The shutdown wakes an accept4 that no client ever answered. The listening
    // socket is closed only after the join, when the thread has finished with it.
    ~Blaster() {
        {
            std::lock_guard lock(m_Lock);
            m_Stop = true;
        }
        m_Changed.notify_all();
        ::shutdown(m_Listen, SHUT_RDWR);
        m_Thread.join();
        ::close(m_Listen);
    }
    int port() const { return m_Port; }
    void Go() {
        {
            std::lock_guard lock(m_Lock);
            // A count and not a flag: a Go that arrives before the connection is accepted, or
            // during a write, still yields its own batch.
            ++m_Pending;
        }
        m_Changed.notify_all();
    }

private:
    // Serves a single connection. accept4 fails once the destructor has shut the listening socket
    // down, and the thread then ends without having written.
    void Run() {
        const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        for (;;) {
            std::unique_lock lock(m_Lock);
            m_Changed.wait(lock, [this] { return m_Stop || m_Pending > 0; });
            if (m_Stop) break;
            --m_Pending;
            // The lock is released before the write, which can block for long, so Go can return
            // meanwhile.
            lock.unlock();
            if (!WriteAll(fd, m_Batch.data(), m_Batch.size())) break;
        }
        ::close(fd);
    }
    Bytes m_Batch;
    int m_Port = 0;
    int m_Listen;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    int m_Pending = 0;
    bool m_Stop = false;
    std::thread m_Thread;
};

// Reads and counts everything it is sent.
class Sink {
public:
    // As in Blaster, m_Port is declared ahead of m_Listen so that the port Listen stores survives.
    Sink() : m_Listen(Listen(m_Port)) { m_Thread = std::thread([this] { Run(); }); }
    ~Sink() {
        ::shutdown(m_Listen, SHUT_RDWR);
        // The thread may be blocked in either of two calls: the shutdown above ends accept4, and
        // this one ends recv on an accepted connection. -1 means there is no connection to shut
        // down.
        const int fd = m_Fd.load();
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        m_Thread.join();
        ::close(m_Listen);
    }
    int port() const { return m_Port; }
    std::uint64_t received() const { return m_Received.load(); }

private:
    void Run() {
        const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        m_Fd.store(fd);
        std::vector<std::uint8_t> buffer(256 * 1024);
        for (;;) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            // 0 means the peer closed and a negative value is an error; both end the thread.
            if (n <= 0) break;
            m_Received.fetch_add(static_cast<std::uint64_t>(n));
        }
        // Cleared before the close, so a later load does not find the number of a closed
        // descriptor.
        m_Fd.store(-1);
        ::close(fd);
    }
    int m_Port = 0;
    int m_Listen;
    std::atomic<int> m_Fd{-1};
    std::atomic<std::uint64_t> m_Received{0};
    std::thread m_Thread;
};

// Wall time, because the work is spread over several threads and the kernel, which one thread's
// CPU time would not show.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Connected is polled while Tick runs, for up to 5 seconds. The extra Tick at the end handles what
// is queued by then, before a case starts timing.
bool ConnectClient(Kestrune::Client& client, int port) {
    client.Connect("127.0.0.1", port);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!client.Connected()) {
        if (Clock::now() > deadline) return false;
        client.Tick(INT_MAX);
        std::this_thread::yield();
    }
    client.Tick(INT_MAX);
    return true;
}

// Messages and bytes are totals for one side over the whole run; the other side moves the same
// amount, so they serve both rates. With 2 s for the client and 1 s for the plain loop, ratio is
// 0.5 and time_ratio is 2. 500 allocations over 2000 messages give 0.25 per message.
void ReportRates(benchmark::State& st, double messages, double bytes, double clientSeconds, double baselineSeconds,
                 std::uint64_t clientAllocations) {
    using benchmark::Counter;
    // Heap allocations in the transport's timed part, per message (the first pass fills the pools).
    st.counters["allocs_per_msg"] = Counter(static_cast<double>(clientAllocations) / messages);
    st.counters["msgs_per_s"] = Counter(messages / clientSeconds);
    st.counters["bytes_per_s"] = Counter(bytes / clientSeconds, Counter::kDefaults, Counter::kIs1024);
    st.counters["baseline_msgs_per_s"] = Counter(messages / baselineSeconds);
    // Transport throughput as a share of the plain loop's.
    st.counters["ratio"] = Counter(baselineSeconds / clientSeconds);
    // The transport's time over the plain loop's: above 1 is slower.
    st.counters["time_ratio"] = Counter(clientSeconds / baselineSeconds);
}

// The server writes a batch; Tick drains until every message of it has been delivered.
void BM_Receive(benchmark::State& st) {
    SilentLogs silent;
    const auto body = static_cast<std::size_t>(st.range(0));
    const auto count = static_cast<std::size_t>(st.range(1));
    const Bytes batch = Message(body, count);
    // Each side has its own server thread and its own copy of the batch, so the one not being
    // timed stays idle, waiting for its Go.
    Blaster clientServer(batch);
    Blaster rawServer(batch);
    Kestrune::Client client(kMaxMessageSize);
    std::uint64_t delivered = 0;
    client.OnData += [&](std::span<const std::uint8_t> data) {
        benchmark::DoNotOptimize(data.data());
        ++delivered;
    };
    if (!ConnectClient(client, clientServer.port())) {
        st.SkipWithError("connect failed");
        return;
    }
    const int raw = ConnectRaw(rawServer.port());
    // The plain loop frames the stream as the transport does and hands each message to a
    // callback of the same kind, so both sides do the same work per message.
    constexpr std::size_t kReadBytes = 64 * 1024;
    std::vector<std::uint8_t> buffer(4 * kReadBytes);
    // Bytes from begin to end have been received but not yet handed on; they can span iterations.
    std::size_t begin = 0, end = 0;
    std::uint64_t rawDelivered = 0;
    const std::function<void(std::span<const std::uint8_t>)> onRaw = [&](std::span<const std::uint8_t> data) {
        benchmark::DoNotOptimize(data.data());
        ++rawDelivered;
    };
    double clientSeconds = 0, baselineSeconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : st) {
        const std::uint64_t allocationsBefore = g_Allocations.load();
        auto start = Clock::now();
        clientServer.Go();
        // delivered is a plain integer that grows as Tick runs the handler on this thread. No Tick
        // comes between Go and this line, so the target is exact.
        const std::uint64_t target = delivered + count;
        while (delivered < target) {
            if (client.Tick(INT_MAX) == 0 && delivered < target) std::this_thread::yield();
            // Ends the wait after a lost connection, but only when a further Tick finds nothing
            // more to deliver; without it the loop would spin forever on a batch that cannot be
            // completed.
            if (!client.Connected() && delivered < target && client.Tick(INT_MAX) == 0) break;
        }
        const double seconds = Seconds(start);
        allocations += g_Allocations.load() - allocationsBefore;
        clientSeconds += seconds;
        st.SetIterationTime(seconds);

        // The plain loop runs in the same iteration, so both sides meet similar conditions. Its
        // time goes only into the counters, not into the benchmark's own figure.
        start = Clock::now();
        rawServer.Go();
        const std::uint64_t rawTarget = rawDelivered + count;
        while (rawDelivered < rawTarget) {
            // Whole messages go to the callback; when the room behind them runs short, a partial
            // one moves to the front, and the buffer grows for one longer than it.
            if (buffer.size() - end < kReadBytes) {
                // With begin at 250,000 and end at 262,000 in the 262,144-byte buffer only 144
                // bytes are free, so the 12,000 waiting bytes move to the front and end becomes
                // 12,000. The two ranges may overlap, hence memmove.
                std::memmove(buffer.data(), buffer.data() + begin, end - begin);
                end -= begin;
                begin = 0;
                // Needed only when a partial message holds more than 196,608 bytes. The largest
                // one in these cases is 102,424 bytes in total, so the first allocation lasts.
                if (buffer.size() - end < kReadBytes) buffer.resize(end + kReadBytes);
            }
            const ssize_t n = ::recv(raw, buffer.data() + end, kReadBytes, 0);
            if (n <= 0) break;
            end += static_cast<std::size_t>(n);
            // Both length fields lie within the first 24 bytes, so nothing is decoded until those
            // are present.
            while (end - begin >= 24) {
                const std::uint8_t* header = buffer.data() + begin;
                // The halves are added as unsigned values and then read as signed, so a sum with
                // its top bit set shows up as negative and fails the check below. Halves of 12 and
                // 12 give a body of 24 and a total of 48.
                const auto bodyLength = static_cast<std::int32_t>(Kestrune::Utils::BytesToUIntBigEndian(header + 4) +
                                                                  Kestrune::Utils::BytesToUIntBigEndian(header + 20));
                if (bodyLength < 0 || bodyLength > kMaxBodyLength) {
                    st.SkipWithError("bad frame");
                    return;
                }
                const std::size_t total = 24 + static_cast<std::size_t>(bodyLength);
                // An incomplete message stays between begin and end until the next recv adds to
                // it.
                if (end - begin < total) break;
                onRaw(std::span<const std::uint8_t>(header, total));
                begin += total;
            }
        }
        baselineSeconds += Seconds(start);
    }
    ::close(raw);
    const double iterations = static_cast<double>(st.iterations());
    ReportRates(st, iterations * static_cast<double>(count), iterations * static_cast<double>(batch.size()),
                clientSeconds, baselineSeconds, allocations);
}
// Arguments are body size and messages per batch, which makes batches of 96,000, 1,048,000 and
// 4,096,960 bytes. The minimum time counts only the transport's share, as that is what is passed
// to SetIterationTime.
BENCHMARK(BM_Receive)->Args({24, 2000})->Args({1024, 1000})->Args({100 * 1024, 40})->UseManualTime()->MinTime(0.15);

// Send queues a batch; the send thread joins and writes it; done when the server has it all.
void BM_Send(benchmark::State& st) {
    SilentLogs silent;
    const auto body = static_cast<std::size_t>(st.range(0));
    const auto count = static_cast<std::size_t>(st.range(1));
    const Bytes one = Message(body, 1);
    Sink clientSink;
    Sink rawSink;
    Kestrune::Client client(kMaxMessageSize);
    if (!ConnectClient(client, clientSink.port())) {
        st.SkipWithError("connect failed");
        return;
    }
    const int raw = ConnectRaw(rawSink.port());
    std::vector<std::uint8_t> buffer(64 * 1024);
    const std::uint64_t batchBytes = one.size() * count;
    // Running totals, because a Sink's count is not reset between iterations: with batches of
    // 96,000 bytes the third iteration waits for 288,000.
    std::uint64_t clientTarget = 0, rawTarget = 0;
    double clientSeconds = 0, baselineSeconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : st) {
        const std::uint64_t allocationsBefore = g_Allocations.load();
        auto start = Clock::now();
        for (std::size_t i = 0; i < count; ++i) client.Send(one);
        clientTarget += batchBytes;
        while (clientSink.received() < clientTarget && client.Connected()) std::this_thread::yield();
        const double seconds = Seconds(start);
        // Read after the clock, so fetching the count adds nothing to the measured time.
        allocations += g_Allocations.load() - allocationsBefore;
        clientSeconds += seconds;
        st.SetIterationTime(seconds);

        start = Clock::now();
        std::size_t filled = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Flushes when the next message would not fit. Of 48-byte messages 1365 fit in 65,536
            // bytes, so a batch of 2000 goes out in two writes, of 65,520 and 30,480 bytes.
            if (filled + one.size() > buffer.size()) {
                WriteAll(raw, buffer.data(), filled);
                filled = 0;
            }
            // A message larger than the whole buffer is written directly. The flush just above has
            // already sent what came before it, so the order holds.
            if (one.size() > buffer.size()) {
                WriteAll(raw, one.data(), one.size());
            } else {
                std::memcpy(buffer.data() + filled, one.data(), one.size());
                filled += one.size();
            }
        }
        // Sends the rest of the batch, without which the wait below would not end. After directly
        // written messages filled is 0 and this does nothing.
        WriteAll(raw, buffer.data(), filled);
        rawTarget += batchBytes;
        while (rawSink.received() < rawTarget) std::this_thread::yield();
        baselineSeconds += Seconds(start);
    }
    ::close(raw);
    const double iterations = static_cast<double>(st.iterations());
    ReportRates(st, iterations * static_cast<double>(count), iterations * static_cast<double>(batchBytes),
                clientSeconds, baselineSeconds, allocations);
}
BENCHMARK(BM_Send)->Args({24, 2000})->Args({1024, 1000})->Args({100 * 1024, 40})->UseManualTime()->MinTime(0.15);

// The key must include its colon. For "VmRSS:" and a line with 5120 kB the result is 5120: stol
// skips the padding and stops before the unit. Returns -1 when no line starts with the key or the
// file cannot be read.
long StatusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) return std::stol(line.substr(length + 1));
    }
    return -1;
}

// 10,000 messages queued while Tick is not called: what the receive pipe holds.
void BM_ReceiveBurstMemory(benchmark::State& st) {
    SilentLogs silent;
    constexpr std::size_t kBurst = 10000;
    const auto body = static_cast<std::size_t>(st.range(0));
    Blaster server(Message(body, kBurst));
    Kestrune::Client client(kMaxMessageSize);
    // Set before connecting, and two above the burst, so that all 10,000 messages can wait in the
    // pipe with no Tick to take them out.
    client.ReceiveQueueLimit = static_cast<int>(kBurst) + 2;
    if (!ConnectClient(client, server.port())) {
        st.SkipWithError("connect failed");
        return;
    }
    std::size_t queuedBytes = 0;
    long rssDelta = 0;
    for (auto _ : st) {
        const long rssBefore = StatusKilobytes("VmRSS:");
        server.Go();
        auto& pipe = client.state()->receivePipe;
        // Bounds the wait, so a burst that never fully arrives ends after 10 seconds with whatever
        // was queued.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (pipe.TotalCount() < static_cast<int>(kBurst) && Clock::now() < deadline) std::this_thread::yield();
        // Both figures are taken before the Tick below, which empties the pipe for the next
        // iteration. The resident size covers the whole process, so its growth includes more than
        // the pipe; the largest growth of the run is kept.
        queuedBytes = pipe.QueuedBytes();
        rssDelta = std::max(rssDelta, StatusKilobytes("VmRSS:") - rssBefore);
        client.Tick(INT_MAX);
    }
    st.counters["queued_bytes"] = static_cast<double>(queuedBytes);
    st.counters["queued_bytes_per_msg"] = static_cast<double>(queuedBytes) / kBurst;
    // Held bytes over message bytes including headers: with a body of 24 the divisor is 10,000 *
    // 48 = 480,000, and 1 would mean no overhead.
    st.counters["payload_ratio"] = static_cast<double>(queuedBytes) / static_cast<double>(kBurst * (24 + body));
    st.counters["rss_delta_kb"] = static_cast<double>(rssDelta);
    st.counters["vmhwm_kb"] = static_cast<double>(StatusKilobytes("VmHWM:"));
}
BENCHMARK(BM_ReceiveBurstMemory)->Arg(24)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);

// 10,000 messages queued for sending: what the send pipe holds.
void BM_SendPipeBurstMemory(benchmark::State& st) {
    constexpr std::size_t kBurst = 10000;
    const Bytes one = Message(static_cast<std::size_t>(st.range(0)), 1);
    std::size_t queuedBytes = 0;
    for (auto _ : st) {
        // A new pipe for each iteration starts empty, and nothing dequeues, so the reading covers
        // exactly one burst. Building and destroying the pipe is part of the reported time.
        Kestrune::MagnificentSendPipe pipe(kMaxMessageSize);
        for (std::size_t i = 0; i < kBurst; ++i) pipe.Enqueue(one);
        queuedBytes = pipe.QueuedBytes();
        benchmark::DoNotOptimize(queuedBytes);
    }
    st.counters["queued_bytes"] = static_cast<double>(queuedBytes);
    st.counters["queued_bytes_per_msg"] = static_cast<double>(queuedBytes) / kBurst;
    // What the queue holds over the bytes queued.
    st.counters["payload_ratio"] = static_cast<double>(queuedBytes) / static_cast<double>(kBurst * one.size());
}
BENCHMARK(BM_SendPipeBurstMemory)->Arg(24)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
