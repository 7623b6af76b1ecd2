/*
 * Applies one shared state, full or column, to a list of enabled rectangles. OnScreenChanged
 * compares the incoming ratio with the settings, stores the result in s_IsFull and hands it on
 * through InvokeChange to UpdateRect. Fitters join the list in OnEnable and leave it in OnDisable,
 * and one enabled between two broadcasts lays itself out from the stored state. Before the first
 * ratio arrives that state is false, which gives the column.
 */
#include "ui/adapt/AspectFullFitter.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Guard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "ui/adapt/AspectFullFitterSettings.h"
#include "ui/adapt/ScreenAdapter.h"

namespace CV::UISystem {

using engine::Vector2;

namespace {
ScreenAdapter::Listener ScreenListener() {
    // The static's address gives the same key on every call, so the listener built in Reset can be
    // matched with the one added in Init; lambdas have no equality of their own.
    static int s_Anchor = 0;
    return ScreenAdapter::Listener([](float ratio) { AspectFullFitter::OnScreenChanged(ratio); }, engine::DelegateKey{&s_Anchor, 1, 0});
}
}  // namespace

bool HasRootScreenCanvas(const engine::GameObject* go) {
    if (!go) return false;
    auto* canvas = go->GetComponent<engine::ui::Canvas>();
    return canvas && canvas->isRootCanvas() && canvas->renderMode() != engine::ui::RenderMode::WorldSpace;
}

void AspectFullFitter::Init() {
    if (s_Subscribed) return;
    // Set before subscribing, because AddOnScreenChanged calls the listener at once and a handler
    // reached from there could call Init again.
    s_Subscribed = true;
    ScreenAdapter::AddOnScreenChanged(ScreenListener());
}

void AspectFullFitter::OnScreenChanged(float ratio) {
    // The comparison is strict: against a setting of 1, a 750x1334 screen (about 0.56) fills its
    // parent, while a square one (1.0) gets the column.
    s_IsFull = ratio < AspectFullFitterSettings::Instance()->AspectRatio();
    InvokeChange();
}

void AspectFullFitter::InvokeChange() {
    // Handlers run by UpdateRect may enable or disable fitters and so change s_AllFitters, which
    // would invalidate iterators into it; hence the copy. A fitter enabled meanwhile is not in the
    // copy, but OnEnable has already laid it out.
    std::vector<engine::ObjRef<AspectFullFitter>> fitters = s_AllFitters;
    for (const auto& ref : fitters) {
        AspectFullFitter* fitter = ref.Get();
        // A fitter disabled by an earlier one's handler keeps its layout.
        if (!fitter || std::find(s_AllFitters.begin(), s_AllFitters.end(), ref) == s_AllFitters.end()) continue;
        fitter->UpdateRect(s_IsFull);
    }
}

void AspectFullFitter::Reset() {
    ScreenAdapter::RemoveOnScreenChanged(ScreenListener());
    s_IsFull = false;
    s_Subscribed = false;
    s_AllFitters.clear();
}

bool AspectFullFitter::IsComponentValidOnObject() const { return !HasRootScreenCanvas(gameObject()); }

bool AspectFullFitter::DoesParentExists() const {
    const engine::Transform* t = transform();
    return t && t->parent() != nullptr;
}

void AspectFullFitter::UpdateRect(bool isFull) {
    if (!IsActive() || !IsComponentValidOnObject()) return;
    engine::ui::RectTransform* rect = rectTransform();
    if (!rect || !rect->parent()) return;
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0, 0});
    if (isFull) {
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 1});
        rect->set_offsetMin({0, 0});
        rect->set_offsetMax({0, 0});
    } else {
        auto* scaler = GetComponentInParent<engine::ui::CanvasScaler>();
        float width = scaler ? scaler->referenceResolution().x : static_cast<float>(engine::Screen::width());
        // Both x anchors sit at the middle, so sizeDelta.x is the width itself; the y anchors span
        // the parent, so a sizeDelta.y of 0 means full height.
        rect->set_anchorMin({0.5f, 0});
        rect->set_anchorMax({0.5f, 1});
        rect->set_sizeDelta({width, 0});
    }
    // Raised after the rectangle is in place, so handlers see the new layout. It fires on every
    // completed pass, even when the state is the same as before.
    engine::Guarded([&] { m_StateChangeEvent.Invoke(isFull); });
}

void AspectFullFitter::OnEnable() {
    m_DoesParentExist = DoesParentExists();
    s_AllFitters.emplace_back(this);
    UpdateRect(s_IsFull);
}

void AspectFullFitter::OnDisable() {
    if (engine::ui::RectTransform* rect = rectTransform()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(rect);
    std::erase(s_AllFitters, engine::ObjRef<AspectFullFitter>(this));
}

void AspectFullFitter::Start() {
    if (!IsComponentValidOnObject() || !DoesParentExists()) set_enabled(false);
}

void AspectFullFitter::OnTransformParentChanged() {
    if (!IsActive()) return;
    m_DoesParentExist = DoesParentExists();
    UpdateRect(s_IsFull);
}

void AspectFullFitter::Deserialize(const nlohmann::json&, const engine::content::TemplateResolver&) {}

}  // namespace CV::UISystem
