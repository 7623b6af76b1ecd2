#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes to a temporary file beside the target, flushes it, then renames it into place,
// so a crash leaves either the old file or the new one. Creates missing folders.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::filesystem::path& file, std::string& out);

}  // namespace engine
