/*
 * Joins and compares paths as text, without resolving them on disk. The GetPersistentDataPath
 * overloads put their parts under the persistent folder unchecked, while SafeJoin vets each part
 * before appending it to a base.
 */
#include "framework/utility/PathUtility.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"

namespace CV {

namespace fs = std::filesystem;

fs::path PathUtility::GetPersistentDataPath(std::string_view path) { return engine::Application::persistentDataPath() / path; }

fs::path PathUtility::GetPersistentDataPath(std::string_view a, std::string_view b) { return GetPersistentDataPath({a, b}); }

fs::path PathUtility::GetPersistentDataPath(std::string_view a, std::string_view b, std::string_view c) {
    return GetPersistentDataPath({a, b, c});
}

fs::path PathUtility::GetPersistentDataPath(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    return GetPersistentDataPath({a, b, c, d});
}

fs::path PathUtility::GetPersistentDataPath(std::initializer_list<std::string_view> parts) {
    fs::path joined;
    for (std::string_view p : parts) joined /= p;
    return engine::Application::persistentDataPath() / joined;
}

namespace {
std::string Canonical(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\\', '/');
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace

bool PathUtility::IsChildOf(std::string_view path, std::string_view parent) {
    std::string p = Canonical(path);
    std::string q = Canonical(parent);
    // Tested before equality, so an empty parent contains nothing, not even an empty path.
    if (q.empty()) return false;
    if (p == q) return true;
    // The root keeps its slash in Canonical, so the general test would fail: for "/data" it would
    // look for a slash at index 1 and find 'd'.
    if (q == "/") return p.size() > 1 && p.front() == '/';
    // The slash after the prefix keeps siblings apart: "/data/ab" starts with "/data/a", but index
    // 7 holds 'b'. The size test comes first to keep that index in range.
    return p.size() > q.size() && p.compare(0, q.size(), q) == 0 && p[q.size()] == '/';
}

std::optional<fs::path> PathUtility::SafeJoin(const fs::path& base, std::initializer_list<std::string_view> parts) {
    fs::path out = base;
    for (std::string_view part : parts) {
        if (part.empty() || part.find('\0') != std::string_view::npos) return std::nullopt;
        fs::path p(part);
        // Appending a rooted part with /= could discard the base, so it is refused before the
        // join.
        if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
        for (const auto& component : p)
            if (component == "..") return std::nullopt;
        // Where a backslash is no separator, "..\x" is a single component that the loop above lets
        // through; this line refuses it.
        if (part.find('\\') != std::string_view::npos) return std::nullopt;
        out /= p;
    }
    return out;
}

bool PathUtility::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; without it the view would end after
    // the two slashes.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace CV
