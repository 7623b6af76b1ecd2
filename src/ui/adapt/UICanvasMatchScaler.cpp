/*
 * Sets which side the canvas scaler matches and, at performance levels up to 1, requests a screen
 * resolution derived from the reference size. Dimension changes on the rectangle drive
 * UpdateScalerMatch, which computes the target and leaves the resize to a coroutine at the end of
 * the frame. The resize itself brings another dimension change, and m_Requested stops that from
 * becoming a loop.
 */
#include "ui/adapt/UICanvasMatchScaler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "render/performance/PerformanceSuggestion.h"
#include "ui/common/EndOfFrame.h"

namespace CV::UISystem {

using engine::Screen;
using engine::Vector2Int;
using Performance::PerformanceSuggestion;

engine::ui::CanvasScaler* UICanvasMatchScaler::Scaler() {
    if (!m_CanvasScaler) m_CanvasScaler = GetComponent<engine::ui::CanvasScaler>();
    return m_CanvasScaler.Get();
}

void UICanvasMatchScaler::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateScalerMatch();
}

Vector2Int UICanvasMatchScaler::TargetResolution() const {
    auto* scaler = m_CanvasScaler.Get();
    // This method is const and cannot fill the cache as Scaler does, so it looks the component up
    // itself.
    if (!scaler) scaler = GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return {};
    // From the device's own size, not the lowered resolution: asking again gives the same
    // size instead of one truncated anew each time.
    const int width = Screen::nativeWidth() > 0 ? Screen::nativeWidth() : Screen::width();
    const int height = Screen::nativeHeight() > 0 ? Screen::nativeHeight() : Screen::height();
    const engine::Vector2 reference = scaler->referenceResolution();
    if (width <= 0 || height <= 0 || !(reference.x > 0) || !(reference.y > 0)) return {};
    const double r = static_cast<double>(width) / height;
    // One side keeps the reference length and the other grows to the device's aspect, cut to whole
    // pixels. With a 750x1334 reference, a 1536x2048 device gives 1000x1334 and a 1080x2400 one
    // gives 750x1666.
    if (r > static_cast<double>(reference.x) / reference.y)
        return {static_cast<int>(reference.y * r), static_cast<int>(reference.y)};
    return {static_cast<int>(reference.x), static_cast<int>(reference.x / r)};
}

void UICanvasMatchScaler::UpdateScalerMatch() {
    engine::ui::CanvasScaler* scaler = Scaler();
    // A screen without height has no aspect: leave everything as it is.
    if (!scaler || Screen::height() <= 0 || Screen::width() <= 0) return;
    const engine::Vector2 reference = scaler->referenceResolution();
    if (!(reference.x > 0) || !(reference.y > 0)) return;
    const float r = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // 1 matches the height and 0 the width, so the side with less room relative to the reference
    // decides the scale.
    scaler->set_matchWidthOrHeight(r > reference.x / reference.y ? 1.0f : 0.0f);

    if (static_cast<int>(PerformanceSuggestion::GetPerformanceLevel()) > 1) return;
    const Vector2Int target = TargetResolution();
    if (target.x <= 0 || target.y <= 0) return;
    if (target == m_Requested) return;  // asked already; the resize calls back here
    // Recorded before the coroutine starts, so a callback arriving before or during the resize
    // finds the target already requested.
    m_Requested = target;
    StartCoroutine(ResetResolution(target.x, target.y));
}

engine::Routine UICanvasMatchScaler::ResetResolution(int width, int height) {
    // The sizes are captured by value because the lambda runs later, at the end of the frame.
    engine::Routine step = EndOfFrame::Run([width, height] {
        Screen::SetResolution(width, height, true);
        engine::Debug::Log(engine::Format("Set {0}x{1}, Current: {2}", width, height,
                                          engine::Format("{0} x {1}", Screen::nativeWidth(), Screen::nativeHeight())));
    });
    co_await step;
}

void UICanvasMatchScaler::Deserialize(const nlohmann::json&, const engine::content::TemplateResolver&) {}

}  // namespace CV::UISystem
