#pragma once
// A loaded bundle: the file's bytes held once, its manifest checked, each asset a view
// into those bytes (or a copy on demand). Immutable after loading, so it may be shared
// between threads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/BundleFileIo.h"
#include "engine/content/BundleFormat.h"

namespace engine::content {

struct BundleAsset {
    BundleAsset() = default;
    // Built in place by the manifest reader: no temporary strings to move.
    BundleAsset(std::string_view name, std::string_view type, std::uint64_t offset, std::uint64_t size)
        : name(name), type(type), offset(offset), size(size) {}

    std::string name;
    std::string type;
    std::uint64_t offset = 0;  // from the start of the payload
    std::uint64_t size = 0;
    // Optional settings of the entry given as a number or a list of numbers ("rect",
    // "pivot", "border", "pixelsPerUnit"); a list holding anything else is kept empty, so
    // the entry's reader refuses it.
    std::vector<std::pair<std::string, std::vector<double>>> numbers;
    const std::vector<double>* Numbers(std::string_view key) const {
        for (const auto& [k, v] : numbers)
            if (k == key) return &v;
        return nullptr;
    }
};

// The entry settings a bundle manifest carries through.
bool IsBundleAssetNumberField(std::string_view key);

class Bundle {
public:
    // A file that fails any check gives null and an error naming the file. These forms do
    // not log; the forms without error log it at error level.
    static std::shared_ptr<const Bundle> Open(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<const Bundle> Open(const std::filesystem::path& path);
    // source names the bytes in errors (a URL, a path).
    static std::shared_ptr<const Bundle> FromMemory(std::vector<std::byte> bytes, std::string source, std::string& error);
    static std::shared_ptr<const Bundle> FromMemory(std::vector<std::byte> bytes, std::string source);

    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& name() const { return m_Name; }
    const std::string& source() const { return m_Source; }
    const std::vector<BundleAsset>& assets() const { return m_Assets; }
    std::size_t fileSize() const { return m_Bytes.size(); }
    // The whole file, as read.
    std::span<const std::byte> bytes() const { return m_Bytes; }
    // CRC-32 of the whole file, computed on first use.
    std::uint32_t crc() const;

    const BundleAsset* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Views live as long as the bundle; an unknown name gives an empty view.
    std::span<const std::byte> View(const BundleAsset& asset) const {
        return m_Bytes.subspan(m_PayloadOffset + static_cast<std::size_t>(asset.offset), static_cast<std::size_t>(asset.size));
    }
    std::span<const std::byte> View(std::string_view name) const;
    std::string_view Text(std::string_view name) const;
    std::vector<std::byte> Copy(std::string_view name) const;

    // The manifest as the reader understood it, as JSON text.
    std::string ManifestJson(int indent = -1) const;

private:
    Bundle() = default;
    static std::shared_ptr<const Bundle> Parse(std::shared_ptr<Bundle> bundle, std::string& error);
    bool ReadManifest(std::string_view json, std::uint64_t payloadSize, std::string& reason);

    std::string m_Source;
    std::string m_Name;
    BundleFileBytes m_File;           // set when read from a file
    std::vector<std::byte> m_Memory;  // set when given bytes
    std::span<const std::byte> m_Bytes;
    std::size_t m_PayloadOffset = 0;
    std::vector<BundleAsset> m_Assets;
    // Assets by name, open addressing: one block however many assets. A power of two in
    // size, at most half full; asset 0 marks an empty slot, others are index + 1.
    struct IndexSlot {
        std::uint32_t hash = 0;
        std::uint32_t asset = 0;
    };
    std::vector<IndexSlot> m_Index;
    mutable std::once_flag m_CrcOnce;
    mutable std::uint32_t m_Crc = 0;
};

}  // namespace engine::content
