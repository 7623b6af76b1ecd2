/*
 * Forwards the transport's log lines unchanged to the engine's Debug logger, one engine call per
 * severity.
 */
#include "net/Log.h"

#include "engine/core/Debug.h"

namespace Kestrune {

void Log::Info(std::string_view message) { engine::Debug::Log(message); }
void Log::Warning(std::string_view message) { engine::Debug::LogWarning(message); }
void Log::Error(std::string_view message) { engine::Debug::LogError(message); }

}  // namespace Kestrune
