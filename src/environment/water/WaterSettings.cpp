#include "environment/water/WaterSettings.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/render/MeshAsset.h"
#include "environment/Serialized.h"

namespace WaterSystem {

namespace {
using Json = nlohmann::json;
using engine::serialized::Read;
using namespace engine::render;

bool ReadMesh(const Json& data, const char* field, engine::ObjRef<Mesh>& out) {
    engine::ObjRef<MeshAsset> asset;
    if (!VorelRP::serialized::ReadAsset(data, field, asset)) return false;
    out = asset->mesh();
    return true;
}

bool ReadTexture(const Json& data, const char* field, engine::ObjRef<Texture>& out, OwnedObjects& owned) {
    std::string name;
    if (!Read(data, field, name)) return false;
    auto* texture = owned.Keep(engine::Object::Create<Texture2D>(1, 1));
    texture->set_name(name);
    out = texture;
    return true;
}

bool ReadCubemap(const Json& data, const char* field, engine::ObjRef<Cubemap>& out, OwnedObjects& owned) {
    std::string name;
    if (!Read(data, field, name)) return false;
    auto* cube = owned.Keep(engine::Object::Create<Cubemap>(1, TextureFormat::RGBA32, false));
    cube->set_name(name);
    out = cube;
    return true;
}

bool ReadShader(const Json& data, const char* field, engine::ObjRef<Shader>& out) {
    std::string name;
    if (!Read(data, field, name)) return false;
    Shader* shader = Shader::Find(name);
    if (!shader) {
        engine::Debug::LogFormat(engine::LogType::Warning, "{0}: no shader {1} is known; the field stays empty.", field, name);
        return false;
    }
    out = shader;
    return true;
}

bool ReadMaterial(const Json& data, const char* field, engine::ObjRef<Material>& out, OwnedObjects& owned) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) return false;
    std::string shader;
    if (!it->is_object() || !Read(*it, "shader", shader)) {
        engine::serialized::ReportMismatch(field, *it);
        return false;
    }
    auto* material = owned.Keep(engine::Object::Create<Material>(shader));
    std::string name;
    if (Read(*it, "name", name)) material->set_name(name);
    out = material;
    return true;
}

bool ConvertWave(const Json& j, Wave& out) {
    float v[4] = {0, 0, 0, 0};
    static const char* const kNames[4] = {"amplitude", "direction", "length", "steepness"};
    if (j.is_array()) {
        if (j.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (!engine::serialized::Convert(j[i], v[i])) return false;
    } else if (j.is_object()) {
        for (std::size_t i = 0; i < 4; ++i)
            if (j.contains(kNames[i]) && !engine::serialized::Convert(j[kNames[i]], v[i])) return false;
    } else {
        return false;
    }
    out = Wave(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace

OwnedObjects::~OwnedObjects() {
    for (auto& object : m_Objects)
        if (engine::Object* o = object.Get()) engine::Object::DestroyImmediate(o);
}

void WaterResources::Deserialize(const Json& data) {
    ReadMesh(data, "defaultWaterMesh", defaultWaterMesh);
    ReadMaterial(data, "defaultWaterMaterial", defaultWaterMaterial, m_Owned);
    ReadTexture(data, "defaultSurfaceMap", defaultSurfaceMap, m_Owned);
    ReadTexture(data, "defaultFoamMap", defaultFoamMap, m_Owned);
    ReadShader(data, "defaultCausticsShader", defaultCausticsShader);
}

void WaterSettings::Deserialize(const Json& data) {
    using VorelRP::serialized::ReadRange;
    ReadCurve(data, "shallowColor", shallowColor);
    ReadCurve(data, "deepColor", deepColor);
    if (ReadCurve(data, "maxVisibility", maxVisibility)) {
        maxVisibility.m_Day = engine::Mathf::Clamp(maxVisibility.m_Day, 0.01f, 50.0f);
        maxVisibility.m_Night = engine::Mathf::Clamp(maxVisibility.m_Night, 0.01f, 50.0f);
    }
    ReadCurve(data, "absorptionColor", absorptionColor);
    ReadCurve(data, "scatteringColor", scatteringColor);
    if (auto it = data.find("basicWaves"); it != data.end() && it->is_object()) {
        ReadRange(*it, "count", basicWaves.count, 3, 10);
        ReadRange(*it, "amplitude", basicWaves.amplitude, 0.1f, 3.0f);
        ReadRange(*it, "direction", basicWaves.direction, 0.0f, 360.0f);
        ReadRange(*it, "length", basicWaves.length, 0.5f, 100.0f);
        ReadRange(*it, "steepness", basicWaves.steepness, 0.0f, 1.0f);
    }
    Read(data, "waveRandomSeed", waveRandomSeed);
    Read(data, "customWaves", customWaves);
    if (auto it = data.find("waves"); it != data.end() && !it->is_null()) {
        std::vector<Wave> list;
        bool ok = it->is_array();
        if (ok) {
            for (const Json& w : *it) {
                Wave wave;
                if (!ConvertWave(w, wave)) {
                    ok = false;
                    break;
                }
                list.push_back(wave);
            }
        }
        if (ok)
            waves = std::move(list);
        else
            engine::serialized::ReportMismatch("waves", *it);
    }
    Read(data, "waveScale", waveScale);
    ReadRange(data, "waveIntensity", waveIntensity, -2.0f, 2.0f);
    ReadRange(data, "waveSpeed", waveSpeed, -1.0f, 1.0f);
    ReadCurve(data, "foamTiling", foamTiling);
    ReadCurve(data, "foamColor", foamColor);
    ReadCurve(data, "foamSpeed", foamSpeed);
    ReadCurve(data, "foamDistance", foamDistance);
    ReadCurve(data, "foamCutoff", foamCutoff);
    ReadTexture(data, "detailMap", detailMap, m_Owned);
    Read(data, "detailTiling", detailTiling);
    ReadRange(data, "detailAlpha", detailAlpha, 0.0f, 1.0f);
    ReadCubemap(data, "reflectionMap", reflectionMap, m_Owned);
    ReadCubemap(data, "reflectionMapNight", reflectionMapNight, m_Owned);
    ReadCurve(data, "reflectionOffset", reflectionOffset);
    ReadCurve(data, "reflectionIntensity", reflectionIntensity);
    ReadCurve(data, "reflectionPower", reflectionPower);
    VorelRP::serialized::ReadCurveKeys(data, "curveReflectionIntensity", curveReflectionIntensity);
    if (ReadCurve(data, "buildings2DReflectionIntensity", buildings2DReflectionIntensity)) {
        buildings2DReflectionIntensity.m_Day = engine::Mathf::Clamp(buildings2DReflectionIntensity.m_Day, 1.0f, 10.0f);
        buildings2DReflectionIntensity.m_Night = engine::Mathf::Clamp(buildings2DReflectionIntensity.m_Night, 1.0f, 10.0f);
    }
    Read(data, "causticsSize", causticsSize);
    Read(data, "causticsStrength", causticsStrength);
    Read(data, "causticsSpeed", causticsSpeed);
    Read(data, "causticsNoiseSpeed", causticsNoiseSpeed);
    Read(data, "causticsBlend", causticsBlend);
    ReadMesh(data, "overrideWaterMesh", overrideWaterMesh);
    ReadTexture(data, "overrideSurfaceMap", overrideSurfaceMap, m_Owned);
    ReadTexture(data, "overrideFoamMap", overrideFoamMap, m_Owned);
    ReadShader(data, "overrideCausticsShader", overrideCausticsShader);
}

}  // namespace WaterSystem
