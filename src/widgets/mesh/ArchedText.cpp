/*
 * Bends a text's glyph quads in two passes over the vertex helper: the first turns each visible
 * character by the curve's slope and places it one step on from the character before, the second
 * shifts the whole mesh for the alignments. Update watches for changed text properties and forces
 * a rebuild, which comes back through ModifyMesh into Bend. Rebuilds started elsewhere take the
 * same way while the component is active.
 */
#include "widgets/mesh/ArchedText.h"

#include <cmath>

#include "engine/content/ComponentTypes.h"
#include "engine/core/math/Mathf.h"

using engine::Mathf;
using engine::Vector3;
using engine::text::HorizontalAlignmentOptions;

engine::text::TextMeshUI* ArchedText::textComponent() const {
    if (!m_TextComponent && gameObject()) m_TextComponent = gameObject()->GetComponent<engine::text::TextMeshUI>();
    return m_TextComponent.Get();
}

void ArchedText::Update() {
    engine::text::TextMeshUI* text = textComponent();
    if (text && text->havePropertiesChanged()) UpdateCurveMesh();
}

void ArchedText::UpdateCurveMesh() {
    engine::text::TextMeshUI* text = textComponent();
    if (!text) return;
    text->ForceMeshUpdate();
    // The rebuild runs the text's mesh modifiers, this one among them.
    m_Forcing = true;
    text->ForceRebuildMesh();
    m_Forcing = false;
}

void ArchedText::ModifyMesh(engine::ui::VertexHelper& vh) {
    // m_Forcing lets a bend asked for through ForceUpdateCurveMesh happen even while the component
    // is inactive.
    if (IsActive() || m_Forcing) Bend(vh);
}

void ArchedText::Bend(engine::ui::VertexHelper& vh) {
    engine::text::TextMeshUI* text = textComponent();
    if (!text) return;
    const auto& chars = text->layoutInfo().characters();
    if (chars.size() < 2) return;  // the last entry is the end cursor
    const int count = static_cast<int>(chars.size()) - 1;
    int visible = 0;
    for (int i = 0; i < count; ++i) visible += chars[static_cast<std::size_t>(i)].isVisible ? 1 : 0;
    // Another modifier reshaped the glyph quads: they no longer match the characters.
    if (visible == 0 || vh.currentVertCount() != 4 * visible) return;

    engine::ui::UIVertex quad[4];
    Vector3 q, previousT;
    float previousMid = 0, previousBase = 0, firstBase = 0, lastMid = 0;
    float lowest = 0, highest = 0;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!chars[static_cast<std::size_t>(i)].isVisible) continue;
        for (int c = 0; c < 4; ++c) vh.PopulateUIVertex(quad[c], 4 * k + c);
        // Glyph quads stand on the baseline: bottom left, top left, top right, bottom right.
        const float mid = (quad[0].position.x + quad[2].position.x) / 2;
        const float baseline = quad[0].position.y;
        // Invisible characters count in i, so they use up curve range although they get no quad.
        // Three characters sample the curve at 0.25, 0.5 and 0.75, never at its ends.
        const float t = static_cast<float>(i + 1) / static_cast<float>(count + 1);
        const float y0 = vertexCurve.Evaluate(t);
        const float y1 = vertexCurve.Evaluate(t + 0.0001f);
        const Vector3 tangent = Vector3::Normalize(Vector3(0.0001f, y1 - y0, 0));
        float angle = std::acos(std::clamp(tangent.x, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        // acos drops the sign of the slope, so a falling one is mirrored: a drop of 45 degrees
        // becomes 315. A flat slope gives 360, the same turn as 0.
        if (!(y1 - y0 > 0)) angle = 360 - angle;
        const float cs = std::cos(angle * Mathf::Deg2Rad), sn = std::sin(angle * Mathf::Deg2Rad);
        if (k == 0) {
            q = Vector3(mid, baseline, 0);
            firstBase = baseline;
            lowest = highest = q.y;
        } else {
            const float dist = std::hypot(mid - previousMid, baseline - previousBase);
            // The step is as long as the flat distance between the two midpoints, which keeps the
            // spacing, and follows the average of both tangents. Both have a positive x, so their
            // sum cannot vanish.
            q = q + Vector3::Normalize(previousT + tangent) * dist;
            lowest = std::fmin(lowest, q.y);
            highest = std::fmax(highest, q.y);
        }
        for (auto& v : quad) {
            const float x = v.position.x - mid, y = v.position.y - baseline;
            v.position = Vector3(x * cs - y * sn + q.x, x * sn + y * cs + q.y, v.position.z + q.z);
            vh.SetUIVertex(v, 4 * k + static_cast<int>(&v - quad));
        }
        previousMid = mid;
        previousBase = baseline;
        previousT = tangent;
        lastMid = mid;
        ++k;
    }

    float hx = 0, vy = 0;
    // Without a shift the first character keeps its place. Right puts the last midpoint back at
    // its flat x and Center goes half way: with lastMid 100 and q.x 92 the shifts are 8 and 4.
    if (hAlignment == HorizontalAlignmentOptions::Right) hx = lastMid - q.x;
    else if (hAlignment == HorizontalAlignmentOptions::Center) hx = (lastMid - q.x) / 2;
    if (vAlignment == TextVAlignment::Top) vy = firstBase - highest;
    else if (vAlignment == TextVAlignment::Bottom) vy = firstBase - lowest;
    if (hAlignment == HorizontalAlignmentOptions::Left && vAlignment == TextVAlignment::Base) return;
    engine::ui::UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        v.position = v.position + Vector3(hx, vy, 0);
        vh.SetUIVertex(v, i);
    }
}

void ArchedText::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    Read(data, "vAlignment", vAlignment);
    Read(data, "hAlignment", hAlignment);
    Read(data, "vertexCurve", vertexCurve);
    resolver.Read(data, "textComponent", m_TextComponent);
}
