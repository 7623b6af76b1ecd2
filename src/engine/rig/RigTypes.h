#pragma once

namespace engine::rig {

// Lets object templates and scenes name the rig's components (and, through the render module,
// the camera, lights and the render settings):
//   {"$type": "engine.rig.VirtualCamera", "m_Priority": 10}
//   {"$type": "engine.rig.CameraBrain"}
void RegisterRigTypes();

}  // namespace engine::rig
