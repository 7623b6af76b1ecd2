/*
 * Extends the content catalog with a player version, a resource version and a remote-asset flag,
 * carried through the same Read, Write and CleanData calls as the base data. FromJson builds a
 * catalog by running Read on a new object.
 */
#pragma once
// The content catalog with the three fields a versioned build adds.
#include <memory>
#include <string>

#include "engine/content/ContentCatalogData.h"

namespace Corvane::Addressable {

class VersionedContentCatalogData : public engine::content::ContentCatalogData {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.VersionedContentCatalogData";
    const char* TypeName() const override { return kTypeName; }

    std::string m_PlayerVersion;
    std::string m_ResVersion;
    // False until Read finds a JSON true, and false again after CleanData.
    bool m_UseRemoteAsset = false;

    const std::string& PlayerVersion() const { return m_PlayerVersion; }
    const std::string& ResVersion() const { return m_ResVersion; }
    bool UseRemoteAsset() const { return m_UseRemoteAsset; }

    void Read(const nlohmann::json& json) override;
    void Write(nlohmann::ordered_json& json) const override;
    void CleanData() override;

    static std::shared_ptr<VersionedContentCatalogData> FromJson(const nlohmann::json& json);
};

}  // namespace Corvane::Addressable
