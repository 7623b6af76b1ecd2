#pragma once
// Base of everything drawn on a canvas: colour, material, raycast target, and the rebuild
// of its mesh (populate, then the mesh modifiers in component order) before rendering.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

class IMeshModifier;

class Graphic : public UIBehaviour, public ICanvasElement {
public:
    static Material* defaultGraphicMaterial();
    static Texture2D* whiteTexture();

    Color color() const { return m_Color; }
    virtual void set_color(const Color& value);
    bool raycastTarget() const { return m_RaycastTarget; }
    void set_raycastTarget(bool value);
    Vector4 raycastPadding() const { return m_RaycastPadding; }
    void set_raycastPadding(const Vector4& v) { m_RaycastPadding = v; }

    virtual Material* defaultMaterial() const { return defaultGraphicMaterial(); }
    virtual Material* material() const;
    virtual void set_material(Material* value);
    // The material after the material modifiers of the object.
    virtual Material* materialForRendering() const;
    virtual Texture* mainTexture() const;

    Canvas* canvas() const;
    CanvasRenderer& canvasRenderer() { return m_CanvasRenderer; }
    const CanvasRenderer& canvasRenderer() const { return m_CanvasRenderer; }
    // Draw order within the root canvas (pre-order over the hierarchy); -1 when not drawn.
    int depth() const;

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool verticesDirty() const { return m_VertsDirty; }
    bool materialDirty() const { return m_MaterialDirty; }

    void RegisterDirtyLayoutCallback(Delegate<void()> cb) { m_OnDirtyLayout.Add(std::move(cb)); }
    void RegisterDirtyVerticesCallback(Delegate<void()> cb) { m_OnDirtyVertices.Add(std::move(cb)); }
    void RegisterDirtyMaterialCallback(Delegate<void()> cb) { m_OnDirtyMaterial.Add(std::move(cb)); }

    void Rebuild(CanvasUpdate update) override;
    Transform* canvasElementTransform() const override { return transform(); }
    Object* canvasElementOwner() const override { return const_cast<Graphic*>(this); }
    void LayoutComplete() override {}
    void GraphicUpdateComplete() override {}

    virtual void SetNativeSize() {}
    // Whether a hit at the screen point counts, after the raycast filters on the object and above.
    virtual bool Raycast(const Vector2& screenPoint, ICanvasCamera* eventCamera);
    Rect GetPixelAdjustedRect() const;

    // Mesh of the last rebuild (the canvas renderer's copy).
    const UIMesh& mesh() const { return m_CanvasRenderer.mesh(); }
    // Rebuilds the geometry now (tests and tools).
    void ForceRebuildMesh() { UpdateGeometry(); }
    // Colour, raycast settings and own material of another graphic (cloning a tree).
    void CopyGraphicSettings(const Graphic& other);

    const char* GetTypeName() const override { return "engine.ui.Graphic"; }

protected:
    Graphic() = default;

    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;
    void OnDidApplyAnimationProperties() override { SetAllDirty(); }

    Color m_Color = Color::white;
    bool m_RaycastTarget = true;
    Vector4 m_RaycastPadding;
    ObjRef<Material> m_Material;

private:
    // What a mesh rebuild takes from the object's other components, kept while the object's
    // component list is unchanged (a rebuild then reads none of them).
    struct Neighbours {
        std::uint32_t componentsVersion = 0;  // object versions start at 1
        RectTransform* rectTransform = nullptr;
        // In component order; a modifier destroyed since is skipped at use.
        std::vector<std::pair<ObjRef<Component>, IMeshModifier*>> meshModifiers;
    };
    // Inline: read several times per rebuild, and almost always still valid.
    const Neighbours& neighbours() const {
        const GameObject* go = gameObject();
        if (go && m_Neighbours.componentsVersion == go->componentsVersion()) return m_Neighbours;
        return RefreshNeighbours();
    }
    const Neighbours& RefreshNeighbours() const;
    void CacheCanvas() const;
    void DoMeshGeneration();

    mutable ObjRef<Canvas> m_Canvas;
    mutable bool m_CanvasCached = false;
    ObjRef<Canvas> m_RegisteredCanvas;
    CanvasRenderer m_CanvasRenderer;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    Event<> m_OnDirtyLayout;
    Event<> m_OnDirtyVertices;
    Event<> m_OnDirtyMaterial;
    mutable Neighbours m_Neighbours;
};

// Graphics per canvas, for the raycasters.
class GraphicRegistry {
public:
    static void RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
    static const std::vector<Graphic*>& GetGraphicsForCanvas(const Canvas* canvas);
    // Draw order of the active graphics below root (pre-order: parents before children,
    // siblings in order). Culled graphics take no index.
    static void CollectDrawOrder(Transform* root, std::vector<const Graphic*>& order);
};

}  // namespace engine::ui
