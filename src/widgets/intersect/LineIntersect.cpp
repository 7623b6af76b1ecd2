/*
 * Finds where a line on the screen meets the edge of a rectangle, counting only crossings inside
 * the safe area and preferring the one nearest to the start. Both classes work out screen corners,
 * gather crossings with CrossEdges and weigh them with ComparisonDistance. The fixed variant does
 * this for one rectangle. The other first runs updateChildrenRect on each query, which keeps a
 * cache of rectangles by graphic instance id in m_Dic, and then tests the entries whose state is
 * on; its Start supplies the exclusions.
 */
#include "widgets/intersect/LineIntersect.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIParticle.h"
#include "lua/helpers/MathUtility.h"
#include "widgets/TemplateRead.h"

namespace CV {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Graphic;
using engine::ui::RectTransform;
using Utility::MathUtility;

namespace {

// Every crossing of start -> end with the four edges (left, bottom, top, right).
void CrossEdges(std::vector<Vector3>& out, const Vector3& start, const Vector3& end, const Vector3& bl, const Vector3& tl,
                const Vector3& tr, const Vector3& br) {
    // The caller reuses one list for many rectangles, so the crossings of the one before must go
    // first.
    out.clear();
    const Vector3 edges[4][2] = {{bl, tl}, {bl, br}, {tl, tr}, {br, tr}};
    for (const auto& edge : edges) {
        Vector3 p;
        if (MathUtility::IsLineIntersect(p, start, end, edge[0], edge[1])) out.push_back(p);
    }
}

bool InSafeArea(const Vector3& p) { return engine::Screen::safeArea().Contains(Vector2(p.x, p.y)); }

RectTransform* RectOf(const Graphic* g) { return dynamic_cast<RectTransform*>(g->transform()); }

bool Shown(const Graphic* g) {
    return g->gameObject()->activeInHierarchy() && RectOf(g) && engine::ui::CanvasGroup::GetEffectiveAlpha(g->gameObject()) > 0;
}

}  // namespace

// ---- LineIntersectWithFixedRect

bool LineIntersectWithFixedRect::ComparisonDistance(const Vector3& p, float& best, const Vector3& start) {
    // Measured in x and y alone. On a tie the point kept earlier stays.
    const float d = Vector2::Distance(Vector2(start.x, start.y), Vector2(p.x, p.y));
    if (best != 0 && best <= d) return false;
    best = d;
    m_intersectPos = Vector2(p.x, p.y);
    return true;
}

Vector2 LineIntersectWithFixedRect::GetLineIntersectRect(const Vector3& starPos, const Vector3& endPos) {
    RectTransform* rect = FixedRect.Get();
    if (!rect) return Vector2(0, 0);
    m_worldCorners = rect->GetWorldCorners();
    Vector3 s[4];
    for (int i = 0; i < 4; ++i) {
        // No camera is passed, which suits a rectangle whose world units are already pixels, as
        // under an overlay canvas.
        const Vector2 p = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, m_worldCorners[i]);
        s[i] = Vector3(p.x, p.y, 0);
    }
    CrossEdges(m_intersectPosList, starPos, endPos, s[0], s[1], s[2], s[3]);
    float best = 0;
    for (const Vector3& p : m_intersectPosList)
        if (InSafeArea(p)) ComparisonDistance(p, best, starPos);
    return m_intersectPos;
}

void LineIntersectWithFixedRect::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "FixedRect", FixedRect);
}

// ---- LineAndRootChildrenIntersect

engine::ui::ICanvasCamera* LineAndRootChildrenIntersect::camera() const {
    return engine::ui::InterfaceCast<engine::ui::ICanvasCamera>(UICamera.Get());
}

void LineAndRootChildrenIntersect::Start() {
    GameObject* root = uiRoot.Get();
    if (!root) return;
    rootTransform = dynamic_cast<RectTransform*>(root->transform());
    if (auto* canvas = root->GetComponentInParent<engine::ui::Canvas>(true)) UICamera = canvas->worldCameraComponent();
    auto record = [this](GameObject* go) {
        // Keyed by the game object's id, the same key updateChildrenRect looks up. The set is
        // filled once here, so a graphic put under an excluded root later is not in it.
        for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) allExcludeGos[g->gameObject()->GetInstanceID()] = g->gameObject();
    };
    // Particles under the included roots are left out, together with any graphics below them.
    for (const auto& ref : includeGameObjects)
        if (GameObject* go = ref.Get())
            for (engine::ui::UIParticle* particle : go->GetComponentsInChildren<engine::ui::UIParticle>(true)) record(particle->gameObject());
    for (const auto& ref : excludeGameobjects)
        if (GameObject* go = ref.Get()) record(go);
}

Rect LineAndRootChildrenIntersect::WorldRect(RectTransform* rect) const {
    const Vector3 scale = rect->localScale();
    const float w = rect->rect().width() * scale.x, h = rect->rect().height() * scale.y;
    const Vector2 s = engine::ui::RectTransformUtility::WorldToScreenPoint(camera(), rect->position());
    const Rect safe = engine::Screen::safeArea();
    const Vector2 pivot = rect->pivot();
    // The pivot places the rectangle: width 100 at scale 2 with pivot 0.5 and s.x 500 gives an
    // xMin of 400. The shift in y is zero when the top and bottom margins of the safe area match;
    // a height of 2400 with a safe area from 100 to 2340 gives (2400 - 2340 - 100) * 0.5 = -20.
    return Rect(s.x - w * pivot.x, (static_cast<float>(engine::Screen::height()) - safe.yMax() - safe.yMin()) * 0.5f + s.y - h * pivot.y,
                w, h);
}

// Drops the entries of destroyed graphics, lists the candidates under the active roots, records or
// refreshes their rectangles, and last turns off new ones that lie inside another.
void LineAndRootChildrenIntersect::updateChildrenRect() {
    if (!uiRoot) return;
    m_ChildCanvasRenderer.clear();
    m_tempRendererList.clear();
    // Entries of renderers that are gone would otherwise stay for ever.
    std::erase_if(m_DicOwners, [this](const auto& entry) {
        if (entry.second) return false;
        // Both maps share their keys and must lose an entry together. Erasing here is allowed
        // because the walk is over m_DicOwners, not m_Dic.
        m_Dic.erase(entry.first);
        return true;
    });
    for (const auto& ref : includeGameObjects) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy()) continue;
        go->GetComponentsInChildren(false, m_tempRendererList);
        for (Graphic* g : m_tempRendererList)
            if (!allExcludeGos.contains(g->gameObject()->GetInstanceID())) m_ChildCanvasRenderer.push_back(g);
    }
    RectTransform* rootRect = rootTransform.Get();
    if (!rootRect) return;
    const Rect bounds = WorldRect(rootRect);
    m_New.clear();
    for (Graphic* g : m_ChildCanvasRenderer) {
        RectTransform* rt = RectOf(g);
        if (!rt || !(engine::ui::CanvasGroup::GetEffectiveAlpha(g->gameObject()) > 0)) continue;
        const Vector3 pos = rt->position();
        // Seen through the canvas camera, as the rectangles are; an overlay canvas is unchanged.
        if (!bounds.Contains(engine::ui::RectTransformUtility::WorldToScreenPoint(camera(), pos))) continue;
        const std::int64_t id = g->GetInstanceID();
        // A graphic listed twice through nested roots finds its entry the second time, so it is
        // recorded once.
        if (auto it = m_Dic.find(id); it != m_Dic.end()) {
            // Compared as a squared length: a move of less than 1e-5 units keeps the stored
            // rectangle.
            if ((it->second.pos - pos).sqrMagnitude() < 1e-10f) continue;
            it->second.rect = WorldRect(rt);
            it->second.pos = pos;
            continue;
        }
        m_Dic[id] = RectInfo{true, WorldRect(rt), pos};
        m_DicOwners[id] = g;
        m_New.push_back(g);
    }
    // Runs after all new graphics are recorded, so they are also tested against each other. One
    // spanning 40 to 60 on both axes inside another spanning 0 to 100 is turned off. Of two equal
    // rectangles just one goes, because the second skips the first once its state is false.
    for (Graphic* g : m_New) {
        RectInfo& self = m_Dic[g->GetInstanceID()];
        if (!self.state) continue;
        for (const auto& [otherId, other] : m_Dic) {
            if (otherId == g->GetInstanceID() || !other.state) continue;
            const Rect& o = other.rect;
            const Rect& r = self.rect;
            if (o.Contains(r.center()) && r.yMin() >= o.yMin() && r.yMax() <= o.yMax() && r.xMin() >= o.xMin() && r.xMax() <= o.xMax()) {
                self.state = false;
                break;
            }
        }
    }
}

bool LineAndRootChildrenIntersect::ComparisonDistance(const Vector3& p, float& best, const Vector3& start) {
    // Here z counts too, and the caller keeps the point itself.
    const float d = Vector3::Distance(start, p);
    if (best != 0 && best <= d) return false;
    best = d;
    return true;
}

Vector2 LineAndRootChildrenIntersect::GetLineIntersectRect(const Vector3& starPos, const Vector3& endPos) {
    updateChildrenRect();
    float best = 0;
    Vector3 answer(0, 0, 0);
    for (Graphic* g : m_ChildCanvasRenderer) {
        // Asked again here because the list also holds graphics with zero alpha, whose entry from
        // an earlier query may still be in m_Dic.
        if (!g || g->IsDestroying() || !Shown(g)) continue;
        auto it = m_Dic.find(g->GetInstanceID());
        // Graphics whose position has not been inside the root's rectangle have no entry.
        if (it == m_Dic.end() || !it->second.state) continue;
        const Rect& r = it->second.rect;
        CrossEdges(m_intersectPosList, starPos, endPos, Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                   Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0));
        for (const Vector3& p : m_intersectPosList) {
            if (!InSafeArea(p)) continue;
            // best carries over from one graphic to the next, so the answer is the nearest of all:
            // distances of 300, 120 and 200 leave the point at 120.
            if (ComparisonDistance(p, best, starPos)) answer = p;
        }
    }
    return Vector2(answer.x, answer.y);
}

void LineAndRootChildrenIntersect::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    engine::content::ReadEnabled(*this, data);
    resolver.Read(data, "uiRoot", uiRoot);
    Widgets::ReadRefs(data, "includeGameObjects", resolver, includeGameObjects);
    Widgets::ReadRefs(data, "excludeGameobjects", resolver, excludeGameobjects);
    // Start replaces rootTransform when uiRoot is set, and UICamera when a canvas is found for
    // that root; otherwise the values read here stay.
    resolver.Read(data, "UICamera", UICamera);
    resolver.Read(data, "rootTransform", rootTransform);
}

}  // namespace CV
