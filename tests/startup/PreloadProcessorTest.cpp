// The preload processor: per label, the text assets of its bundles in one map, remote bytes
// winning over built-in ones whatever the order the bundles arrive in, one callback per label.
// A provider completed by hand decides the arrival order.
#include <map>

#include "RemoteTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/AssetBundleResource.h"
#include "engine/content/ContentCatalogData.h"
#include "startup/remote/ArgumentError.h"

namespace {

using namespace engine::content;
using namespace Corvane::Addressable;

class ManualBundleResource final : public ContentObject, public IAssetBundleResource {
public:
    explicit ManualBundleResource(std::shared_ptr<const Bundle> bundle) : m_Bundle(std::move(bundle)) {}
    std::shared_ptr<const Bundle> GetAssetBundle() override { return m_Bundle; }
    ContentObjectPtr LoadAsset(std::string_view name, std::string& error) override {
        const BundleAsset* entry = m_Bundle->Find(name);
        return entry ? ReadAsset(entry->name, entry->type, m_Bundle->View(*entry), error) : nullptr;
    }

private:
    std::shared_ptr<const Bundle> m_Bundle;
};

// Keeps every provide request until the test completes it.
class ManualBundleProvider final : public ResourceProviderBase {
public:
    static constexpr const char* kId = "Test.ManualBundleProvider";
    ManualBundleProvider() : ResourceProviderBase(kId) {}
    void Provide(ProvideHandle handle) override { pending[handle.Location()->PrimaryKey()] = handle; }
    std::map<std::string, ProvideHandle> pending;
};

class PreloadProcessorTest : public startup_testing::RemoteFixture {
protected:
    PreloadProcessorTest() {
        auto provider = std::make_shared<ManualBundleProvider>();
        m_Provider = provider.get();
        Content::GetResourceManager().AddProvider(provider);
        m_Bytes["remote"] = BuildBundle("remote", {{"init", "text", "remote init"}, {"icon", "texture", startup_testing::FakePng(2, 2)}});
        m_Bytes["builtinA"] = BuildBundle("a", {{"init", "text", "A init"}, {"only_a", "text", "a"}});
        m_Bytes["builtinB"] = BuildBundle("b", {{"init", "text", "B init"}});
        m_Bytes["proto"] = BuildBundle("p", {{"login", "text", "message Login {}"}});
    }

    // label -> its bundles; "remote" is a remote-module bundle, the others are built in.
    void SetCatalog(const std::map<std::string, std::vector<std::string>>& labels) {
        Content::ClearResourceLocators();
        nlohmann::json catalog = {{"m_LocatorId", "Main"}, {"bundles", nlohmann::json::array()}, {"assets", nlohmann::json::array()}};
        for (const auto& [name, bytes] : m_Bytes) {
            std::string id = name == "remote" ? "http://127.0.0.1:1/remote/remote.bundle" : "{ContentPath}/" + name + ".bundle";
            catalog["bundles"].push_back({{"key", name}, {"internalId", id}, {"provider", ManualBundleProvider::kId}});
        }
        int n = 0;
        for (const auto& [label, bundles] : labels)
            for (const auto& bundle : bundles)
                catalog["assets"].push_back({{"keys", {"k" + std::to_string(n++)}}, {"labels", {label}}, {"type", "text"}, {"bundle", bundle},
                                             {"provider", "engine.content.BundledAssetProvider"}});
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }
    void Arrive(const std::string& bundle, bool ok = true) {
        ASSERT_TRUE(StepUntil([&] { return m_Provider->pending.count(bundle) > 0; }, 50)) << bundle;
        auto handle = m_Provider->pending[bundle];
        m_Provider->pending.erase(bundle);
        if (ok)
            handle.Complete(std::make_shared<ManualBundleResource>(Bundle::FromMemory(
                                std::vector<std::byte>(reinterpret_cast<const std::byte*>(m_Bytes[bundle].data()),
                                                       reinterpret_cast<const std::byte*>(m_Bytes[bundle].data() + m_Bytes[bundle].size())),
                                bundle)),
                            true);
        else
            handle.Complete(nullptr, false, "bundle broke");
        m_Player.Step(2);
    }
    void Start(const std::vector<std::string>& labels) {
        PreloadProcessor::Instance().ProcessPreloadAsync(labels, [this](const std::string& label, PreloadProcessor::ObjectMap& objects) {
            ++m_Calls[label];
            m_Maps[label] = objects;
        });
    }

    ManualBundleProvider* m_Provider = nullptr;
    std::map<std::string, std::string> m_Bytes;
    std::map<std::string, int> m_Calls;
    std::map<std::string, PreloadProcessor::ObjectMap> m_Maps;
};

TEST_F(PreloadProcessorTest, RemoteBytesWinWhateverTheArrivalOrder) {
    struct Case {
        std::vector<std::string> arrival;
        std::string init;
    };
    const Case cases[] = {
        {{"remote", "builtinA"}, "remote init"},
        {{"builtinA", "remote"}, "remote init"},
        {{"builtinA", "builtinB"}, "A init"},
        {{"builtinB", "builtinA"}, "B init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrival[0] + " then " + c.arrival[1]);
        m_Calls.clear();
        m_Maps.clear();
        SetCatalog({{"lua", c.arrival}});
        Start({"lua"});
        Arrive(c.arrival[0]);
        EXPECT_EQ(m_Calls["lua"], 0);
        EXPECT_FALSE(PreloadProcessor::Instance().IsPreloadAsyncDone("lua"));
        Arrive(c.arrival[1]);
        m_Player.Step(5);
        EXPECT_EQ(m_Calls["lua"], 1);
        EXPECT_TRUE(PreloadProcessor::Instance().IsPreloadAsyncDone(std::vector<std::string>{"lua"}));
        EXPECT_EQ(m_Maps["lua"]["init"], c.init);
        EXPECT_EQ(m_Maps["lua"].count("icon"), 0u);  // only text assets
        EXPECT_TRUE(PreloadProcessor::Instance().Release("lua"));
        EXPECT_FALSE(PreloadProcessor::Instance().Release("lua"));
    }
}

TEST_F(PreloadProcessorTest, LabelsStartedTogetherEachEndOnceWithTheirOwnAssets) {
    SetCatalog({{"lua", {"builtinA"}}, {"protos", {"proto"}}});
    Start({"lua", "protos", "lua"});
    Arrive("proto");
    Arrive("builtinA");
    m_Player.Step(5);
    EXPECT_EQ(m_Calls, (std::map<std::string, int>{{"lua", 1}, {"protos", 1}}));
    EXPECT_EQ(m_Maps["protos"], (PreloadProcessor::ObjectMap{{"login", "message Login {}"}}));
    EXPECT_EQ(m_Maps["lua"], (PreloadProcessor::ObjectMap{{"init", "A init"}, {"only_a", "a"}}));
}

TEST_F(PreloadProcessorTest, LabelWithoutBundlesOrWithAFailedBundleStillEnds) {
    SetCatalog({{"lua", {"builtinA", "builtinB"}}});
    Start({"nowhere", "lua"});
    Arrive("builtinB", false);
    Arrive("builtinA");
    m_Player.Step(5);
    EXPECT_EQ(m_Calls, (std::map<std::string, int>{{"lua", 1}, {"nowhere", 1}}));
    EXPECT_TRUE(m_Maps["nowhere"].empty());
    EXPECT_EQ(m_Maps["lua"]["init"], "A init");
    EXPECT_TRUE(m_Player.log().Contains("bundle broke"));
    EXPECT_TRUE(PreloadProcessor::Instance().IsPreloadAsyncDone(std::vector<std::string>{"nowhere", "lua"}));
}

TEST_F(PreloadProcessorTest, CountsAndMapsByHand) {
    auto& processor = PreloadProcessor::Instance();
    EXPECT_TRUE(processor.IsPreloadAsyncDone("x"));
    EXPECT_TRUE(processor.IsPreloadAsyncDone(std::vector<std::string>{}));
    processor.InsertPreloadHandle("x");
    processor.InsertPreloadHandle("x");
    processor.RemovePreloadHandle("x");
    EXPECT_FALSE(processor.IsPreloadAsyncDone("x"));
    processor.RemovePreloadHandle("x");
    EXPECT_TRUE(processor.IsPreloadAsyncDone("x"));
    EXPECT_TRUE(processor.GetObjectMap("x").empty());
    EXPECT_TRUE(processor.Release("x"));
    EXPECT_THROW(processor.ProcessPreloadAsync({"x"}, nullptr), ArgumentError);
}

}  // namespace
