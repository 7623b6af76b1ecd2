#pragma once
// Builds a bundle file: assets are laid out in the order they were added.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::content {

class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName) : m_Name(std::move(bundleName)) {}

    // False with error for an empty or repeated name or an unknown type.
    bool Add(std::string name, std::string type, std::span<const std::byte> bytes, std::string& error);
    bool Add(std::string name, std::string type, std::string_view text, std::string& error);

    // Entry settings of the asset added last ("rect", "pivot", "border", "pixelsPerUnit");
    // false with error for another key or no asset.
    bool SetNumbers(const std::string& key, std::vector<double> values, std::string& error);

    std::size_t assetCount() const { return m_Entries.size(); }

    // False with error when the manifest would pass the length limit or holds text that is
    // not UTF-8.
    bool Build(std::vector<std::byte>& out, std::string& error) const;
    // Written to a temporary file and renamed over path.
    bool WriteFile(const std::filesystem::path& path, std::string& error) const;

private:
    struct Entry {
        std::string name;
        std::string type;
        std::size_t offset;
        std::size_t size;
        std::vector<std::pair<std::string, std::vector<double>>> numbers;
    };
    std::string m_Name;
    std::vector<Entry> m_Entries;
    std::vector<std::byte> m_Payload;
};

}  // namespace engine::content
