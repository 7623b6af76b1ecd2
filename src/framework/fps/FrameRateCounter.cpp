/*
 * Measures the frame rate over short windows and draws it as a scaled label. The startup asset
 * creates the system and copies its settings into it. OnUpdate counts frames and rebuilds label
 * and position when a window ends, while OnGUI only draws the stored result.
 */
#include "framework/fps/FrameRateCounter.h"

#include <algorithm>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

namespace CV::FrameRateCounter {

void FrameRateCounterStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_ReferenceResolution", m_ReferenceResolution);
    Read(data, "m_UpdateInterval", m_UpdateInterval);
    Read(data, "m_AnchorPosition", m_AnchorPosition);
}

// The settings are copied by value, so later changes to the asset do not reach a running system.
SystemBase* FrameRateCounterStartup::CreateSystem(GameManager&) {
    auto* system = SystemBase::Create<FrameRateCounterSystem>();
    system->m_ReferenceResolution = m_ReferenceResolution;
    system->m_UpdateInterval = m_UpdateInterval;
    system->m_AnchorPosition = m_AnchorPosition;
    return system;
}

void FrameRateCounterSystem::OnStart() {
    m_Style.fontSize = 30;
    m_LastInterval = engine::Time::realtimeSinceStartup();
    m_Frames = 0;
    ComputePosition();
}

void FrameRateCounterSystem::OnUpdate() {
    ++m_Frames;
    float now = engine::Time::realtimeSinceStartup();
    // Until the window has passed, only the frame count changes, so the label is not formatted
    // every frame.
    if (!(now > m_LastInterval + m_UpdateInterval)) return;
    // 30 frames in 0.6 s give 50.00 FPS and 20.00 ms, shown in green. Exactly 30 is still green
    // and exactly 10 is yellow.
    float fps = static_cast<float>(m_Frames) / (now - m_LastInterval);
    const char* colour = fps < 10 ? "red" : fps < 30 ? "yellow" : "green";
    // The lower bound keeps the division away from zero.
    float ms = 1000.0f / std::max(fps, 0.00001f);
    m_FpsLabel = engine::Format(kFpsLabel, colour, engine::ToFixed(fps, 2), engine::ToFixed(ms, 2));
    // Runs after the label is set, because right and bottom anchors depend on the new text's size
    // and on the current screen size.
    ComputePosition();
    m_Frames = 0;
    m_LastInterval = now;
}

void FrameRateCounterSystem::ComputePosition() {
    engine::Vector2 size = m_Style.CalcSize({m_FpsLabel});
    float w = size.x, h = size.y;
    float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    float x = 0, y = 0;
    switch (m_AnchorPosition) {
        case FrameRateCounterAnchorPosition::TopLeft: break;
        case FrameRateCounterAnchorPosition::BottomLeft: y = sh - h; break;
        case FrameRateCounterAnchorPosition::TopRight: x = sw - w; break;
        case FrameRateCounterAnchorPosition::BottomRight: x = sw - w; y = sh - h; break;
    }
    m_Position = engine::Rect(x, y, w, h);
}

// Picks the smaller of the width and height ratios. With a 1920x1080 reference, a 1280x1024 screen
// is narrower (1.25 against 1.78) and gives 1280 / 1920 = 0.67; a 2400x1080 screen gives 1080 /
// 1080 = 1.
float FrameRateCounterSystem::Scale() const {
    float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    if (sw / sh < m_ReferenceResolution.x / m_ReferenceResolution.y) return sw / m_ReferenceResolution.x;
    return sh / m_ReferenceResolution.y;
}

void FrameRateCounterSystem::OnGUI() {
    using engine::gui::GUI;
    engine::Matrix4x4 saved = GUI::matrix;
    float scale = Scale();
    GUI::matrix = saved * engine::Matrix4x4::Scale(engine::Vector3(scale, scale, scale));
    GUI::Label(m_Position, m_FpsLabel, m_Style);
    // GUI::matrix is shared, so it is restored to keep the scale off whatever is drawn next.
    GUI::matrix = saved;
}

void RegisterFrameRateCounterTypes() {
    engine::AssetTypes::Register<FrameRateCounterStartup, SystemStartup>();
    StartupAttribute::Register(FrameRateCounterStartup::kTypeName, {0, true});
}

}  // namespace CV::FrameRateCounter
