/*
 * Declares the frame rate overlay in two halves: a startup asset that holds the configurable
 * values and creates the system, and the system that measures and draws. Both carry the same three
 * settings with the same defaults.
 */
#pragma once
#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/core/math/Math.h"
#include "engine/gui/GUI.h"
#include "framework/Startup.h"
#include "framework/SystemBase.h"

namespace CV::FrameRateCounter {

// The numbers are repeated in the name table at the end of this header, so a new corner needs an
// entry there and a case in ComputePosition.
enum class FrameRateCounterAnchorPosition : int { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

class FrameRateCounterStartup : public SystemStartup {
public:
    ENGINE_TYPE_NAME("CV.FrameRateCounter.FrameRateCounterStartup")
    engine::Vector2 m_ReferenceResolution{1920, 1080};
    // In seconds: the shortest time over which frames are averaged before the label changes.
    float m_UpdateInterval = 0.5f;
    FrameRateCounterAnchorPosition m_AnchorPosition = FrameRateCounterAnchorPosition::TopLeft;

    void Deserialize(const nlohmann::json& data) override;
    SystemBase* CreateSystem(GameManager& manager) override;
};

// Debug overlay: the measured frame rate and frame time in a corner of the screen.
class FrameRateCounterSystem : public SystemBase {
public:
    // {0} is the colour name, {1} the frame rate and {2} the milliseconds per frame.
    static constexpr const char* kFpsLabel = "<color={0}>{1:F2}</color> FPS\n{2:F2} <color=#8080ff>MS</color>";
    const char* GetTypeName() const override { return "CV.FrameRateCounter.FrameRateCounterSystem"; }

    engine::Vector2 m_ReferenceResolution{1920, 1080};
    float m_UpdateInterval = 0.5f;
    FrameRateCounterAnchorPosition m_AnchorPosition = FrameRateCounterAnchorPosition::TopLeft;

    void OnStart() override;
    void OnUpdate() override;
    void OnGUI() override;

    const std::string& label() const { return m_FpsLabel; }
    const engine::Rect& position() const { return m_Position; }
    // Divides by m_ReferenceResolution, so both of its components must be non-zero.
    float Scale() const;

private:
    void ComputePosition();

    float m_LastInterval = 0;
    int m_Frames = 0;
    // Stands in only until OnStart computes the real rectangle.
    engine::Rect m_Position{0, 0, 100, 100};
    std::string m_FpsLabel;
    engine::gui::GUIStyle m_Style;
};

void RegisterFrameRateCounterTypes();

}  // namespace CV::FrameRateCounter

ENGINE_ENUM_NAMES(CV::FrameRateCounter::FrameRateCounterAnchorPosition, {"TopLeft", 0}, {"BottomLeft", 1},
                  {"TopRight", 2}, {"BottomRight", 3});
