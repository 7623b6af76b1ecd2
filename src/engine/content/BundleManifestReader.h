#pragma once
// Reads a bundle manifest straight into asset records (no JSON tree in between) and checks
// every field and bound on the way. Unknown fields are skipped, so newer files with extra
// optional fields still read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Bundle.h"

namespace engine::content {

struct BundleManifest {
    std::string bundleName;
    std::vector<BundleAsset> assets;
};

// False with reason when the text is not a well-formed manifest for a payload of payloadSize bytes.
// Manifests as bundles are written (see BundleWriter) are read in one quick pass; any other
// goes through ReadAnyBundleManifest, which gives the same result for those.
bool ReadBundleManifest(std::string_view json, std::uint64_t payloadSize, BundleManifest& out, std::string& reason);
bool ReadAnyBundleManifest(std::string_view json, std::uint64_t payloadSize, BundleManifest& out, std::string& reason);

}  // namespace engine::content
