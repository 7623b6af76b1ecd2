/*
 * Drives effect handles from request to destruction against a real content bundle, checking what
 * is in the scene and which callbacks ran. The fixture writes a bundle and a catalog with two
 * templates, and ShowEffect then loads one by name while the tests step frames until the instance
 * arrives. Position and sort order may be set before that arrival, and a handle destroyed or
 * dropped in the meantime must leave no instance behind. Callbacks append to one list, so both
 * their number and their order can be compared. The handle pool and the content system are static
 * state, which each test clears on entry and on exit.
 */
#include "WorldRenderSupport.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/Content.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/Effect.h"
#include "render/WorldRenderTypes.h"

namespace world_render_test {
namespace {

using namespace engine::content;
using CV::Effect;
using CV::EffectManager;

// The content system over a real local bundle and catalog of effect templates.
class EffectTest : public WorldFixture {
protected:
    // Anything left by an earlier test is shut down and cleared first, then the content system
    // starts empty. The bundle file must be written before the catalog that points to it is added,
    // and both before an effect is requested.
    EffectTest() {
        CV::RegisterWorldRenderTypes();
        Content::Shutdown();
        EffectManager::ClearPool();
        auto init = Content::InitializeAsync();
        StepUntil([&] { return init.IsDone(); });
        init.Release();
        // This prefix stops right before the sorting order, so each use appends the number and
        // closes the object.
        const std::string renderer = R"({"$type": "engine.render.MeshRenderer", "m_SortingOrder": )";
        // Spark carries renderers with orders 5, 7 and 6 on the root and its two children; Ring
        // has none and serves the tests that just count instances.
        const std::vector<std::pair<std::string, std::string>> assets = {
            {"Spark", R"({"name": "Spark", "components": [)" + renderer + R"(5}], "children": [)" +
                          R"({"name": "A", "components": [)" + renderer + R"(7}]}, {"name": "B", "components": [)" + renderer +
                          R"(6}]}]})"},
            {"Ring", R"({"name": "Ring"})"},
        };
        BundleWriter writer("fx");
        std::string error;
        for (const auto& [name, text] : assets) EXPECT_TRUE(writer.Add(name, "template", std::string_view(text), error)) << error;
        std::vector<std::byte> out;
        EXPECT_TRUE(writer.Build(out, error)) << error;
        testing_support::TestPlayer::WriteFile(Application::contentPath() / "fx.bundle",
                                               std::string(reinterpret_cast<const char*>(out.data()), out.size()));
        nlohmann::json catalog = {{"m_LocatorId", "Main"},
                                  {"bundles", {{{"key", "fx.bundle"}, {"internalId", "{ContentPath}/fx.bundle"},
                                                {"provider", "engine.content.AssetBundleProvider"}, {"options", nlohmann::json::object()}}}},
                                  {"assets", nlohmann::json::array()}};
        // Each template's name doubles as its catalog key, which is the address given to
        // ShowEffect.
        for (const auto& [name, text] : assets)
            catalog["assets"].push_back({{"keys", {name}}, {"type", "template"}, {"bundle", "fx.bundle"},
                                         {"provider", "engine.content.BundledAssetProvider"}});
        ContentCatalogData data;
        data.Read(catalog);
        Content::AddResourceLocator(data.CreateLocator());
    }
    // The pooled handles go before the content system they load through.
    ~EffectTest() override {
        EffectManager::ClearPool();
        Content::Shutdown();
    }
    template <typename Done>
    bool StepUntil(Done done, int frames = 20) {
        // The limit of 20 frames turns a load that doesn't finish into a failed assertion instead
        // of a hang.
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    static int LiveNamed(const std::string& name) {
        int n = 0;
        // Names are matched by prefix, so a suffix on an instance's name does no harm. Objects
        // already being destroyed don't count, and neither do children, since just the scene's
        // roots are visited.
        for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects()) n += go->name().rfind(name, 0) == 0 && !go->IsDestroying();
        return n;
    }

    std::vector<std::string> calls;
    Effect::CompleteAction OnComplete() {
        return [this](GameObject* go) { calls.push_back("complete " + go->name()); };
    }
    Effect::DestroyAction OnDestroy() {
        return [this] { calls.push_back("destroy"); };
    }
};

TEST_F(EffectTest, ShownPlacedAndDestroyedAfterItsDuration) {
    GameObject* parent = Track(GameObject::Create("Parent"));
    parent->transform()->set_position({0, 5, 0});
    auto effect = EffectManager::ShowEffect("Spark", 2, parent->transform(), OnComplete(), OnDestroy());
    // Both setters run while the template is still loading, so the values have to be kept and
    // applied when the instance arrives.
    effect->SetPosition({1, 0, 0});
    effect->SetSortOrder(100);
    ASSERT_TRUE(StepUntil([&] { return effect->GetEntityObj() != nullptr; }));
    GameObject* go = effect->GetEntityObj();
    EXPECT_EQ(calls, (std::vector<std::string>{"complete " + go->name()}));
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    // The position is relative to the parent: (0, 5, 0) + (1, 0, 0).
    EXPECT_EQ(go->transform()->position(), Vector3(1, 5, 0));
    // Orders 5, 7, 6 keep their stacking from base 100.
    std::vector<int> orders;
    for (auto* r : go->GetComponentsInChildren<render::Renderer>()) orders.push_back(r->sortingOrder());
    // The lowest order, 5, maps to the base 100 and the others keep their distance from it: 7
    // gives 102 and 6 gives 101.
    EXPECT_EQ(orders, (std::vector<int>{100, 102, 101}));

    ObjRef<GameObject> instance(go);
    // Two seconds are 120 frames of 1/60 s; the 3 extra allow for rounding and for the destruction
    // itself.
    Step(static_cast<int>(2.0 / (1.0 / 60)) + 3);
    EXPECT_TRUE(effect->IsDestroyed());
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(calls.back(), "destroy");
}

TEST_F(EffectTest, DestroyWhileLoadingReleasesTheArrivalWithoutCompleting) {
    auto effect = EffectManager::ShowEffect("Ring", 0, nullptr, OnComplete(), OnDestroy());
    EffectManager::DestroyEffect(effect);
    // The destroy callback runs at once, without waiting for the load.
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy"}));
    effect->Destroy(false);  // twice: nothing
    EXPECT_EQ(calls.size(), 1u);
    // These frames let the load finish; its result must be released without a completion call.
    Step(5);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(LiveNamed("Ring"), 0);
}

TEST_F(EffectTest, ShowDestroyShowKeepsOnlyTheLatestInstance) {
    auto effect = EffectManager::ShowEffect("Ring", 0, nullptr, OnComplete(), OnDestroy());
    effect->Destroy(false);
    // The same handle is shown again while its first request is still under way, so two arrivals
    // compete and just the second may stay.
    effect->Show("Ring", 0, nullptr, OnComplete(), OnDestroy());
    ASSERT_TRUE(StepUntil([&] { return effect->GetEntityObj() != nullptr; }));
    Step(3);
    EXPECT_EQ(LiveNamed("Ring"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "complete " + effect->GetEntityObj()->name()), 1);

    // Shown and active: no new request. Inactive: the old instance is released first.
    const auto request = effect->requestNumber();
    // The request number rises with each load, so an unchanged number proves that no second
    // instance was asked for.
    effect->OnShow();
    EXPECT_EQ(effect->requestNumber(), request);
    effect->SetActive(false);
    effect->OnShow();
    Step(5);
    EXPECT_EQ(LiveNamed("Ring"), 1);
}

TEST_F(EffectTest, ADroppedHandleReleasesItsArrivalAndFailuresAreLogged) {
    {
        // The handle is the sole owner and dies with this scope, before the template arrives.
        // Neither callback may run then, not even the destroy one.
        auto effect = EffectManager::ShowEffect("Ring", 0, nullptr, OnComplete(), OnDestroy());
    }
    Step(5);
    EXPECT_EQ(LiveNamed("Ring"), 0);
    EXPECT_TRUE(calls.empty());

    auto missing = EffectManager::ShowEffect("NoSuchEffect", 0, nullptr, OnComplete(), OnDestroy());
    Step(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(player.log().Contains("NoSuchEffect"));
}

TEST_F(EffectTest, OnlyADestroyWithTrueReturnsTheHandleToThePool) {
    auto a = EffectManager::ShowEffect("Ring", 0, nullptr, nullptr, nullptr);
    a->Destroy(true);
    auto b = EffectManager::ShowEffect("Ring", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(a, b);
    b->Destroy(false);
    auto c = EffectManager::ShowEffect("Ring", 0, nullptr, nullptr, nullptr);
    // The variable b still holds the old handle, so its address can't be reused and the inequality
    // is a real proof of a new one.
    EXPECT_NE(c, b);
    c->Destroy(true);
    // Destroy(true) has already pooled this handle. A second push must be refused, or two later
    // callers would be given the same one.
    EffectManager::PushToPool(c);
    EXPECT_EQ(EffectManager::poolCount(), 1u);
    EXPECT_TRUE(player.log().Contains("already released to pool"));
    Step(5);
}

}  // namespace
}  // namespace world_render_test

namespace world_render_test {
namespace {

TEST_F(EffectTest, ScriptsShowAndDestroyEffectsByAddress) {
    CV::RegisterWorldRenderLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        destroyed = 0
        function show() return CV.EffectManager.ShowEffect("Ring", 0, nil, nil, function() destroyed = destroyed + 1 end) end
        function finish(e) CV.EffectManager.DestroyEffect(e); e:Destroy(false); return e:IsDestroyed() and destroyed or -1 end)",
                 "effects");
    auto effect = env.GetFunction<std::shared_ptr<Effect>()>("show")();
    ASSERT_TRUE(effect);
    ASSERT_TRUE(StepUntil([&] { return effect->GetEntityObj() != nullptr; }));
    // Destroyed once: the callback ran once and the second destroy did nothing.
    EXPECT_EQ(env.GetFunction<int(std::shared_ptr<Effect>)>("finish")(effect), 1);
    Step();
    EXPECT_EQ(LiveNamed("Ring"), 0);
}

}  // namespace
}  // namespace world_render_test
