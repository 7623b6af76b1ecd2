/*
 * Loads a bundle from a file or from memory, checks it and answers lookups by asset name. Both
 * ways in fill the byte storage, point m_Bytes at it and go through Parse, which checks the header
 * before ReadManifest builds the name index. A bundle is handed out as const only after all of
 * that succeeds, so lookups need no lock; the lazily computed checksum has its own once flag.
 */
#include "engine/content/Bundle.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/content/BundleManifestReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine::content {

namespace {

// Built by shifts, so neither host byte order nor alignment matters: bytes 10 01 00 00 (hex) give
// 0x110, which is 272. The caller must have four readable bytes.
std::uint32_t ReadU32LittleEndian(const std::byte* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The copy allows an unaligned p, and eight bytes must be readable there. The value follows host
// byte order, so hashes built from it suit the in-memory index and should not be stored.
std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Asset names are short: a word at a time, the last word overlapping the one before, all in
// line. Both the slot (low bits) and the tag (high bits) come out of the final mix.
[[gnu::always_inline]] inline std::uint64_t NameHash(std::string_view name) {
    const char* p = name.data();
    std::size_t n = name.size();
    // Seeding with the length keeps a short name apart from the same name followed by zero bytes,
    // which would pack into the same word below.
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n > 16) {
        // For 20 characters the loop mixes bytes 0-7 and 8-15 and leaves n at 4; the last word
        // then starts at 16 + 4 - 8 = 12 and covers 12-19. Stepping back is valid because more
        // than 16 characters came in.
        for (; n > 8; p += 8, n -= 8) mix(Word(p));
        mix(Word(p + n - 8));
    } else if (n >= 8) {
        // Most names: two words, no loop.
        mix(Word(p));
        // Ten characters give bytes 0-7 and 2-9; exactly eight give the same word twice.
        mix(Word(p + n - 8));
    } else {
        std::uint64_t w = 0;
        // Under eight bytes a whole-word read would run past the name, so the bytes are packed one
        // by one.
        for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        mix(w);
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::string Refusal(std::string_view source, std::string_view reason) {
    return Format("bundle '{0}' is refused: {1}", source, reason);
}

}  // namespace

std::shared_ptr<const Bundle> Bundle::Open(const std::filesystem::path& path, std::string& error) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Bundle> bundle(new Bundle());
    bundle->m_Source = path.string();
    std::string reason;
    if (!ReadBundleFileBytes(path, bundle->m_File, reason)) {
        error = Refusal(bundle->m_Source, reason);
        return nullptr;
    }
    bundle->m_Bytes = bundle->m_File.span();
    return Parse(std::move(bundle), error);
}

std::shared_ptr<const Bundle> Bundle::Open(const std::filesystem::path& path) {
    std::string error;
    auto bundle = Open(path, error);
    if (!bundle) Debug::LogError(error);
    return bundle;
}

std::shared_ptr<const Bundle> Bundle::FromMemory(std::vector<std::byte> bytes, std::string source, std::string& error) {
    std::shared_ptr<Bundle> bundle(new Bundle());
    bundle->m_Source = std::move(source);
    bundle->m_Memory = std::move(bytes);
    // Taken from the member once it owns the bytes, so the span stays valid as long as the bundle
    // does.
    bundle->m_Bytes = bundle->m_Memory;
    return Parse(std::move(bundle), error);
}

std::shared_ptr<const Bundle> Bundle::FromMemory(std::vector<std::byte> bytes, std::string source) {
    std::string error;
    auto bundle = FromMemory(std::move(bytes), std::move(source), error);
    if (!bundle) Debug::LogError(error);
    return bundle;
}

std::shared_ptr<const Bundle> Bundle::Parse(std::shared_ptr<Bundle> bundle, std::string& error) {
    auto bytes = bundle->m_Bytes;
    auto refuse = [&](std::string_view reason) {
        error = Refusal(bundle->m_Source, reason);
        return nullptr;
    };
    // This must come first: the magic and length reads below need a full header, and the later
    // subtraction of the header size would wrap on a shorter file.
    if (bytes.size() < kBundleHeaderSize) {
        return refuse(Format("truncated: {0} bytes, the header alone takes {1}", bytes.size(), kBundleHeaderSize));
    }
    if (std::memcmp(bytes.data(), kBundleMagic.data(), kBundleMagic.size()) != 0) return refuse("not a bundle (bad magic)");
    std::uint32_t manifestLength = ReadU32LittleEndian(bytes.data() + kBundleMagic.size());
    if (manifestLength > kMaxBundleManifestBytes) {
        return refuse(Format("manifest length {0} exceeds the limit of {1} bytes", manifestLength, kMaxBundleManifestBytes));
    }
    // With 100 bytes after the header, a manifest length of 100 passes and leaves an empty
    // payload, while 101 is refused.
    if (manifestLength > bytes.size() - kBundleHeaderSize) {
        return refuse(Format("truncated: manifest of {0} bytes runs past the end of the {1}-byte file", manifestLength, bytes.size()));
    }
    bundle->m_PayloadOffset = kBundleHeaderSize + manifestLength;
    std::string_view json(reinterpret_cast<const char*>(bytes.data() + kBundleHeaderSize), manifestLength);
    std::string reason;
    if (!bundle->ReadManifest(json, bytes.size() - bundle->m_PayloadOffset, reason)) return refuse(reason);
    return bundle;
}

bool Bundle::ReadManifest(std::string_view text, std::uint64_t payloadSize, std::string& reason) {
    BundleManifest manifest;
    // View slices the payload without a range check of its own, so each asset's offset and size
    // must fit payloadSize once this succeeds.
    if (!ReadBundleManifest(text, payloadSize, manifest, reason)) return false;
    m_Name = std::move(manifest.bundleName);
    m_Assets = std::move(manifest.assets);
    // Leaves the index empty, which Find tests for before it computes a mask.
    if (m_Assets.empty()) return true;
    // Five assets need at least 10 slots and get 16. The spare empty slots guarantee that each
    // probe ends.
    std::size_t slots = 2;
    while (slots < m_Assets.size() * 2) slots <<= 1;
    m_Index.assign(slots, {});
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < m_Assets.size(); ++i) {
        const std::string& name = m_Assets[i].name;
        std::uint64_t hash = NameHash(name);
        auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t at = hash & mask;
        // Collisions move to the next slot and wrap, so with 16 slots 15 is followed by 0. The tag
        // spares most string compares, but equal tags prove nothing and the names decide.
        for (; m_Index[at].asset != 0; at = (at + 1) & mask) {
            if (m_Index[at].hash == tag && m_Assets[m_Index[at].asset - 1].name == name) {
                reason = Format("asset name '{0}' appears twice", name);
                return false;
            }
        }
        // The manifest's 16 MiB bound keeps the count far below 2^32.
        m_Index[at] = {tag, static_cast<std::uint32_t>(i + 1)};
    }
    return true;
}

std::uint32_t Bundle::crc() const {
    // Const bundles may be shared between threads; call_once makes simultaneous first callers wait
    // for one computation.
    std::call_once(m_CrcOnce, [this] { m_Crc = BundleCrc32(m_Bytes); });
    return m_Crc;
}

const BundleAsset* Bundle::Find(std::string_view name) const {
    if (m_Index.empty()) return nullptr;
    const std::size_t mask = m_Index.size() - 1;
    std::uint64_t hash = NameHash(name);
    auto tag = static_cast<std::uint32_t>(hash >> 32);
    // Must probe exactly as ReadManifest inserts. Nothing is removed after loading, so an empty
    // slot proves the name absent. The returned pointer lives as long as the bundle.
    for (std::size_t at = hash & mask; m_Index[at].asset != 0; at = (at + 1) & mask) {
        const BundleAsset& asset = m_Assets[m_Index[at].asset - 1];
        if (m_Index[at].hash == tag && asset.name == name) return &asset;
    }
    return nullptr;
}

std::span<const std::byte> Bundle::View(std::string_view name) const {
    // An unknown name and a zero-length asset both come out empty here and in Text and Copy;
    // Contains tells them apart.
    const auto* asset = Find(name);
    return asset ? View(*asset) : std::span<const std::byte>{};
}

std::string_view Bundle::Text(std::string_view name) const {
    auto view = View(name);
    return {reinterpret_cast<const char*>(view.data()), view.size()};
}

std::vector<std::byte> Bundle::Copy(std::string_view name) const {
    auto view = View(name);
    return {view.begin(), view.end()};
}

bool IsBundleAssetNumberField(std::string_view key) {
    return key == "rect" || key == "pivot" || key == "border" || key == "pixelsPerUnit";
}

std::string Bundle::ManifestJson(int indent) const {
    nlohmann::ordered_json manifest;
    manifest["bundleName"] = m_Name;
    auto& assets = manifest["assets"] = nlohmann::ordered_json::array();
    for (const auto& a : m_Assets) {
        nlohmann::ordered_json entry = {{"name", a.name}, {"type", a.type}, {"offset", a.offset}, {"size", a.size}};
        for (const auto& [key, values] : a.numbers) {
            // A single pixelsPerUnit value is written as a bare number, 100 rather than [100].
            // Other settings stay lists, even with one value or none.
            if (key == "pixelsPerUnit" && values.size() == 1)
                entry[key] = values[0];
            else
                entry[key] = values;
        }
        assets.push_back(std::move(entry));
    }
    return manifest.dump(indent);
}

}  // namespace engine::content
