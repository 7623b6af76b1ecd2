#pragma once
// A reference to an asset by its runtime key (an address), optionally to one sub-object of
// it; in templates {"m_RuntimeKey": "icons", "m_SubObjectName": "sword"}. Equal by value.
#include <string>

#include <nlohmann/json.hpp>

namespace engine::content {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey, std::string subObjectName = {})
        : m_RuntimeKey(std::move(runtimeKey)), m_SubObjectName(std::move(subObjectName)) {}

    const std::string& RuntimeKey() const { return m_RuntimeKey; }
    bool RuntimeKeyIsValid() const { return !m_RuntimeKey.empty(); }
    const std::string& SubObjectName() const { return m_SubObjectName; }
    void SetSubObjectName(std::string name) { m_SubObjectName = std::move(name); }
    // The key the content system loads: "key" or "key[sub]".
    std::string LoadKey() const { return m_SubObjectName.empty() ? m_RuntimeKey : m_RuntimeKey + "[" + m_SubObjectName + "]"; }

    bool operator==(const AssetReference& other) const = default;

    // Reads the stored form; a value that is not an object or holds wrong field types
    // answers false and leaves out unchanged.
    static bool Read(const nlohmann::json& value, AssetReference& out);
    nlohmann::json ToJson() const;

private:
    std::string m_RuntimeKey;
    std::string m_SubObjectName;
};

}  // namespace engine::content
