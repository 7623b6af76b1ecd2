#pragma once
// Base of the world renderers that build their geometry with the canvas' vertex builder but
// show it through their object's mesh holder and mesh renderer, so they sort, light and move
// like any world object. Setters only mark; the tracker rebuilds at a frame's first camera.
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/VertexHelper.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

using engine::ui::VertexHelper;

// A mesh effect beside an AdvancedRenderer: called after every geometry build and after every
// colour-only update, enabled or not; each effect checks its own state.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    virtual void ModifyColor(VertexHelper& vh) = 0;
    // True while the effect appends vertices: recolouring its output cannot be done in place.
    virtual bool AddsVertices() const { return false; }
};

class AdvancedRenderer : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.AdvancedRenderer")
    ~AdvancedRenderer() override;

    virtual engine::render::MeshRenderer* meshRenderer();
    virtual engine::render::Material* defaultMaterial();
    virtual engine::render::Material* material();
    virtual void set_material(engine::render::Material* value);
    virtual engine::render::Texture* mainTexture() { return nullptr; }

    static engine::render::Material* defaultStaticMaterial();
    static engine::render::MaterialPropertyBlock& materialPropertyBlock();

    const engine::Color& color() const { return m_Color; }
    void set_color(const engine::Color& value);
    bool flipX() const { return m_FlipX; }
    void set_flipX(bool value);
    bool flipY() const { return m_FlipY; }
    void set_flipY(bool value);
    std::string sortingLayerName();
    void set_sortingLayerName(const std::string& value);
    int sortingLayerID();
    void set_sortingLayerID(int value);
    int sortingOrder();
    void set_sortingOrder(int value);

    engine::render::MeshFilter* meshFilter();
    engine::render::Mesh* workerMesh();
    // The builder (null before the first enable and after destruction).
    VertexHelper* vertexHelper() const { return m_VertexHelper.get(); }

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual void SetColorDirty();
    virtual void SetAllDirty();
    bool verticesDirty() const { return m_VertsDirty; }
    bool materialDirty() const { return m_MaterialDirty; }
    bool colorDirty() const { return m_ColorDirty; }

    void UpdateSortingSetting();
    void Rebuild(engine::render::Camera* camera);
    virtual void UpdateGeometry();
    virtual void UpdateVertsColor();
    virtual void UpdateMaterial();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    AdvancedRenderer() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnUpdateColor(VertexHelper& vh);
    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateMaterialPropertyBlock(engine::render::MaterialPropertyBlock& block) { (void)block; }
    // Fills the work mesh from the builder and shows it.
    void ApplyBuilder();

    static int kMainTexID();

    engine::ObjRef<engine::render::Material> m_Material;
    engine::Color m_Color = engine::Color::white;
    bool m_FlipX = false;
    bool m_FlipY = false;
    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;
    engine::ObjRef<engine::render::MeshFilter> m_MeshFilter;
    engine::ObjRef<engine::render::MeshRenderer> m_MeshRenderer;
    engine::ObjRef<engine::render::Mesh> m_Mesh;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    bool m_ColorDirty = false;
    std::unique_ptr<VertexHelper> m_VertexHelper;

private:
    bool ModifiersAddVertices() const;
};

// The enabled world renderers; rebuilds what is dirty at the start of each camera's rendering.
class CameraRenderTracker {
public:
    static void TrackRender(AdvancedRenderer* r);
    static void UntrackRender(AdvancedRenderer* r);
    static void OnPreRender(engine::render::ScriptableRenderContext& context, engine::render::Camera* camera);
    static bool IsTracked(const AdvancedRenderer* r);
    static std::size_t trackedCount();
    static bool subscribed();

private:
    static std::unordered_set<AdvancedRenderer*>& m_RenderTracked();
};

}  // namespace CV
