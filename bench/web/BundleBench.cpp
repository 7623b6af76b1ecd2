// Opening a 4,000-entry text bundle and reading every asset, against reading the same file
// into memory and touching every byte (the floor any reader pays); BM_BundleOverRawRead runs
// the two alternately in one run and prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/AllocationCounter.h"
#include "engine/content/Bundle.h"
#include "engine/content/BundleWriter.h"

namespace {

constexpr int kAssets = 4000;

// The bundle file, removed when the program ends. Its own destructor does that: a handler
// registered with atexit while this static was still being built would run after the path
// was destroyed.
class BenchBundle {
public:
    BenchBundle() : m_Path(std::filesystem::temp_directory_path() / ("cv_bench_" + std::to_string(::getpid()) + ".bundle")) {
        engine::content::BundleWriter writer("texts");
        std::string error;
        for (int i = 0; i < kAssets; ++i) {
            // Lua-chunk-sized texts: 200 bytes to 2 KiB.
            std::string text(200 + (i * 37) % 1848, static_cast<char>('a' + i % 26));
            writer.Add("lua/module_" + std::to_string(i), "text", text, error);
        }
        writer.WriteFile(m_Path, error);
    }
    ~BenchBundle() {
        std::error_code ec;
        std::filesystem::remove(m_Path, ec);
    }
    BenchBundle(const BenchBundle&) = delete;
    BenchBundle& operator=(const BenchBundle&) = delete;
    const std::filesystem::path& path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

const std::filesystem::path& BundlePath() {
    static const BenchBundle s_Bundle;
    return s_Bundle.path();
}

std::uint64_t Touch(std::span<const std::byte> bytes) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 64) sum += static_cast<std::uint8_t>(bytes[i]);
    return sum;
}

void BM_BundleOpenAndReadAll(benchmark::State& state) {
    const auto& path = BundlePath();
    std::size_t peak = 0;
    std::size_t held = 0;
    std::size_t fileSize = 0;
    for (auto _ : state) {
        bench::ResetPeakHeapBytes();
        std::size_t before = bench::LiveHeapBytes();
        std::string error;
        auto bundle = engine::content::Bundle::Open(path, error);
        if (!bundle) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::uint64_t sum = 0;
        for (const auto& asset : bundle->assets()) sum += Touch(bundle->View(asset));
        benchmark::DoNotOptimize(sum);
        held = bench::LiveHeapBytes() - before;
        peak = bench::PeakHeapBytes() - before;
        fileSize = bundle->fileSize();
    }
    state.counters["assets"] = kAssets;
    state.counters["fileMiB"] = static_cast<double>(fileSize) / (1024.0 * 1024.0);
    state.counters["heldPerFileByte"] = static_cast<double>(held) / static_cast<double>(fileSize);
    state.counters["peakPerFileByte"] = static_cast<double>(peak) / static_cast<double>(fileSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}
BENCHMARK(BM_BundleOpenAndReadAll)->Unit(benchmark::kMillisecond);

void BM_RawFileReadBaseline(benchmark::State& state) {
    const auto& path = BundlePath();
    std::size_t fileSize = 0;
    for (auto _ : state) {
        engine::content::BundleFileBytes bytes;
        std::string error;
        engine::content::ReadBundleFileBytes(path, bytes, error);
        benchmark::DoNotOptimize(Touch(bytes.span()));
        fileSize = bytes.size;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
}
BENCHMARK(BM_RawFileReadBaseline)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, so the ratio holds on a noisy machine.
void BM_BundleOverRawRead(benchmark::State& state) {
    const auto& path = BundlePath();
    // The thread's own CPU time: on a loaded machine wall time mostly measures waiting.
    auto cpuNs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    };
    double rawNs = 0, bundleNs = 0;
    for (auto _ : state) {
        const double t0 = cpuNs();
        {
            engine::content::BundleFileBytes bytes;
            std::string error;
            engine::content::ReadBundleFileBytes(path, bytes, error);
            benchmark::DoNotOptimize(Touch(bytes.span()));
        }
        const double t1 = cpuNs();
        {
            std::string error;
            auto bundle = engine::content::Bundle::Open(path, error);
            if (!bundle) {
                state.SkipWithError(error.c_str());
                return;
            }
            std::uint64_t sum = 0;
            for (const auto& asset : bundle->assets()) sum += Touch(bundle->View(asset));
            benchmark::DoNotOptimize(sum);
        }
        const double t2 = cpuNs();
        rawNs += t1 - t0;
        bundleNs += t2 - t1;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawNs / runs / 1e6;
    state.counters["bundle_ms"] = bundleNs / runs / 1e6;
    state.counters["ratio"] = bundleNs / rawNs;
}
BENCHMARK(BM_BundleOverRawRead)->Unit(benchmark::kMillisecond);

}  // namespace
