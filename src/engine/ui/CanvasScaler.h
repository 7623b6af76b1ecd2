/*
 * Holds the settings for three ways of scaling a canvas and turns the chosen one into a scale
 * factor. The inline setters just store their value; Update runs Handle on each call, so a changed
 * setting takes effect there and not at the moment it is set. The settings of all the modes live
 * side by side, so switching the mode leaves the values of the others as they were.
 */
#pragma once
// Sets the root canvas' scale factor from the screen every frame.
#include "engine/ui/Canvas.h"

namespace engine::ui {

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;

    ScaleMode uiScaleMode() const { return m_UiScaleMode; }
    void set_uiScaleMode(ScaleMode v) { m_UiScaleMode = v; }
    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float v) { m_ReferencePixelsPerUnit = v; }
    float scaleFactor() const { return m_ScaleFactor; }
    // The floor keeps the factor above zero: 0 and negative values are stored as 0.01.
    void set_scaleFactor(float v) { m_ScaleFactor = v > 0.01f ? v : 0.01f; }
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void set_referenceResolution(const Vector2& v);
    ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode v) { m_ScreenMatchMode = v; }
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    // Stored as given, without clamping it to a range.
    void set_matchWidthOrHeight(float v) { m_MatchWidthOrHeight = v; }
    Unit physicalUnit() const { return m_PhysicalUnit; }
    void set_physicalUnit(Unit v) { m_PhysicalUnit = v; }
    float fallbackScreenDPI() const { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float v) { m_FallbackScreenDPI = v; }
    float defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
    // Held at 1 or more, so passing 0 stores 1.
    void set_defaultSpriteDPI(float v) { m_DefaultSpriteDPI = v > 1 ? v : 1; }
    float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float v) { m_DynamicPixelsPerUnit = v; }

    // The factor the current mode gives for a screen of that size.
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // Applies the mode to the canvas now (the frame loop does it every Update).
    virtual void Handle();

    const char* GetTypeName() const override { return "engine.ui.CanvasScaler"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

private:
    float PhysicalTargetDpi() const;
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float value);

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;
    Unit m_PhysicalUnit = Unit::Points;
    float m_FallbackScreenDPI = 96.0f;
    float m_DefaultSpriteDPI = 96.0f;
    float m_DynamicPixelsPerUnit = 1.0f;
    // An ObjRef can become empty when its object dies, so it has to be tested before use.
    ObjRef<Canvas> m_Canvas;
    // This and the next field start equal to the defaults of m_ScaleFactor and
    // m_ReferencePixelsPerUnit; change such a pair together.
    float m_PrevScaleFactor = 1.0f;
    float m_PrevReferencePixelsPerUnit = 100.0f;
};

}  // namespace engine::ui
