/*
 * Looks up locations by key in an unordered map, so Keys returns them in no particular order.
 */
#include "engine/content/ResourceLocator.h"

namespace engine::content {

bool ResourceLocationMap::Locate(const std::string& key, const std::string& type, std::vector<ResourceLocationPtr>& out) const {
    auto it = m_Map.find(key);
    if (it == m_Map.end()) return false;
    // A known key whose locations are all of another type still gives false, and out keeps
    // whatever it held before.
    bool found = false;
    for (const auto& location : it->second) {
        if (!type.empty() && location->ResourceType() != type) continue;
        out.push_back(location);
        found = true;
    }
    return found;
}

std::vector<std::string> ResourceLocationMap::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_Map.size());
    for (const auto& entry : m_Map) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine::content
