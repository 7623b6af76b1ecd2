/*
 * Reads a whole file below the application data folder into a string, after PathUtility::SafeJoin
 * has vetted the path, so a refused path is logged and never reaches the read.
 */
#include "framework/utility/NativeUtility.h"

#include "engine/assets/AtomicFile.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/utility/PathUtility.h"

namespace CV {

std::optional<std::string> NativeUtility::LoadAllBytes(std::string_view path) {
    auto file = PathUtility::SafeJoin(engine::Application::dataPath(), {path});
    if (!file) {
        engine::Debug::LogFormat(engine::LogType::Error, "LoadAllBytes refuses the path {0}", path);
        return std::nullopt;
    }
    std::string bytes;
    if (!engine::ReadFile(*file, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace CV
