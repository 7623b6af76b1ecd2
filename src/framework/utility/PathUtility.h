#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace CV {

class PathUtility {
public:
    // The persistent data folder joined with the parts; an absolute part discards what comes before it.
    static std::filesystem::path GetPersistentDataPath(std::string_view path);
    static std::filesystem::path GetPersistentDataPath(std::string_view a, std::string_view b);
    static std::filesystem::path GetPersistentDataPath(std::string_view a, std::string_view b, std::string_view c);
    static std::filesystem::path GetPersistentDataPath(std::string_view a, std::string_view b, std::string_view c,
                                                       std::string_view d);
    static std::filesystem::path GetPersistentDataPath(std::initializer_list<std::string_view> parts);

    // True when `path` is `parent` or lies below it, comparing whole components without
    // regard to case; backslashes count as slashes.
    static bool IsChildOf(std::string_view path, std::string_view parent);

    // Joins names that come from outside: refuses (nullopt) an absolute part, "..", an
    // empty part or a NUL byte, so the result always stays inside `base`.
    static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base,
                                                         std::initializer_list<std::string_view> parts);
    // A plain file name: not empty, not "." or "..", no separator, no NUL.
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace CV
