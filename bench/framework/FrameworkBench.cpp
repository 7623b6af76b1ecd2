/*
 * Measures what an event costs when it goes through the Messenger rather than through a plain
 * std::function call, and how fast AES-CBC encrypts one mebibyte. The Messenger is static state
 * shared by the cases, so each one that uses it adds its own listeners before the loop and calls
 * Cleanup after it. Those cases also hold a SilentLogs for their whole run, which keeps console
 * output out of the times.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/events/Messenger.h"
#include "framework/utility/AESCBCCryptor.h"

namespace {

// The bus writes a line per broadcast; measure the delivery, not a console.
class SilentLogHandler final : public engine::ILogHandler {
public:
    void LogMessage(engine::LogType, std::string_view) override {}
    bool IsEnabled(engine::LogType) const override { return false; }
};

// Silences logging for one scope. The destructor sets a null handler and does not bring back an
// earlier one, so nesting two of these would end the silence early.
struct SilentLogs {
    SilentLogs() { engine::Debug::SetLogHandler(std::make_shared<SilentLogHandler>()); }
    ~SilentLogs() { engine::Debug::SetLogHandler(nullptr); }
};

void BM_DirectStdFunction(benchmark::State& state) {
    int sum = 0;
    std::function<void(int)> handler = [&sum](int value) { sum += value; };
    // Hides the stored target from the optimizer, which could otherwise inline the call and leave
    // nothing to measure.
    benchmark::DoNotOptimize(handler);
    for (auto _ : state) {
        handler(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DirectStdFunction);

void BM_MessengerBroadcast(benchmark::State& state) {
    SilentLogs silent;
    int sum = 0;
    const int listeners = static_cast<int>(state.range(0));
    for (int i = 0; i < listeners; ++i)
        CV::Messenger::AddListener<int>("BENCH_EVENT", [&sum](int value) { sum += value; });
    for (auto _ : state) {
        CV::Messenger::Broadcast<int>("BENCH_EVENT", 1);
        benchmark::DoNotOptimize(sum);
    }
    // Items are deliveries, not broadcasts: with 8 listeners, 1,000 iterations count as 8,000
    // items.
    state.SetItemsProcessed(state.iterations() * listeners);
    // The listeners hold a reference to the local `sum`, so they must be gone before this function
    // returns. Leftovers would also add to the listener count of the next run.
    CV::Messenger::Cleanup();
}
BENCHMARK(BM_MessengerBroadcast)->Arg(1)->Arg(8);

// What a broadcast spends before its first listener runs: batches of Broadcast with one
// listener against batches calling that listener's handler directly, alternating, with 64
// other events on the bus.
void BM_MessengerBeforeFirstListener(benchmark::State& state) {
    SilentLogs silent;
    int sum = 0;
    for (int i = 0; i < 64; ++i)
        CV::Messenger::AddListener<int>("BENCH_OTHER_" + std::to_string(i), [&sum](int value) { sum -= value; });
    CV::MessengerCallback<int> handler = [&sum](int value) { sum += value; };
    CV::Messenger::AddListener<int>("BENCH_EVENT", handler);
    // A thousand calls share each pair of clock readings, which makes the cost of reading the
    // clock negligible per call.
    constexpr int kBatch = 1000;
    using Clock = std::chrono::steady_clock;
    double directNs = 0, broadcastNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            handler(1);
            benchmark::ClobberMemory();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            CV::Messenger::Broadcast<int>("BENCH_EVENT", 1);
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        directNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        broadcastNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sum);
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["direct_ns"] = directNs / calls;
    state.counters["broadcast_ns"] = broadcastNs / calls;
    // The handler's own run time is in both batches and cancels out. With 2 ns direct and 50 ns
    // broadcast, 48 ns are spent around the listener.
    state.counters["before_first_listener_ns"] = (broadcastNs - directNs) / calls;
    CV::Messenger::Cleanup();
}
BENCHMARK(BM_MessengerBeforeFirstListener);

void BM_AesCbcEncrypt1MiB(benchmark::State& state) {
    // The IV is 16 bytes, one AES block, and the key is 32 bytes, the AES-256 size. The object is
    // built once, so its construction is not timed.
    CV::AESCBCCryptor cryptor(CV::AESCBCCryptor::Mode::Encrypt, "iv-sixteen-bytes", "K3y-0f-thirty-two-bytes-for-AES!");
    std::vector<std::uint8_t> plain(1 << 20);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 31u);
    for (auto _ : state) {
        auto cipher = cryptor.Encrypt(plain);
        benchmark::DoNotOptimize(cipher.data());
    }
    // Throughput is based on the plain text size, whatever the length of the cipher text.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(plain.size()));
}
BENCHMARK(BM_AesCbcEncrypt1MiB);

}  // namespace

BENCHMARK_MAIN();
