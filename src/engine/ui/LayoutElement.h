/*
 * Stores hand-set minimum, preferred and flexible sizes and reports them to the layout pass.
 * Changed values, enabling, reparenting and animation all lead to SetDirty, which requests a
 * rebuild only while the element is active. Disabling takes its own path, since that check would
 * swallow the request.
 */
#pragma once
// Authored layout sizes that override (by priority) what other elements report.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;

    // When true, LayoutGroup leaves this rect out, unless another live ignorer on the same object
    // answers false.
    bool ignoreLayout() const override { return m_IgnoreLayout; }
    void set_ignoreLayout(bool v) { Set(m_IgnoreLayout, v); }
    // Nothing to work out: the getters return the stored sizes.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return m_MinWidth; }
    void set_minWidth(float v) { Set(m_MinWidth, v); }
    float minHeight() const override { return m_MinHeight; }
    void set_minHeight(float v) { Set(m_MinHeight, v); }
    float preferredWidth() const override { return m_PreferredWidth; }
    void set_preferredWidth(float v) { Set(m_PreferredWidth, v); }
    float preferredHeight() const override { return m_PreferredHeight; }
    void set_preferredHeight(float v) { Set(m_PreferredHeight, v); }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    void set_flexibleWidth(float v) { Set(m_FlexibleWidth, v); }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    void set_flexibleHeight(float v) { Set(m_FlexibleHeight, v); }
    int layoutPriority() const override { return m_LayoutPriority; }
    void set_layoutPriority(int v) { Set(m_LayoutPriority, v); }

    const char* GetTypeName() const override { return "engine.ui.LayoutElement"; }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    // The rect now sits under another parent, whose group has to place it.
    void OnTransformParentChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }
    void SetDirty();

private:
    template <typename T>
    void Set(T& field, T value) {
        // Setting an equal value requests no rebuild, so repeating the same assignment each frame
        // is cheap.
        if (field == value) return;
        field = value;
        SetDirty();
    }
    bool m_IgnoreLayout = false;
    // Sizes start at -1 rather than 0, so a 0 set by hand stays distinct from an unset size.
    float m_MinWidth = -1;
    float m_MinHeight = -1;
    float m_PreferredWidth = -1;
    float m_PreferredHeight = -1;
    float m_FlexibleWidth = -1;
    float m_FlexibleHeight = -1;
    int m_LayoutPriority = 1;
};

}  // namespace engine::ui
