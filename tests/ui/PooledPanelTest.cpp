// The road of a UI panel: a template instantiated through the pooled-instance provider opens
// on its layer, the scripts hear it with its order, and releasing it closes it and pools it.
#include "UiTestSupport.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/RuntimeSettings.h"
#include "startup/content/AddressableManager.h"
#include "startup/pool/PooledInstanceProvider.h"
#include "startup/pool/PooledInstanceTypes.h"

namespace ui_testing {
namespace {

using namespace engine::content;

class PooledPanelTest : public UiFixture {
protected:
    // Content is static state, so it is shut down both before and after each test; a locator or
    // provider set up elsewhere cannot then answer for this one.
    PooledPanelTest() { Content::Shutdown(); }
    ~PooledPanelTest() override { Content::Shutdown(); }

    // Tests the condition before each frame, so nothing is stepped if it already holds, and once
    // more after the loop, so that success on the last allowed frame counts. The condition may
    // therefore run again after it has returned true.
    template <typename Done>
    bool StepUntil(Done done, int frames = 30) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }

    // Returns void because the ASSERT macros need it; a failed one leaves this method but not the
    // calling test. The pooled types are registered first, since the settings name the instance
    // provider by its type string.
    void StartContent() {
        Corvane::Addressable::RegisterPooledInstanceTypes();
        RuntimeSettings settings;
        std::string error;
        ASSERT_TRUE(RuntimeSettings::Parse(R"({"instanceProvider": {"type": "Corvane.Addressable.PooledInstanceProvider"}})",
                                           settings, error))
            << error;
        auto init = Content::InitializeAsync(settings);
        ASSERT_TRUE(StepUntil([&] { return init.IsDone(); }));
        init.Release();
        const std::string panel = R"({"name": "ShopPanel", "components": [
            {"$type": "engine.ui.RectTransform"}, {"$type": "engine.ui.CanvasGroup"}, {"$type": "engine.ui.Canvas"},
            {"$type": "CV.UISystem.UIPanel", "m_CanvasType": "Auto", "m_Transparent": true}]})";
        BundleWriter writer("ui");
        ASSERT_TRUE(writer.Add("ui/shop", "template", std::string_view(panel), error)) << error;
        std::vector<std::byte> bytes;
        ASSERT_TRUE(writer.Build(bytes, error)) << error;
        // The length is passed explicitly because the bundle is binary and may hold zero bytes.
        testing_support::TestPlayer::WriteFile(engine::Application::contentPath() / "ui.bundle",
                                               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // The names must agree across the steps: the asset key "ui/shop" is the one added to the
        // writer, its "bundle" entry is the key of the bundle above, and the internal id leads to
        // the file just written.
        nlohmann::json catalog = {
            {"m_LocatorId", "Main"},
            {"bundles", {{{"key", "ui.bundle"}, {"internalId", "{ContentPath}/ui.bundle"},
                          {"provider", "engine.content.AssetBundleProvider"}, {"options", nlohmann::json::object()}}}},
            {"assets", {{{"keys", {"ui/shop"}}, {"type", "template"}, {"bundle", "ui.bundle"},
                         {"provider", "engine.content.BundledAssetProvider"}}}}};
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }

    // Runs frames until the asynchronous instantiation ends. The checks here do not stop the test,
    // so the caller tests the pointer itself.
    engine::GameObject* Instantiate(const std::string& key) {
        auto handle = Content::InstantiateAsync(key, nullptr);
        EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); }));
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.ErrorMessage();
        return handle.Result().Get();
    }
};

TEST_F(PooledPanelTest, OpensOnItsLayerAndGoesBackToThePool) {
    BootLua();
    MakeRoot();
    StartContent();
    Messages();

    engine::GameObject* first = Instantiate("ui/shop");
    ASSERT_NE(first, nullptr);
    // The sorting order is given in the layer's pass during a frame, so it can be read only after
    // a step.
    Step();
    auto* panel = first->GetComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SortingOrder(), 102);
    Strings opened = Messages();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "ON_UI_PANEL_SHOW:ShopPanel"), opened.end()) << opened.size();

    ASSERT_TRUE(Content::ReleaseInstance(first));
    // Each poll appends what it reads to the list, so a message seen in an earlier poll still
    // counts when the condition is run again.
    StepUntil([&] {
        auto m = Messages();
        opened.insert(opened.end(), m.begin(), m.end());
        return std::find(opened.begin(), opened.end(), "ON_UI_PANEL_HIDE:ShopPanel") != opened.end();
    });
    EXPECT_NE(std::find(opened.begin(), opened.end(), "ON_UI_PANEL_HIDE:ShopPanel"), opened.end());

    engine::GameObject* second = Instantiate("ui/shop");
    EXPECT_EQ(second, first);  // reused from the pool
    Step();
    // The first opening has given up its place: the reused panel gets 100 + 2 again, not 104.
    EXPECT_EQ(second->GetComponent<UIPanel>()->SortingOrder(), 102);
}

}  // namespace
}  // namespace ui_testing
