#pragma once
// Template readers of the rig's value types, found by the settings readers for fields of
// these types: {"m_Lens": {"FieldOfView": 30}, "m_XAxis": {"Value": 2, "m_MaxSpeed": 10}}.
#include <nlohmann/json.hpp>

#include "engine/rig/AxisState.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraState.h"

namespace engine::rig {

bool Convert(const nlohmann::json& j, LensSettings& out);
bool Convert(const nlohmann::json& j, AxisState& out);
bool Convert(const nlohmann::json& j, AxisState::Recentering& out);
bool Convert(const nlohmann::json& j, BlendDefinition& out);

}  // namespace engine::rig
