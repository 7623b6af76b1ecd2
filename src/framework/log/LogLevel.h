#pragma once
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/core/Debug.h"

namespace CV::Log {

enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

// Empty for a value outside the five levels.
std::string_view LogLevelName(LogLevel level);
engine::LogType GetLogType(LogLevel level);
LogLevel GetLogLevel(engine::LogType type);

}  // namespace CV::Log

ENGINE_ENUM_NAMES(CV::Log::LogLevel, {"Debug", 0}, {"Info", 1}, {"Warning", 2}, {"Error", 3}, {"Fatal", 4});
