#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine::ui {

// A graphic that masks and rect masks above it may clip. Clipping is a record (the clip
// rect on the canvas renderer); raycasts honour the masks through their filters.
class MaskableGraphic : public Graphic {
public:
    bool maskable() const { return m_Maskable; }
    void set_maskable(bool v) {
        if (m_Maskable == v) return;
        m_Maskable = v;
        SetMaterialDirty();
    }
    bool isMaskingGraphic() const { return m_IsMaskingGraphic; }
    void set_isMaskingGraphic(bool v) { m_IsMaskingGraphic = v; }

    // Applies the nearest enabled rect mask's clip rect, or none.
    void RecalculateClipping();

protected:
    MaskableGraphic() = default;
    void OnEnable() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;

private:
    bool m_Maskable = true;
    bool m_IsMaskingGraphic = false;
};

// A stencil mask: children are drawn only inside this rect; hits outside it are refused.
class Mask : public UIBehaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic() const { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool v) { m_ShowMaskGraphic = v; }
    bool MaskEnabled() const { return IsActive() && GetComponent<Graphic>() != nullptr; }
    bool IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) override;
    const char* GetTypeName() const override { return "engine.ui.Mask"; }

private:
    bool m_ShowMaskGraphic = true;
};

// A rectangular clip without stencil; the clip rect is this rect in its root canvas' space.
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
public:
    Vector4 padding() const { return m_Padding; }
    void set_padding(const Vector4& v) { m_Padding = v; }
    // Left, bottom, right and top insets applied to the rect.
    Rect canvasRect() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) override;
    const char* GetTypeName() const override { return "engine.ui.RectMask2D"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyChildren();
    Vector4 m_Padding;
};

}  // namespace engine::ui
