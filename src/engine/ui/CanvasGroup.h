#pragma once
// Alpha and input switches for a subtree. The effective value of an object combines the
// enabled groups on it and above it, up to and including one that ignores parent groups.
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    CanvasGroup() = default;

    float alpha() const { return m_Alpha; }
    void set_alpha(float value);
    bool interactable() const { return m_Interactable; }
    void set_interactable(bool value);
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void set_blocksRaycasts(bool value);
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void set_ignoreParentGroups(bool value);
    // Alpha, interactable and raycast blocking at once, with one change notification.
    void SetState(float alpha, bool interactable, bool blocksRaycasts);

    bool IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) override;

    // Effective values for an object (1 / true when no group applies).
    static float GetEffectiveAlpha(const GameObject* go);
    static bool GetEffectiveInteractable(const GameObject* go);
    static bool GetEffectiveBlocksRaycasts(const GameObject* go);

    const char* GetTypeName() const override { return "engine.ui.CanvasGroup"; }

protected:
    void OnEnable() override { Notify(); }
    void OnDisable() override { Notify(); }

private:
    void Notify();
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine::ui
