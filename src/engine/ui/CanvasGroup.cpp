/*
 * Holds a group's alpha and input switches and sends a notification when one really changes.
 * Effective values are not cached: each query walks from the object up through its ancestors and
 * combines the enabled groups it meets.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void CanvasGroup::Notify() {
    if (gameObject()) UIBehaviour::SendCanvasGroupChanged(gameObject());
}

void CanvasGroup::set_alpha(float value) {
    if (m_Alpha == value) return;
    m_Alpha = value;
    Notify();
}
void CanvasGroup::set_interactable(bool value) {
    if (m_Interactable == value) return;
    m_Interactable = value;
    Notify();
}
void CanvasGroup::set_blocksRaycasts(bool value) {
    if (m_BlocksRaycasts == value) return;
    m_BlocksRaycasts = value;
    Notify();
}
void CanvasGroup::set_ignoreParentGroups(bool value) {
    if (m_IgnoreParentGroups == value) return;
    m_IgnoreParentGroups = value;
    Notify();
}

void CanvasGroup::SetState(float alpha, bool interactable, bool blocksRaycasts) {
    if (m_Alpha == alpha && m_Interactable == interactable && m_BlocksRaycasts == blocksRaycasts) return;
    m_Alpha = alpha;
    m_Interactable = interactable;
    m_BlocksRaycasts = blocksRaycasts;
    Notify();
}

// The point and camera play no part: a group blocks or lets through its whole area alike.
bool CanvasGroup::IsRaycastLocationValid(const Vector2&, ICanvasCamera*) { return m_BlocksRaycasts; }

namespace {
// Walks enabled groups from the object upwards; visit returns false to stop.
template <typename F>
void WalkGroups(const GameObject* go, F&& visit) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            // A disabled group adds nothing and cannot end the walk, even if it ignores parents.
            if (!g->enabled()) continue;
            if (!visit(g)) return;
            // Sets a flag instead of returning, so other groups on the same object still count and
            // only the ancestors are cut off.
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GetEffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    WalkGroups(go, [&](CanvasGroup* g) {
        // Alphas multiply: 0.5 under a parent of 0.5 gives 0.25, or 0.5 if the inner group ignores
        // parents.
        a *= g->alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::GetEffectiveInteractable(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](CanvasGroup* g) {
        if (!g->interactable()) ok = false;
        // The first false ends the walk, since no group higher up can turn it back to true.
        return ok;
    });
    return ok;
}

bool CanvasGroup::GetEffectiveBlocksRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](CanvasGroup* g) {
        if (!g->blocksRaycasts()) ok = false;
        return ok;
    });
    return ok;
}

}  // namespace engine::ui
