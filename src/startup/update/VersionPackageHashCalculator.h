#pragma once
// The MD5 of a file, computed on a worker thread while frames go on. A routine waits with
//   co_await engine::WaitWhile([&] { return calculator.keepWaiting(); });
// and then reads result(). The result reaches the main thread through the main-thread
// queue, so keepWaiting and the result only change between frames.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace CV {

class VersionPackageHashCalculator {
public:
    // Starts the worker at once.
    explicit VersionPackageHashCalculator(std::filesystem::path path);
    // Cancels and waits for the worker, which stops within one read.
    ~VersionPackageHashCalculator();
    VersionPackageHashCalculator(const VersionPackageHashCalculator&) = delete;
    VersionPackageHashCalculator& operator=(const VersionPackageHashCalculator&) = delete;

    // Main thread: true until the outcome has been delivered (or after Cancel).
    bool keepWaiting() const;
    // Main thread, once keepWaiting is false: 32 lower-case hexadecimal digits, empty on failure.
    const std::string& result() const { return m_State->hash; }
    bool succeeded() const { return m_State->delivered && !m_State->hash.empty(); }
    // Why it failed: the file could not be read, or it was cancelled.
    const std::string& error() const { return m_State->error; }
    // Any thread: the share of the file hashed so far.
    float progress() const;
    // Main thread: stops the worker at its next read; keepWaiting is false from now on.
    void Cancel();
    void Dispose();

    const std::filesystem::path& path() const { return m_Path; }

private:
    struct State {
        std::atomic<bool> cancel{false};
        std::atomic<std::int64_t> hashed{0};
        std::atomic<std::int64_t> total{0};
        // Main thread only.
        bool delivered = false;
        std::string hash;
        std::string error;
    };
    static void Run(std::shared_ptr<State> state, std::filesystem::path path);
    static std::string Compute(State& state, const std::filesystem::path& path, std::string& error);

    std::filesystem::path m_Path;
    std::shared_ptr<State> m_State;
    std::thread m_Worker;
};

}  // namespace CV
