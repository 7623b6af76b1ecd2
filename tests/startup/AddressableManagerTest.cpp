/*
 * Checks the versions AddressableManager reports, the placeholders it fills in ids, the local
 * paths it gives remote bundles and the keys it knows, then how BuiltinConfig is loaded. The
 * manager is used through static members, and the preferences and application version are shared
 * too, so a test that changes them has to reset them or put them back.
 */
#include "ContentTestSupport.h"
#include "engine/assets/AssetTypes.h"

namespace {

using namespace Corvane::Addressable;
using engine::content::ResourceLocationBase;

class AddressableManagerTest : public startup_testing::ContentFixture {};

TEST_F(AddressableManagerTest, VersionsFromTheApplicationAndTheCatalog) {
    struct Case {
        const char* app;
        const char* storedRes;
        const char* catalogApp;  // null: no catalog data taken
        const char* catalogRes;
        const char* version;
        const char* resVersion;
    } cases[] = {
        {"3.12.5", "", nullptr, nullptr, "3.12.0", "3.12.0.0"},
        {"2.3", "", nullptr, nullptr, "2.3.0", "2.3.0.0"},
        {"1.7.23", "1.7.0.9", nullptr, nullptr, "1.7.0", "1.7.0.9"},
        {"1.0.0", "", "4.0.0", "4.0.0.7", "4.0.0", "4.0.0.7"},
        {"1.0.0", "1.0.0.3", "", "", "1.0.0", "1.0.0.3"},
        // Versions that would change a path's meaning count as not declared.
        {"1.0.0", "", "../../etc", "1.0.0.2/../../x", "1.0.0", "1.0.0.0"},
        {"1.0.0", "1.0.0.3", "4.0.0", "4.0.0.7?x=1", "4.0.0", "1.0.0.3"},
        {"1.0.0", "", "4.0.0-rc", "4.0.0.7", "1.0.0", "4.0.0.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.app);
        // Rows with a catalog write both preference keys, so the manager and the store are emptied
        // before the next row. The application version has to be set before the first read of
        // Version.
        AddressableManager::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::set_version(c.app);
        // An empty text leaves the key absent instead of storing an empty value.
        if (*c.storedRes) engine::PlayerPrefs::SetString(AddressableManager::kResVersionCacheKey, c.storedRes);
        if (c.catalogApp) AddressableManager::InitCatalogCustomData(c.catalogApp, c.catalogRes, false);
        EXPECT_EQ(AddressableManager::Version(), c.version);
        EXPECT_EQ(AddressableManager::ResVersion(), c.resVersion);
        if (c.catalogApp) {
            // The store receives the versions in force, not the raw catalog fields: the row with
            // ../../etc stores 1.0.0 and 1.0.0.0.
            EXPECT_EQ(engine::PlayerPrefs::GetString(AddressableManager::kAppVersionCacheKey), c.version);
            EXPECT_EQ(engine::PlayerPrefs::GetString(AddressableManager::kResVersionCacheKey), c.resVersion);
        }
    }
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error, "catalog field m_ResVersion is not a dotted version; it is ignored"));
    engine::Application::set_version("1.0.0");
}

TEST_F(AddressableManagerTest, PlaceholdersInIdsAreReplaced) {
    AddressableManager::InitCatalogCustomData("1.2.0", "1.2.0.3", true);
    struct Case {
        const char* id;
        const char* check;
        const char* expected;
    } cases[] = {
        {"http://cdn/res_ver_flag/lua_app_ver_flag.bundle", "", "http://cdn/1.2.0.3/lua_1.2.0.bundle"},
        {"http://cdn/res_ver_flag/lua_app_ver_flag.bundle", "1.2.0.4", "http://cdn/1.2.0.4/lua_1.2.0.bundle"},
        {"res_ver_flag/res_ver_flag.hash", "", "1.2.0.3/1.2.0.3.hash"},
        {"{ContentPath}/plain.bundle", "", "{ContentPath}/plain.bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AddressableManager::CheckResVersion = c.check;
        ResourceLocationBase location(c.id, c.id, "p", "bundle");
        EXPECT_EQ(AddressableManager::TransformInternalId(location), c.expected);
    }
    // The value is static and would override the resource version in later tests.
    AddressableManager::CheckResVersion.clear();
}

TEST_F(AddressableManagerTest, RemoteBundlePathsTakePlainFileNamesOnly) {
    ResourceLocationBase remote("k", "http://cdn/x/app_ver_flag/ui.bundle?v=2", "p", "bundle");
    // The local name is what follows the last slash, query included, so the version placeholder in
    // the folder part plays no role.
    auto expected = engine::Application::persistentDataPath() / "remoteabs" / "ui.bundle?v=2";
    EXPECT_EQ(AddressableManager::GetRemoteAssetBundleLocalPath(remote), expected);
    // These names mean the folder itself, its parent or a path with a separator; each gives an
    // empty path.
    for (const char* bad : {"", ".", "..", "a/b", "..\\x"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(AddressableManager::GetRemoteAssetBundleLocalPath(std::string(bad)).empty());
    }
    EXPECT_TRUE(m_Player.log().Contains("not a plain file name"));
    EXPECT_EQ(AddressableManager::GetRemoteAssetBundleUrlPrefix("http://cdn/app_ver_flag/", "2.1.0"), "http://cdn/2.1.0/");
}

TEST_F(AddressableManagerTest, KnownAddressesAndLabels) {
    engine::content::ContentCatalogData data;
    data.Read(nlohmann::json::parse(R"({"m_LocatorId": "Main",
        "bundles": [{"key": "ui.bundle", "internalId": "{ContentPath}/ui.bundle", "provider": "engine.content.AssetBundleProvider"}],
        "assets": [{"keys": ["ui-main"], "labels": ["hotfix"], "type": "template", "bundle": "ui.bundle",
                    "provider": "engine.content.BundledAssetProvider"}]})"));
    engine::content::Content::AddResourceLocator(data.CreateLocator());
    EXPECT_TRUE(AddressableManager::HasStringKeyAsset("ui-main"));
    // A label counts as a key just as an address does.
    EXPECT_TRUE(AddressableManager::HasStringKeyAsset("hotfix"));
    EXPECT_FALSE(AddressableManager::HasStringKeyAsset("nowhere"));
}

TEST_F(AddressableManagerTest, BuiltinConfigFromTheBuiltInFolderOrEmpty) {
    EXPECT_EQ(BuiltinConfig::Instance()->Channel(), 0);
    EXPECT_TRUE(BuiltinConfig::Instance()->UpdateUrl().empty());
    // Instance keeps the object made by the first access, so without this reset the checks below
    // would still see channel 0. The type is registered before the next access because the file
    // names it in $type.
    BuiltinConfig::ResetInstance();
    engine::AssetTypes::Register<BuiltinConfig>();
    m_Player.WriteBuiltin("BuiltinConfig.json",
                          R"({"$type": "Corvane.Addressable.BuiltinConfig", "m_Tag": "t1", "m_UpdateUrl": "http://v", "m_Channel": 7})");
    EXPECT_EQ(BuiltinConfig::Instance()->Tag(), "t1");
    EXPECT_EQ(BuiltinConfig::Instance()->Channel(), 7);
}

}  // namespace
