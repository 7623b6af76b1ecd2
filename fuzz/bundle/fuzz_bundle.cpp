// A bundle file: header, manifest and payload, then every asset read as its type says.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Bundle.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data), reinterpret_cast<const std::byte*>(data) + size);
    std::string error;
    auto bundle = engine::content::Bundle::FromMemory(std::move(bytes), "fuzz.bundle", error);
    if (!bundle) return 0;
    bundle->ManifestJson();
    for (const auto& asset : bundle->assets()) {
        std::string assetError;
        engine::content::ReadAsset(asset.name, asset.type, bundle->View(asset), assetError);
    }
    return 0;
}
