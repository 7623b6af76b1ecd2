#pragma once
// Where a resource is and how to load it: its key, the id its provider loads (a path, a URL,
// an asset name), the provider's id, the locations that must load first, and options.
#include <memory>
#include <string>
#include <vector>

namespace engine::content {

// Options a location carries for its provider (bundle request options and the like).
class LocationData {
public:
    virtual ~LocationData() = default;
};

class IResourceLocation;
using ResourceLocationPtr = std::shared_ptr<const IResourceLocation>;

class IResourceLocation {
public:
    virtual ~IResourceLocation() = default;
    virtual const std::string& PrimaryKey() const = 0;
    virtual const std::string& InternalId() const = 0;
    virtual const std::string& ProviderId() const = 0;
    virtual const std::vector<ResourceLocationPtr>& Dependencies() const = 0;
    bool HasDependencies() const { return !Dependencies().empty(); }
    virtual const std::shared_ptr<const LocationData>& Data() const = 0;
    // The asset kind ("text", "template", "bundle", "catalog"); empty for any.
    virtual const std::string& ResourceType() const = 0;
    // Identity of the location for sharing loads: provider, id and type.
    std::string CacheKey() const { return ProviderId() + "|" + InternalId() + "|" + ResourceType(); }

    template <typename T>
    std::shared_ptr<const T> DataAs() const {
        return std::dynamic_pointer_cast<const T>(Data());
    }
};

class ResourceLocationBase : public IResourceLocation {
public:
    ResourceLocationBase(std::string primaryKey, std::string internalId, std::string providerId, std::string resourceType,
                         std::vector<ResourceLocationPtr> dependencies = {}, std::shared_ptr<const LocationData> data = nullptr)
        : m_PrimaryKey(std::move(primaryKey)), m_InternalId(std::move(internalId)), m_ProviderId(std::move(providerId)),
          m_ResourceType(std::move(resourceType)), m_Dependencies(std::move(dependencies)), m_Data(std::move(data)) {}

    const std::string& PrimaryKey() const override { return m_PrimaryKey; }
    const std::string& InternalId() const override { return m_InternalId; }
    const std::string& ProviderId() const override { return m_ProviderId; }
    const std::vector<ResourceLocationPtr>& Dependencies() const override { return m_Dependencies; }
    const std::shared_ptr<const LocationData>& Data() const override { return m_Data; }
    const std::string& ResourceType() const override { return m_ResourceType; }

    void SetDependencies(std::vector<ResourceLocationPtr> dependencies) { m_Dependencies = std::move(dependencies); }
    void SetData(std::shared_ptr<const LocationData> data) { m_Data = std::move(data); }

private:
    std::string m_PrimaryKey;
    std::string m_InternalId;
    std::string m_ProviderId;
    std::string m_ResourceType;
    std::vector<ResourceLocationPtr> m_Dependencies;
    std::shared_ptr<const LocationData> m_Data;
};

}  // namespace engine::content
