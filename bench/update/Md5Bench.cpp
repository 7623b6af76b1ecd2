// The package hash worker's MD5 throughput on a 64 MiB file, against OpenSSL's one-shot
// digest of the same file read whole into memory, alternating in one run. The worker's
// result is collected by frames with a short idle time between them, as in the client.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Player.h"
#include "startup/update/VersionPackageHashCalculator.h"

namespace {

namespace fs = std::filesystem;
// Digests one generated file in two ways per iteration and accepts the times only if both give the
// same text. OneShotMd5 supplies the expected digest first, then a VersionPackageHashCalculator
// works while the loop runs player frames until keepWaiting turns false. The summed times become
// two throughputs and a ratio.
constexpr std::size_t kFileBytes = 64u << 20;

fs::path HashedFile() {
    // The process id in the name keeps benchmark processes running at the same time from sharing a
    // file.
    fs::path path = fs::temp_directory_path() / ("cv_md5_bench_" + std::to_string(::getpid()) + ".bin");
    if (fs::exists(path)) return path;
    {
        // The enclosing block closes the stream, which flushes it before the path is returned.
        std::ofstream out(path, std::ios::binary);
        std::string block(1 << 20, '\0');
        // The fixed seed gives the same bytes in every run. It must not be zero, because these
        // shifts and xors would then yield zero for ever. The state carries over from block to
        // block, and 64 blocks of 1 MiB fill the file exactly.
        std::uint32_t x = 2463534242u;
        for (std::size_t done = 0; done < kFileBytes; done += block.size()) {
            for (auto& c : block) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = static_cast<char>(x);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    return path;
}

// Returns an empty string if the file cannot be opened or the digest fails. Allocating the buffer
// and reading the file are part of the time measured for it.
std::string OneShotMd5(const fs::path& path) {
    std::vector<unsigned char> bytes(kFileBytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), n, digest, &length, EVP_md5(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        // High half first, in lower case: byte 0x3f becomes "3f". The caller compares this text
        // directly with the worker's result.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

void BM_Md5OverOneShot(benchmark::State& state) {
    const fs::path path = HashedFile();
    engine::Player player;
    using Clock = std::chrono::steady_clock;
    double oneShotSeconds = 0, workerSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string expected = OneShotMd5(path);
        auto t1 = Clock::now();
        // Built after t1 is taken, so starting the calculator counts towards the worker's time.
        CV::VersionPackageHashCalculator calculator(path);
        while (calculator.keepWaiting()) {
            player.RunFrame(1.0 / 60);
            // The end is noticed only at the next poll, so the worker's time can include up to one
            // frame and this sleep.
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // a frame's idle time, shortened
        }
        auto t2 = Clock::now();
        if (!calculator.succeeded() || calculator.result() != expected) {
            state.SkipWithError("the two digests differ");
            return;
        }
        oneShotSeconds += std::chrono::duration<double>(t1 - t0).count();
        workerSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Megabytes here are 10^6 bytes: one file counts as 67.1 and five iterations as 335.5.
    const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(kFileBytes) / 1e6;
    state.counters["worker_MB_per_s"] = megabytes / workerSeconds;
    state.counters["one_shot_MB_per_s"] = megabytes / oneShotSeconds;
    // Above 1 means the worker took longer than the one-shot digest.
    state.counters["ratio"] = workerSeconds / oneShotSeconds;
    player.Shutdown();
    std::error_code ec;
    fs::remove(path, ec);  // made again if the benchmark runs again
}
BENCHMARK(BM_Md5OverOneShot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
