#pragma once
// Whole-file reads and crash-safe writes (a temporary file beside the target, flushed,
// then renamed over it) for bundles and the files that describe them.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine::content {

struct BundleFileBytes {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    std::span<const std::byte> span() const { return {data.get(), size}; }
};

// False with error (naming the file) when it cannot be read.
bool ReadBundleFileBytes(const std::filesystem::path& path, BundleFileBytes& out, std::string& error);

// False with error when the file cannot be written; the target is then unchanged.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes, std::string& error);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

}  // namespace engine::content
