/*
 * Names the running platform and supplies a device id that lasts between runs. The id is looked up
 * in order: the cached string, the store file, the file in the persistent folder, and last a new
 * Guid. Whatever is found or made past the store file is written back to it.
 */
#include "framework/utility/PlatformUtility.h"

#include <cstdio>
#include <mutex>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Debug.h"
#include "framework/utility/Guid.h"
#include "framework/utility/PathUtility.h"

namespace CV {

std::string PlatformUtility::GetPlatformName() { return GetPlatformName(engine::Application::platform()); }

std::string PlatformUtility::GetPlatformName(engine::RuntimePlatform platform) {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::OSXPlayer: return "OSX";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::LinuxPlayer: return "Linux";
        case RuntimePlatform::WebGLPlayer: return "WebGL";
        default: return "Unknown";
    }
}

namespace {
// Guards s_Id and is held through the file work too, so two threads asking first cannot each
// create an id.
std::mutex s_IdLock;
std::string s_Id;

}  // namespace

std::filesystem::path SystemIdentifier::StorePath() {
    const auto& prefs = engine::Application::prefsPath();
    // With no preference path the store falls back to the persistent folder, which makes it the
    // same file as the old location.
    return prefs.empty() ? PathUtility::GetPersistentDataPath(kFileName) : prefs.parent_path() / kFileName;
}

namespace {
std::string ReadId(const std::filesystem::path& file) {
    std::string text;
    if (!engine::ReadFile(file, text)) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    auto id = Guid::Parse(text);
    // The text must be as long as the parsed id, so extra characters around it count as no id.
    return id && text.size() == id->size() ? text : std::string();
}
}  // namespace

std::string SystemIdentifier::deviceUniqueIdentifier() {
    std::lock_guard lock(s_IdLock);
    if (!s_Id.empty()) return s_Id;
    const auto file = StorePath();
    s_Id = ReadId(file);
    if (!s_Id.empty()) return s_Id;
    const auto old = PathUtility::GetPersistentDataPath(kFileName);
    // When both paths are equal the file has just been read without success, so it is not read
    // again.
    s_Id = old != file ? ReadId(old) : std::string();
    const bool carried = !s_Id.empty();
    if (!carried) s_Id = Guid::NewGuid();
    std::string error;
    // A failed write still returns and caches the id for this process. The old file is then kept,
    // because it is removed only after the new one is written.
    if (!engine::WriteFileAtomically(file, s_Id, &error)) {
        engine::Debug::LogFormat(engine::LogType::Warning, "cannot keep the device id in {0}: {1}", file.string(), error);
    } else if (carried) {
        // The error code overload keeps a failed removal from throwing; the leftover is ignored
        // later, as the store file is read first.
        std::error_code ec;
        std::filesystem::remove(old, ec);
    }
    return s_Id;
}

void SystemIdentifier::ResetCache() {
    std::lock_guard lock(s_IdLock);
    s_Id.clear();
}

}  // namespace CV
