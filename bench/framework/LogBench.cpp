// Log call costs: a call below the threshold next to an empty call, and accepted lines per
// second into the file next to spdlog's asynchronous file logger writing the same lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "framework/log/LogSystem.h"

#ifdef CV_HAVE_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

namespace {

namespace fs = std::filesystem;
using CV::Log::LogLevel;
using CV::Log::LogManager;
using CV::Log::LogStartup;
using CV::Log::LogSystem;

struct InstalledLog {
    fs::path root = fs::temp_directory_path() / "cvbench-log";
    LogSystem* system = nullptr;
    InstalledLog() {
        fs::remove_all(root);
        engine::Application::SetFolders(root / "app", root / "data");
        LogStartup settings;
        settings.m_LogLevel = LogLevel::Error;
        system = CV::SystemBase::Create<LogSystem>();
        system->Init(settings);
        system->OnStart();
    }
    ~InstalledLog() {
        system->Dispose();
        engine::Object::DestroyImmediate(system);
        fs::remove_all(root);
    }
};

__attribute__((noinline)) void EmptyCall(int value, const char* text) { benchmark::DoNotOptimize(value + *text); }

void BM_EmptyCall(benchmark::State& state) {
    for (auto _ : state) EmptyCall(42, "x");
}
BENCHMARK(BM_EmptyCall);

void BM_LogBelowThreshold(benchmark::State& state) {
    static InstalledLog log;
    for (auto _ : state) LogManager::LogInfoFormat("{0} is below {1}", 42, "the threshold");
}
BENCHMARK(BM_LogBelowThreshold);

void BM_LogAcceptedLines(benchmark::State& state) {
    static InstalledLog* log = nullptr;
    if (state.thread_index() == 0) log = new InstalledLog();
    for (auto _ : state) LogManager::LogErrorFormat("frame {0} tick {1} of the benchmark run", 12345, 678);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete log;  // drains and flushes what was queued
        log = nullptr;
    }
}
BENCHMARK(BM_LogAcceptedLines)->Threads(1)->Threads(8)->UseRealTime();

#ifdef CV_HAVE_SPDLOG
void BM_SpdlogAsyncLines(benchmark::State& state) {
    static std::shared_ptr<spdlog::logger> logger;
    fs::path file = fs::temp_directory_path() / "cvbench-spdlog.log";
    if (state.thread_index() == 0) {
        spdlog::init_thread_pool(8192, 1);
        logger = spdlog::basic_logger_mt<spdlog::async_factory>("bench", file.string(), true);
        logger->set_pattern("[%l][%Y-%m-%d %H:%M:%S:%e]%v");
    }
    for (auto _ : state) logger->error("frame {} tick {} of the benchmark run", 12345, 678);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        logger->flush();
        spdlog::drop_all();
        logger.reset();
        spdlog::shutdown();
        fs::remove(file);
    }
}
BENCHMARK(BM_SpdlogAsyncLines)->Threads(1)->Threads(8)->UseRealTime();
#endif

}  // namespace


