/*
 * Sizes name-plate backgrounds to their texts, places icons beside them and scrolls long
 * signatures. Text changes arrive through the textChanged event that all texts share, so the name
 * layouts first check that the text is their own. MapNameAutoAdaptive and MapBothNameAutoAdaptive
 * lay out a plate and then raise LayoutCompleteLister; MapNameIconGroup waits for that event and
 * lines up its icons from the finished positions. Plates lie flat, so a background's height runs
 * along local z. MapSignatureScroll works apart from these, with an emoji asset that its instances
 * share and count.
 */
#include "worldmap/landmap/MapNamePlates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace CV::LandMap {

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::text::TextMesh;

// Drawn width of a sprite renderer; fallback where its drawing has fewer than 3 points.
float DrawnWidth(const PlateSprite* r, float fallback) {
    if (!r) return fallback;
    const auto v = r->GetDrawingVertices(false);
    // Takes the first two points as the ends of a horizontal side. Callers that divide by the
    // result pass a fallback of 1, so a missing drawing doesn't make the divisor zero.
    return v.size() >= 3 ? std::fabs(v[1].x - v[0].x) : fallback;
}

// Shown means taking up room in a layout: null, inactive or without a sprite gives false.
bool Shown(const PlateSprite* r) { return r && r->gameObject() && r->gameObject()->activeInHierarchy() && r->sprite(); }
bool Shown(const TextMesh* t) { return t && t->gameObject() && t->gameObject()->activeInHierarchy() && !t->text().empty(); }

void SetLocalX(engine::Component* c, float x) {
    Vector3 p = c->transform()->localPosition();
    p.x = x;
    c->transform()->set_localPosition(p);
}

}  // namespace

// One event for all plates, created on first use. Its argument is the label that was laid out, and
// listeners must compare it with their own.
engine::PersistentEvent<TextMesh*>& MapNameLister::LayoutCompleteLister() {
    static engine::PersistentEvent<TextMesh*> s_Event;
    return s_Event;
}

// Paired with OnDisable, where Remove gets an equally bound delegate. Both must name the same
// method, or the event would go on calling a disabled object.
void MapAutoAdpativeBgByTexts::OnEnable() {
    TextMesh::textChanged().Add(engine::Delegate<void(TextMesh*)>::Bind(this, &MapAutoAdpativeBgByTexts::OnTextChanged));
}
void MapAutoAdpativeBgByTexts::OnDisable() {
    TextMesh::textChanged().Remove(engine::Delegate<void(TextMesh*)>::Bind(this, &MapAutoAdpativeBgByTexts::OnTextChanged));
}

// Fits the background to the widest and the tallest text, not to their sum: widths 40 and 65 with
// paddings of 5 give 75. With no texts only the padding remains, and an axis that isn't adapted
// keeps its size.
void MapAutoAdpativeBgByTexts::Refresh() {
    PlateSprite* bg = m_adaptiveBg.Get();
    if (!bg) return;
    float w = 0.0f, h = 0.0f;
    for (const auto& ref : m_referenceTexts)
        if (const TextMesh* t = ref.Get()) w = std::max(w, t->renderedWidth()), h = std::max(h, t->renderedHeight());
    const Vector2 current = bg->size();
    bg->set_size(Vector2(m_adaptHorizontal ? w + m_paddingLeft + m_paddingRight : current.x,
                         m_adaptVertical ? h + m_paddingTop + m_paddingBottom : current.y));
    // Comes after set_size, so listeners receive the new size.
    OnBgAdaptiveFinished.Invoke(bg->size());
}

// Places this object on a corner, side or centre of the background, measured from its middle: a
// size of (80, 20) with RightTop gives x 40 and z 10 before the offsets. Local y is kept.
void MapAutoAdpativeWidget::OnBgAdaptiveFinished(const Vector2& bgSize) {
    const float hx = bgSize.x * 0.5f, hz = bgSize.y * 0.5f;
    Vector2 anchor;
    switch (m_type) {
        case WidgetAdpativeType::LeftTop: anchor = {-hx, hz}; break;
        case WidgetAdpativeType::LeftBottom: anchor = {-hx, -hz}; break;
        case WidgetAdpativeType::MidTop: anchor = {0, hz}; break;
        case WidgetAdpativeType::MidCenter: anchor = {0, 0}; break;
        case WidgetAdpativeType::MidBottm: anchor = {0, -hz}; break;
        case WidgetAdpativeType::RightTop: anchor = {hx, hz}; break;
        case WidgetAdpativeType::RightBottom: anchor = {hx, -hz}; break;
    }
    const float y = transform()->localPosition().y;
    transform()->set_localPosition(Vector3(anchor.x + m_horizontalOffset, y, anchor.y + m_verticalOffset));
    auto* sprite = gameObject()->GetComponent<PlateSprite>();
    if (m_stretchHorizontal && sprite) sprite->set_size(Vector2(bgSize.x * m_strechMultiplier, sprite->size().y));
    // Reads size() again, so a width stretched on the line above is kept.
    if (m_stretchVertical && sprite) sprite->set_size(Vector2(sprite->size().x, bgSize.y * m_strechMultiplier));
}

void MapBothNameAutoAdaptive::OnEnable() {
    if (!m_TopText && !m_BottomText) return;
    TextMesh::textChanged().Add(engine::Delegate<void(TextMesh*)>::Bind(this, &MapBothNameAutoAdaptive::OnTextChanged));
    m_Listening = true;
}
void MapBothNameAutoAdaptive::OnDisable() {
    // Relies on the flag rather than the text references, which may have been changed since
    // OnEnable; testing them again could leave the subscription behind.
    if (!m_Listening) return;
    TextMesh::textChanged().Remove(engine::Delegate<void(TextMesh*)>::Bind(this, &MapBothNameAutoAdaptive::OnTextChanged));
    m_Listening = false;
}

void MapBothNameAutoAdaptive::OnTextChanged(TextMesh* changed) {
    PlateSprite* bg = m_BgRenderer.Get();
    if (!bg || !changed || (changed != m_TopText.Get() && changed != m_BottomText.Get())) return;
    // Only one row has changed, but both are laid out again, as they share one background width.
    Layout(bg->renderMode() == PlateSprite::RenderMode::Simple);
    // Raised last, because listeners read the new positions.
    MapNameLister::LayoutCompleteLister().Invoke(changed);
}

// Measures both rows, sizes the background to the wider one and centres each row on x 0. A text of
// 60, an icon of 20 and an interval of 4 make a row of 84; with an offset of 10 the background
// becomes 94, provided m_MinWidth is no more than 84.
void MapBothNameAutoAdaptive::Layout(bool simple) {
    struct Row {
        PlateSprite* icon;
        TextMesh* text;
        bool iconShown, textShown;
        float t, i, g;
    };
    auto row = [&](PlateSprite* icon, TextMesh* text) {
        Row r{icon, text, Shown(icon), Shown(text), 0, 0, 0};
        r.t = r.textShown ? text->preferredWidth() : 0.0f;
        r.i = r.iconShown ? DrawnWidth(icon, 0.0f) : 0.0f;
        // The gap counts only between two parts that both have a width.
        r.g = (r.t == 0.0f || r.i == 0.0f) ? 0.0f : m_Interval;
        return r;
    };
    const Row rows[2] = {row(m_TopIconRenderer.Get(), m_TopText.Get()), row(m_BottomIconRenderer.Get(), m_BottomText.Get())};
    const float width = std::max(m_MinWidth, std::max(rows[0].t + rows[0].i + rows[0].g, rows[1].t + rows[1].i + rows[1].g)) + m_BgOffsetWidth;
    if (PlateSprite* bg = m_BgRenderer.Get()) {
        const Vector2 s = bg->size();
        // Simple mode scales the sprite: size it so that the drawn width becomes width.
        bg->set_size(Vector2(simple ? s.x * width / DrawnWidth(bg, 1.0f) : width, s.y));
    }
    if (PlateSprite* autoBg = m_AutoBgRenderer.Get(); Shown(autoBg))
        autoBg->set_size(Vector2(width + m_AutoBgOffsetWidth, autoBg->size().y));
    for (const Row& r : rows) {
        if (r.iconShown && r.textShown) {
            // Centres the pair as a whole: in the example above the icon goes to -32 and the text
            // to 12, so the row runs from -42 to 42.
            SetLocalX(r.icon, -(m_Interval + r.t) * 0.5f);
            SetLocalX(r.text, (m_Interval + r.i) * 0.5f);
        } else if (r.iconShown) {
            SetLocalX(r.icon, 0.0f);
        } else if (r.textShown) {
            SetLocalX(r.text, 0.0f);
        }
    }
}

void MapNameAutoAdaptive::OnEnable() {
    if (!text) return;
    TextMesh::textChanged().Add(engine::Delegate<void(TextMesh*)>::Bind(this, &MapNameAutoAdaptive::OnTextChanged));
    m_Listening = true;
}
void MapNameAutoAdaptive::OnDisable() {
    if (!m_Listening) return;
    TextMesh::textChanged().Remove(engine::Delegate<void(TextMesh*)>::Bind(this, &MapNameAutoAdaptive::OnTextChanged));
    m_Listening = false;
}

void MapNameAutoAdaptive::OnTextChanged(TextMesh* changed) {
    // An empty text returns here too, so the plate keeps its last layout.
    if (!changed || changed != text.Get() || changed->text().empty() || !rendererBg) return;
    Relayout();
}

void MapNameAutoAdaptive::Relayout() {
    PlateSprite* bg = rendererBg.Get();
    if (!bg || !text) return;
    // Other render modes skip the resize but still place the node and raise the event.
    if (bg->renderMode() == PlateSprite::RenderMode::Sliced)
        SlicedLayout();
    else if (bg->renderMode() == PlateSprite::RenderMode::Simple)
        SimpleLayout();
    // Needs the size set just above: the node goes to the background's bottom right corner,
    // shifted by its margin.
    if (engine::GameObject* node = m_RigthBottomNode.Get())
        node->transform()->set_localPosition(
            Vector3(bg->size().x * 0.5f + m_RightBottomIconMargin.x, 0.0f, m_RightBottomIconMargin.y - bg->size().y * 0.5f));
    MapNameLister::LayoutCompleteLister().Invoke(text.Get());
}

// Relies on Relayout having checked the background and the text. The size here is not the drawn
// width, so the old size is multiplied by wanted width over drawn width; x0 and b must both be
// read before set_size, as they describe the same state.
void MapNameAutoAdaptive::SimpleLayout() {
    PlateSprite* bg = rendererBg.Get();
    TextMesh* t = text.Get();
    const float w = t->preferredWidth();
    const float x0 = bg->size().x;
    const float b = DrawnWidth(bg, 1.0f);
    PlateSprite* icon = rendererIcon.Get();
    if (!Shown(icon)) {
        bg->set_size(Vector2(x0 * (w + m_BgIncreaseWidth) / b, bg->size().y));
        t->transform()->set_localPosition(Vector3(0, 0, m_TextOffsetZ));
        return;
    }
    const float d = DrawnWidth(icon, 1.0f);
    bg->set_size(Vector2(x0 * (m_ElementOffset + m_BgIncreaseWidth + w + d + m_Interval) / b, bg->size().y));
    // Centres the pair around m_ElementOffset: for a text of 100, an icon of 30 and an interval of
    // 10, the text goes to 20 and the icon to -55 before offsets.
    t->transform()->set_localPosition(Vector3(m_ElementOffset + m_TextOffsetX + (d + m_Interval) * 0.5f, 0, m_TextOffsetZ));
    icon->transform()->set_localPosition(Vector3(m_ElementOffset - (w + m_Interval) * 0.5f, 0, m_TextOffsetZ));
}

// Sets the wanted width directly as the size, without scaling by the drawn width. It measures the
// rendered text, where SimpleLayout takes the preferred width.
void MapNameAutoAdaptive::SlicedLayout() {
    PlateSprite* bg = rendererBg.Get();
    TextMesh* t = text.Get();
    t->transform()->set_localPosition(Vector3(0, 0, 0));
    const float w = t->renderedWidth(), h = t->renderedHeight();
    PlateSprite* icon = rendererIcon.Get();
    if (!Shown(icon)) {
        // Without m_adaptVertical the background keeps its height and only the width follows the
        // text.
        const float height = m_adaptVertical ? h + m_BgIncreaseWidth + m_ElementOffset : bg->size().y;
        bg->set_size(Vector2(w + m_BgIncreaseWidth + m_ElementOffset, height));
        t->transform()->set_localPosition(Vector3(0, 0, m_TextOffsetZ));
        return;
    }
    const auto v = icon->GetDrawingVertices(false);
    const float a = v.size() >= 3 ? std::fabs(v[1].x - v[0].x) : 0.0f;
    const float e = v.size() >= 3 ? std::fabs(v[2].x - v[1].x) : 0.0f;
    const float height = m_adaptVertical ? m_ElementOffset + m_Interval + h + m_BgIncreaseWidth + e : bg->size().y;
    const float width = m_ElementOffset + m_Interval + a + w + m_BgIncreaseWidth;
    bg->set_size(Vector2(width, height));
    const float half = (width - a) * 0.5f;
    t->transform()->set_localPosition(
        Vector3(m_Interval - (half - (w + m_Interval) * 0.5f) + m_TextOffsetX + m_ElementOffset, 0, m_TextOffsetZ));
    // Puts the icon's left edge m_ElementOffset inside the background's: with width 94, icon 20
    // and offset 2, half is 37 and the centre -35, so the edge lies at -45 against -47.
    icon->transform()->set_localPosition(Vector3(m_ElementOffset - half, 0, m_TextOffsetZ));
}

// Listens for finished layouts rather than text changes, since the label and first icon may still
// have their old positions when a text changes.
void MapNameIconGroup::OnEnable() {
    MapNameLister::LayoutCompleteLister().Add(engine::Delegate<void(TextMesh*)>::Bind(this, &MapNameIconGroup::OnLayoutComplete));
}
void MapNameIconGroup::OnDisable() {
    MapNameLister::LayoutCompleteLister().Remove(engine::Delegate<void(TextMesh*)>::Bind(this, &MapNameIconGroup::OnLayoutComplete));
}

void MapNameIconGroup::OnLayoutComplete(TextMesh* reported) {
    TextMesh* label = m_Text.Get();
    // The event reports every plate, so labels other than this one's are ignored.
    if (!label || label != reported || !m_IsToTheLeft) return;
    float x = 0.0f, width = 0.0f;
    if (PlateSprite* first = m_LeftFirstRenderer.Get(); Shown(first)) {
        x = first->transform()->localPosition().x;
        width = DrawnWidth(first, 0.0f);
    } else {
        x = label->transform()->localPosition().x;
        width = label->preferredWidth();
    }
    // Right edge for the next icon, starting left of the first icon or, if that is hidden, of the
    // label. With x -32, width 20 and interval 4 it is -46; an icon 10 wide is then centred at -51
    // and the edge moves on to -60.
    float edge = x - width * 0.5f - m_Interval;
    for (const auto& ref : m_RendererList) {
        PlateSprite* r = ref.Get();
        // Hidden icons take no space, so the next one closes up.
        if (!r || !r->gameObject()->activeInHierarchy() || !r->sprite()) continue;
        const float b = DrawnWidth(r, 0.0f);
        r->transform()->set_localPosition(Vector3(edge - b * 0.5f, 0, 0));
        edge = edge - b - m_Interval;
    }
}

void MapPlayerAlpha::Awake() { m_Renderer = gameObject()->GetComponent<engine::render::SpriteRenderer>(); }

// value is the alpha itself: 0 is fully see-through, 1 opaque. Does nothing before Awake or
// without a sprite renderer.
void MapPlayerAlpha::SetTransparent(float value) {
    engine::render::SpriteRenderer* r = m_Renderer.Get();
    if (!r) return;
    engine::Color c = r->color();
    c.a = value;
    r->set_color(c);
}

}  // namespace CV::LandMap

#include "engine/anim/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"

namespace CV::LandMap {

namespace {

// UTF-16 code units of a UTF-8 text: one per character, two above the basic plane.
std::size_t Utf16Length(const std::string& s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Continuation bytes belong to a character already counted at its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // A lead byte from 0xF0 up starts a four-byte character, which takes a surrogate pair.
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

void MapSignatureScroll::Awake() {
    if (engine::ui::RectTransform* line = m_signature.Get()) {
        m_midPos = line->localPosition();
        m_midPosX = m_midPos.x, m_midPosY = m_midPos.y, m_midPosZ = m_midPos.z;
    }
    ++s_ReferenceCount;
    // Records that this instance was counted, so OnDestroy can't give back a count that was never
    // taken.
    m_Counted = true;
    // Built once for all instances. If either part is missing both are made again; with no default
    // sprite asset nothing is made, and a later Awake tries again.
    if (!s_mapEmojiSpriteAsset || !s_emojiMaterial) {
        if (engine::text::SpriteAsset* source = engine::text::TextMeshBase::defaultSpriteAsset()) {
            // A clone with its own material, so the stencil values don't reach texts that use the
            // default asset.
            engine::text::SpriteAsset* copy = source->Clone();
            auto* material = source->material() ? engine::Object::Create<engine::render::Material>(*source->material())
                                                 : engine::Object::Create<engine::render::Material>();
            material->SetInt("_Stencil", 1);
            material->SetInt("_StencilComp", 3);
            copy->set_material(material);
            s_mapEmojiSpriteAsset = copy;
            s_emojiMaterial = material;
        }
    }
    if (engine::text::TextMeshUI* text = m_txtSignature.Get(); text && s_mapEmojiSpriteAsset) text->set_spriteAsset(s_mapEmojiSpriteAsset.Get());
}

void MapSignatureScroll::OnDestroy() {
    StopScroll();
    if (!m_Counted) return;
    m_Counted = false;
    // Tests the count before the decrement, so 1 means the last user. Clearing both references
    // lets a later Awake build the pair again.
    if (s_ReferenceCount-- == 1) {
        if (auto* m = s_emojiMaterial.Get()) engine::Object::Destroy(m);
        if (auto* a = s_mapEmojiSpriteAsset.Get()) engine::Object::Destroy(a);
        s_emojiMaterial = nullptr;
        s_mapEmojiSpriteAsset = nullptr;
    }
}

void MapSignatureScroll::StopScroll() {
    // The sequence loops without end, so it has to be killed before it is dropped or replaced.
    if (m_tween) m_tween->Kill();
    m_tween.reset();
}

void MapSignatureScroll::SetSignature(const std::string& text) {
    if (engine::text::TextMeshUI* t = m_txtSignature.Get()) t->set_text(text);
    // Back to rest, so a short text stands in its place and a long one starts its first leg from
    // there.
    if (engine::ui::RectTransform* line = m_signature.Get()) line->set_localPosition(Vector3(m_midPosX, m_midPosY, m_midPosZ));
    StopScroll();
    // A text exactly as long as the limit scrolls too.
    if (Utf16Length(text) >= static_cast<std::size_t>(MaxCharLenToScroll)) StartScroll();
}

void MapSignatureScroll::StartScroll() {
    engine::ui::RectTransform* line = m_signature.Get();
    if (!line) return;
    // The text has just changed; without a rebuild the width read next could still be that of the
    // old one.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(line);
    const float l = line->rect().width();
    const Vector3 r = line->right();
    // Offsets run along the line's right axis: a width of 200 ends 220 left of rest, fully past
    // its own length, and re-enters from 200 right of it.
    const Vector3 end = m_midPos - r * (l * 1.1f);
    m_scrollBeginPos = m_midPos + r * l;
    m_tween = engine::anim::Sequence::Create();
    // Out to the left from rest, an instant jump to the right, then through rest to the left end
    // again, after which the loop restarts.
    m_tween->Append(engine::anim::Tweens::LocalMoveTo(line, end, 8.0f))
        ->Append(engine::anim::Tweens::LocalMoveTo(line, m_scrollBeginPos, 0.0f))
        ->Append(engine::anim::Tweens::LocalMoveTo(line, end, 8.0f));
    m_tween->SetLoops(-1, engine::anim::LoopType::Restart);
}

}  // namespace CV::LandMap
