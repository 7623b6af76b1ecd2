/*
 * Loads the switches from a JSON asset and pushes them into the engine's global settings. Apply
 * reads only the fields, so it sends their defaults when Deserialize has not run.
 */
#include "framework/SystemSettings.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Application.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace CV {

void SystemSettings::Deserialize(const nlohmann::json& data) {
    using engine::serialized::Read;
    Read(data, "m_RunInBackground", m_RunInBackground);
    Read(data, "m_ScreenSleepTime", m_ScreenSleepTime);
    Read(data, "m_TargetFrameRate", m_TargetFrameRate);
    Read(data, "m_AutoPhysics", m_AutoPhysics);
}

void SystemSettings::Apply() const {
    engine::Application::set_runInBackground(m_RunInBackground);
    engine::Screen::set_sleepTimeout(m_ScreenSleepTime);
    engine::Application::set_targetFrameRate(m_TargetFrameRate);
    engine::Physics::autoSimulation = m_AutoPhysics;
    // The two physics switches are opposites: m_AutoPhysics true gives autoSimulation true and
    // autoSyncTransforms false, and false reverses both.
    engine::Physics::autoSyncTransforms = !m_AutoPhysics;
    // 2D physics is stepped by script only.
    engine::Physics2D::simulationMode = engine::SimulationMode2D::Script;
}

}  // namespace CV
