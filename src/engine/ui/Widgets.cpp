/*
 * Turns clicks, submits, drags and property changes into widget state, visuals and callbacks.
 * Input handlers first check that the widget is active and interactable, then go through the same
 * setters that code uses. Slider::Set and Toggle::Set ignore a value that changes nothing, and
 * update the visuals before they invoke the callback. A toggle also consults its group, which may
 * switch other toggles off or keep the last one on.
 */
#include "engine/ui/Widgets.h"
#include "engine/ui/InterfaceCast.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
// A component without a game object counts as not interactable.
bool GroupsAllow(const Component* c) { return c->gameObject() && CanvasGroup::GetEffectiveInteractable(c->gameObject()); }
}  // namespace

// ---- Button ----

bool Button::IsInteractable() const { return m_Interactable && GroupsAllow(this); }

// Shared by click and submit, so both obey the same checks; the mouse button test belongs to
// clicks alone.
void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    m_OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

// ---- Slider ----

bool Slider::IsInteractable() const { return m_Interactable && GroupsAllow(this); }

void Slider::set_fillRect(RectTransform* v) {
    m_FillRect = ObjRef<RectTransform>(v);
    // Must run before UpdateVisuals, which relies on the cached parent. Null or the slider's own
    // rect is dropped again here.
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* v) {
    m_HandleRect = ObjRef<RectTransform>(v);
    UpdateCachedReferences();
    UpdateVisuals();
}

void Slider::set_direction(Direction v) {
    if (m_Direction == v) return;
    m_Direction = v;
    UpdateVisuals();
}

void Slider::set_minValue(float v) {
    if (m_MinValue == v) return;
    m_MinValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    if (m_MaxValue == v) return;
    m_MaxValue = v;
    Set(m_Value, true);
    // Set returns early when the value still fits, yet the picture changes: with value 0.5 and
    // minimum 0, raising the maximum from 1 to 2 moves the normalized value from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
    if (m_WholeNumbers == v) return;
    m_WholeNumbers = v;
    // Switching on stores the rounded value and notifies if it differs, so 2.4 becomes 2;
    // switching off later does not bring the fraction back.
    Set(m_Value, true);
    UpdateVisuals();
}

float Slider::value() const { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

float Slider::normalizedValue() const {
    // An empty range has no meaningful position, so it reads as 0 instead of dividing by a width
    // near zero.
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, value());
}

void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, v)); }

// Keeps NaN out of m_Value: NaN never equals itself, so the equality test in Set would fail on
// each call and notify every time.
float Slider::ClampValue(float input) const {
    // A non-number (from a script) rests at the minimum.
    float v = input == input ? Mathf::Clamp(input, m_MinValue, m_MaxValue) : m_MinValue;
    if (m_WholeNumbers) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float input, bool sendCallback) {
    const float newValue = ClampValue(input);
    // Compares after clamping, so setting 1.5 on a slider already at its maximum of 1 stays
    // silent.
    if (m_Value == newValue) return;
    m_Value = newValue;
    UpdateVisuals();
    if (sendCallback) m_OnValueChanged.Invoke(newValue);
}

// Resolves the parents that UpdateVisuals and UpdateDrag measure against. The slider's own rect is
// refused, because driving its anchors would move the whole slider; the reference itself is
// cleared, so the getter then returns null.
void Slider::UpdateCachedReferences() {
    RectTransform* self = rectTransform();
    RectTransform* fill = m_FillRect.Get();
    if (fill && fill != self) {
        m_FillContainerRect = ObjRef<RectTransform>(InterfaceCast<RectTransform>(fill->parent()));
        m_FillImage = ObjRef<Image>(fill->gameObject()->GetComponent<Image>());
    } else {
        m_FillRect.Reset();
        m_FillContainerRect.Reset();
        m_FillImage.Reset();
    }
    RectTransform* handle = m_HandleRect.Get();
    if (handle && handle != self) {
        m_HandleContainerRect = ObjRef<RectTransform>(InterfaceCast<RectTransform>(handle->parent()));
    } else {
        m_HandleRect.Reset();
        m_HandleContainerRect.Reset();
    }
}

void Slider::UpdateVisuals() {
    // Starting over releases rects that are no longer driven; the current ones are added again
    // below.
    m_Tracker.Clear();
    const float nv = normalizedValue();
    const int a = axis();
    if (m_FillContainerRect) {
        RectTransform* fill = m_FillRect.Get();
        m_Tracker.Add(this, fill, DrivenTransformProperties::Anchors);
        Vector2 anchorMin = Vector2::zero;
        Vector2 anchorMax = Vector2::one;
        Image* image = m_FillImage.Get();
        if (image && image->type() == Image::Type::Filled) {
            // A filled image shows the value through its fill amount, so its anchors stay
            // stretched over the whole container.
            image->set_fillAmount(nv);
        } else if (reverseValue()) {
            // Reversed fills grow from the far end: at 0.25 the anchors run from 0.75 to 1.
            anchorMin[a] = 1 - nv;
        } else {
            anchorMax[a] = nv;
        }
        fill->SetLayout(anchorMin, anchorMax, fill->anchoredPosition(), fill->sizeDelta(), fill->pivot());
    }
    if (m_HandleContainerRect) {
        RectTransform* handle = m_HandleRect.Get();
        m_Tracker.Add(this, handle, DrivenTransformProperties::Anchors);
        Vector2 anchorMin = Vector2::zero;
        Vector2 anchorMax = Vector2::one;
        // Equal anchors pin the handle to one point along the axis, while it stays stretched
        // across the other.
        anchorMin[a] = anchorMax[a] = reverseValue() ? 1 - nv : nv;
        handle->SetLayout(anchorMin, anchorMax, handle->anchoredPosition(), handle->sizeDelta(), handle->pivot());
    }
}

void Slider::OnEnable() {
    UpdateCachedReferences();
    // Brings a stored value into range without notifying. The references come first because Set
    // may redraw, and the redraw after it covers an unchanged value, since OnDisable cleared the
    // tracker.
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

void Slider::OnDidApplyAnimationProperties() {
    // Animation changes the fields without going through Set, so the limits are applied here; no
    // callback is sent.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(PointerEventData& e, ICanvasCamera* cam) {
    // The handle's container is preferred as the track; a slider with only a fill drags along the
    // fill's container. A track without length is skipped, as its size is the divisor below.
    RectTransform* clickRect = m_HandleContainerRect ? m_HandleContainerRect.Get() : m_FillContainerRect.Get();
    const int a = axis();
    if (!clickRect || clickRect->rect().size()[a] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, e.position, cam, local)) return;
    local -= clickRect->rect().position();
    // On a track 200 long, a point 50 from its start with no offset gives 0.25, or 0.75 when
    // reversed.
    const float v = Mathf::Clamp01((local - m_Offset)[a] / clickRect->rect().size()[a]);
    set_normalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    m_Offset = Vector2::zero;
    RectTransform* handle = m_HandleRect.Get();
    const Vector2 pressPoint = e.pointerPressRaycast.screenPosition;
    if (m_HandleContainerRect && handle &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, pressPoint, e.enterEventCamera())) {
        // Remembers where the handle was grabbed. UpdateDrag subtracts this, so the handle does
        // not jump under the pointer, and the press alone leaves the value as it was.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pressPoint, e.pressEventCamera(), local))
            m_Offset = local;
    } else {
        // A press off the handle jumps the value to the pointer.
        UpdateDrag(e, e.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e, e.pressEventCamera());
}

// ---- Toggle ----

bool Toggle::IsInteractable() const { return m_Interactable && GroupsAllow(this); }

void Toggle::set_graphic(Graphic* g) {
    m_Graphic = ObjRef<Graphic>(g);
    PlayEffect();
}

void Toggle::set_group(ToggleGroup* g) {
    SetToggleGroup(g, true);
    PlayEffect();
}

// With setMemberValue false only the registration changes and m_Group is kept, which is how
// disabling and enabling leave and rejoin the same group. A toggle that joins while on switches
// the others off, so the latest to join wins.
void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue) {
    if (ToggleGroup* old = m_Group.Get()) old->UnregisterToggle(this);
    if (setMemberValue) m_Group = ObjRef<ToggleGroup>(newGroup);
    if (newGroup && IsActive()) newGroup->RegisterToggle(this);
    if (newGroup && m_IsOn && IsActive()) newGroup->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (m_IsOn == value) return;
    // Stored before the group is asked, so AnyTogglesOn sees the new state. When B goes on while A
    // is on, A's own Set finds B on and stays off; A's listeners hear false before B's hear true.
    m_IsOn = value;
    ToggleGroup* g = m_Group.Get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // Turning off the last toggle of a group that forbids it puts it back on, and the callback
        // then reports true.
        if (m_IsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            m_IsOn = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect();
    if (sendCallback) m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::PlayEffect() {
    if (Graphic* g = m_Graphic.Get()) g->canvasRenderer().SetAlpha(m_IsOn ? 1.0f : 0.0f);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    set_isOn(!m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::OnEnable() {
    SetToggleGroup(m_Group.Get(), false);
    PlayEffect();
}

void Toggle::OnDisable() { SetToggleGroup(nullptr, false); }

void Toggle::OnDidApplyAnimationProperties() { PlayEffect(); }

// ---- ToggleGroup ----

std::vector<Toggle*> ToggleGroup::Live() const {
    // Callers loop over this copy, so a callback that registers or unregisters a toggle does not
    // disturb their iteration.
    std::vector<Toggle*> out;
    for (auto& t : m_Toggles)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Registering twice keeps the first entry and its place; the order decides which toggle
    // GetFirstActiveToggle returns.
    for (auto& t : m_Toggles)
        if (t.Get() == toggle) return;
    m_Toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(m_Toggles, [toggle](const ObjRef<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Live()) {
        if (t == toggle) continue;
        if (sendCallback) {
            t->set_isOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = m_AllowSwitchOff;
    // Without this, Toggle::Set would turn the last toggle straight back on. Callbacks sent from
    // the loop see switching off as allowed.
    m_AllowSwitchOff = true;
    for (Toggle* t : Live()) {
        if (sendCallback) {
            t->set_isOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    m_AllowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto toggles = Live();
    // An empty group is left as it is; otherwise the first registered toggle is chosen.
    if (!m_AllowSwitchOff && !AnyTogglesOn() && !toggles.empty()) {
        toggles.front()->set_isOn(true);
        NotifyToggleOn(toggles.front());
    }
    // Read again because the step above may have turned one on. Surplus toggles go off even when
    // switching off is allowed, and the first registered one stays.
    auto on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* first = GetFirstActiveToggle();
        for (Toggle* t : on)
            if (t != first) t->set_isOn(false);
    }
}

}  // namespace engine::ui
