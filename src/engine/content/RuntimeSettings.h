#pragma once
// content/settings.json as cvpack writes it: the catalog locations (each with its remote-hash
// and cache-hash dependencies), the catalog flags and the instance provider.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ResourceLocation.h"

namespace engine::content {

struct RuntimeSettings {
    struct Dependency {
        std::string internalId;
        std::string provider;
    };
    struct Catalog {
        std::string key;
        std::string internalId;
        std::string provider;
        std::vector<Dependency> dependencies;
    };
    std::vector<Catalog> catalogs;
    bool disableCatalogUpdateOnStart = false;
    bool isLocalCatalogInBundle = false;
    std::string instanceProviderType;
    std::string instanceProviderData;

    static constexpr const char* kFileName = "settings.json";
    // False with error for a missing or malformed file.
    static bool Load(const std::filesystem::path& file, RuntimeSettings& out, std::string& error);
    static bool Parse(std::string_view text, RuntimeSettings& out, std::string& error);

    // Catalog locations (type "catalog"), dependencies as text locations, paths expanded.
    std::vector<ResourceLocationPtr> CatalogLocations() const;
    static ResourceLocationPtr MakeCatalogLocation(const Catalog& catalog);
};

}  // namespace engine::content
