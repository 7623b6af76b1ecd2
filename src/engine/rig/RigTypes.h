#pragma once

namespace engine::rig {

// Lets object templates and scenes name the rig's components, lights and the render
// settings (and, through the render module, the camera):
//   {"$type": "engine.rig.VirtualCamera", "m_Priority": 10}
//   {"$type": "engine.rig.CameraBrain"}
//   {"$type": "engine.Light", "m_Enabled": true, "m_Type": "Directional"}
//   {"$type": "engine.RenderSettings", "m_Sun": {"$ref": 3}}
void RegisterRigTypes();

}  // namespace engine::rig
