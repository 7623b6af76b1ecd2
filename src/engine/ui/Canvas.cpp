/*
 * Runs the canvas update cycle and resolves the values that nested canvases take from those above.
 * Enabled canvases sit in one shared list, which the cycle and the draw ranking read. Walks up the
 * hierarchy count only active canvases, so disabling one can make a canvas below it a root.
 * Changes to a root's mode, scale, camera or plane distance update its rect at once, and the cycle
 * repeats that before rendering, which picks up a new screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& ActiveList() {
    static std::vector<Canvas*> s_List;
    return s_List;
}
int s_CycleDepth = 0;
constexpr int kMaxCycleDepth = 8;

Canvas* ActiveCanvasOn(GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

const std::vector<Canvas*>& Canvas::activeCanvases() { return ActiveList(); }

void Canvas::EnsureUpdateStep() {
    // The step's closure holds the token: when the player drops its steps, the token dies.
    static std::weak_ptr<int> s_Token;
    static Player* s_Player = nullptr;
    Player* p = Player::Current();
    if (!p) return;
    // The address alone does not prove that the step still exists: the player may have dropped it,
    // or a new player may sit at the same address. The expired token reveals both.
    if (p == s_Player && !s_Token.expired()) return;
    auto token = std::make_shared<int>(0);
    s_Token = token;
    s_Player = p;
    p->AddStep(PlayerPhase::BeforeRender, "Canvas.SendWillRenderCanvases", [token] { ForceUpdateCanvases(); });
}

void Canvas::ForceUpdateCanvases() {
    // Eight nested cycles may run; a ninth is skipped, which ends endless recursion when a
    // listener forces an update.
    if (s_CycleDepth >= kMaxCycleDepth) {
        Debug::LogWarning("Canvas update nested too deeply; the inner update was skipped.");
        return;
    }
    ++s_CycleDepth;
    // The destructor lowers the count on every way out, exceptions included.
    struct DepthGuard {
        ~DepthGuard() { --s_CycleDepth; }
    } guard;
    // Roots are gathered first because updating a rect can run callbacks that change the active
    // list. The references let a canvas destroyed meanwhile be skipped.
    std::vector<ObjRef<Canvas>> roots;
    for (Canvas* c : ActiveList())
        if (c->isRootCanvas()) roots.emplace_back(c);
    for (auto& r : roots)
        if (Canvas* c = r.Get()) Guarded([c] { c->UpdateRootRect(); });
    // Rebuilds run after the root rects, since layout below depends on the root's size, and before
    // the listeners, which then see finished results.
    CanvasUpdateRegistry::instance().PerformUpdate();
    Guarded([] { willRenderCanvases.Invoke(); });
}

void Canvas::set_renderMode(RenderMode value) {
    if (m_RenderMode == value) return;
    m_RenderMode = value;
    if (isActiveAndEnabled()) UpdateRootRect();
}

Canvas* Canvas::parentCanvas() const {
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = ActiveCanvasOn(p->gameObject())) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Canvas* c = parentCanvas(); c; c = c->parentCanvas()) root = c;
    return const_cast<Canvas*>(root);
}

// Climbs until a canvas overrides sorting or has no parent. A child with order 5 under a root with
// order 2 reports 2, or 5 once it overrides.
int Canvas::sortingOrder() const {
    if (m_OverrideSorting) return m_SortingOrder;
    Canvas* p = parentCanvas();
    return p ? p->sortingOrder() : m_SortingOrder;
}

int Canvas::sortingLayerID() const {
    if (m_OverrideSorting) return m_SortingLayerID;
    Canvas* p = parentCanvas();
    return p ? p->sortingLayerID() : m_SortingLayerID;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    return root == this ? m_ScaleFactor : root->m_ScaleFactor;
}

void Canvas::set_scaleFactor(float value) {
    // UpdateRootRect divides by this value, so zero, negatives, infinity and NaN are refused and
    // the old factor stays.
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogFormat(LogType::Warning, "Canvas scale factor {0} ignored: it must be a positive number.", value);
        return;
    }
    if (m_ScaleFactor == value) return;
    m_ScaleFactor = value;
    if (isActiveAndEnabled()) UpdateRootRect();
}

float Canvas::referencePixelsPerUnit() const {
    Canvas* root = rootCanvas();
    return root == this ? m_ReferencePixelsPerUnit : root->m_ReferencePixelsPerUnit;
}

void Canvas::set_planeDistance(float value) {
    m_PlaneDistance = value;
    if (isActiveAndEnabled()) UpdateRootRect();
}

void Canvas::set_worldCamera(Component* camera) {
    m_WorldCamera = ObjRef<Component>(camera);
    if (isActiveAndEnabled()) UpdateRootRect();
}

// The root's mode decides, not this canvas's own. Only under a world-space root can a nested
// canvas use its own camera, falling back to the root's.
ICanvasCamera* Canvas::eventCamera() const {
    Canvas* root = rootCanvas();
    if (root->m_RenderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->m_RenderMode == RenderMode::ScreenSpaceCamera) return root->worldCamera();
    return worldCamera() ? worldCamera() : root->worldCamera();
}

int Canvas::renderOrder() const {
    std::vector<const Canvas*> roots;
    for (Canvas* c : ActiveList())
        if (c->isRootCanvas()) roots.push_back(c);
    // The stable sort leaves equal orders in the sequence they were enabled. Roots enabled with
    // orders 5, 0, 5 rank 1, 0, 2.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortingOrder < b->m_SortingOrder; });
    const Canvas* root = rootCanvas();
    auto it = std::find(roots.begin(), roots.end(), root);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Canvas::UpdateRootRect() {
    if (m_RenderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = m_ScaleFactor;
    // Size and scale cancel out to fill the screen: 1920x1080 with a factor of 2 gives a 960x540
    // rect scaled by 2.
    const Vector2 size(w / s, h / s);
    // Camera mode without a camera is laid out like an overlay.
    ICanvasCamera* cam = m_RenderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    Vector3 position(w * 0.5f, h * 0.5f, 0.0f);
    Quaternion rotation = Quaternion::identity;
    float scale = s;
    if (cam) {
        position = cam->ScreenToWorldPoint(Vector3(w * 0.5f, h * 0.5f, m_PlaneDistance));
        const Vector3 a = cam->ScreenToWorldPoint(Vector3(0.0f, 0.0f, m_PlaneDistance));
        const Vector3 b = cam->ScreenToWorldPoint(Vector3(0.0f, 1.0f, m_PlaneDistance));
        // The two points are one pixel apart, so their distance is the world size of a pixel at
        // the plane distance. If that is 0.01 and the factor is 2, the scale is 0.02, and a
        // 960-wide rect spans 19.2 units, or 1920 pixels.
        scale = s * (b - a).magnitude();
        if (Transform* ct = cam->cameraTransform()) rotation = ct->rotation();
    }
    const Vector3 scale3(scale, scale, scale);
    const Vector3 ls = rt->localScale();
    // This runs in every cycle, so an unchanged scale is not written again.
    if (ls.x != scale3.x || ls.y != scale3.y || ls.z != scale3.z) rt->set_localScale(scale3);
    if (cam) rt->set_rotation(rotation);
    rt->SetLayout(Vector2::zero, Vector2::zero, Vector2(position.x, position.y), size, Vector2(0.5f, 0.5f));
    // SetLayout receives only x and y, so depth needs its own step.
    if (rt->localPosition().z != position.z) rt->set_anchoredPosition3D(position);
}

void Canvas::OnEnable() {
    // Joining the list and fitting the rect come before the notification, so receivers see the
    // canvas in its final state.
    ActiveList().push_back(this);
    EnsureUpdateStep();
    UpdateRootRect();
    UIBehaviour::SendCanvasHierarchyChanged(gameObject());
}

void Canvas::OnDisable() {
    // Leaves the list first, so receivers of the notification no longer find this canvas there.
    std::erase(ActiveList(), this);
    UIBehaviour::SendCanvasHierarchyChanged(gameObject());
}

void Canvas::OnTransformParentChanged() {
    if (!isActiveAndEnabled()) return;
    // A new parent can turn a nested canvas into a root, which must then fit the screen.
    UpdateRootRect();
    UIBehaviour::SendCanvasHierarchyChanged(gameObject());
}

}  // namespace engine::ui
