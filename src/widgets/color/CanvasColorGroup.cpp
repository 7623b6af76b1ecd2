/*
 * Tints or greys whole branches of a UI or sprite hierarchy. On the UI side a CanvasColorGroup
 * scans its child graphics and adds a hidden CanvasColorElement to those that need one; a change
 * of colour or grey marks the graphics dirty, and when a mesh is rebuilt its element walks up the
 * parents and multiplies in each enabled group. Texts skip this path and get their colour set
 * directly. SpriteRendererColorGroup has no elements: it writes materials and colours straight to
 * the renderers it found. Both keep the last scan's result, so renderers added later join at the
 * next scan.
 */
#include "widgets/color/CanvasColorGroup.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "framework/utility/SetPropertyUtility.h"
#include "widgets/TemplateRead.h"

using CV::SetPropertyUtility;
using engine::Color;
using engine::GameObject;
using engine::ObjRef;
using engine::Transform;
using engine::serialized::Read;
using engine::ui::Graphic;
using engine::ui::MaskableGraphic;

namespace {

// Same objects in the same order: compared by handle, so a graphic that died and one made
// in its place never look alike.
template <typename T>
bool SameObjects(const std::vector<ObjRef<T>>& last, const std::vector<T*>& now) {
    if (last.size() != now.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!(last[i] == ObjRef<T>(now[i]))) return false;
    return true;
}

template <typename T>
bool Holds(const std::vector<ObjRef<T>>& list, const T* object) {
    // Lists may hold null entries, and without this test a null object would match one of them.
    if (!object) return false;
    return std::any_of(list.begin(), list.end(), [object](const ObjRef<T>& r) { return r.Get() == object; });
}

}  // namespace

// ---- CanvasColorGroup

void CanvasColorGroup::set_isGrey(bool value) {
    if (SetPropertyUtility::SetStruct(m_IsGrey, value)) SetDirty();
}

void CanvasColorGroup::set_color(const Color& value) {
    if (SetPropertyUtility::SetColor(m_Color, value)) SetDirty();
}

void CanvasColorGroup::SetDirty() {
    // Marking is enough for graphics, since their elements read m_Color and m_IsGrey at the
    // rebuild. Texts have no element and are recoloured at once.
    for (const auto& r : m_Renderers)
        if (MaskableGraphic* g = r.Get()) g->SetVerticesDirty();
    SetTextColor();
}

void CanvasColorGroup::SetTextColor() {
    for (const auto& ref : m_Texts) {
        engine::text::TextMeshUI* text = ref.Get();
        if (!text) continue;
        // A CanvasColorInfo on the text overrides the group's two text colours. m_Color plays no
        // part in either case.
        if (auto* info = text->GetComponent<CanvasColorInfo>())
            text->set_color(m_IsGrey ? info->m_GrayColor : info->m_NormalColor);
        else
            text->set_color(m_IsGrey ? m_TextGreyColor : m_TextNormalColor);
    }
}

void CanvasColorGroup::AddExcludeRenderer(Graphic* graphic) {
    if (!graphic || ContainsExcludeRenderer(graphic)) return;
    m_ExcludeRenderers.emplace_back(graphic);
}

bool CanvasColorGroup::ContainsExcludeRenderer(const Graphic* graphic) const { return Holds(m_ExcludeRenderers, graphic); }

std::shared_ptr<engine::anim::Tween> CanvasColorGroup::DOAlpha(float from, float to, float duration) {
    const Color start = m_Color;
    // The tween can outlive the group, so the callback goes through a reference and does nothing
    // once the group is gone. Red, green and blue are those at the time of the call, so a colour
    // set during the tween is overwritten at the next step. The tween starts at from, whatever the
    // alpha is now.
    ObjRef<CanvasColorGroup> self(this);
    return engine::anim::Tweens::To<float>(
               [from] { return from; },
               [self, start](float alpha) {
                   CanvasColorGroup* group = self.Get();
                   if (group && SetPropertyUtility::SetColor(group->m_Color, Color(start.r, start.g, start.b, alpha)))
                       group->SetDirty();
               },
               to, duration)
        ->SetTarget(this);
}

void CanvasColorGroup::ForceUpdate() {
    // A length of 0 defeats the early return in ScanRenderers, so the children are gone through
    // again even if none changed.
    m_lastRenderLen = 0;
    OnEnable();
}

void CanvasColorGroup::ScanRenderers() {
    if (GameObject* go = gameObject()) go->GetComponentsInChildren(false, m_Scan);
    // Identity, not only the count: a graphic that replaced another must get its element now.
    if (m_lastRenderLen != 0 && SameObjects(m_Renderers, m_Scan)) return;
    m_Renderers.assign(m_Scan.begin(), m_Scan.end());
    m_lastRenderLen = static_cast<int>(m_Scan.size());
    for (MaskableGraphic* g : m_Scan) {
        if (ContainsExcludeRenderer(g)) continue;
        if (g->GetComponent<engine::ui::Mask>()) continue;
        // Texts are coloured through m_Texts instead of their vertices, so they get no element.
        if (dynamic_cast<engine::text::TextMeshUI*>(g) || dynamic_cast<engine::text::TextMeshUISubMesh*>(g)) continue;
        // Another group may have added one already. One element serves all the groups above it, as
        // ModifyMesh collects them itself.
        if (g->GetComponent<CanvasColorElement>()) continue;
        auto* element = g->gameObject()->AddComponent<CanvasColorElement>();
        element->set_hideFlags(engine::HideFlags::HideInHierarchy | engine::HideFlags::DontSave);
    }
}

void CanvasColorGroup::OnEnable() {
    ScanRenderers();
    SetTextColor();
    SetDirty();
}

void CanvasColorGroup::OnDisable() {
    SetTextColor();
    // The rebuild this asks for leaves out a group that is not enabled, which is how its tint
    // comes off again.
    SetDirty();
}

void CanvasColorGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    Read(data, "m_IsGrey", m_IsGrey);
    Read(data, "m_Color", m_Color);
    CV::Widgets::ReadRefs(data, "m_ExcludeRenderers", resolver, m_ExcludeRenderers);
    Read(data, "m_TextNormalColor", m_TextNormalColor);
    Read(data, "m_TextGreyColor", m_TextGreyColor);
    CV::Widgets::ReadRefs(data, "m_Texts", resolver, m_Texts);
    CV::Widgets::ReadRefs(data, "m_Renderers", resolver, m_Renderers);
    Read(data, "m_lastRenderLen", m_lastRenderLen);
}

// ---- CanvasColorElement

MaskableGraphic* CanvasColorElement::graphic() {
    if (!m_Graphic) m_Graphic = GetComponent<MaskableGraphic>();
    return m_Graphic.Get();
}

void CanvasColorElement::ModifyMesh(engine::ui::VertexHelper& vh) {
    m_ColorGroups.clear();
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        for (engine::Component* c : go->components())
            if (auto* group = dynamic_cast<CanvasColorGroup*>(c); group && !c->IsDestroying()) m_ColorGroups.push_back(group);
    }
    // A group that is merely disabled still counts here and keeps the element alive; the element
    // goes only when no active object from here up holds a group at all.
    if (m_ColorGroups.empty()) {
        Remove();
        return;
    }
    Color product = Color::white;
    bool grey = false;
    MaskableGraphic* own = graphic();
    for (CanvasColorGroup* group : m_ColorGroups) {
        if (!group->isActiveAndEnabled() || group->ContainsExcludeRenderer(own)) continue;
        // Nested groups multiply: two at alpha 0.5 leave 0.25. Grey is not blended, one grey group
        // is enough.
        product *= group->m_Color;
        grey = grey || group->m_IsGrey;
    }
    // uv1 carries the grey state in the mesh itself, all ones or all zeros, so no material is
    // swapped here.
    const engine::Vector4 uv1 = grey ? engine::Vector4(1, 1, 1, 1) : engine::Vector4(0, 0, 0, 0);
    engine::ui::UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        // Multiplied as a float colour and packed back to bytes: a vertex alpha of 128 under a
        // product of 0.5 becomes 64.
        v.color = engine::Color32(static_cast<Color>(v.color) * product);
        v.uv1 = uv1;
        vh.SetUIVertex(v, i);
    }
}

void CanvasColorElement::Refresh() {
    if (IsDestroying()) return;
    if (MaskableGraphic* g = graphic())
        g->SetVerticesDirty();
    else
        Remove();
}

void CanvasColorElement::Remove() {
    if (IsDestroying()) return;
    // The groups above must forget their count: their list of graphics is unchanged, so otherwise
    // the next scan would return early and never give this graphic a new element.
    for (Transform* t = transform(); t; t = t->parent())
        for (engine::Component* c : t->gameObject()->components())
            if (auto* group = dynamic_cast<CanvasColorGroup*>(c)) group->m_lastRenderLen = 0;
    Object::Destroy(this);
}

// ---- CanvasColorInfo

void CanvasColorInfo::set_NormalColor(const Color& c) { SetPropertyUtility::SetColor(m_NormalColor, c); }
// Storing a colour repaints nothing; the text shows it when a group next runs SetTextColor.
void CanvasColorInfo::set_GrayColor(const Color& c) { SetPropertyUtility::SetColor(m_GrayColor, c); }

void CanvasColorInfo::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::content::ReadEnabled(*this, data);
    Read(data, "m_NormalColor", m_NormalColor);
    Read(data, "m_GrayColor", m_GrayColor);
}

// ---- SpriteRendererColorGroup

void SpriteRendererColorGroup::set_isGrey(bool value) {
    if (SetPropertyUtility::SetStruct(m_IsGrey, value)) SetDirty();
}

void SpriteRendererColorGroup::set_color(const Color& value) {
    if (SetPropertyUtility::SetColor(m_Color, value)) SetDirty();
}

bool SpriteRendererColorGroup::ShowsGrey(const engine::render::SpriteRenderer* r) const {
    // A disabled group never shows grey, so a repaint while it is disabled brings the normal look
    // back.
    return isActiveAndEnabled() && m_IsGrey && !Holds(m_ExcludeRenderers, r);
}

void SpriteRendererColorGroup::Apply(engine::render::SpriteRenderer* r) const {
    if (ShowsGrey(r)) {
        r->set_sharedMaterial(m_GreyMaterial.Get());
        r->set_color(m_Color);
    } else {
        // Excluded renderers land here too: they are given the normal material and white, not left
        // alone. m_Color shows only with the grey material.
        r->set_sharedMaterial(m_NormalMaterial.Get());
        r->set_color(Color::white);
    }
}

void SpriteRendererColorGroup::SetDirty() {
    for (const auto& ref : m_Renderers)
        if (engine::render::SpriteRenderer* r = ref.Get()) Apply(r);
}

void SpriteRendererColorGroup::Scan() {
    using engine::render::SpriteRenderer;
    if (GameObject* go = gameObject()) go->GetComponentsInChildren(false, m_Scan);
    const bool changed = !SameObjects(m_Renderers, m_Scan);
    std::vector<ObjRef<SpriteRenderer>> last;
    if (changed) {
        last = std::move(m_Renderers);
        m_Renderers.assign(m_Scan.begin(), m_Scan.end());
    }
    // Learns the normal material from the first renderer that is not already grey. This must come
    // before any Apply, which overwrites the shared material it is read from.
    if (!m_NormalMaterial) {
        for (SpriteRenderer* r : m_Scan) {
            engine::render::Material* shared = r->sharedMaterial();
            if (shared != m_GreyMaterial.Get()) {
                m_NormalMaterial = shared;
                break;
            }
        }
    }
    // A renderer that appeared under a grey group turns grey at once.
    if (changed)
        for (SpriteRenderer* r : m_Scan)
            if (!Holds(last, r) && ShowsGrey(r)) Apply(r);
}

void SpriteRendererColorGroup::HandleEnable() {
    Scan();
    SetDirty();
}

void SpriteRendererColorGroup::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    engine::render::Material* m = nullptr;
    // A read that reports false leaves the field as it was. m is cleared in between so the first
    // result never reaches the second field.
    if (resolver.ReadAsset(data, "m_NormalMaterial", m)) m_NormalMaterial = m;
    m = nullptr;
    if (resolver.ReadAsset(data, "m_GreyMaterial", m)) m_GreyMaterial = m;
    Read(data, "m_IsGrey", m_IsGrey);
    Read(data, "m_Color", m_Color);
    CV::Widgets::ReadRefs(data, "m_ExcludeRenderers", resolver, m_ExcludeRenderers);
    CV::Widgets::ReadRefs(data, "m_Renderers", resolver, m_Renderers);
}
