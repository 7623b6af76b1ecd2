#pragma once
// A row of camera-facing quads along the sun's ray, from where the ray leaves the main
// camera's view, while the camera looks toward the sun and not above the horizon.
#include <memory>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Component.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

namespace CV {

struct FlareData {
    engine::ObjRef<engine::render::Texture2D> texture;  // none: plain white
    float scale = 1;
    float offset = 0;
};

class LensFlare : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.LensFlare")

    class RenderPass : public engine::render::ScriptableRenderPass {
    public:
        explicit RenderPass(LensFlare* flare);
        void Execute(engine::render::RenderContext& context, const engine::render::CameraRenderData& data) override;
        static engine::render::Mesh* s_Mesh();
        // A handle: the flare may be destroyed while its pass is queued.
        engine::ObjRef<LensFlare> m_Flare;
    };

    ~LensFlare() override;

    engine::ObjRef<engine::render::Material> m_Material;
    std::vector<FlareData> m_Flares;
    float m_MinAngle = 30;
    float m_Clip = 1;
    float m_Scale = 1;
    float m_Spacing = 1;
    float m_DayNightThreshold = 2;

    // The point where the sun ray leaves the camera's view; false and zero when none.
    bool TryFindPoint(const engine::render::Camera& camera, engine::Vector3& point);
    engine::Light* light();

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

private:
    void BeginCameraRendering(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);
    engine::ObjRef<engine::Light> m_Light;
    std::shared_ptr<RenderPass> m_RenderPass;
    bool m_Subscribed = false;
};

}  // namespace CV
