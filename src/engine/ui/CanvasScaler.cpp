/*
 * Computes a scale factor and reference pixels per unit from the screen and pushes them into a
 * root canvas; on a nested canvas Handle does nothing. The two setters at the end remember the
 * last value pushed and pass on only changes. Enabling reads the canvas's current values before
 * the first pass, so that comparison starts from the real state.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Application.h"

namespace engine::ui {

namespace {
constexpr float kLogBase = 2.0f;
}

void CanvasScaler::set_referenceResolution(const Vector2& v) {
    // A zero reference would divide by zero; keep it at a tiny positive size instead.
    constexpr float kMin = 0.00001f;
    m_ReferenceResolution = Vector2(std::fabs(v.x) < kMin ? kMin : v.x, std::fabs(v.y) < kMin ? kMin : v.y);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    switch (m_UiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return m_ScaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 ref = m_ReferenceResolution;
            switch (m_ScreenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending logarithms lets doubling and halving cancel out. A screen twice as
                    // wide and half as high as the reference gives 1 and -1; at a match of 0.5 the
                    // average is 0 and the factor 1, where a plain average would give 1.25.
                    const float logWidth = Mathf::Log(screen.x / ref.x, kLogBase);
                    const float logHeight = Mathf::Log(screen.y / ref.y, kLogBase);
                    const float avg = Mathf::Lerp(logWidth, logHeight, m_MatchWidthOrHeight);
                    return Mathf::Pow(kLogBase, avg);
                }
                case ScreenMatchMode::Expand:
                    // The smaller ratio keeps the canvas at least as large as the reference. For
                    // 1600x600 against 800x600 the factor is 1 and the canvas 1600x600; Shrink
                    // picks 2 and gets 800x300.
                    return Mathf::Min(screen.x / ref.x, screen.y / ref.y);
                case ScreenMatchMode::Shrink:
                    return Mathf::Max(screen.x / ref.x, screen.y / ref.y);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A dpi of zero means the screen's density is unknown.
            const float dpi = Screen::dpi() == 0.0f ? m_FallbackScreenDPI : Screen::dpi();
            // Gives pixels per unit: 144 dpi with points is 144 / 72 = 2.
            return dpi / PhysicalTargetDpi();
        }
    }
    return 1.0f;
}

// Returns how many of the chosen units make one inch.
float CanvasScaler::PhysicalTargetDpi() const {
    switch (m_PhysicalUnit) {
        case Unit::Centimeters: return 2.54f;
        case Unit::Millimeters: return 25.4f;
        case Unit::Inches: return 1.0f;
        case Unit::Points: return 72.0f;
        case Unit::Picas: return 6.0f;
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = m_Canvas.Get();
    if (!canvas || !canvas->isRootCanvas()) return;
    if (canvas->renderMode() == RenderMode::WorldSpace) {
        SetScaleFactor(m_DynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        return;
    }
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    SetScaleFactor(ComputeScaleFactor(screen));
    float ppu = m_ReferencePixelsPerUnit;
    // Converts from sprite dpi to the chosen unit: 100 with points and a sprite dpi of 96 gives
    // 75.
    if (m_UiScaleMode == ScaleMode::ConstantPhysicalSize) ppu = m_ReferencePixelsPerUnit * PhysicalTargetDpi() / m_DefaultSpriteDPI;
    SetReferencePixelsPerUnit(ppu);
}

void CanvasScaler::SetScaleFactor(float scaleFactor) {
    // Compares with the last pushed value, not the canvas, so a factor set directly on the canvas
    // stays until the computed one changes.
    if (scaleFactor == m_PrevScaleFactor) return;
    if (Canvas* c = m_Canvas.Get()) c->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    if (value == m_PrevReferencePixelsPerUnit) return;
    if (Canvas* c = m_Canvas.Get()) c->set_referencePixelsPerUnit(value);
    m_PrevReferencePixelsPerUnit = value;
}

void CanvasScaler::OnEnable() {
    m_Canvas = ObjRef<Canvas>(GetComponent<Canvas>());
    m_PrevScaleFactor = m_Canvas ? m_Canvas->scaleFactor() : 1.0f;
    m_PrevReferencePixelsPerUnit = m_Canvas ? m_Canvas->referencePixelsPerUnit() : 100.0f;
    Handle();
}

void CanvasScaler::OnDisable() {
    // These match a new Canvas's defaults, so no scaling remains once the scaler is off.
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
}

}  // namespace engine::ui
