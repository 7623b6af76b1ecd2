#pragma once
// Replaces its graphic's mesh with a thick polyline: a strip of quads through the points,
// mitred at the joints, in the graphic's colour. The strip is built whether or not the
// component is enabled, for as long as it sits on the graphic's object.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshModifiers.h"

namespace engine::content {
class TemplateResolver;
}

class LineMeshModifier : public engine::ui::UIBehaviour, public engine::ui::IMeshModifier {
public:
    ENGINE_TYPE_NAME("LineMeshModifier")

    const std::vector<engine::Vector3>& Positions() const { return m_Positions; }
    void set_Positions(std::vector<engine::Vector3> positions);
    float Width() const { return m_Width; }
    void set_Width(float width);
    bool ClosePath() const { return m_ClosePath; }
    void set_ClosePath(bool closed);
    engine::ui::Graphic* Graphic() const;

    // Marks the graphic's vertices dirty; with recalculate the joint normals are redone too
    // (a pending recalculation survives a false argument).
    void SetDirty(bool recalculate);
    bool IsValid() const { return m_Positions.size() >= 2; }

    using engine::ui::IMeshModifier::ModifyMesh;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    // One offset per point, scaled for the mitre (valid after a rebuild).
    const std::vector<engine::Vector3>& cachedNormals() const { return m_CachedNormals; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetDirty(true); }

private:
    void CalculateNormals();
    bool DrawsClosed() const { return m_ClosePath && m_Positions.size() >= 3; }

    std::vector<engine::Vector3> m_Positions{{0, 0, 0}, {1, 1, 0}};
    float m_Width = 2;
    bool m_ClosePath = true;
    mutable engine::ObjRef<engine::ui::Graphic> m_Graphic;
    bool m_Dirty = true;
    std::vector<engine::Vector3> m_CachedNormals;
    std::vector<engine::Vector3> m_Directions;  // scratch: one unit direction per segment
};
