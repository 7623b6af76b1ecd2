#pragma once

namespace engine::rig {

// Lets object templates and scenes name the rig's components, the camera, lights and the
// render settings:
//   {"$type": "engine.rig.VirtualCamera", "m_Priority": 10}
//   {"$type": "engine.rig.CameraBrain"}
//   {"$type": "engine.Camera", "m_CullingMask": -1}
//   {"$type": "engine.Light", "m_Enabled": true, "m_Type": "Directional"}
//   {"$type": "engine.RenderSettings", "m_Sun": {"$ref": 3}}
void RegisterRigTypes();

}  // namespace engine::rig
