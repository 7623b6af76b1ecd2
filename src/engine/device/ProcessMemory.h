#pragma once
// What the process holds in memory, as the kernel accounts it.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine::device {

class ProcessMemory {
public:
    // The proportional set size in KiB: the "Pss:" line of the summary file. None when the
    // file cannot be read or holds no well-formed line.
    static std::optional<std::int64_t> TotalPssKiB();
    // The summary file read (tests point it at a fixture); empty restores the default.
    static void SetSummaryPath(std::filesystem::path path);
    static std::filesystem::path SummaryPath();
};

}  // namespace engine::device
