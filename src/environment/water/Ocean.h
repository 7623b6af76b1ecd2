#pragma once
// The ocean: turns the water settings into the water shader's globals at the ocean's own
// day-night time and draws the water mesh for every camera, centred under the camera's view
// and snapped to a 2.5-unit grid. The first ocean enabled is the instance until it is
// destroyed; a second one disables itself.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/RenderPipeline.h"
#include "environment/water/WaterSettings.h"
#include "environment/water/rendering/WaterCaustics.h"

namespace WaterSystem {

class Ocean : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("WaterSystem.Ocean")
    // The shader's wave array holds this many waves.
    static constexpr int kMaxWaves = 10;
    static constexpr float kSnap = 2.5f;

    // The ocean in use (enabled or not), or null.
    static Ocean* Instance() { return s_Instance.Get(); }

    float currentTime() const { return m_CurrentTime; }
    // A value approximately equal to the stored one changes nothing; one not finite is refused
    // (logged); otherwise stored and the look is computed again.
    void set_currentTime(float value);
    float wavePower() const { return m_WavePower; }
    void set_wavePower(float value);
    // The assigned settings, else the shared default settings.
    WaterSettings* settings() const;
    void set_settings(WaterSettings* value);
    WaterResources* waterResources() const { return m_WaterResources.Get(); }
    void set_waterResources(WaterResources* resources) { m_WaterResources = resources; }
    float scale() const { return m_Scale; }
    void set_scale(float scale) { m_Scale = scale; }

    const std::vector<Wave>& waves() const { return m_Waves; }
    bool usesComputeBuffer() const { return m_UseComputeBuffer; }
    const std::shared_ptr<engine::render::ComputeBuffer>& waveBuffer() const { return m_WaveBuffer; }

    // Destroys the shared default settings (teardown); the next need makes new ones.
    static void ReleaseDefaultSettings();

    void Init();
    void InitColor();
    void InitWaves();
    void InitFoam();
    void InitCaustics();

    // Made by the first InitCaustics.
    Rendering::WaterCausticsPass* causticsPass() const { return m_CausticsPass.get(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool BecomeInstance();
    void BeginCameraRendering(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);
    std::vector<Wave> CustomWaves(const WaterSettings& s) const;
    std::vector<Wave> GeneratedWaves(const WaterSettings& s) const;

    static inline engine::ObjRef<Ocean> s_Instance;

    engine::ObjRef<WaterResources> m_WaterResources;
    engine::ObjRef<WaterSettings> m_Settings;
    float m_Scale = 1;

    engine::Plane m_Plane;
    std::vector<Wave> m_Waves;
    bool m_UseComputeBuffer = false;
    std::shared_ptr<engine::render::ComputeBuffer> m_WaveBuffer;
    float m_CurrentTime = 0;
    float m_WavePower = 1;
    bool m_Subscribed = false;
    bool m_MissingDrawLogged = false;
    bool m_MissingCausticsLogged = false;
    int m_BuoyancyStep = 0;
    std::unique_ptr<Rendering::WaterCausticsPass> m_CausticsPass;
    engine::ObjRef<engine::render::Material> m_CausticsMaterial;
};

}  // namespace WaterSystem
