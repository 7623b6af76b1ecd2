#pragma once
// Renderers: components that put a mesh with materials into every camera's draw list that
// sees them. Nothing is drawn; the pipeline records what would be.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Math.h"
#include "engine/render/DrawEntry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"

namespace engine::content {
class TemplateResolver;
}

namespace engine::render {

struct PipelineAccess;

enum class ReflectionProbeUsage { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

class Renderer : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.render.Renderer")
    ~Renderer() override;

    // Set by the pipeline: whether any camera drew the renderer in the last frame.
    bool isVisible() const { return m_IsVisible; }

    // The materials the renderer shares with others.
    std::vector<Material*> sharedMaterials() const;
    void set_sharedMaterials(const std::vector<Material*>& materials);
    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* material);
    // The renderer's own copies: the first call copies the shared materials, later calls
    // return the same copies. The copies go with the renderer.
    Material* material();
    void set_material(Material* material) { set_sharedMaterial(material); }
    std::vector<Material*> materials();
    int materialCount() const { return static_cast<int>(m_Materials.size()); }
    Material* materialAt(int index) const;

    // The renderer keeps a copy of the block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    bool HasPropertyBlock() const { return m_PropertyBlock != nullptr; }
    const PropertyBlockSnapshot& propertyBlock() const { return m_PropertyBlock; }

    int sortingLayerID() const { return m_SortingLayerID; }
    void set_sortingLayerID(int id) { m_SortingLayerID = SortingLayer::IsValid(id) ? id : 0; }
    std::string sortingLayerName() const { return SortingLayer::IDToName(m_SortingLayerID); }
    void set_sortingLayerName(const std::string& name) { m_SortingLayerID = SortingLayer::NameToID(name); }
    int sortingOrder() const { return m_SortingOrder; }
    void set_sortingOrder(int order) { m_SortingOrder = order; }

    ShadowCastingMode shadowCastingMode() const { return m_ShadowCasting; }
    void set_shadowCastingMode(ShadowCastingMode mode) { m_ShadowCasting = mode; }
    bool receiveShadows() const { return m_ReceiveShadows; }
    void set_receiveShadows(bool v) { m_ReceiveShadows = v; }
    LightProbeUsage lightProbeUsage() const { return m_LightProbeUsage; }
    void set_lightProbeUsage(LightProbeUsage v) { m_LightProbeUsage = v; }
    ReflectionProbeUsage reflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    void set_reflectionProbeUsage(ReflectionProbeUsage v) { m_ReflectionProbeUsage = v; }
    bool allowOcclusionWhenDynamic() const { return m_AllowOcclusionWhenDynamic; }
    void set_allowOcclusionWhenDynamic(bool v) { m_AllowOcclusionWhenDynamic = v; }

    // The mesh the renderer draws (null: nothing to draw) and its object-to-world matrix.
    virtual Mesh* drawMesh() { return nullptr; }
    virtual Matrix4x4 drawMatrix() const;
    // The drawn mesh's box in world space (empty at the object's position without a mesh).
    Bounds bounds();

    // The nearest enabled sorting group on the object or above it, or null.
    SortingGroup* sortingGroup() const;

    // The enabled renderers of active objects, in the order they were enabled.
    static const std::vector<Renderer*>& enabledRenderers();

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { m_GroupGeneration = 0; }

private:
    friend struct PipelineAccess;
    mutable ObjRef<SortingGroup> m_Group;
    mutable std::uint64_t m_GroupGeneration = 0;
    void SyncFirstMaterial() { m_FirstMaterial = m_Materials.empty() ? ObjRef<Material>() : m_Materials.front(); }
    std::vector<ObjRef<Material>> m_Materials;
    ObjRef<Material> m_FirstMaterial;  // m_Materials[0] kept beside the renderer for the per-frame walk
    std::vector<ObjRef<Material>> m_OwnMaterials;  // copies made by material()/materials()
    PropertyBlockSnapshot m_PropertyBlock;
    int m_SortingLayerID = 0;
    int m_SortingOrder = 0;
    ShadowCastingMode m_ShadowCasting = ShadowCastingMode::On;
    bool m_ReceiveShadows = true;
    LightProbeUsage m_LightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage m_ReflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    bool m_AllowOcclusionWhenDynamic = true;
    bool m_IsVisible = false;
    int m_RegistryIndex = -1;
};

class MeshFilter : public Component {
public:
    ENGINE_TYPE_NAME("engine.render.MeshFilter")
    ~MeshFilter() override;
    Mesh* sharedMesh() const { return m_Mesh.Get(); }
    void set_sharedMesh(Mesh* mesh);
    Mesh* mesh() const { return m_Mesh.Get(); }
    void set_mesh(Mesh* mesh) { set_sharedMesh(mesh); }

private:
    ObjRef<Mesh> m_Mesh;
};

class MeshRenderer : public Renderer {
public:
    ENGINE_TYPE_NAME("engine.render.MeshRenderer")
    // The mesh of the object's MeshFilter.
    Mesh* drawMesh() override;

private:
    friend class MeshFilter;
    // The filter's mesh, kept here by the filter so the per-frame walk needs no look-up.
    ObjRef<MeshFilter> m_Filter;
    ObjRef<Mesh> m_Mesh;
};

enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class SkinnedMeshRenderer : public Renderer {
public:
    ENGINE_TYPE_NAME("engine.render.SkinnedMeshRenderer")
    Mesh* sharedMesh() const { return m_Mesh.Get(); }
    void set_sharedMesh(Mesh* mesh) { m_Mesh = mesh; }
    std::vector<Transform*> bones() const;
    void set_bones(const std::vector<Transform*>& bones);
    Transform* rootBone() const { return m_RootBone.Get(); }
    void set_rootBone(Transform* bone) { m_RootBone = bone; }
    SkinQuality quality() const { return m_Quality; }
    void set_quality(SkinQuality q) { m_Quality = q; }
    bool updateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void set_updateWhenOffscreen(bool v) { m_UpdateWhenOffscreen = v; }

    // Writes the current pose into mesh by linear blend skinning of positions and normals,
    // relative to the renderer's position and rotation; the renderer's scale is taken out
    // unless useScale. Refused (false, logged naming the object) when a weighted bone index
    // has no bone or bind pose, a bone is gone, or the weights do not match the vertices.
    bool BakeMesh(Mesh& mesh, bool useScale = false) const;

    Mesh* drawMesh() override { return m_Mesh.Get(); }

private:
    ObjRef<Mesh> m_Mesh;
    std::vector<ObjRef<Transform>> m_Bones;
    ObjRef<Transform> m_RootBone;
    SkinQuality m_Quality = SkinQuality::Auto;
    bool m_UpdateWhenOffscreen = false;
};

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
public:
    ENGINE_TYPE_NAME("engine.render.SpriteRenderer")
    ~SpriteRenderer() override;

    Sprite* sprite() const { return m_Sprite.Get(); }
    // In simple mode the size follows the sprite.
    void set_sprite(Sprite* sprite);
    Color color() const { return m_Color; }
    void set_color(const Color& c);
    bool flipX() const { return m_FlipX; }
    void set_flipX(bool v);
    bool flipY() const { return m_FlipY; }
    void set_flipY(bool v);
    SpriteDrawMode drawMode() const { return m_DrawMode; }
    void set_drawMode(SpriteDrawMode mode);
    // The drawn size in units (sliced and tiled modes).
    Vector2 size() const { return m_Size; }
    void set_size(const Vector2& size);

    // The sprite's quad (simple), nine slices (sliced) or a tiled centre (tiled) in the
    // object's x-y plane; null without a sprite.
    Mesh* drawMesh() override;
    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

protected:
    void Awake() override;

private:
    void Rebuild();
    ObjRef<Sprite> m_Sprite;
    Color m_Color = Color::white;
    bool m_FlipX = false, m_FlipY = false;
    SpriteDrawMode m_DrawMode = SpriteDrawMode::Simple;
    Vector2 m_Size{1, 1};
    ObjRef<Mesh> m_Mesh;
    bool m_Dirty = true;
};

enum class LineTextureMode { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };

class LineRenderer : public Renderer {
public:
    ENGINE_TYPE_NAME("engine.render.LineRenderer")
    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    void set_positionCount(int count);
    // An index out of range is refused with a log line.
    bool SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& positions() const { return m_Positions; }

    bool loop() const { return m_Loop; }
    void set_loop(bool v) { m_Loop = v, m_Dirty = true; }
    bool useWorldSpace() const { return m_UseWorldSpace; }
    void set_useWorldSpace(bool v) { m_UseWorldSpace = v, m_Dirty = true; }
    float startWidth() const { return m_StartWidth; }
    void set_startWidth(float v) { m_StartWidth = v, m_Dirty = true; }
    float endWidth() const { return m_EndWidth; }
    void set_endWidth(float v) { m_EndWidth = v, m_Dirty = true; }
    float widthMultiplier() const { return m_WidthMultiplier; }
    void set_widthMultiplier(float v) { m_WidthMultiplier = v, m_Dirty = true; }
    Color startColor() const { return m_StartColor; }
    void set_startColor(const Color& c) { m_StartColor = c, m_Dirty = true; }
    Color endColor() const { return m_EndColor; }
    void set_endColor(const Color& c) { m_EndColor = c, m_Dirty = true; }
    LineTextureMode textureMode() const { return m_TextureMode; }
    void set_textureMode(LineTextureMode mode) { m_TextureMode = mode, m_Dirty = true; }

    // A ribbon along the positions, its width across each segment in the x-y plane.
    Mesh* drawMesh() override;
    Matrix4x4 drawMatrix() const override;

private:
    std::vector<Vector3> m_Positions{Vector3(0, 0, 0), Vector3(0, 0, 1)};
    bool m_Loop = false;
    bool m_UseWorldSpace = true;
    float m_StartWidth = 1, m_EndWidth = 1, m_WidthMultiplier = 1;
    Color m_StartColor = Color::white, m_EndColor = Color::white;
    LineTextureMode m_TextureMode = LineTextureMode::Stretch;
    ObjRef<Mesh> m_Mesh;
    bool m_Dirty = true;
};

// Effects are not simulated: the calls are recorded for tests to read.
class ParticleSystem : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.render.ParticleSystem")
    enum class Call { Play, Stop, Pause, Clear, Simulate };
    struct Record {
        Call call;
        bool withChildren;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float t, bool withChildren = true);
    bool isPlaying() const { return m_State == State::Playing; }
    bool isPaused() const { return m_State == State::Paused; }
    bool isStopped() const { return m_State == State::Stopped; }
    bool playOnAwake() const { return m_PlayOnAwake; }
    void set_playOnAwake(bool v) { m_PlayOnAwake = v; }
    const std::vector<Record>& calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }

    void Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver);

protected:
    void OnEnable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void Apply(Call call, bool withChildren);
    State m_State = State::Stopped;
    bool m_PlayOnAwake = false;
    std::vector<Record> m_Calls;
};

}  // namespace engine::render
