// The hot-fix and remote-module bundle providers: a copy in "remoteabs" opens instead of the
// network, a broken copy is deleted and fetched again, retries, time-out, sizes and release.
#include "RemoteTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/ContentPaths.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"
#include "startup/remote/ArgumentError.h"
#include "startup/remote/AssetBundleHotfixProvider.h"
#include "startup/remote/AssetBundleRemoteModuleProvider.h"
#include "startup/remote/BundledAssetRemoteModuleProvider.h"
#include "startup/remote/RemoteBundleProviders.h"

namespace {

using namespace engine::content;
using namespace Corvane::Addressable;
using startup_testing::ContentServer;

class HotfixBundleProviderTest : public startup_testing::RemoteFixture {
protected:
    HotfixBundleProviderTest() {
        RegisterRemoteOptionReaders();
        RegisterRemoteBundleProviders(Content::GetResourceManager());
        m_Bundle = BuildBundle("mod", {{"init", "text", "remote bytes"}});
    }

    ResourceLocationPtr Location(const std::string& provider, const std::string& path, const std::string& options = "{}") {
        return std::make_shared<ResourceLocationBase>("mod.bundle", m_Server.Url(path), provider, "bundle", std::vector<ResourceLocationPtr>{},
                                                      AssetBundlePriorityRequestOptions::FromJson(nlohmann::json::parse(options)));
    }
    // Loads the bundle and answers the resource (null on failure, with the handle's error kept).
    std::shared_ptr<AssetBundleResource> Load(const ResourceLocationPtr& location) {
        m_Handle = Content::GetResourceManager().ProvideResource(location, ResourceType::Any());
        if (!WaitFor([&] { return m_Handle.IsDone(); })) return nullptr;
        return std::dynamic_pointer_cast<AssetBundleResource>(m_Handle.Convert<ContentObjectPtr>().Result());
    }
    ~HotfixBundleProviderTest() override { m_Handle.Release(); }

    std::string m_Bundle;
    AsyncOperationHandle<> m_Handle;
};

TEST_F(HotfixBundleProviderTest, CopyInRemoteabsOpensWithoutTheNetwork) {
    struct Case {
        const char* provider;
        const char* options;
        bool viaWeb;
    };
    const Case cases[] = {
        {AssetBundleRemoteModuleProvider::kProviderId, "{}", true},
        {AssetBundleHotfixProvider::kProviderId, "{}", false},
        {AssetBundleHotfixProvider::kProviderId, R"({"useWebRequestForLocalBundles": true})", true},
    };
    m_Player.WritePersistent("remoteabs/mod.bundle", m_Bundle);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " " + c.options);
        std::string path;
        auto location = Location(c.provider, "/remote/mod.bundle", c.options);
        auto kind = std::string(c.provider) == AssetBundleHotfixProvider::kProviderId
                        ? AssetBundleHotfixResource::GetLoadInfo(*location, Content::GetResourceManager(), path)
                        : AssetBundleRemoteModuleResource::GetLoadInfo(*location, Content::GetResourceManager(), path);
        EXPECT_EQ(kind, c.viaWeb ? AssetBundleResource::LoadType::Web : AssetBundleResource::LoadType::Local);
        EXPECT_EQ(path, FileUrlOf(RemoteAbs("mod.bundle")));
        auto resource = Load(location);
        ASSERT_NE(resource, nullptr) << m_Handle.ErrorMessage();
        EXPECT_EQ(resource->TransformedInternalId(), path);
        EXPECT_EQ(resource->BytesToDownload(), 0);
        std::string error;
        auto text = std::dynamic_pointer_cast<TextAsset>(resource->LoadAsset("init", error));
        ASSERT_NE(text, nullptr) << error;
        EXPECT_EQ(text->text(), "remote bytes");
        m_Handle.Release();
        m_Handle = {};
    }
    EXPECT_EQ(m_Server.Requests("/remote/mod.bundle"), 0);
}

TEST_F(HotfixBundleProviderTest, WithoutACopyTheRemoteAddressLoads) {
    m_Server.Put("/remote/mod.bundle", m_Bundle);
    auto location = Location(AssetBundleRemoteModuleProvider::kProviderId, "/remote/mod.bundle", R"({"bundleSize": 77})");
    auto resource = Load(location);
    ASSERT_NE(resource, nullptr) << m_Handle.ErrorMessage();
    EXPECT_EQ(resource->TransformedInternalId(), m_Server.Url("/remote/mod.bundle"));
    EXPECT_EQ(m_Server.Requests("/remote/mod.bundle"), 1);
}

TEST_F(HotfixBundleProviderTest, BrokenCopyIsDeletedAndFetchedAgain) {
    m_Server.Put("/remote/mod.bundle", m_Bundle);
    for (const char* provider : {AssetBundleRemoteModuleProvider::kProviderId, AssetBundleHotfixProvider::kProviderId}) {
        SCOPED_TRACE(provider);
        m_Player.WritePersistent("remoteabs/mod.bundle", m_Bundle.substr(0, m_Bundle.size() / 2));
        auto resource = Load(Location(provider, "/remote/mod.bundle"));
        ASSERT_NE(resource, nullptr) << m_Handle.ErrorMessage();
        EXPECT_EQ(resource->TransformedInternalId(), m_Server.Url("/remote/mod.bundle"));
        EXPECT_FALSE(Exists(RemoteAbs("mod.bundle")));
        m_Handle.Release();
        m_Handle = {};
    }
    EXPECT_EQ(m_Server.Requests("/remote/mod.bundle"), 2);
}

TEST_F(HotfixBundleProviderTest, RetriesAreLoggedThenTheLoadFails) {
    m_Server.Put("/remote/mod.bundle", ContentServer::File{m_Bundle, 3});
    auto resource = Load(Location(AssetBundleRemoteModuleProvider::kProviderId, "/remote/mod.bundle", R"({"retryCount": 2})"));
    EXPECT_EQ(resource, nullptr);
    EXPECT_EQ(m_Handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(m_Handle.ErrorMessage(), "AssetBundleRemoteModuleProvider Unable to load asset bundle from : " + m_Server.Url("/remote/mod.bundle"));
    EXPECT_EQ(m_Player.log().Count("Web request failed, retrying (0/2)..."), 1u);
    EXPECT_EQ(m_Player.log().Count("Web request failed, retrying (1/2)..."), 1u);
    EXPECT_EQ(m_Server.Requests("/remote/mod.bundle"), 3);
}

TEST_F(HotfixBundleProviderTest, LocationWithoutBundleOptionsIsAnInvalidPath) {
    auto location = std::make_shared<ResourceLocationBase>("x", "http://127.0.0.1:1/remote/x.bundle", AssetBundleHotfixProvider::kProviderId,
                                                           "bundle");
    EXPECT_EQ(Load(location), nullptr);
    EXPECT_EQ(m_Handle.ErrorMessage(), "Invalid path in AssetBundleHotfixProvider: ''.");
}

TEST_F(HotfixBundleProviderTest, StalledDownloadTimesOutAfterSecondsAndFrames) {
    m_Server.Put("/remote/mod.bundle", ContentServer::File{m_Bundle, 0, true});
    m_Handle = Content::GetResourceManager().ProvideResource(
        Location(AssetBundleHotfixProvider::kProviderId, "/remote/mod.bundle", R"({"timeout": 1})"), ResourceType::Any());
    for (int i = 0; i < 5; ++i) m_Player.player().RunFrame(1.0);
    EXPECT_FALSE(m_Handle.IsDone());
    ASSERT_TRUE(WaitFor([&] {
        m_Player.player().RunFrame(1.0);
        return m_Handle.IsDone();
    }));
    EXPECT_EQ(m_Handle.Status(), AsyncOperationStatus::Failed);
    try {
        std::rethrow_exception(m_Handle.OperationException());
    } catch (const OperationException& e) {
        EXPECT_NE(ExceptionMessage(e.inner()).find("Request timeout"), std::string::npos);
    }
}

TEST_F(HotfixBundleProviderTest, ReleaseChecksItsArguments) {
    AssetBundleRemoteModuleProvider provider;
    EXPECT_THROW(provider.Release(nullptr, nullptr), ArgumentError);
    provider.Release(Location(provider.kProviderId, "/remote/mod.bundle"), nullptr);
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Releasing null asset bundle from location " +
                                                                      m_Server.Url("/remote/mod.bundle") +
                                                                      ".  This is an indication that the bundle failed to load."));
}

TEST_F(HotfixBundleProviderTest, AssetLoadsOutOfARemoteModuleBundle) {
    m_Player.WritePersistent("remoteabs/mod.bundle", m_Bundle);
    auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Main",
        "bundles": [{"key": "mod.bundle", "internalId": "http://127.0.0.1:1/remote/mod.bundle",
                     "provider": "Corvane.Addressable.AssetBundleRemoteModuleProvider", "options": {"bundleSize": 10}}],
        "assets": [{"keys": ["init"], "labels": ["lua"], "type": "text", "bundle": "mod.bundle",
                    "provider": "Corvane.Addressable.BundledAssetRemoteModuleProvider"}]})");
    ContentCatalogData data;
    data.Read(catalog);
    Content::AddResourceLocator(data.CreateLocator());
    auto handle = Content::LoadAssetAsync<TextAsset>("init");
    ASSERT_TRUE(WaitFor([&] { return handle.IsDone(); }));
    ASSERT_NE(handle.Result(), nullptr) << handle.ErrorMessage();
    EXPECT_EQ(handle.Result()->text(), "remote bytes");
    handle.Release();
}

}  // namespace
