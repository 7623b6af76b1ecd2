/*
 * Declares widgets that keep their state in private fields and change it through setters, most of
 * which redraw or notify as needed. A toggle and its group point at each other: the toggle
 * remembers its group, while the group lists the toggles currently registered. References to other
 * objects are held as ObjRef and tested before use, since they can be empty.
 */
#pragma once
// Standard widgets: button, slider, toggle and toggle group. Each honours its own
// interactable switch and the canvas groups above it.
#include <vector>

#include "engine/core/PersistentEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Stateless apart from its switch: a left click or a submit invokes onClick if the button is
// active and interactable.
class Button : public UIBehaviour, public IPointerClickHandler, public ISubmitHandler {
public:
    PersistentEvent<>& onClick() { return m_OnClick; }
    // The button's own switch only; IsInteractable also takes the canvas groups into account.
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool v) { m_Interactable = v; }
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    const char* GetTypeName() const override { return "engine.ui.Button"; }

protected:
    void Press();

private:
    PersistentEvent<> m_OnClick;
    bool m_Interactable = true;
};

// Maps a value between two limits to anchors of a fill and a handle inside their parents. Either
// rect may be absent; dragging needs at least one of them with a parent rect.
class Slider : public UIBehaviour,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    // The first two run along x and the last two along y; RightToLeft and TopToBottom count from
    // the far end.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    RectTransform* fillRect() const { return m_FillRect.Get(); }
    void set_fillRect(RectTransform* v);
    RectTransform* handleRect() const { return m_HandleRect.Get(); }
    void set_handleRect(RectTransform* v);
    Direction direction() const { return m_Direction; }
    void set_direction(Direction v);
    float minValue() const { return m_MinValue; }
    void set_minValue(float v);
    float maxValue() const { return m_MaxValue; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void set_wholeNumbers(bool v);
    float value() const;
    void set_value(float v) { Set(v, true); }
    // The visuals still follow; only the callback is left out.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);
    PersistentEvent<float>& onValueChanged() { return m_OnValueChanged; }
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool v) { m_Interactable = v; }
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Lets a drag begin with the first movement, so the handle follows small adjustments.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

    const char* GetTypeName() const override { return "engine.ui.Slider"; }

protected:
    void OnEnable() override;
    // Gives up the driven anchors; OnEnable claims them again.
    void OnDisable() override { m_Tracker.Clear(); }
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;
    // Setters and drags both arrive here, so an override sees them all, but animated values bypass
    // it. ClampValue is private, so an override gets the clamping by calling Slider::Set.
    virtual void Set(float input, bool sendCallback);

private:
    // Used as an index into Vector2: 0 is x, 1 is y.
    int axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }
    float ClampValue(float input) const;
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData, ICanvasCamera* cam);
    bool MayDrag(const PointerEventData& eventData) const;

    ObjRef<RectTransform> m_FillRect;
    ObjRef<RectTransform> m_HandleRect;
    // Cached parents of the two rects above. Moving a rect to another parent is noticed only when
    // UpdateCachedReferences runs next, from OnEnable or a rect setter.
    ObjRef<RectTransform> m_FillContainerRect;
    ObjRef<RectTransform> m_HandleContainerRect;
    ObjRef<Image> m_FillImage;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    // In the units of the limits, not normalized: halfway from 10 to 20 it holds 15.
    float m_Value = 0;
    bool m_Interactable = true;
    // Grab point in the handle's local space, reset on each accepted press and zero when the press
    // misses the handle.
    Vector2 m_Offset;
    PersistentEvent<float> m_OnValueChanged;
    DrivenRectTransformTracker m_Tracker;
};

class ToggleGroup;

// An on/off switch whose graphic is shown or hidden through its alpha. It is registered with its
// group only while active, so a disabled toggle neither blocks the others nor is switched by them.
class Toggle : public UIBehaviour, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    bool isOn() const { return m_IsOn; }
    void set_isOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    ToggleGroup* group() const { return m_Group.Get(); }
    void set_group(ToggleGroup* g);
    Graphic* graphic() const { return m_Graphic.Get(); }
    void set_graphic(Graphic* g);
    ToggleTransition toggleTransition() const { return m_Transition; }
    void set_toggleTransition(ToggleTransition t) { m_Transition = t; }
    PersistentEvent<bool>& onValueChanged() { return m_OnValueChanged; }
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool v) { m_Interactable = v; }
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    const char* GetTypeName() const override { return "engine.ui.Toggle"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
    void InternalToggle();
    void PlayEffect();

    bool m_IsOn = false;
    bool m_Interactable = true;
    ToggleTransition m_Transition = ToggleTransition::Fade;
    ObjRef<Graphic> m_Graphic;
    // Survives disabling, so that OnEnable knows which group to rejoin.
    ObjRef<ToggleGroup> m_Group;
    PersistentEvent<bool> m_OnValueChanged;
};

// Keeps at most one registered toggle on, and at least one unless switching off is allowed.
// Toggles enter and leave the list themselves; the group only reacts when one of them turns on or
// its own state is checked.
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    // Forbidding it does not turn a toggle on by itself; EnsureValidState does that.
    void set_allowSwitchOff(bool v) { m_AllowSwitchOff = v; }

    // Turns every other toggle off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    // Only adds to the list; Toggle::SetToggleGroup follows up with NotifyToggleOn when the
    // newcomer is on.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    // Active here means switched on.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off forbidden, exactly one toggle is on.
    void EnsureValidState();
    // May include toggles that no longer exist, until the next UnregisterToggle removes them.
    std::size_t toggleCount() const { return m_Toggles.size(); }

    const char* GetTypeName() const override { return "engine.ui.ToggleGroup"; }

protected:
    // Toggles register from their own OnEnable, so a check made earlier can find the list empty;
    // running it at both points gives late arrivals a second chance.
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Live() const;
    bool m_AllowSwitchOff = false;
    std::vector<ObjRef<Toggle>> m_Toggles;
};

}  // namespace engine::ui
