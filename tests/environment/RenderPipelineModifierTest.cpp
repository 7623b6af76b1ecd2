// Per-scene render-pipeline assets by quality level.
#include "EnvironmentTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/render/QualitySettings.h"
#include "environment/pipeline/RenderPipelineModifier.h"

namespace environment_test {
namespace {

using Corvane::RenderPipeline::RenderPipelineModifier;

// Writes five pipeline files and a three-level quality table whose current level is 1, so
// `original` is the Mid asset. Quality settings are static, so the destructor resets them and a
// swapped asset or changed level does not reach the next test.
class ModifierTest : public EnvFixture {
protected:
    ModifierTest() {
        for (const char* name : {"Low", "Mid", "High", "SceneA", "SceneB"}) {
            m_Player.WriteBuiltin(std::string("Pipelines/") + name + ".json", R"({"$type": "engine.render.RenderPipelineAsset"})");
        }
        m_Player.WriteBuiltin("QualitySettings.json", R"({"$type": "engine.render.QualitySettingsAsset", "m_CurrentQuality": 1,
            "m_Levels": [{"name": "Low", "renderPipeline": "Pipelines/Low"}, {"name": "Mid", "renderPipeline": "Pipelines/Mid"},
                         {"name": "High", "renderPipeline": "Pipelines/High"}]})");
        QualitySettings::Reset();
        RenderPipelineModifier::Init();
        original = QualitySettings::GetRenderPipelineAssetAt(1);
    }
    ~ModifierTest() override { QualitySettings::Reset(); }

    RenderPipelineAsset* Load(const std::string& name) { return Resources::Load<RenderPipelineAsset>("Pipelines/" + name); }

    // A scene with a modifier whose assets name levels 0 and 1.
    RenderPipelineModifier* SceneWithModifier(const std::string& scene, const std::string& asset) {
        Scene* s = SceneManager::CreateScene(scene);
        Scene* active = SceneManager::GetActiveScene();
        // The new scene is active while the object is made, so the modifier belongs to it; the
        // tests later enter that scene through gameObject()->scene().
        SceneManager::SetActiveScene(s);
        GameObject* go = Make(scene + "Modifier");
        // Inactive until its assets are filled in, so the modifier does not become active with an
        // empty list.
        go->SetActive(false);
        auto* m = go->AddComponent<RenderPipelineModifier>();
        m->assets = {ObjRef<RenderPipelineAsset>(Load(asset)), ObjRef<RenderPipelineAsset>(Load(asset))};
        go->SetActive(true);
        // The former scene becomes active again, so the modifier's scene is entered when the test
        // says so.
        SceneManager::SetActiveScene(active);
        return m;
    }

    RenderPipelineAsset* original = nullptr;
};

TEST_F(ModifierTest, AScenesAssetReplacesTheLevelsAndLeavingItPutsTheOriginalBack) {
    Scene* plain = SceneManager::GetActiveScene();
    RenderPipelineModifier* a = SceneWithModifier("A", "SceneA");
    SceneManager::SetActiveScene(a->gameObject()->scene());
    EXPECT_EQ(RenderPipelineModifier::Current(), a);
    EXPECT_EQ(RenderPipeline::asset(), Load("SceneA"));
    // While SceneA stands in for level 1, the cache holds the Mid asset that has to come back on
    // leaving.
    EXPECT_EQ(RenderPipelineModifier::CachedAsset(1), original);
    SceneManager::SetActiveScene(plain);
    EXPECT_EQ(RenderPipelineModifier::Current(), nullptr);
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(1), original);
    EXPECT_FALSE(RenderPipelineModifier::HasCachedAsset(1));
}

TEST_F(ModifierTest, GoingFromOneModifierSceneToAnotherKeepsTheLevelsOwnAsset) {
    Scene* plain = SceneManager::GetActiveScene();
    RenderPipelineModifier* a = SceneWithModifier("A", "SceneA");
    RenderPipelineModifier* b = SceneWithModifier("B", "SceneB");
    SceneManager::SetActiveScene(a->gameObject()->scene());
    SceneManager::SetActiveScene(b->gameObject()->scene());
    EXPECT_EQ(RenderPipelineModifier::Current(), b);
    EXPECT_EQ(RenderPipeline::asset(), Load("SceneB"));
    // The cache must still hold Mid here. If B had cached the asset it found on entry, that could
    // be SceneA, and leaving B would put the wrong asset back.
    EXPECT_EQ(RenderPipelineModifier::CachedAsset(1), original);
    // The quality level changes while B is active: the first modifier re-checks within a frame.
    QualitySettings::SetQualityLevel(0);
    Step();
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(0), Load("SceneB"));
    SceneManager::SetActiveScene(plain);
    // Both levels get their own assets back, including level 1, which is no longer the current
    // one.
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(0), Load("Low"));
    EXPECT_EQ(QualitySettings::GetRenderPipelineAssetAt(1), original);
}

TEST_F(ModifierTest, ALevelTheModifierDoesNotNameIsLeftAlone) {
    // The modifier's list has two entries, for levels 0 and 1, so index 2 lies past its end: High
    // stays in use and nothing is cached.
    QualitySettings::SetQualityLevel(2);
    RenderPipelineModifier* a = SceneWithModifier("A", "SceneA");
    SceneManager::SetActiveScene(a->gameObject()->scene());
    Step();
    EXPECT_EQ(RenderPipeline::asset(), Load("High"));
    EXPECT_FALSE(RenderPipelineModifier::HasCachedAsset(2));
}

}  // namespace
}  // namespace environment_test
