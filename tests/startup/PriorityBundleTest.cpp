#include "ContentServer.h"
#include "ContentTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/AssetBundleResource.h"
#include "startup/content/AssetBundlePriorityProvider.h"
#include "startup/content/BundledAssetPriorityProvider.h"

namespace {

using namespace engine::content;
using namespace Corvane::Addressable;
using startup_testing::ContentServer;

class PriorityBundleTest : public startup_testing::ContentFixture {
protected:
    PriorityBundleTest() {
        RegisterPriorityOptionReaders();
        auto& rm = Content::GetResourceManager();
        rm.AddProvider(std::make_shared<AssetBundlePriorityProvider>());
        rm.AddProvider(std::make_shared<BundledAssetPriorityProvider>());
    }

    // One bundle "icons" in the content folder with an atlas, two sprites and a text.
    void AddLocalCatalog(const std::string& bundleOptions = "{}") {
        std::string bytes = BuildBundle("icons", {{"atlas", "texture", startup_testing::FakePng(64, 32)},
                                                  {"atlas/sword", "sprite", startup_testing::FakePng(16, 8)},
                                                  {"atlas/shield", "sprite", startup_testing::FakePng(8, 8)},
                                                  {"readme", "text", "hello"}});
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "icons.bundle", bytes);
        auto catalog = nlohmann::json::parse(R"({"m_LocatorId": "Main",
            "bundles": [{"key": "icons.bundle", "internalId": "{ContentPath}/icons.bundle",
                         "provider": "Corvane.Addressable.AssetBundlePriorityProvider"}],
            "assets": [{"keys": ["atlas"], "type": "texture", "bundle": "icons.bundle", "provider": "Corvane.Addressable.BundledAssetPriorityProvider"},
                       {"keys": ["readme"], "type": "text", "bundle": "icons.bundle", "provider": "Corvane.Addressable.BundledAssetPriorityProvider"}]})");
        catalog["bundles"][0]["options"] = nlohmann::json::parse(bundleOptions);
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }

    ResourceLocationPtr RemoteBundle(const std::string& url, const std::string& options) {
        return std::make_shared<ResourceLocationBase>("remote.bundle", url, AssetBundlePriorityProvider::kProviderId, "bundle",
                                                      std::vector<ResourceLocationPtr>{},
                                                      AssetBundlePriorityRequestOptions::FromJson(nlohmann::json::parse(options)));
    }
};

class PendingRequest final : public AsyncRequest {};

TEST_F(PriorityBundleTest, QueueStartsHighestPriorityFirstAtTheLimit) {
    AssetRequestQueue::SetProcessorCount(1);  // two at once
    std::vector<std::shared_ptr<PendingRequest>> running;
    std::vector<std::string> started;
    auto start = [&](std::string name) {
        return [&, name]() -> std::shared_ptr<AsyncRequest> {
            started.push_back(name);
            auto r = std::make_shared<PendingRequest>();
            running.push_back(r);
            return r;
        };
    };
    AssetRequestQueue::QueueRequest(start("a"), 0);
    AssetRequestQueue::QueueRequest(start("b"), 0);
    auto low = AssetRequestQueue::QueueRequest(start("5"), 5);
    AssetRequestQueue::QueueRequest(start("10 first"), 10);
    AssetRequestQueue::QueueRequest(start("10 second"), 10);
    EXPECT_FALSE(low->IsDone());
    EXPECT_EQ(AssetRequestQueue::QueuedCount(), 3);
    for (std::size_t i = 0; i < running.size() && i < 8; ++i) running[i]->Finish();
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b", "10 first", "10 second", "5"}));
    EXPECT_TRUE(low->IsDone());
}

TEST_F(PriorityBundleTest, DoneAndFailingStartsFreeTheirSlot) {
    AssetRequestQueue::SetProcessorCount(1);
    auto done = AssetRequestQueue::QueueRequest([] { return MakeDoneRequest(); }, 0);
    auto thrown = AssetRequestQueue::QueueRequest([]() -> std::shared_ptr<AsyncRequest> { throw std::runtime_error("start broke"); }, 0);
    EXPECT_TRUE(done->IsDone());
    EXPECT_TRUE(thrown->IsDone());
    EXPECT_EQ(thrown->Result, nullptr);
    EXPECT_EQ(AssetRequestQueue::ActiveCount(), 0);
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Error, "start broke"));
    bool ran = false;
    AssetRequestQueue::QueueRequest([&] { ran = true; return MakeDoneRequest(); }, 0);
    EXPECT_TRUE(ran);
}

TEST_F(PriorityBundleTest, StalledDownloadAbortsOnlyAfterSixStalledFrames) {
    ContentServer server;
    std::string bytes = BuildBundle("remote", {{"x", "text", "payload"}});
    server.Put("/b/remote.bundle", ContentServer::File{bytes, 0, true});
    auto location = RemoteBundle(server.Url("/b/remote.bundle"), R"({"timeout": 1, "retryCount": 0})");
    auto& rm = Content::GetResourceManager();

    // A second per frame: the time-out passes at once, but five stalled frames are not enough.
    auto handle = rm.ProvideResource(location, ResourceType::Any());
    for (int i = 0; i < 5; ++i) m_Player.player().RunFrame(1.0);
    EXPECT_FALSE(handle.IsDone());
    for (int i = 0; i < 3 && !handle.IsDone(); ++i) m_Player.player().RunFrame(1.0);
    ASSERT_TRUE(handle.WaitForCompletion(10));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.ErrorMessage(), "AssetBundlePriorityProvider Unable to load asset bundle from : " + server.Url("/b/remote.bundle"));
    EXPECT_NE(handle.OperationException(), nullptr);
    try {
        std::rethrow_exception(handle.OperationException());
    } catch (const OperationException& e) {
        EXPECT_NE(ExceptionMessage(e.inner()).find("Request timeout"), std::string::npos);
    }
    handle.Release();
    server.Release();
}

TEST_F(PriorityBundleTest, StallShorterThanSixFramesCompletes) {
    ContentServer server;
    std::string bytes = BuildBundle("remote", {{"x", "text", "payload"}});
    server.Put("/b/remote.bundle", ContentServer::File{bytes, 0, true});
    auto handle = Content::GetResourceManager().ProvideResource(RemoteBundle(server.Url("/b/remote.bundle"), R"({"timeout": 1})"),
                                                               ResourceType::Any());
    for (int i = 0; i < 5; ++i) m_Player.player().RunFrame(1.0);
    server.Release();
    ASSERT_TRUE(handle.WaitForCompletion(10));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
    handle.Release();
}

TEST_F(PriorityBundleTest, FailedDownloadsRetryWithTheirMessages) {
    ContentServer server;
    std::string bytes = BuildBundle("remote", {{"x", "text", "payload"}});
    server.Put("/b/remote.bundle", ContentServer::File{bytes, 3});
    auto handle = Content::GetResourceManager().ProvideResource(RemoteBundle(server.Url("/b/remote.bundle"), R"({"retryCount": 2})"),
                                                               ResourceType::Any());
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }, 3000));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(m_Player.log().Contains("Web request failed, retrying (0/2)...\n"));
    EXPECT_TRUE(m_Player.log().Contains("Web request failed, retrying (1/2)...\n"));
    EXPECT_FALSE(m_Player.log().Contains("retrying (2/2)"));
    EXPECT_EQ(server.Requests("/b/remote.bundle"), 3);
    handle.Release();
    EXPECT_TRUE(m_Player.log().Contains(engine::LogType::Warning, "Releasing null asset bundle from location " +
                                                                      server.Url("/b/remote.bundle") +
                                                                      ".  This is an indication that the bundle failed to load."));
}

TEST_F(PriorityBundleTest, DownloadedBundleGoesIntoTheCacheAndIsCheckedByCrc) {
    ContentServer server;
    std::string bytes = BuildBundle("remote", {{"x", "text", "payload"}});
    server.Put("/b/remote.bundle", bytes);
    std::string hash = "0123456789abcdef0123456789abcdef";
    auto good = RemoteBundle(server.Url("/b/remote.bundle"),
                             R"({"hash": ")" + hash + R"(", "bundleName": "remote", "bundleSize": )" + std::to_string(bytes.size()) + "}");
    auto handle = Content::GetResourceManager().ProvideResource(good, ResourceType::Any());
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
    EXPECT_TRUE(BundleCache::IsCached("remote", hash));
    EXPECT_EQ(good->DataAs<AssetBundleRequestOptions>()->ComputeSize(*good, &Content::GetResourceManager()), 0);
    handle.Release();

    auto wrongCrc = RemoteBundle(server.Url("/b/remote.bundle"), R"({"crc": 12345})");
    auto bad = Content::GetResourceManager().ProvideResource(wrongCrc, ResourceType::Any());
    ASSERT_TRUE(StepUntil([&] { return bad.IsDone(); }));
    EXPECT_EQ(bad.Status(), AsyncOperationStatus::Failed);
    bad.Release();
}

// A download into the cache writes no more than the catalog lists, or the manager's cap when
// it lists nothing; a body past it fails and leaves nothing in the cache.
TEST_F(PriorityBundleTest, DownloadIntoTheCacheStopsAtItsSize) {
    ContentServer server;
    std::string bytes = BuildBundle("remote", {{"x", "text", std::string(4000, 'p')}});
    server.Put("/b/sized.bundle", bytes);
    server.Put("/b/unsized.bundle", ContentServer::File{bytes, 0, false, true});
    auto& rm = Content::GetResourceManager();
    rm.MaxUnlistedDownloadBytes = 1000;
    struct Case {
        const char* path;
        std::string size;  // the catalog's bundleSize
        bool loads;
    };
    const Case cases[] = {
        {"/b/sized.bundle", std::to_string(bytes.size() - 1), false},
        {"/b/sized.bundle", std::to_string(bytes.size()), true},
        {"/b/unsized.bundle", "0", false},  // no Content-Length, past the cap
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.size);
        std::string hash = "0123456789abcdef0123456789abcde" + std::to_string(++n);
        auto location = RemoteBundle(server.Url(c.path), R"({"hash": ")" + hash + R"(", "bundleName": "capped", "bundleSize": )" + c.size + "}");
        auto handle = rm.ProvideResource(location, ResourceType::Any());
        ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
        EXPECT_EQ(handle.Status() == AsyncOperationStatus::Succeeded, c.loads) << handle.ErrorMessage();
        EXPECT_EQ(BundleCache::IsCached("capped", hash), c.loads);
        auto folder = BundleCache::EntryPath("capped", hash)->parent_path();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            EXPECT_EQ(entry.path().filename(), "data.bundle") << "left behind: " << entry.path();
        handle.Release();
    }
    rm.MaxUnlistedDownloadBytes = ResourceManager::kDefaultMaxUnlistedDownloadBytes;
}

TEST_F(PriorityBundleTest, ComputeSizeIsZeroForBundlesOnTheDevice) {
    auto& rm = Content::GetResourceManager();
    std::string hash = "0123456789abcdef0123456789abcdef";
    auto cachedEntry = *BundleCache::EntryPath("cached", hash);
    testing_support::TestPlayer::WriteFile(cachedEntry, "x");
    m_Player.WritePersistent("remoteabs/downloaded.bundle", "x");
    struct Case {
        const char* name;
        std::string id;
        std::string options;
        std::int64_t size;
    } cases[] = {
        {"local", "{ContentPath}/icons.bundle", R"({"bundleSize": 500})", 0},
        {"cached", "http://cdn/cached.bundle", R"({"bundleSize": 500, "bundleName": "cached", "hash": ")" + hash + R"("})", 0},
        {"in remoteabs", "http://cdn/app_ver_flag/downloaded.bundle", R"({"bundleSize": 500})", 0},
        {"to download", "http://cdn/new.bundle", R"({"bundleSize": 500})", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto location = std::make_shared<ResourceLocationBase>("k", c.id, AssetBundlePriorityProvider::kProviderId, "bundle",
                                                               std::vector<ResourceLocationPtr>{},
                                                               AssetBundlePriorityRequestOptions::FromJson(nlohmann::json::parse(c.options)));
        EXPECT_EQ(location->DataAs<AssetBundlePriorityRequestOptions>()->ComputeSize(*location, &rm), c.size);
    }
}

TEST_F(PriorityBundleTest, LoadsAssetsSubAssetsAndChecksTypes) {
    AddLocalCatalog();
    auto sprite = Content::LoadAssetAsync<SpriteAsset>("atlas[sword]");
    auto all = Content::LoadAssetsAsync<SpriteAsset>("atlas");
    auto texture = Content::LoadAssetAsync<TextureAsset>("atlas");
    auto wrong = Content::LoadAssetAsync<TextureAsset>("readme");
    ASSERT_TRUE(StepUntil([&] { return sprite.IsDone() && texture.IsDone() && wrong.IsDone() && all.IsDone(); }));
    ASSERT_EQ(sprite.Status(), AsyncOperationStatus::Succeeded) << sprite.ErrorMessage();
    EXPECT_EQ(sprite.Result()->name(), "sword");
    EXPECT_EQ(sprite.Result()->width, 16);
    ASSERT_EQ(texture.Status(), AsyncOperationStatus::Succeeded) << texture.ErrorMessage();
    EXPECT_EQ(texture.Result()->width, 64);
    EXPECT_EQ(texture.Result()->height, 32);
    EXPECT_EQ(wrong.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(wrong.ErrorMessage(), "Unable to load asset of type engine.content.TextureAsset from location readme.");
    for (auto h : {sprite.Convert<void>(), texture.Convert<void>(), wrong.Convert<void>(), all.Convert<void>()}) h.Release();
}

// Loads that wait on one whole-bundle preload behind a full queue all complete.
TEST_F(PriorityBundleTest, EveryLoadWaitingOnThePreloadCompletes) {
    AddLocalCatalog(R"({"assetLoadMode": 1})");
    std::vector<ResourceLocationPtr> bundles;
    Content::Locate("icons.bundle", "bundle", bundles);
    ASSERT_EQ(bundles.size(), 1u);
    auto bundle = Content::GetResourceManager().ProvideResource(bundles[0], ResourceType::Any());
    ASSERT_TRUE(StepUntil([&] { return bundle.IsDone(); }));
    ASSERT_EQ(bundle.Status(), AsyncOperationStatus::Succeeded) << bundle.ErrorMessage();

    AssetRequestQueue::SetProcessorCount(1);  // two at once, both taken
    std::vector<std::shared_ptr<PendingRequest>> running;
    for (int i = 0; i < 2; ++i) {
        AssetRequestQueue::QueueRequest([&]() -> std::shared_ptr<AsyncRequest> {
            running.push_back(std::make_shared<PendingRequest>());
            return running.back();
        }, 0);
    }
    auto texture = Content::LoadAssetAsync<TextureAsset>("atlas");
    auto sprite = Content::LoadAssetAsync<SpriteAsset>("atlas[sword]");
    auto text = Content::LoadAssetAsync<TextAsset>("readme");
    m_Player.Step(3);
    EXPECT_FALSE(texture.IsDone() || sprite.IsDone() || text.IsDone());
    EXPECT_EQ(AssetRequestQueue::QueuedCount(), 1);  // one preload for all three

    for (auto& r : running) r->Finish();
    ASSERT_TRUE(StepUntil([&] { return texture.IsDone() && sprite.IsDone() && text.IsDone(); }));
    EXPECT_EQ(texture.Status(), AsyncOperationStatus::Succeeded) << texture.ErrorMessage();
    EXPECT_EQ(sprite.Status(), AsyncOperationStatus::Succeeded) << sprite.ErrorMessage();
    ASSERT_EQ(text.Status(), AsyncOperationStatus::Succeeded) << text.ErrorMessage();
    EXPECT_EQ(text.Result()->text(), "hello");
    for (auto h : {texture.Convert<void>(), sprite.Convert<void>(), text.Convert<void>()}) h.Release();
    bundle.Release();
}

TEST_F(PriorityBundleTest, ReleasingTheLastReferenceUnloadsTheBundle) {
    AddLocalCatalog();
    auto first = Content::LoadAssetAsync<TextAsset>("readme");
    auto second = Content::LoadAssetAsync<TextAsset>("readme");
    ASSERT_TRUE(StepUntil([&] { return first.IsDone() && second.IsDone(); }));
    ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.ErrorMessage();
    EXPECT_EQ(first.Result()->text(), "hello");
    std::vector<ResourceLocationPtr> bundles;
    Content::Locate("icons.bundle", "bundle", bundles);
    ASSERT_EQ(bundles.size(), 1u);
    auto bundleHandle = Content::GetResourceManager().ProvideResource(bundles[0], ResourceType::Any());
    auto resource = bundleHandle.Convert<std::shared_ptr<AssetBundleResource>>().Result();
    ASSERT_TRUE(resource);
    std::weak_ptr<const Bundle> bundle = resource->GetAssetBundle();
    bundleHandle.Release();
    first.Release();
    EXPECT_FALSE(bundle.expired());
    second.Release();
    EXPECT_TRUE(bundle.expired());
    EXPECT_FALSE(first.IsValid());
    first.Release();  // stale: harmless
}

}  // namespace
