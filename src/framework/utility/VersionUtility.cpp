#include "framework/utility/VersionUtility.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Debug.h"

namespace CV {

namespace {

// A remote part above the local one decides for an update, below it against; `skip` names a
// part index that never counts.
bool RemoteIsNewer(const std::vector<int>& remote, const std::vector<int>& local, std::size_t count,
                   std::size_t skip) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i == skip || remote[i] == local[i]) continue;
        return remote[i] > local[i];
    }
    return false;
}

}  // namespace

bool VersionUtility::IsValid(std::string_view version) {
    // A match spans four neighbouring runs of digits joined by single dots: count such runs.
    constexpr int kParts = 4;
    int chained = 0;
    std::size_t i = 0;
    while (i < version.size()) {
        if (version[i] < '0' || version[i] > '9') {
            chained = 0;
            ++i;
            continue;
        }
        while (i < version.size() && version[i] >= '0' && version[i] <= '9') ++i;
        if (++chained == kParts) return true;
        // Only one dot followed by a digit carries the chain on.
        if (i + 1 < version.size() && version[i] == '.' && version[i + 1] >= '0' && version[i + 1] <= '9') {
            ++i;
        } else {
            chained = 0;
        }
    }
    return false;
}

std::string VersionUtility::GetAppVersion(const std::string& version) {
    if (!IsValid(version)) return "";
    return version.substr(0, version.rfind('.'));
}

int VersionUtility::TryParse(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return 0;
    return value;
}

std::vector<int> VersionUtility::GenerateVersion(std::string_view version) {
    std::vector<int> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = version.find('.', start);
        parts.push_back(TryParse(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

int VersionUtility::CompareVersion(std::string_view oldVersion, std::string_view newVersion) {
    const std::vector<int> a = GenerateVersion(oldVersion);
    const std::vector<int> b = GenerateVersion(newVersion);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        int x = i < a.size() ? a[i] : 0;
        int y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? 1 : -1;
    }
    return 0;
}

bool VersionUtility::IsStrictVersion(std::string_view version) {
    std::size_t parts = 0;
    std::size_t digits = 0;
    for (char c : version) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > kMaxStrictPartDigits) return false;
        } else {
            return false;
        }
    }
    return digits > 0 && parts + 1 <= kMaxStrictParts;
}

bool VersionUtility::IsAppUpdate(std::string_view remote, std::string_view local) {
    bool update = false;
    if (!remote.empty() && remote != local) {
        auto r = GenerateVersion(remote);
        auto l = GenerateVersion(local);
        if (r.size() == l.size()) update = RemoteIsNewer(r, l, std::min<std::size_t>(2, r.size()), std::string_view::npos);
    }
    engine::Debug::LogFormat(engine::LogType::Log, "remote app version {0}, local app version {1}, needUpdate {2}", remote,
                             local, update);
    return update;
}

bool VersionUtility::IsResUpdate(std::string_view remote, std::string_view local) {
    bool update = false;
    if (!remote.empty()) {
        auto r = GenerateVersion(remote);
        auto l = GenerateVersion(local);
        if (r.size() == l.size()) update = RemoteIsNewer(r, l, r.size(), 2);
    }
    engine::Debug::LogFormat(engine::LogType::Log, "remote res version {0}, local res version {1}, needUpdate {2}", remote,
                             local, update);
    return update;
}

}  // namespace CV
