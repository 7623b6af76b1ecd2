// A bundle file: header, manifest and payload, then every asset read as its type says. The
// quick pass over plain manifests must agree with the full reader on every manifest.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Bundle.h"
#include "engine/content/BundleManifestReader.h"
#include "support/FuzzSupport.h"

namespace {

// Checks that two manifest readers give the same verdict, then opens the same input as a bundle
// and reads its assets. CheckManifestReaders cuts the JSON out of the raw bytes itself, so both
// readers are compared even on input the bundle loader refuses. Same compares their results field
// by field, asset order included.
bool Same(const engine::content::BundleManifest& a, const engine::content::BundleManifest& b) {
    if (a.bundleName != b.bundleName || a.assets.size() != b.assets.size()) return false;
    for (std::size_t i = 0; i < a.assets.size(); ++i) {
        const auto& x = a.assets[i];
        const auto& y = b.assets[i];
        if (x.name != y.name || x.type != y.type || x.offset != y.offset || x.size != y.size || x.numbers != y.numbers) return false;
    }
    return true;
}

void CheckManifestReaders(const std::uint8_t* data, std::size_t size) {
    using namespace engine::content;
    // The size test comes first so that memcmp and the length bytes below stay inside the input.
    if (size < kBundleHeaderSize || std::memcmp(data, kBundleMagic.data(), kBundleMagic.size()) != 0) return;
    std::uint32_t length = 0;
    // The length is little-endian: bytes 10 01 00 00 in hex give 16 + 256 = 272.
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(data[kBundleMagic.size() + i]) << (8 * i);
    // Subtracting the header from size cannot wrap after the check above, and passing this test
    // keeps the payload size below from wrapping too.
    if (length > size - kBundleHeaderSize) return;
    auto json = fuzz::Text(data + kBundleHeaderSize, length);
    std::uint64_t payload = size - kBundleHeaderSize - length;
    BundleManifest quick, full;
    std::string quickReason, fullReason;
    bool quickOk = ReadBundleManifest(json, payload, quick, quickReason);
    bool fullOk = ReadAnyBundleManifest(json, payload, full, fullReason);
    // The reason texts must match as well as the verdicts. Contents are compared only when both
    // readers succeed.
    if (quickOk != fullOk || quickReason != fullReason || (quickOk && !Same(quick, full))) {
        fuzz::Broken("the quick manifest pass and the full reader disagree");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    CheckManifestReaders(data, size);
    std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    std::string error;
    auto bundle = engine::content::Bundle::FromMemory(std::move(bytes), "fuzz.bundle", error);
    if (!bundle) return 0;
    bundle->ManifestJson();
    for (const auto& asset : bundle->assets()) {
        // A refused asset is acceptable, so its error is dropped and the loop goes on to the next
        // one.
        std::string assetError;
        engine::content::ReadAsset(asset.name, asset.type, bundle->View(asset), assetError);
    }
    return 0;
}
