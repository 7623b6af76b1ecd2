// What the environment reads from settings assets and object templates.
#include "EnvironmentTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/content/GameObjectTemplate.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/lighting/FogEx.h"
#include "environment/lighting/LightingTween.h"
#include "environment/water/Ocean.h"
#include "environment/water/WaterSettings.h"
#include "environment/water/physics/BuoyantObject.h"
#include "environment/whale/WhaleStateController.h"

namespace environment_test {
namespace {

using Reading = EnvFixture;

TEST_F(Reading, WaterSettingsTakeCurvesOlderPairNamesWavesAndRanges) {
    m_Player.WriteBuiltin("Water/Settings.json", R"({"$type": "WaterSystem.WaterSettings",
        "shallowColor": {"m_Min": [0, 0, 0, 1], "m_Max": [1, 1, 1, 1]},
        "deepColor": [0.1, 0.2, 0.3, 1],
        "maxVisibility": {"m_Day": 80, "m_Night": 2},
        "basicWaves": {"count": 30, "amplitude": 1},
        "waves": [[0.5, 45, 5, 0.5], {"amplitude": 1, "length": 3}],
        "customWaves": true,
        "curveReflectionIntensity": [[0, 0], [1, 2]],
        "waveIntensity": 9})");
    auto* s = Resources::Load<WaterSystem::WaterSettings>("Water/Settings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->shallowColor.Evaluate(0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(s->deepColor.night(), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(s->maxVisibility.day(), 50);
    EXPECT_EQ(s->basicWaves.count, 10);
    EXPECT_EQ(s->basicWaves.direction, 45);  // not given: the class default
    ASSERT_EQ(s->waves.size(), 2u);
    EXPECT_EQ(s->waves[1].length, 3);
    EXPECT_FLOAT_EQ(s->curveReflectionIntensity.Evaluate(1), 2);
    EXPECT_EQ(s->waveIntensity, 2);

    m_Player.WriteBuiltin("Water/Bad.json", R"({"$type": "WaterSystem.WaterSettings", "waves": [[1, 2]], "deepColor": "blue"})");
    auto* bad = Resources::Load<WaterSystem::WaterSettings>("Water/Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->waves.empty());
    EXPECT_EQ(bad->deepColor.day(), Color(0, 0.37f, 0.45f, 1));
}

TEST_F(Reading, ATemplateWiresTheSunFogAndOcean) {
    m_Player.WriteBuiltin("Water/Mesh.json", R"({"$type": "engine.render.MeshAsset",
        "m_Vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "m_SubMeshes": [[0, 2, 1]]})");
    m_Player.WriteBuiltin("Water/Resources.json", R"({"$type": "WaterSystem.WaterResources", "defaultWaterMesh": "Water/Mesh",
        "defaultWaterMaterial": {"name": "Water", "shader": "Vorel/Water"}, "defaultFoamMap": "Foam"})");
    std::string error;
    auto tpl = content::GameObjectTemplate::Parse(R"({"name": "Env", "children": [
        {"name": "Sun", "components": [{"$type": "engine.Light", "$id": 1, "m_Intensity": 2},
            {"$type": "VorelRP.DayNightSystem", "m_MainLight": {"$ref": 1}, "m_DayTimeLightIntensity": 3}]},
        {"name": "Fog", "components": [{"$type": "VorelRP.FogEx", "m_DayTimeDistanceFalloff": 4}]},
        {"name": "Tween", "components": [{"$type": "VorelRP.LightingTween", "m_Duration": -1,
            "m_TweenData": [{"direction": [10, 20, 30], "color": [1, 0, 0, 1], "intensity": 2, "ambientColor": [0, 0, 0, 1]}]}]},
        {"name": "Ocean", "components": [{"$type": "WaterSystem.Ocean", "m_WaterResources": "Water/Resources", "m_Scale": 2}]}]})",
                                                  "env", error);
    ASSERT_NE(tpl, nullptr) << error;
    GameObject* root = content::Instantiate(*tpl);
    m_Objects.emplace_back(root);
    auto* sun = root->transform()->Find("Sun")->gameObject();
    EXPECT_EQ(sun->GetComponent<Light>()->intensity(), 3);  // the day-night system lit it on enabling
    EXPECT_EQ(sun->GetComponent<VorelRP::DayNightSystem>()->MainLight(), sun->GetComponent<Light>());
    EXPECT_EQ(root->transform()->Find("Fog")->gameObject()->GetComponent<VorelRP::FogEx>()->m_DayTimeDistanceFalloff, 1);
    auto* tween = root->transform()->Find("Tween")->gameObject()->GetComponent<VorelRP::LightingTween>();
    EXPECT_EQ(tween->m_Duration, 0);
    ASSERT_EQ(tween->m_TweenData.size(), 1u);
    auto* ocean = root->transform()->Find("Ocean")->gameObject()->GetComponent<WaterSystem::Ocean>();
    ASSERT_NE(ocean->waterResources(), nullptr);
    ASSERT_NE(ocean->waterResources()->defaultWaterMesh.Get(), nullptr);
    EXPECT_EQ(ocean->waterResources()->defaultWaterMesh->GetIndexCount(0), 3);
    EXPECT_EQ(ocean->waterResources()->defaultWaterMaterial->shaderName(), "Vorel/Water");
    EXPECT_EQ(Shader::GetGlobalTexture("_FoamMap")->name(), "Foam");
    EXPECT_EQ(ocean->scale(), 2);
}

}  // namespace
}  // namespace environment_test

namespace environment_test {
namespace {

TEST_F(Reading, FloatingObjectsAndTheWhaleReadTheirTemplateFields) {
    std::string error;
    auto tpl = content::GameObjectTemplate::Parse(R"({"name": "Sea", "children": [
        {"name": "Buoy", "components": [{"$type": "WaterSystem.Physics.BuoyantObject", "m_CenterOfMass": [0, 0.5, 0]}]},
        {"name": "Whale", "components": [{"$type": "WhaleStateController", "whaleSpeed": 2, "m_Breath_Probability": 40}]}]})",
                                                  "sea", error);
    ASSERT_NE(tpl, nullptr) << error;
    GameObject* root = content::Instantiate(*tpl);
    m_Objects.emplace_back(root);
    auto* buoy = root->transform()->Find("Buoy")->gameObject()->GetComponent<WaterSystem::Physics::BuoyantObject>();
    ASSERT_NE(buoy, nullptr);
    EXPECT_EQ(buoy->centerOfMass(), Vector3(0, 0.5f, 0));
    auto* whale = root->transform()->Find("Whale")->gameObject()->GetComponent<WhaleStateController>();
    ASSERT_NE(whale, nullptr);
    EXPECT_EQ(whale->whaleSpeed, 2);
    EXPECT_EQ(whale->m_Breath_Probability, 40);
    EXPECT_EQ(whale->turnSpeed, 0.3f);
}

}  // namespace
}  // namespace environment_test
