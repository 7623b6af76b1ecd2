/*
 * The two elements differ in when they work out their sizes. ContentMinMaxSizeLayout stores them
 * in the calculate calls and its getters read that store, so they are current only after those
 * calls; it is a controller too and sizes its content in the set calls. LayoutElementReference
 * leaves the calculate calls empty and does the work in its getters, relying on
 * LayoutElementListener, a helper component on the target, to hear when a new pass is needed.
 */
#pragma once
// Layout elements that answer for another rectangle: one child's sizes clamped to limits,
// or a referenced rectangle's sizes plus padding. Both answer -1 (not set) when asked
// again while answering, which a content or target that leads back to them would cause.
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Math.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace Corvane::UI {

// Reports the content's sizes held within limits, then gives the content its full minimum or
// preferred size, or this rectangle's own size, depending on the fit mode of the axis.
class ContentMinMaxSizeLayout : public engine::ui::UIBehaviour,
                                public engine::ui::ILayoutElement,
                                public engine::ui::ILayoutController {
public:
    ENGINE_TYPE_NAME("Corvane.UI.ContentMinMaxSizeLayout")
    enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    engine::ui::RectTransform* content() const { return m_Content.Get(); }
    void set_content(engine::ui::RectTransform* v) { m_Content = v; }
    FitMode horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode v);
    FitMode verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode v);
    engine::Vector2 minSize() const { return m_MinSize; }
    void set_minSize(const engine::Vector2& v);
    engine::Vector2 maxSize() const { return m_MaxSize; }
    void set_maxSize(const engine::Vector2& v);

    void CalculateLayoutInputHorizontal() override { Calculate(0); }
    void CalculateLayoutInputVertical() override { Calculate(1); }
    // Minimum and preferred sizes are clamped before Report, which replaces the result by -1 while
    // a calculation is running. Flexible sizes skip the clamp, as the limits are lengths.
    float minWidth() const override { return Report(Clamp(m_TotalMinSize.x, 0)); }
    float preferredWidth() const override { return Report(Clamp(m_TotalPreferredSize.x, 0)); }
    float flexibleWidth() const override { return Report(m_TotalFlexibleSize.x); }
    float minHeight() const override { return Report(Clamp(m_TotalMinSize.y, 1)); }
    float preferredHeight() const override { return Report(Clamp(m_TotalPreferredSize.y, 1)); }
    float flexibleHeight() const override { return Report(m_TotalFlexibleSize.y); }
    int layoutPriority() const override { return 0; }
    void SetLayoutHorizontal() override { SetContent(0); }
    void SetLayoutVertical() override { SetContent(1); }

    const engine::ui::DrivenRectTransformTracker& tracker() const { return m_Tracker; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;
    void SetDirty();

private:
    void Calculate(int axis);
    void SetContent(int axis);
    float Clamp(float v, int axis) const;
    float Report(float v) const;

    engine::ObjRef<engine::ui::RectTransform> m_Content;
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    engine::Vector2 m_MinSize{0, 0};
    // Zero is a real limit here, not the absence of one: with both vectors at their defaults, a
    // preferred width of 50 is reported as 0.
    engine::Vector2 m_MaxSize{0, 0};
    engine::ui::DrivenRectTransformTracker m_Tracker;
    // Unclamped results of the last Calculate, x from the horizontal call and y from the vertical
    // one; the limits are applied only in the getters.
    engine::Vector2 m_TotalMinSize{0, 0};
    engine::Vector2 m_TotalPreferredSize{0, 0};
    engine::Vector2 m_TotalFlexibleSize{0, 0};
    bool m_Calculating = false;
    // Mutable because the warning is raised from const getters.
    mutable bool m_Warned = false;
};

}  // namespace Corvane::UI

class LayoutElementReference;

// Put on the referenced rectangle, hidden and not saved: tells the reference of its changes.
class LayoutElementListener : public engine::ui::UIBehaviour {
public:
    ENGINE_TYPE_NAME("LayoutElementListener")
    LayoutElementReference* reference() const;
    void set_reference(LayoutElementReference* v);

protected:
    // Notify ends in the reference's SetDirty, which does nothing while the reference is inactive.
    void OnEnable() override { Notify(); }
    void OnDisable() override { Notify(); }
    void OnRectTransformDimensionsChange() override { Notify(); }

private:
    void Notify();
    // LayoutElementReference is still an incomplete type here, so the link is held as
    // engine::Object and reference() casts it back in the source file.
    engine::ObjRef<engine::Object> m_LayoutElementReference;
};

// Controls the listener's life: it is set up on enabling or when an enabled reference gets a new
// target, and destroyed on disabling or a change of target.
class LayoutElementReference : public engine::ui::UIBehaviour, public engine::ui::ILayoutElement {
public:
    ENGINE_TYPE_NAME("LayoutElementReference")

    engine::ui::RectTransform* target() const { return m_Target.Get(); }
    void set_target(engine::ui::RectTransform* v);
    engine::ui::RectOffset padding() const { return m_Padding; }
    void set_padding(const engine::ui::RectOffset& v);
    LayoutElementListener* listener() const { return m_Listener.Get(); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override;
    float preferredWidth() const override;
    float flexibleWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;
    float flexibleHeight() const override;
    int layoutPriority() const override { return 0; }

    void SetDirty();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The body is in the source file, so only code there can call it with a new callable.
    template <typename F>
    float Answer(F&& size) const;
    void SetupListener();
    void DropListener();

    engine::ObjRef<engine::ui::RectTransform> m_Target;
    engine::ui::RectOffset m_Padding;
    engine::ObjRef<engine::ui::RectTransform> m_RectTransform;
    engine::ObjRef<LayoutElementListener> m_Listener;
    // True for the length of one query. m_LoopHit carries the news of a re-entry from the inner
    // call to the outer one; both change inside const getters.
    mutable bool m_Answering = false;
    mutable bool m_LoopHit = false;
    mutable bool m_Warned = false;
};

// Repeats the enumerators of FitMode by name and value, so a change to the enum has to be made
// here too.
ENGINE_ENUM_NAMES(Corvane::UI::ContentMinMaxSizeLayout::FitMode, {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});
