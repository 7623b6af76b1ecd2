#pragma once
// What a graphic hands over for drawing; nothing is drawn, tests read it.
#include "engine/core/math/Math.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UIVertex.h"

namespace engine::ui {

class CanvasRenderer {
public:
    const UIMesh& mesh() const { return m_Mesh; }
    void SetMesh(const UIMesh& mesh) {
        m_Mesh = mesh;
        ++m_MeshVersion;
    }
    // Writes the mesh in place (keeps the buffers' capacity between rebuilds).
    UIMesh& EditMesh() {
        ++m_MeshVersion;
        return m_Mesh;
    }
    int meshVersion() const { return m_MeshVersion; }
    void Clear() {
        m_Mesh.Clear();
        ++m_MeshVersion;
    }

    Color GetColor() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    float GetAlpha() const { return m_Color.a; }
    void SetAlpha(float a) { m_Color.a = a; }

    Material* material() const { return m_Material.Get(); }
    void SetMaterial(Material* m) { m_Material = ObjRef<Material>(m); }
    Texture* texture() const { return m_Texture.Get(); }
    void SetTexture(Texture* t) { m_Texture = ObjRef<Texture>(t); }

    bool cull() const { return m_Cull; }
    void set_cull(bool v) { m_Cull = v; }
    // Clip rect in canvas space set by a rect mask above (a record).
    void EnableRectClipping(const Rect& r) {
        m_ClipRect = r;
        m_HasClip = true;
    }
    void DisableRectClipping() { m_HasClip = false; }
    bool hasRectClipping() const { return m_HasClip; }
    Rect clipRect() const { return m_ClipRect; }

private:
    UIMesh m_Mesh;
    int m_MeshVersion = 0;
    Color m_Color = Color::white;
    ObjRef<Material> m_Material;
    ObjRef<Texture> m_Texture;
    bool m_Cull = false;
    bool m_HasClip = false;
    Rect m_ClipRect;
};

}  // namespace engine::ui
