#pragma once
// The platform logger: every log call of the runtime ends in one replaceable handler.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view LogTypeName(LogType type);

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void LogMessage(LogType type, std::string_view message) = 0;
    // Lets a handler refuse a type before its text is formatted.
    virtual bool IsEnabled(LogType) const { return true; }
};

// The default handler: errors, asserts and exceptions to stderr, the rest to stdout.
class ConsoleLogHandler final : public ILogHandler {
public:
    void LogMessage(LogType type, std::string_view message) override;
};

class Debug {
public:
    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void LogWarning(std::string_view message) { Write(LogType::Warning, message); }
    static void LogError(std::string_view message) { Write(LogType::Error, message); }
    static void LogAssertion(std::string_view message) { Write(LogType::Assert, message); }
    static void LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }
    static void LogException(std::string_view text) { Write(LogType::Exception, text); }

    template <typename... Args>
    static void LogFormat(LogType type, std::string_view format, const Args&... args) {
        if (!Enabled(type)) return;
        auto handler = GetLogHandler();
        if (!handler || !handler->IsEnabled(type)) return;
        handler->LogMessage(type, Format(format, args...));
    }

    static void Write(LogType type, std::string_view message);
    // Whether the current handler takes `type`, without a lock once this thread has seen the
    // handler. A replaced handler stays alive until each thread that logged next logs again.
    static bool Enabled(LogType type);

    // Thread-safe; a null handler restores the console handler.
    static std::shared_ptr<ILogHandler> GetLogHandler();
    static void SetLogHandler(std::shared_ptr<ILogHandler> handler);
    static std::shared_ptr<ILogHandler> DefaultLogHandler();
};

}  // namespace engine
