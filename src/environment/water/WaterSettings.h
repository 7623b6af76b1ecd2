#pragma once
// The ocean's two assets: the resources (mesh, material, default maps, caustics shader) and the
// look settings, most of them day and night pairs.
//   {"$type": "WaterSystem.WaterResources", "defaultWaterMesh": "Water/WaterMesh",
//    "defaultWaterMaterial": {"name": "Water", "shader": "Vorel/Water"},
//    "defaultSurfaceMap": "WaterSurface", "defaultFoamMap": "WaterFoam", "defaultCausticsShader": "Vorel/Caustics"}
//   {"$type": "WaterSystem.WaterSettings", "shallowColor": {"m_Day": [0, 0.4, 0.5, 1], "m_Night": [0, 0.1, 0.2, 1]},
//    "maxVisibility": 5, "basicWaves": {"count": 6, "amplitude": 0.5}, "waves": [[0.5, 45, 5, 0.5]]}
// A mesh is a MeshAsset path; a texture or cubemap is a name (an empty texture of that name,
// the pixels being the shader's business); a shader is a registered shader name.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/AnimationCurve.h"
#include "environment/water/DayNightCurve.h"
#include "environment/water/Wave.h"

namespace WaterSystem {

// The objects an asset made while it was read (textures and materials named in its data);
// they go with the asset.
class OwnedObjects {
public:
    OwnedObjects() = default;
    OwnedObjects(const OwnedObjects&) = delete;
    OwnedObjects& operator=(const OwnedObjects&) = delete;
    ~OwnedObjects();
    template <typename T>
    T* Keep(T* object) {
        m_Objects.emplace_back(object);
        return object;
    }

private:
    std::vector<engine::ObjRef<engine::Object>> m_Objects;
};

class WaterResources : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("WaterSystem.WaterResources")
    engine::ObjRef<engine::render::Mesh> defaultWaterMesh;
    engine::ObjRef<engine::render::Material> defaultWaterMaterial;
    engine::ObjRef<engine::render::Texture> defaultSurfaceMap;
    engine::ObjRef<engine::render::Texture> defaultFoamMap;
    engine::ObjRef<engine::render::Shader> defaultCausticsShader;

    void Deserialize(const nlohmann::json& data) override;

private:
    OwnedObjects m_Owned;
};

class WaterSettings : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("WaterSystem.WaterSettings")
    using Color = engine::Color;
    using Vector2 = engine::Vector2;

    DayNightCurveColor shallowColor{Color(0, 0.4f, 0.5f, 1)};
    DayNightCurveColor deepColor{Color(0, 0.37f, 0.45f, 1)};
    DayNightCurveFloat maxVisibility{5};  // 0.01 to 50
    DayNightCurveColor absorptionColor{Color(0.2f, 0.6f, 0.8f, 1)};
    DayNightCurveColor scatteringColor{Color(0, 0.085f, 0.1f, 1)};
    BasicWaves basicWaves{0.5f, 45, 5, 0.5f};
    int waveRandomSeed = 3334;
    bool customWaves = false;
    std::vector<Wave> waves;
    Vector2 waveScale{1, 1};
    float waveIntensity = 0.25f;  // -2 to 2
    float waveSpeed = 0.2f;       // -1 to 1
    DayNightCurveVector2 foamTiling{Vector2(1, 1)};
    DayNightCurveColor foamColor{Color(1, 1, 1, 1)};
    DayNightCurveVector2 foamSpeed{Vector2(1, 1)};
    DayNightCurveFloat foamDistance{1.5f};
    DayNightCurveFloat foamCutoff{0.6f};
    engine::ObjRef<engine::render::Texture> detailMap;
    Vector2 detailTiling{1, 1};
    float detailAlpha = 1;  // 0 to 1
    engine::ObjRef<engine::render::Cubemap> reflectionMap;
    engine::ObjRef<engine::render::Cubemap> reflectionMapNight;
    DayNightCurveFloat reflectionOffset{0};
    DayNightCurveFloat reflectionIntensity{2};
    DayNightCurveFloat reflectionPower{0.4f};
    engine::AnimationCurve curveReflectionIntensity;  // empty: evaluates to 0
    DayNightCurveFloat buildings2DReflectionIntensity{1};  // 1 to 10
    float causticsSize = 1;
    float causticsStrength = 1;
    float causticsSpeed = 0.1f;
    float causticsNoiseSpeed = 0.2f;
    Vector2 causticsBlend{3, 4};
    engine::ObjRef<engine::render::Mesh> overrideWaterMesh;
    engine::ObjRef<engine::render::Texture> overrideSurfaceMap;
    engine::ObjRef<engine::render::Texture> overrideFoamMap;
    engine::ObjRef<engine::render::Shader> overrideCausticsShader;

    void Deserialize(const nlohmann::json& data) override;

private:
    OwnedObjects m_Owned;
};

}  // namespace WaterSystem
