#pragma once
// The content catalog (catalog.json): the locator id, the bundles with their ids, providers,
// dependencies and options, and the assets with their keys (address first), labels, type,
// bundle and provider. CreateLocator turns it into a ResourceLocationMap.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentObject.h"
#include "engine/content/ResourceLocation.h"
#include "engine/content/ResourceLocator.h"

namespace engine::content {

class ContentCatalogData : public ContentObject {
public:
    static constexpr const char* kTypeName = "engine.content.ContentCatalogData";
    const char* TypeName() const override { return kTypeName; }

    struct BundleEntry {
        std::string key;
        std::string internalId;
        std::string provider;
        std::vector<std::string> dependencies;
        nlohmann::json options;
    };
    struct AssetEntry {
        std::vector<std::string> keys;
        std::vector<std::string> labels;
        std::string type;
        std::string bundle;
        std::string provider;
        nlohmann::json options;
    };

    std::string m_LocatorId;
    std::vector<BundleEntry> bundles;
    std::vector<AssetEntry> assets;

    // Set by the loading provider: the catalog's location and the hash it was loaded for.
    ResourceLocationPtr location;
    std::string localHash;

    // Throws std::runtime_error naming the fault for a malformed catalog.
    virtual void Read(const nlohmann::json& json);
    virtual void Write(nlohmann::ordered_json& json) const;
    nlohmann::ordered_json ToJson() const;
    virtual void CleanData();

    std::shared_ptr<ResourceLocationMap> CreateLocator() const;

    static std::shared_ptr<ContentCatalogData> FromJson(const nlohmann::json& json);
    static std::shared_ptr<ContentCatalogData> Parse(std::string_view text, std::string& error);

    // Options of the locations a provider serves are read by the reader registered for its id
    // (bundle options by default for bundles).
    using OptionsReader = std::function<std::shared_ptr<const LocationData>(const nlohmann::json&)>;
    static void RegisterOptionsReader(const std::string& providerId, OptionsReader reader);
    static std::shared_ptr<const LocationData> ReadOptions(const std::string& providerId, const nlohmann::json& options,
                                                            bool isBundle);
};

}  // namespace engine::content
