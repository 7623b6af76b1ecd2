/*
 * Reads the process's proportional set size from a summary file whose path can be replaced at run
 * time. A reading copies the path under a lock, loads a bounded prefix of the file, finds the Pss
 * line and parses it strictly. Failures come back as an empty optional rather than as zero.
 */
#include "engine/device/ProcessMemory.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace engine::device {

namespace {

constexpr const char* kDefaultPath = "/proc/self/smaps_rollup";
// The summary is a few dozen short lines; only this much of the file is read.
constexpr std::size_t kMaxBytes = 64 * 1024;

std::mutex& PathLock() {
    static std::mutex s_Lock;
    return s_Lock;
}
std::filesystem::path& Path() {
    static std::filesystem::path s_Path = kDefaultPath;
    return s_Path;
}

// "Pss:   20480 kB" -> 20480.
std::optional<std::int64_t> ParsePss(std::string_view line) {
    constexpr std::string_view kKey = "Pss:";
    if (line.substr(0, kKey.size()) != kKey) return std::nullopt;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end == line.data() || value < 0) return std::nullopt;
    std::string_view rest(end, static_cast<std::size_t>(line.data() + line.size() - end));
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.remove_suffix(1);
    // The unit must be exactly kB, so "Pss: 20480 MB" or a bare number gives no value instead of a
    // wrongly scaled one.
    if (rest != "kB") return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> ProcessMemory::TotalPssKiB() {
    std::ifstream in(SummaryPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The colon keeps longer names such as "Pss_Anon:" from matching. The first match decides:
        // if it is malformed, later lines are not tried.
        if (line.substr(0, 4) == "Pss:") return ParsePss(line);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

void ProcessMemory::SetSummaryPath(std::filesystem::path path) {
    std::lock_guard lock(PathLock());
    Path() = path.empty() ? std::filesystem::path(kDefaultPath) : std::move(path);
}

// Returns a copy, so the lock is not held during the file read and a concurrent SetSummaryPath
// cannot change the path in use.
std::filesystem::path ProcessMemory::SummaryPath() {
    std::lock_guard lock(PathLock());
    return Path();
}

}  // namespace engine::device
