/*
 * Gives localisation tests real string tables to load. A derived fixture passes its tables to
 * AddTables, which packs them into a bundle file under the content path and registers a catalog
 * for it, so lookups run through the content system. Content and localisation are static systems,
 * so both are shut down before and after each test.
 */
#pragma once
// A content system with one bundle of string tables, and a configured localisation system.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/localization/LocalizationSettings.h"
#include "support/TestPlayer.h"

namespace localization_testing {

using engine::localization::LocalizationSettings;

class LocalizationFixture : public ::testing::Test {
protected:
    // m_Player is a member and so already exists when this body runs. Derived constructors, which
    // add tables, run after it.
    LocalizationFixture() {
        engine::content::Content::Shutdown();
        LocalizationSettings::Shutdown();
    }
    ~LocalizationFixture() override {
        LocalizationSettings::Shutdown();
        engine::content::Content::Shutdown();
    }

    // Tables by address ("UI_en") as {"key": "text"} objects, in one bundle "strings".
    void AddTables(const nlohmann::json& tables) {
        engine::content::BundleWriter writer("strings");
        std::string error;
        auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Strings",
            "bundles": [{"key": "strings.bundle", "internalId": "{ContentPath}/strings.bundle",
                         "provider": "engine.content.AssetBundleProvider"}], "assets": []})");
        // The address is used twice, as the name inside the bundle and as the catalog key, and the
        // two must agree. {"UI_en": {"hello": "Hello"}} is stored under UI_en as {"entries":
        // {"hello": "Hello"}}.
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            nlohmann::json data = {{"entries", it.value()}};
            EXPECT_TRUE(writer.Add(it.key(), "json", data.dump(), error)) << error;
            catalog["assets"].push_back({{"keys", {it.key()}}, {"type", "json"}, {"bundle", "strings.bundle"},
                                         {"provider", "engine.content.BundledAssetProvider"}});
        }
        std::vector<std::byte> bytes;
        EXPECT_TRUE(writer.Build(bytes, error)) << error;
        // The file name must match the internalId in the catalog, where {ContentPath} takes the
        // place of the directory.
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "strings.bundle",
                                               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        engine::content::ContentCatalogData data;
        data.Read(catalog);
        engine::content::Content::AddResourceLocator(data.CreateLocator());
    }

    testing_support::TestPlayer m_Player{1.0 / 60};
};

}  // namespace localization_testing
