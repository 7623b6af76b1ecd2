#pragma once
// Finds locations by key (an address or a label), optionally of one asset kind.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ResourceLocation.h"

namespace engine::content {

class IResourceLocator {
public:
    virtual ~IResourceLocator() = default;
    virtual const std::string& LocatorId() const = 0;
    // Appends matches; true when any was found. An empty type matches every kind.
    virtual bool Locate(const std::string& key, const std::string& type, std::vector<ResourceLocationPtr>& out) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

// A locator over a map from key to locations (built from a catalog).
class ResourceLocationMap final : public IResourceLocator {
public:
    explicit ResourceLocationMap(std::string id, std::size_t capacity = 0) : m_Id(std::move(id)) { m_Map.reserve(capacity); }

    const std::string& LocatorId() const override { return m_Id; }
    bool Locate(const std::string& key, const std::string& type, std::vector<ResourceLocationPtr>& out) const override;
    std::vector<std::string> Keys() const override;

    void Add(const std::string& key, ResourceLocationPtr location) { m_Map[key].push_back(std::move(location)); }
    std::size_t KeyCount() const { return m_Map.size(); }

private:
    std::string m_Id;
    std::unordered_map<std::string, std::vector<ResourceLocationPtr>> m_Map;
};

}  // namespace engine::content
