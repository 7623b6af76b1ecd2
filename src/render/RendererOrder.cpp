/*
 * Copies stored sorting and shadow settings onto sibling renderers. A changed sorting value goes
 * to the renderer at once if the object is active in the hierarchy; otherwise it waits in the
 * field until the component is enabled. The group writes through its members' setters, so they
 * apply this same rule themselves. The sprite shadow switch pushes its values on every change and
 * also when it is enabled or disabled.
 */
#include "render/RendererOrder.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"

namespace CV {

using namespace engine;
using namespace engine::render;

// ---- order

Renderer* RendererOrder::Renderer() {
    // This method's name hides the type of the same name inside the class, hence the render::
    // qualifier. The lookup repeats while the handle reads null.
    if (!m_Renderer.Get()) m_Renderer = ObjRef<render::Renderer>(GetComponent<render::Renderer>());
    return m_Renderer.Get();
}

// Shared by the three setters; field refers to the member being set, which must be stored before
// SetRendererOrder reads it.
void RendererOrder::Changed(int& field, int value) {
    if (field == value) return;
    field = value;
    if (gameObject() && gameObject()->activeInHierarchy()) SetRendererOrder();
}

void RendererOrder::set_SortingLayerID(int value) { Changed(m_SortingLayerID, value); }
void RendererOrder::set_SortingOrder(int value) { Changed(m_SortingOrder, value); }
void RendererOrder::set_SortingAddOrder(int value) { Changed(m_SortingAdditionOrder, value); }

void RendererOrder::SetRendererOrder() {
    render::Renderer* r = Renderer();
    if (!r) return;
    // A base of 10 and an addition of 3 give an order of 13. The addition lets renderers that
    // share a base keep their relative order.
    const int order = m_SortingOrder + m_SortingAdditionOrder;
    // Leaves the renderer's setters alone when both values already match.
    if (r->sortingLayerID() == m_SortingLayerID && r->sortingOrder() == order) return;
    r->set_sortingLayerID(m_SortingLayerID);
    r->set_sortingOrder(order);
}

void RendererOrder::Deserialize(const nlohmann::json& data, const content::TemplateResolver& /*resolver*/) {
    serialized::Read(data, "m_SortingLayerID", m_SortingLayerID);
    serialized::Read(data, "m_SortingOrder", m_SortingOrder);
    serialized::Read(data, "m_SortingAdditionOrder", m_SortingAdditionOrder);
}

// ---- group

void RendererOrderGroup::OnEnable() {
    // Rebuilds the list from scratch, inactive members included. Components added below the group
    // later are not in it until the next enable.
    m_ChildRendererList.clear();
    if (GameObject* go = gameObject())
        for (RendererOrder* o : go->GetComponentsInChildren<RendererOrder>(true)) m_ChildRendererList.emplace_back(o);
}

// Entries of destroyed members stay in the result as null, so callers must check each pointer.
std::vector<RendererOrder*> RendererOrderGroup::members() const {
    std::vector<RendererOrder*> out;
    for (const auto& ref : m_ChildRendererList) out.push_back(ref.Get());
    return out;
}

void RendererOrderGroup::set_SortingOrder(int value) {
    if (m_SortingOrder == value) return;
    m_SortingOrder = value;
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    // Replaces the members' base order and leaves their additions alone: a group order of 20 puts
    // members with additions 1 and 2 at 21 and 22. An inactive member stores the value and applies
    // it when enabled.
    for (const auto& ref : m_ChildRendererList)
        if (RendererOrder* o = ref.Get()) o->set_SortingOrder(value);
}

void RendererOrderGroup::set_SortingLayerID(int value) {
    if (m_SortingLayerID == value) return;
    m_SortingLayerID = value;
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    for (const auto& ref : m_ChildRendererList)
        if (RendererOrder* o = ref.Get()) o->set_SortingLayerID(value);
}

void RendererOrderGroup::Deserialize(const nlohmann::json& data, const content::TemplateResolver& /*resolver*/) {
    serialized::Read(data, "m_SortingOrder", m_SortingOrder);
    serialized::Read(data, "m_SortingLayerID", m_SortingLayerID);
}

// ---- sprite shadows

void SpriteShadowController::set_shadowCastingMode(ShadowCastingMode value) {
    if (m_ShadowCastingMode == value) return;
    m_ShadowCastingMode = value;
    SetDirty();
}

void SpriteShadowController::set_receiveShadows(bool value) {
    if (m_ReceiveShadows == value) return;
    m_ReceiveShadows = value;
    SetDirty();
}

// Applies the settings immediately, despite its name. While the component is inactive or disabled
// the sprite neither casts nor receives shadows, but the chosen values stay in the fields for the
// next enable.
void SpriteShadowController::SetDirty() {
    if (!m_SpriteRenderer.Get()) m_SpriteRenderer = ObjRef<SpriteRenderer>(GetComponent<SpriteRenderer>());
    SpriteRenderer* r = m_SpriteRenderer.Get();
    if (!r) return;
    const bool on = isActiveAndEnabled();
    r->set_shadowCastingMode(on ? m_ShadowCastingMode : ShadowCastingMode::Off);
    r->set_receiveShadows(on && m_ReceiveShadows);
}

void SpriteShadowController::Deserialize(const nlohmann::json& data, const content::TemplateResolver& /*resolver*/) {
    // The number is checked before the cast; outside 0 to 3 the current mode is kept.
    if (int mode = 0; serialized::Read(data, "m_ShadowCastingMode", mode) && mode >= 0 && mode <= 3)
        m_ShadowCastingMode = static_cast<ShadowCastingMode>(mode);
    serialized::Read(data, "m_ReceiveShadows", m_ReceiveShadows);
}

}  // namespace CV
