#pragma once
// A cheap projected shadow for the meshes below an object: at each camera's start of
// rendering, one extra draw per sub-mesh with a material that flattens the mesh onto a
// horizontal plane at the object's height. Skinned meshes are baked in their pose first.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV::PlanarShadow {

class PlanarShadow : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.PlanarShadow.PlanarShadow")

    // A bake mesh for one skinned renderer; pooled across components and frames.
    struct RenderPass {
        RenderPass();
        RenderPass(const RenderPass&) = delete;
        RenderPass& operator=(const RenderPass&) = delete;
        engine::ObjRef<engine::render::Mesh> m_Mesh;
        engine::render::Mesh* m_Owned = nullptr;  // never destroyed: passes live for the process
        engine::ObjRef<engine::render::SkinnedMeshRenderer> renderer;
        engine::ObjRef<engine::render::Material> material;
        void Release();
        void Execute(engine::render::Camera* camera);
    };

    ~PlanarShadow() override;

    engine::render::Material* material() const { return m_Material.Get(); }
    void set_material(engine::render::Material* value) { m_Material = engine::ObjRef<engine::render::Material>(value); }
    const engine::Color& color() const { return m_Color; }
    void set_color(const engine::Color& value) { m_Color = value; }
    float fallOff() const { return m_FallOff; }
    void set_fallOff(float value) { m_FallOff = value; }

    static engine::render::MaterialPropertyBlock& materialPropertyBlock();
    static RenderPass* GetOrCreatePass(engine::render::SkinnedMeshRenderer* renderer);
    static std::size_t freePassCount();

    void BeginCameraRendering(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);
    void Swap() { std::swap(m_Renderers, m_LastRenderers); }
    void ReleaseRenderers();
    std::size_t passesInUse() const { return m_InUsedPasses.size(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Used {
        engine::ObjRef<engine::render::SkinnedMeshRenderer> renderer;
        RenderPass* pass;
    };
    Used* FindPass(const engine::ObjRef<engine::render::Renderer>& r);
    void WriteShadowValues();
    static std::vector<RenderPass*>& s_FreePasses();

    engine::ObjRef<engine::render::Material> m_Material;
    engine::Color m_Color{0, 0, 0, 1};
    float m_FallOff = 0;
    std::vector<engine::ObjRef<engine::render::Renderer>> m_LastRenderers;
    std::vector<engine::ObjRef<engine::render::Renderer>> m_Renderers;
    std::vector<Used> m_InUsedPasses;
    engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)> m_Handler;
};

}  // namespace CV::PlanarShadow
