#pragma once
#include <atomic>
#include <climits>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "framework/Startup.h"
#include "framework/SystemFacade.h"
#include "framework/SystemBase.h"
#include "framework/log/GuardedPointer.h"
#include "framework/log/LogFileWriter.h"
#include "framework/log/LogLevel.h"

namespace CV::Log {

class ILogSystem {
public:
    virtual ~ILogSystem() = default;
    virtual bool logEnabled() const = 0;
    virtual void set_logEnabled(bool value) = 0;
    virtual LogLevel logLevel() const = 0;
    virtual void set_logLevel(LogLevel value) = 0;
    virtual bool writeLogFile() const = 0;
    virtual void set_writeLogFile(bool value) = 0;
    virtual const std::string& logFilePath() const = 0;
    virtual std::string currentLogPath() const = 0;
    virtual bool IsLogLevelAllowed(LogLevel level) const = 0;
    // The message is already filled in; `context` passes through to the console echo.
    virtual void LogText(LogLevel level, std::string_view text, const engine::Object* context) = 0;
    virtual void DisposeSystem() = 0;
};

class LogStartup : public SystemStartup {
public:
    ENGINE_TYPE_NAME("CV.Log.LogStartup")
    bool m_LogEnabled = true;
    LogLevel m_LogLevel = LogLevel::Error;
    bool m_WriteLogFile = true;
    std::string m_LogFilePath = "Log";
    int m_TotalAmount = 10;
    int m_ExpireDays = 7;
    // Bytes of lines the file writer may hold before loggers wait for it.
    std::size_t m_QueueBytes = LogFileWriter::kDefaultQueueBytes;

    void Deserialize(const nlohmann::json& data) override;
    SystemBase* CreateSystem(GameManager& manager) override;
};

// Takes over the platform logger: filters, echoes to the console in debug and writes one
// file per run from its own thread.
class LogSystem : public SystemBase, public ILogSystem {
public:
    static constexpr const char* kFileNameFormat = "yyyyMMddHHmmss";
    static constexpr const char* kDefaultFormat = "{0}";
    static constexpr const char* kLogFormat = "[{0}][{1}]{2}";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    LogSystem();
    ~LogSystem() override;
    const char* GetTypeName() const override { return "CV.Log.LogSystem"; }

    void Init(const LogStartup& startup);

    bool logEnabled() const override { return m_LogEnabled.load(std::memory_order_relaxed); }
    void set_logEnabled(bool v) override;
    LogLevel logLevel() const override { return m_LogLevel.load(std::memory_order_relaxed); }
    void set_logLevel(LogLevel v) override;
    bool writeLogFile() const override { return m_WriteLogFile.load(std::memory_order_relaxed); }
    void set_writeLogFile(bool v) override;
    const std::string& logFilePath() const override { return m_LogFilePath; }
    std::string currentLogPath() const override;
    bool IsLogLevelAllowed(LogLevel level) const override;
    void LogText(LogLevel level, std::string_view text, const engine::Object* context) override;
    void DisposeSystem() override { Dispose(); }

    void OnStart() override;
    void OnDestroyed() override;

    void CleanOldLogs();

    // Tests fix the clock; it gives the local time of lines and file names.
    static void SetClock(Clock clock);
    static std::string FormatLocal(std::chrono::system_clock::time_point t, const char* pattern);

private:
    class Handler;
    void WriteLogFile(LogLevel level, std::string_view text);
    void ReportOwnError(const std::string& text) const;
    bool debugOn() const { return m_Debug.load(std::memory_order_relaxed); }
    // The lowest level this system accepts now, for the facade's early refusal.
    int acceptFloor() const;
    void PublishFloor() const;

    std::atomic<bool> m_LogEnabled{true};
    std::atomic<LogLevel> m_LogLevel{LogLevel::Error};
    std::atomic<bool> m_WriteLogFile{true};
    std::atomic<bool> m_Debug{false};
    mutable std::mutex m_FloorLock;
    std::string m_LogFilePath;
    std::string m_CurrentLogPath;
    int m_TotalAmount = 10;
    int m_ExpireDays = 7;
    std::size_t m_QueueBytes = LogFileWriter::kDefaultQueueBytes;
    std::shared_ptr<engine::ILogHandler> m_HostraLogHandler;
    std::shared_ptr<Handler> m_Handler;
    mutable std::mutex m_WriterLock;
    std::unique_ptr<LogFileWriter> m_Writer;
    // Set at the end, under m_WriterLock: no writer is made after it.
    bool m_Ended = false;
};

// Static facade of the installed log system; silent while none is installed. Any thread may
// log through it: the end of a system waits for the calls under way in it.
class LogManager {
public:
    // Unguarded: for the main thread, which installs and ends systems.
    static ILogSystem* logSystem() { return s_LogSystem.Get(); }
    // Installing another system disposes the current one first.
    static void set_logSystem(ILogSystem* system);
    // Clears the facade only while it still points at `system`.
    static void Release(ILogSystem* system);

    static bool logEnabled() { auto s = s_LogSystem.slot().Acquire(); return s && s->logEnabled(); }
    static void set_logEnabled(bool v) { if (auto s = s_LogSystem.slot().Acquire()) s->set_logEnabled(v); }
    static LogLevel logLevel() { auto s = s_LogSystem.slot().Acquire(); return s ? s->logLevel() : LogLevel::Info; }
    static void set_logLevel(LogLevel v) { if (auto s = s_LogSystem.slot().Acquire()) s->set_logLevel(v); }
    static bool writeLogFile() { auto s = s_LogSystem.slot().Acquire(); return s && s->writeLogFile(); }
    static void set_writeLogFile(bool v) { if (auto s = s_LogSystem.slot().Acquire()) s->set_writeLogFile(v); }
    static std::string logFilePath() { auto s = s_LogSystem.slot().Acquire(); return s ? s->logFilePath() : std::string(); }
    static std::string currentLogPath() { auto s = s_LogSystem.slot().Acquire(); return s ? s->currentLogPath() : std::string(); }

    static bool IsLogEnabled(LogLevel level) {
        if (Refused(level)) return false;
        auto s = s_LogSystem.slot().Acquire();
        return s && s->logEnabled() && s->IsLogLevelAllowed(level);
    }

    // Nothing is formatted unless the level passes.
    template <typename... Args>
    static void LogFormat(LogLevel level, const engine::Object* context, std::string_view format, const Args&... args) {
        if (Refused(level)) return;
        auto s = s_LogSystem.slot().Acquire();
        if (!s || !s->logEnabled() || !s->IsLogLevelAllowed(level)) return;
        s->LogText(level, engine::Format(format, args...), context);
    }
    template <typename T>
    static void Log(LogLevel level, const T& message, const engine::Object* context) {
        LogFormat(level, context, "{0}", message);
    }

    // Debug forms log only with a context.
    template <typename T>
    static void Log(const T& message, const engine::Object* context) { Log(LogLevel::Debug, message, context); }
    template <typename T>
    static void Log(const T&) {}

#define CV_LOG_FAMILY(Name, Level)                                                                              \
    template <typename T>                                                                                      \
    static void Log##Name(const T& message, const engine::Object* context = nullptr) {                          \
        Log(LogLevel::Level, message, context);                                                                \
    }                                                                                                          \
    template <typename... Args>                                                                                \
    static void Log##Name##Format(std::string_view format, const Args&... args) {                             \
        LogFormat(LogLevel::Level, nullptr, format, args...);                                                  \
    }                                                                                                          \
    template <typename... Args>                                                                                \
    static void Log##Name##Format(const engine::Object* context, std::string_view format, const Args&... args) { \
        LogFormat(LogLevel::Level, context, format, args...);                                                  \
    }
    CV_LOG_FAMILY(Info, Info)
    CV_LOG_FAMILY(Warning, Warning)
    CV_LOG_FAMILY(Error, Error)
    CV_LOG_FAMILY(Fatal, Fatal)
#undef CV_LOG_FAMILY

    // The installed system's lowest accepted level; it calls this whenever that changes.
    // Ignored unless `system` is the installed one.
    static void PublishFloor(const ILogSystem* system, int floor);

private:
    // Nothing passes: no system, or logging is off.
    static constexpr int kClosed = INT_MAX;
    // Everything goes to the system to decide.
    static constexpr int kOpen = INT_MIN;

    // A hint read before anything is taken: it never refuses a line the system would take,
    // so a call below the threshold costs one load.
    static bool Refused(LogLevel level) {
        return static_cast<int>(level) < s_Floor.load(std::memory_order_relaxed);
    }

    static inline SystemFacade<ILogSystem, GuardedPointer<ILogSystem>> s_LogSystem;
    static inline std::atomic<int> s_Floor{kClosed};
    static inline std::mutex s_FloorLock;
};

void RegisterLogTypes();

}  // namespace CV::Log
