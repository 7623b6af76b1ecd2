#pragma once
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine::render {
class Material;
}

namespace engine::ui {

class Graphic;
using render::Material;

// Changes a graphic's mesh after it was populated; applied in component order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& verts) = 0;
    // The older form on a finished mesh; the canvas never calls it.
    virtual void ModifyMesh(UIMesh& /*mesh*/) {}
};

class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

// A mesh effect on a graphic's object: enabling, disabling or animating it rebuilds the mesh.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
public:
    // Subclasses change the mesh here; ModifyMesh skips inactive effects.
    virtual void ModifyMeshActive(VertexHelper& verts) = 0;
    using IMeshModifier::ModifyMesh;
    void ModifyMesh(VertexHelper& verts) final {
        if (IsActive()) ModifyMeshActive(verts);
    }
    Graphic* graphic() const;

protected:
    BaseMeshEffect() = default;
    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
    void OnDidApplyAnimationProperties() override { SetGraphicDirty(); }
    void SetGraphicDirty();

private:
    mutable ObjRef<Graphic> m_Graphic;
};

}  // namespace engine::ui
