// Log call costs: a call below the threshold next to an empty call, and accepted lines next
// to spdlog writing the same lines in the same layout to a file in the same folder. The
// paired cases print `ratio`: this system's time over the anchor's (above 1 is slower).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "framework/log/LogSystem.h"

#ifdef CV_HAVE_SPDLOG
#include <spdlog/async.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

namespace {

namespace fs = std::filesystem;
using CV::Log::LogLevel;
using CV::Log::LogManager;
using CV::Log::LogStartup;
using CV::Log::LogSystem;
using Clock = std::chrono::steady_clock;

// Both loggers write below this one folder, so they are compared on the same file system.
const fs::path kRoot = fs::temp_directory_path() / "cvbench-log";

// Owns one running log system for a scope. The folders must be set before Init and OnStart, and
// old data is removed first so that each instance starts from an empty folder.
struct InstalledLog {
    LogSystem* system = nullptr;
    InstalledLog() {
        fs::remove_all(kRoot / "data");
        engine::Application::SetFolders(kRoot / "app", kRoot / "data");
        LogStartup settings;
        // This threshold serves both kinds of case: Info calls are turned away and Error calls are
        // accepted.
        settings.m_LogLevel = LogLevel::Error;
        system = CV::SystemBase::Create<LogSystem>();
        system->Init(settings);
        system->OnStart();
    }
    // Waits until every queued line is in the file.
    void Drain() {
        // Relies on switching file writing off returning only once the queue is written. It is
        // switched on again so that the log stays usable.
        system->set_writeLogFile(false);
        system->set_writeLogFile(true);
    }
    // The system is disposed of before the object is destroyed, and the folder is removed last,
    // once nothing writes into it.
    ~InstalledLog() {
        system->Dispose();
        engine::Object::DestroyImmediate(system);
        fs::remove_all(kRoot / "data");
    }
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Without noinline the call itself could vanish, and the call is what this baseline measures.
__attribute__((noinline)) void EmptyCall(int value, const char* text) { benchmark::DoNotOptimize(value + *text); }

void BM_EmptyCall(benchmark::State& state) {
    for (auto _ : state) EmptyCall(42, "x");
}
BENCHMARK(BM_EmptyCall);

void BM_LogBelowThreshold(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count, and
    // a static is installed only once.
    static InstalledLog log;
    for (auto _ : state) LogManager::LogInfoFormat("{0} is below {1}", 42, "the threshold");
}
BENCHMARK(BM_LogBelowThreshold);

void OurLines(int count) {
    for (int i = 0; i < count; ++i) LogManager::LogErrorFormat("frame {0} tick {1} of the benchmark run", 12345, i);
}

void BM_LogAcceptedLines(benchmark::State& state) {
    static InstalledLog* log = nullptr;
    // The pointer is shared by all threads of a run, but only thread 0 creates and deletes the
    // log. That works because the threads wait for each other at the start and at the end of the
    // loop: none logs before the log exists or after it is deleted.
    if (state.thread_index() == 0) log = new InstalledLog();
    for (auto _ : state) LogManager::LogErrorFormat("frame {0} tick {1} of the benchmark run", 12345, 678);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete log;  // drains and flushes what was queued
        log = nullptr;
    }
}
// Wall time is used because with 8 threads the cost of contention would not show properly in CPU
// time.
BENCHMARK(BM_LogAcceptedLines)->Threads(1)->Threads(8)->UseRealTime();

#ifdef CV_HAVE_SPDLOG
// The file layout of this system's lines: "[Error][2026-01-31 23:59:58:0123]text".
class LevelFlag final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        // Indexed by spdlog's level number, so the order must follow its enum. Trace and debug
        // share the first name, and an error, level 4, gives "Error".
        static constexpr std::string_view kNames[] = {"Debug", "Debug", "Info", "Warning", "Error", "Fatal", "Off"};
        const std::string_view name = kNames[static_cast<int>(msg.level)];
        dest.append(name.data(), name.data() + name.size());
    }
    // spdlog clones a formatter for its sinks, and the custom flags have to be cloned along with
    // it.
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<LevelFlag>(); }
};

class TenThousandthsFlag final : public spdlog::custom_flag_formatter {
public:
    // The remainder keeps the microseconds within the current second, and dividing by 100 leaves 0
    // to 9999. For 12,345 microseconds f is 123 and the digits are "0123", with the leading zero
    // kept.
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(msg.time.time_since_epoch()).count() % 1000000;
        const int f = static_cast<int>(micros / 100);
        const char digits[4] = {static_cast<char>('0' + f / 1000), static_cast<char>('0' + f / 100 % 10),
                                static_cast<char>('0' + f / 10 % 10), static_cast<char>('0' + f % 10)};
        dest.append(digits, digits + 4);
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<TenThousandthsFlag>(); }
};

std::shared_ptr<spdlog::logger> MakeSpdlog(bool async) {
    const fs::path file = kRoot / "spdlog.log";
    fs::create_directories(kRoot);
    std::shared_ptr<spdlog::logger> logger;
    if (async) {
        // The pool must exist before the async factory is used, or spdlog would create one with
        // its defaults. It has 8,192 slots and one writer thread.
        spdlog::init_thread_pool(8192, 1);
        logger = spdlog::basic_logger_mt<spdlog::async_factory>("bench", file.string(), true);
    } else {
        logger = spdlog::basic_logger_mt("bench", file.string(), true);
    }
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    // The flags are added before set_pattern because the pattern is compiled there. A flag added
    // later would not be found in it.
    formatter->add_flag<LevelFlag>('*').add_flag<TenThousandthsFlag>('&').set_pattern("[%*][%Y-%m-%d %H:%M:%S:%&]%v");
    logger->set_formatter(std::move(formatter));
    return logger;
}

// Takes the pointer by reference so that the caller's own copy is released too. drop_all frees the
// name "bench", without which the next MakeSpdlog would throw on a duplicate name. The file is
// removed only after the writers have ended.
void DropSpdlog(std::shared_ptr<spdlog::logger>& logger) {
    logger->flush();
    spdlog::drop_all();
    logger.reset();
    spdlog::shutdown();  // joins the async pool after it drained
    fs::remove(kRoot / "spdlog.log");
}

void SpdlogLines(spdlog::logger& logger, int count) {
    for (int i = 0; i < count; ++i) logger.error("frame {} tick {} of the benchmark run", 12345, i);
}

void BM_SpdlogAsyncLines(benchmark::State& state) {
    static std::shared_ptr<spdlog::logger> logger;
    if (state.thread_index() == 0) logger = MakeSpdlog(true);
    for (auto _ : state) logger->error("frame {} tick {} of the benchmark run", 12345, 678);
    state.SetItemsProcessed(state.iterations());
    // Dropping the logger drains its queue after the timed loop, just as deleting the log does in
    // BM_LogAcceptedLines.
    if (state.thread_index() == 0) DropSpdlog(logger);
}
BENCHMARK(BM_SpdlogAsyncLines)->Threads(1)->Threads(8)->UseRealTime();

// Far more lines than either queue holds, so both callers run at the pace of their writer.
constexpr int kBurst = 100000;

// Takes total seconds over all iterations. For one iteration, 0.02 s for ours is 200 ns per line
// and 0.01 s for the anchor is 100 ns, so the ratio is 2.
void Report(benchmark::State& state, double ours, double anchor) {
    const double lines = static_cast<double>(state.iterations()) * kBurst;
    state.counters["ns_per_line"] = ours * 1e9 / lines;
    state.counters["anchor_ns_per_line"] = anchor * 1e9 / lines;
    state.counters["ratio"] = ours / anchor;
}

// The caller's cost per line on one thread, next to spdlog's asynchronous logger.
void BM_LinesAtTheCaller(benchmark::State& state) {
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        {
            // The inner block ends this log before spdlog starts, so the two never compete for the
            // processor or the disk.
            InstalledLog log;
            auto start = Clock::now();
            OurLines(kBurst);
            // Read before the log is destroyed, so the lines still queued are not charged to the
            // caller.
            const double seconds = Seconds(start);
            ours += seconds;
            // Only this half is reported as iteration time and so steers the iteration count. The
            // anchor shows up in the counters alone.
            state.SetIterationTime(seconds);
        }
        auto logger = MakeSpdlog(true);
        auto start = Clock::now();
        SpdlogLines(*logger, kBurst);
        anchor += Seconds(start);
        DropSpdlog(logger);
    }
    Report(state, ours, anchor);
}
BENCHMARK(BM_LinesAtTheCaller)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Lines until they are all in the file, next to spdlog's synchronous logger and its flush.
void BM_LinesDrainedToFile(benchmark::State& state) {
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        {
            InstalledLog log;
            auto start = Clock::now();
            OurLines(kBurst);
            // Here draining is part of the timed span, unlike in BM_LinesAtTheCaller.
            log.Drain();
            const double seconds = Seconds(start);
            ours += seconds;
            state.SetIterationTime(seconds);
        }
        auto logger = MakeSpdlog(false);
        auto start = Clock::now();
        SpdlogLines(*logger, kBurst);
        // The synchronous logger writes on this thread into a buffered file, so the flush has to
        // be timed as the counterpart of Drain.
        logger->flush();
        anchor += Seconds(start);
        DropSpdlog(logger);
    }
    Report(state, ours, anchor);
}
BENCHMARK(BM_LinesDrainedToFile)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
#endif

}  // namespace
