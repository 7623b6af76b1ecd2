/*
 * Reads, writes and clears the version fields around the base catalog's own data. Each override
 * also calls its base version, so both parts stay in step.
 */
#include "startup/content/VersionedContentCatalogData.h"

namespace Corvane::Addressable {

void VersionedContentCatalogData::Read(const nlohmann::json& json) {
    ContentCatalogData::Read(json);
    // A missing key or a value of another type gives an empty string rather than an exception.
    auto text = [&](const char* key) {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    m_PlayerVersion = text("m_PlayerVersion");
    m_ResVersion = text("m_ResVersion");
    auto remote = json.find("m_UseRemoteAsset");
    // Only a JSON true switches this on; 1 or "true" leaves it false.
    m_UseRemoteAsset = remote != json.end() && remote->is_boolean() && remote->get<bool>();
}

void VersionedContentCatalogData::Write(nlohmann::ordered_json& json) const {
    // ordered_json keeps insertion order, so these keys come before those the base class adds.
    json["m_LocatorId"] = m_LocatorId;
    json["m_PlayerVersion"] = m_PlayerVersion;
    json["m_ResVersion"] = m_ResVersion;
    json["m_UseRemoteAsset"] = m_UseRemoteAsset;
    ContentCatalogData::Write(json);
}

void VersionedContentCatalogData::CleanData() {
    m_PlayerVersion.clear();
    m_ResVersion.clear();
    m_UseRemoteAsset = false;
    ContentCatalogData::CleanData();
}

std::shared_ptr<VersionedContentCatalogData> VersionedContentCatalogData::FromJson(const nlohmann::json& json) {
    auto data = std::make_shared<VersionedContentCatalogData>();
    data->Read(json);
    return data;
}

}  // namespace Corvane::Addressable
