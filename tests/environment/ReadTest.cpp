// What the environment reads from settings assets and object templates.
#include "EnvironmentTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/render/Volume.h"
#include "environment/clouds/CloudManager.h"
#include "environment/effects/Blink.h"
#include "environment/effects/LensFlare.h"
#include "environment/effects/VolumeModifier.h"
#include "environment/fogofwar/FogManager.h"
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

// One asset mixes the accepted spellings with values beyond their ranges, and a second holds
// entries that cannot be read. Bad content must cost just the field or entry concerned, so both
// assets have to load.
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
    // The pair names m_Min and m_Max stand for day and night, so a quarter of the way from black
    // to white is 0.25 in each channel.
    EXPECT_EQ(s->shallowColor.Evaluate(0.25f), Color(0.25f, 0.25f, 0.25f, 1));
    // A single colour in place of a pair fills both ends, so the night end has it too.
    EXPECT_EQ(s->deepColor.night(), Color(0.1f, 0.2f, 0.3f, 1));
    // The 80 in the file lies above the range and is cut to 50.
    EXPECT_EQ(s->maxVisibility.day(), 50);
    // The count is cut from 30 to 10, the number of waves the shader array holds.
    EXPECT_EQ(s->basicWaves.count, 10);
    EXPECT_EQ(s->basicWaves.direction, 45);  // not given: the class default
    ASSERT_EQ(s->waves.size(), 2u);
    // A wave may be a list of four numbers or an object with named fields; this is the object
    // form, and both count as entries.
    EXPECT_EQ(s->waves[1].length, 3);
    // A curve is a list of time and value pairs, so [1, 2] means the value 2 at time 1.
    EXPECT_FLOAT_EQ(s->curveReflectionIntensity.Evaluate(1), 2);
    // The 9 in the file is cut to the upper limit of 2.
    EXPECT_EQ(s->waveIntensity, 2);

    // A wave of two numbers is neither of the accepted forms, and a word is not a colour.
    m_Player.WriteBuiltin("Water/Bad.json", R"({"$type": "WaterSystem.WaterSettings", "waves": [[1, 2]], "deepColor": "blue"})");
    auto* bad = Resources::Load<WaterSystem::WaterSettings>("Water/Bad");
    ASSERT_NE(bad, nullptr);
    // The unreadable wave is left out instead of being filled with defaults, while the colour
    // below keeps its class default.
    EXPECT_TRUE(bad->waves.empty());
    EXPECT_EQ(bad->deepColor.day(), Color(0, 0.37f, 0.45f, 1));
}

// The template is parsed and instantiated as a whole, and the components are then read back to see
// that links between them, asset names and ranges were resolved. The mesh and resources files are
// written first because the ocean refers to them by path.
TEST_F(Reading, ATemplateWiresTheSunFogAndOcean) {
    m_Player.WriteBuiltin("Water/Mesh.json", R"({"$type": "engine.render.MeshAsset",
        "m_Vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "m_SubMeshes": [[0, 2, 1]]})");
    // The material is given inline by name and shader, while the mesh and foam map are given by
    // name.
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
    // Instantiating also enables the components, since nothing in this template is inactive.
    // Values read below may therefore already have been changed by a component at work, as the
    // light's has.
    GameObject* root = content::Instantiate(*tpl);
    m_Objects.emplace_back(root);
    auto* sun = root->transform()->Find("Sun")->gameObject();
    // The light's own field says 2, so a result of 3 comes from the day intensity of the system.
    EXPECT_EQ(sun->GetComponent<Light>()->intensity(), 3);  // the day-night system lit it on enabling
    // The template numbers the light with $id 1 and the system points to it with $ref 1; the link
    // has to lead to this very component and not to a copy.
    EXPECT_EQ(sun->GetComponent<VorelRP::DayNightSystem>()->MainLight(), sun->GetComponent<Light>());
    // A falloff of 4 is above the range and comes back as 1.
    EXPECT_EQ(root->transform()->Find("Fog")->gameObject()->GetComponent<VorelRP::FogEx>()->m_DayTimeDistanceFalloff, 1);
    auto* tween = root->transform()->Find("Tween")->gameObject()->GetComponent<VorelRP::LightingTween>();
    // A negative duration is raised to 0.
    EXPECT_EQ(tween->m_Duration, 0);
    ASSERT_EQ(tween->m_TweenData.size(), 1u);
    auto* ocean = root->transform()->Find("Ocean")->gameObject()->GetComponent<WaterSystem::Ocean>();
    ASSERT_NE(ocean->waterResources(), nullptr);
    ASSERT_NE(ocean->waterResources()->defaultWaterMesh.Get(), nullptr);
    // One triangle in submesh 0 makes three indices, which shows that the mesh file was reached
    // through the resources asset.
    EXPECT_EQ(ocean->waterResources()->defaultWaterMesh->GetIndexCount(0), 3);
    EXPECT_EQ(ocean->waterResources()->defaultWaterMaterial->shaderName(), "Vorel/Water");
    // Finding the foam map among the shader globals shows that the ocean has published its
    // resources, not merely read them.
    EXPECT_EQ(Shader::GetGlobalTexture("_FoamMap")->name(), "Foam");
    EXPECT_EQ(ocean->scale(), 2);
}

}  // namespace
}  // namespace environment_test

namespace environment_test {
namespace {

// Both components are read from one template. Fields it leaves out, such as turnSpeed, keep the
// value set by their class.
TEST_F(Reading, FloatingObjectsAndTheWhaleReadTheirTemplateFields) {
    std::string error;
    auto tpl = content::GameObjectTemplate::Parse(R"({"name": "Sea", "children": [
        {"name": "Buoy", "components": [{"$type": "WaterSystem.Physics.BuoyantObject", "m_CenterOfMass": [0, 0.5, 0]}]},
        {"name": "Whale", "components": [{"$type": "WhaleStateController", "whaleSpeed": 2, "m_Breath_Probability": 40}]}]})",
                                                  "sea", error);
    // The parser's message is shown on failure, and stopping here keeps the null template from
    // being used below.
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

namespace environment_test {
namespace {

// Fog and cloud objects are inactive in the template, so their fields can be compared as read,
// before enabling could act on them. The blink shader is registered first because the template
// refers to it by name.
TEST_F(Reading, EffectsFogAndCloudsReadTheirTemplateFields) {
    Shader::Register("Vorel/MyBlink");
    std::string error;
    auto tpl = content::GameObjectTemplate::Parse(R"({"name": "Fx", "children": [
        {"name": "Sun", "components": [{"$type": "engine.Light", "m_Type": "Directional"},
            {"$type": "CV.LensFlare", "m_MinAngle": 25, "m_Spacing": 2, "m_DayNightThreshold": 0.5,
             "m_Flares": [{"scale": 2, "offset": 0.5}, {"offset": 1}, 7]}]},
        {"name": "Blink", "components": [{"$type": "VorelRP.Blink", "m_Enabled": false, "color": [1, 0, 0, 0.3], "center": [0.25, 0.75],
            "smoothness": 0.4, "blur": 2, "m_Shader": "Vorel/MyBlink", "m_BlurShader": "Nowhere/Blur"}]},
        {"name": "Volume", "components": [{"$type": "engine.render.Volume", "weight": 3, "isGlobal": false, "priority": 2, "profile": "Dusk"},
            {"$type": "Corvane.Volume.VolumeModifier", "m_Weight": 0.25}]},
        {"name": "Fog", "active": false, "components": [{"$type": "CV.FogManager", "m_Rect": [-5, -5, 10, 10], "m_CellSize": [2, 2],
            "m_InitializeIds": [3], "m_AnimCurve": [[0, 1], [4, 0]],
            "m_Fogs": [{"id": 3, "cells": [[0, 0], [1, 0]]}, {"id": 4, "cells": [[1, 2, 3]]}]}]},
        {"name": "BigFog", "active": false, "components": [{"$type": "CV.FogManager", "m_Rect": [0, 0, 100000, 100000]}]},
        {"name": "Clouds", "active": false, "components": [{"$type": "CV.CloudManager", "m_InitializeIds": [1, 2],
            "m_Shadow": {"offset1": 0.9, "intensityBy3D": 0.5, "origin": [3, 4], "width": 100},
            "m_Fogs": [{"id": 1, "bounds": {"center": [1, 0, 2], "extents": [3, 1, 3]}}]}]}]})",
                                                  "fx", error);
    ASSERT_NE(tpl, nullptr) << error;
    GameObject* root = content::Instantiate(*tpl);
    m_Objects.emplace_back(root);
    // Looks among the root's children by name. Inactive ones are found too, which the fog and
    // cloud checks rely on.
    auto find = [&](const char* name) { return root->transform()->Find(name)->gameObject(); };

    auto* flare = find("Sun")->GetComponent<CV::LensFlare>();
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->m_MinAngle, 25);
    EXPECT_EQ(flare->m_Spacing, 2);
    EXPECT_EQ(flare->m_Clip, 1);  // not given
    EXPECT_EQ(flare->m_DayNightThreshold, 0.5f);
    // All three entries count, even the bare 7, which becomes a flare with default values.
    ASSERT_EQ(flare->m_Flares.size(), 3u);
    EXPECT_EQ(flare->m_Flares[0].scale, 2);
    EXPECT_EQ(flare->m_Flares[0].offset, 0.5f);
    EXPECT_EQ(flare->m_Flares[1].scale, 1);
    EXPECT_EQ(flare->m_Flares[2].offset, 0);  // not an object: a plain flare
    EXPECT_EQ(flare->m_Flares[0].texture.Get(), nullptr);

    auto* blink = find("Blink")->GetComponent<VorelRP::Blink>();
    EXPECT_FALSE(blink->enabled());
    EXPECT_EQ(blink->color, Color(1, 0, 0, 0.3f));
    EXPECT_EQ(blink->center, Vector2(0.25f, 0.75f));
    EXPECT_EQ(blink->smoothness, 0.4f);
    EXPECT_EQ(blink->horizontalScale, 1);
    // The name in the template is resolved to the registered shader object, so the pointers are
    // equal.
    EXPECT_EQ(blink->m_Shader, Shader::Find("Vorel/MyBlink"));
    // This name was not registered, so the field stays null and the log names the field and the
    // missing shader.
    EXPECT_EQ(blink->m_BlurShader, nullptr);
    EXPECT_TRUE(m_Player.log().Contains("Blink.m_BlurShader: no shader named Nowhere/Blur."));

    auto* volume = find("Volume")->GetComponent<Volume>();
    EXPECT_EQ(volume->weight(), 1);  // clamped
    EXPECT_FALSE(volume->isGlobal);
    EXPECT_EQ(volume->priority, 2);
    EXPECT_EQ(volume->profile, "Dusk");
    EXPECT_EQ(find("Volume")->GetComponent<Corvane::Volume::VolumeModifier>()->weight(), 0.25f);

    auto* fog = find("Fog")->GetComponent<CV::FogManager>();
    // The four numbers are x, y, width and height.
    EXPECT_EQ(fog->m_Rect, RectInt(-5, -5, 10, 10));
    EXPECT_EQ(fog->m_CellSize, Vector2(2, 2));
    EXPECT_EQ(fog->m_InitializeIds, std::vector<int>{3});
    // Keys are time and value pairs, so the last key lies at time 4.
    EXPECT_FLOAT_EQ(fog->m_AnimCurve.keys().back().time, 4);
    ASSERT_EQ(fog->m_Fogs.size(), 2u);
    EXPECT_EQ(fog->m_Fogs[0].cells, (std::vector<Vector2Int>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(fog->m_Fogs[1].cells.empty());  // a cell of three numbers drops the list
    // A side of 100000 is too large, and the position changes along with the size: the whole
    // rectangle gives way to the 400 by 400 one around the origin, and the log names the field.
    EXPECT_EQ(find("BigFog")->GetComponent<CV::FogManager>()->m_Rect, RectInt(-200, -200, 400, 400));
    EXPECT_TRUE(m_Player.log().Contains("FogManager.m_Rect"));

    auto* clouds = find("Clouds")->GetComponent<CV::CloudManager>();
    EXPECT_EQ(clouds->initializeIds(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(clouds->m_Shadow.offset1, 0.3f);  // clamped
    EXPECT_FLOAT_EQ(clouds->m_Shadow.intensityBy3D, 0.5f);
    EXPECT_EQ(clouds->m_Shadow.origin, Vector2(3, 4));
    EXPECT_EQ(clouds->m_Shadow.width, 100);
    ASSERT_EQ(clouds->fogs().size(), 1u);
    EXPECT_EQ(clouds->fogs()[0].bounds.center(), Vector3(1, 0, 2));
    // The template gives extents, which are half sizes, so (3, 1, 3) becomes a size of (6, 2, 6).
    EXPECT_EQ(clouds->fogs()[0].bounds.size(), Vector3(6, 2, 6));
    // The object was inactive until now, and enabling it unlocks the listed ids. Id 2 has no cloud
    // entry in the template and is unlocked all the same.
    find("Clouds")->SetActive(true);
    EXPECT_TRUE(clouds->IsUnlocked(1));
    EXPECT_TRUE(clouds->IsUnlocked(2));
}

}  // namespace
}  // namespace environment_test
