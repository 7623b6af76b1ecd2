/*
 * Keeps the list of enabled raycasters and turns a pointer position into hits on a canvas's
 * graphics, last drawn first. A raycast takes the graphics registered for its canvas, finds each
 * one's place in the draw order of the whole root canvas, filters them, sorts them and appends to
 * the caller's list. Because depths are counted from the root, hits from nested canvases under one
 * root can be compared. The work buffers are members refilled by each call, so one raycaster must
 * not be re-entered from a graphic's hit test.
 */
#include "engine/ui/BaseRaycaster.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {
std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> s_List;
    return s_List;
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::GetRaycasters() { return Raycasters(); }

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    // The search keeps one entry per raycaster even if it is enabled twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() { std::erase(Raycasters(), this); }

int BaseRaycaster::sortOrderPriority() const { return INT_MIN; }
int BaseRaycaster::renderOrderPriority() const { return INT_MIN; }

// Keeps the last raycaster met on the way up, so the topmost ancestor wins, or this one if there
// is none above. The answer is cached until a parent or canvas hierarchy change resets it.
BaseRaycaster* BaseRaycaster::rootRaycaster() const {
    if (!m_RootRaycaster) {
        BaseRaycaster* top = const_cast<BaseRaycaster*>(this);
        for (Transform* t = transform()->parent(); t; t = t->parent())
            if (auto* r = t->gameObject()->GetComponent<BaseRaycaster>()) top = r;
        m_RootRaycaster = ObjRef<BaseRaycaster>(top);
    }
    return m_RootRaycaster.Get();
}

Canvas* GraphicRaycaster::canvas() const {
    if (!m_Canvas) m_Canvas = ObjRef<Canvas>(GetComponent<Canvas>());
    return m_Canvas.Get();
}

ICanvasCamera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    if (!c) return nullptr;
    return c->eventCamera();
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // The order is asked of the root, so all canvases nested under one overlay root share its
    // position.
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* cv = canvas();
    if (!cv) return;
    const auto& graphics = GraphicRegistry::GetGraphicsForCanvas(cv);
    if (graphics.empty()) return;
    ICanvasCamera* cam = eventCamera();
    const Vector2 pointer = eventData.position;
    if (!cam) {
        // Overlay: only points on the screen.
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // Both edges count as inside: at a width of 1920, x = 1920 passes and 1921 is dropped.
        if (pointer.x < 0 || pointer.y < 0 || pointer.x > w || pointer.y > h) return;
    }

    m_Order.clear();
    GraphicRegistry::CollectDrawOrder(cv->rootCanvas()->transform(), m_Order);
    m_DepthOf.clear();
    // The index in draw order is the depth, so a larger depth is drawn later. Sorting the pairs by
    // address only prepares the binary search; each graphic keeps its depth.
    for (std::size_t i = 0; i < m_Order.size(); ++i) m_DepthOf.emplace_back(m_Order[i], static_cast<int>(i));
    std::sort(m_DepthOf.begin(), m_DepthOf.end());
    auto depthOf = [this](const Graphic* g) {
        // INT_MIN puts the probe before the real pair of the same graphic, so lower_bound lands on
        // that pair. A graphic missing from the draw order gets -1 and is filtered out below.
        auto it = std::lower_bound(m_DepthOf.begin(), m_DepthOf.end(), std::pair<const Graphic*, int>(g, INT_MIN));
        return it != m_DepthOf.end() && it->first == g ? it->second : -1;
    };

    m_Hits.clear();
    // Looping over a copy keeps the iteration valid if a hit test changes the registry's list.
    m_Candidates.assign(graphics.begin(), graphics.end());
    for (Graphic* g : m_Candidates) {
        const int depth = depthOf(g);
        if (!g->raycastTarget() || g->canvasRenderer().cull() || depth < 0) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), pointer, cam, g->raycastPadding()))
            continue;
        // Only the graphic's position is tested against the far plane, not its corners.
        if (cam && cam->WorldToScreenPoint(g->rectTransform()->position()).z > cam->farClipPlane()) continue;
        if (g->Raycast(pointer, cam)) m_Hits.push_back({g, depth});
    }
    // Depths are unique draw positions, so the plain sort keeps the order stable.
    std::sort(m_Hits.begin(), m_Hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

    const Ray ray = RectTransformUtility::ScreenPointToRay(cam, pointer);
    for (const Hit& hit : m_Hits) {
        GameObject* go = hit.graphic->gameObject();
        Transform* t = go->transform();
        bool append = true;
        if (m_IgnoreReversedGraphics) {
            if (!cam) {
                append = Vector3::Dot(Vector3::forward, t->rotation() * Vector3::forward) > 0;
            } else if (Transform* ct = cam->cameraTransform()) {
                const Vector3 camForward = ct->rotation() * Vector3::forward * cam->nearClipPlane();
                // Compares the graphic's forward with the vector from the near plane to it. With
                // the camera at the origin looking along +z, a near plane of 0.3 and a graphic at
                // z = 10, an unrotated graphic gives 9.7 and stays; turned around it gives -9.7
                // and is dropped.
                append = Vector3::Dot(t->position() - ct->position() - camForward, t->forward()) >= 0;
            }
        }
        if (!append) continue;
        float distance = 0;
        const Vector3 fwd = t->forward();
        if (cam && cv->renderMode() != RenderMode::ScreenSpaceOverlay) {
            // Intersects the pointer ray with the graphic's plane. Zero means the ray runs
            // parallel to it and would divide by zero; a negative distance means the plane lies
            // behind the ray's origin.
            const float denom = Vector3::Dot(fwd, ray.direction());
            if (denom == 0) continue;
            distance = Vector3::Dot(fwd, t->position() - ray.origin()) / denom;
            if (distance < 0) continue;
        }
        RaycastResult r;
        r.gameObject = ObjRef<GameObject>(go);
        r.module = ObjRef<BaseRaycaster>(this);
        r.distance = distance;
        r.screenPosition = pointer;
        // Counts what is already in the shared list, so numbering continues across raycasters that
        // append to it.
        r.index = static_cast<float>(resultAppendList.size());
        r.depth = hit.depth;
        r.sortingLayer = cv->sortingLayerID();
        r.sortingOrder = cv->sortingOrder();
        r.worldPosition = ray.origin() + ray.direction() * distance;
        r.worldNormal = -fwd;
        resultAppendList.push_back(r);
    }
}

}  // namespace engine::ui
