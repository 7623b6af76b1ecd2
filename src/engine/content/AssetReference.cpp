/*
 * Converts an asset reference to and from JSON, checking the stored fields' types on the way in.
 */
#include "engine/content/AssetReference.h"

namespace engine::content {

bool AssetReference::Read(const nlohmann::json& value, AssetReference& out) {
    if (!value.is_object()) return false;
    AssetReference read;
    // A missing key is accepted and stays empty, so success does not imply RuntimeKeyIsValid; a
    // null key is refused, while a null sub-object name counts as none.
    if (auto it = value.find("m_RuntimeKey"); it != value.end()) {
        if (!it->is_string()) return false;
        read.m_RuntimeKey = it->get<std::string>();
    }
    if (auto it = value.find("m_SubObjectName"); it != value.end()) {
        if (!it->is_string() && !it->is_null()) return false;
        if (it->is_string()) read.m_SubObjectName = it->get<std::string>();
    }
    out = std::move(read);
    return true;
}

nlohmann::json AssetReference::ToJson() const { return {{"m_RuntimeKey", m_RuntimeKey}, {"m_SubObjectName", m_SubObjectName}}; }

}  // namespace engine::content
