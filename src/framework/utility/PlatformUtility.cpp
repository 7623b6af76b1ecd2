#include "framework/utility/PlatformUtility.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "engine/assets/AtomicFile.h"
#include "engine/core/Debug.h"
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
        default: return "Unknown";
    }
}

namespace {
std::mutex s_IdLock;
std::string s_Id;

bool LooksLikeUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::string NewUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(byte(rd));
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}
}  // namespace

std::filesystem::path SystemIdentifier::StorePath() {
    const auto& prefs = engine::Application::prefsPath();
    return prefs.empty() ? PathUtility::GetPersistentDataPath(kFileName) : prefs.parent_path() / kFileName;
}

namespace {
std::string ReadId(const std::filesystem::path& file) {
    std::string text;
    if (!engine::ReadFile(file, text)) return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return LooksLikeUuid(text) ? text : std::string();
}
}  // namespace

std::string SystemIdentifier::deviceUniqueIdentifier() {
    std::lock_guard lock(s_IdLock);
    if (!s_Id.empty()) return s_Id;
    const auto file = StorePath();
    s_Id = ReadId(file);
    if (!s_Id.empty()) return s_Id;
    const auto old = PathUtility::GetPersistentDataPath(kFileName);
    s_Id = old != file ? ReadId(old) : std::string();
    const bool carried = !s_Id.empty();
    if (!carried) s_Id = NewUuid();
    std::string error;
    if (!engine::WriteFileAtomically(file, s_Id, &error)) {
        engine::Debug::LogFormat(engine::LogType::Warning, "cannot keep the device id in {0}: {1}", file.string(), error);
    } else if (carried) {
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
