/*
 * Packs named byte blobs into one contiguous payload and serialises them as magic, manifest
 * length, JSON manifest and payload. Adding an asset appends its bytes and records where they
 * start, so offsets count from the start of the payload, not of the file. Number settings go to
 * the entry added last and must therefore follow its Add call. Build derives the complete file
 * from this state without changing it, and WriteFile passes that result on to be written.
 */
#include "engine/content/BundleWriter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Bundle.h"
#include "engine/content/BundleFileIo.h"
#include "engine/content/BundleFormat.h"
#include "engine/core/Format.h"

namespace engine::content {

bool BundleWriter::Add(std::string name, std::string type, std::span<const std::byte> bytes, std::string& error) {
    if (name.empty()) {
        error = Format("bundle '{0}': an asset has no name", m_Name);
        return false;
    }
    if (!IsKnownBundleAssetType(type)) {
        error = Format("bundle '{0}': asset '{1}' has an unknown type '{2}'", m_Name, name, type);
        return false;
    }
    if (std::any_of(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.name == name; })) {
        error = Format("bundle '{0}': asset name '{1}' appears twice", m_Name, name);
        return false;
    }
    // The offset is the payload size before the bytes go in, so the entry must be recorded first.
    // After a 10-byte asset, a 4-byte one gets offset 10 and size 4.
    m_Entries.push_back({std::move(name), std::move(type), m_Payload.size(), bytes.size(), {}});
    m_Payload.insert(m_Payload.end(), bytes.begin(), bytes.end());
    return true;
}

bool BundleWriter::Add(std::string name, std::string type, std::string_view text, std::string& error) {
    return Add(std::move(name), std::move(type), {reinterpret_cast<const std::byte*>(text.data()), text.size()}, error);
}

bool BundleWriter::SetNumbers(const std::string& key, std::vector<double> values, std::string& error) {
    if (m_Entries.empty() || !IsBundleAssetNumberField(key)) {
        error = Format("bundle '{0}': '{1}' is not an entry setting", m_Name, key);
        return false;
    }
    auto& numbers = m_Entries.back().numbers;
    // Setting a key again replaces its earlier values, so the manifest entry never gets the same
    // key twice.
    std::erase_if(numbers, [&](const auto& n) { return n.first == key; });
    numbers.emplace_back(key, std::move(values));
    return true;
}

bool BundleWriter::Build(std::vector<std::byte>& out, std::string& error) const {
    nlohmann::ordered_json manifest;
    manifest["bundleName"] = m_Name;
    auto& assets = manifest["assets"] = nlohmann::ordered_json::array();
    for (const auto& e : m_Entries) {
        // The ordered JSON type keeps fields in this order, the written form that the manifest
        // reader's quick pass relies on.
        nlohmann::ordered_json entry = {{"name", e.name}, {"type", e.type}, {"offset", e.offset}, {"size", e.size}};
        for (const auto& [key, values] : e.numbers) {
            // A single value becomes a bare number, so {100} is written as 100.0 and not [100.0].
            // Other settings stay arrays even with one value.
            if (key == "pixelsPerUnit" && values.size() == 1)
                entry[key] = values[0];
            else
                entry[key] = values;
        }
        assets.push_back(std::move(entry));
    }
    std::string json;
    // dump() throws on text that is not UTF-8. This and the size check come before out is touched,
    // so a failed build leaves the caller's buffer as it was.
    try {
        json = manifest.dump();
    } catch (const nlohmann::json::exception& e) {
        error = Format("bundle '{0}': manifest cannot be written: {1}", m_Name, e.what());
        return false;
    }
    if (json.size() > kMaxBundleManifestBytes) {
        error = Format("bundle '{0}': manifest of {1} bytes exceeds the limit of {2}", m_Name, json.size(), kMaxBundleManifestBytes);
        return false;
    }
    out.clear();
    out.reserve(kBundleHeaderSize + json.size() + m_Payload.size());
    for (char c : kBundleMagic) out.push_back(static_cast<std::byte>(c));
    auto length = static_cast<std::uint32_t>(json.size());
    // Lowest byte first, whatever the machine's byte order: a length of 300 (0x12C) becomes 2C 01
    // 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::byte>((length >> shift) & 0xFFu));
    for (char c : json) out.push_back(static_cast<std::byte>(c));
    out.insert(out.end(), m_Payload.begin(), m_Payload.end());
    return true;
}

bool BundleWriter::WriteFile(const std::filesystem::path& path, std::string& error) const {
    std::vector<std::byte> bytes;
    if (!Build(bytes, error)) return false;
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace engine::content
