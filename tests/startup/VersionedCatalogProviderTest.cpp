#include <fstream>

#include "ContentServer.h"
#include "ContentTestSupport.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Hash128.h"
#include "startup/content/VersionedContentCatalogProvider.h"

namespace {

using namespace engine::content;
using namespace Corvane::Addressable;
using startup_testing::ContentServer;
namespace fs = std::filesystem;

// The content version tells which catalog loaded.
constexpr const char* kApp = "1.0.0.1";
constexpr const char* kCache = "1.0.0.2";
constexpr const char* kRemote = "1.0.0.3";

std::string CatalogText(const std::string& resVersion) {
    nlohmann::json j = {{"m_LocatorId", "Main"}, {"m_PlayerVersion", "1.0.0"}, {"m_ResVersion", resVersion},
                        {"m_UseRemoteAsset", true}, {"bundles", nlohmann::json::array()}, {"assets", nlohmann::json::array()}};
    return j.dump();
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string InnerMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationException& e) {
        return ExceptionMessage(e.inner());
    } catch (...) {
        return {};
    }
}

enum class Cache { None, Current, Stale, Corrupt };

struct Case {
    const char* name;
    bool online;          // the remote hash answers
    Cache cache;
    bool updatesDisabled;
    const char* loaded;   // res version of the catalog that loads; null: the load fails
    bool cacheWritten;    // the cache now holds the remote catalog and hash
    const char* localHash;  // null: the hash of the application copy's id
};

class VersionedCatalogProviderTest : public startup_testing::ContentFixture {
protected:
    fs::path CacheHash() const { return engine::Application::persistentDataPath() / "catalogs" / "catalog.hash"; }
    fs::path CacheJson() const { return engine::Application::persistentDataPath() / "catalogs" / "catalog.json"; }

    ResourceLocationPtr Setup(const Case& c, bool appCopy = true) {
        m_Server.Clear();
        m_Server.Put("/cat/catalog.json", CatalogText(kRemote));
        if (c.online) m_Server.Put("/cat/catalog.hash", std::string("R0000000000000000000000000000000"));
        if (appCopy) testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "catalog.json", CatalogText(kApp));
        if (c.cache != Cache::None) {
            testing_support::TestPlayer::WriteFile(CacheHash(), c.cache == Cache::Stale ? "C0000000000000000000000000000000"
                                                                                         : "R0000000000000000000000000000000");
            testing_support::TestPlayer::WriteFile(CacheJson(), c.cache == Cache::Corrupt ? "{broken" : CatalogText(kCache));
        }
        RuntimeSettings::Catalog catalog{"Main", "{ContentPath}/catalog.json", "engine.content.ContentCatalogProvider",
                                         {{m_Server.Url("/cat/catalog.hash"), "engine.content.TextDataProvider"},
                                          {"{PersistentPath}/catalogs/catalog.hash", "engine.content.TextDataProvider"}}};
        AddressableManager::InstallContentHooks();
        auto& rm = Content::GetResourceManager();
        rm.InternalIdTransform = &AddressableManager::TransformInternalId;
        auto provider = std::make_shared<VersionedContentCatalogProvider>(rm);
        provider->DisableCatalogUpdateOnStart = c.updatesDisabled;
        rm.AddProvider(provider);
        return RuntimeSettings::MakeCatalogLocation(catalog);
    }

    ContentServer m_Server;
};

TEST_F(VersionedCatalogProviderTest, ChoosesBetweenRemoteCachedAndBuiltInCatalog) {
    const Case cases[] = {
        {"remote hash equals cached hash", true, Cache::Current, false, kCache, false, "R0000000000000000000000000000000"},
        {"remote hash differs", true, Cache::Stale, false, kRemote, true, "R0000000000000000000000000000000"},
        {"no cache yet", true, Cache::None, false, kRemote, true, "R0000000000000000000000000000000"},
        {"offline with cache", false, Cache::Stale, false, kCache, false, "C0000000000000000000000000000000"},
        {"offline without cache", false, Cache::None, false, kApp, false, nullptr},
        {"updates disabled", true, Cache::Stale, true, kCache, false, "C0000000000000000000000000000000"},
        {"corrupt cache, online", true, Cache::Corrupt, false, kRemote, true, "R0000000000000000000000000000000"},
        {"corrupt cache, offline", false, Cache::Corrupt, false, kApp, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Content::Shutdown();
        std::error_code ec;
        fs::remove_all(engine::Application::persistentDataPath() / "catalogs", ec);
        m_Player.log().Clear();
        auto location = Setup(c);
        auto handle = Content::LoadContentCatalogAsync(location);
        ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
        ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
        auto data = handle.Convert<std::shared_ptr<VersionedContentCatalogData>>().Result();
        ASSERT_TRUE(data);
        EXPECT_EQ(AddressableManager::ResVersion(), c.loaded);
        std::string expectedHash = c.localHash ? c.localHash : engine::Hash128::Compute(location->InternalId()).ToString();
        EXPECT_EQ(data->localHash, expectedHash);
        if (c.cacheWritten) {
            EXPECT_EQ(ReadAll(CacheHash()), "R0000000000000000000000000000000");
            auto cached = nlohmann::json::parse(ReadAll(CacheJson()));
            EXPECT_EQ(cached["m_ResVersion"], kRemote);
            EXPECT_EQ(cached["m_UseRemoteAsset"], true);
        }
        if (c.cache == Cache::Corrupt) {
            EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning,
                                                "Unable to load ContentCatalogData from location " + location->InternalId() +
                                                    ". Attempting to retry..."));
        }
        if (!c.cacheWritten && c.cache == Cache::None) {
            EXPECT_FALSE(fs::exists(CacheHash()));
        }
        handle.Release();
        AddressableManager::Reset();
    }
}

TEST_F(VersionedCatalogProviderTest, TwoFailuresInARowFailOnSecondAttempt) {
    Case c{"nothing loads", false, Cache::Corrupt, false, nullptr, false, nullptr};
    auto location = Setup(c, false);
    auto handle = Content::LoadContentCatalogAsync(location);
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.ErrorMessage(), "Failed to load content catalog.");
    EXPECT_EQ(InnerMessage(handle.OperationException()),
              "Unable to load ContentCatalogData from location " + location->InternalId() + " on second attempt.");
    // The corrupt cache's hash was deleted before the retry.
    EXPECT_FALSE(fs::exists(CacheHash()));
    handle.Release();
}

TEST_F(VersionedCatalogProviderTest, InitializeThroughTheManagerTakesTheCatalogVersions) {
    testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "catalog.json", CatalogText("4.0.0.7"));
    testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "settings.json",
                                           R"({"catalogs": [{"key": "Main", "internalId": "{ContentPath}/catalog.json",
                                               "provider": "engine.content.ContentCatalogProvider", "dependencies": []}],
                                               "disableCatalogUpdateOnStart": false, "isLocalCatalogInBundle": false})");
    auto handle = AddressableManager::InitializeAsync(false);
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
    EXPECT_EQ(AddressableManager::ResVersion(), "4.0.0.7");
    EXPECT_TRUE(AddressableManager::UseRemoteAsset);
    EXPECT_EQ(engine::PlayerPrefs::GetString("app_res_version_key"), "4.0.0.7");
    EXPECT_TRUE(m_Player.log().Contains("complete - get app version 1.0.0, res version 4.0.0.7, use remote asset: True"));
    handle.Release();
}

TEST_F(VersionedCatalogProviderTest, FailedInitializationIsReportedAsFailed) {
    // No settings file at all: the chain must not turn that into success.
    auto handle = AddressableManager::InitializeAsync(false);
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    handle.Release();
}

}  // namespace
