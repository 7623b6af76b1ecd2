#pragma once
// Whole-file reads and crash-safe writes (temporary file in the same folder, then rename).
#include <filesystem>
#include <string>
#include <string_view>

namespace cvchunk {

// Throws std::runtime_error naming the file.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool ownerOnly = false);

}  // namespace cvchunk
