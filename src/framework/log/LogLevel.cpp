/*
 * Turns log levels into names and into the platform logger's types and back; the two type mappings
 * are inverses for the five levels, so a level sent out as a platform type comes back unchanged.
 */
#include "framework/log/LogLevel.h"

namespace CV::Log {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Fatal: return "Fatal";
    }
    return {};
}

engine::LogType GetLogType(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return engine::LogType::Assert;
        case LogLevel::Info: return engine::LogType::Log;
        case LogLevel::Warning: return engine::LogType::Warning;
        case LogLevel::Error: return engine::LogType::Error;
        case LogLevel::Fatal: return engine::LogType::Exception;
    }
    return engine::LogType::Log;
}

// An unknown type counts as Info, so under a threshold of Warning or higher the system drops it
// unless debug is on.
LogLevel GetLogLevel(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error: return LogLevel::Error;
        case engine::LogType::Assert: return LogLevel::Debug;
        case engine::LogType::Warning: return LogLevel::Warning;
        case engine::LogType::Log: return LogLevel::Info;
        case engine::LogType::Exception: return LogLevel::Fatal;
    }
    return LogLevel::Info;
}

}  // namespace CV::Log
