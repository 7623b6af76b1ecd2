/*
 * Implements two layout elements that take their sizes from another rectangle. In the min/max one,
 * Calculate reads the content's sizes into the totals, the getters hand them out clamped, and
 * SetContent resizes the content from the unclamped totals, so calculating has to come before
 * setting on an axis. The reference one stores no sizes: its getters query the target when asked,
 * and a listener component on the target marks the reference dirty when the target changes. Both
 * guard these queries with a flag, so a chain that leads back ends instead of recursing.
 */
#include "widgets/layout/LayoutElements.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::LayoutRebuilder;
using engine::ui::LayoutUtility;
using engine::ui::RectTransform;

namespace {

// Moves shorter than 0.00001 count as no change: a step of 0.000005 on x gives a squared distance
// of 2.5e-11, below 1e-10. The skipped value is not stored, so small steps add up against the old
// one until they pass the threshold.
bool SetChanged(engine::Vector2& current, const engine::Vector2& v) {
    const float dx = v.x - current.x, dy = v.y - current.y;
    if (dx * dx + dy * dy < 1e-10f) return false;
    current = v;
    return true;
}

void WarnLoop(bool& warned, const engine::Component* self) {
    // Nothing in these classes resets the flag, so a component logs the warning once, however many
    // passes meet the loop.
    if (warned) return;
    warned = true;
    engine::Debug::LogWarning(std::string(self->GetTypeName()) + " on '" + self->gameObject()->name() +
                              "' was asked for a size while answering one (its target leads back to it); answering -1");
}

// The reference is taken by value because the coroutine outlives the call that started it, and is
// tested after the wait since the rectangle may be gone by then.
engine::Routine MarkNextFrame(engine::ObjRef<RectTransform> rect) {
    engine::NextFrame next;
    co_await next;
    if (rect) LayoutRebuilder::MarkLayoutForRebuild(rect.Get());
}

}  // namespace

namespace Corvane::UI {

void ContentMinMaxSizeLayout::set_horizontalFit(FitMode v) {
    if (m_HorizontalFit == v) return;
    m_HorizontalFit = v;
    SetDirty();
}

void ContentMinMaxSizeLayout::set_verticalFit(FitMode v) {
    if (m_VerticalFit == v) return;
    m_VerticalFit = v;
    SetDirty();
}

void ContentMinMaxSizeLayout::set_minSize(const engine::Vector2& v) {
    if (SetChanged(m_MinSize, v)) SetDirty();
}

void ContentMinMaxSizeLayout::set_maxSize(const engine::Vector2& v) {
    if (SetChanged(m_MaxSize, v)) SetDirty();
}

void ContentMinMaxSizeLayout::SetDirty() {
    if (!IsActive()) return;
    // A mark during the pass would be lost with the pass: ask again next frame.
    if (engine::ui::CanvasUpdateRegistry::IsRebuildingLayout())
        StartCoroutine(MarkNextFrame(rectTransform()));
    else
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentMinMaxSizeLayout::OnDisable() {
    m_Tracker.Clear();
    // Marks directly, since SetDirty would return early if IsActive is already false here.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentMinMaxSizeLayout::OnRectTransformDimensionsChange() {
    engine::Transform* parent = transform()->parent();
    // A size change counts when there is no parent or the parent has a LayoutGroup; under any
    // other parent it is ignored.
    if (!parent || parent->gameObject()->GetComponent<engine::ui::LayoutGroup>()) SetDirty();
}

// The lower limit is tested first, so a value below it gets the minimum even if the maximum is
// smaller. With limits 100 and 300, 50 gives 100, 200 stays and 450 gives 300.
float ContentMinMaxSizeLayout::Clamp(float v, int axis) const {
    const float lo = axis == 0 ? m_MinSize.x : m_MinSize.y;
    const float hi = axis == 0 ? m_MaxSize.x : m_MaxSize.y;
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float ContentMinMaxSizeLayout::Report(float v) const {
    if (!m_Calculating) return v;
    WarnLoop(m_Warned, this);
    return -1.0f;
}

void ContentMinMaxSizeLayout::Calculate(int axis) {
    float lo = 0, pref = 0, flex = 0;
    // A nested call skips the query and stores zeros for its axis; if that is the same axis, the
    // outer call then overwrites them with its own results.
    if (m_Content && !m_Calculating) {
        m_Calculating = true;
        LayoutUtility::GetLayoutSizes(m_Content.Get(), axis, lo, pref, flex);
        m_Calculating = false;
    }
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = lo;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = pref;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = flex;
}

void ContentMinMaxSizeLayout::SetContent(int axis) {
    // Only the horizontal step clears, because the vertical one adds to the same tracker
    // afterwards; clearing in both would drop the X entry.
    if (axis == 0) m_Tracker.Clear();
    RectTransform* content = m_Content.Get();
    if (!content) return;
    m_Tracker.Add(this, content,
                  (axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY) |
                      DrivenTransformProperties::Anchors);
    // Both anchors sit on the parent's top left corner, so they do not stretch the content and its
    // sizeDelta equals its size.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({0, 1});
    const auto a = static_cast<RectTransform::Axis>(axis);
    switch (axis == 0 ? m_HorizontalFit : m_VerticalFit) {
        case FitMode::PreferredSize:
            // Uses the total before clamping: a content that prefers 500 under a maximum of 300 is
            // itself sized to 500, while preferredWidth reports 300.
            content->SetSizeWithCurrentAnchors(a, axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y);
            break;
        case FitMode::MinSize:
            content->SetSizeWithCurrentAnchors(a, axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y);
            break;
        case FitMode::Unconstrained: {
            const engine::Vector2 own = rectTransform()->sizeDelta();
            engine::Vector2 size = content->sizeDelta();
            (axis == 0 ? size.x : size.y) = axis == 0 ? own.x : own.y;
            content->set_sizeDelta(size);
            break;
        }
    }
}

// Writes the fields directly, so loading does not by itself request a layout pass.
void ContentMinMaxSizeLayout::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    resolver.Read(data, "m_Content", m_Content);
    Read(data, "m_HorizontalFit", m_HorizontalFit);
    Read(data, "m_VerticalFit", m_VerticalFit);
    Read(data, "m_MinSize", m_MinSize);
    Read(data, "m_MaxSize", m_MaxSize);
}

}  // namespace Corvane::UI

// ---- LayoutElementListener

LayoutElementReference* LayoutElementListener::reference() const {
    // An empty reference gives null, which Notify checks before calling.
    return dynamic_cast<LayoutElementReference*>(m_LayoutElementReference.Get());
}

void LayoutElementListener::set_reference(LayoutElementReference* v) { m_LayoutElementReference = v; }

void LayoutElementListener::Notify() {
    if (LayoutElementReference* ref = reference()) ref->SetDirty();
}

// ---- LayoutElementReference

void LayoutElementReference::set_target(RectTransform* v) {
    if (m_Target.Get() == v) return;
    DropListener();
    m_Target = v;
    // SetupListener reads m_Target, so it runs after the assignment. A disabled reference gets its
    // listener later, from OnEnable.
    if (isActiveAndEnabled()) SetupListener();
    SetDirty();
}

void LayoutElementReference::set_padding(const engine::ui::RectOffset& v) {
    if (m_Padding == v) return;
    m_Padding = v;
    SetDirty();
}

void LayoutElementReference::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElementReference::OnEnable() {
    SetupListener();
    SetDirty();
}

void LayoutElementReference::OnDisable() {
    DropListener();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElementReference::SetupListener() {
    if (!m_Target) return;
    engine::GameObject* go = m_Target->gameObject();
    LayoutElementListener* listener = go->GetComponent<LayoutElementListener>();
    if (!listener) {
        listener = go->AddComponent<LayoutElementListener>();
        listener->set_hideFlags(engine::HideFlags::HideInHierarchy | engine::HideFlags::DontSave);
    }
    // If OnEnable runs inside AddComponent, it comes before this line, finds no reference yet and
    // Notify does nothing.
    listener->set_reference(this);
    m_Listener = listener;
}

void LayoutElementReference::DropListener() {
    if (m_Listener) {
        LayoutElementListener* listener = m_Listener.Get();
        listener->set_reference(nullptr);  // no calls back into a reference that is leaving
        engine::Object::Destroy(listener);
    }
    m_Listener = nullptr;
}

template <typename F>
float LayoutElementReference::Answer(F&& size) const {
    // Without a target there is nothing to mirror: not set.
    if (!m_Target) return -1.0f;
    // A second entry on the same object means the target led back here. m_LoopHit tells the outer
    // call, still on the stack, that its result rests on this -1.
    if (m_Answering) {
        m_LoopHit = true;
        WarnLoop(m_Warned, this);
        return -1.0f;
    }
    m_Answering = true;
    m_LoopHit = false;
    const float v = size(m_Target.Get());
    m_Answering = false;
    const bool loop = m_LoopHit;
    m_LoopHit = false;
    // If A targets B and B targets A, A asks B, B asks A, and A's inner call returns -1. B adds
    // its padding to what it gets from that, so A discards the answer and returns -1 itself.
    return loop ? -1.0f : v;
}

float LayoutElementReference::minWidth() const {
    return Answer([&](RectTransform* t) { return LayoutUtility::GetMinWidth(t) + m_Padding.horizontal(); });
}
float LayoutElementReference::preferredWidth() const {
    return Answer([&](RectTransform* t) { return LayoutUtility::GetPreferredWidth(t) + m_Padding.horizontal(); });
}
float LayoutElementReference::flexibleWidth() const {
    // Flexible sizes are shares of spare room, not lengths, so no padding is added.
    return Answer([](RectTransform* t) { return LayoutUtility::GetFlexibleWidth(t); });
}
float LayoutElementReference::minHeight() const {
    return Answer([&](RectTransform* t) { return LayoutUtility::GetMinHeight(t) + m_Padding.vertical(); });
}
float LayoutElementReference::preferredHeight() const {
    return Answer([&](RectTransform* t) { return LayoutUtility::GetPreferredHeight(t) + m_Padding.vertical(); });
}
float LayoutElementReference::flexibleHeight() const {
    return Answer([](RectTransform* t) { return LayoutUtility::GetFlexibleHeight(t); });
}

void LayoutElementReference::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Target", m_Target);
    if (auto it = data.find("m_Padding"); it != data.end() && it->is_object()) {
        auto field = [&](const char* name, int& out) {
            // A side that is absent or not an integer keeps its present value.
            if (auto f = it->find(name); f != it->end() && f->is_number_integer()) out = f->get<int>();
        };
        field("m_Left", m_Padding.left);
        field("m_Right", m_Padding.right);
        field("m_Top", m_Padding.top);
        field("m_Bottom", m_Padding.bottom);
    }
}
