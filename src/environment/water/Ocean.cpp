#include "environment/water/Ocean.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/device/SystemInfo.h"
#include "engine/render/Shader.h"
#include "environment/Serialized.h"
#include "environment/water/physics/GerstnerWavesJobs.h"

namespace WaterSystem {

namespace {
using engine::render::Shader;
using engine::Vector4;

engine::ObjRef<WaterSettings>& DefaultSettings() {
    static engine::ObjRef<WaterSettings> s_Default;
    return s_Default;
}

bool Finite(const Wave& w) {
    return std::isfinite(w.amplitude) && std::isfinite(w.direction) && std::isfinite(w.length) && std::isfinite(w.steepness);
}

engine::render::Texture* SurfaceMap(const WaterSettings& s, const WaterResources* r) {
    if (auto* t = s.overrideSurfaceMap.Get()) return t;
    return r ? r->defaultSurfaceMap.Get() : nullptr;
}

engine::render::Texture* FoamMap(const WaterSettings& s, const WaterResources* r) {
    if (auto* t = s.overrideFoamMap.Get()) return t;
    return r ? r->defaultFoamMap.Get() : nullptr;
}
}  // namespace

WaterSettings* Ocean::settings() const {
    if (WaterSettings* s = m_Settings.Get()) return s;
    engine::ObjRef<WaterSettings>& fallback = DefaultSettings();
    if (!fallback) {
        auto* created = engine::Object::Create<WaterSettings>();
        created->set_name("DefaultWaterSettings");
        fallback = created;
    }
    return fallback.Get();
}

void Ocean::ReleaseDefaultSettings() {
    if (WaterSettings* s = DefaultSettings().Get()) engine::Object::DestroyImmediate(s);
    DefaultSettings() = engine::ObjRef<WaterSettings>();
}

void Ocean::set_settings(WaterSettings* value) {
    if (m_Settings.Get() == value) return;
    m_Settings = value;
    Init();
}

void Ocean::set_currentTime(float value) {
    if (!std::isfinite(value)) {
        engine::Debug::LogError("Ocean.currentTime: the time is not a finite number; it stays as it was.");
        return;
    }
    if (engine::Mathf::Approximately(value, m_CurrentTime)) return;
    m_CurrentTime = value;
    Init();
}

void Ocean::set_wavePower(float value) {
    if (!std::isfinite(value)) {
        engine::Debug::LogError("Ocean.wavePower: the wave power is not a finite number; it stays as it was.");
        return;
    }
    if (engine::Mathf::Approximately(value, m_WavePower)) return;
    m_WavePower = value;
    Init();
}

bool Ocean::BecomeInstance() {
    Ocean* existing = s_Instance.Get();
    if (existing == this) return true;
    if (existing) {
        engine::Debug::LogError("Multiple ocean components is not allowed to exist in the same time.");
        set_enabled(false);
        return false;
    }
    s_Instance = this;
    return true;
}

void Ocean::OnEnable() {
    if (!BecomeInstance()) return;
    m_Plane = engine::Plane(engine::Vector3::up, transform()->position());
    if (!m_Subscribed) {
        engine::render::RenderPipeline::beginCameraRendering().Add(
            engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)>::Bind(this, &Ocean::BeginCameraRendering));
        m_Subscribed = true;
    }
    const auto platform = engine::Application::platform();
    m_UseComputeBuffer = engine::device::SystemInfo::Get().supportsComputeShaders && platform != engine::RuntimePlatform::WebGLPlayer &&
                         platform != engine::RuntimePlatform::Android;
    Physics::GerstnerWavesJobs::Init();
    if (engine::Player* player = engine::Player::Current(); player && !player->HasStep(m_BuoyancyStep))
        m_BuoyancyStep = player->AddStep(engine::PlayerPhase::EndOfFrame, "Ocean.Buoyancy", [] { Physics::GerstnerWavesJobs::Update(); });
    Init();
}

void Ocean::OnDisable() {
    if (s_Instance.Get() != this) return;
    if (m_Subscribed) {
        engine::render::RenderPipeline::beginCameraRendering().Remove(
            engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)>::Bind(this, &Ocean::BeginCameraRendering));
        m_Subscribed = false;
    }
    if (m_WaveBuffer) m_WaveBuffer->Release();
    m_WaveBuffer.reset();
    if (engine::Player* player = engine::Player::Current()) player->RemoveStep(m_BuoyancyStep);
    m_BuoyancyStep = 0;
    Physics::GerstnerWavesJobs::Cleanup();
    m_Waves.clear();
}

void Ocean::OnDestroy() {
    if (s_Instance.Get() == this) s_Instance = engine::ObjRef<Ocean>();
    if (m_CausticsMaterial) engine::Object::Destroy(m_CausticsMaterial.Get());
    m_CausticsMaterial = {};
}

void Ocean::Init() {
    InitColor();
    InitWaves();
    InitFoam();
    InitCaustics();
}

void Ocean::InitCaustics() {
    if (!m_CausticsPass) m_CausticsPass = std::make_unique<Rendering::WaterCausticsPass>();
    const WaterSettings& s = *settings();
    WaterResources* resources = m_WaterResources.Get();
    if (!m_CausticsPass->material()) {
        engine::render::Shader* shader = s.overrideCausticsShader.Get();
        if (!shader && resources) shader = resources->defaultCausticsShader.Get();
        if (!shader) {
            // Without a shader there is no material: the pass draws nothing.
            if (!m_MissingCausticsLogged)
                engine::Debug::LogFormat(engine::LogType::Warning, "Ocean on {0}: no caustics shader; caustics are not drawn.", gameObject()->name());
            m_MissingCausticsLogged = true;
            return;
        }
        if (!m_CausticsMaterial) {
            m_CausticsMaterial = engine::Object::Create<engine::render::Material>(shader);
            m_CausticsMaterial->set_hideFlags(engine::HideFlags::HideAndDontSave);
        }
        m_CausticsPass->set_material(m_CausticsMaterial.Get());
    }
    engine::render::Material* material = m_CausticsPass->material();
    material->SetTexture("_BaseMap", SurfaceMap(s, resources));
    material->SetVector("_BaseParams", engine::Vector4(s.causticsSize, s.causticsStrength, s.causticsSpeed, s.causticsNoiseSpeed));
    material->SetVector("_CausticsBlend", engine::Vector4(s.causticsBlend.x, s.causticsBlend.y, 0, 0));
}

void Ocean::InitColor() {
    const WaterSettings& s = *settings();
    const float t = m_CurrentTime;
    Shader::SetGlobalTexture("_SurfaceMap", SurfaceMap(s, m_WaterResources.Get()));
    Shader::SetGlobalTexture("_CubemapTexture", s.reflectionMap.Get());
    Shader::SetGlobalTexture("_CubemapNightTexture", s.reflectionMapNight.Get());
    Shader::SetGlobalVector("_ReflectionParams", Vector4(s.reflectionOffset.Evaluate(0),
                                                         s.reflectionIntensity.Evaluate(t) * s.curveReflectionIntensity.Evaluate(t),
                                                         s.reflectionPower.Evaluate(t), s.reflectionOffset.Evaluate(1)));
    Shader::SetGlobalFloat("_G_Buildings2DReflectionIntensity", s.buildings2DReflectionIntensity.Evaluate(t) - 1);
    Shader::SetGlobalTexture("_DetailMap", s.detailMap.Get());
    Shader::SetGlobalVector("_DetailParams", Vector4(s.detailTiling.x, s.detailTiling.y, s.detailAlpha, 0));
    Shader::SetGlobalColor("_ShallowColor", s.shallowColor.Evaluate(t));
    Shader::SetGlobalColor("_DeepColor", s.deepColor.Evaluate(t));
    Shader::SetGlobalFloat("_WaterMaxDepth", s.maxVisibility.Evaluate(t));
    Shader::SetGlobalColor("_AbsorptionColor", s.absorptionColor.Evaluate(t));
    Shader::SetGlobalColor("_ScatteringColor", s.scatteringColor.Evaluate(t));
}

std::vector<Wave> Ocean::CustomWaves(const WaterSettings& s) const {
    std::vector<Wave> out;
    for (std::size_t i = 0; i < s.waves.size(); ++i) {
        const Wave& w = s.waves[i];
        if (!Finite(w) || !(w.length > 0)) {
            engine::Debug::LogFormat(engine::LogType::Warning,
                                     "Ocean: custom wave {0} has a length not above 0 or a value that is not finite; it is left out.", i);
            continue;
        }
        out.push_back(w);
    }
    if (out.size() > static_cast<std::size_t>(kMaxWaves)) {
        engine::Debug::LogFormat(engine::LogType::Warning, "Ocean: {0} custom waves do not fit the shader's {1}; the first {1} are used.",
                                 out.size(), kMaxWaves);
        out.resize(kMaxWaves);
    }
    return out;
}

std::vector<Wave> Ocean::GeneratedWaves(const WaterSettings& s) const {
    const BasicWaves& b = s.basicWaves;
    int count = b.count < 0 ? 0 : b.count;
    if (count > kMaxWaves) {
        engine::Debug::LogFormat(engine::LogType::Warning, "Ocean: {0} generated waves do not fit the shader's {1}; the first {1} are used.",
                                 count, kMaxWaves);
    }
    std::vector<Wave> out;
    if (count == 0) return out;
    // The generator's sequence is left where it was for everyone else.
    const engine::RandomGenerator::State saved = engine::Random::state();
    engine::Random::InitState(static_cast<std::uint32_t>(s.waveRandomSeed));
    const int kept = count > kMaxWaves ? kMaxWaves : count;
    for (int i = 0; i < kept; ++i) {
        const float k = 0.1f + 1.8f * engine::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(count));
        const float r1 = engine::Random::Range(0.66f, 1.24f);
        const float r2 = engine::Random::Range(-90.0f, 90.0f);
        const float r3 = engine::Random::Range(0.75f, 1.2f);
        const float r4 = engine::Random::Range(0.5f, 1.2f);
        out.emplace_back(b.amplitude * m_WavePower * k * r1, b.direction + r2, b.length * k * r3, b.steepness * k * r4);
        engine::Random::InitState(static_cast<std::uint32_t>(s.waveRandomSeed + i + 1));
    }
    engine::Random::set_state(saved);
    return out;
}

void Ocean::InitWaves() {
    // The buoyancy jobs read the wave array.
    Physics::GerstnerWavesJobs::Complete();
    const WaterSettings& s = *settings();
    m_Waves = s.customWaves ? CustomWaves(s) : GeneratedWaves(s);
    if (m_Waves.empty()) {
        Shader::DisableKeyword("_WATER_WAVES");
    } else {
        const int count = static_cast<int>(m_Waves.size());
        Shader::EnableKeyword("_WATER_WAVES");
        Shader::SetGlobalInt("_WaveCount", count);
        if (m_UseComputeBuffer) {
            Shader::EnableKeyword("USE_STRUCTURED_BUFFER");
            if (m_WaveBuffer) m_WaveBuffer->Release();
            m_WaveBuffer = engine::render::ComputeBuffer::Create(count, static_cast<int>(sizeof(Wave)));
            if (m_WaveBuffer) m_WaveBuffer->SetData(m_Waves);
            Shader::SetGlobalBuffer("_WaveDataBuffer", m_WaveBuffer);
        } else {
            Shader::DisableKeyword("USE_STRUCTURED_BUFFER");
            std::vector<Vector4> data(kMaxWaves);
            for (int i = 0; i < count; ++i) {
                const Wave& w = m_Waves[static_cast<std::size_t>(i)];
                data[static_cast<std::size_t>(i)] = Vector4(w.amplitude, w.direction, w.length, w.steepness);
            }
            Shader::SetGlobalVectorArray("_WaveData", std::move(data));
        }
    }
    Shader::SetGlobalVector("_WaveScaleIntensity", Vector4(s.waveScale.x, s.waveScale.y, s.waveIntensity, s.waveSpeed));
}

void Ocean::InitFoam() {
    const WaterSettings& s = *settings();
    const float t = m_CurrentTime;
    Shader::SetGlobalTexture("_FoamMap", FoamMap(s, m_WaterResources.Get()));
    const engine::Vector2 tiling = s.foamTiling.Evaluate(t);
    Shader::SetGlobalVector("_FoamMapTiling", Vector4(tiling.x, tiling.y, 0, 0));
    Shader::SetGlobalColor("_FoamColor", s.foamColor.Evaluate(t));
    const engine::Vector2 speed = s.foamSpeed.Evaluate(t);
    Shader::SetGlobalVector("_FoamParams", Vector4(s.foamDistance.Evaluate(t), s.foamCutoff.Evaluate(t), speed.x, speed.y));
}

void Ocean::BeginCameraRendering(engine::render::ScriptableRenderContext&, engine::render::Camera* camera) {
    if (!camera || camera->cameraType() == engine::render::CameraType::Preview) return;
    const engine::render::CameraData* data = camera->pipelineData();
    if (data && data->requiresDepthTexture())
        Shader::EnableKeyword("_WATER_DEPTH");
    else
        Shader::DisableKeyword("_WATER_DEPTH");
    if (data && data->requiresColorTexture())
        Shader::EnableKeyword("_WATER_COLOR");
    else
        Shader::DisableKeyword("_WATER_COLOR");

    engine::Transform* view = camera->transform();
    const engine::Ray ray(view->position(), view->forward());
    float enter = 0;
    const engine::Vector3 point = m_Plane.Raycast(ray, enter) ? ray.GetPoint(enter) : view->position() + view->forward() * 10.0f;
    const float x = std::trunc(point.x / kSnap) * kSnap;
    const float z = std::trunc(point.z / kSnap) * kSnap;

    const WaterSettings& s = *settings();
    WaterResources* resources = m_WaterResources.Get();
    engine::render::Mesh* mesh = s.overrideWaterMesh.Get();
    if (!mesh && resources) mesh = resources->defaultWaterMesh.Get();
    engine::render::Material* material = resources ? resources->defaultWaterMaterial.Get() : nullptr;
    if (!mesh || !material) {
        if (!m_MissingDrawLogged)
            engine::Debug::LogFormat(engine::LogType::Error, "Ocean on {0}: the water resources give no mesh or no material; the ocean draws nothing.",
                                     gameObject()->name());
        m_MissingDrawLogged = true;
        return;
    }
    const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(engine::Vector3(x, transform()->position().y, z), engine::Quaternion::identity,
                                                            engine::Vector3(m_Scale, m_Scale, m_Scale));
    for (int i = 0; i < mesh->subMeshCount(); ++i)
        engine::render::Graphics::DrawMesh(mesh, matrix, material, gameObject()->layer(), camera, i, nullptr, false, true, false);
}

void Ocean::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    VorelRP::serialized::ReadAsset(data, "m_WaterResources", m_WaterResources);
    VorelRP::serialized::ReadAsset(data, "m_Settings", m_Settings);
    engine::serialized::Read(data, "m_Scale", m_Scale);
}

}  // namespace WaterSystem
